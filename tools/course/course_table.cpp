#include "course_table.h"

#include "Golf.h"

namespace course {

// The game's own table: the maps are checked against what the game plays.
HolePoints holePoints(int course, int hole) {
    const int* row = Golf::m_holeCoords[course * HOLES + hole];
    return {row[0], row[1], row[2], row[3], row[4], row[5]};
}

int holePar(int hole) { return Golf::m_par[hole]; }

std::string mapName(int course, int hole) {
    int first = hole / 3 * 3 + 1;
    return "c" + std::to_string(course) + "_holes_" + std::to_string(first) + "-" + std::to_string(first + 2);
}

}  // namespace course
