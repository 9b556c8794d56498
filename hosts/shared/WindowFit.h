// How large a window may be: the scale (window pixels per game pixel) and
// the game's screen that fit a display. No window system here: the desktop
// host asks the display's size and applies the answer.
#pragma once

#include <string>

struct WindowFit {
    // An automatic scale goes no further, and keeps at least this screen.
    static constexpr int kMaxAutoScale = 4;
    static constexpr int kMinWidth = 480;
    static constexpr int kMinHeight = 320;

    // The largest scale from 1 to kMaxAutoScale at which a w x h screen fits
    // a dw x dh display; 1 when none does.
    static int autoScale(int w, int h, int dw, int dh);
    // The scale of a full screen: the largest that leaves the screen at
    // least kMinWidth x kMinHeight.
    static int fullScreenScale(int dw, int dh) { return autoScale(kMinWidth, kMinHeight, dw, dh); }

    // The scale of a page of dw x dh device pixels: the largest that keeps
    // its short side at least kMinHeight game pixels; 1 when none does.
    static int pageScale(int dw, int dh);

    // Fits a window of w x h game pixels at scale (0: auto) to a dw x dh
    // display: a scale too large becomes the largest that fits, a screen
    // too large for scale 1 is cut to the display at scale 1. The change is
    // told in note (empty: none) in the command line's words.
    static void fit(int& w, int& h, int& scale, int dw, int dh, std::string& note);
};
