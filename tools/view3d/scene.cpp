#include "scene.h"

#include <png.h>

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
    if (h > 0) sprite->setScale(static_cast<int>((int64_t(size) * 32768) / (int64_t(h) * 32768)));
    sprite->setScaleMin(minScale);
    sprite->setWxyz(x, s.map->getHeight(x, z), z);
    return sprite;
}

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

int toFixed(double v) { return static_cast<int>(std::lround(v * 32768.0)); }

double fromFixed(int v) { return v / 32768.0; }

bool writePng(const std::string& path, const int* pixels, int width, int height) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(3 * width);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            int p = pixels[y * width + x];
            row[3 * x] = static_cast<png_byte>(p >> 16);
            row[3 * x + 1] = static_cast<png_byte>(p >> 8);
            row[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

}  // namespace view3d
