/*
 * Flattens a stack of overlapping coloured polygons into edges that each carry the fill on their
 * left and right. Polygons are clipped to the frame, rounded to whole units and kept in painting
 * order, later ones on top. Building cuts their sides wherever two meet, samples the topmost
 * colour just beside each piece and keeps the pieces where the two fills differ. The edge count is
 * set by building, so it has to be read afterwards.
 */
#include "PlanarMap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace swf {

namespace {

using IntPoint = PlanarMap::IntPoint;

struct Split {
    double t;  // position along the segment, 0..1
    IntPoint at;
};

struct Segment {
    IntPoint a, b;
    std::vector<Split> splits;
    int minX() const { return std::min(a.x, b.x); }
    int maxX() const { return std::max(a.x, b.x); }
    int minY() const { return std::min(a.y, b.y); }
    int maxY() const { return std::max(a.y, b.y); }
};

// The products are 64-bit because coordinate differences in the tens of thousands overflow an int:
// 50000 * 50000 is 2.5 billion.
int64_t cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; }

IntPoint rounded(double x, double y) { return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}; }

// Cuts a polygon to the square 0..size (Sutherland-Hodgman, one side at a time).
std::vector<Point> clipToFrame(const std::vector<Point>& polygon, double size) {
    std::vector<Point> out = polygon;
    for (int side = 0; side < 4; side++) {
        auto inside = [&](const Point& p) {
            switch (side) {
                case 0: return p.x >= 0;
                case 1: return p.x <= size;
                case 2: return p.y >= 0;
                default: return p.y <= size;
            }
        };
        // Called only when p and q lie on opposite sides of the edge, so the divisor is not zero.
        // With size 100, going from x = 80 to x = 120 gives t = 0.5 at the right edge.
        auto cut = [&](const Point& p, const Point& q) {
            double edge = side == 0 || side == 2 ? 0 : size;
            double t = side < 2 ? (edge - p.x) / (q.x - p.x) : (edge - p.y) / (q.y - p.y);
            return Point{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        };
        std::vector<Point> in;
        in.swap(out);
        for (size_t i = 0; i < in.size(); i++) {
            const Point& p = in[i];
            const Point& q = in[(i + 1) % in.size()];
            if (inside(p)) out.push_back(p);
            if (inside(p) != inside(q)) out.push_back(cut(p, q));
        }
    }
    return out;
}

bool boxesMeet(const Segment& s, const Segment& t) {
    return s.minX() <= t.maxX() && t.minX() <= s.maxX() && s.minY() <= t.maxY() && t.minY() <= s.maxY();
}

// Position of p along s (0 at a, 1 at b) when p lies on s's line.
double along(const Segment& s, const IntPoint& p) {
    // s must have a length, or this divides by zero; addRegion ensures it by dropping repeated
    // neighbouring points.
    double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    return ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / (dx * dx + dy * dy);
}

void splitCollinear(Segment& s, const Segment& t) {
    for (const IntPoint& p : {t.a, t.b}) {
        double u = along(s, p);
        // The ends themselves are skipped because build adds both ends of every segment.
        if (u > 0 && u < 1) s.splits.push_back({u, p});
    }
}

// Records where s and t cross, touch or overlap, on both.
void intersect(Segment& s, Segment& t) {
    int64_t rx = s.b.x - s.a.x, ry = s.b.y - s.a.y;
    int64_t sx = t.b.x - t.a.x, sy = t.b.y - t.a.y;
    int64_t qx = t.a.x - s.a.x, qy = t.a.y - s.a.y;
    int64_t denom = cross(rx, ry, sx, sy);
    if (denom == 0) {
        if (cross(qx, qy, rx, ry) != 0) return;
        splitCollinear(s, t);
        splitCollinear(t, s);
        return;
    }
    // The range test stays in integers and so is exact. For s from (0,0) to (10,0) and t from
    // (4,-2) to (4,6), denom is 80, tNum 32 and uNum 20: they cross at 0.4 along s and 0.25 along
    // t, at (4,0).
    int64_t tNum = cross(qx, qy, sx, sy), uNum = cross(qx, qy, rx, ry);
    if (denom < 0) {
        denom = -denom;
        tNum = -tNum;
        uNum = -uNum;
    }
    if (tNum < 0 || tNum > denom || uNum < 0 || uNum > denom) return;
    double ts = double(tNum) / double(denom), us = double(uNum) / double(denom);
    // Both segments get the same rounded point, so their pieces still join there.
    IntPoint at = rounded(s.a.x + ts * double(rx), s.a.y + ts * double(ry));
    s.splits.push_back({ts, at});
    t.splits.push_back({us, at});
}

}  // namespace

void PlanarMap::addRegion(const std::vector<Point>& polygon, uint32_t argb) {
    Region r;
    r.argb = argb;
    for (const Point& p : clipToFrame(polygon, m_frame)) {
        IntPoint q = rounded(p.x, p.y);
        if (r.points.empty() || !(r.points.back() == q)) r.points.push_back(q);
    }
    while (r.points.size() > 1 && r.points.front() == r.points.back()) r.points.pop_back();
    if (r.points.size() < 3) return;
    r.minX = r.maxX = r.points[0].x;
    r.minY = r.maxY = r.points[0].y;
    for (const IntPoint& p : r.points) {
        r.minX = std::min(r.minX, p.x);
        r.maxX = std::max(r.maxX, p.x);
        r.minY = std::min(r.minY, p.y);
        r.maxY = std::max(r.maxY, p.y);
    }
    m_regions.push_back(std::move(r));
}

bool PlanarMap::contains(const Region& r, double x, double y) {
    if (x < r.minX || x > r.maxX || y < r.minY || y > r.maxY) return false;
    bool inside = false;
    size_t n = r.points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const IntPoint& p = r.points[i];
        const IntPoint& q = r.points[j];
        // Even-odd rule: each side crossing the ray from the point towards larger x flips the
        // answer. The half-open test in y counts a shared corner once and skips level sides, which
        // would divide by zero.
        if ((p.y > y) != (q.y > y) && x < q.x + (y - q.y) * double(p.x - q.x) / double(p.y - q.y)) inside = !inside;
    }
    return inside;
}

uint32_t PlanarMap::colorAt(Point p) const {
    // Searched from the last region added, so the topmost one wins; 0 means no region and becomes
    // fill 0.
    for (auto r = m_regions.rbegin(); r != m_regions.rend(); ++r) {
        if (contains(*r, p.x, p.y)) return r->argb;
    }
    return 0;
}

Shape PlanarMap::build() const {
    std::vector<Segment> segments;
    for (const Region& r : m_regions) {
        for (size_t i = 0; i < r.points.size(); i++) {
            segments.push_back({r.points[i], r.points[(i + 1) % r.points.size()], {}});
        }
    }
    for (size_t i = 0; i < segments.size(); i++) {
        for (size_t j = i + 1; j < segments.size(); j++) {
            if (boxesMeet(segments[i], segments[j])) intersect(segments[i], segments[j]);
        }
    }

    Shape shape;
    std::map<uint32_t, int> fills;
    auto fillOf = [&](uint32_t argb) {
        if (argb == 0) return 0;
        auto found = fills.find(argb);
        if (found != fills.end()) return found->second;
        return fills[argb] = shape.addFill(argb);
    };
    // Registering the colours up front numbers the fills in painting order, whatever order the
    // edges meet them in.
    for (const Region& r : m_regions) fillOf(r.argb);

    std::set<std::pair<int64_t, int64_t>> written;
    auto key = [](const IntPoint& p) { return (int64_t(p.x) << 32) | uint32_t(p.y); };
    // Clipping keeps points at 0 or above, so this pen matches none and the first edge written
    // starts with a move.
    IntPoint pen{-1, -1};
    int fill0 = -1, fill1 = -1;
    m_edgeCount = 0;
    for (Segment& s : segments) {
        s.splits.push_back({0, s.a});
        s.splits.push_back({1, s.b});
        std::sort(s.splits.begin(), s.splits.end(), [](const Split& x, const Split& y) { return x.t < y.t; });
        double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, length = std::hypot(dx, dy);
        for (size_t k = 0; k + 1 < s.splits.size(); k++) {
            const Split& from = s.splits[k];
            const Split& to = s.splits[k + 1];
            if (from.at == to.at) continue;
            int64_t a = key(from.at), b = key(to.at);
            // Regions sharing a border yield the same piece twice, perhaps in opposite directions;
            // ordering the two keys makes them equal.
            if (!written.insert({std::min(a, b), std::max(a, b)}).second) continue;
            // Sample just beside the middle of the piece, on the exact boundary line.
            double t = (from.t + to.t) / 2, eps = std::min(0.25, 0.05 * (to.t - from.t) * length);
            // (nx, ny) points left of the direction of travel, with y downwards. The offset is 5%
            // of the piece's length, at most a quarter unit: 0.1 for a piece 2 units long. This
            // keeps the samples close to their own piece.
            double mx = s.a.x + t * dx, my = s.a.y + t * dy, nx = dy / length * eps, ny = -dx / length * eps;
            int left = fillOf(colorAt({mx + nx, my + ny})), right = fillOf(colorAt({mx - nx, my - ny}));
            if (left == right) continue;
            if (!(pen == from.at)) shape.moveTo(from.at.x, from.at.y);
            if (left != fill0 || right != fill1) {
                shape.setFills(left, right);
                fill0 = left;
                fill1 = right;
            }
            shape.lineTo(to.at.x, to.at.y);
            pen = to.at;
            m_edgeCount++;
        }
    }
    return shape;
}

}  // namespace swf
