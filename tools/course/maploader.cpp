/*
 * Reads a map file into a terrain that also counts the edges drawn into it, and returns that
 * terrain with its tallies and the time taken. The reader looks in a resource folder held in a
 * static member, so the folder is switched before the load and put back after it.
 */
#include "maploader.h"

#include <chrono>
#include <filesystem>

#include "Vilib.h"
#include "Vswf.h"

namespace course {

namespace {

// A terrain that counts the edges the reader draws into it.
class CountingTerrain : public VpolyTerrain {
public:
    void line(int x0, int y0, int x1, int y1, int color0, int color1) override {
        m_lines++;
        VpolyTerrain::line(x0, y0, x1, y1, color0, color1);
    }
    int m_lines = 0;
};

}  // namespace

LoadedMap loadMap(const std::string& dir, const std::string& name, int course, bool classify) {
    LoadedMap out;
    out.found = std::filesystem::exists(dir + "/" + name);
    std::string previous = InputStream::m_resourceDir;
    InputStream::m_resourceDir = dir;
    auto start = std::chrono::steady_clock::now();
    ref<Vswf> reader = new Vswf();
    ref<CountingTerrain> terrain = new CountingTerrain();
    out.terrain = terrain;
    // As the game loads a map: 512 x 512, room for 16900 crossings, 48 colours.
    reader->make(terrain, String::copyOf(name.c_str(), int(name.size())), 512, 512, 16900, 48, 0);
    // Index 0 is the outside, so a table of 48 entries reports 47 fill colours.
    out.fillColors = out.terrain->m_ncolors - 1;
    out.crossings = out.terrain->m_rowStart[512];
    out.edges = terrain->m_lines;
    // Left out when the caller still has to compare m_colors with fillColor, as misplaced() does.
    if (classify) {
        out.terrain->classify(ref<Vilib>(), course);
        out.terrain->makeHeight();
    }
    out.loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    InputStream::m_resourceDir = previous;
    return out;
}

}  // namespace course
