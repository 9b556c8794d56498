// The desktop's part of the program golf: the program's folder as SDL knows
// it, and the game in a window.
#pragma once

#include <string>

#include "Host.h"
#include "HostOptions.h"

namespace DesktopStart {

// The folder of the program, with a trailing slash; empty when unknown.
std::string programFolder();
// Opens the display and plays in a window until it is closed; the exit status.
int run(const HostOptions& options, const StartSettings& settings);

}  // namespace DesktopStart
