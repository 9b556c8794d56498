// Scoring, the best rounds and the stored record (40 bytes, 16-bit values
// low byte first): hole, round score, flags, reserved, course, 7 best rounds.
#include "Golf.h"

#include "Vdisplay.h"
#include "Vfont.h"
#include "Vtext.h"

namespace {

const int kBest = 12;  // byte offset of the best rounds, 4 bytes each
// A hole takes at least one stroke; a round's score shows in three digits,
// which 18 holes of up to 55 strokes each fill.
const int kFewestStrokesPerHole = 1;
const int kMostStrokesPerHole = 55;

// Whether s strokes can be the score of the first `holes` holes of a round.
bool possibleScore(int s, int holes) {
    return s >= holes * kFewestStrokesPerHole && s <= holes * kMostStrokesPerHole;
}

const char* titleFor(int underPar) {
    switch (underPar) {
        case 0: return "Par";
        case 1: return "Birdie!";
        case 2: return "Eagle!";
        case 3: return "Double Eagle!";
        default: return "Scorecard";
    }
}

}  // namespace

int Golf::prefRead(int offset) { return (m_prefs[offset] & 255) + 256 * (m_prefs[offset + 1] & 255); }

void Golf::prefWrite(int offset, int value) {
    m_prefs[offset] = static_cast<signed char>(value & 255);
    m_prefs[offset + 1] = static_cast<signed char>((value >> 8) & 255);
}

// Practice leaves the stored round as it was.
void Golf::prefSave() {
    if (!m_practice) {
        prefWrite(0, m_hole);
        prefWrite(10, m_course);
        prefWrite(2, m_roundScore);
    }
    prefWrite(4, (m_soundOffByPlayer ? 1 : 0) | (m_golferImage == Picture::Female ? 2 : 0));
    m_display->prefsWrite(String::intern("brambletongolf"), m_prefs);
}

// A record from another version or a damaged one: a round on a hole or
// course the game does not have is dropped (hole 0, course 0, no strokes),
// so is a score its finished holes cannot make (hole 0, no strokes), other
// flag bits are cleared, and the best rounds keep only the entries a round
// can make (a possible score for 18 holes, a known course), best first.
void Golf::sanitizePrefs() {
    if (prefRead(0) > 17 || prefRead(10) > 2) {
        prefWrite(0, 0);
        prefWrite(10, 0);
    }
    if (!possibleScore(prefRead(2), prefRead(0))) {
        prefWrite(0, 0);
        prefWrite(2, 0);
    }
    prefWrite(4, prefRead(4) & 3);
    int totals[7], courses[7], kept = 0;
    for (int i = 0; i < 7; i++) {
        int total = prefRead(kBest + 4 * i), course = prefRead(kBest + 4 * i + 2);
        if (!possibleScore(total, 18) || course > 2) continue;
        int at = kept++;
        for (; at > 0 && totals[at - 1] > total; at--) {
            totals[at] = totals[at - 1];
            courses[at] = courses[at - 1];
        }
        totals[at] = total;
        courses[at] = course;
    }
    for (int i = 0; i < 7; i++) {
        prefWrite(kBest + 4 * i, i < kept ? totals[i] : 0);
        prefWrite(kBest + 4 * i + 2, i < kept ? courses[i] : 0);
    }
}

// The record keeps no mark of the hole a round began on: a stored round
// counts as one from the first hole (its score was bounded when loaded).
void Golf::loadStoredRound() {
    m_hole = prefRead(0);
    m_roundScore = prefRead(2);
    m_course = prefRead(10);
    m_roundPar = 0;
    for (int i = 0; i < m_hole; i++) m_roundPar += m_par[i];
    m_roundFromFirstHole = true;
}

void Golf::scoreCard() {
    m_state = GameState::Scorecard;
    scoreCard0(String::intern(titleFor(m_par[m_hole] - m_strokes)));
    m_roundScore += m_strokes;
    m_roundPar += m_par[m_hole];
    render();
    m_hole += 1;
    if (m_hole == 18) {
        if (m_roundFromFirstHole && !m_practice) topInsert();
        m_hole = 0;
        m_roundScore = 0;
        m_roundPar = 0;
        m_roundFromFirstHole = true;
    }
    prefSave();
    sound(String::intern("music"));
}

static void appendSigned(ref<StringBuffer> b, int value) {
    b->append(value < 0 ? '-' : '+');
    b->append(value < 0 ? -value : value);
}

void Golf::scoreCard0(ref<String> title) {
    m_cardTitle->setText(title);
    m_cardTitle->setXyi((m_card->getWidth() - m_cardTitle->getWidth()) >> 1, 0);
    ref<StringBuffer> b = sbinit(String::intern("Hole "));
    b->append(m_hole + 1);
    b->append(String::intern(":\t"));
    appendSigned(b, m_strokes - m_par[m_hole]);
    m_cardHole->setText(b->toString());
    m_cardStrokes->setNumber(m_strokes);
    int par = 0;
    for (int i = 0; i <= m_hole; i++) par += m_par[i];
    b = sbinit(String::intern("Round:\t"));
    appendSigned(b, m_roundScore + m_strokes - par);
    m_cardRound->setText(b->toString());
    m_cardScore->setNumber(m_roundScore + m_strokes);
    addCenter(m_card);
}

void Golf::topInsert() {
    int s = m_roundScore;
    for (int i = 0; i < 7; i++) {
        int total = prefRead(kBest + 4 * i);
        if (total != 0 && total < s) continue;
        for (int j = 6; j > i; j--) {
            prefWrite(kBest + 4 * j, prefRead(kBest + 4 * (j - 1)));
            prefWrite(kBest + 4 * j + 2, prefRead(kBest + 4 * (j - 1) + 2));
        }
        prefWrite(kBest + 4 * i, s);
        prefWrite(kBest + 4 * i + 2, m_course);
        return;
    }
}

void Golf::topShow() {
    ref<Vsprite> panel = new Vsprite(0, 0, 0, 0, static_cast<int>(0x80008080));
    panel->setWidthHeight(Vtext::m_fontDefault->stringWidth(String::intern("\tRuzivavu Zuvid")), 0);
    panel->addCenterBs(String::intern("Top Scores"));
    for (int i = 0; i < 7; i++) {
        int total = prefRead(kBest + 4 * i), course = prefRead(kBest + 4 * i + 2);
        if (total == 0) {
            panel->addBs(String::intern("--\t--"));
            continue;
        }
        ref<StringBuffer> b = sbinit(String::intern(""));
        b->append(total);
        b->append('\t');
        if (course <= 2) b->append(String::intern(m_courseNames[course]));
        panel->addBs(b->toString());
    }
    addCenter(panel);
    while (isRunning()) {
        if (screenResize()) {
            panel->off();
            addCenter(panel);
        }
        char k = keyGet();
        if (k == Key::Touch || k == Key::Cancel || k == Key::Back || k == Key::Enter || k == Key::Space || k == Key::Swing) break;
        render();
        waitMs(32);
    }
    panel->off();
    panel->removeAll();
}
