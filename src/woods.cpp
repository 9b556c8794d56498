#include "Woods.h"

#include <algorithm>

#include "GameCodes.h"
#include "VpolyTerrain.h"

namespace {

// What grows in the woods of each course: a picture, its least and greatest
// height (17.15 yards) and its share of the course's trees in 256ths.
struct Growth {
    int course, picture, least, most, share;
};
constexpr Growth kGrowth[] = {
    // Parkland: oaks, with a spruce here and there.
    {0, Picture::Oak, 147456, 212992, 208},
    {0, Picture::Spruce, 147456, 196608, 48},
    // Desert: agaves between the saguaros.
    {1, Picture::Saguaro, 114688, 180224, 96},
    {1, Picture::Agave, 40960, 65536, 160},
    // Mountain: spruces of every age.
    {2, Picture::Spruce, 131072, 212992, 256},
};

// One cell in eight is a clearing.
constexpr uint32_t kClearingShare = 32;

// A well-mixed 32-bit hash of a cell and a purpose.
uint32_t mix(uint32_t a, uint32_t b, uint32_t salt) {
    uint32_t h = a * 0x9E3779B1u ^ b * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

int64_t squared(int64_t v) { return v * v; }

}  // namespace

void Woods::scatter(VpolyTerrain& map, int course, const std::vector<Clearing>& clearings) {
    m_trees.clear();
    int side = std::max(map.m_widthFx, map.m_heightFx);
    m_cells = side > 0 ? (side + CELL - 1) / CELL : 0;
    m_cellTree.assign(static_cast<size_t>(m_cells) * m_cells, -1);
    int c = std::clamp(course, 0, 2);
    std::vector<uint32_t> seeds;
    for (int j = 0; j < m_cells; j++) {
        for (int i = 0; i < m_cells; i++) {
            uint32_t seed = mix(i, j, 1);
            if ((seed & 255) < kClearingShare) continue;
            int x = i * CELL + static_cast<int>(mix(i, j, 2) % CELL);
            int z = j * CELL + static_cast<int>(mix(i, j, 3) % CELL);
            if (!standsInWoods(map, x, z) || inClearing(x, z, clearings) || crowded(x, z, i, j)) continue;
            m_cellTree[j * m_cells + i] = static_cast<int>(m_trees.size());
            m_trees.push_back(plant(c, x, z, seed));
            seeds.push_back(mix(i, j, 4));
        }
    }
    thin(seeds);
}

// Too many for the frame: thinned evenly, keeping those whose cells hash lowest.
void Woods::thin(const std::vector<uint32_t>& seeds) {
    if (m_trees.size() <= MOST_TREES) return;
    std::vector<size_t> order(m_trees.size());
    for (size_t k = 0; k < order.size(); k++) order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return seeds[a] < seeds[b]; });
    order.resize(MOST_TREES);
    std::sort(order.begin(), order.end());
    std::vector<Tree> kept;
    for (size_t k : order) kept.push_back(m_trees[k]);
    m_trees.swap(kept);
}

// Woods under the foot and a few paces round it, so that no crown hangs
// over the fairway or the water.
bool Woods::standsInWoods(VpolyTerrain& map, int x, int z) const {
    const int round[5][2] = {{0, 0}, {ROOTS, 0}, {-ROOTS, 0}, {0, ROOTS}, {0, -ROOTS}};
    for (const auto& d : round) {
        if (map.groundAt(x + d[0], z + d[1]) != Ground::Patch) return false;
    }
    return true;
}

bool Woods::inClearing(int x, int z, const std::vector<Clearing>& clearings) const {
    for (const Clearing& c : clearings) {
        if (squared(x - c.x) + squared(z - c.z) < squared(c.radius)) return true;
    }
    return false;
}

// Whether a tree already planted in this cell's neighbourhood stands nearer
// than the spacing. Cells are planted in order, so only those before count.
bool Woods::crowded(int x, int z, int cellX, int cellZ) const {
    for (int j = std::max(cellZ - 1, 0); j <= cellZ; j++) {
        for (int i = std::max(cellX - 1, 0); i <= std::min(cellX + 1, m_cells - 1); i++) {
            int k = m_cellTree[j * m_cells + i];
            if (k < 0) continue;
            const Tree& t = m_trees[k];
            if (squared(x - t.x) + squared(z - t.z) < squared(SPACING)) return true;
        }
    }
    return false;
}

Woods::Tree Woods::plant(int course, int x, int z, uint32_t seed) const {
    uint32_t pick = (seed >> 8) & 255, grow = seed >> 16;
    const Growth* chosen = nullptr;
    for (const Growth& g : kGrowth) {
        if (g.course != course) continue;
        chosen = &g;
        if (pick < static_cast<uint32_t>(g.share)) break;
        pick -= g.share;
    }
    int size = chosen->least + static_cast<int>((int64_t(chosen->most - chosen->least) * grow) >> 16);
    return {x, z, chosen->picture, size};
}
