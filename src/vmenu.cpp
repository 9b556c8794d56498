#include "Vmenu.h"

#include <cstring>
#include <vector>

#include "GameCodes.h"
#include "Vilib.h"

bool Vmenu::m_mouse = false;
int Vmenu::m_colorDefault = 0;
ref<Vilib> Vmenu::m_lib;

namespace {

constexpr int kOpaque = 32768;
constexpr int kFadeStep = 512;  // per call of key: 16 calls from opaque to 24576
constexpr int kIconSide = 32;   // pixels: a touch button's icon at scale 1

// Extents are right and bottom exclusive; button hits take both ends in.
bool within(int v, int lo, int hi) { return v >= lo && v < hi; }
bool withinInclusive(int v, int lo, int hi) { return v >= lo && v <= hi; }

std::vector<ref<Vsprite>> entriesOf(ref<Vsprite> menu) {
    std::vector<ref<Vsprite>> entries;
    for (ref<Vsprite> e = menu->getChild(); e; e = e->m_next) entries.push_back(e);
    return entries;
}

}  // namespace

Vmenu::Vmenu() {
    m_color = m_colorDefault;
    m_z = -1000;
}

Vmenu::~Vmenu() {}

// With touch mode on, "1 Brambleton Classic" shows only "Brambleton Classic"
// and keeps '1' as its key.
ref<Vtext> Vmenu::add(ref<String> text) {
    char key = text->charAt(0);
    if (m_mouse && text->length() >= 2 && text->charAt(1) == ' ') text = text->substring(2);
    return add(text, key);
}

// Entries stand 6 pixels apart, with 3 above the first and below the last.
ref<Vtext> Vmenu::add(ref<String> text, int key) {
    ref<Vtext> entry = new Vtext();
    entry->setText(text);
    entry->m_id = key;
    addSpaced(entry);
    return entry;
}

void Vmenu::addSpaced(ref<Vsprite> entry) {
    m_height += 3;
    addSprite(entry);
    m_height += 3;
}

ref<Vtext> Vmenu::addIcon(ref<String> text, int image) {
    ref<Vtext> entry = add(text);
    entry->setImage(image);
    return entry;
}

void Vmenu::addSprite(ref<Vsprite> entry) {
    if (!m_selected) {
        m_selected = entry;
    } else {
        entry->m_alpha = 16384;
    }
    addBottom(entry);
}

// A square button in the menu's colour with its icon centred; resize places it.
void Vmenu::addTouch(int key, int image) {
    ref<Vsprite> button = new Vsprite(0, 0, m_buttonSize, m_buttonSize, m_color);
    button->m_id = key;
    addTail(button);
    ref<Vsprite> icon = new Vsprite();
    icon->setImage(m_lib, image);
    icon->setScale(m_iconScale);
    int w = fmul(icon->getWidth(), m_iconScale), h = fmul(icon->getHeight(), m_iconScale);
    icon->setXyi((m_buttonSize - w) >> 1, (m_buttonSize - h) >> 1);
    icon->m_alpha = m_dimAlpha;
    button->add(icon);
}

// The sprite whose opacity shows the selection: the entry, or a button's icon.
ref<Vsprite> Vmenu::getSelected() { return entryIn(m_selected); }

ref<Vtext> Vmenu::getSelectedText() { return textIn(m_selected); }

ref<Vtext> Vmenu::textWithId(int key) { return textIn(entryWithId(key)); }

// A slot of a restyled menu holds its button and then its entry.
ref<Vsprite> Vmenu::entryIn(ref<Vsprite> slot) {
    if (!slot || !slot->getChild()) return slot;
    ref<Vsprite> last = slot->getChild();
    while (last->m_next) last = last->m_next;
    return last;
}

// Only a text entry without a picture counts; other sprites give null.
ref<Vtext> Vmenu::textIn(ref<Vsprite> slot) {
    ref<Vsprite> s = entryIn(slot);
    if (!s || s->getImage() != -1) return nullptr;
    return dynamic_cast<Vtext*>(s.get());
}

void Vmenu::deselect() {
    ref<Vsprite> s = getSelected();
    if (s) s->m_alpha = m_dimAlpha;
}

void Vmenu::select() {
    if (!m_selected) m_selected = m_child;
    ref<Vsprite> s = getSelected();
    if (s) s->m_alpha = kOpaque;
}

void Vmenu::select(int key) {
    for (ref<Vsprite> e = m_child; e; e = e->m_next) {
        if (e->m_id != key || e == m_selected) continue;
        if (m_selected) deselect();
        m_selected = e;
        select();
    }
}

// Beyond the last entry the old entry stays selected, but dimmed.
void Vmenu::selectOrdinal(int n) {
    if (m_selected) deselect();
    if (n < 0) return;
    ref<Vsprite> e = m_child;
    for (int i = 0; e && i < n; i++) e = e->m_next;
    if (!e) return;
    m_selected = e;
    select();
}

int Vmenu::selectedOrdinal() {
    int n = 0;
    for (ref<Vsprite> e = m_child; e; e = e->m_next, n++) {
        if (e == m_selected) return n;
    }
    return n;
}

void Vmenu::choose(ref<Vsprite> entry) {
    deselect();
    m_selected = entry;
    select();
}

ref<Vsprite> Vmenu::entryWithId(int id) {
    for (ref<Vsprite> e = m_child; e; e = e->m_next) {
        if (e->m_id == id) return e;
    }
    return nullptr;
}

// The entry before or after the selected one, wrapping around the ends.
ref<Vsprite> Vmenu::neighbour(bool next) {
    std::vector<ref<Vsprite>> entries = entriesOf(this);
    if (entries.empty()) return nullptr;
    int n = static_cast<int>(entries.size());
    int at = 0;
    while (at < n && !(entries[at] == m_selected)) at++;
    if (at == n) return next ? entries.front() : entries.back();
    return entries[(at + (next ? 1 : n - 1)) % n];
}

// The last touched button's icon fades back to the resting opacity.
void Vmenu::fadeTouched() {
    if (!m_selected) return;
    ref<Vsprite> s = m_selected->getChild() ? m_selected->getChild() : m_selected;
    if (s->m_alpha > m_dimAlpha) s->m_alpha -= kFadeStep;
}

// A list entry is hit by its rows alone, once the touch lies on the menu; a
// button by its whole extent, edges included.
ref<Vsprite> Vmenu::touched(int px, int py) {
    bool list = m_buttonSize == 0;
    if (list && !(within(px, m_x0, m_x1) && within(py, m_y0, m_y1))) return nullptr;
    for (ref<Vsprite> e = m_child; e; e = e->m_next) {
        bool hit = list ? within(py, e->m_y0, e->m_y1)
                        : withinInclusive(px, e->m_x0, e->m_x1) && withinInclusive(py, e->m_y0, e->m_y1);
        if (hit) return e;
    }
    return nullptr;
}

char Vmenu::key(char code, int px, int py) {
    bool list = m_buttonSize == 0;
    if (!list) fadeTouched();
    if (code == Key::Touch && (px != 0 || py != 0)) {
        ref<Vsprite> hit = touched(px, py);
        if (hit) {
            choose(hit);
            return static_cast<char>(hit->m_id);
        }
        code = Key::None;
    } else if (list) {
        switch (code) {
            case Key::Up:
            case Key::Down:
                deselect();
                m_selected = neighbour(code == Key::Down);
                select();
                return Key::None;
            case Key::Swing:
            case Key::Space:
                // '5' (also a controller's A) and Space select like Enter,
                // unless an entry is theirs, as the 5-iron in the club menu.
                if (entryWithId(code)) break;
                [[fallthrough]];
            case Key::Enter:
            case Key::Touch:
                return m_selected ? static_cast<char>(m_selected->m_id) : Key::None;
            case Key::Left:
            case Key::Right: {
                // Options such as "Sound: on" toggle with left and right.
                ref<Vtext> t = getSelectedText();
                if (t && t->m_text && std::strchr(t->m_text->c_str(), ':')) return static_cast<char>(m_selected->m_id);
                break;
            }
            default:
                break;
        }
    }
    if (code == Key::None) return Key::None;
    ref<Vsprite> e = entryWithId(code);
    if (e) choose(e);
    return code;
}

// Buttons in pairs down the left and right edges, the rest in a bottom row;
// the outer columns overhang the menu by about half a column so that the
// icons sit at the screen's edges. A menu of fewer than three buttons has
// only the bottom row.
void Vmenu::resize(int width, int height) {
    if (m_buttonSize == 0) return;
    std::vector<ref<Vsprite>> buttons = entriesOf(this);
    int n = static_cast<int>(buttons.size());
    if (n == 0) return;
    int rows = std::max((n - 1) >> 1, 1);
    int step = height / rows;
    int icon = fmul(kIconSide, m_iconScale);
    int t = (width - 4 * icon) / 3;
    int cellW = t + icon;
    int half = t >> 1;
    int cellH = step > cellW ? cellW : step;
    int trim = step > cellW ? half : (step - icon) >> 1;
    m_width = 0;
    m_height = rows * cellH - trim;
    int offX = (cellW - m_buttonSize) >> 1;
    int offY = (cellH - m_buttonSize) >> 1;
    size_t next = 0;
    for (int r = 0; r < rows - 1; r++) {
        buttons[next++]->setXyi(offX - half, offY + r * cellH);
        buttons[next++]->setXyi(width + half - cellW + offX, offY + r * cellH);
    }
    for (int k = 0; next < buttons.size(); k++) buttons[next++]->setXyi(-half + offX + k * cellW, offY + (rows - 1) * cellH);
}
