/*
 * Loads course maps, measures the ground round the tee, aim point and cup of their holes, and
 * turns the figures into failures and printed tables. checkMap is the entry: it loads one map and
 * runs a HoleChecker and a HoleSurvey over the same terrain, and their results meet in one
 * HoleReport per hole. The print functions and sharedPatterns work from those reports alone. Hole
 * indices start at 0 here, and 1 is added where a number is shown.
 */
#include "checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "GroundClass.h"
#include "Vphob.h"
#include "course_table.h"
#include "maploader.h"

namespace course {

namespace {

constexpr double AIM_AT_CUP = 5;         // an aim point this near the cup is the cup
// The failure texts in check spell out the 4 and 10 yards, so a change to this limit or the next
// must be made there too.
constexpr double CUP_MARGIN = 4;
constexpr double HAZARD_FREE = 10;
constexpr double GREEN_OWN_REACH = 35;   // green this near a hole's cup belongs to it
constexpr double BALL_STAYS = 0.25;      // yards a ball left near the cup may roll

class HoleChecker {
public:
    HoleChecker(VpolyTerrain& t, int course, int first) : m_t(t), m_course(course), m_first(first) {}

    HoleReport check(int hole) {
        const HolePoints& h = holePoints(m_course, hole);
        HoleReport r;
        r.course = m_course;
        r.hole = hole;
        r.par = holePar(hole);
        r.length = std::hypot(h.aimX - h.teeX, h.aimZ - h.teeZ) + std::hypot(h.cupX - h.aimX, h.cupZ - h.aimZ);
        r.teeTexture = texture(h.teeX, h.teeZ);
        r.aimTexture = texture(h.aimX, h.aimZ);
        r.aimIsCup = std::hypot(h.aimX - h.cupX, h.aimZ - h.cupZ) <= AIM_AT_CUP;
        r.cupMargin = margin(h.cupX, h.cupZ, [](Ground g) { return g == Ground::Green; }, 10);
        // margin returns the last radius that was still clear. Sand first met on the 11 yard
        // circle gives 10.5 and passes; on the 10.5 yard circle it gives 10, which fails the test
        // below.
        r.hazardDistance = margin(h.teeX, h.teeZ, [](Ground g) { return g != Ground::Water && g != Ground::Sand; }, 30);
        r.cupSlope = steepestSlope(h.cupX, h.cupZ, 3);
        r.ballDrift = ballDrift(h.cupX, h.cupZ);
        r.crossedGreen = crossedGreen(hole, h.teeX, h.teeZ, h.aimX, h.aimZ);
        // The second leg is walked only if the first was clear, so a hole reports one crossed
        // green at most.
        if (!r.crossedGreen) r.crossedGreen = crossedGreen(hole, h.aimX, h.aimZ, h.cupX, h.cupZ);

        auto fail = [&](bool bad, const std::string& what) {
            if (bad) r.failures.push_back(what);
        };
        fail(groundOfTexture(r.teeTexture) != Ground::Fairway, "tee not on fairway");
        fail(r.cupMargin < CUP_MARGIN, "cup less than 4 yards inside the green");
        Ground aim = groundOfTexture(r.aimTexture);
        fail(!r.aimIsCup && aim != Ground::Fairway, "aim point not on fairway");
        fail(r.aimIsCup && aim != Ground::Green, "aim point at the cup not on the green");
        fail(r.hazardDistance <= HAZARD_FREE, "water or sand within 10 yards of the tee");
        fail(r.ballDrift > BALL_STAYS, "a ball near the cup rolls away");
        fail(r.crossedGreen != 0, "line of play crosses the green of hole " + std::to_string(r.crossedGreen));
        return r;
    }

private:
    int texture(double x, double z) { return m_t.getTexture(fx(x), fx(z)); }
    Ground ground(double x, double z) { return m_t.groundAt(fx(x), fx(z)); }

    // Largest radius (in steps of half a yard, up to `limit`) round the point
    // within which every sample passes `ok`.
    template <class Ok>
    double margin(double x, double z, Ok ok, double limit) {
        for (double r = 0; r <= limit; r += 0.5) {
            // Samples lie about half a yard apart on each circle: radius 3 takes 37. Radius 0
            // would give none, so max makes it one, the point itself; if that fails, the result is
            // 0 and not -0.5.
            int samples = std::max(1, int(2 * PI * r * 2));
            for (int k = 0; k < samples; k++) {
                double a = 2 * PI * k / samples;
                if (!ok(ground(x + r * std::cos(a), z + r * std::sin(a)))) return std::max(0.0, r - 0.5);
            }
        }
        return limit;
    }

    double height(double x, double z) { return m_t.getHeight(fx(x), fx(z)) / double(ONE); }

    double steepestSlope(double x, double z, double radius) {
        double worst = 0;
        for (double dz = -radius; dz <= radius; dz += 0.5)
            for (double dx = -radius; dx <= radius; dx += 0.5) {
                if (std::hypot(dx, dz) > radius) continue;
                // Central differences over one yard, so each is already in yards per yard. A rise
                // of 0.03 in x and 0.04 in z gives a slope of 0.05, returned as 5 percent.
                double sx = height(x + dx + 0.5, z + dz) - height(x + dx - 0.5, z + dz);
                double sz = height(x + dx, z + dz + 0.5) - height(x + dx, z + dz - 0.5);
                worst = std::max(worst, std::hypot(sx, sz));
            }
        return worst * 100;
    }

    // Balls put down at rest two yards from the cup, all round it, left to
    // the game's physics for three seconds of 32-millisecond frames.
    double ballDrift(double x, double z) {
        ref<Vphob> ball = new Vphob();
        ball->setGround(&m_t);
        // Gravity is a static member and not the ball's own, so the old value is kept and put back
        // after the test.
        int gravity = Vphob::m_gravity;
        Vphob::m_gravity = -359834;  // as every hole sets it
        double worst = 0;
        for (int k = 0; k < 8; k++) {
            double bx = x + 2 * std::cos(PI * k / 4), bz = z + 2 * std::sin(PI * k / 4);
            // The one ball is used for all eight starts, so its position and velocity are both
            // reset each time, with its height taken from the terrain.
            ball->setPosition(fx(bx), m_t.getHeight(fx(bx), fx(bz)), fx(bz));
            ball->setVelocity(0, 0, 0);
            for (int frame = 0; frame < 94; frame++) ball->step(32 * 32);
            ref<Vector> p = ball->getPosition();
            // Only the place after the last frame counts, measured in the horizontal plane; a ball
            // that rolls off and comes back shows a small drift.
            worst = std::max(worst, std::hypot(p->m_x / double(ONE) - bx, p->m_z / double(ONE) - bz));
        }
        Vphob::m_gravity = gravity;
        return worst;
    }

    // The hole (1..18) whose green the segment crosses, other than `hole`'s own.
    int crossedGreen(int hole, double x0, double z0, double x1, double z1) {
        double len = std::hypot(x1 - x0, z1 - z0);
        for (double t = 0; t <= len; t += 0.5) {
            // When both ends coincide, len is 0; the floor of 1e-9 avoids dividing by zero, and
            // the loop tests just that one point.
            double x = x0 + (x1 - x0) * t / std::max(len, 1e-9), z = z0 + (z1 - z0) * t / std::max(len, 1e-9);
            if (ground(x, z) != Ground::Green) continue;
            const HolePoints& own = holePoints(m_course, hole);
            // The ground class tells green from other ground but not whose it is, so ownership
            // goes by distance to a cup. Own green is skipped first, even where another hole's cup
            // is also within reach.
            if (std::hypot(x - own.cupX, z - own.cupZ) <= GREEN_OWN_REACH) continue;
            for (int other = m_first; other < m_first + 3; other++) {
                const HolePoints& o = holePoints(m_course, other);
                if (other != hole && std::hypot(x - o.cupX, z - o.cupZ) <= GREEN_OWN_REACH) return other + 1;
            }
            return hole + 1;  // a stray green of no hole in the way
        }
        return 0;
    }

    VpolyTerrain& m_t;
    int m_course, m_first;
};

}  // namespace

MapReport checkMap(const std::string& dataDir, int course, int firstHole) {
    MapReport m;
    m.name = mapName(course, firstHole);
    m.found = std::filesystem::exists(dataDir + "/" + m.name);
    // A missing map still yields three holes, each with the one failure, so it adds 3 to the
    // failure count and keeps its rows in the tables.
    if (!m.found) {
        HoleReport r;
        r.course = course;
        r.failures.push_back("map file missing");
        for (int hole = firstHole; hole < firstHole + 3; hole++) {
            r.hole = hole;
            r.par = holePar(hole);
            m.holes.push_back(r);
        }
        return m;
    }
    // The load time is the median of five loads.
    std::vector<double> times;
    LoadedMap loaded;
    for (int k = 0; k < 5; k++) {
        loaded = loadMap(dataDir, m.name, course);
        times.push_back(loaded.loadMs);
    }
    std::sort(times.begin(), times.end());
    // After sorting, index 2 is the middle of five times, so one slow load does not distort it.
    // The terrain used below is that of the last load.
    loaded.loadMs = times[2];
    m.colors = loaded.fillColors;
    m.edges = loaded.edges;
    m.crossings = loaded.crossings;
    m.loadMs = loaded.loadMs;
    HoleChecker checker(*loaded.terrain, course, firstHole);
    HoleSurvey survey(*loaded.terrain);
    for (int hole = firstHole; hole < firstHole + 3; hole++) {
        m.holes.push_back(checker.check(hole));
        m.holes.back().design = survey.survey(course, hole);
    }
    return m;
}

int printReports(const std::vector<MapReport>& maps) {
    int failures = 0;
    std::printf("course hole par  yards  tee aim  cup-margin  tee-hazard  cup-slope  ball-drift  result\n");
    for (const MapReport& m : maps)
        for (const HoleReport& h : m.holes) {
            std::string result = "ok";
            // The first failure replaces the ok, and later ones are appended after a semicolon.
            // The count is of failures, not of failed holes.
            for (size_t k = 0; k < h.failures.size(); k++) result = (k ? result + "; " : "") + h.failures[k];
            failures += int(h.failures.size());
            std::printf("  %d    %2d   %d  %5.0f   %2d  %2d%s  %6.1f yd   %6.1f yd   %5.1f %%   %5.2f yd   %s\n", h.course,
                        h.hole + 1, h.par, h.length, h.teeTexture, h.aimTexture, h.aimIsCup ? "*" : " ", h.cupMargin,
                        h.hazardDistance, h.cupSlope, h.ballDrift, result.c_str());
        }
    std::printf("\nmap             colours  edges  crossings  load\n");
    for (const MapReport& m : maps)
        std::printf("%-16s %3d   %6d   %6d   %5.2f ms%s\n", m.name.c_str(), m.colors, m.edges, m.crossings, m.loadMs,
                    m.found ? "" : "  (missing)");
    return failures;
}

std::vector<std::string> sharedPatterns(const std::vector<MapReport>& maps) {
    // Keyed by course and pattern, so equal patterns on different courses stay apart. Patterns are
    // compared element by element, in order. Holes of missing maps are left out, as their unfilled
    // patterns would all match.
    std::map<std::pair<int, std::vector<std::string>>, std::vector<int>> holesOf;
    for (const MapReport& m : maps)
        for (const HoleReport& h : m.holes)
            if (m.found) holesOf[{h.course, h.design.pattern}].push_back(h.hole + 1);
    std::vector<std::string> shared;
    for (const auto& [key, holes] : holesOf) {
        if (holes.size() < 2) continue;
        std::string line = "course " + std::to_string(key.first) + ": holes ";
        for (size_t k = 0; k < holes.size(); k++) line += (k ? ", " : "") + std::to_string(holes[k]);
        shared.push_back(line + " share " + HoleSurvey::patternText(key.second));
    }
    return shared;
}

int printDesign(const std::vector<MapReport>& maps) {
    std::printf("course hole par  yards  landing  green-slope  green  cup-slope  hazards  pattern\n");
    std::printf("                        width    mean  most   area\n");
    for (const MapReport& m : maps)
        for (const HoleReport& h : m.holes) {
            const HoleDesign& d = h.design;
            char width[16] = "    -";
            // A par 3 keeps the dash, as no landing width is shown for it.
            if (h.par > 3) std::snprintf(width, sizeof width, "%5.1f", d.landingWidth);
            std::printf("  %d    %2d   %d  %5.0f  %s yd  %4.1f  %4.1f %%  %5.0f   %5.1f %%     %2d    %s\n", h.course,
                        h.hole + 1, h.par, h.length, width, d.greenSlopeMean, d.greenSlopeMost, d.greenArea,
                        h.cupSlope, d.hazards, HoleSurvey::patternText(d.pattern).c_str());
        }
    std::vector<std::string> shared = sharedPatterns(maps);
    std::printf("\n");
    if (shared.empty()) std::printf("no two holes of a course share their pattern of hazards\n");
    for (const std::string& line : shared) std::printf("%s\n", line.c_str());
    return int(shared.size());
}

}  // namespace course
