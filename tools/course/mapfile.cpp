#include "mapfile.h"

#include <algorithm>
#include <cmath>

namespace course {

namespace {

struct Twips {
    int x, y;
};

Twips twips(Vec2 p) { return {int(std::lround(p.x * TWIPS_PER_YARD)), int(std::lround(p.z * TWIPS_PER_YARD))}; }

Twips crossing(Twips a, Twips b, int y) {
    double t = double(y - a.y) / (b.y - a.y);
    return {int(std::lround(a.x + t * (b.x - a.x))), y};
}

bool onEastEdge(const Chain& c) {
    for (const Vec2& p : c.points)
        if (p.x != 512) return false;
    return true;
}

// The game's polygon gives each pixel row the edges that reach the row's
// lower line, each recorded by where the edge starts in the row and how far
// it runs sideways to that line, kept in the order of those starts. So that
// the record is exact and the order right, every chain is cut where it
// crosses a row line, and everything between two row lines becomes one
// straight edge. The chains' turning points (the tops and bottoms of
// shapes) and ends are kept, or with snapTurns moved onto the nearest row
// line, so that each edge runs from one row line to the next, or along one.
std::vector<Twips> rowExact(const std::vector<Twips>& points, bool snapTurns) {
    const int step = TWIPS_PER_YARD;
    std::vector<Twips> cut{points.front()};
    for (size_t k = 1; k < points.size(); k++) {
        Twips a = points[k - 1], b = points[k];
        int lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        int first = lo / step + 1, last = (hi - 1) / step;
        if (a.y < b.y)
            for (int r = first; r <= last; r++) cut.push_back(crossing(a, b, r * step));
        else
            for (int r = last; r >= first; r--) cut.push_back(crossing(a, b, r * step));
        cut.push_back(b);
    }
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    auto anchor = [&](size_t k) {
        if (k == 0 || k + 1 == cut.size() || cut[k].y % step == 0) return true;
        int before = sign(cut[k].y - cut[k - 1].y), after = sign(cut[k + 1].y - cut[k].y);
        return before != after;
    };
    std::vector<Twips> out;
    for (size_t k = 0; k < cut.size(); k++) {
        if (!anchor(k)) continue;
        Twips p = cut[k];
        if (snapTurns) p.y = int(std::lround(double(p.y) / step)) * step;
        if (out.empty() || p.x != out.back().x || p.y != out.back().y) out.push_back(p);
    }
    return out;
}

}  // namespace

MapShape buildShape(const std::vector<Chain>& chains, const std::vector<Level>& levels, bool snapTurns) {
    MapShape out;
    for (const Level& l : levels) out.shape.addFill(fillColor(l));
    for (const Chain& c : chains) {
        int f0 = c.fill0 == OUTSIDE ? 0 : c.fill0 + 1;
        int f1 = c.fill1 == OUTSIDE ? 0 : c.fill1 + 1;
        // The game's polygon clamps crossings on the east edge into the last
        // sixteenth of the map, where "no fill" would dent the height map:
        // the east edge closes its regions without changing colour.
        if (onEastEdge(c)) f0 = f1 = std::max(f0, f1);
        std::vector<Twips> points{twips(c.points.front())};
        for (size_t k = 1; k < c.points.size(); k++) {
            Twips p = twips(c.points[k]);
            if (p.x != points.back().x || p.y != points.back().y) points.push_back(p);
        }
        if (points.size() < 2) continue;
        std::vector<Twips> exact = rowExact(points, snapTurns);
        if (exact.size() < 2) continue;
        out.shape.moveTo(exact[0].x, exact[0].y);
        out.shape.setFills(f0, f1);
        for (size_t k = 1; k < exact.size(); k++) out.shape.lineTo(exact[k].x, exact[k].y);
        out.edges += int(exact.size()) - 1;
    }
    return out;
}

}  // namespace course
