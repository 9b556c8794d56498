/*
 * Splits each row into runs of equal labels, links touching runs of neighbouring rows in a
 * union-find forest, then numbers the roots and groups the runs by region. The constructor does
 * all of this, and cells() only reads the finished tables.
 */
#include "regions.h"

#include <algorithm>

namespace course {

Regions::Regions(const std::vector<uint16_t>& label, int n) : m_n(n) {
    findRuns(label);
    number();
}

void Regions::findRuns(const std::vector<uint16_t>& label) {
    size_t above = 0;
    for (int j = 0; j < m_n; j++) {
        size_t row = m_runs.size();
        const uint16_t* cells = label.data() + size_t(j) * size_t(m_n);
        for (int i = 0; i < m_n;) {
            int start = i;
            while (++i < m_n && cells[i] == cells[start]) {
            }
            // Each run starts as its own root. Together a row's runs cover every column, which
            // keeps the search in joinRows within the row above.
            m_parent.push_back(m_runs.size());
            m_runs.push_back({j, start, i});
        }
        if (j > 0) joinRows(label, above, row, m_runs.size());
        above = row;
    }
}

// Joins each run of a row to the runs of one label in the row above that
// share a column with it.
void Regions::joinRows(const std::vector<uint16_t>& label, size_t above, size_t row, size_t next) {
    auto labelOf = [&](const Run& r) { return label[size_t(r.row) * size_t(m_n) + size_t(r.start)]; };
    size_t a = above;
    // Runs ending at or before this start share no column with it, at most a corner. The index
    // stays on the first overlapping run, because a wide run above may also meet the next run of
    // this row.
    for (size_t r = row; r < next; r++) {
        while (m_runs[a].end <= m_runs[r].start) a++;
        for (size_t k = a; k < row && m_runs[k].start < m_runs[r].end; k++) {
            if (labelOf(m_runs[k]) != labelOf(m_runs[r])) continue;
            size_t x = root(k), y = root(r);
            if (x != y) m_parent[std::max(x, y)] = std::min(x, y);
        }
    }
}

size_t Regions::root(size_t run) {
    while (m_parent[run] != run) {
        // Halves the path while climbing, so later lookups are shorter.
        m_parent[run] = m_parent[m_parent[run]];
        run = m_parent[run];
    }
    return run;
}

// A region's root is its first run (joins keep the earlier run as the
// root), so numbering roots in run order numbers regions by first cell.
void Regions::number() {
    std::vector<size_t> region(m_runs.size());
    std::vector<size_t> runsOf;
    for (size_t r = 0; r < m_runs.size(); r++) {
        size_t top = root(r);
        if (top == r) {
            region[r] = runsOf.size();
            runsOf.push_back(0);
            m_cells.push_back(0);
        } else {
            // The root is an earlier run, so its region number is already set.
            region[r] = region[top];
        }
        runsOf[region[r]]++;
        m_cells[region[r]] += size_t(m_runs[r].end - m_runs[r].start);
    }
    // Groups of 3, 1 and 2 runs give 0, 3, 4, 6. The extra entry ends the last group and makes
    // count() 0 for an empty grid.
    m_firstRun.assign(runsOf.size() + 1, 0);
    for (size_t g = 0; g < runsOf.size(); g++) m_firstRun[g + 1] = m_firstRun[g] + runsOf[g];
    // Next free place in each group; taking runs in order keeps every group row by row.
    std::vector<size_t> fill(m_firstRun.begin(), m_firstRun.end() - 1);
    m_byRegion.resize(m_runs.size());
    for (size_t r = 0; r < m_runs.size(); r++) m_byRegion[fill[region[r]]++] = r;
}

std::vector<size_t> Regions::cells(size_t region) const {
    std::vector<size_t> out;
    for (size_t k = m_firstRun[region]; k < m_firstRun[region + 1]; k++) {
        const Run& r = m_runs[m_byRegion[k]];
        for (int i = r.start; i < r.end; i++) out.push_back(size_t(r.row) * size_t(m_n) + size_t(i));
    }
    return out;
}

}  // namespace course
