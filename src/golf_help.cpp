// The Help screen: "help.txt" word-wrapped on a teal panel, scrolled with
// the arrows, the page keys or a finger.
#include "Golf.h"

#include "Vfont.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "Vtext.h"

namespace {

const int kTeal = static_cast<int>(0x80008080);

void showIf(ref<Vsprite> parent, ref<Vsprite> s, bool shown) {
    if (shown && !s->isLinked()) parent->add(s);
    if (!shown) s->off();
}

}  // namespace

void Golf::help() {
    m_dragY = 0;
    m_mainMenu->off();
    int w = m_width <= 227 ? m_width - 12 : 228;
    ref<Vtext> text = new Vtext();
    text->setColor(kTeal);
    text->setWidthHeight(w, 0);
    text->setFile(String::intern("help.txt"));
    text->setWidthHeight(w + 12, text->getHeight());
    addCenter(text);
    int ax = (text->getX() >> 15) + (w + 12) - 12;
    ref<Vsprite> close = new Vsprite(this, m_images, 18, ax, 6);
    ref<Vsprite> up = new Vsprite();
    up->setImage(m_images, 14);
    up->setXyi(ax, 64);
    ref<Vsprite> down = new Vsprite();
    down->setImage(m_images, 15);
    down->setXyi(ax, m_height - 10);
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
            int tx = m_touchX, ty = m_touchY;
            if (k == 5) {
                if (tx > ax - 24 && tx < ax + 32) {
                    if (up->isLinked() && ty >= up->m_y0 && ty < up->m_y1 + 24) {
                        k = 3;
                    } else if (down->isLinked() && ty >= down->m_y0 - 24 && ty < down->m_y1 + 24) {
                        k = 4;
                    } else if (ty >= close->m_y0 - 6 && ty < close->m_y1 + 24) {
                        k = 5;
                    } else {
                        k = 0;
                    }
                } else {
                    k = 0;
                }
            }
            m_touchX = 0;
            if (k != 0) m_dragY = 0;
        }
        if (k == 3 || k == '2') {
            if (scroll < 0) {
                scroll += page;
                if (scroll > 0) scroll = 0;
            }
            text->setXy(x, scroll);
        } else if (k == 4 || k == '8') {
            if (bottom > m_height) scroll -= page;
            text->setXy(x, scroll);
        } else if (m_dragY != 0) {
            scroll += m_dragY * 32768;
            int lowest = (m_height - text->getHeight()) * 32768;
            if (scroll > 0) {
                scroll = 0;
            } else if (scroll < lowest) {
                scroll = lowest;
            }
            text->setXy(x, scroll);
            m_dragX = 0;
            m_dragY = 0;
        } else if (k != 0) {
            break;
        }
    }
    remove(text);
    close->off();
    up->off();
    down->off();
}
