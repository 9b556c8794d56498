// The new-game and practice menus: the courses with the panel of the one
// under the selection (its par, length and a map of its first holes), the
// golfer, the rules; and the list menus they and the quit question run.
#include "Golf.h"

#include <algorithm>

#include "Vector.h"
#include "Vilib.h"
#include "Vmenu.h"
#include "VpolyTerrain.h"
#include "Vswf.h"

namespace {

const int kFirstHole = 0;
// The course panel's map, in pixels, and its distance from the menu.
const int kSmallestMap = 40;
const int kLargestMap = 160;
const int kGap = 8;
// The least room between the New Game menu or its panel and the screen's edge.
const int kMargin = 4;

int64_t squared(int dx, int dz) { return int64_t(dx) * dx + int64_t(dz) * dz; }

}  // namespace

// Runs a list menu until an entry is chosen (its key) or the player goes
// back (Key::MenuBack); `choose` may keep the menu open by returning false.
// With a hole, the course under the selection is shown beside the menu.
char Golf::runListMenu(ref<Vmenu> menu, const std::function<bool(char key, char raw)>& choose, const int* hole) {
    fitListMenu(menu, hole);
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
        if (hole && !m_panelBeside) keepSelectedAbovePanel(menu);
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
// drawn closer to leave it room. The map is 40 to 160 pixels (240 on a
// large screen).
void Golf::sizeCoursePanel(ref<Vmenu> menu) {
    int lines = 2 * Vtext::m_fontDefault->getHeight();
    int largestMap = fmul(kLargestMap, m_hudScale);
    m_panelBeside = m_width * 4 > m_height * 5;
    if (m_panelBeside) {
        m_mapSize = std::min({m_height / 2, m_width - menu->getWidth() - kGap - 2 * Vsprite::m_inset, largestMap});
        m_panelWidth = m_mapSize + 2 * Vsprite::m_inset;
        m_panelHeight = m_mapSize + lines;
    } else {
        m_mapSize = std::min(std::max(m_height / 5, kSmallestMap), largestMap);
        m_panelWidth = m_mapSize + 3 * Vsprite::m_inset + Vtext::m_fontDefault->stringWidth(String::intern("0000 yards"));
        m_panelHeight = std::max(m_mapSize, lines);
    }
}

// The entries on buttons spread over the room the course panel leaves.
void Golf::fitListMenu(ref<Vmenu> menu, const int* hole) {
    if (hole) sizeCoursePanel(menu);
    mend(menu, hole && !m_panelBeside ? m_height - m_panelHeight - kGap : 0);
}

// The menu centred, with the course panel beside or under it; a menu made
// before a change of size class takes the font of the new one first.
void Golf::placeListMenu(ref<Vmenu> menu, const int* hole) {
    if (!inScreenFont(menu)) restyleListMenu(menu, hole);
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
        int y = std::max((m_height - mh - kGap - m_panelHeight) >> 1, kMargin);
        menu->setXyi((m_width - mw) >> 1, y);
        m_panelX = (m_width - m_panelWidth) >> 1;
        m_panelY = std::min(y + mh + kGap, m_height - m_panelHeight - kMargin);
        keepSelectedAbovePanel(menu);
    }
    addTail(menu);
    showCourse(menu, *hole);
}

// On a short screen the menu scrolls in the room left above the panel.
void Golf::keepSelectedAbovePanel(ref<Vmenu> menu) { keepSelectedWithin(menu, kMargin, m_panelY - kGap); }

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
    m_coursePanel = new Vsprite(0, 0, m_panelWidth, 0, kPanelColor);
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

// The three courses, then Practice, the golfer, the rules and Back; the course under
// the selection shows its par, length and the map of its first holes.
bool Golf::menuNewGame() {
    ref<Vmenu> menu = new Vmenu();
    addCourses(menu);
    menu->select(Key::FirstCourse + m_course);
    menu->add(String::intern("Practice"), Key::Practice);
    menu->add(String::intern(m_golferImage == Picture::Male ? "Player: Male" : "Player: Female"), Key::Player);
    menu->add(rulesLabel(m_shotRules->m_ruleSet), Key::Rules);
    addPlayersEntry(menu);
    menu->add(String::intern("Back"));
    char k = runListMenu(menu, [this, menu](char key, char) {
        if (isPlayersKey(key)) {
            switchPlayers(menu);
            return false;
        }
        if (key >= Key::FirstCourse && key < Key::FirstCourse + 3 && m_setupCount > 1) {
            menu->off();
            if (m_coursePanel) m_coursePanel->off();
            if (menuPlayers()) return true;
            placeListMenu(menu, &kFirstHole);
            return false;
        }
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
    leaveMatch(false);
    m_course = k - Key::FirstCourse;
    if (m_setupCount > 1) beginMatch(m_course);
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
    leaveMatch(true);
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
