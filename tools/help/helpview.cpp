// The help sheet: lays out help.txt as the Help screen does, with the game's
// own fonts and text sprite, and draws every page of it for four screen
// sizes into PNG files to look at, with a summary of the wrapped lines.
//
//   helpview [--data DIR] OUTDIR
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Golf.h"
#include "PngWriter.h"
#include "Vfont.h"
#include "Vtext.h"

namespace {

constexpr int kOne = 32768;
constexpr int kTeal = 0x80008080;
constexpr int kColumns = 4;
constexpr int kGap = 8;

struct Screen {
    int width;
    int height;
    const char* font;
};

const Screen kScreens[] = {{960, 640, "f24.bin"}, {480, 320, "f16.bin"}, {240, 320, "f13.bin"}, {176, 208, "f10.bin"}};

struct Sheet {
    int width;
    int height;
    Array<int> pixels;
    Sheet(int w, int h) : width(w), height(h), pixels(w * h) {}
};

// Sky above, fairway below: what the panel is read against in the game.
void paintBackground(Array<int>& page, int w, int h) {
    for (int y = 0; y < h; y++) {
        int color = y < h / 3 ? 0x6FA8DC : (y / 24) % 2 ? 0x4E8B3A : 0x5A9A44;
        for (int x = 0; x < w; x++) page[y * w + x] = color;
    }
}

// The help text as the Help screen builds it: wrapped to the screen's width.
ref<Vtext> helpText(const Screen& s) {
    ref<Vtext> t = new Vtext();
    int w = Golf::helpWidth(s.width, *t->m_font);
    t->setColor(kTeal);
    t->setWidthHeight(w, 0);
    t->setFile(String::intern("help.txt"));
    t->setWidthHeight(w + 12, t->getHeight());
    return t;
}

void drawPage(ref<Vtext> t, const Screen& s, int scroll, Array<int>& page) {
    paintBackground(page, s.width, s.height);
    int left = (s.width - t->getWidth()) / 2;
    t->m_left = left * kOne;
    t->m_top = scroll * kOne;
    t->draw(page, s.width, s.height, std::max(left, 0), std::max(scroll, 0), std::min(left + t->getWidth(), s.width),
            std::min(scroll + t->getHeight(), s.height));
}

void blit(Sheet& sheet, const Array<int>& page, const Screen& s, int index) {
    int x0 = (index % kColumns) * (s.width + kGap), y0 = (index / kColumns) * (s.height + kGap);
    for (int y = 0; y < s.height; y++)
        std::copy(page.a + y * s.width, page.a + (y + 1) * s.width, sheet.pixels.a + (y0 + y) * sheet.width + x0);
}

// Widest wrapped line, measured as the text sprite measures (one-pixel margin).
int widestLine(ref<Vtext> t, int& lines) {
    std::string text = t->m_text ? t->m_text->c_str() : "";
    int widest = 0;
    lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        ref<String> line = String::copyOf(text.c_str() + start, static_cast<int>(end - start));
        widest = std::max(widest, 1 + t->m_font->stringWidth(line));
        lines++;
        start = end + 1;
    }
    return widest;
}

bool writeScreen(const Screen& s, const std::string& dir) {
    ref<Vfont> font = new Vfont();
    if (!font->open(String::intern(s.font))) {
        std::fprintf(stderr, "helpview: %s is missing\n", s.font);
        return false;
    }
    Vtext::m_fontDefault = font;
    ref<Vtext> t = helpText(s);
    int lineHeight = font->getHeight();
    int page = lineHeight * (s.height / lineHeight - 1);
    int pages = 1;
    while (t->getHeight() - (pages - 1) * page > s.height) pages++;
    int lines;
    int widest = widestLine(t, lines);
    std::printf("%dx%d %s: wrap %d px, %d lines, widest %d px, %d px high, %d pages\n", s.width, s.height, s.font,
                t->getWidth() - 12, lines, widest, t->getHeight(), pages);
    int rows = (pages + kColumns - 1) / kColumns;
    Sheet sheet(kColumns * (s.width + kGap), rows * (s.height + kGap));
    Array<int> pixels(s.width * s.height);
    for (int i = 0; i < pages; i++) {
        drawPage(t, s, -i * page, pixels);
        blit(sheet, pixels, s, i);
    }
    std::string path = dir + "/help-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
    return PngWriter::writeRgb(path, sheet.pixels.a, sheet.width, sheet.height);
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    std::string data = GOLF_DATA_DIR;
    if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) data = argv[i + 1], i += 2;
    if (argc - i != 1) {
        std::fprintf(stderr, "usage: helpview [--data DIR] OUTDIR\n");
        return 2;
    }
    InputStream::m_resourceDir = data;
    Vtext::m_textcolorDefault = static_cast<int>(0xFFFFFFFF);  // as the game sets it
    bool ok = true;
    for (const Screen& s : kScreens) ok = writeScreen(s, argv[i]) && ok;
    return ok ? 0 : 1;
}
