// Scoring, the best rounds and the stored record (40 bytes, 16-bit values
// low byte first): hole, round score, flags, reserved, course, 7 best rounds.
#include "Golf.h"

#include "Vdisplay.h"
#include "Vfont.h"
#include "Vtext.h"

namespace {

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

// Practice leaves the stored round as it was; a match keeps its own record
// and leaves the one-player round and the golfer chosen as they were.
void Golf::prefSave() {
    bool match = m_match.isOn();
    if (match) saveMatch();
    if (!m_practice && !match) {
        prefWrite(0, m_hole);
        prefWrite(10, m_course);
        prefWrite(2, m_roundScore);
        for (int h = 0; h < ExtraPrefs::kHoles; h++) m_extraPrefs.m_holeStrokes[h] = m_holeStrokes[h];
    }
    bool female = match ? (prefRead(4) & 2) != 0 : m_golferImage == Picture::Female;
    prefWrite(4, (m_soundOffByPlayer ? 1 : 0) | (female ? 2 : 0));
    m_display->prefsWrite(String::intern("brambletongolf"), m_prefs);
    // The strokes of each hole and the dates; a failure is told as the round's.
    if (!m_practice) m_extraPrefs.save(*m_display);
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
        int total = prefRead(kBestAt + 4 * i), course = prefRead(kBestAt + 4 * i + 2);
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
        prefWrite(kBestAt + 4 * i, i < kept ? totals[i] : 0);
        prefWrite(kBestAt + 4 * i + 2, i < kept ? courses[i] : 0);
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
    for (int h = 0; h < ExtraPrefs::kHoles; h++) m_holeStrokes[h] = m_extraPrefs.m_holeStrokes[h];
    reconcileHoleStrokes();
    loadStoredMatch();
}

void Golf::scoreCard() {
    m_state = GameState::Scorecard;
    reconcileHoleStrokes();
    m_holeStrokes[m_hole] = m_strokes;
    m_cardPage = -1;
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

// The card of the round with the hole just played marked.
void Golf::scoreCard0(ref<String> title) {
    buildCard(title, m_hole + 1, m_hole);
    ref<StringBuffer> b = sbinit(String::intern("Hole "));
    b->append(m_hole + 1);
    b->append(String::intern(":\t"));
    appendSigned(b, m_strokes - m_par[m_hole]);
    m_cardHole->setText(b->toString());
    m_cardStrokes->setNumber(m_strokes);
    setRoundLine(m_hole + 1, m_roundScore + m_strokes);
    addCenter(m_card);
}

// The round's line of the card: its score after `holes` holes, against par.
void Golf::setRoundLine(int holes, int score) {
    int par = 0;
    for (int i = 0; i < holes; i++) par += m_par[i];
    ref<StringBuffer> b = sbinit(String::intern("Round:\t"));
    appendSigned(b, score - par);
    m_cardRound->setText(b->toString());
    m_cardScore->setNumber(score);
}

// What the best round at place i is known by in the records beside the table.
int Golf::bestKey(int i) { return prefRead(kBestAt + 4 * i) * 3 + prefRead(kBestAt + 4 * i + 2); }

// A best round's date, known when the second record's entry at its place
// belongs to it.
int Golf::bestDay(int i) {
    return m_extraPrefs.m_bestKeys[i] == bestKey(i) ? m_extraPrefs.m_bestDays[i] : ExtraPrefs::kUnknown;
}

void Golf::topInsert() { topInsertNamed(""); }

// The names' record is written once a name is in it, and from then on.
void Golf::topInsertNamed(const std::string& name) {
    int s = m_roundScore;
    for (int i = 0; i < 7; i++) {
        int total = prefRead(kBestAt + 4 * i);
        if (total != 0 && total < s) continue;
        for (int j = 6; j > i; j--) {
            prefWrite(kBestAt + 4 * j, prefRead(kBestAt + 4 * (j - 1)));
            prefWrite(kBestAt + 4 * j + 2, prefRead(kBestAt + 4 * (j - 1) + 2));
            m_extraPrefs.m_bestKeys[j] = m_extraPrefs.m_bestKeys[j - 1];
            m_extraPrefs.m_bestDays[j] = m_extraPrefs.m_bestDays[j - 1];
        }
        prefWrite(kBestAt + 4 * i, s);
        prefWrite(kBestAt + 4 * i + 2, m_course);
        m_extraPrefs.m_bestKeys[i] = s * 3 + m_course;
        m_extraPrefs.m_bestDays[i] = today();
        bool named = !name.empty();
        for (int j = 0; j < ExtraPrefs::kBestRounds && !named; j++) named = !m_bestNames.nameOf(j, bestKey(j)).empty();
        m_bestNames.insert(i, s * 3 + m_course, name);
        if (named) m_bestNames.save(*m_display);
        return;
    }
}
