// The course builder: a course description in, the game's map file out.
//
//   coursebuild DESCRIPTION OUTPUT [--cells N]
//   coursebuild --arrow DESCRIPTION OUTPUT
//
// It prints one line per map: fill colours, edges, crossings, how far apart
// the height levels are and the load time through the game's own reader. A malformed
// description stops it with "file:line: reason"; so does a map that would
// need more than 47 fill colours, or whose regions do not cover the map.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arrow.h"
#include "mapbuild.h"

using namespace course;

namespace {

int printMap(const std::string& input, const std::string& output, int cells) {
    BuiltMap r = buildMap(input, output, cells);
    std::printf("%-16s %2d colours  %5d edges  %6d crossings  levels %.2f-%.2f yd apart  load %.1f ms  (drawing %d)\n",
                r.name.c_str(), r.colors, r.edges, r.crossings, r.finestLevels, r.coarsestLevels, r.loadMs, r.drawing);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "--arrow") == 0) return buildArrow(argv[2], argv[3]);
        if (argc == 3) return printMap(argv[1], argv[2], 4);
        if (argc == 5 && std::strcmp(argv[3], "--cells") == 0) return printMap(argv[1], argv[2], std::atoi(argv[4]));
        std::fprintf(stderr, "usage: coursebuild DESCRIPTION OUTPUT [--cells N]\n       coursebuild --arrow DESCRIPTION OUTPUT\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
