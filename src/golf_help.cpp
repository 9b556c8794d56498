// The Help screen: "help.txt" word-wrapped on a teal panel, scrolled with
// the arrows, the page keys or a finger.
#include "Golf.h"

#include <algorithm>

#include "Vfont.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "Vtext.h"

namespace {

const int kHelpMeasure = 64;  // letters of a line at most
const int kIconColumn = 40;   // pixels: room for the close icon and the arrows

void showIf(ref<Vsprite> parent, ref<Vsprite> s, bool shown) {
    if (shown && !s->isLinked()) parent->add(s);
    if (!shown) s->off();
}

ref<Vsprite> icon(ref<Vilib> images, int picture, int x, int y) {
    ref<Vsprite> s = new Vsprite();
    s->setImage(images, picture);
    s->setXyi(x, y);
    return s;
}

// What a touch at (tx, ty) means: up or down on the shown arrows, a touch on
// the close icon, each with a margin for the finger, no key anywhere else.
char touchedIcon(int tx, int ty, int ax, ref<Vsprite> close, ref<Vsprite> up, ref<Vsprite> down) {
    if (tx <= ax - 24 || tx >= ax + 32) return Key::None;
    if (up->isLinked() && ty >= up->m_y0 && ty < up->m_y1 + 24) return Key::Up;
    if (down->isLinked() && ty >= down->m_y0 - 24 && ty < down->m_y1 + 24) return Key::Down;
    if (ty >= close->m_y0 - 6 && ty < close->m_y1 + 24) return Key::Touch;
    return Key::None;
}

}  // namespace

// The text's width on a screen: all of a narrow screen; on a wider one what
// the icon column leaves, up to a measure of about 64 letters a line.
int Golf::helpWidth(int screenWidth, Vfont& font) {
    if (screenWidth <= 227) return screenWidth - 12;
    int measure = font.stringWidth(String::intern("abcdefghijklmnopqrstuvwxyz")) * kHelpMeasure / 26;
    return std::max(228, std::min(measure, screenWidth - 12 - 2 * kIconColumn));
}

void Golf::help() {
    m_dragY = 0;
    m_mainMenu->off();
    int w = helpWidth(m_width, *Vtext::m_fontDefault);
    int left = (m_width - (w + 12)) / 2;
    ref<Vsprite> close = icon(m_images, Picture::IconClose, 0, 6);
    // The icon column, 12 pixels inside the box's right edge; on a narrow
    // screen it moves left until whole icons fit, and the text wraps short of it.
    int ax = left + w, wrap = w;
    int overhang = ax + close->getWidth() - m_width;
    if (overhang > 0) {
        ax -= overhang;
        wrap -= overhang;
    }
    ref<Vtext> text = new Vtext();
    text->setColor(kPanelColor);
    text->setWidthHeight(wrap, 0);
    text->setFile(String::intern("help.txt"));
    text->setWidthHeight(w + 12, text->getHeight());
    addCenter(text);
    close->setXyi(ax, 6);
    add(close);
    ref<Vsprite> up = icon(m_images, Picture::IconUp, ax, 64);
    // The down arrow's bottom 10 pixels above the screen's.
    ref<Vsprite> down = icon(m_images, Picture::IconDown, ax, 0);
    down->setXyi(ax, m_height - 10 - down->getHeight());
    int x = (m_width - (w + 12)) * 16384;
    text->setXy(x, 0);
    int line = Vtext::m_fontDefault->getHeight();
    int page = line > 0 ? line * (m_height / line - 1) * 32768 : m_height * 32768;
    int scroll = 0;
    while (isRunning() && !screenResize()) {
        showIf(this, up, scroll < 0);
        int bottom = (scroll >> 15) + text->getHeight();
        showIf(this, down, bottom > m_height);
        render();
        waitMs(32);
        char k = keyGet();
        if (m_touchX != 0) {
            if (k == Key::Touch) k = touchedIcon(m_touchX, m_touchY, ax, close, up, down);
            m_touchX = 0;
            if (k != Key::None) m_dragY = 0;
        }
        if (k == Key::Up || k == Key::PadUp) {
            if (scroll < 0) {
                scroll += page;
                if (scroll > 0) scroll = 0;
            }
        } else if (k == Key::Down || k == Key::PadDown) {
            if (bottom > m_height) scroll -= page;
        } else if (m_dragY != 0) {
            scroll += m_dragY * 32768;
            int lowest = (m_height - text->getHeight()) * 32768;
            if (scroll > 0) {
                scroll = 0;
            } else if (scroll < lowest) {
                scroll = lowest;
            }
            m_dragX = 0;
            m_dragY = 0;
        } else if (k != Key::None) {
            break;
        }
        text->setXy(x, scroll);
    }
    remove(text);
    close->off();
    up->off();
    down->off();
}
