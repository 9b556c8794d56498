#include "ShotPlanner.h"

#include <algorithm>
#include <cmath>

#include "Golf.h"
#include "GroundClass.h"
#include "ShotRules.h"
#include "Vphob.h"
#include "VpolyTerrain.h"
#include "Vector.h"
#include "Vsprite.h"

namespace {

const int kAimKey = 128;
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

ShotPlanner::ShotPlanner(Golf& game) : m_game(game), m_ball(new Vphob()), m_rules(new ShotRules()) {}

ShotPlanner::~ShotPlanner() {}

// The ball, the cup, the aim and the wind as the game has them now.
void ShotPlanner::look() {
    Golf& g = m_game;
    m_fromX = g.m_ball->getWx();
    m_fromY = g.m_ball->getWy();
    m_fromZ = g.m_ball->getWz();
    m_cupX = g.m_cup->getWx();
    m_cupY = g.m_cup->getWy();
    m_cupZ = g.m_cup->getWz();
    m_aim = g.m_aim;
    int s = V::fmul(g.m_windSpeed, 196836);
    m_windX = V::fmul(s, V::fsin(g.m_windDir));
    m_windZ = -V::fmul(s, V::fcos(g.m_windDir));
    m_lastDistAtLaunch = g.m_shotRules->m_lastDist;
    m_rules->m_ruleSet = g.m_shotRules->m_ruleSet;
    m_rules->setCup(m_cupX, m_cupY, m_cupZ);
    m_strokesFromHere = strokesFrom(m_fromX, m_fromZ);
}

// The private ball starts as the game's will: the contact of the last shot
// carries over, and the launch is the game's own.
void ShotPlanner::launch(int club, int aim, int power) {
    ref<Vphob> b = m_ball, game = m_game.m_phob;
    b->m_ground = m_game.m_terrain;
    b->m_restitution = game->m_restitution;
    b->m_normal->set(game->m_normal);
    b->m_slideDir->set(game->m_slideDir);
    b->m_drag = game->m_drag;
    b->m_friction = game->m_friction;
    b->m_onGround = game->m_onGround;
    b->m_altitude = game->m_altitude;
    b->m_accel->set(game->m_accel);
    b->m_wind->m_x = m_windX;
    b->m_wind->m_y = 0;
    b->m_wind->m_z = m_windZ;
    b->setPosition(m_fromX, m_fromY, m_fromZ);

    Ground lie = m_game.m_terrain->groundAt(m_fromX, m_fromZ);
    Golf::launchVelocity(club, power, aim, b->m_velocity, ShotRules::distanceKept(m_rules->m_ruleSet, lie, club));

    m_rules->m_lastDist = m_lastDistAtLaunch;
    m_rules->start(m_fromX, m_fromZ);
}

// The frames as the game plays them: the golfer's follow-through first (three
// flight frames per picture while the ball moves, a picture of 96 ms while it
// lies still), then one flight frame per turn of the main loop until it rests.
ShotResult ShotPlanner::fly(bool putt) {
    m_predictions++;
    int frameMs = 96;  // the impact picture
    int pictures = putt ? 4 : 7;
    for (int i = 0; i < pictures; i++) {
        if (m_ball->m_velocity->magnitudeApprox() == 0) {
            frameMs = 96;
            continue;
        }
        for (int j = 0; j < 3; j++) {
            ShotRules::Move m = m_rules->frame(*m_ball, *m_game.m_terrain, frameMs);
            frameMs = 32;
            if (m == ShotRules::Move::Holed) return result(ShotResult::Holed);
            if (m == ShotRules::Move::Water) return result(ShotResult::Water);
            if (m == ShotRules::Move::Out) return result(ShotResult::Out);
        }
    }
    for (;;) {
        ShotRules::Move m = m_rules->frame(*m_ball, *m_game.m_terrain, frameMs);
        frameMs = 32;
        switch (m) {
            case ShotRules::Move::Flying: break;
            case ShotRules::Move::Rest: return result(ShotResult::Rest);
            case ShotRules::Move::Holed: return result(ShotResult::Holed);
            case ShotRules::Move::Water: return result(ShotResult::Water);
            case ShotRules::Move::Out: return result(ShotResult::Out);
        }
    }
}

ShotResult ShotPlanner::result(ShotResult::Kind kind) const {
    ShotResult r;
    r.m_kind = kind;
    r.m_x = m_ball->m_position->m_x;
    r.m_z = m_ball->m_position->m_z;
    return r;
}

ShotResult ShotPlanner::predict(int club, int aim, int power) {
    launch(club, aim, power);
    return fly(club == ShotRules::kPutter);
}

// Strokes a decent player needs to hole out from a point.
double ShotPlanner::strokesFrom(int x, int z) const {
    double d = yardsBetween(x, z, m_cupX, m_cupZ);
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

Shot ShotPlanner::evaluate(int club, int keys, int steps) {
    Shot s;
    s.m_club = club;
    s.m_aimKeys = keys;
    s.m_steps = steps;
    s.m_result = predict(club, m_aim + keys * kAimKey, ShotRules::meterReading(club, steps));
    s.m_cost = costOf(s.m_result);
    return s;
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
    double a = std::atan2((x - m_fromX) / kYard, -(z - m_fromZ) / kYard) * 32768 / (2 * M_PI);
    double diff = std::remainder(a - m_aim, 32768.0);
    return static_cast<int>(std::lround(diff / kAimKey));
}

// The cup, and on a bent hole the fairway's aim point while the ball is short of it.
std::vector<int> ShotPlanner::aimCentres() const {
    std::vector<int> centres = {keysTowards(m_cupX, m_cupZ)};
    const int* row = Golf::m_holeCoords[m_game.m_course * 18 + m_game.m_hole];
    int ax = row[4] << 15, az = row[5] << 15;
    double aimToCup = yardsBetween(ax, az, m_cupX, m_cupZ);
    if (aimToCup > 20 && yardsBetween(m_fromX, m_fromZ, m_cupX, m_cupZ) > aimToCup + 20) {
        int k = keysTowards(ax, az);
        if (k != centres[0]) centres.push_back(k);
    }
    return centres;
}

// The cost over the player's spread of shots.
double ShotPlanner::expectedCost(const Shot& s, const std::vector<HandError>& spread) {
    if (spread.empty()) return s.m_cost;
    double cost = 0;
    int full = ShotRules::fullSteps(s.m_club);
    for (const HandError& e : spread) {
        int steps = std::clamp(s.m_steps + e.m_frames, 1, full);
        bool same = steps == s.m_steps && e.m_keys == 0;
        cost += e.m_chance * (same ? s.m_cost : evaluate(s.m_club, s.m_aimKeys + e.m_keys, steps).m_cost);
    }
    return cost;
}

// Small moves of aim and meter while they lower the expected cost.
Shot ShotPlanner::refine(Shot best, const std::vector<HandError>& spread) {
    const int moves[][2] = {{1, 0}, {-1, 0}, {0, 4}, {0, -4}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    int full = ShotRules::fullSteps(best.m_club);
    best.m_cost = expectedCost(best, spread);
    for (int round = 0; round < 40 && best.m_cost > 0; round++) {
        bool better = false;
        for (const auto& m : moves) {
            int steps = best.m_steps + m[1];
            if (steps < 1 || steps > full) continue;
            Shot s = evaluate(best.m_club, best.m_aimKeys + m[0], steps);
            s.m_cost = expectedCost(s, spread);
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
Shot ShotPlanner::plan(const std::vector<HandError>& fullSwing, const std::vector<HandError>& putt) {
    look();
    double yards = yardsBetween(m_fromX, m_fromZ, m_cupX, m_cupZ);
    Ground lie = m_game.m_terrain->groundAt(m_fromX, m_fromZ);
    std::vector<Shot> tried;
    for (int club : candidateClubs(yards, lie)) {
        bool putter = club == ShotRules::kPutter;
        int full = ShotRules::fullSteps(club);
        int aimSpread = putter ? 6 : 8, aimStride = putter ? 1 : 2;
        int powerStride = putter ? 4 : std::max(full / 10, 1);
        for (int centre : aimCentres()) {
            for (int k = centre - aimSpread; k <= centre + aimSpread; k += aimStride) {
                for (int n = powerStride; n <= full; n += powerStride) tried.push_back(evaluate(club, k, n));
            }
        }
    }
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
