// The page's keys and controller buttons by their shared names (KeyNames):
// the DOM's key names and the Gamepad API's standard layout. No browser
// calls here, so the native tests check these beside the desktop's.
#pragma once

#include <string>

class DomKeys {
public:
    // The shared name of a DOM key name ("ArrowLeft", "a", " "); empty for none.
    static std::string keyName(const std::string& domKey);
    // The shared name of a button of the standard layout; empty for none.
    static const char* buttonName(int button);
};
