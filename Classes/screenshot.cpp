/*
 * Passes the pixels straight to PngWriter and returns its result.
 */
#include "Screenshot.h"

#include "PngWriter.h"

bool Screenshot::write(const std::string& path, const int* pixels, int width, int height) {
    return PngWriter::writeRgb(path, pixels, width, height);
}
