// The course table the game plays: for every hole of the three courses the
// tee, the cup and the point the camera first looks at, in whole yards of the
// hole's map, and the pars. The maps are designed around these points.
#pragma once

#include <cmath>
#include <string>

namespace course {

struct HolePoints {
    int teeX, teeZ, cupX, cupZ, aimX, aimZ;
};

constexpr double MAP_SIZE = 512;  // a map's side in yards
constexpr double PI = 3.14159265358979323846;
// Yards in the game's 17.15 fixed point: 1.0 is one yard.
constexpr int ONE = 32768;
inline int fx(double yards) { return int(std::lround(yards * ONE)); }

constexpr int COURSES = 3;
constexpr int HOLES = 18;

HolePoints holePoints(int course, int hole);  // hole 0..17
int holePar(int hole);                                // hole 0..17

// "c1_holes_4-6" for course 1, holes 4-6 (hole index 3..5).
std::string mapName(int course, int hole);

}  // namespace course
