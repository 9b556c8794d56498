/*
 * Chooses the window scale for a display and, in fit(), corrects a requested size or scale that is
 * too large, with fits() as the common test.
 */
#include "WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace {

// Multiplied in 64 bits, so a large side times the scale cannot overflow int.
bool fits(int w, int h, int scale, int dw, int dh) { return int64_t{w} * scale <= dw && int64_t{h} * scale <= dh; }

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

int WindowFit::autoScale(int w, int h, int dw, int dh) {
    // For 480x320 on 1920x1080, scale 4 needs a height of 1280, so the answer is 3.
    int scale = kMaxAutoScale;
    while (scale > 1 && !fits(w, h, scale, dw, dh)) scale--;
    return scale;
}

// A screen too large even at scale 1 is the one change told: the scale is 1 then.
void WindowFit::fit(int& w, int& h, int& scale, int dw, int dh, std::string& note) {
    note.clear();
    // Without a display size nothing can be measured; only an automatic scale is settled, as 1.
    if (dw <= 0 || dh <= 0) {
        if (scale == 0) scale = 1;
        return;
    }
    std::string display = " does not fit the display (" + sizeText(dw, dh) + "); using ";
    if (!fits(w, h, 1, dw, dh)) {
        std::string asked = sizeText(w, h);
        w = std::min(w, dw);
        h = std::min(h, dh);
        note = "--size " + asked + display + sizeText(w, h) + (scale > 1 ? " at scale 1" : "");
        scale = 1;
    } else if (scale == 0) {
        scale = autoScale(w, h, dw, dh);
    } else if (!fits(w, h, scale, dw, dh)) {
        // The countdown ends at 1 at the latest, since the first branch took every screen too
        // large for that.
        int asked = scale;
        while (!fits(w, h, scale, dw, dh)) scale--;
        note = "--scale " + std::to_string(asked) + display + std::to_string(scale);
    }
}

int WindowFit::pageScale(int dw, int dh) { return std::max(1, std::min(dw, dh) / kMinHeight); }
