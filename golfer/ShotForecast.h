// One forecast of a shot with the game's own physics: a private ball launched
// as the game launches the real one and stepped frame by frame by the game's
// rules, over a map of its own for queries (a copy that shares the game's
// tables but keeps its own caches), so that forecasts run side by side on
// several threads while the game holds still.
//
// Positions are 17.15 yards, angles 32768 a turn, meter readings percent in
// 16.16, as in the game.
#pragma once

#include "ShotRules.h"

#include "runtime.h"

class Golf;
class ShotRules;
class Vphob;
class VpolyTerrain;

struct ShotResult {
    enum Kind { Rest, Holed, Water, Out };
    Kind m_kind = Rest;
    int m_x = 0;  // where the ball ends
    int m_z = 0;
};

// Where the next shot starts and what it flies in.
struct ShotStart {
    int m_x = 0, m_y = 0, m_z = 0;  // the ball
    int m_cupX = 0, m_cupY = 0, m_cupZ = 0;
    int m_windX = 0, m_windZ = 0;
    // The distance to the cup at which the ball last moved, carried over from the last shot.
    int m_lastDist = 0;
    ShotRules::RuleSet m_ruleSet = ShotRules::RuleSet::Classic;
};

class ShotForecast {
public:
    explicit ShotForecast(Golf& game);
    ~ShotForecast();

    // The shots to come start from `start`, over `ground`: the game's map,
    // or for another thread a query copy of it.
    void prepare(const ShotStart& start, ref<VpolyTerrain> ground);
    // Where the ball ends after a shot with this club, absolute aim, meter
    // reading and curve (ShotRules::curveAngle).
    ShotResult predict(int club, int aim, int power, int curve = 0);

    // Predictions made so far.
    long m_predictions = 0;

private:
    void launch(int club, int aim, int power, int curve);
    ShotResult fly(bool putt);
    ShotResult result(ShotResult::Kind kind) const;

    Golf& m_game;
    ref<Vphob> m_ball;
    ref<ShotRules> m_rules;
    ref<VpolyTerrain> m_ground;
    ShotStart m_start;
};
