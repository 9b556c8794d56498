/*
 * Looks up a ground by map colour or texture picture, scanning GROUND_CLASSES in order so that the
 * first match wins, with land as the fallback.
 */
#include "GroundClass.h"

namespace {

constexpr int channelsOf(int rgb) {
    // Channel strength is ignored: 0x00FF10 gives 2 | 1 = 3.
    return (((rgb >> 16) & 255) ? 4 : 0) | (((rgb >> 8) & 255) ? 2 : 0) | ((rgb & 255) ? 1 : 0);
}

}  // namespace

const GroundClass& groundOfColour(int rgb) {
    int channels = channelsOf(rgb);
    for (const GroundClass& g : GROUND_CLASSES) {
        if (g.channels() == channels) return g;
    }
    return groundClass(Ground::Land);
}

Ground groundOfTexture(int picture) {
    for (const GroundClass& g : GROUND_CLASSES) {
        for (int t : g.texture) {
            if (t == picture) return g.ground;
        }
    }
    return Ground::Land;
}
