// The players of a match: how many (in New Game), and for each its name
// (typed), its golfer and whether a person or the computer, at a strength,
// plays it.
#include "Golf.h"

#include "Vmenu.h"
#include "Vtext.h"

namespace {

// Who plays: a person, or the computer at a strength.
const char* const kControlNames[] = {"person", "expert", "amateur", "novice"};
const char* const kPlaysLabels[] = {"Plays: Person", "Plays: Expert", "Plays: Amateur", "Plays: Novice"};
const char kPlayersKey = 'L';
const char kStartKey = 'S';
const char kNameKey = 'N';
const char kGolferKey = 'G';
const char kPlaysKey = 'P';

ref<String> text(const std::string& s) { return String::copyOf(s.c_str(), static_cast<int>(s.size())); }

// A typed name reads as names do: a capital after a space, else small letters.
char nameLetter(char k, const std::string& name) {
    bool first = name.empty() || name.back() == ' ';
    if (k >= 'A' && k <= 'Z' && !first) return static_cast<char>(k - 'A' + 'a');
    return k;
}

bool typeable(char k) { return (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == ' '; }

}  // namespace

ref<String> Golf::playersLabel() {
    ref<StringBuffer> b = sbinit(String::intern("Players: "));
    b->append(m_setupCount);
    return b->toString();
}

void Golf::addPlayersEntry(ref<Vmenu> menu) { menu->add(playersLabel(), kPlayersKey); }

bool Golf::isPlayersKey(char k) { return k == kPlayersKey; }

void Golf::switchPlayers(ref<Vmenu> menu) {
    m_setupCount = m_setupCount % Match::kMostPlayers + 1;
    mcenter(menu->getSelectedText(), playersLabel());
}

// Each player's line, then Start; false when the player goes back.
bool Golf::menuPlayers() {
    for (int i = 0; i < Match::kMostPlayers; i++) {
        if (m_setup[i].name.empty()) m_setup[i].name = Match::defaultName(i);
    }
    for (;;) {
        ref<Vmenu> menu = new Vmenu();
        for (int i = 0; i < m_setupCount; i++) menu->add(playerLine(i), static_cast<char>('1' + i));
        menu->add(String::intern("Start"), kStartKey);
        menu->add(String::intern("Back"));
        menu->select(kStartKey);
        char k = runListMenu(menu, nullptr, nullptr);
        if (k == kStartKey) return true;
        if (k < '1' || k >= '1' + m_setupCount) return false;
        menuPlayer(k - '1');
    }
}

ref<String> Golf::playerLine(int i) {
    const Match::Player& p = m_setup[i];
    return text(p.name + ": " + kControlNames[static_cast<int>(p.control)]);
}

void Golf::menuPlayer(int i) {
    Match::Player& p = m_setup[i];
    ref<Vmenu> menu = new Vmenu();
    ref<Vtext> name = menu->add(text("Name: " + p.name), kNameKey);
    menu->add(String::intern(p.female ? "Golfer: Female" : "Golfer: Male"), kGolferKey);
    menu->add(String::intern(kPlaysLabels[static_cast<int>(p.control)]), kPlaysKey);
    menu->add(String::intern("Back"));
    runListMenu(menu, [this, menu, name, &p](char key, char) {
        if (key == kNameKey) {
            typeName(menu, name, p.name);
        } else if (key == kGolferKey) {
            p.female = !p.female;
            mcenter(menu->getSelectedText(), String::intern(p.female ? "Golfer: Female" : "Golfer: Male"));
        } else if (key == kPlaysKey) {
            p.control = static_cast<Match::Control>((static_cast<int>(p.control) + 1) % static_cast<int>(Match::Control::Count));
            mcenter(menu->getSelectedText(), String::intern(kPlaysLabels[static_cast<int>(p.control)]));
        }
        return key != kNameKey && key != kGolferKey && key != kPlaysKey;
    }, nullptr);
}

// Letters, digits and spaces as typed, Backspace takes the last back; Enter,
// a touch or Escape ends. An empty name is the player's default.
void Golf::typeName(ref<Vmenu> menu, ref<Vtext> entry, std::string& name) {
    int index = 0;
    for (int i = 0; i < Match::kMostPlayers; i++) {
        if (&m_setup[i].name == &name) index = i;
    }
    std::string typed = name == Match::defaultName(index) ? "" : name;
    while (isRunning()) {
        mcenter(entry, text("Name: " + typed + "_"));
        menu->off();
        addCenter(menu);
        char k = keyGet();
        if (k == Key::Enter || k == Key::Touch || k == Key::Back) break;
        if (k == Key::Cancel && !typed.empty()) typed.pop_back();
        if (typeable(k) && static_cast<int>(typed.size()) < Match::kNameLength && !(k == ' ' && typed.empty())) {
            typed += nameLetter(k, typed);
        }
        render();
        waitMs(32);
    }
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    name = typed.empty() ? Match::defaultName(index) : typed;
    mcenter(entry, text("Name: " + name));
}

// The players set up are the match's.
void Golf::beginMatch(int course) {
    m_match.begin(m_setupCount, course);
    for (int i = 0; i < m_match.count(); i++) {
        m_match.player(i).name = m_setup[i].name.empty() ? Match::defaultName(i) : m_setup[i].name;
        m_match.player(i).female = m_setup[i].female;
        m_match.player(i).control = m_setup[i].control;
    }
}
