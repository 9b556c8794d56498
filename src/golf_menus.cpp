// The main menu with the title screen, the new-game and club menus, the
// restyled list menus, and showing, hiding and feeding the control menus.
#include "Golf.h"

#include "Vilib.h"
#include "Vmenu.h"
#include "Vpicture.h"
#include "Vterrain.h"
#include "Vtext.h"

namespace {

// Credit lines shown after the title screen, below those of the title screen.
const char* const kLateCredits[] = {
    "Courses, art and sound", "by the same team.", "Built with SDL2,", "SDL2_mixer, libpng,", "libjpeg-turbo,",
    "FreeType and cairo.", "Font: DejaVu Sans.", nullptr,
};

}  // namespace

void Golf::menuMakeMain(ref<Vmenu> menu) {
    m_mainMenu = menu;
    menu->add(String::intern("New Game"));
    if (m_canResume) menu->add(String::intern("Resume"));
    m_soundItem = menu->add(String::intern(m_soundOff ? "Sound: off" : "Sound: on"));
    menu->add(String::intern("Settings"), Key::Settings);
    menu->add(String::intern("Help"));
    menu->add(String::intern("About"));
    mend(menu);
}

void Golf::menuMain() {
    if (!m_mainMenu->isLinked()) showMainMenu();
    char k = menuKey(m_mainMenu, keyGet());
    switch (k) {
        case Key::Resume: case Key::Menu: case Key::Cancel:
            if (m_perspective && m_perspective->isLinked()) {
                m_state = GameState::Aiming;
                leaveMainMenu();
                showPerspectiveControls();
            } else {
                loadStoredRound();
                m_state = GameState::HoleStart;
                leaveMainMenu();
            }
            break;
        case Key::NewGame:
            m_mainMenu->off();
            if (menuNewGame()) leaveMainMenu();
            break;
        case Key::Sound: soundOn(m_soundOff); break;
        case Key::Settings: settings(); break;
        case Key::Help: help(); break;
        case Key::About: about(); break;
        default: break;
    }
}

void Golf::showMainMenu() {
    bool nothing = false;
    if (!m_perspective) {
        titleScreen();
        nothing = m_hole == 0 && m_strokes == 0;
    }
    if (m_canResume == nothing) {
        m_canResume = !nothing;
        m_mainMenu->removeAllStar();
        m_mainMenu->m_selected = nullptr;  // the old entries are gone
        m_mainMenu->setWidthHeight(0, 0);
        menuMakeMain(m_mainMenu);
        m_mainMenu->select(m_canResume ? Key::Resume : Key::NewGame);
    }
    addCenter(m_mainMenu);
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
    setColor(0);
    setColorGradient(0);
    sizeInit();
    loadStoredRound();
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

void Golf::about() {
    m_mainMenu->off();
    m_aboutPanel->setColor(static_cast<int>(0x80008080));
    addCenter(m_aboutPanel);
    render();
    while (isRunning() && !keyPressed()) {
        if (screenResize()) break;
        waitMs(32);
    }
    m_aboutPanel->off();
}

bool Golf::menuNewGame() {
    ref<Vmenu> menu = new Vmenu();
    menu->add(String::intern("1 Brambleton Classic"));
    menu->add(String::intern("2 Dedadu Dodir"));
    menu->add(String::intern("3 Ruzivavu Zuvid"));
    menu->select(Key::FirstCourse + m_course);
    menu->add(String::intern(m_golferImage == Picture::Male ? "Player: Male" : "Player: Female"));
    menu->add(String::intern("Back"));
    mend(menu);
    addCenter(menu);
    bool chosen = false;
    while (isRunning()) {
        if (screenResize()) {
            menu->off();
            addCenter(menu);
        }
        char k = menuKey(menu, keyGet());
        if (k >= Key::FirstCourse && k < Key::FirstCourse + 3) {
            m_course = k - Key::FirstCourse;
            m_hole = 0;
            m_roundScore = 0;
            m_roundFromFirstHole = true;
            m_state = GameState::HoleStart;
            prefSave();
            chosen = true;
            break;
        }
        if (k == Key::MenuBack || k == Key::Menu || k == Key::Cancel || k == Key::Back) break;
        if (k == Key::Player) {
            bool female = m_golferImage == Picture::Male;
            m_golferImage = female ? Picture::Female : Picture::Male;
            mcenter(menu->getSelectedText(), String::intern(female ? "Player: Female" : "Player: Male"));
            prefSave();
            if (m_golfer) m_golfer->setImage(m_club == 10 ? m_golferImage + GolferFrame::PuttStance : m_golferImage);
        }
        render();
        waitMs(32);
    }
    menu->off();
    menu->removeAllStar();
    return chosen;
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
        render();
        waitMs(16);
        k = menuKey(m_clubMenu, keyGet());
    }
    if (k != Key::Hide) clubSelect(m_clubMenu->selectedOrdinal());
    menuOff(m_clubMenu);
}

void Golf::menuShow(ref<Vmenu> menu) {
    if (menu->getWidth() != 0) menu->off();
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

void Golf::menuHidePos(ref<Vmenu> menu) {
    ref<Vsprite> first = menu->getChild();
    if (!first) return;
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
    int width = button ? button->getWidth() : 0;
    entry->setXyi((width - entry->getWidth()) >> 1, entry->getY() >> 15);
}

void Golf::mend(ref<Vmenu> menu) {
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
    int stretch = menu->getHeight() > 0 ? static_cast<int>((int64_t(avail) << 15) / menu->getHeight()) : 32768;
    if (stretch > 49152) stretch = 49152;
    while (entries) {
        ref<Vsprite> e = entries;
        entries = e->m_next;
        e->m_next = nullptr;
        ref<Vsprite> slot = mendEntry(menu, e, picture, stretch, small);
        if (e == selected) menu->m_selected = slot;
    }
}

ref<Vsprite> Golf::mendEntry(ref<Vmenu> menu, ref<Vsprite> entry, int picture, int stretch, bool small) {
    ref<Vsprite> slot = new Vsprite();
    slot->setId(entry->getId());
    menu->addTail(slot);
    ref<Vsprite> button = new Vsprite();
    button->setImage(m_images, picture);
    int bw = button->getWidth(), bh = button->getHeight();
    slot->setWidthHeight(bw, bh);
    int y = fmul(stretch, entry->getY());
    slot->setXy(0, y);
    menu->setWidthHeight(bw, bh + (y >> 15));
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
    slot->add(entry);
    return slot;
}
