// The computer golfer's judgement: it predicts a shot with the game's own
// physics (a private ball on the hole's terrain, launched and stepped frame by
// frame as the game does it, in the wind the shot will have) and picks the
// club, the aim and the meter reading of the next shot.
//
// Positions are 17.15 yards, angles 32768 a turn, meter readings percent in
// 16.16, as in the game.
#pragma once

#include <vector>

#include "GameCodes.h"
#include "GolferHand.h"
#include "runtime.h"

class Golf;
class ShotRules;
class Vphob;

struct ShotResult {
    enum Kind { Rest, Holed, Water, Out };
    Kind m_kind = Rest;
    int m_x = 0;  // where the ball ends
    int m_z = 0;
};

struct Shot {
    int m_club = 0;
    int m_aimKeys = 0;  // turns of 128 from the aim the game offers (negative: left)
    int m_steps = 1;    // meter frames before the stop (see ShotRules::meterReading)
    double m_cost = 0;  // strokes expected after this one, penalties included
    ShotResult m_result;
};

class ShotPlanner {
public:
    explicit ShotPlanner(Golf& game);
    ~ShotPlanner();

    // Takes the ball, the cup, the aim and the wind from the game: predict()
    // starts from there.
    void look();
    // The best shot from where the ball lies now, in the wind of the moment,
    // for a player whose full swings and putts spread as given.
    Shot plan(const HandSpread& fullSwing, const HandSpread& putt);
    // Where the ball ends after a shot with this club, absolute aim and meter reading.
    ShotResult predict(int club, int aim, int power);

    // Predictions made so far.
    long m_predictions = 0;

private:
    void launch(int club, int aim, int power);
    ShotResult fly(bool putt);
    ShotResult result(ShotResult::Kind kind) const;

    double costOf(const ShotResult& r) const;
    double strokesFrom(int x, int z) const;
    Shot evaluate(int club, int keys, int steps);
    double expectedCost(const Shot& s, const HandSpread& spread);
    std::vector<int> candidateClubs(double yards, Ground lie) const;
    std::vector<int> aimCentres() const;
    int keysTowards(int x, int z) const;
    Shot refine(Shot best, const HandSpread& spread);

    Golf& m_game;
    ref<Vphob> m_ball;
    // The game's rules for the private ball's flight.
    ref<ShotRules> m_rules;

    // The situation of the shot being planned.
    int m_fromX = 0, m_fromY = 0, m_fromZ = 0;
    int m_cupX = 0, m_cupY = 0, m_cupZ = 0;
    int m_aim = 0;
    int m_windX = 0, m_windZ = 0;
    int m_lastDistAtLaunch = 0;
    double m_strokesFromHere = 0;
};
