// The headless part of the program golf: the script, or the computer golfer
// playing, on the headless host.
#pragma once

#include "Host.h"
#include "HostOptions.h"

namespace HeadlessStart {

// Plays until the script ends (or the golfer has played its holes), with
// screenshots into the folder of options; the exit status.
int run(const HostOptions& options, StartSettings settings);

}  // namespace HeadlessStart
