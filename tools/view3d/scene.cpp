/*
 * Loads a map and, if golf0.bin is present, the image library that textures its ground. loadScene
 * fills the Scene from which groundSprite takes its picture and ground height, so it must run
 * first. The number helpers turn option text into doubles and convert these to and from 17.15
 * integers.
 */
#include "scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "GroundClass.h"
#include "Vdisplay.h"
#include "Vpicture.h"
#include "maploader.h"

namespace view3d {

namespace {

bool hasLibrary(const std::string& dir) { return std::filesystem::exists(dir + "/golf0.bin"); }

}  // namespace

std::string defaultDataDir() { return GOLF_DATA_DIR; }

Scene loadScene(const std::string& dataDir, const std::string& map, int course) {
    Scene s;
    s.course = course;
    std::filesystem::path path(map);
    // A map given with a folder is read from there; the library still comes from dataDir.
    std::string dir = path.has_parent_path() ? path.parent_path().string() : dataDir;
    course::LoadedMap loaded = course::loadMap(dir, path.filename().string(), course);
    s.map = loaded.terrain;
    s.found = loaded.found;
    // The classification makes the last pure-blue colour the water.
    for (int i = 0; i < s.map->m_ncolors; i++) {
        if (groundOfTexture(s.map->m_textures[i]) == Ground::Water) s.water = i;
    }
    if (hasLibrary(dataDir)) {
        std::string previous = InputStream::m_resourceDir;
        // This static is shared, so it is put back once the library is built.
        InputStream::m_resourceDir = dataDir;
        s.lib = new Vilib(new Vdisplay(), String::intern("golf"), 0);
        InputStream::m_resourceDir = previous;
        for (int i = 0; i < s.map->m_ncolors; i++) s.map->setTexture(i, s.lib, s.map->m_textures[i]);
    }
    return s;
}

ref<Vsprite> groundSprite(const Scene& s, int picture, int x, int z, int size, int minScale) {
    ref<Vsprite> sprite = new Vsprite();
    sprite->setImage(s.lib, picture);
    int h = sprite->getHeight();
    // Size per picture row: 174752 over 100 rows gives 1747. The product can exceed 32 bits.
    if (h > 0) sprite->setScale(static_cast<int>((int64_t(size) * 32768) / (int64_t(h) * 32768)));
    sprite->setScaleMin(minScale);
    sprite->setWxyz(x, s.map->getHeight(x, z), z);
    return sprite;
}

// A trailing comma passes, but "1,,2" fails; on false, out may hold the numbers read so far.
bool parseNumbers(const char* text, int count, std::vector<double>& out) {
    out.clear();
    const char* p = text;
    while (*p) {
        char* end = nullptr;
        double v = strtod(p, &end);
        if (end == p) return false;
        out.push_back(v);
        p = end;
        if (*p == ',') p++;
    }
    return static_cast<int>(out.size()) == count;
}

// Rounds to nearest: 1.5 gives 49152.
int toFixed(double v) { return static_cast<int>(std::lround(v * 32768.0)); }

double fromFixed(int v) { return v / 32768.0; }

}  // namespace view3d
