// The course checker: every hole of the three courses, loaded through the
// game's own map reader and terrain, checked against the course table.
//
//   coursecheck DATA_DIR
//
// Prints one line per hole and one per map; exits 1 if any check fails.
#include <cstdio>

#include "checker.h"
#include "course_table.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: coursecheck DATA_DIR\n");
        return 2;
    }
    std::vector<course::MapReport> maps;
    for (int c = 0; c < course::COURSES; c++)
        for (int first = 0; first < course::HOLES; first += 3) maps.push_back(course::checkMap(argv[1], c, first));
    int failures = course::printReports(maps);
    if (failures) std::printf("\n%d failed checks\n", failures);
    return failures ? 1 : 0;
}
