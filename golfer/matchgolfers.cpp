/*
 * Lets the computer players of a match take their turns and records the results. act() finds whose
 * turn it is, fetches or makes that player's ComputerGolfer, hands it the current pace and lets it
 * play one step; with a person on turn it presses nothing and ends the fast pace. playTurn() wraps
 * act() and also watches for the scorecard, so the lines, the winners and the count of holes grow
 * only when it is the one called.
 */
#include "MatchGolfers.h"

#include <climits>
#include <cstdio>

#include "Golf.h"
#include "TouchView.h"

MatchGolfers::MatchGolfers(TouchView& view, uint32_t seed) : m_view(view), m_seed(seed) {}

Golf* MatchGolfers::game() { return dynamic_cast<Golf*>(m_view.getViewport()); }

void MatchGolfers::setPace(int addressMs, int cardMs) {
    m_addressMs = addressMs;
    m_cardMs = cardMs;
}

// A player's golfer is made when first needed, and again should the
// player's strength have changed (a new match).
ComputerGolfer* MatchGolfers::golferOnTurn(Golf& g) {
    bool playing = g.m_match.isOn() && g.m_state != GameState::MainMenu;
    int who = playing ? g.m_match.current() : Match::kNobody;
    if (who == Match::kNobody) return nullptr;
    Match::Control control = g.m_match.player(who).control;
    if (control == Match::Control::Person) return nullptr;
    if (!m_golfers[who] || m_controls[who] != control) {
        // The computer strengths must stand in Control in the same order as in GolferSkill, one
        // place later: control 1 becomes skill 0.
        GolferSkill skill = static_cast<GolferSkill>(static_cast<int>(control) - 1);
        m_golfers[who] = std::make_unique<ComputerGolfer>(m_view, skill, m_seed + static_cast<uint32_t>(who));
        m_controls[who] = control;
    }
    return m_golfers[who].get();
}

void MatchGolfers::act() {
    Golf* g = game();
    ComputerGolfer* golfer = g ? golferOnTurn(*g) : nullptr;
    m_computerPlays = golfer != nullptr;
    if (!golfer) {
        m_fast = false;
        return;
    }
    // Set on each call, so that a change of pace also reaches a golfer in the middle of a turn.
    golfer->m_addressMs = m_fast ? 0 : m_addressMs;
    golfer->m_cardMs = m_fast ? 0 : m_cardMs;
    // With this limit the golfer's own count of holes does not end its play; a failure is picked
    // up from its m_failure below, and the first one is kept.
    golfer->playTurn(INT_MAX);
    if (!golfer->m_failure.empty() && m_failure.empty()) {
        m_failure = g->m_match.player(g->m_match.current()).name + ", " + golfer->m_failure;
    }
}

bool MatchGolfers::playTurn(int holes) {
    act();
    if (!m_failure.empty()) return false;
    if (Golf* g = game()) keepCard(*g);
    return m_holesDone < holes;
}

// The scorecard is up: every ball is in, the match has set the next hole up
// (after the 18th it holds the finished course until the card is left).
void MatchGolfers::keepCard(Golf& g) {
    bool onCard = g.m_state == GameState::Scorecard && g.m_match.isOn();
    // The card stays up over many calls, so only the call that first sees it records the hole.
    if (onCard && !m_onCard) {
        // One hole back from the one set up next: m_hole 3 gives 2, and 0 wraps to 17, the last
        // hole.
        int hole = (g.m_hole + 17) % 18;
        for (int i = 0; i < g.m_match.count(); i++) {
            const Match::Player& p = g.m_match.player(i);
            Line line;
            line.m_course = g.m_course;
            line.m_hole = hole;
            line.m_player = i;
            line.m_name = p.name;
            line.m_par = Golf::m_par[hole];
            line.m_strokes = p.holeStrokes[hole];
            line.m_penalties = p.holePenalties[hole];
            line.m_total = g.m_match.total(i);
            m_lines.push_back(line);
        }
        if (hole == 17) {
            std::string names;
            for (int i = 0; i < g.m_match.count(); i++) {
                // Bit i of winners() stands for player i, so a tie names several: 5 gives players
                // 0 and 2.
                if ((g.m_match.winners() >> i & 1) != 0) names += (names.empty() ? "" : ", ") + g.m_match.player(i).name;
            }
            m_winners.push_back("course " + std::to_string(g.m_course + 1) + "  winner " + names);
        }
        m_holesDone++;
    }
    m_onCard = onCard;
}

std::string MatchGolfers::lineText(const Line& c) {
    char text[160];
    snprintf(text, sizeof text, "course %d  hole %2d  par %d  %-12s  strokes %2d  penalties %d  total %3d",
             c.m_course + 1, c.m_hole + 1, c.m_par, c.m_name.c_str(), c.m_strokes, c.m_penalties, c.m_total);
    return text;
}

std::vector<std::string> MatchGolfers::totalLines(const std::vector<Line>& lines, int players) {
    std::vector<std::string> out;
    for (int i = 0; i < players; i++) {
        // A player without lines still gets a total, with an empty name and zeros.
        int holes = 0, par = 0, strokes = 0, penalties = 0;
        std::string name;
        for (const Line& c : lines) {
            if (c.m_player != i) continue;
            name = c.m_name;
            holes++;
            par += c.m_par;
            strokes += c.m_strokes;
            penalties += c.m_penalties;
        }
        char text[160];
        snprintf(text, sizeof text, "total %-12s  %d holes  par %d  strokes %d  penalties %d", name.c_str(), holes,
                 par, strokes, penalties);
        out.push_back(text);
    }
    return out;
}
