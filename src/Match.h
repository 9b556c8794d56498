// A match at one screen: two to four players take turns over the holes of
// a round, stroke play. It keeps each player's card and, on the hole in
// play, each ball, its strokes and whether it is holed, and says whose turn
// it is: on a tee the order of the last hole's scores (lowest first, a tie
// keeping the order it had; the first tee in the listed order), after the
// tee shots the ball farthest from the cup; a holed ball waits for the rest.
//
// Ball positions are world 17.15 yards, as the game's. One player is no
// match: the game plays as it always has.
#pragma once

#include <cstdint>
#include <string>

class Match {
public:
    static constexpr int kMostPlayers = 4;
    static constexpr int kHoles = 18;
    static constexpr int kNameLength = 12;  // characters of a name, at most
    static constexpr int kNotPlayed = 0;    // a hole's strokes before it is played
    static constexpr int kNobody = -1;

    // Who plays a player's shots: a person, or the computer at a strength.
    enum class Control : int { Person, Expert, Amateur, Novice, Count };

    struct Player {
        std::string name;
        bool female = false;
        Control control = Control::Person;
        int holeStrokes[kHoles] = {};    // penalties included; kNotPlayed
        int holePenalties[kHoles] = {};  // water and out of bounds
        // On the hole in play.
        int strokes = 0;
        int penalties = 0;
        bool holed = false;
        int ballX = 0;
        int ballZ = 0;
    };

    // No match: count 0.
    void clear();
    // A match of `count` players (2 to kMostPlayers, else none) on a course
    // from its first hole; players get their default names ("Player 1"...).
    void begin(int count, int course);
    bool isOn() const { return m_count >= 2; }
    int count() const { return m_count; }
    int course() const { return m_course; }
    int hole() const { return m_hole; }
    Player& player(int i) { return m_players[i]; }
    const Player& player(int i) const { return m_players[i]; }
    static std::string defaultName(int i);

    // The hole set up: every ball on the tee, no strokes, the tee order from
    // the scores of the hole before; the first of that order plays.
    void startHole(int hole, int teeX, int teeZ);
    // The players in the order they teed off on this hole.
    int teeOrder(int i) const { return m_order[i]; }
    int current() const { return m_current; }

    // A penalty stroke for the player whose turn it is.
    void penalty();
    // The player whose turn it is holed out.
    void holeOut();
    // Whose turn it is after a shot: the first of the tee order not yet on
    // its way, else the ball farthest from the cup (a tie to the earlier in
    // the tee order); kNobody once every ball is holed. It becomes current.
    int advance(int cupX, int cupZ);
    bool holeDone() const;
    // Every ball holed: each player's strokes go on its card.
    void finishHole();

    // Strokes of the holes played; the match knows no pars.
    int total(int player) const;
    // The players with the fewest strokes, one bit each (a tie shares it).
    unsigned winners() const;

    // For a resumed match: set as stored, checked by the record's reader.
    void restore(int count, int course, int hole, int current, const int* order);

private:
    static int64_t distanceSquared(int ax, int az, int bx, int bz);

    int m_count = 0;
    int m_course = 0;
    int m_hole = 0;
    int m_current = kNobody;
    int m_order[kMostPlayers] = {0, 1, 2, 3};
    Player m_players[kMostPlayers];
};
