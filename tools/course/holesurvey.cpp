#include "holesurvey.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "course_table.h"

namespace course {

namespace {

constexpr double GREEN_REACH = 45;    // a hole's green lies within this of its cup
constexpr double DRIVE_ZONE = 40;     // yards past the landing still counted as the drive's
constexpr double SHORT_LANDING = 60;  // the landing stays this short of the cup on a short hole
constexpr double ACROSS = 1.5;        // hazard this near the line lies across it
constexpr double WIDTH_SEARCH = 60;   // yards either side of the line searched for the fairway
constexpr double APPROACH = 40;       // yards out the green is seen from
constexpr int EDGE = 2;               // yards of a green's edge left out of its slopes

bool isHazard(::Ground g) { return g == ::Ground::Sand || g == ::Ground::Water; }

}  // namespace

double HoleSurvey::Line::length() const {
    double total = 0;
    for (int k = 1; k < points; k++) total += std::hypot(x[k] - x[k - 1], z[k] - z[k - 1]);
    return total;
}

HoleSurvey::HoleSurvey(VpolyTerrain& terrain) : m_terrain(terrain), m_ground(SIZE * SIZE) {
    for (int z = 0; z < SIZE; z++)
        for (int x = 0; x < SIZE; x++) m_ground[z * SIZE + x] = terrain.groundAt(fx(x + 0.5), fx(z + 0.5));
}

double HoleSurvey::height(double x, double z) { return m_terrain.getHeight(fx(x), fx(z)) / double(ONE); }

std::string HoleSurvey::patternText(const std::vector<std::string>& pattern) {
    if (pattern.empty()) return "none";
    std::string text;
    for (const std::string& name : pattern) text += (text.empty() ? "" : ", ") + name;
    return text;
}

HoleSurvey::Line HoleSurvey::lineOfPlay(int course, int hole) {
    const HolePoints& h = holePoints(course, hole);
    Line line;
    auto add = [&](double x, double z) {
        line.x[line.points] = x;
        line.z[line.points] = z;
        line.points++;
    };
    add(h.teeX, h.teeZ);
    if (h.aimX != h.cupX || h.aimZ != h.cupZ) add(h.aimX, h.aimZ);
    add(h.cupX, h.cupZ);
    return line;
}

HoleSurvey::LinePoint HoleSurvey::nearestOnLine(const Line& line, double x, double z) {
    LinePoint best;
    double bestDistance = 1e18, start = 0;
    for (int k = 1; k < line.points; k++) {
        double dx = line.x[k] - line.x[k - 1], dz = line.z[k] - line.z[k - 1];
        double len = std::max(std::hypot(dx, dz), 1e-9);
        double ux = dx / len, uz = dz / len;
        double t = std::clamp((x - line.x[k - 1]) * ux + (z - line.z[k - 1]) * uz, 0.0, len);
        double px = line.x[k - 1] + ux * t, pz = line.z[k - 1] + uz * t;
        double distance = std::hypot(x - px, z - pz);
        if (distance < bestDistance) {
            bestDistance = distance;
            best.along = start + t;
            best.distance = distance;
            best.side = (x - px) * -uz + (z - pz) * ux;  // right of the direction of play
        }
        start += len;
    }
    return best;
}

// The green ground joined to the cup's square yard.
std::vector<int> HoleSurvey::greenCells(int cupX, int cupZ) const {
    std::vector<int> cells;
    std::vector<char> seen(SIZE * SIZE, 0);
    std::vector<int> todo{cupZ * SIZE + cupX};
    seen[todo[0]] = 1;
    while (!todo.empty()) {
        int cell = todo.back();
        todo.pop_back();
        int x = cell % SIZE, z = cell / SIZE;
        if (m_ground[cell] != ::Ground::Green || std::hypot(x - cupX, z - cupZ) > GREEN_REACH) continue;
        cells.push_back(cell);
        const int next[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= SIZE || n[1] < 0 || n[1] >= SIZE || seen[n[1] * SIZE + n[0]]) continue;
            seen[n[1] * SIZE + n[0]] = 1;
            todo.push_back(n[1] * SIZE + n[0]);
        }
    }
    return cells;
}

// Every cell of one bunker or one water, marking them seen.
std::vector<int> HoleSurvey::component(int start, std::vector<char>& seen) const {
    ::Ground kind = m_ground[start];
    std::vector<int> cells, todo{start};
    seen[start] = 1;
    while (!todo.empty()) {
        int cell = todo.back();
        todo.pop_back();
        cells.push_back(cell);
        int x = cell % SIZE, z = cell / SIZE;
        const int next[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= SIZE || n[1] < 0 || n[1] >= SIZE) continue;
            int c = n[1] * SIZE + n[0];
            if (seen[c] || m_ground[c] != kind) continue;
            seen[c] = 1;
            todo.push_back(c);
        }
    }
    return cells;
}

// The run of fairway across the line at the landing, the one through the
// line or else the nearest to it.
double HoleSurvey::landingWidth(const Line& line) {
    double at = std::min(LANDING, line.length() - SHORT_LANDING), start = 0;
    for (int k = 1; k < line.points; k++) {
        double dx = line.x[k] - line.x[k - 1], dz = line.z[k] - line.z[k - 1], len = std::hypot(dx, dz);
        if (start + len < at && k + 1 < line.points) {
            start += len;
            continue;
        }
        double ux = dx / len, uz = dz / len, t = at - start;
        double px = line.x[k - 1] + ux * t, pz = line.z[k - 1] + uz * t;
        double best = 0, bestGap = 1e9, runStart = 0;
        bool inRun = false;
        for (double o = -WIDTH_SEARCH; o <= WIDTH_SEARCH + 0.5; o += 0.5) {
            int x = int(std::floor(px - uz * o)), z = int(std::floor(pz + ux * o));
            bool fairway = o <= WIDTH_SEARCH && x >= 0 && x < SIZE && z >= 0 && z < SIZE &&
                           groundAt(x, z) == ::Ground::Fairway;
            if (fairway && !inRun) runStart = o;
            if (!fairway && inRun) {
                double gap = runStart > 0 ? runStart : o < 0 ? -o : 0;
                if (gap < bestGap) {
                    bestGap = gap;
                    best = o - runStart;
                }
            }
            inRun = fairway;
        }
        return best;
    }
    return 0;
}

// The side of the green a hazard's cells near it lie on, as seen from the
// last point of the line far enough out to be played from (an aim point
// beside the green does not count).
std::string HoleSurvey::greenSide(const Line& line, double x, double z) {
    int last = line.points - 1, from = last - 1;
    while (from > 0 && std::hypot(line.x[last] - line.x[from], line.z[last] - line.z[from]) < APPROACH) from--;
    double ax = line.x[last] - line.x[from], az = line.z[last] - line.z[from];
    double len = std::max(std::hypot(ax, az), 1e-9);
    double along = ((x - line.x[last]) * ax + (z - line.z[last]) * az) / len;
    double side = ((x - line.x[last]) * -az + (z - line.z[last]) * ax) / len;
    if (std::abs(side) > std::abs(along)) return side > 0 ? "right" : "left";
    return along < 0 ? "front" : "behind";
}

// Names the hazard's parts in play: by the green, or along the line by the
// shot it catches, each with its side.
void HoleSurvey::addHazardNames(const std::vector<int>& cells, const Line& line,
                                const std::vector<double>& greenDistance, int par,
                                std::vector<std::string>& names) const {
    std::string kind = m_ground[cells[0]] == ::Ground::Sand ? "sand " : "water ";
    double greenX = 0, greenZ = 0;  // the mean of the cells by the green
    int byGreen = 0;
    struct Zone {
        double least = 1e9, most = -1e9;
        bool used = false;
    } zones[2];
    double drive = par == 3 ? 1e9 : std::min(LANDING, line.length() - SHORT_LANDING) + DRIVE_ZONE;
    for (size_t k = 0; k < cells.size(); k++) {
        double x = cells[k] % SIZE + 0.5, z = cells[k] / SIZE + 0.5;
        if (greenDistance[k] <= IN_PLAY) {
            greenX += x;
            greenZ += z;
            byGreen++;
            continue;
        }
        LinePoint p = nearestOnLine(line, x, z);
        Zone& zone = zones[p.along < drive ? 0 : 1];
        zone.used = true;
        zone.least = std::min(zone.least, p.side);
        zone.most = std::max(zone.most, p.side);
    }
    if (byGreen) names.push_back(kind + "green " + greenSide(line, greenX / byGreen, greenZ / byGreen));
    const char* zoneNames[2] = {par == 3 ? "tee shot " : "drive ", par == 4 ? "approach " : "layup "};
    for (int k = 0; k < 2; k++) {
        if (!zones[k].used) continue;
        bool across = zones[k].least < ACROSS && zones[k].most > -ACROSS;
        names.push_back(kind + zoneNames[k] + (across ? "across" : zones[k].most < 0 ? "left" : "right"));
    }
}

void HoleSurvey::greenSlopes(const std::vector<int>& green, HoleDesign& d) {
    std::set<int> onGreen(green.begin(), green.end());
    double total = 0;
    int counted = 0;
    for (int cell : green) {
        // Only the putting surface, two yards in from the banks at its edge.
        bool inside = true;
        for (int dz = -EDGE; dz <= EDGE && inside; dz++)
            for (int dx = -EDGE; dx <= EDGE && inside; dx++) inside = onGreen.count(cell + dz * SIZE + dx) > 0;
        if (!inside) continue;
        double x = cell % SIZE + 0.5, z = cell / SIZE + 0.5;
        double sx = (height(x + 1, z) - height(x - 1, z)) / 2, sz = (height(x, z + 1) - height(x, z - 1)) / 2;
        double slope = std::hypot(sx, sz) * 100;
        total += slope;
        counted++;
        d.greenSlopeMost = std::max(d.greenSlopeMost, slope);
    }
    d.greenSlopeMean = counted ? total / counted : 0;
    d.greenArea = double(green.size());
}

HoleDesign HoleSurvey::survey(int course, int hole) {
    const HolePoints& h = holePoints(course, hole);
    Line line = lineOfPlay(course, hole);
    HoleDesign d;
    int par = holePar(hole);
    if (par > 3) d.landingWidth = landingWidth(line);
    std::vector<int> green = greenCells(h.cupX, h.cupZ);
    greenSlopes(green, d);

    auto distanceToGreen = [&](double x, double z) {
        if (std::hypot(x - h.cupX, z - h.cupZ) > GREEN_REACH + IN_PLAY) return 1e9;
        double best = 1e9;
        for (int g : green) best = std::min(best, std::hypot(x - (g % SIZE + 0.5), z - (g / SIZE + 0.5)));
        return best;
    };
    std::vector<char> seen(SIZE * SIZE, 0);
    std::set<std::string> names;
    for (int cell = 0; cell < SIZE * SIZE; cell++) {
        if (seen[cell] || !isHazard(m_ground[cell])) continue;
        std::vector<int> all = component(cell, seen);
        std::vector<int> inPlay;
        std::vector<double> greenDistance;
        for (int c : all) {
            double x = c % SIZE + 0.5, z = c / SIZE + 0.5;
            double toGreen = distanceToGreen(x, z);
            if (nearestOnLine(line, x, z).distance > IN_PLAY && toGreen > IN_PLAY) continue;
            inPlay.push_back(c);
            greenDistance.push_back(toGreen);
        }
        if (inPlay.empty()) continue;
        d.hazards++;
        std::vector<std::string> these;
        addHazardNames(inPlay, line, greenDistance, par, these);
        names.insert(these.begin(), these.end());
    }
    d.pattern.assign(names.begin(), names.end());
    return d;
}

}  // namespace course
