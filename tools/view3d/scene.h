// What both tools share: a hole map loaded as the game loads it, the image
// library "golf", the game's ground objects, option parsing and PNG output.
#pragma once

#include <string>
#include <vector>

#include "Vilib.h"
#include "VpolyTerrain.h"
#include "Vsprite.h"

namespace view3d {

constexpr int YARD = 32768;

struct Scene {
    ref<VpolyTerrain> map;
    ref<Vilib> lib;    // null when the data folder has no image library
    int water = 0;     // colour index of the map's water
    int course = 0;
    bool found = false;
};

// MAP is a path, or a plain name of a file in dataDir.
Scene loadScene(const std::string& dataDir, const std::string& map, int course);
// The folder the build writes the game's data files into.
std::string defaultDataDir();

// A sprite of picture `picture` standing on the ground at (x, z) (17.15),
// `size` yards tall, as the game places its objects.
ref<Vsprite> groundSprite(const Scene& s, int picture, int x, int z, int size, int minScale);

// "a,b,c" into numbers; false unless exactly `count` of them.
bool parseNumbers(const char* text, int count, std::vector<double>& out);
int toFixed(double v);
double fromFixed(int v);

}  // namespace view3d
