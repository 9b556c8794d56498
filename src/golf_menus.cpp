// The main menu with the title screen, the club menu, the restyled list
// menus, and showing, hiding and feeding the control menus.
#include "Golf.h"

#include <algorithm>

#include "Vfont.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "Vpicture.h"
#include "Vterrain.h"

namespace {

const int kKeyCapAlpha = 14336;

// Credit lines shown after the title screen, below those of the title screen.
const char* const kLateCredits[] = {
    "Courses, art and sound", "by the same team.", "Built with SDL2,", "SDL2_mixer, libpng,", "libjpeg-turbo,",
    "FreeType and cairo.", "Font: DejaVu Sans.", nullptr,
};

}  // namespace

// Resume only for a round that exists; Retry only in practice.
void Golf::menuMakeMain(ref<Vmenu> menu) {
    m_mainMenu = menu;
    menu->add(String::intern("New Game"));
    if (m_canResume) menu->add(String::intern("Resume"));
    if (m_canResume && m_practice) menu->add(String::intern("Retry"), Key::Retry);
    if (m_canResume) menu->add(String::intern("Card"), Key::Card);
    menu->add(String::intern("Best Rounds"), Key::BestRounds);
    m_soundItem = menu->add(String::intern(m_soundOff ? "Sound: off" : "Sound: on"));
    menu->add(String::intern("Settings"), Key::Settings);
    menu->add(String::intern("Help"));
    menu->add(String::intern("About"));
    menu->add(String::intern("Quit"));
    mend(menu);
}

void Golf::menuMain() {
    if (!m_mainMenu->isLinked()) showMainMenu();
    char k = menuKey(m_mainMenu, keyGet());
    switch (k) {
        case Key::Resume: case Key::Menu: case Key::Cancel:
            if (m_canResume) resume();
            break;
        case Key::Retry:
            if (!m_practice || !m_canResume) break;
            resume();
            retryShot();
            break;
        case Key::NewGame:
            m_mainMenu->off();
            if (menuNewGame()) leaveMainMenu();
            break;
        case Key::Card:
            if (m_canResume && m_match.isOn()) {
                matchCardScreen();
            } else if (m_canResume) {
                roundCardScreen();
            }
            break;
        case Key::BestRounds:
            m_mainMenu->off();
            topShow();
            break;
        case Key::Sound: soundOn(m_soundOff); break;
        case Key::Settings: settings(); break;
        case Key::Help: help(); break;
        case Key::About: about(); break;
        case Key::Quit: case Key::Back: quit(m_canResume); break;
        default: break;
    }
}

void Golf::resume() {
    if (m_perspective && m_perspective->isLinked()) {
        m_state = GameState::Aiming;
        leaveMainMenu();
        showPerspectiveControls();
    } else {
        loadStoredRound();
        m_state = GameState::HoleStart;
        leaveMainMenu();
    }
}

// The record is saved and the game ends; with confirm (a round is on) the
// player is asked first: the strokes of the hole in play are not kept.
void Golf::quit(bool confirm) {
    if (confirm && !menuConfirmQuit()) return;
    prefSave();
    m_stopped = true;
}

bool Golf::menuConfirmQuit() {
    m_mainMenu->off();
    ref<Vmenu> menu = new Vmenu();
    menu->add(String::intern("Quit the round"), Key::Quit);
    menu->add(String::intern("Keep playing"), Key::MenuBack);
    menu->select(Key::MenuBack);
    char k = runListMenu(menu, nullptr, nullptr);
    return k == Key::Quit;
}

void Golf::showMainMenu() {
    if (!m_perspective) titleScreen();
    if (hasEntry(m_mainMenu, Key::Resume) != m_canResume || hasEntry(m_mainMenu, Key::Retry) != (m_canResume && m_practice)) {
        remakeMainMenu(m_canResume ? Key::Resume : Key::NewGame);
    }
    addCenter(m_mainMenu);
}

void Golf::remakeMainMenu(int selectKey) {
    m_mainMenu->off();
    m_mainMenu->removeAllStar();
    m_mainMenu->m_selected = nullptr;  // the old entries are gone
    m_mainMenu->setWidthHeight(0, 0);
    menuMakeMain(m_mainMenu);
    m_mainMenu->select(selectKey);
}

bool Golf::hasEntry(ref<Vmenu> menu, char key) {
    for (ref<Vsprite> e = menu->getChild(); e; e = e->m_next) {
        if (e->getId() == key) return true;
    }
    return false;
}

void Golf::leaveMainMenu() {
    m_mainMenu->off();
    render();
    setColor(0);
    setColorGradient(0);
}

// Play goes on where the player left it, with the controls as they were.
void Golf::showPerspectiveControls() {
    ref<Vmenu> menu = m_perspectiveMenu;
    if (!m_menuHidden) {
        if (menu->m_buttonSize == 0) menu->select(Key::Swing);
        menuShow(menu);
    } else if (menu->m_buttonSize != 0) {
        showHiddenButton(menu);
    }
}

void Golf::titleScreen() {
    setColor(static_cast<int>(0xFF005995));
    setColorGradient(static_cast<int>(0xFF3399FF));
    ref<Vsprite> title = new Vsprite(this, m_images, Picture::Title, 0, 0);
    int panelY = m_height - m_aboutPanel->getHeight() - (m_height > 240 ? 32 : 0);
    m_aboutPanel->setXyi((m_width - m_aboutPanel->getWidth()) >> 1, panelY);
    addTail(m_aboutPanel);
    fitTitle(title, panelY);
    render();
    waitMs(0);
    sound(String::intern("music"));
    m_images->deletePicture(Picture::Title);
    removeAll();
    addCredits(kLateCredits);
    m_lateCredits = true;
    setColor(0);
    setColorGradient(0);
    sizeInit();
    loadStoredRound();
    // A record on the first hole without strokes holds no round yet.
    m_canResume = m_hole != 0 || m_roundScore != 0 || m_match.isOn();
    holeInit0();
    m_mainMenu->select(Key::Resume);
    m_state = GameState::MainMenu;
    waitMs(500);
    flush();
}

// The title picture is centred above the About panel, shrunk to the screen
// when it is wider than the screen or taller than the room above the panel.
void Golf::fitTitle(ref<Vsprite> title, int bottom) {
    int w = title->getWidth(), h = title->getHeight();
    if (w <= 0 || h <= 0) return;
    int scale = 32768;
    if (w > m_width) scale = static_cast<int>((int64_t(m_width) << 15) / w);
    if (bottom > 0 && h * int64_t(scale) > (int64_t(bottom) << 15)) scale = static_cast<int>((int64_t(bottom) << 15) / h);
    title->setScale(scale);
    int sw = static_cast<int>((int64_t(w) * scale) >> 15), sh = static_cast<int>((int64_t(h) * scale) >> 15);
    title->setXyi((m_width - sw) >> 1, bottom > sh ? (bottom - sh) >> 1 : 0);
}

void Golf::addCredits(const char* const* lines) {
    for (; *lines; lines++) m_aboutPanel->addCenterBs(String::intern(*lines));
}

void Golf::remakeAboutPanel() {
    m_aboutPanel->off();
    m_aboutPanel->removeAllStar();
    makeAboutPanel();
    if (m_lateCredits) addCredits(kLateCredits);
}

void Golf::about() {
    m_mainMenu->off();
    m_aboutPanel->setColor(kPanelColor);
    addCenter(m_aboutPanel);
    render();
    while (isRunning() && !keyPressed()) {
        if (screenResize()) break;
        waitMs(32);
    }
    m_aboutPanel->off();
}

void Golf::menuClub() {
    m_clubMenu->selectOrdinal(m_club);
    menuShow(m_clubMenu);
    char k = Key::None;
    while (k == Key::None) {
        if (!isRunning()) {
            menuOff(m_clubMenu);
            return;
        }
        if (screenResize()) menuShow(m_clubMenu);
        keepSelectedOnScreen(m_clubMenu);
        render();
        waitMs(16);
        k = menuKey(m_clubMenu, keyGet());
    }
    if (k != Key::Hide) clubSelect(m_clubMenu->selectedOrdinal());
    menuOff(m_clubMenu);
}

void Golf::menuShow(ref<Vmenu> menu) {
    if (menu->getWidth() != 0) menu->off();
    firstButtonIcon(menu, Picture::IconBack);
    if (!menu->isLinked()) {
        if (menu->m_buttonSize != 0) menu->resize(m_width, m_height - m_infoPanel->getHeight() + 16);
        addTail(menu);
    }
    int x = menu->m_buttonSize == 0 ? m_width - menu->getWidth() : 0;
    menu->setXyi(x, m_height - menu->getHeight());
    addTail(m_infoPanel);
}

void Golf::menuHide(ref<Vmenu> menu) {
    m_menuHidden = true;
    if (menu->m_buttonSize == 0) {
        menu->off();
    } else {
        menu->erase();
        menuHidePos(menu);
    }
    m_infoPanel->off();
}

// The one button left of hidden controls shows an arrow up: it brings them back.
void Golf::menuHidePos(ref<Vmenu> menu) {
    ref<Vsprite> first = menu->getChild();
    if (!first) return;
    firstButtonIcon(menu, Picture::IconUp);
    int bx = first->getX() >> 15;
    first->setXyi(bx, 0);
    menu->setWidthHeight(menu->m_buttonSize, menu->m_buttonSize);
    menu->setXyi(0, m_height - menu->m_buttonSize - bx);
}

// A hidden button menu shows its first button in the bottom-left corner.
void Golf::showHiddenButton(ref<Vmenu> menu) {
    if (!menu->isLinked()) {
        if (menu->m_buttonSize != 0) menu->resize(m_width, m_height - m_infoPanel->getHeight() + 16);
        addTail(menu);
    }
    menuHidePos(menu);
}

// The first button of a button menu is the main menu's; hidden controls use
// it to come back.
void Golf::firstButtonIcon(ref<Vmenu> menu, int picture) {
    ref<Vsprite> first = menu->m_buttonSize != 0 ? menu->getChild() : nullptr;
    ref<Vsprite> icon = first ? first->getChild() : nullptr;
    if (icon && icon->getImage() != picture) icon->setImage(m_images, picture);
}

// The entry's key, dimmed, at the button's right end, or just right of a
// narrow button, whose text fills it: the keyboard's shortcut.
void Golf::addKeyCap(ref<Vsprite> slot, char key, bool outside, int offset) {
    if (key <= ' ' || key > '~') return;
    ref<StringBuffer> b = sbinit(String::intern(""));
    b->append(key);
    ref<Vtext> cap = new Vtext(b->toString());
    cap->setAlpha(kKeyCapAlpha);
    ref<Vsprite> button = slot->getChild();
    int bw = fmul(button->getWidth(), button->getScale()), bh = slot->getHeight();
    int x = outside ? bw + 2 : bw - cap->getWidth() - (bh >> 2);
    cap->setXyi(x, ((bh - cap->getHeight() + 1) >> 1) + offset);
    slot->add(cap);
}

char Golf::menuKey(ref<Vmenu> menu, char k) {
    int tx = m_touchX, ty = m_touchY;
    char result = menu->key(k, tx, ty);
    if (tx != 0 || ty != 0) {
        m_touchX = 0;
        m_touchY = 0;
        render();
    }
    return result;
}

void Golf::menuOff(ref<Vmenu> menu) {
    menu->off();
    m_infoPanel->off();
}

void Golf::mcenter(ref<Vtext> entry, ref<String> text) {
    if (!entry) return;
    entry->setText(text);
    if (!entry->isLinked()) return;
    ref<Vsprite> button = entry->getParent()->getChild();
    int width = button ? fmul(button->getWidth(), button->getScale()) : 0;
    entry->setXyi((width - entry->getWidth()) >> 1, entry->getY() >> 15);
}

void Golf::mend(ref<Vmenu> menu) { mend(menu, 0); }

// The entries are spread over the room (pixels; 0: the screen).
void Golf::mend(ref<Vmenu> menu, int room) {
    bool small = m_width < 320 || m_height < 320;
    ref<Vsprite> selected = menu->getSelected();
    // Take the entries out of the menu; each comes back on a button in a slot.
    ref<Vsprite> entries = menu->m_child;
    menu->m_child = nullptr;
    for (ref<Vsprite> e = entries; e; e = e->m_next) e->m_parent = nullptr;
    menu->setColor(0);
    int picture = menu->getWidth() < 61 ? Picture::ButtonSmall : Picture::Button;
    int avail = m_width - (m_height > m_width ? 20 : 0);
    if (avail > m_height) avail = m_height;
    if (room > 0 && avail > room) avail = room;
    int stretch = menu->getHeight() > 0 ? static_cast<int>((int64_t(avail) << 15) / menu->getHeight()) : 32768;
    if (stretch > 49152) stretch = 49152;
    int scale = buttonScale(entries, picture);
    while (entries) {
        ref<Vsprite> e = entries;
        entries = e->m_next;
        e->m_next = nullptr;
        ref<Vsprite> slot = mendEntry(menu, e, picture, stretch, small, scale);
        if (e == selected) menu->m_selected = slot;
    }
}

// The scale of a menu's buttons: the screen's, or larger where the widest
// entry, centred, would run into its key at the button's end. The key stands
// a quarter of the button's height in from the end, and that height grows
// with the scale too.
int Golf::buttonScale(ref<Vsprite> entries, int picture) {
    if (picture == Picture::ButtonSmall) return m_hudScale;
    ref<Vpicture> p = m_images->getPicture(picture);
    int room = p ? p->m_width - p->m_height / 2 : 0;
    if (room <= 0) return m_hudScale;
    ref<Vfont> font = Vtext::m_fontDefault;
    int widest = 0;
    for (ref<Vsprite> e = entries; e; e = e->m_next) widest = std::max(widest, e->getWidth());
    int cap = font->stringWidth(String::intern("W"));
    int needed = widest + 3 * cap + 8;
    int scale = std::max(m_hudScale, static_cast<int>((int64_t(needed) << 15) / room));
    // No wider than the screen.
    int widestScale = static_cast<int>((int64_t(m_width - 4) << 15) / p->m_width);
    return std::max(m_hudScale, std::min(scale, widestScale));
}

ref<Vsprite> Golf::mendEntry(ref<Vmenu> menu, ref<Vsprite> entry, int picture, int stretch, bool small, int scale) {
    ref<Vsprite> slot = new Vsprite();
    slot->setId(entry->getId());
    menu->addTail(slot);
    ref<Vsprite> button = new Vsprite();
    button->setImage(m_images, picture);
    button->setScale(scale);
    int bw = fmul(button->getWidth(), scale), bh = fmul(button->getHeight(), scale);
    // A narrow button's key stands beside it, within the slot.
    int slotWidth = picture == Picture::ButtonSmall ? bw + Vtext::m_fontDefault->stringWidth(String::intern("W")) + 2 : bw;
    slot->setWidthHeight(slotWidth, bh);
    int y = fmul(stretch, entry->getY());
    slot->setXy(0, y);
    menu->setWidthHeight(slotWidth, bh + (y >> 15));
    bool icon = entry->getImage() != -1;
    int ew = entry->getWidth(), eh = entry->getHeight();
    if (icon) {
        ref<Vsprite> image = new Vsprite();
        image->setImage(m_images, entry->getImage());
        image->setId(entry->getId());
        image->setAlpha(entry->getAlpha());
        entry = image;
        ew = image->getWidth();
        eh = image->getHeight();
        // The touch buttons' icons are taller than a list button: shrunk to fit it.
        if (eh > bh - 4 && bh > 4) {
            int scale = static_cast<int>((int64_t(bh - 4) << 15) / eh);
            image->setScale(scale);
            ew = static_cast<int>((int64_t(ew) * scale) >> 15);
            eh = bh - 4;
        }
    }
    int offset = !icon && small ? 1 : 0;
    entry->setXyi((bw - ew) >> 1, ((bh - eh + 1) >> 1) + offset);
    button->setZ(1);
    slot->add(button);
    // The entry stays the slot's last child: it shows the selection.
    if (!icon) addKeyCap(slot, static_cast<char>(entry->getId()), picture == Picture::ButtonSmall, offset);
    slot->add(entry);
    return slot;
}
