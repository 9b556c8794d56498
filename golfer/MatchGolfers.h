// The computer players of a match: a golfer for each player the computer
// plays, at the player's strength and drawing its errors from a seed of its
// own. Only the golfer whose turn it is looks and presses keys; a person's
// turn is left to the person. After every hole it takes down each player's
// line of the game's card.
//
// act() and playTurn() run while the game holds still (in its sleeps); the
// host's input thread may ask whether a computer is playing and speed it up.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ComputerGolfer.h"
#include "Match.h"

class MatchGolfers {
public:
    MatchGolfers(TouchView& view, uint32_t seed);

    // Game time a computer stands over the ball, and leaves the card up;
    // sped up, neither.
    void setPace(int addressMs, int cardMs);
    // Looks at the game: on a computer player's turn, its golfer acts.
    void act();
    // Any thread: whether a computer player has the turn (the person's keys
    // are not the game's then), and the rest of its play without waiting.
    bool computerPlays() const { return m_computerPlays; }
    void speedUp() { m_fast = true; }

    // A player's line of the card after a hole, as the game keeps it.
    struct Line {
        int m_course = 0;  // 0..2
        int m_hole = 0;    // 0..17
        int m_player = 0;
        std::string m_name;
        int m_par = 0;
        int m_strokes = 0;
        int m_penalties = 0;
        int m_total = 0;  // the player's strokes on the course so far, the game's count
    };

    // One turn of a match of `holes` holes: the golfer whose turn it is
    // acts, then whether the run goes on (m_failure says why it ended early).
    bool playTurn(int holes);
    // The card lines so far, and who won each course played to the end.
    const std::vector<Line>& lines() const { return m_lines; }
    const std::vector<std::string>& winners() const { return m_winners; }
    std::string m_failure;

    static std::string lineText(const Line& line);
    // Each player's total over the lines: holes, par, strokes, penalties.
    static std::vector<std::string> totalLines(const std::vector<Line>& lines, int players);

private:
    Golf* game();
    // The golfer of the player whose turn it is, when the computer plays it.
    ComputerGolfer* golferOnTurn(Golf& g);
    void keepCard(Golf& g);

    TouchView& m_view;
    uint32_t m_seed;
    int m_addressMs = 0;
    int m_cardMs = 0;
    std::atomic<bool> m_computerPlays = false;
    std::atomic<bool> m_fast = false;
    std::unique_ptr<ComputerGolfer> m_golfers[Match::kMostPlayers];
    Match::Control m_controls[Match::kMostPlayers] = {};
    std::vector<Line> m_lines;
    std::vector<std::string> m_winners;
    int m_holesDone = 0;
    bool m_onCard = false;
};
