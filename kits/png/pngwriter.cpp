/*
 * Writes packed pixels to disk as an 8-bit RGB PNG, one row at a time. writeRgb opens the file and
 * owns both it and the row buffer; encode only drives libpng, so closing the file and removing a
 * failed one stay with writeRgb.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// The casts keep the low byte of each shift, so the top byte is dropped: 0xFF2E7A2A becomes 2E,
// 7A, 2A.
void fillRow(png_byte* row, const uint32_t* pixels, int width) {
    for (int x = 0; x < width; x++) {
        row[x * 3] = static_cast<png_byte>(pixels[x] >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(pixels[x] >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(pixels[x]);
    }
}

// libpng reports errors by a long jump, so nothing here may need unwinding:
// the row buffer belongs to the caller.
bool encode(FILE* f, const uint32_t* pixels, int width, int height, png_byte* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp first gives 0; a libpng error further down comes back here with another value, and
    // the structures are freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) {
        // Widened before multiplying, so the offset of a large picture does not overflow int.
        fillRow(row, pixels + static_cast<size_t>(y) * width, width);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool PngWriter::writeRgb(const std::string& path, const uint32_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    bool ok = encode(f, pixels, width, height, row.data());
    // fclose stands first so that it runs even after a failed encode; it can itself fail while
    // writing out the last buffered bytes.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}
