// The window's scale and screen fitted to the display.
#include <gtest/gtest.h>

#include "WindowFit.h"

// Checks the pure arithmetic that picks a whole-number window scale from a wanted size and a
// display size. Each test runs a table of cases and names the failing one in its message. The
// first table pins the automatic choice: 1920 / 480 is 4 but 1050 / 320 is 3, so the smaller, 3,
// wins. The others cover shrinking an oversized request and scaling a page.
TEST(WindowFit, AutoScaleIsTheLargestThatFitsUpToFour) {
    struct Case {
        int w, h, dw, dh, scale;
    } cases[] = {
        {480, 320, 1920, 1050, 3}, {480, 320, 3840, 2160, 4}, {176, 208, 1920, 1050, 4},
        {480, 320, 800, 600, 1},   {960, 640, 1920, 1050, 1}, {960, 640, 900, 600, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowFit::autoScale(c.w, c.h, c.dw, c.dh), c.scale) << c.w << "x" << c.h << " on " << c.dw;
    }
    EXPECT_EQ(WindowFit::fullScreenScale(1920, 1080), 3);
    // The narrower side decides: 1280 x 1024 holds 480 x 320 twice across, though three times
    // down.
    EXPECT_EQ(WindowFit::fullScreenScale(1280, 1024), 2);
    EXPECT_EQ(WindowFit::fullScreenScale(3840, 2160), 4);
}

TEST(WindowFit, WhatDoesNotFitIsShrunkWithOneLine) {
    struct Case {
        int w, h, scale;
        int fitW, fitH, fitScale;
        const char* note;
    } cases[] = {
        {480, 320, 2, 480, 320, 2, ""},
        {480, 320, 0, 480, 320, 3, ""},
        {960, 640, 0, 960, 640, 1, ""},
        {960, 640, 2, 960, 640, 1, "--scale 2 does not fit the display (1920x1050); using 1"},
        {480, 320, 16, 480, 320, 3, "--scale 16 does not fit the display (1920x1050); using 3"},
        {4000, 3000, 2, 1920, 1050, 1, "--size 4000x3000 does not fit the display (1920x1050); using 1920x1050 at scale 1"},
        {2000, 500, 0, 1920, 500, 1, "--size 2000x500 does not fit the display (1920x1050); using 1920x500"},
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h, scale = c.scale;
        // The note starts filled, so a case expecting "" passes only if fit clears old text.
        std::string note = "old";
        WindowFit::fit(w, h, scale, 1920, 1050, note);
        EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h << " at " << c.scale;
        EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h << " at " << c.scale;
        EXPECT_EQ(scale, c.fitScale) << c.w << "x" << c.h << " at " << c.scale;
        EXPECT_EQ(note, c.note);
    }
    // No display to ask: the window is as asked, auto being 1.
    int w = 4000, h = 3000, scale = 0;
    std::string note;
    // A display of 0 x 0 stands for an unknown one: no shrinking and no note.
    WindowFit::fit(w, h, scale, 0, 0, note);
    EXPECT_EQ(w, 4000);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(note, "");
}

// A phone of 1170 x 2532 device pixels shows 390 x 844 game pixels.
TEST(WindowFit, PageScaleKeepsTheShortSideAtLeast320) {
    struct Case {
        // The short side over 320, rounded down and at least 1: 639 gives 1, 640 gives 2, and 2160
        // gives 6, past the window's limit of four.
        int dw, dh, scale;
    } cases[] = {
        {1170, 2532, 3}, {2532, 1170, 3}, {1920, 1080, 3}, {1280, 639, 1}, {640, 1280, 2},
        {320, 480, 1},   {200, 150, 1},   {3840, 2160, 6},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowFit::pageScale(c.dw, c.dh), c.scale) << c.dw << "x" << c.dh;
}
