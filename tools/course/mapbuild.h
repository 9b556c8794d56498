// Building one map file from its description: paint, cut into levels,
// trace and draw the boundaries, write the SWF, and read it back through the
// game's own reader until every row comes out right.
#pragma once

#include <string>

namespace course {

struct BuiltMap {
    std::string name;
    int colors = 0, edges = 0, crossings = 0;
    double finestLevels = 0, coarsestLevels = 0;  // yards between height levels
    double loadMs = 0;
    int drawing = 0;  // which of the boundary drawings was kept, from 1
};

// Throws DescriptionError for a malformed description and BuildError for a
// map that cannot be drawn right (too many colours, regions that read back
// wrong); `cells` is the painting grid's cells per yard.
BuiltMap buildMap(const std::string& input, const std::string& output, int cells = 4);

}  // namespace course
