#include "maploader.h"

#include <chrono>
#include <filesystem>

#include "Vilib.h"
#include "Vswf.h"

namespace course {

LoadedMap loadMap(const std::string& dir, const std::string& name, int course, bool classify) {
    LoadedMap out;
    out.found = std::filesystem::exists(dir + "/" + name);
    std::string previous = InputStream::m_resourceDir;
    InputStream::m_resourceDir = dir;
    auto start = std::chrono::steady_clock::now();
    ref<Vswf> reader = new Vswf();
    out.terrain = new VpolyTerrain();
    // As the game loads a map: 512 x 512, room for 16900 crossings, 48 colours.
    reader->make(out.terrain.cast<Vpolyn>(), String::copyOf(name.c_str(), int(name.size())), 512, 512, 16900, 48, 0);
    out.fillColors = out.terrain->m_ncolors - 1;
    out.crossings = out.terrain->m_rowStart[512];
    if (classify) {
        out.terrain->classify(ref<Vilib>(), course);
        out.terrain->makeHeight();
    }
    out.loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    InputStream::m_resourceDir = previous;
    return out;
}

}  // namespace course
