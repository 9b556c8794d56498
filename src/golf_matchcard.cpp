// The match's card after each hole: a row per player with the hole's
// strokes, the strokes so far and the score against par; after the 18th the
// final card names the winner, or the players who share the win.
#include <cstring>
#include <string>

#include "Golf.h"

#include "Vmenu.h"
#include "Vfont.h"
#include "Vtext.h"

namespace {

const int kMatchColumns = 4;  // name, hole, total, score

int widthOf(const std::string& s) {
    return Vtext::m_fontDefault->stringWidth(String::copyOf(s.c_str(), static_cast<int>(s.size())));
}

std::string againstPar(int value) {
    if (value == 0) return "E";
    return (value > 0 ? "+" : "") + std::to_string(value);
}

}  // namespace

// Every ball is in: the card, the next hole set up (or the match over).
void Golf::matchScoreCard() {
    m_state = GameState::Scorecard;
    m_turnPending = false;
    m_match.finishHole();
    buildMatchCard(m_hole, m_hole == 17);
    addCenter(m_card);
    render();
    m_hole += 1;
    if (m_hole == 18) {
        for (int i = 0; i < m_match.count(); i++) {
            if (m_match.player(i).control != Match::Control::Person) continue;
            m_roundScore = m_match.total(i);
            topInsertNamed(m_match.player(i).name);
        }
        m_hole = 0;
        m_roundScore = 0;
    } else {
        const int* row = m_holeCoords[m_course * 18 + m_hole];
        m_match.startHole(m_hole, row[0] * 32768, row[1] * 32768);
    }
    prefSave();
    sound(String::intern("music"));
}

// The winner, or the players who share the win, a line each: the card stays
// as narrow as its table on the smallest screens.
void Golf::addWinners() {
    unsigned winners = m_match.winners();
    bool shared = (winners & (winners - 1)) != 0;
    std::string first = shared ? "Shared win:" : "Winner: ";
    for (int i = 0; i < m_match.count(); i++) {
        if ((winners >> i & 1) == 0) continue;
        std::string line = shared ? "  " + m_match.player(i).name : first + m_match.player(i).name;
        if (shared && !first.empty()) m_card->addBs(String::copyOf(first.c_str(), static_cast<int>(first.size())));
        first.clear();
        m_card->addBs(String::copyOf(line.c_str(), static_cast<int>(line.size())));
    }
}

// The card after a hole laid out again for a new screen size: the round's
// counts have moved on to the next hole, 0 after the last.
void Golf::relayMatchCard() {
    int played = m_hole == 0 ? 17 : m_hole - 1;
    buildMatchCard(played, played == 17);
    addCenter(m_card);
}

// The match so far, from the main menu: the card of the last hole played.
void Golf::matchCardScreen() {
    m_mainMenu->off();
    buildMatchCard(m_match.hole() - 1, false);
    addCenter(m_card);
    char k = Key::None;
    while (isRunning() && (k == Key::None || (k >= Key::Left && k <= Key::Down))) {
        if (screenResize()) {
            buildMatchCard(m_match.hole() - 1, false);
            addCenter(m_card);
        }
        k = keyGet();
        render();
        waitMs(32);
    }
    m_card->off();
}

// Rows of name, the strokes of hole (none before the first), total and
// score; the columns as wide as their widest cell.
void Golf::buildMatchCard(int hole, bool final) {
    m_card->off();
    m_card->removeAllStar();
    m_card->setWidthHeight(0, 0);
    m_card->setColor(kCardColor);
    int par = 0;
    for (int h = 0; h <= hole; h++) par += m_par[h];
    std::string cells[Match::kMostPlayers + 1][kMatchColumns] = {{"", "Hole", "Total", "Score"}};
    for (int i = 0; i < m_match.count(); i++) {
        const Match::Player& p = m_match.player(i);
        int total = m_match.total(i);
        cells[i + 1][0] = p.name;
        cells[i + 1][1] = hole >= 0 ? std::to_string(p.holeStrokes[hole]) : "-";
        cells[i + 1][2] = std::to_string(total);
        cells[i + 1][3] = againstPar(total - par);
    }
    int rows = m_match.count() + 1, gap = widthOf("  "), rights[kMatchColumns], x = 0;
    for (int c = 0; c < kMatchColumns; c++) {
        int widest = 0;
        for (int r = 0; r < rows; r++) widest = std::max(widest, widthOf(cells[r][c]));
        x += (c == 0 ? 0 : gap) + widest;
        rights[c] = x;
    }
    ref<StringBuffer> b = sbinit(String::intern(final ? "Final card: hole " : "Hole "));
    b->append(hole + 1);
    if (!final && hole >= 0) {
        b->append(String::intern(", par "));
        b->append(static_cast<int>(m_par[hole]));
    }
    m_cardTitle = m_card->addBs(hole >= 0 ? b->toString() : String::intern("Next: hole 1"));
    int line = Vtext::m_fontDefault->getHeight();
    for (int r = 0; r < rows; r++) {
        ref<Vsprite> row = new Vsprite(0, 0, x, line, r > 0 ? m_playerColors[r - 1] & 0x60FFFFFF : 0);
        for (int c = 0; c < kMatchColumns; c++) {
            const std::string& s = cells[r][c];
            ref<Vtext> t = new Vtext(String::copyOf(s.c_str(), static_cast<int>(s.size())));
            row->addTail(t);
            t->setXyi(c == 0 ? 0 : rights[c] - t->getWidth(), 0);
        }
        m_card->addBottom(row);
    }
    if (final) addWinners();
    m_card->setWidthHeight(m_card->getWidth(), m_card->getHeight() + Vsprite::m_inset);
    m_cardTitle->setXyi((m_card->getWidth() - m_cardTitle->getWidth()) >> 1, 0);
}
