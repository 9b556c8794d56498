#include "ShotPlanner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "Golf.h"
#include "GroundClass.h"
#include "ShotRules.h"
#include "VpolyTerrain.h"
#include "Vsprite.h"

namespace {

// Threads that forecast the grid of shots, the game's own among them.
const unsigned kMostThreads = 4;
// Shots of the coarse grid that are refined.
const size_t kRefined = 6;
const double kYard = 32768.0;
// The putter's reach: 100 feet at full power, a little more downhill.
const double kPuttingYards = 40;

double yardsBetween(int ax, int az, int bx, int bz) {
    double dx = (ax - bx) / kYard, dz = (az - bz) / kYard;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

ShotPlanner::ShotPlanner(Golf& game) : m_game(game) {
    int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads));
    for (int i = 0; i < threads; i++) m_forecasts.push_back(std::make_unique<ShotForecast>(game));
}

ShotPlanner::~ShotPlanner() {}

long ShotPlanner::predictions() const {
    long n = 0;
    for (const auto& f : m_forecasts) n += f->m_predictions;
    return n;
}

// The ball, the cup, the aim and the wind as the game has them now.
void ShotPlanner::look() {
    Golf& g = m_game;
    m_start.m_x = g.m_ball->getWx();
    m_start.m_y = g.m_ball->getWy();
    m_start.m_z = g.m_ball->getWz();
    m_start.m_cupX = g.m_cup->getWx();
    m_start.m_cupY = g.m_cup->getWy();
    m_start.m_cupZ = g.m_cup->getWz();
    m_aim = g.m_aim;
    int s = V::fmul(g.m_windSpeed, 196836);
    m_start.m_windX = V::fmul(s, V::fsin(g.m_windDir));
    m_start.m_windZ = -V::fmul(s, V::fcos(g.m_windDir));
    m_start.m_lastDist = g.m_shotRules->m_lastDist;
    m_start.m_ruleSet = g.m_shotRules->m_ruleSet;
    for (size_t i = 0; i < m_forecasts.size(); i++) {
        m_forecasts[i]->prepare(m_start, i == 0 ? g.m_terrain : g.m_terrain->queryCopy());
    }
    m_strokesFromHere = strokesFrom(m_start.m_x, m_start.m_z);
    m_evaluated.clear();
}

ShotResult ShotPlanner::predict(int club, int aim, int power, int curve) {
    return m_forecasts.front()->predict(club, aim, power, curve);
}

int ShotPlanner::backStop(int club, int power, int backAt, int late) {
    int step = ShotRules::meterStep(club, ShotRules::kFrameMs);
    int nearest = std::max(0, (ShotRules::backFrom(power) - backAt + step / 2) / step);
    int steps = std::clamp(nearest + late, 0, ShotRules::backSteps(club, power));
    return ShotRules::backReading(club, power, steps);
}

// No curve where the meter has no second stop.
int ShotPlanner::curveOf(const Shot& s, int late) const {
    if (!ShotRules::hasSecondStop(m_start.m_ruleSet)) return 0;
    int power = ShotRules::meterReading(s.m_club, s.m_steps);
    return ShotRules::curveAngle(backStop(s.m_club, power, s.m_backAt, late));
}

// Strokes a decent player needs to hole out from a point.
double ShotPlanner::strokesFrom(int x, int z) const {
    double d = yardsBetween(x, z, m_start.m_cupX, m_start.m_cupZ);
    Ground lie = m_game.m_terrain->groundAt(x, z);
    if (lie == Ground::Green && d < kPuttingYards) return 1 + 0.9 * std::min(d, 25.0) / 25;  // not another hole's green
    return 2 + d / 220 + groundClass(lie).lieStrokes;
}

double ShotPlanner::costOf(const ShotResult& r) const {
    switch (r.m_kind) {
        case ShotResult::Holed: return 0;
        case ShotResult::Rest: return strokesFrom(r.m_x, r.m_z);
        default: return 1.5 + m_strokesFromHere;  // the penalty stroke, and the shot again
    }
}

int64_t ShotPlanner::keyOf(int club, int keys, int steps, int curve) {
    return (int64_t(club) << 56) | (int64_t(keys & 0xFFFF) << 40) | (int64_t(steps & 0xFFFF) << 24) | (curve & 0xFFFFFF);
}

// Shots that curve alike end alike, wherever the bar was meant to stop.
Shot ShotPlanner::evaluate(int club, int keys, int steps, int backAt, int late) {
    Shot s;
    s.m_club = club;
    s.m_aimKeys = keys;
    s.m_steps = steps;
    s.m_backAt = backAt;
    int curve = curveOf(s, late);
    int64_t key = keyOf(club, keys, steps, curve);
    auto known = m_evaluated.find(key);
    if (known != m_evaluated.end()) {
        s.m_result = known->second.m_result;
        s.m_cost = known->second.m_cost;
        return s;
    }
    s.m_result = predict(club, m_aim + keys * kAimKey, ShotRules::meterReading(club, steps), curve);
    s.m_cost = costOf(s.m_result);
    m_evaluated.emplace(key, s);
    return s;
}

// The shots not taken yet, each forecast once, shared out among the threads;
// the costs are reckoned here, on the game's thread.
void ShotPlanner::evaluateAll(const std::vector<Shot>& shots) {
    std::vector<Shot> todo;
    std::unordered_map<int64_t, bool> listed;
    std::vector<int> curves;
    for (const Shot& s : shots) {
        int curve = curveOf(s);
        int64_t key = keyOf(s.m_club, s.m_aimKeys, s.m_steps, curve);
        if (!m_evaluated.count(key) && listed.emplace(key, true).second) {
            todo.push_back(s);
            curves.push_back(curve);
        }
    }
    std::atomic<size_t> next = 0;
    auto work = [&](ShotForecast& forecast) {
        for (size_t i = next++; i < todo.size(); i = next++) {
            Shot& s = todo[i];
            s.m_result = forecast.predict(s.m_club, m_aim + s.m_aimKeys * kAimKey,
                                          ShotRules::meterReading(s.m_club, s.m_steps), curves[i]);
        }
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < m_forecasts.size() && t < todo.size(); t++) helpers.emplace_back(work, std::ref(*m_forecasts[t]));
    work(*m_forecasts.front());
    for (std::thread& h : helpers) h.join();
    for (size_t i = 0; i < todo.size(); i++) {
        Shot& s = todo[i];
        s.m_cost = costOf(s.m_result);
        m_evaluated.emplace(keyOf(s.m_club, s.m_aimKeys, s.m_steps, curves[i]), s);
    }
}

// The clubs worth trying at this distance: the putter near and on the green,
// else every club that carries far enough without being far too long.
std::vector<int> ShotPlanner::candidateClubs(double yards, Ground lie) const {
    std::vector<int> clubs;
    if (lie == Ground::Green && yards < kPuttingYards) return {ShotRules::kPutter};
    for (int c = 0; c <= ShotRules::kWedge; c++) {
        double range = Golf::m_clubRangeLoft[c][0] / 32766.0;
        if (range >= 0.55 * std::min(yards, 240.0) && range * 0.3 <= yards + 10) clubs.push_back(c);
    }
    if (yards < kPuttingYards) clubs.push_back(ShotRules::kPutter);
    return clubs;
}

int ShotPlanner::keysTowards(int x, int z) const {
    double a = std::atan2((x - m_start.m_x) / kYard, -(z - m_start.m_z) / kYard) * 32768 / (2 * M_PI);
    double diff = std::remainder(a - m_aim, 32768.0);
    return static_cast<int>(std::lround(diff / kAimKey));
}

// The cup, and on a bent hole the fairway's aim point while the ball is short of it.
std::vector<int> ShotPlanner::aimCentres() const {
    std::vector<int> centres = {keysTowards(m_start.m_cupX, m_start.m_cupZ)};
    const int* row = Golf::m_holeCoords[m_game.m_course * 18 + m_game.m_hole];
    int ax = row[4] << 15, az = row[5] << 15;
    double aimToCup = yardsBetween(ax, az, m_start.m_cupX, m_start.m_cupZ);
    if (aimToCup > 20 && yardsBetween(m_start.m_x, m_start.m_z, m_start.m_cupX, m_start.m_cupZ) > aimToCup + 20) {
        int k = keysTowards(ax, az);
        if (k != centres[0]) centres.push_back(k);
    }
    return centres;
}

// The cost over the player's spread of shots: every meter error with every
// misread line and, where the meter has one, every error of the second stop,
// each at its chance; once the sum reaches `enough` it is returned as it
// stands. Taken one at a time, the errors' chances of moving the shot add up
// past one, and a plan that misses but that each error alone would mend came
// out cheaper than a sure one.
double ShotPlanner::expectedCost(const Shot& s, const HandSpread& spread, double enough) {
    static const std::vector<ErrorChance> kNoSecondStop = {ErrorChance{0, 1.0}};
    const std::vector<ErrorChance>& backs = ShotRules::hasSecondStop(m_start.m_ruleSet) ? spread.m_frames : kNoSecondStop;
    int full = ShotRules::fullSteps(s.m_club);
    double cost = 0;
    for (const ErrorChance& f : spread.m_frames) {
        int steps = std::clamp(s.m_steps + f.m_by, 1, full);
        for (const ErrorChance& k : spread.m_keys) {
            for (const ErrorChance& b : backs) {
                double chance = f.m_chance * k.m_chance * b.m_chance;
                cost += chance * evaluate(s.m_club, s.m_aimKeys + k.m_by, steps, s.m_backAt, b.m_by).m_cost;
                if (cost >= enough) return cost;
            }
        }
    }
    return cost;
}

// Small moves of aim, meter and, where the meter has one, of the second
// stop (a frame earlier or later) while they lower the expected cost.
Shot ShotPlanner::refine(Shot best, const HandSpread& spread) {
    const int moves[][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 4, 0},  {0, -4, 0}, {0, 1, 0}, {0, -1, 0},
                            {1, 1, 0},  {-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    int full = ShotRules::fullSteps(best.m_club);
    int backStep = ShotRules::meterStep(best.m_club, ShotRules::kFrameMs);
    bool secondStop = ShotRules::hasSecondStop(m_start.m_ruleSet);
    best.m_cost = expectedCost(best, spread);
    for (int round = 0; round < 40 && best.m_cost > 0; round++) {
        bool better = false;
        for (const auto& m : moves) {
            int steps = best.m_steps + m[1];
            int backAt = best.m_backAt - m[2] * backStep;
            if (steps < 1 || steps > full || (m[2] != 0 && !secondStop)) continue;
            if (backAt < ShotRules::kPastStart || backAt > ShotRules::backFrom(ShotRules::meterReading(best.m_club, steps))) continue;
            Shot s = evaluate(best.m_club, best.m_aimKeys + m[0], steps, backAt);
            s.m_cost = expectedCost(s, spread, best.m_cost - 1e-9);
            if (s.m_cost < best.m_cost - 1e-9) {
                best = s;
                better = true;
                break;
            }
        }
        if (!better) break;
    }
    return best;
}

// A coarse grid of clubs, aims and meter readings taken exactly, then the
// most promising few refined for the player's spread.
Shot ShotPlanner::plan(const HandSpread& fullSwing, const HandSpread& putt) {
    look();
    double yards = yardsBetween(m_start.m_x, m_start.m_z, m_start.m_cupX, m_start.m_cupZ);
    Ground lie = m_game.m_terrain->groundAt(m_start.m_x, m_start.m_z);
    std::vector<Shot> tried;
    for (int club : candidateClubs(yards, lie)) {
        bool putter = club == ShotRules::kPutter;
        int full = ShotRules::fullSteps(club);
        int aimSpread = putter ? 6 : 8, aimStride = putter ? 1 : 2;
        int powerStride = putter ? 4 : std::max(full / 10, 1);
        for (int centre : aimCentres()) {
            for (int k = centre - aimSpread; k <= centre + aimSpread; k += aimStride) {
                for (int n = powerStride; n <= full; n += powerStride) tried.push_back(Shot{club, k, n, ShotRules::kMark, 0, {}});
            }
        }
    }
    evaluateAll(tried);
    for (Shot& s : tried) s = evaluate(s.m_club, s.m_aimKeys, s.m_steps);
    if (tried.empty()) return evaluate(ShotRules::kPutter, aimCentres().front(), 1);
    std::sort(tried.begin(), tried.end(), [](const Shot& a, const Shot& b) { return a.m_cost < b.m_cost; });
    Shot best;
    best.m_cost = 1e9;
    for (size_t i = 0; i < tried.size() && i < kRefined; i++) {
        Shot s = refine(tried[i], tried[i].m_club == ShotRules::kPutter ? putt : fullSwing);
        if (s.m_cost < best.m_cost) best = s;
    }
    return best;
}
