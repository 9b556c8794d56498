#include "levels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "GroundClass.h"
#include "regions.h"

namespace course {

namespace {

constexpr double UNITS_PER_YARD = 8;  // one height value is an eighth of a yard

int clampValue(long v) { return int(std::clamp(v, 1L, 255L)); }

// std::lround without the call, for the lookups made at every cell of the
// map: the whole part, and one more away from zero where the rest is a half
// or more (the rest of a double less its whole part is exact).
long nearestWhole(double x) {
    long whole = long(x);
    double rest = x - double(whole);
    return whole + (rest >= 0.5) - (rest <= -0.5);
}

// Round a green on its own steps the land eased onto its plane moves with
// it, by as much as it is eased: the banks meet the green on the cup's
// level instead of half a level of the land above or below it.
bool easedOntoGreen(const Field& f, size_t c) {
    return f.greenStep > 0 && f.easedTo[c] >= 0;
}

// The heights the land is cut at, in height units, lowest first, with
// tables from quarter units to the nearest of them and to its height value
// (the cut looks up every cell of the map once for each ladder it tries).
class Ladder {
public:
    explicit Ladder(std::vector<double> rungs) : m_rungs(std::move(rungs)) {
        m_nearest.resize(QUARTERS);
        m_value.resize(QUARTERS);
        size_t k = 0;
        for (int q = 0; q < QUARTERS; q++) {
            double u = q / 4.0;
            while (k + 1 < m_rungs.size() && std::abs(m_rungs[k + 1] - u) <= std::abs(m_rungs[k] - u)) k++;
            m_nearest[size_t(q)] = m_rungs[k];
            m_value[size_t(q)] = clampValue(std::lround(m_rungs[k]));
        }
    }
    double nearest(double units) const { return m_nearest[quarter(units)]; }
    // The height value of the nearest rung.
    int valueNear(double units) const { return m_value[quarter(units)]; }
    int valueAtQuarter(size_t q) const { return m_value[q]; }

    static constexpr int QUARTERS = 256 * 4;
    static size_t quarter(double units) { return size_t(std::clamp(nearestWhole(units * 4), 0L, long(QUARTERS - 1))); }
    double finest() const { return spacing([](double a, double b) { return std::min(a, b); }, 1e9); }
    double coarsest() const { return spacing([](double a, double b) { return std::max(a, b); }, 0); }

    static Ladder even(double step) {
        std::vector<double> r;
        for (double u = 0; u <= 256; u += step) r.push_back(u);
        return Ladder(r);
    }

private:
    template <class Pick>
    double spacing(Pick pick, double start) const {
        double v = start;
        for (size_t k = 1; k < m_rungs.size(); k++) v = pick(v, m_rungs[k] - m_rungs[k - 1]);
        return v / UNITS_PER_YARD;
    }
    std::vector<double> m_rungs;
    std::vector<double> m_nearest;
    std::vector<int> m_value;
};

// What counting the levels of a ladder needs of a field, gathered once for
// all the ladders tried: the pairs of ground kind and height in quarter units
// that the plain cells hold, the pairs of ground kind and level that the
// water holds (a body keeps its own level), and the cells that shift with
// the ladder (a green, and on greens of their own steps the land eased
// round them).
struct CellPairs {
    explicit CellPairs(const Field& f)
        : plain(size_t(GROUND_KINDS) * Ladder::QUARTERS, false), water(size_t(GROUND_KINDS) * 256, false) {
        for (size_t c = 0; c < f.ground.size(); c++) {
            size_t kind = size_t(f.ground[c]);
            if (f.body[c] >= 0)
                water[kind * 256 + size_t(clampValue(std::lround(f.waterLevel[size_t(f.body[c])] * UNITS_PER_YARD)))] = true;
            else if ((f.ground[c] == Ground::Green && f.green[c] >= 0) || easedOntoGreen(f, c))
                shifting.push_back(c);
            else
                plain[kind * Ladder::QUARTERS + Ladder::quarter(f.height[c] * UNITS_PER_YARD)] = true;
        }
    }
    std::vector<bool> plain, water;
    std::vector<size_t> shifting;
};

class Cutter {
public:
    Cutter(const Field& f, const Ladder& ladder) : m_f(f), m_ladder(ladder) {
        m.n = f.n;
        m.cell = f.cell;
        m.finest = ladder.finest();
        m.coarsest = ladder.coarsest();
        m.label.assign(f.ground.size(), 0);
    }

    // Number of levels before any clean-up.
    size_t count(const CellPairs& cells) const {
        std::vector<bool> seen(cells.water);
        size_t n = size_t(std::count(seen.begin(), seen.end(), true));
        auto see = [&](size_t k) {
            if (!seen[k]) {
                seen[k] = true;
                n++;
            }
        };
        for (size_t kind = 0; kind < size_t(GROUND_KINDS); kind++)
            for (size_t q = 0; q < size_t(Ladder::QUARTERS); q++)
                if (cells.plain[kind * Ladder::QUARTERS + q]) see(kind * 256 + size_t(m_ladder.valueAtQuarter(q)));
        for (size_t c : cells.shifting) see(size_t(m_f.ground[c]) * 256 + size_t(valueAt(c)));
        return n;
    }

    LevelMap run() {
        assign();
        for (int pass = 0; pass < 2; pass++) majority();
        for (int pass = 0; pass < 3; pass++)
            if (!removeSpecks()) break;
        compact();
        return std::move(m);
    }

private:
    int valueAt(size_t c) const {
        if (m_f.body[c] >= 0) return clampValue(std::lround(m_f.waterLevel[size_t(m_f.body[c])] * UNITS_PER_YARD));
        double units = m_f.height[c] * UNITS_PER_YARD;
        if (m_f.ground[c] == Ground::Green && m_f.green[c] >= 0) {
            if (m_f.greenStep > 0) return greenValue(m_f.green[c], units);
            units += greenShift(m_f.green[c]);
        } else if (easedOntoGreen(m_f, c)) {
            units += greenShift(m_f.easedTo[c]) * m_f.ease[c];
        }
        return m_ladder.valueNear(units);
    }

    // On its own finer steps a green's tilt shows even where the land's
    // levels are far apart. The steps are counted from the level of the land
    // nearest the cup, as greenShift places it: the ground round the cup
    // stays flat and meets the land round the green on one of its levels.
    int greenValue(int green, double units) const {
        double top = m_f.greenTop[size_t(green)] * UNITS_PER_YARD, step = m_f.greenStep * UNITS_PER_YARD;
        return clampValue(std::lround(m_ladder.nearest(top) + std::round((units - top) / step) * step));
    }

    // A green is raised or lowered by up to half a step so that its cup lies
    // at a level's own height: the ground round the cup stays flat, and the
    // green's tilt shows only farther out.
    double greenShift(int green) const {
        double top = m_f.greenTop[size_t(green)] * UNITS_PER_YARD;
        return m_ladder.nearest(top) - top;
    }

    void assign() {
        std::vector<int> index(GROUND_KINDS * 256, -1);
        for (size_t c = 0; c < m.label.size(); c++) {
            Level l{m_f.ground[c], valueAt(c)};
            int& k = index[size_t(l.ground) * 256 + size_t(l.value)];
            if (k < 0) {
                k = int(m.levels.size());
                m.levels.push_back(l);
            }
            m.label[c] = uint16_t(k);
        }
    }

    // Cells outvoted by six or more of their eight neighbours join them:
    // no single-cell teeth or one-cell slivers along the boundaries.
    void majority() {
        int n = m.n;
        std::vector<uint16_t> out = m.label;
        for (int j = 1; j < n - 1; j++) {
            for (int i = 1; i < n - 1; i++) {
                size_t c = size_t(j) * n + i;
                // Six of eight agreeing include one of the first three (the
                // row above); the cell's own label needs no count, so a cell
                // whose row above is all its own stays.
                const uint16_t* above = &m.label[c - size_t(n)];
                uint16_t own = m.label[c];
                if (above[-1] == own && above[0] == own && above[1] == own) continue;
                uint16_t votes[8];
                int k = 0;
                for (int dj = -1; dj <= 1; dj++)
                    for (int di = -1; di <= 1; di++)
                        if (di || dj) votes[k++] = m.label[c + dj * n + di];
                for (int a = 0; a < 3; a++) {
                    if (votes[a] == own) continue;
                    if (std::count(votes, votes + 8, votes[a]) >= 6) {
                        out[c] = votes[a];
                        break;
                    }
                }
            }
        }
        m.label.swap(out);
    }

    // Regions smaller than a few square yards are merged into the neighbour
    // they share the longest border with, in the order of their first cell.
    // Returns whether any was merged.
    bool removeSpecks() {
        size_t minCells = size_t(4.0 / (m.cell * m.cell));
        Regions regions(m.label, m.n);
        bool merged = false;
        for (size_t r = 0; r < regions.count(); r++) {
            if (regions.cellCount(r) >= minCells) continue;
            std::vector<size_t> cells = regions.cells(r);
            std::map<uint16_t, int> border = borderOf(cells);
            if (border.empty()) continue;
            uint16_t best = std::max_element(border.begin(), border.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
            for (size_t c : cells) m.label[c] = best;
            merged = true;
        }
        return merged;
    }

    // How many cell sides of a region meet each other label.
    std::map<uint16_t, int> borderOf(const std::vector<size_t>& cells) const {
        int n = m.n;
        uint16_t l = m.label[cells.front()];
        std::map<uint16_t, int> border;
        for (size_t c : cells) {
            int i = int(c % size_t(n)), j = int(c / size_t(n));
            const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; k++) {
                int a = i + di[k], b = j + dj[k];
                if (a < 0 || b < 0 || a >= n || b >= n) continue;
                uint16_t other = m.label[size_t(b) * size_t(n) + size_t(a)];
                if (other != l) border[other]++;
            }
        }
        return border;
    }

    void compact() {
        std::vector<int> used(m.levels.size(), -1);
        std::vector<Level> levels;
        for (uint16_t& l : m.label) {
            if (used[l] < 0) {
                used[l] = int(levels.size());
                levels.push_back(m.levels[l]);
            }
            l = uint16_t(used[l]);
        }
        m.levels = levels;
    }

    const Field& m_f;
    const Ladder& m_ladder;
    LevelMap m;
};

// How steep the land typically is at each height (units per yard, the
// median over dry ground), so that levels can be spaced closest where the
// land is gentlest and a level's band stays narrow everywhere.
std::vector<double> slopeByHeight(const Field& f) {
    std::vector<std::vector<float>> bins(256);
    int stride = 4;
    for (int j = stride; j < f.n - stride; j += stride)
        for (int i = stride; i < f.n - stride; i += stride) {
            size_t c = size_t(f.index(i, j));
            if (f.body[c] >= 0) continue;
            double gx = (f.height[c + size_t(stride)] - f.height[c - size_t(stride)]) / (2 * stride * f.cell);
            double gz = (f.height[c + size_t(stride) * size_t(f.n)] - f.height[c - size_t(stride) * size_t(f.n)]) /
                        (2 * stride * f.cell);
            int bin = std::clamp(int(f.height[c] * UNITS_PER_YARD), 0, 255);
            bins[size_t(bin)].push_back(float(std::hypot(gx, gz) * UNITS_PER_YARD));
        }
    std::vector<double> slope(256, -1);
    for (size_t b = 0; b < 256; b++) {
        if (bins[b].empty()) continue;
        std::nth_element(bins[b].begin(), bins[b].begin() + long(bins[b].size() / 2), bins[b].end());
        slope[b] = bins[b][bins[b].size() / 2];
    }
    // Heights with no land borrow the slope of the nearest height below, or
    // failing that above.
    for (size_t b = 1; b < 256; b++)
        if (slope[b] < 0) slope[b] = slope[b - 1];
    for (size_t b = 255; b-- > 0;)
        if (slope[b] < 0) slope[b] = slope[b + 1];
    return slope;
}

// Levels spaced so that each level's band is at most about `band` yards
// across wherever the land between two levels has its typical slope.
Ladder ladderFor(const std::vector<double>& slope, double band) {
    constexpr double FINEST = 2, COARSEST = 24;  // height units
    auto allowed = [&](double u) { return std::max(FINEST, band * slope[size_t(std::clamp(int(u), 0, 255))]); };
    std::vector<double> r;
    for (double u = 0; u <= 256;) {
        r.push_back(u);
        double gap = FINEST;
        while (gap < COARSEST) {
            double wider = gap + 0.25, limit = COARSEST;
            for (double h = u; h <= u + wider; h += 1) limit = std::min(limit, allowed(h));
            if (wider > limit) break;
            gap = wider;
        }
        u += gap;
    }
    return Ladder(r);
}

}  // namespace

uint32_t fillColor(Level level) {
    // The kind's own channel bytes, the height going into the channel it reads.
    const GroundClass& g = groundClass(level.ground);
    auto channel = [&](int c) { return uint32_t(c == GroundClass::HEIGHT ? level.value : c); };
    return 0xFF000000u | channel(g.red) << 16 | channel(g.green) << 8 | channel(g.blue);
}

LevelMap cutLevels(const Field& field, double stepYards) {
    if (stepYards > 0) {
        Ladder ladder = Ladder::even(stepYards * UNITS_PER_YARD);
        LevelMap m = Cutter(field, ladder).run();
        if (m.levels.size() > size_t(MAX_FILL_COLORS))
            throw BuildError("the relief needs " + std::to_string(m.levels.size()) + " fill colours at a step of " +
                             std::to_string(stepYards) + " yards, more than " + std::to_string(MAX_FILL_COLORS) +
                             ": raise 'step' or flatten the land");
        return m;
    }
    // The narrowest bands that fit: the more levels, the smoother the
    // slopes. Clean-up only removes levels, so ladders whose raw count is
    // far over are not worth a full cut.
    std::vector<double> slope = slopeByHeight(field);
    CellPairs cells(field);
    for (double band = 2; band <= 200; band *= 1.06) {
        Ladder ladder = ladderFor(slope, band);
        Cutter cutter(field, ladder);
        if (cutter.count(cells) > size_t(MAX_FILL_COLORS) + 4) continue;
        LevelMap m = cutter.run();
        if (m.levels.size() <= size_t(MAX_FILL_COLORS)) return m;
    }
    throw BuildError("the map needs more than " + std::to_string(MAX_FILL_COLORS) +
                     " fill colours even with levels 3 yards apart");
}

}  // namespace course
