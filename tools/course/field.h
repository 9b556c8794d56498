// The description drawn onto a fine grid: the kind of ground of every cell
// and the height of the land there, before heights are cut into levels.
#pragma once

#include <cstdint>
#include <vector>

#include "GameCodes.h"
#include "description.h"

namespace course {

struct Field {
    int n = 0;                   // cells per side
    double cell = 0;             // yards per cell
    std::vector<Ground> ground;  // n * n, row by row from the north-west
    std::vector<float> height;   // yards
    std::vector<int8_t> body;    // water body of the cell, -1 for dry land
    std::vector<double> waterLevel;
    std::vector<int8_t> green;   // the green (index into greenTop) a green cell belongs to
    std::vector<double> greenTop;  // height of each green at its cup
    std::vector<int8_t> easedTo;   // the green whose plane the land round it is eased onto, -1 for none
    std::vector<float> ease;       // how far (0 to 1) that land is eased onto it
    double greenStep = 0;          // yards between a green's own levels; 0: the map's levels

    int index(int i, int j) const { return j * n + i; }
};

Field rasterise(const Map& map, int cellsPerYard);

}  // namespace course
