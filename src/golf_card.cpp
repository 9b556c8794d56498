// The round's card and the best rounds: opaque panels of right-aligned
// columns. The card lists the holes of the round so far, nine to a block
// (hole, par, strokes, the running total against par), the hole just played
// marked; where both nines do not fit the screen, one shows at a time and
// Left and Right turn to the other.
#include <cstring>
#include <ctime>

#include "Golf.h"

#include "Vfont.h"
#include "Vmenu.h"
#include "Vtext.h"

namespace {

const int kMarkColor = static_cast<int>(0xFF9A7000);
const int kNine = 9;
const int kColumns = 4;
const char* const kHeads[kColumns] = {"Hole", "Par", "Strokes", "Total"};
// Seconds from 1970-01-01 to 2000-01-01, the first day of the stored dates.
const int64_t kEpoch2000 = 946684800;
const int kSecondsPerDay = 86400;

int textWidth(const char* s) { return Vtext::m_fontDefault->stringWidth(String::intern(s)); }

// Column edges: wide enough for the heads and for samples of the widest
// cells, with a gap between columns.
struct Columns {
    static const int kMost = 5;
    int count = 0;
    int lefts[kMost] = {};
    int rights[kMost] = {};
    unsigned leftAligned = 1;  // a bit per column; the first is left-aligned

    Columns(const char* const* heads, const char* const* samples, int n) : count(n) {
        int gap = textWidth("  "), x = 0;
        for (int i = 0; i < n; i++) {
            lefts[i] = x + (i == 0 ? 0 : gap);
            x = lefts[i] + std::max(textWidth(heads[i]), textWidth(samples[i]));
            rights[i] = x;
        }
    }
    int width() const { return rights[count - 1]; }
};

// A line of cells, each left- or right-aligned in its column.
ref<Vsprite> tableRow(const char* const* cells, const Columns& columns, int color) {
    int height = Vtext::m_fontDefault->getHeight();
    ref<Vsprite> row = new Vsprite(0, 0, columns.width(), height, color);
    for (int i = 0; i < columns.count; i++) {
        ref<Vtext> t = new Vtext(String::copyOf(cells[i], static_cast<int>(strlen(cells[i]))));
        bool left = (columns.leftAligned >> i) & 1;
        row->addTail(t);
        t->setXyi(left ? columns.lefts[i] : columns.rights[i] - t->getWidth(), 0);
    }
    return row;
}

void formatSigned(char* out, int size, int value) {
    if (value == 0) {
        snprintf(out, size, "E");
    } else {
        snprintf(out, size, "%+d", value);
    }
}

// The civil date of a day counted from 2000-01-01, as 2026-03-14.
void formatDay(char* out, int size, int day) {
    if (day == ExtraPrefs::kUnknown) {
        snprintf(out, size, "-");
        return;
    }
    int64_t z = static_cast<int64_t>(day) + 730425;  // days from 0000-03-01
    int64_t era = z / 146097, doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1), m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    snprintf(out, size, "%04d-%02d-%02d", y, m, d);
}

}  // namespace

// A best round's course, and the player's name where a match's round it was.
std::string Golf::bestCourseCell(int i) {
    int total = prefRead(kBestAt + 4 * i), course = prefRead(kBestAt + 4 * i + 2);
    if (total == 0) return "";
    std::string player = m_bestNames.nameOf(i, bestKey(i));
    return std::string(m_courseNames[course]) + (player.empty() ? "" : ", " + player);
}

int Golf::today() {
    int64_t days = (static_cast<int64_t>(std::time(nullptr)) - kEpoch2000) / kSecondsPerDay;
    return days > 0 && days < 65536 ? static_cast<int>(days) : ExtraPrefs::kUnknown;
}

// Strokes of the holes before this one are kept only when they make the
// round's score; a damaged or stale record shows them unknown.
void Golf::reconcileHoleStrokes() {
    int sum = 0;
    bool known = true;
    for (int h = 0; h < ExtraPrefs::kHoles; h++) {
        if (h >= m_hole) {
            m_holeStrokes[h] = ExtraPrefs::kUnknown;
            continue;
        }
        sum += m_holeStrokes[h];
        known = known && m_holeStrokes[h] != ExtraPrefs::kUnknown;
    }
    if (known && sum == m_roundScore) return;
    for (int h = 0; h < m_hole; h++) m_holeStrokes[h] = ExtraPrefs::kUnknown;
}

// One nine: holes first..first+8, the played ones with their strokes and
// the running total against par, and the nine's sums.
ref<Vsprite> Golf::cardNine(int first, int played, int marked) {
    const char* samples[kColumns] = {"Out", "00", "000", "+000"};
    Columns columns(kHeads, samples, kColumns);
    ref<Vsprite> block = new Vsprite(0, 0, 0, 0, 0);
    block->addBottom(tableRow(kHeads, columns, 0));
    int toPar = 0, ninePar = 0, nineStrokes = 0;
    bool known = true;
    for (int h = 0; h < first; h++) {
        known = known && m_holeStrokes[h] != ExtraPrefs::kUnknown;
        toPar += m_holeStrokes[h] - m_par[h];
    }
    for (int h = first; h < first + kNine; h++) {
        char hole[12], par[12], strokes[12] = "", total[12] = "";
        snprintf(hole, sizeof hole, "%d", h + 1);
        snprintf(par, sizeof par, "%d", m_par[h]);
        ninePar += m_par[h];
        if (h < played) {
            int s = m_holeStrokes[h];
            known = known && s != ExtraPrefs::kUnknown;
            toPar += s - m_par[h];
            nineStrokes += s;
            snprintf(strokes, sizeof strokes, s == ExtraPrefs::kUnknown ? "-" : "%d", s);
            if (known) formatSigned(total, sizeof total, toPar);
            if (!known) snprintf(total, sizeof total, "-");
        }
        const char* cells[kColumns] = {hole, par, strokes, total};
        block->addBottom(tableRow(cells, columns, h == marked ? kMarkColor : 0));
    }
    char par[12], strokes[12] = "", total[12] = "";
    snprintf(par, sizeof par, "%d", ninePar);
    bool nineDone = played >= first + kNine;
    if (nineDone && known) {
        snprintf(strokes, sizeof strokes, "%d", nineStrokes);
        formatSigned(total, sizeof total, toPar);
    }
    const char* cells[kColumns] = {first == 0 ? "Out" : "In", par, strokes, total};
    block->addBottom(tableRow(cells, columns, 0));
    return block;
}

// The card for the holes before `played`, `marked` highlighted (-1: none),
// then the lines of the hole and the round.
void Golf::buildCard(ref<String> title, int played, int marked) {
    m_card->off();
    m_card->removeAllStar();
    m_card->setWidthHeight(0, 0);
    m_card->setColor(kCardColor);
    ref<Vsprite> front = cardNine(0, played, marked), back = cardNine(kNine, played, marked);
    int gap = textWidth("    "), inset = 2 * Vsprite::m_inset;
    int line = Vtext::m_fontDefault->getHeight(), nineHeight = front->getHeight();
    bool beside = 2 * front->getWidth() + gap + inset <= m_width - 4;
    bool stacked = !beside && 2 * nineHeight + 4 * line + inset <= m_height - 4;
    m_cardPaged = !beside && !stacked;
    if (m_cardPaged && m_cardPage < 0) m_cardPage = marked >= kNine || (marked < 0 && played > kNine) ? 1 : 0;
    m_cardTitle = m_card->addBs(title);
    if (beside) {
        ref<Vsprite> both = new Vsprite(0, 0, 2 * front->getWidth() + gap, nineHeight, 0);
        both->addTail(front);
        both->addTail(back);
        back->setXyi(front->getWidth() + gap, 0);
        m_card->addBottom(both);
    } else if (stacked) {
        m_card->addBottom(front);
        m_card->addBottom(back);
    } else {
        m_card->addBottom(m_cardPage == 1 ? back : front);
        // The nine not shown is let go whole: its rows hold their parents.
        (m_cardPage == 1 ? front : back)->removeAllStar();
    }
    m_cardHole = m_card->addBs(String::intern(""));
    m_cardStrokes = m_card->addBottom(String::intern("Strokes:\t "), 3);
    m_cardRound = m_card->addBs(String::intern("Round:\t+000"));
    m_cardScore = m_card->addBottom(String::intern("Score:\t "), 4);
    if (m_cardPaged) m_card->addBs(String::intern(m_cardPage == 1 ? "< holes 1-9" : "holes 10-18 >"));
    m_card->setWidthHeight(m_card->getWidth(), m_card->getHeight() + Vsprite::m_inset);
    m_cardTitle->setXyi((m_card->getWidth() - m_cardTitle->getWidth()) >> 1, 0);
}

bool Golf::turnCardPage(char k) {
    bool turn = k == Key::Left || k == Key::Right || k == Key::PadLeft || k == Key::PadRight;
    if (!m_cardPaged || !turn) return false;
    m_cardPage = 1 - m_cardPage;
    return true;
}

// The scorecard after a hole (the round's counts have moved on to the next
// hole) laid out again: turned to the other nine, or for a new screen size.
void Golf::relayHoleCard() {
    ref<String> title = m_cardTitle->toString(), hole = m_cardHole->toString(), round = m_cardRound->toString();
    int strokes = m_cardStrokes->getNumber(), score = m_cardScore->getNumber();
    int played = m_hole == 0 ? ExtraPrefs::kHoles : m_hole;
    buildCard(title, played, played - 1);
    m_cardHole->setText(hole);
    m_cardStrokes->setNumber(strokes);
    m_cardRound->setText(round);
    m_cardScore->setNumber(score);
    addCenter(m_card);
}

// The round so far, from the main menu: the card without a hole's line.
void Golf::roundCardScreen() {
    m_mainMenu->off();
    reconcileHoleStrokes();
    m_cardPage = -1;
    ref<String> title = String::intern(m_courseNames[m_course]);
    for (;;) {
        buildCard(title, m_hole, -1);
        ref<StringBuffer> next = sbinit(String::intern("Next: hole "));
        next->append(m_hole + 1);
        m_cardHole->setText(next->toString());
        m_cardStrokes->off();
        setRoundLine(m_hole, m_roundScore);
        addCenter(m_card);
        char k = Key::None;
        while (isRunning() && k == Key::None) {
            if (screenResize()) break;
            k = keyGet();
            render();
            waitMs(32);
        }
        if (!isRunning() || (k != Key::None && !turnCardPage(k))) break;
    }
    m_card->off();
}

// The best rounds, best first: rank, strokes against par and in all,
// course and date; where that is wider than the screen, the course goes on
// a line of its own under the others.
void Golf::topShow() {
    ref<Vsprite> panel = bestRoundsPanel();
    addCenter(panel);
    while (isRunning()) {
        if (screenResize()) {
            panel->off();
            panel->removeAllStar();
            panel = bestRoundsPanel();
            addCenter(panel);
        }
        char k = keyGet();
        if (k == Key::Touch || k == Key::Cancel || k == Key::Back || k == Key::Enter || k == Key::Space || k == Key::Swing) break;
        render();
        waitMs(32);
    }
    panel->off();
    panel->removeAllStar();
}

ref<Vsprite> Golf::bestRoundsPanel() {
    std::string widestCourse = m_courseNames[0];
    for (const char* name : m_courseNames) {
        if (textWidth(name) > textWidth(widestCourse.c_str())) widestCourse = name;
    }
    std::string courseCells[ExtraPrefs::kBestRounds];
    for (int i = 0; i < ExtraPrefs::kBestRounds; i++) {
        courseCells[i] = bestCourseCell(i);
        if (textWidth(courseCells[i].c_str()) > textWidth(widestCourse.c_str())) widestCourse = courseCells[i];
    }
    const char* heads[] = {"", "Score", "", "Date", "Course"};
    const char* samples[] = {"7.", "+000", "(000)", "2000-00-00", widestCourse.c_str()};
    Columns wide(heads, samples, 5), narrow(heads, samples, 4);
    bool oneLine = wide.width() + 2 * Vsprite::m_inset <= m_width - 4;
    const Columns& columns = oneLine ? wide : narrow;
    wide.leftAligned |= 1u << 4;
    ref<Vsprite> panel = new Vsprite(0, 0, 0, 0, kCardColor);
    ref<Vtext> title = panel->addBs(String::intern("Best Rounds"));
    panel->addBottom(tableRow(heads, columns, 0));
    for (int i = 0; i < ExtraPrefs::kBestRounds; i++) {
        int total = prefRead(kBestAt + 4 * i);
        char rank[12], score[12] = "--", strokes[12] = "", date[40] = "";
        snprintf(rank, sizeof rank, "%d.", i + 1);
        if (total != 0) {
            formatSigned(score, sizeof score, total - coursePar());
            snprintf(strokes, sizeof strokes, "(%d)", total);
            formatDay(date, sizeof date, bestDay(i));
        }
        const char* name = courseCells[i].c_str();
        const char* cells[] = {rank, score, strokes, date, name};
        panel->addBottom(tableRow(cells, columns, 0));
        if (!oneLine && total != 0) {
            ref<Vsprite> line = panel->addBs(String::intern(name));
            line->addXy(columns.lefts[1] * 32768, 0);
        }
    }
    panel->setWidthHeight(panel->getWidth(), panel->getHeight() + Vsprite::m_inset);
    title->setXyi((panel->getWidth() - title->getWidth()) >> 1, 0);
    return panel;
}
