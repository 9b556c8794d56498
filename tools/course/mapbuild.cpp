#include "mapbuild.h"

#include <cmath>
#include <filesystem>

#include "description.h"
#include "field.h"
#include "levels.h"
#include "mapfile.h"
#include "maploader.h"
#include "partition.h"

namespace course {

namespace {

// Pixels whose whole neighbourhood lies in one region must read back as
// that region's colour; anything else means a gap or an overlap. The game's
// polygon gives a row the boundaries that cross the row's lower edge, so
// that is where each row is compared.
struct Misplaced {
    int count = 0, x = 0, z = 0;
};

Misplaced misplaced(const LevelMap& levels, const LoadedMap& loaded) {
    int per = int(std::lround(1 / levels.cell));
    auto labelAt = [&](int i, int j) { return levels.label[size_t(j) * levels.n + i]; };
    Misplaced bad;
    for (int z = 0; z < 512; z++) {
        for (int x = 0; x < 512; x++) {
            int ci = loaded.terrain->getXy2(x * 32768 + 16384, z * 32768 + 32767);
            uint32_t got = uint32_t(loaded.terrain->m_colors[ci]);
            uint16_t l = labelAt(x * per + per / 2, (z + 1) * per - 1);
            if (got == fillColor(levels.levels[l])) continue;
            bool uniform = true;
            for (int j = std::max(0, (z - 1) * per); j < std::min(levels.n, (z + 2) * per) && uniform; j++)
                for (int i = std::max(0, (x - 1) * per); i < std::min(levels.n, (x + 2) * per); i++)
                    if (labelAt(i, j) != l) uniform = false;
            if (uniform && bad.count++ == 0) bad.x = x, bad.z = z;
        }
    }
    return bad;
}

// One way of drawing the boundaries: how much they are smoothed, and whether
// their turning points sit on row lines.
struct Drawing {
    double sigma;
    bool snapTurns;
};
const Drawing DRAWINGS[] = {{0.7, false}, {0.7, true}, {0.5, false}, {0.9, false}, {0.5, true}, {0.9, true},
                            {0.6, false}, {0.8, false}, {1.1, false}, {0.6, true}, {0.8, true}, {1.1, true}};

}  // namespace

BuiltMap buildMap(const std::string& input, const std::string& output, int cells) {
    Map map = readDescription(input);
    Field field = rasterise(map, cells);
    LevelMap levels = cutLevels(field, map.heightStep);
    const std::vector<Chain> traced = traceChains(levels);
    std::filesystem::path out(output);
    std::string dir = out.parent_path().string(), name = out.filename().string();
    // Where boundaries meet inside one pixel row, the polygon's row record can
    // put them in the wrong order; the first drawing that reads back right
    // everywhere is kept.
    Misplaced best{-1};
    for (const Drawing& d : DRAWINGS) {
        std::vector<Chain> chains = traced;
        smoothChains(chains, d.sigma);
        simplifyChains(chains, 1.0 / 40);
        MapShape shape = buildShape(chains, levels.levels, d.snapTurns);
        swf::Writer writer(FRAME_TWIPS);
        writer.add(shape.shape);
        if (!writer.save(output)) throw BuildError(output + ": cannot be written");
        LoadedMap loaded = loadMap(dir, name, map.course, false);
        if (loaded.fillColors != int(levels.levels.size()))
            throw BuildError(output + ": reads back with " + std::to_string(loaded.fillColors) + " colours instead of " +
                             std::to_string(levels.levels.size()));
        Misplaced bad = misplaced(levels, loaded);
        if (bad.count == 0) {
            LoadedMap timed = loadMap(dir, name, map.course, true);
            return {name, int(levels.levels.size()), shape.edges, timed.crossings, levels.finest, levels.coarsest,
                    timed.loadMs, int(&d - DRAWINGS) + 1};
        }
        if (best.count < 0 || bad.count < best.count) best = bad;
    }
    std::filesystem::remove(output);
    throw BuildError(output + ": " + std::to_string(best.count) +
                     " pixels of the map come out in the wrong region or in none (first at " + std::to_string(best.x) +
                     ", " + std::to_string(best.z) + ")");
}


}  // namespace course
