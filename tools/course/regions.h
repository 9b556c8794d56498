// The connected regions of a labelled square grid: cells of one label that
// touch along a side. Found row by row as runs of one label, so that a map
// of a few broad bands costs one pass over its rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace course {

class Regions {
public:
    // label: n * n labels, row by row.
    Regions(const std::vector<uint16_t>& label, int n);

    // Regions are numbered in the order of their first cell, row by row.
    size_t count() const { return m_firstRun.size() - 1; }
    size_t cellCount(size_t region) const { return m_cells[region]; }
    // The cell indices of a region, row by row.
    std::vector<size_t> cells(size_t region) const;

private:
    struct Run {
        int row, start, end;  // cells start..end-1 of the row
    };
    void findRuns(const std::vector<uint16_t>& label);
    void joinRows(const std::vector<uint16_t>& label, size_t above, size_t row, size_t next);
    size_t root(size_t run);
    void number();

    int m_n;
    std::vector<Run> m_runs;
    std::vector<size_t> m_parent;    // per run: a run of the same region, up to its root
    std::vector<size_t> m_byRegion;  // run indices grouped by region, each group row by row
    std::vector<size_t> m_firstRun;  // per region: where its group starts in m_byRegion, and the end
    std::vector<size_t> m_cells;     // per region: its number of cells
};

}  // namespace course
