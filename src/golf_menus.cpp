// The main menu with the title screen, the new-game and club menus, the
// restyled list menus, and showing, hiding and feeding the control menus.
#include "Golf.h"

#include <algorithm>

#include "Vector.h"
#include "Vfont.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "Vpicture.h"
#include "Vpolyn.h"
#include "VpolyTerrain.h"
#include "Vswf.h"
#include "Vterrain.h"
#include "Vtext.h"

namespace {

const int kFirstHole = 0;
// The course panel's map, in pixels, and its distance from the menu.
const int kSmallestMap = 40;
const int kLargestMap = 160;
const int kGap = 8;
const int kKeyCapAlpha = 14336;

int64_t squared(int dx, int dz) { return int64_t(dx) * dx + int64_t(dz) * dz; }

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
            if (m_canResume) roundCardScreen();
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

// Runs a list menu until an entry is chosen (its key) or the player goes
// back (Key::MenuBack); `choose` may keep the menu open by returning false.
// With a hole, the course under the selection is shown beside the menu.
char Golf::runListMenu(ref<Vmenu> menu, const std::function<bool(char key, char raw)>& choose, const int* hole) {
    if (hole) sizeCoursePanel(menu);
    mend(menu, hole && !m_panelBeside ? m_height - m_panelHeight - kGap : 0);
    placeListMenu(menu, hole);
    char chosen = Key::MenuBack;
    while (isRunning()) {
        if (screenResize()) placeListMenu(menu, hole);
        char raw = keyGet();
        char k = menuKey(menu, raw);
        if (k == Key::MenuBack || k == Key::Menu || k == Key::Cancel || k == Key::Back) break;
        if (hasEntry(menu, k) && (!choose || choose(k, raw))) {
            chosen = k;
            break;
        }
        if (hole) showCourse(menu, *hole);
        render();
        waitMs(32);
    }
    menu->off();
    if (m_coursePanel) m_coursePanel->off();
    menu->removeAllStar();
    return chosen;
}

// A wide screen shows the course panel beside the menu, the map above the
// lines; any other under it, the map left of the lines, the menu's entries
// drawn closer to leave it room. The map is 40 to 160 pixels.
void Golf::sizeCoursePanel(ref<Vmenu> menu) {
    int lines = 2 * Vtext::m_fontDefault->getHeight();
    m_panelBeside = m_width * 4 > m_height * 5;
    if (m_panelBeside) {
        m_mapSize = std::min({m_height / 2, m_width - menu->getWidth() - kGap - 2 * Vsprite::m_inset, kLargestMap});
        m_panelWidth = m_mapSize + 2 * Vsprite::m_inset;
        m_panelHeight = m_mapSize + lines;
    } else {
        m_mapSize = std::min(std::max(m_height / 5, kSmallestMap), kLargestMap);
        m_panelWidth = m_mapSize + 3 * Vsprite::m_inset + Vtext::m_fontDefault->stringWidth(String::intern("0000 yards"));
        m_panelHeight = std::max(m_mapSize, lines);
    }
}

// The menu centred, with the course panel beside or under it.
void Golf::placeListMenu(ref<Vmenu> menu, const int* hole) {
    menu->off();
    if (m_coursePanel) m_coursePanel->off();
    m_panelCourse = -1;
    if (!hole) {
        addCenter(menu);
        return;
    }
    sizeCoursePanel(menu);
    int mw = menu->getWidth(), mh = menu->getHeight();
    if (m_panelBeside) {
        int x = (m_width - mw - kGap - m_panelWidth) >> 1;
        menu->setXyi(x, (m_height - mh) >> 1);
        m_panelX = x + mw + kGap;
        m_panelY = (m_height - m_panelHeight) >> 1;
    } else {
        int y = std::max((m_height - mh - kGap - m_panelHeight) >> 1, 0);
        menu->setXyi((m_width - mw) >> 1, y);
        m_panelX = (m_width - m_panelWidth) >> 1;
        m_panelY = std::min(y + mh + kGap, m_height - m_panelHeight);
    }
    addTail(menu);
    showCourse(menu, *hole);
}

// The selected course's par and length with the map of the given hole.
void Golf::showCourse(ref<Vmenu> menu, int hole) {
    if (!menu->m_selected) return;
    int course = menu->m_selected->getId() - Key::FirstCourse;
    if (course < 0 || course > 2) {
        if (m_coursePanel) m_coursePanel->off();
        m_panelCourse = -1;
        return;
    }
    if (course * 18 + hole == m_panelCourse && m_coursePanel->isLinked()) return;
    m_panelCourse = course * 18 + hole;
    if (m_coursePanel) {
        m_coursePanel->off();
        m_coursePanel->removeAllStar();
    }
    m_coursePanel = new Vsprite(0, 0, m_panelWidth, 0, static_cast<int>(0x80008080));
    ref<VpolyTerrain> map = new VpolyTerrain();
    ref<Vswf> reader = new Vswf();
    reader->make(map, mapName(course, hole), m_mapSize, m_mapSize, 16900, 48, 0);
    map->classify(m_images, course);
    ref<StringBuffer> b = sbinit(String::intern("Par "));
    b->append(coursePar());
    ref<String> par = b->toString();
    b = sbinit(String::intern(""));
    b->append(courseYards(course));
    b->append(String::intern(" yards"));
    ref<String> yards = b->toString();
    if (m_panelBeside) {
        m_coursePanel->addCenterBs(par);
        m_coursePanel->addCenterBs(yards);
        m_coursePanel->addCenterBottom(map);
    } else {
        m_coursePanel->setWidthHeight(m_panelWidth, m_panelHeight);
        m_coursePanel->addTail(map);
        map->setXyi(Vsprite::m_inset, (m_panelHeight - m_mapSize) >> 1);
        int x = m_mapSize + 2 * Vsprite::m_inset, lineHeight = Vtext::m_fontDefault->getHeight();
        int y = (m_panelHeight - 2 * lineHeight) >> 1;
        ref<Vtext> parLine = new Vtext(par), yardsLine = new Vtext(yards);
        m_coursePanel->addTail(parLine);
        m_coursePanel->addTail(yardsLine);
        parLine->setXyi(x, y);
        yardsLine->setXyi(x, y + lineHeight);
    }
    m_coursePanel->setXyi(m_panelX, m_panelY);
    addTail(m_coursePanel);
}

int Golf::coursePar() {
    int par = 0;
    for (signed char p : m_par) par += p;
    return par;
}

// Tee to aiming point to cup, hole by hole, in yards.
int Golf::courseYards(int course) {
    int yards = 0;
    for (int h = 0; h < 18; h++) {
        const int* row = m_holeCoords[course * 18 + h];
        yards += Vector::root(squared(row[4] - row[0], row[5] - row[1]) << 15);
        yards += Vector::root(squared(row[2] - row[4], row[3] - row[5]) << 15);
    }
    return (yards + 16384) >> 15;
}

void Golf::showMainMenu() {
    if (!m_perspective) titleScreen();
    if (hasEntry(m_mainMenu, Key::Resume) != m_canResume || hasEntry(m_mainMenu, Key::Retry) != (m_canResume && m_practice)) {
        m_mainMenu->removeAllStar();
        m_mainMenu->m_selected = nullptr;  // the old entries are gone
        m_mainMenu->setWidthHeight(0, 0);
        menuMakeMain(m_mainMenu);
        m_mainMenu->select(m_canResume ? Key::Resume : Key::NewGame);
    }
    addCenter(m_mainMenu);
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
    setColor(0);
    setColorGradient(0);
    sizeInit();
    loadStoredRound();
    // A record on the first hole without strokes holds no round yet.
    m_canResume = m_hole != 0 || m_roundScore != 0;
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

// The three courses, then Practice, the golfer, the rules and Back; the course under
// the selection shows its par, length and the map of its first holes.
bool Golf::menuNewGame() {
    ref<Vmenu> menu = new Vmenu();
    addCourses(menu);
    menu->select(Key::FirstCourse + m_course);
    menu->add(String::intern("Practice"), Key::Practice);
    menu->add(String::intern(m_golferImage == Picture::Male ? "Player: Male" : "Player: Female"), Key::Player);
    menu->add(rulesLabel(m_shotRules->m_ruleSet), Key::Rules);
    menu->add(String::intern("Back"));
    char k = runListMenu(menu, [this, menu](char key, char) {
        if (key == Key::Player) {
            switchGolfer(menu);
            return false;
        }
        if (key == Key::Rules) {
            switchRules(menu);
            return false;
        }
        if (key != Key::Practice) return true;
        menu->off();
        if (m_coursePanel) m_coursePanel->off();
        if (menuPractice()) return true;
        placeListMenu(menu, &kFirstHole);
        return false;
    }, &kFirstHole);
    if (k < Key::FirstCourse || k >= Key::FirstCourse + 3) return k == Key::Practice;
    m_course = k - Key::FirstCourse;
    m_hole = 0;
    m_roundScore = 0;
    m_roundPar = 0;
    m_roundFromFirstHole = true;
    m_practice = false;
    m_canResume = true;
    m_state = GameState::HoleStart;
    prefSave();
    return true;
}

// Any hole of any course, with every shot free to play again; the stored
// round and the best rounds stay as they are.
bool Golf::menuPractice() {
    ref<Vmenu> menu = new Vmenu();
    int hole = 0;
    ref<Vtext> holeItem = menu->add(String::intern("Hole: 1"), Key::Hole);
    addCourses(menu);
    menu->add(String::intern("Back"));
    menu->select(Key::FirstCourse + m_course);
    char k = runListMenu(menu, [this, &hole, holeItem](char key, char raw) {
        if (key != Key::Hole) return true;
        hole = (hole + (raw == Key::Left ? 17 : 1)) % 18;
        ref<StringBuffer> b = sbinit(String::intern("Hole: "));
        b->append(hole + 1);
        mcenter(holeItem, b->toString());
        return false;
    }, &hole);
    if (k < Key::FirstCourse || k >= Key::FirstCourse + 3) return false;
    m_course = k - Key::FirstCourse;
    m_hole = hole;
    m_roundScore = 0;
    m_roundPar = 0;
    m_roundFromFirstHole = false;
    m_practice = true;
    m_canResume = true;
    m_state = GameState::HoleStart;
    return true;
}

void Golf::addCourses(ref<Vmenu> menu) {
    for (int c = 0; c < 3; c++) menu->add(String::intern(m_courseNames[c]), Key::FirstCourse + c);
}

void Golf::switchGolfer(ref<Vmenu> menu) {
    bool female = m_golferImage == Picture::Male;
    m_golferImage = female ? Picture::Female : Picture::Male;
    mcenter(menu->getSelectedText(), String::intern(female ? "Player: Female" : "Player: Male"));
    prefSave();
    if (m_golfer) m_golfer->setImage(m_club == 10 ? m_golferImage + GolferFrame::PuttStance : m_golferImage);
}

// The choice is the player's from now on, over any the host made, and kept with the settings.
void Golf::switchRules(ref<Vmenu> menu) {
    bool championship = m_shotRules->m_ruleSet == ShotRules::RuleSet::Classic;
    m_extraPrefs.m_rules = championship ? ShotRules::RuleSet::Championship : ShotRules::RuleSet::Classic;
    m_startRules = -1;
    m_shotRules->m_ruleSet = m_extraPrefs.m_rules;
    mcenter(menu->getSelectedText(), rulesLabel(m_extraPrefs.m_rules));
    saveExtraPrefs();
}

// "Champ": the whole name is wider than a menu button.
ref<String> Golf::rulesLabel(ShotRules::RuleSet rules) {
    return String::intern(rules == ShotRules::RuleSet::Championship ? "Rules: Champ" : "Rules: Classic");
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
    int bw = slot->getChild()->getWidth(), bh = slot->getHeight();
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
    int width = button ? button->getWidth() : 0;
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
