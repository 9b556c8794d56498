// testmap: writes the demonstration hole map (DemoMap.h) as an SWF file.
//
//   testmap FILE      then: maprender FILE OUT --data DIR
//
// Prints the number of fill colours and edges.
#include <cstdio>

#include "DemoMap.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: testmap FILE\n");
        return 1;
    }
    swf::PlanarMap map = swf::demoMap();
    swf::Writer writer(swf::DEMO_FRAME_TWIPS);
    swf::Shape shape = map.build();
    writer.add(shape);
    if (!writer.save(argv[1])) {
        fprintf(stderr, "testmap: cannot write %s\n", argv[1]);
        return 1;
    }
    printf("%s: %d fill colours, %d edges\n", argv[1], shape.fillCount(), map.edgeCount());
    return 0;
}
