// The computer golfer's judgement: it predicts a shot with the game's own
// physics (see ShotForecast, in the wind the shot will have) and picks the
// club, the aim and the meter reading of the next shot. The grid of shots
// first tried is forecast on several threads at once.
//
// Positions are 17.15 yards, angles 32768 a turn, meter readings percent in
// 16.16, as in the game.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GameCodes.h"
#include "GolferHand.h"
#include "ShotForecast.h"

class Golf;

struct Shot {
    int m_club = 0;
    int m_aimKeys = 0;  // turns of 128 from the aim the game offers (negative: left)
    int m_steps = 1;    // meter frames before the stop (see ShotRules::meterReading)
    // Where the bar is meant to stop on its way back, where the meter has a second stop.
    int m_backAt = ShotRules::kMark;
    double m_cost = 0;  // strokes expected after this one, penalties included
    ShotResult m_result;
};

class ShotPlanner {
public:
    // One press of an aim key turns the aim this far (angle units, 32768 a turn).
    static constexpr int kAimKey = 128;

    explicit ShotPlanner(Golf& game);
    ~ShotPlanner();

    // Takes the ball, the cup, the aim and the wind from the game: predict()
    // starts from there.
    void look();
    // The best shot from where the ball lies now, in the wind of the moment,
    // for a player whose full swings and putts spread as given.
    Shot plan(const HandSpread& fullSwing, const HandSpread& putt);
    // Where the ball ends after a shot with this club, absolute aim, meter reading and curve.
    ShotResult predict(int club, int aim, int power, int curve = 0);
    // Where the bar stops on its way back after a power stop at power: in the
    // frame that reads nearest backAt, or `late` frames after it.
    static int backStop(int club, int power, int backAt, int late);

    // Predictions made so far.
    long predictions() const;

private:
    double costOf(const ShotResult& r) const;
    double strokesFrom(int x, int z) const;
    static int64_t keyOf(int club, int keys, int steps, int curve);
    int curveOf(const Shot& s, int late = 0) const;
    Shot evaluate(int club, int keys, int steps, int backAt = ShotRules::kMark, int late = 0);
    void evaluateAll(const std::vector<Shot>& shots);
    double expectedCost(const Shot& s, const HandSpread& spread, double enough = 1e300);
    std::vector<int> candidateClubs(double yards, Ground lie) const;
    std::vector<int> aimCentres() const;
    int keysTowards(int x, int z) const;
    Shot refine(Shot best, const HandSpread& spread);

    Golf& m_game;
    // One forecast per thread; the first one on the game's own map.
    std::vector<std::unique_ptr<ShotForecast>> m_forecasts;

    // The situation of the shot being planned.
    ShotStart m_start;
    int m_aim = 0;
    double m_strokesFromHere = 0;
    // The shots taken from this situation, by club, aim keys and meter
    // frames: the grid, the refinement and the spreads ask for many twice.
    std::unordered_map<int64_t, Shot> m_evaluated;
};
