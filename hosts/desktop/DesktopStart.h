// The desktop's part of the program golf: the folders SDL knows of, and the
// game in a window.
#pragma once

#include <string>

#include "Host.h"
#include "HostOptions.h"

namespace DesktopStart {

// The folder of the program, with a trailing slash; empty when unknown.
std::string programFolder();
// The user's data folder for the game, made when missing; false when there is none.
bool userPrefsFolder(std::string& folder);
// Opens the display and plays in a window until it is closed; the exit status.
int run(const HostOptions& options, const StartSettings& settings);

}  // namespace DesktopStart
