// Writing the game's image libraries: run-length and JPEG encoding of RGBA
// pictures, the library stream, and its split over name0.bin, name1.bin, ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ilib {

// Bytes of the JPEG header that all JPEG pictures of a library share.
const int JPEG_HEADER = 623;
// Frame height at these two bytes of the header, then the width.
const int JPEG_HEIGHT_AT = 163;
// Largest width or height the game accepts.
const int MAX_SIDE = 2048;

using Bytes = std::vector<uint8_t>;

// A picture as four bytes per pixel, R G B A, rows from the top.
struct Rgba {
    int width = 0;
    int height = 0;
    Bytes pixels;
};

// Opacity level 0..7 (0 transparent, 1..6 eighths, 7 opaque) of an alpha 0..255.
int opacityLevel(int alpha);
// Nearest 15-bit colour 0RRRRRGGGGGBBBBB.
int colour15(int r, int g, int b);
// 0xRRGGBB as the game expands a 15-bit colour.
uint32_t expand15(int v);

// The picture as the game decodes it: (level << 29) | 0xRRGGBB per pixel,
// 0xFF000000 | colour when opaque, 0 when transparent.
std::vector<uint32_t> quantised(const Rgba& image);

Bytes encodeRle(const Rgba& image);
// Runs of (length, level) over the pixels; empty when the picture is opaque.
Bytes encodeMask(const Rgba& image);

struct Jpeg {
    Bytes header;  // the first JPEG_HEADER bytes of the file
    Bytes scan;    // the rest, ending with the end-of-image marker
};
// Baseline JPEG at the library's one quality; false with a reason if the
// encoder's output does not have the shared header's layout.
bool encodeJpeg(const Rgba& image, Jpeg& out, std::string& error);

struct Picture {
    char format = 'r';
    int width = 0;
    int height = 0;
    int anchorX = 0;  // -32768..32767, stored as 16 bits
    int anchorY = 0;
    Bytes data;    // run-length bytes, or JPEG scan data
    Bytes mask;    // JPEG only
    Bytes header;  // JPEG only: the picture's own header
};

// Encodes an RGBA picture in the given format ('r' or 'j').
bool makePicture(char format, const Rgba& image, int anchorX, int anchorY, Picture& out, std::string& error);

// The library as one stream, and the positions where it may be split
// (not inside a number).
struct Stream {
    Bytes bytes;
    std::vector<bool> splittable;  // bytes.size() + 1 entries
};

void putNumber(Stream& s, uint32_t v);
// False with a reason when the pictures cannot form one library.
bool buildStream(const std::vector<Picture>& pictures, Stream& out, std::string& error);
// Cuts the stream into pieces of at most splitBytes (moved back to the nearest
// boundary outside a number).
std::vector<Bytes> split(const Stream& s, size_t splitBytes);
// Writes dir/name0.bin, name1.bin, ... through temporary files, then removes
// stale higher-numbered files of an older, longer library.
bool writeFiles(const std::vector<Bytes>& files, const std::string& dir, const std::string& name, std::string& error);

}  // namespace ilib
