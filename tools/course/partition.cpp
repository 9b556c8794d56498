/*
 * Turns the grid of labels into boundary lines, each stored once with the labels of both its
 * sides, then rounds off their stair steps and drops the points that no longer matter. The calls
 * must come in that order: smoothing takes the point spacing from a chain's first two points and
 * relies on it being even, which simplifying destroys. An open chain's two end points never move
 * in either step, so open chains that meet at a corner still meet there afterwards.
 */
#include "partition.h"

#include <cmath>

namespace course {

namespace {

// Boundaries run along the cell grid's lines: vertical pieces V(i, j) from
// corner (i, j) to (i, j + 1), horizontal pieces H(i, j) from (i, j) to (i + 1, j).
class Tracer {
public:
    explicit Tracer(const LevelMap& m)
        : m_m(m), n(m.n), m_vSeen(size_t(n + 1) * n, false), m_hSeen(size_t(n) * (n + 1), false) {}

    std::vector<Chain> run() {
        // Junctions go first: a walk begun in the middle of a chain would cut it there, and
        // smoothing would then hold that chance point fixed as an end.
        for (int j = 0; j <= n; j++)
            for (int i = 0; i <= n; i++)
                if (isJunction(i, j))
                    for (int dir = 0; dir < 4; dir++)
                        if (hasPiece(i, j, dir) && !seen(i, j, dir)) walk(i, j, dir);
        // What is left are closed loops without a junction.
        for (int j = 0; j <= n; j++)
            for (int i = 0; i <= n; i++)
                for (int dir = 0; dir < 4; dir++)
                    if (hasPiece(i, j, dir) && !seen(i, j, dir)) walk(i, j, dir);
        return std::move(m_chains);
    }

private:
    enum { Up, Down, Left, Right };

    uint16_t cell(int i, int j) const {
        // Beyond the grid counts as a region of its own, which is what makes the map's frame a
        // boundary too.
        if (i < 0 || j < 0 || i >= n || j >= n) return OUTSIDE;
        return m_m.label[size_t(j) * n + i];
    }

    // The cells on the two sides of the piece leaving corner (i, j) in
    // direction dir: fill0 on the side (dz, -dx), fill1 on the other.
    void sides(int i, int j, int dir, uint16_t& fill0, uint16_t& fill1) const {
        // Walking a piece the other way swaps its fills: Down from (3, 5) has cell (3, 5) as fill0
        // and (2, 5) as fill1, Up from (3, 6) the reverse.
        switch (dir) {
            case Down: fill0 = cell(i, j), fill1 = cell(i - 1, j); break;
            case Up: fill0 = cell(i - 1, j - 1), fill1 = cell(i, j - 1); break;
            case Right: fill0 = cell(i, j - 1), fill1 = cell(i, j); break;
            default: fill0 = cell(i - 1, j), fill1 = cell(i - 1, j - 1); break;
        }
    }

    bool hasPiece(int i, int j, int dir) const {
        if ((dir == Up && j == 0) || (dir == Down && j == n) || (dir == Left && i == 0) || (dir == Right && i == n))
            return false;
        uint16_t a, b;
        sides(i, j, dir, a, b);
        return a != b;
    }

    // Both directions along a piece share one flag: Right from (2, 0) and Left from (3, 0) give
    // the same index. Ask hasPiece first, since a direction leading off the grid has no flag.
    std::vector<bool>::reference seen(int i, int j, int dir) {
        switch (dir) {
            case Up: return m_vSeen[size_t(j - 1) * (n + 1) + i];
            case Down: return m_vSeen[size_t(j) * (n + 1) + i];
            case Left: return m_hSeen[size_t(j) * n + i - 1];
            default: return m_hSeen[size_t(j) * n + i];
        }
    }

    int degree(int i, int j) const {
        int d = 0;
        for (int dir = 0; dir < 4; dir++) d += hasPiece(i, j, dir);
        return d;
    }

    // Chains end where three or more pieces meet, where two cross
    // diagonally, and at the frame's corners, which must stay sharp.
    bool isJunction(int i, int j) const {
        // Going round the four cells of a corner, the label cannot change just once, so the degree
        // is 0, 2, 3 or 4 and a boundary has no dead ends.
        int d = degree(i, j);
        bool frameCorner = (i == 0 || i == n) && (j == 0 || j == n);
        return d > 2 || (d == 2 && frameCorner);
    }

    static void step(int& i, int& j, int dir) {
        if (dir == Up) j--;
        else if (dir == Down) j++;
        else if (dir == Left) i--;
        else i++;
    }

    // Relies on the enum's order: Up and Down are 0 and 1, Left and Right 2 and 3, so flipping the
    // lowest bit reverses the direction.
    static int opposite(int dir) { return dir ^ 1; }

    void walk(int i0, int j0, int dir) {
        Chain c;
        // Set once for the whole chain: a corner with two pieces touches only two labels, so the
        // sides cannot change before the next junction.
        sides(i0, j0, dir, c.fill0, c.fill1);
        double s = m_m.cell;
        int i = i0, j = j0;
        c.points.push_back({i * s, j * s});
        for (;;) {
            seen(i, j, dir) = true;
            step(i, j, dir);
            c.points.push_back({i * s, j * s});
            if ((i == i0 && j == j0) || isJunction(i, j)) break;
            int from = opposite(dir);
            // The corner is no junction, so exactly one piece besides the one just walked leaves
            // it.
            for (int d = 0; d < 4; d++)
                if (d != from && hasPiece(i, j, d)) dir = d;
        }
        m_chains.push_back(std::move(c));
    }

    const LevelMap& m_m;
    int n;
    std::vector<bool> m_vSeen, m_hSeen;
    std::vector<Chain> m_chains;
};

bool isClosed(const Chain& c) { return c.points.size() > 2 && c.points.front() == c.points.back(); }

void smoothOne(Chain& c, const std::vector<double>& w) {
    std::vector<Vec2>& p = c.points;
    int k = int(w.size()) - 1;
    bool closed = isClosed(c);
    // A loop stores its first point again at the end; leaving the copy out keeps that point from
    // being weighted twice.
    int count = closed ? int(p.size()) - 1 : int(p.size());
    std::vector<Vec2> out = p;
    for (int a = 0; a < count; a++) {
        // An open chain's window shrinks towards its fixed ends, evenly on
        // both sides so that the ends do not pull the curve aside.
        int reach = closed ? k : std::min(k, std::min(a, count - 1 - a));
        if (reach == 0) continue;
        double sx = 0, sz = 0, sw = 0;
        for (int m = -reach; m <= reach; m++) {
            int b = a + m;
            // The second remainder brings negative indices back into range: with 10 points, -3
            // becomes 7.
            if (closed) b = (b % count + count) % count;
            double wm = w[size_t(std::abs(m))];
            sx += wm * p[size_t(b)].x;
            sz += wm * p[size_t(b)].z;
            sw += wm;
        }
        // Results go to a copy, so later points still average the unsmoothed neighbours.
        out[size_t(a)] = {sx / sw, sz / sw};
    }
    if (closed) out.back() = out.front();
    p = out;
}

double distanceToLine(Vec2 p, Vec2 a, Vec2 b) {
    double dx = b.x - a.x, dz = b.z - a.z, l = std::hypot(dx, dz);
    if (l == 0) return std::hypot(p.x - a.x, p.z - a.z);
    double t = ((p.x - a.x) * dx + (p.z - a.z) * dz) / (l * l);
    // Beyond either end of the segment the nearest end counts, so a point where the chain doubles
    // back past its chord is not taken for being on it.
    if (t < 0) return std::hypot(p.x - a.x, p.z - a.z);
    if (t > 1) return std::hypot(p.x - b.x, p.z - b.z);
    return std::abs((p.x - a.x) * dz - (p.z - a.z) * dx) / l;
}

void douglasPeucker(const std::vector<Vec2>& p, size_t a, size_t b, double tol, std::vector<bool>& keep) {
    if (b <= a + 1) return;
    double worst = -1;
    size_t at = a;
    for (size_t k = a + 1; k < b; k++) {
        double d = distanceToLine(p[k], p[a], p[b]);
        if (d > worst) {
            worst = d;
            at = k;
        }
    }
    // With all points between a and b within the tolerance, the straight line replaces them.
    // Otherwise the farthest one stays and both halves are tested again.
    if (worst <= tol) return;
    keep[at] = true;
    douglasPeucker(p, a, at, tol, keep);
    douglasPeucker(p, at, b, tol, keep);
}

}  // namespace

std::vector<Chain> traceChains(const LevelMap& levels) { return Tracer(levels).run(); }

void smoothChains(std::vector<Chain>& chains, double sigma) {
    for (Chain& c : chains) {
        // Traced points lie one cell apart along a chain.
        double spacing = std::hypot(c.points[1].x - c.points[0].x, c.points[1].z - c.points[0].z);
        double sp = sigma / spacing;
        std::vector<double> w;
        // Weights stop at three sigmas: sigma 0.7 on quarter-yard cells gives sp = 2.8 and nine
        // weights, for offsets 0 to 8. The two passes together smooth about as much as one of 1.4
        // times the sigma.
        for (int m = 0; m <= int(3 * sp); m++) w.push_back(std::exp(-m * m / (2 * sp * sp)));
        smoothOne(c, w);
        smoothOne(c, w);
    }
}

void simplifyChains(std::vector<Chain>& chains, double tolerance) {
    for (Chain& c : chains) {
        std::vector<Vec2>& p = c.points;
        std::vector<bool> keep(p.size(), false);
        keep.front() = keep.back() = true;
        if (isClosed(c)) {
            // Split a loop at its point farthest from the start.
            size_t far = 0;
            double best = -1;
            for (size_t k = 0; k < p.size(); k++) {
                double d = std::hypot(p[k].x - p[0].x, p[k].z - p[0].z);
                if (d > best) best = d, far = k;
            }
            // A loop's first and last points coincide, so they span no line to measure against;
            // the two halves each get a real one.
            keep[far] = true;
            douglasPeucker(p, 0, far, tolerance, keep);
            douglasPeucker(p, far, p.size() - 1, tolerance, keep);
        } else {
            douglasPeucker(p, 0, p.size() - 1, tolerance, keep);
        }
        std::vector<Vec2> out;
        for (size_t k = 0; k < p.size(); k++)
            if (keep[k]) out.push_back(p[k]);
        p = out;
    }
}

}  // namespace course
