// Loading a map file the way the game does: read by Vswf into a
// VpolyTerrain, classified for its course, height map built.
#pragma once

#include <string>

#include "VpolyTerrain.h"

namespace course {

struct LoadedMap {
    ref<VpolyTerrain> terrain;
    int fillColors = 0;      // colour indices in use, not counting the outside
    int crossings = 0;
    int edges = 0;           // straight edges the reader drew, curves flattened
    double loadMs = 0;       // reading, scan conversion, classification and height map
    bool found = false;
};

// `dir` is the data folder, `name` the file's name in it. With classify
// false the colour table keeps the file's colours (for comparing).
LoadedMap loadMap(const std::string& dir, const std::string& name, int course, bool classify = true);

}  // namespace course
