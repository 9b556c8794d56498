// Ground pixels eight at a time with AVX2. groundlanes.cpp is built for
// AVX2 and only into x86-64 builds (they define GOLF_GROUND_LANES); it is
// called only where GroundColumns::eightLanes() finds the processor has it.
#pragma once

#include "GroundColumns.h"

// GroundColumns::groundPixel of eight samples h of render c at once (those
// from count on are only room: their pixels are not used).
void groundPixelsEightAtOnce(const GroundColumns& c, VpolyTerrain* g, GroundColumns::Cache& cache,
                             const GroundColumns::Hit* h, int count, int* pixels);
