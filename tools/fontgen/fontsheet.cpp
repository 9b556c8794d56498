// The font sheet: the game's three fonts, texts and menus drawn by the game's
// own classes (Vfont, Vtext, Vmenu) over a course-like background, and the
// touch-button menus laid out on 480 x 320 and 320 x 480 screens; written as
// a PNG to look at.
//
//   fontsheet [--data DIR] [--scale N] OUT.png
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "Vdisplay.h"
#include "Vilib.h"
#include "Viewport.h"
#include "Vmenu.h"

namespace {

constexpr int kTeal = static_cast<int>(0x80008080);
constexpr int kSheetWidth = 1100;
constexpr int kSheetHeight = 930;

// Sky and fairway gradients: the colours the game's panels are read against.
void addBackground(ref<Vsprite> screen, int width, int height) {
    ref<Vsprite> sky = new Vsprite(0, 0, width, height * 2 / 5, static_cast<int>(0xFF3F7FC8));
    sky->setColorGradient(static_cast<int>(0xFFB8D8F0));
    ref<Vsprite> grass = new Vsprite(0, height * 2 / 5, width, height - height * 2 / 5, static_cast<int>(0xFF7BB24A));
    grass->setColorGradient(static_cast<int>(0xFF2E6B1F));
    screen->addTail(sky);
    screen->addTail(grass);
}

ref<Vtext> allCharacters() {
    std::string s;
    for (int c = 32; c < 127; c++) {
        s += static_cast<char>(c);
        if (c == 63 || c == 95) s += '\n';
    }
    ref<Vtext> t = new Vtext(String::copyOf(s.c_str(), static_cast<int>(s.size())));
    t->m_color = kTeal;
    return t;
}

// The scorecard: a two-column table with tabs, and counting fields.
ref<Vsprite> scorecard() {
    ref<Vsprite> card = new Vsprite(0, 0, 0, 0, kTeal);
    card->addBs(String::intern("Birdie!"));
    card->addBs(String::intern("Hole 18:\t-1"));
    ref<Vtext> strokes = card->addBottom(String::intern("Strokes:\t "), 3);
    card->addBs(String::intern("Round:\t+2"));
    ref<Vtext> score = card->addBottom(String::intern("Score:\t "), 4);
    strokes->setNumber(3);
    score->setNumber(71);
    score->increment();
    return card;
}

// A counter as it counts up: 8, 9, 10, 11 yards.
ref<Vsprite> counter() {
    ref<Vsprite> panel = new Vsprite(0, 0, 0, 0, kTeal);
    for (int n = 8; n <= 11; n++) {
        ref<Vtext> t = panel->addBottom(String::intern("Yards "), 3);
        t->setNumber(8);
        for (int i = 8; i < n; i++) t->increment();
    }
    return panel;
}

// A paragraph wrapped like the help text: to the width, in a box 12 wider.
ref<Vtext> paragraph(int width) {
    ref<Vtext> t = new Vtext();
    t->m_color = kTeal;
    t->setWidthHeight(width, 0);
    ref<StringBuffer> b = new StringBuffer();
    b->append(String::intern(
        "Aim with left and right, then touch the golfer to start the swing meter; touch again to stop it. "
        "The wind drifts the ball in flight: watch the arrow before you choose a club.\n"
        "Water and out of bounds cost a penalty stroke."));
    t->setTextWrap(b);
    t->setWidthHeight(width + 12, t->getHeight());
    return t;
}

// The main menu with its third entry selected and the rest dimmed.
ref<Vmenu> mainMenu() {
    ref<Vmenu> m = new Vmenu();
    for (const char* e : {"N New Game", "R Resume", "S Sound: on", "P Player: Male", "T Top Scores", "H Help",
                          "A About"}) {
        m->add(String::intern(e));
    }
    m->selectOrdinal(2);
    return m;
}

// One row of panels in one font; returns the row's height.
int addFontRow(ref<Vsprite> sheet, ref<Vfont> font, int y) {
    Vtext::m_fontDefault = font;
    int wrap = font->getHeight() >= 16 ? 228 : font->getHeight() >= 13 ? 200 : 150;
    std::vector<ref<Vsprite>> panels = {allCharacters(), scorecard(), counter(), paragraph(wrap), mainMenu()};
    int x = 8, tallest = 0;
    for (ref<Vsprite> p : panels) {
        p->setXyi(x, y);
        sheet->addTail(p);
        x += p->getWidth() + 8;
        tallest = std::max(tallest, p->getHeight());
    }
    return tallest;
}

// A touch-button menu as the game shows it in the aiming view: laid out for
// the screen less the information panel, at the bottom-left corner.
ref<Vsprite> buttonScreen(ref<Vfont> font, int width, int height, bool sevenButtons, int touched) {
    Vtext::m_fontDefault = font;
    ref<Viewport> screen = new Viewport();
    screen->setWidthHeight(width, height);
    addBackground(screen, width, height);
    ref<Vsprite> info = new Vsprite(0, 0, 0, 0, kTeal);
    info->setXyi(2, 2);
    const char* labels[] = {"Hole ", "Par 4 -", "Score ", "Yards ", "Wind "};
    int values[] = {7, 2, 3, 245, 12};
    for (int i = 0; i < 5; i++) info->addBottom(String::intern(labels[i]), 3)->setNumber(values[i]);
    info->addBs(String::intern("PT-100"));

    ref<Vmenu> menu = new Vmenu();
    menu->m_buttonSize = 72;
    menu->m_color = 0;
    menu->m_dimAlpha = sevenButtons ? 28672 : 24576;
    const int six[][2] = {{'9', 17}, {'1', 19}, {'7', 20}, {'4', 13}, {'6', 12}, {'5', 16}};
    const int seven[][2] = {{'9', 17}, {'2', 14}, {'1', 22}, {'8', 15}, {'3', 21}, {'4', 13}, {'6', 12}};
    int n = sevenButtons ? 7 : 6;
    for (int i = 0; i < n; i++) {
        const int* b = sevenButtons ? seven[i] : six[i];
        menu->addTouch(b[0], b[1]);
    }
    menu->resize(width, height - info->getHeight() + 16);
    menu->setXyi(0, height - menu->getHeight());
    screen->addTail(menu);
    screen->addTail(info);
    menu->select(touched);
    screen->render();  // places the buttons, so that a touch can find them
    return screen;
}

// The sheet enlarged scale times, each pixel a square of scale x scale.
bool writePng(const Array<int>& pixels, int width, int height, int scale, const char* path) {
    std::vector<int> big(static_cast<size_t>(width) * scale * height * scale);
    for (int y = 0; y < height * scale; y++) {
        for (int x = 0; x < width * scale; x++) {
            big[static_cast<size_t>(y) * width * scale + x] = pixels[(y / scale) * width + x / scale];
        }
    }
    return PngWriter::writeRgb(path, big.data(), width * scale, height * scale);
}

void copyInto(ref<Viewport> sheet, ref<Viewport> screen, int x0, int y0) {
    for (int y = 0; y < screen->getHeight(); y++) {
        for (int x = 0; x < screen->getWidth(); x++) {
            sheet->m_pixels[(y0 + y) * sheet->getWidth() + x0 + x] = screen->m_pixels[y * screen->getWidth() + x];
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = GOLF_DATA_DIR;
    int scale = 1;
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
    Vsprite::m_inset = 2;
    Vtext::m_textcolorDefault = static_cast<int>(0xFFFFFFFF);
    Vmenu::m_colorDefault = kTeal;
    Vmenu::m_mouse = true;
    Vmenu::m_lib = new Vilib(new Vdisplay(), String::intern("golf"), 0);

    ref<Viewport> sheet = new Viewport();
    sheet->setWidthHeight(kSheetWidth, kSheetHeight);
    addBackground(sheet, kSheetWidth, kSheetHeight);
    std::vector<ref<Vfont>> fonts;
    int y = 8;
    for (const char* name : {"f10.bin", "f13.bin", "f16.bin", "f24.bin"}) {
        ref<Vfont> font = new Vfont();
        if (!font->open(String::intern(name))) std::fprintf(stderr, "fontsheet: %s is missing or damaged\n", name);
        fonts.push_back(font);
        y += addFontRow(sheet, font, y) + 12;
    }
    sheet->render();
    ref<Vsprite> wide = buttonScreen(fonts[2], 480, 320, false, '4');
    ref<Vsprite> tall = buttonScreen(fonts[2], 320, 480, true, '8');
    copyInto(sheet, wide.cast<Viewport>(), 8, y);
    copyInto(sheet, tall.cast<Viewport>(), 8 + 480 + 12, y);
    bool written = y + 480 <= kSheetHeight && writePng(sheet->m_pixels, kSheetWidth, kSheetHeight, scale, argv[i]);
    wide->removeAllStar();
    tall->removeAllStar();
    sheet->removeAllStar();
    if (!written) {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", argv[i]);
        return 1;
    }
    return 0;
}
