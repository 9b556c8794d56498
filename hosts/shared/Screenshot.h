// Screenshots: the colour bytes of frame-buffer words 0x??RRGGBB as an RGB PNG.
#pragma once

#include <string>

class Screenshot {
public:
    // Writes width x height pixels, row after row; false when it cannot.
    static bool write(const std::string& path, const int* pixels, int width, int height);
};
