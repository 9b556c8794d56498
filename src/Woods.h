// The trees and plants that stand in a map's woods (its patch ground: the
// parkland's woodland, the desert's scrub, the mountain's heather). They are
// scattered once when the map is loaded, from the map alone, so that every
// run puts them in the same places: one candidate to a cell of a grid, moved
// about the cell by a hash of the cell, kept only where the woods reach a
// little way round its foot and no other tree stands too near.
//
// Positions are map pixels (yards) in 17.15; sizes are 17.15 yards tall.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime.h"

class VpolyTerrain;

class Woods : public Object {
public:
    struct Tree {
        int x, z;
        int picture;
        int size;
    };
    // A place kept clear of trees (a tee or a cup), with its radius.
    struct Clearing {
        int x, z, radius;
    };

    // Scatters the trees over the woods of map for course (0..2); clears the
    // old ones first. A map without woods has none.
    void scatter(VpolyTerrain& map, int course, const std::vector<Clearing>& clearings);
    const std::vector<Tree>& trees() const { return m_trees; }

    static constexpr int CELL = 10 << 15;     // the grid's cell side
    static constexpr int SPACING = 7 << 15;   // no two trees nearer than this
    static constexpr int ROOTS = 5 << 14;     // woods all round the foot this far
    static constexpr int MOST_TREES = 700;    // at most this many on a map
    // No tree this near a tee or a cup.
    static constexpr int TEE_CLEARING = 8 << 15;
    static constexpr int CUP_CLEARING = 12 << 15;
    // How near the camera a tree is still drawn (a sprite's nearest) when
    // the camera stands this far behind the ball: none between the camera
    // and the golfer, nor beside the golfer.
    static constexpr int nearest(int cameraBehindBall) { return cameraBehindBall + 32768; }

private:
    bool standsInWoods(VpolyTerrain& map, int x, int z) const;
    bool inClearing(int x, int z, const std::vector<Clearing>& clearings) const;
    bool crowded(int x, int z, int cellX, int cellZ) const;
    Tree plant(int course, int x, int z, uint32_t seed) const;
    // seeds: a hash of each tree's cell, in the trees' order.
    void thin(const std::vector<uint32_t>& seeds);

    std::vector<Tree> m_trees;
    std::vector<int> m_cellTree;  // per grid cell: index into m_trees, or -1
    int m_cells = 0;              // cells along a side
};
