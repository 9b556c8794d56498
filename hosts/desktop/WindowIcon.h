// The window's icon: a PNG of the data folder (made by the desktop tool).
#pragma once

#include <SDL.h>

#include <string>

namespace WindowIcon {

// Sets the icon from the PNG file; false (and no icon) when it cannot be read.
bool set(SDL_Window* window, const std::string& path);

}  // namespace WindowIcon
