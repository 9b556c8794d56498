#include "field.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "course_table.h"
#include "noise.h"

namespace course {

namespace {


double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// From the nearest point of the segment ab to p; `along` is how far along
// ab that point lies, 0..1.
inline Point offsetFromSegment(Point p, Point a, Point b, double& along) {
    double dx = b.x - a.x, dz = b.z - a.z;
    double l2 = dx * dx + dz * dz;
    along = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / l2, 0.0, 1.0) : 0;
    return {p.x - a.x - along * dx, p.z - a.z - along * dz};
}

// Whether an offset is surely longer than `length` yards: its square is
// compared with a millionth of a yard to spare, far more than the rounding
// of the square or of hypot, so that this never says yes where hypot would
// not give more than `length`.
bool surelyLonger(Point e, double length) {
    double bound = length + 1e-6;
    return bound > 0 && e.x * e.x + e.z * e.z > bound * bound;
}

constexpr int ROLL_OCTAVES = 3;  // of the land's random roll

// A shape's signed distance, negative inside, in yards.
using Distance = std::function<double(Point)>;

// A wobbly outline: a smooth shape's distance plus noise that moves its edge
// in and out by less than `reach` yards.
struct Outline {
    Distance smooth;
    Distance wobble;
    double reach = 0;

    double operator()(Point p) const { return smooth(p) + wobble(p); }

    // Whether a smooth distance lies farther than `reach` outside lo..hi
    // yards: the wobbled one then lies on the same side of that band.
    static bool clearOf(double smooth, double lo, double hi, double reach) {
        return smooth < lo - reach || smooth > hi + reach;
    }

    // The distance where it matters for lo..hi yards: outside that band
    // the smooth one, found without noise, serves.
    double within(Point p, double lo, double hi) const {
        double d = smooth(p);
        return clearOf(d, lo, hi, reach) ? d : d + wobble(p);
    }
};

struct Box {
    double x0, z0, x1, z1;
};

class Painter {
public:
    Painter(const Map& map, int cellsPerYard)
        : m_map(map), m_noise(map.seed), m_edgeNoise(map.seed * 7919u + 13u) {
        f.n = int(MAP_SIZE) * cellsPerYard;
        f.cell = 1.0 / cellsPerYard;
        size_t cells = size_t(f.n) * f.n;
        f.ground.assign(cells, Ground::Land);
        f.height.assign(cells, 0);
        f.body.assign(cells, -1);
        f.green.assign(cells, -1);
        f.easedTo.assign(cells, -1);
        f.ease.assign(cells, 0);
    }

    Field run() {
        f.greenStep = m_map.greenStep;
        relief();
        if (m_map.cover > 0) cover();
        for (const Blob& b : m_map.patches) paint(blobBox(b, 0.4 * std::min(b.rx, b.rz) + 4), patch(b), Ground::Patch);
        for (const Hole& h : m_map.holes) roughAround(h);
        for (const Hole& h : m_map.holes) fairway(h);
        // Water crosses fairways; greens and bunkers may stand in it.
        for (size_t i = 0; i < m_map.water.size(); i++) water(m_map.water[i], int(i));
        for (const Hole& h : m_map.holes) green(h);
        for (const Hole& h : m_map.holes) bunkers(h);
        for (const Hole& h : m_map.holes) tee(h);
        return std::move(f);
    }

private:
    Point centre(int i, int j) const { return {(i + 0.5) * f.cell, (j + 0.5) * f.cell}; }

    // fn(cell index, cell centre) for every cell of the box, row by row.
    template <class Fn>
    void forCells(Box b, Fn&& fn) {
        int i0 = std::max(0, int(b.x0 / f.cell)), i1 = std::min(f.n - 1, int(b.x1 / f.cell));
        int j0 = std::max(0, int(b.z0 / f.cell)), j1 = std::min(f.n - 1, int(b.z1 / f.cell));
        for (int j = j0; j <= j1; j++)
            for (int i = i0; i <= i1; i++) fn(size_t(f.index(i, j)), centre(i, j));
    }

    void paint(Box b, const Outline& d, Ground g) {
        forCells(b, [&](size_t c, Point p) {
            if (d.within(p, 0, 0) < 0) f.ground[c] = g;
        });
    }

    // A hill that may reach a row of the map, and the x it may reach from
    // and to: more than a yard beyond those it is out of reach.
    struct HillNear {
        const Hill* hill;
        double west, east;
    };

    // The lie of the land: hills, ridges and hollows, plus a random roll,
    // all fading out towards the map's edges, which keep the base height.
    double landHeight(Point p) const {
        return landHeight(p, hillsNear(p.z), m_noise.at(p.x, p.z, m_map.rollingSize, ROLL_OCTAVES));
    }

    // The same with the hills that may reach the point and the noise there
    // found already.
    double landHeight(Point p, const std::vector<HillNear>& hills, double roll) const {
        double sum = 0;
        for (const auto& [h, west, east] : hills) {
            if (p.x < west || p.x > east) continue;
            double along;
            Point e = offsetFromSegment(p, h->a, h->b, along);
            if (surelyLonger(e, h->radius)) continue;  // most of the map is out of a hill's reach
            double t = std::hypot(e.x, e.z) / h->radius;
            if (t < 1) sum += h->height * (0.5 + 0.5 * std::cos(PI * t));
        }
        sum += m_map.rolling * roll;
        double edge = std::min(std::min(p.x, MAP_SIZE - p.x), std::min(p.z, MAP_SIZE - p.z));
        return m_map.base + smoothstep(0, 40, edge) * sum;
    }

    // The hills that may reach the row of the map at z, in the description's
    // order: the others lie more than a yard beyond their reach of it.
    std::vector<HillNear> hillsNear(double z) const {
        std::vector<HillNear> near;
        for (const Hill& h : m_map.hills)
            if (z > std::min(h.a.z, h.b.z) - h.radius - 1 && z < std::max(h.a.z, h.b.z) + h.radius + 1)
                near.push_back({&h, std::min(h.a.x, h.b.x) - h.radius - 1, std::max(h.a.x, h.b.x) + h.radius + 1});
        return near;
    }

    // The x of every column's centre.
    std::vector<double> columnCentres() const {
        std::vector<double> xs(size_t(f.n));
        for (int i = 0; i < f.n; i++) xs[size_t(i)] = centre(i, 0).x;
        return xs;
    }

    void relief() {
        std::vector<double> xs = columnCentres(), roll(xs.size());
        for (int j = 0; j < f.n; j++) {
            double z = centre(0, j).z;
            m_noise.row(xs.data(), xs.size(), z, m_map.rollingSize, ROLL_OCTAVES, roll.data());
            std::vector<HillNear> hills = hillsNear(z);
            for (int i = 0; i < f.n; i++)
                f.height[size_t(f.index(i, j))] = float(landHeight(centre(i, j), hills, roll[size_t(i)]));
        }
    }

    // Stands of the course's own ground scattered over the land where a
    // noise field is highest, thinning out above a height.
    void cover() {
        Noise n(m_map.seed * 31u + 7u);
        std::vector<float> score(f.ground.size());
        std::vector<double> xs = columnCentres(), stands(xs.size());
        for (int j = 0; j < f.n; j++) {
            n.row(xs.data(), xs.size(), centre(0, j).z, m_map.coverSize, 2, stands.data());
            for (int i = 0; i < f.n; i++) {
                size_t c = size_t(f.index(i, j));
                score[c] = float(stands[size_t(i)] - 0.25 * std::max(0.0, f.height[c] - m_map.coverAbove));
            }
        }
        std::vector<float> sorted(score);
        size_t at = size_t((1 - m_map.cover) * double(sorted.size() - 1));
        std::nth_element(sorted.begin(), sorted.begin() + long(at), sorted.end());
        float threshold = sorted[at];
        for (size_t c = 0; c < score.size(); c++)
            if (score[c] > threshold) f.ground[c] = Ground::Patch;
    }

    double edgeWobble(Point p, double amplitude, double size) const {
        return m_map.wobble * amplitude * m_edgeNoise.at(p.x, p.z, size);
    }

    // The most an edge wobble of this amplitude can move an edge (the noise
    // stays within about -1..1), with a yard to spare: cells farther from
    // the edge than that need no noise.
    double wobbleReach(double amplitude) const { return std::abs(m_map.wobble * amplitude) + 1; }

    // Whether a wobbly distance lies below `threshold`: `smooth` is the
    // distance without the wobbles, which move it by less than `reach`, and
    // `wobbled()` the comparison with them, asked only where it may tell.
    template <class Compare>
    static bool below(double smooth, double threshold, double reach, Compare&& wobbled) {
        return Outline::clearOf(smooth, threshold, threshold, reach) ? smooth < threshold : wobbled();
    }

    // An edge wobble of this amplitude and feature size, as an outline's.
    Outline wobbly(Distance smooth, double amplitude, double size) const {
        return {std::move(smooth), [=, this](Point p) { return edgeWobble(p, amplitude, size); },
                wobbleReach(amplitude)};
    }

    static Distance ellipse(const Blob& b) {
        double rad = b.angle * PI / 180, cs = std::cos(rad), sn = std::sin(rad);
        return [=](Point p) {
            double dx = p.x - b.centre.x, dz = p.z - b.centre.z;
            double u = dx * cs + dz * sn, v = -dx * sn + dz * cs;
            double r = std::hypot(u / b.rx, v / b.rz);
            double len = std::hypot(dx, dz);
            return r > 1e-9 ? len * (1 - 1 / r) : -std::min(b.rx, b.rz);
        };
    }

    Outline blob(const Blob& b, double wobble) const {
        return wobbly(ellipse(b), std::min(wobble, 0.18 * std::min(b.rx, b.rz)), 9);
    }

    // A patch of the course's own ground: a ragged outline, its wobble
    // growing with its size, so large patches read as woods or heaths.
    Outline patch(const Blob& b) const {
        double r = std::min(b.rx, b.rz);
        return wobbly(ellipse(b), 0.4 * r, std::max(8.0, 0.6 * r));
    }

    static Box blobBox(const Blob& b, double margin) {
        double r = std::max(b.rx, b.rz) + margin;
        return {b.centre.x - r, b.centre.z - r, b.centre.x + r, b.centre.z + r};
    }

    // The fairway's centre line: a Catmull-Rom spline through its points,
    // with the half-width interpolated along it, sampled about every yard.
    static std::vector<PathPoint> spline(const std::vector<PathPoint>& pts) {
        std::vector<PathPoint> out;
        for (size_t k = 0; k + 1 < pts.size(); k++) {
            const PathPoint& p0 = pts[k ? k - 1 : 0];
            const PathPoint& p1 = pts[k];
            const PathPoint& p2 = pts[k + 1];
            const PathPoint& p3 = pts[std::min(k + 2, pts.size() - 1)];
            double len = std::hypot(p2.p.x - p1.p.x, p2.p.z - p1.p.z);
            // A piece shorter than a yard still gets one step. Pieces stop short of t = 1, where
            // the next one begins, and the final point is added after the loop: two points 10.7
            // yards apart give 11 samples.
            int steps = std::max(1, int(len));
            for (int s = 0; s < steps; s++) {
                double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
                // At t = 0 this yields b, so the curve passes through the given points.
                // Half-widths are interpolated linearly and stay between those of the two ends.
                auto cr = [&](double a, double b, double c, double d) {
                    return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
                };
                out.push_back({{cr(p0.p.x, p1.p.x, p2.p.x, p3.p.x), cr(p0.p.z, p1.p.z, p2.p.z, p3.p.z)},
                               p1.halfWidth + (p2.halfWidth - p1.halfWidth) * t});
            }
        }
        out.push_back(pts.back());
        return out;
    }

    // Signed distance to a widening and narrowing band along a path, by
    // stamping each piece of it over its own box: negative inside.
    std::vector<float> pathDistance(const std::vector<PathPoint>& path, double reach, Box& box) {
        std::vector<PathPoint> s = spline(path);
        std::vector<Box> pieces;
        box = {MAP_SIZE, MAP_SIZE, 0, 0};
        for (size_t k = 0; k + 1 < s.size(); k++) {
            double r = std::max(s[k].halfWidth, s[k + 1].halfWidth) + reach;
            Box b{std::min(s[k].p.x, s[k + 1].p.x) - r, std::min(s[k].p.z, s[k + 1].p.z) - r,
                  std::max(s[k].p.x, s[k + 1].p.x) + r, std::max(s[k].p.z, s[k + 1].p.z) + r};
            box = {std::min(box.x0, b.x0), std::min(box.z0, b.z0), std::max(box.x1, b.x1), std::max(box.z1, b.z1)};
            pieces.push_back(b);
        }
        // A cell takes the least distance over the pieces whose box holds
        // it, in whatever order they come; pieces far apart along the path
        // come first, so that most cells lie nearer one of those than any
        // later piece by the time it comes: no hypot for those.
        std::vector<float> d(f.ground.size(), 1e9f);
        for (size_t k : coarseToFine(pieces.size())) {
            forCells(pieces[k], [&](size_t c, Point p) {
                double t;
                Point e = offsetFromSegment(p, s[k].p, s[k + 1].p, t);
                double w = s[k].halfWidth + (s[k + 1].halfWidth - s[k].halfWidth) * t;
                if (surelyLonger(e, double(d[c]) + w)) return;
                d[c] = std::min(d[c], float(std::hypot(e.x, e.z) - w));
            });
        }
        return d;
    }

    // 0 to count-1: every 32nd first, then the ones halfway between, and so
    // on down to the odd ones.
    static std::vector<size_t> coarseToFine(size_t count) {
        constexpr size_t COARSEST = 32;
        std::vector<size_t> order;
        for (size_t stride = COARSEST; stride >= 1; stride /= 2)
            for (size_t k = 0; k < count; k += stride)
                if (stride == COARSEST || k % (2 * stride) != 0) order.push_back(k);
        return order;
    }

    // The fairway's edge swings in and out; its rough follows it.
    static constexpr double FAIRWAY_SWING = 2.4, ROUGH_SWING = 1.2;  // yards, before the map's wobble
    double fairwayWobble(Point p) const { return edgeWobble(p, FAIRWAY_SWING, 30); }

    // Measures to a rectangle shrunk by the corner radius, then subtracts that radius to round the
    // corners. The pad points from tee to aim, which must differ or len is 0.
    Distance teeBox(const Hole& h) const {
        const HolePoints& hp = holePoints(m_map.course, h.number - 1);
        double dx = hp.aimX - hp.teeX, dz = hp.aimZ - hp.teeZ, len = std::hypot(dx, dz);
        double cs = dx / len, sn = dz / len;
        double hl = h.teeLength / 2, hw = h.teeWidth / 2, round = 1.2;
        // With teeLength 9 the centre lies 2 yards ahead of the mark, leaving 2.5 yards of pad
        // behind it and 6.5 in front.
        Point c{hp.teeX + cs * (hl - 2.5), hp.teeZ + sn * (hl - 2.5)};  // the tee mark near the back
        return [=](Point p) {
            double px = p.x - c.x, pz = p.z - c.z;
            double u = std::abs(px * cs + pz * sn) - (hl - round), v = std::abs(-px * sn + pz * cs) - (hw - round);
            return std::hypot(std::max(u, 0.0), std::max(v, 0.0)) + std::min(std::max(u, v), 0.0) - round;
        };
    }

    Box teeArea(const Hole& h, double margin) const {
        const HolePoints& hp = holePoints(m_map.course, h.number - 1);
        double r = h.teeLength + margin;
        return {hp.teeX - r, hp.teeZ - r, hp.teeX + r, hp.teeZ + r};
    }

    Blob greenShape(const Hole& h) const {
        const HolePoints& hp = holePoints(m_map.course, h.number - 1);
        Blob g = h.green;
        g.centre = {hp.cupX + h.green.centre.x, hp.cupZ + h.green.centre.z};
        return g;
    }

    void roughAround(const Hole& h) {
        Box box;
        std::vector<float> d = pathDistance(h.fairway, h.rough + 3, box);
        double reach = wobbleReach(FAIRWAY_SWING) + wobbleReach(ROUGH_SWING);
        forCells(box, [&](size_t c, Point p) {
            if (below(d[c], h.rough, reach, [&] { return d[c] + fairwayWobble(p) < h.rough + edgeWobble(p, ROUGH_SWING, 14); }))
                f.ground[c] = Ground::Rough;
        });
        Blob g = greenShape(h);
        Outline gd = blob(g, h.greenWobble);
        double greenRough = h.rough * 0.9;
        forCells(blobBox(g, h.rough + 3), [&](size_t c, Point p) {
            if (below(gd.smooth(p), greenRough, gd.reach + wobbleReach(1.5), [&] { return gd(p) < greenRough + edgeWobble(p, 1.5, 14); }))
                f.ground[c] = Ground::Rough;
        });
        Distance td = teeBox(h);
        forCells(teeArea(h, 6), [&](size_t c, Point p) {
            if (td(p) < 3.5) f.ground[c] = Ground::Rough;
        });
    }

    void fairway(const Hole& h) {
        Box box;
        std::vector<float> d = pathDistance(h.fairway, 3, box);
        double reach = wobbleReach(FAIRWAY_SWING);
        forCells(box, [&](size_t c, Point p) {
            if (below(d[c], 0, reach, [&] { return d[c] + fairwayWobble(p) < 0; })) f.ground[c] = Ground::Fairway;
        });
    }

    // The green: painted, and the land under it and around it eased onto
    // the green's own gently tilted plane.
    void green(const Hole& h) {
        const HolePoints& hp = holePoints(m_map.course, h.number - 1);
        Blob g = greenShape(h);
        Outline gd = blob(g, h.greenWobble);
        double top = landHeight({double(hp.cupX), double(hp.cupZ)}) + 0.25;
        int8_t index = int8_t(f.greenTop.size());
        f.greenTop.push_back(top);
        forCells(blobBox(g, 14), [&](size_t c, Point p) {
            double d = gd.within(p, 0, 12);
            double plane = top + (h.tiltX * (p.x - hp.cupX) + h.tiltZ * (p.z - hp.cupZ)) / 10;
            for (const Hill& b : h.breaks)
                plane += b.height * (1 - smoothstep(0, b.radius, std::hypot(p.x - hp.cupX - b.a.x, p.z - hp.cupZ - b.a.z)));
            double w = 1 - smoothstep(0, 12, d);
            f.height[c] = float(f.height[c] + (plane - f.height[c]) * w);
            if (d < 0) {
                f.ground[c] = Ground::Green;
                f.body[c] = -1;
                f.green[c] = index;
            } else if (w > f.ease[c]) {
                f.easedTo[c] = index;
                f.ease[c] = float(w);
            }
        });
    }

    void bunkers(const Hole& h) {
        for (const Blob& b : h.bunkers) {
            Outline bd = blob(b, 1.0);
            forCells(blobBox(b, 3), [&](size_t c, Point p) {
                double d = bd.within(p, -2.5, 0);
                if (d < 0) {
                    f.ground[c] = Ground::Sand;
                    f.body[c] = -1;
                    f.height[c] -= float(0.8 * smoothstep(0, 2.5, -d));
                }
            });
        }
    }

    // Water lies flat below its lowest bank; the banks run down to it,
    // ending this many yards from the water's edge.
    static constexpr double BANK = 10;
    void water(const Pond& pond, int index) {
        Box box;
        // The distances are found once, in the box's order, for both passes.
        std::vector<double> distances = pond.sea > 0 ? seaDistances(pond, box) : pondDistances(pond, box);
        double level = 1e9;
        size_t next = 0;
        forCells(box, [&](size_t c, Point) {
            if (distances[next++] < 1) level = std::min(level, double(f.height[c]));
        });
        level = std::max(0.5, level - pond.depth);
        f.waterLevel.push_back(level);
        next = 0;
        forCells(box, [&](size_t c, Point) {
            double dist = distances[next++];
            if (dist < 0) {
                f.ground[c] = Ground::Water;
                f.body[c] = int8_t(index);
                f.height[c] = float(level);
            } else if (dist < BANK) {
                double w = smoothstep(0, BANK, dist);
                f.height[c] = float(level + 0.15 + (f.height[c] - level - 0.15) * w);
            }
        });
    }

    // The sea along the map's edges, its shore wobbling: the box is the
    // whole map, its rows found with one row of shore noise each. Cells
    // farther from the map's edge than the shore and its banks can reach
    // need no noise: they are given the distance of the unwobbled shore,
    // as far beyond the banks as the real one.
    std::vector<double> seaDistances(const Pond& pond, Box& box) const {
        constexpr double SHORE_SIZE = 45;  // yards across a bay
        constexpr int SHORE_OCTAVES = 3;
        box = {0, 0, MAP_SIZE, MAP_SIZE};
        double reach = pond.sea * (1 + 0.6 * std::abs(m_map.wobble)) + BANK + 1;
        // The columns within reach of the west and of the east edge.
        int west = std::min(f.n, int(reach / f.cell) + 1), east = std::max(west, f.n - west);
        std::vector<double> xs = columnCentres(), shore(xs.size()), d;
        d.reserve(f.ground.size());
        for (int j = 0; j < f.n; j++) {
            double z = centre(0, j).z;
            if (std::min(z, MAP_SIZE - z) < reach) {
                m_edgeNoise.row(xs.data(), xs.size(), z, SHORE_SIZE, SHORE_OCTAVES, shore.data());
            } else {
                m_edgeNoise.row(xs.data(), size_t(west), z, SHORE_SIZE, SHORE_OCTAVES, shore.data());
                m_edgeNoise.row(xs.data() + east, size_t(f.n - east), z, SHORE_SIZE, SHORE_OCTAVES, shore.data() + east);
            }
            for (int i = 0; i < f.n; i++) {
                Point p = centre(i, j);
                double edge = std::min(std::min(p.x, MAP_SIZE - p.x), std::min(p.z, MAP_SIZE - p.z));
                d.push_back(edge - pond.sea * (1 + (edge < reach ? 0.6 * m_map.wobble * shore[size_t(i)] : 0)));
            }
        }
        return d;
    }

    // A creek along its path, or a pond.
    std::vector<double> pondDistances(const Pond& pond, Box& box) {
        std::vector<float> creek;
        Outline d;
        if (!pond.path.empty()) {
            creek = pathDistance(pond.path, 12, box);
            d = wobbly([&](Point p) {
                int i = std::clamp(int(p.x / f.cell), 0, f.n - 1), j = std::clamp(int(p.z / f.cell), 0, f.n - 1);
                return double(creek[size_t(f.index(i, j))]);
            }, 0.8, 10);
        } else {
            d = blob(pond.shape, 2.0);
            box = blobBox(pond.shape, 12);
        }
        std::vector<double> distances;
        forCells(box, [&](size_t, Point p) { distances.push_back(d.within(p, 0, BANK)); });
        return distances;
    }

    // The tee box: fairway turf on a level pad a little above the land.
    void tee(const Hole& h) {
        const HolePoints& hp = holePoints(m_map.course, h.number - 1);
        Distance td = teeBox(h);
        // Uses the land before any easing, so water and greens nearby leave the pad's height
        // alone.
        double top = landHeight({double(hp.teeX), double(hp.teeZ)}) + 0.35;
        forCells(teeArea(h, 8), [&](size_t c, Point p) {
            double d = td(p);
            double w = 1 - smoothstep(0, 5, d);
            f.height[c] = float(f.height[c] + (top - f.height[c]) * w);
            if (d < 0) {
                f.ground[c] = Ground::Fairway;
                f.body[c] = -1;
            }
        });
    }

    const Map& m_map;
    Noise m_noise;
    Noise m_edgeNoise;
    Field f;
};

}  // namespace

// cellsPerYard must be at least 1, as the painter divides by it. The painter keeps a reference to
// map, which has to last for this call.
Field rasterise(const Map& map, int cellsPerYard) { return Painter(map, cellsPerYard).run(); }

}  // namespace course
