/*
 * Decodes a PNG file into RGBA bytes with libpng and gives them to SDL as the window's icon; a
 * file that fails to load yields an empty buffer, and set then returns false with the window
 * unchanged.
 */
#include "WindowIcon.h"

#include <png.h>

#include <vector>

#include "RegularFile.h"

namespace WindowIcon {

namespace {

const unsigned kMaxSide = 1024;
const int64_t kMaxFileBytes = int64_t{8} << 20;  // the raw pixels of a kMaxSide square, with room

// RGBA bytes, row after row; empty when the file is no PNG or too large.
std::vector<unsigned char> readRgba(const std::string& path, int& width, int& height) {
    std::vector<unsigned char> rgba;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    std::vector<char> file;
    if (!RegularFile::readOrWarn(path, kMaxFileBytes, file)) return rgba;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return rgba;
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        // Only the header is read so far; this path skips png_image_finish_read, which would
        // otherwise free libpng's state.
        png_image_free(&png);
        return rgba;
    }
    png.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        rgba.clear();
        return rgba;
    }
    width = static_cast<int>(png.width);
    height = static_cast<int>(png.height);
    return rgba;
}

}  // namespace

bool set(SDL_Window* window, const std::string& path) {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba = readRgba(path, w, h);
    if (rgba.empty()) return false;
    // The surface borrows rgba's memory, so rgba must outlive it; a row takes w * 4 bytes, 256 for
    // a 64-pixel icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return false;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace WindowIcon
