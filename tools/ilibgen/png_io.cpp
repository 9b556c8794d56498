/*
 * Converts between PNG files and RGBA pixel buffers with libpng's simplified API, where a zeroed
 * png_image with its version set carries the size, the format and, on failure, the message.
 */
#include "png_io.h"

#include <png.h>

#include <cstring>

namespace ilib {

bool readPng(const std::string& path, Rgba& out, std::string& error) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str())) {
        // Must be set before PNG_IMAGE_SIZE and the second read call: it makes libpng convert to
        // four bytes a pixel.
        image.format = PNG_FORMAT_RGBA;
        out.width = static_cast<int>(image.width);
        out.height = static_cast<int>(image.height);
        out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
        if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return true;
    }
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
}

bool writePng(const std::string& path, const Rgba& image, std::string& error) {
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows.
    if (png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) return true;
    error = path + ": " + png.message;
    return false;
}

}  // namespace ilib
