// The font sheet: draws the game's three fonts with the game's own Vfont onto
// half-transparent teal panels over a course-like background, and writes the
// picture as a PNG, enlarged as the desktop window shows it.
//
//   fontsheet [--data DIR] [--scale N] OUT.png
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Vfont.h"

namespace {

constexpr int kTeal = 0x80008080;

struct Canvas {
    int width;
    int height;
    Array<int> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(w * h) {}
};

// Sky above, fairway below: the colours the game's panels are read against.
void paintBackground(Canvas& c) {
    for (int y = 0; y < c.height; y++) {
        int band = (y / 40) % 3;
        int color = band == 0 ? 0x6FA8DC : band == 1 ? 0x4E8B3A : 0xC8D8A0;
        for (int x = 0; x < c.width; x++) c.pixels[y * c.width + x] = color;
    }
}

void paintPanel(Canvas& c, int x0, int y0, int x1, int y1, int color) {
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            int& p = c.pixels[y * c.width + x];
            p = ((color >> 1) & 0x7F7F7F) + ((p >> 1) & 0x7F7F7F);
        }
    }
}

// One line of text, tabs measured from the line's start; returns its width.
int drawLine(Canvas& c, ref<Vfont> font, int x, int y, const char* text) {
    int pen = 0;
    for (const char* s = text; *s; s++) {
        if (*s == '\t') {
            pen += font->tab(pen);
            continue;
        }
        font->draw(*s, c.pixels, c.width, c.height, 0, 0, c.width, c.height, (x + pen) * 32768, y * 32768,
                   0xFFFFFFFF, 32768);
        pen += font->charWidth(*s);
    }
    return pen;
}

const char* const kSamples[] = {
    " !\"#$%&'()*+,-./0123456789:;<=>?",
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
    "`abcdefghijklmnopqrstuvwxyz{|}~",
    "Brambleton Classic  Dedadu Dodir  Ruzivavu Zuvid",
    "Strokes:\t 72",
    "Hole 18:\t+3  Par 4",
    "Wind 12 mph, 245 yards to the pin.",
};

// A panel of samples in one font; returns the panel's bottom edge.
int drawFontPanel(Canvas& c, ref<Vfont> font, int x, int y) {
    int h = font->getHeight();
    int rows = sizeof(kSamples) / sizeof(kSamples[0]);
    int width = 0;
    for (const char* s : kSamples) width = std::max(width, font->stringWidth(String::intern(s)));
    paintPanel(c, x, y, x + width + 6, y + rows * h + 6, kTeal);
    for (int i = 0; i < rows; i++) drawLine(c, font, x + 3, y + 3 + i * h, kSamples[i]);
    return y + rows * h + 6;
}

bool writePng(const Canvas& c, int scale, const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, c.width * scale, c.height * scale, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(c.width) * scale * 3);
    for (int y = 0; y < c.height * scale; y++) {
        for (int x = 0; x < c.width * scale; x++) {
            int p = c.pixels[(y / scale) * c.width + x / scale];
            row[x * 3] = static_cast<png_byte>(p >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = GOLF_DATA_DIR;
    int scale = 2;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) data = argv[i + 1];
        else if (std::strcmp(argv[i], "--scale") == 0) scale = std::max(1, std::atoi(argv[i + 1]));
    }
    if (argc - i != 1) {
        std::fprintf(stderr, "usage: fontsheet [--data DIR] [--scale N] OUT.png\n");
        return 2;
    }
    InputStream::m_resourceDir = data;
    Canvas canvas(480, 400);
    paintBackground(canvas);
    int y = 4;
    for (const char* name : {"f10.bin", "f13.bin", "f16.bin"}) {
        ref<Vfont> font = new Vfont();
        if (!font->open(String::intern(name))) std::fprintf(stderr, "fontsheet: %s is missing or damaged\n", name);
        y = drawFontPanel(canvas, font, 4, y) + 4;
    }
    if (!writePng(canvas, scale, argv[i])) {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", argv[i]);
        return 1;
    }
    return 0;
}
