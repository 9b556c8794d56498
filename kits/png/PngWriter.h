// The one way pictures leave the game and its tools as PNG files: the
// screenshots, the tools' overhead maps, views and sheets.
//
// Pixels are the game's own: 0xRRGGBB in the low 24 bits (the top byte, the
// opacity, is left out), row after row from the top. The file is 8-bit RGB,
// not interlaced, at libpng's default compression and filters, so that the
// same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <string>

class PngWriter {
public:
    // False when the file cannot be written; nothing is left of a file begun.
    static bool writeRgb(const std::string& path, const uint32_t* pixels, int width, int height);
    static bool writeRgb(const std::string& path, const int* pixels, int width, int height) {
        return writeRgb(path, reinterpret_cast<const uint32_t*>(pixels), width, height);
    }
};
