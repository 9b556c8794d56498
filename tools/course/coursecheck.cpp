// The course checker: every hole of the three courses, loaded through the
// game's own map reader and terrain, checked against the course table, and
// the design of every hole in figures.
//
//   coursecheck DATA_DIR [--distinct]
//
// Prints one line per hole and one per map, then the design table; exits 1
// if any check fails. With --distinct, two holes of a course that share
// their pattern of hazards fail too.
#include <cstdio>
#include <cstring>

#include "checker.h"
#include "course_table.h"

int main(int argc, char** argv) {
    bool distinct = argc == 3 && std::strcmp(argv[2], "--distinct") == 0;
    if (argc != 2 && !distinct) {
        std::fprintf(stderr, "usage: coursecheck DATA_DIR [--distinct]\n");
        return 2;
    }
    std::vector<course::MapReport> maps;
    for (int c = 0; c < course::COURSES; c++)
        for (int first = 0; first < course::HOLES; first += 3) maps.push_back(course::checkMap(argv[1], c, first));
    int failures = course::printReports(maps);
    std::printf("\n");
    int shared = course::printDesign(maps);
    if (distinct) failures += shared;
    if (failures) std::printf("\n%d failed checks\n", failures);
    return failures ? 1 : 0;
}
