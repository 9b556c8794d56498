// A demonstration hole map drawn with PlanarMap: rolling hills of rough,
// hollows, woodland, a curving fairway from a raised tee to a sloping green
// guarded by bunkers, and a pond. 47 fill colours and about 6000 edges, the
// size of a real map: the render tool's sample and the benchmarks' load.
#pragma once

#include "PlanarMap.h"

namespace swf {

constexpr int DEMO_FRAME_TWIPS = 16384;  // 32 twips to the map pixel

// The painted regions of the demo map (build() gives its shape).
PlanarMap demoMap();

}  // namespace swf
