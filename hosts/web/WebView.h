// The browser's view: the game's frame buffer drawn on the page's canvas,
// a whole number of device pixels per game pixel, and the screen's size in
// game pixels, which the window (or the phone turned) decides.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "TouchView.h"

class WebView : public TouchView {
public:
    WebView(int width, int height, int scale);

    int boundsWidth() override { return m_width; }
    int boundsHeight() override { return m_height; }
    // The browser decides the window's size; full screen is the page's.
    void setWindow(bool, int) override {}

    // The screen takes w x h game pixels at scale device pixels each; the
    // game applies it with its next frame.
    void setScreen(int w, int h, int scale);
    int scale() const { return m_scale; }
    // Game thread: draws the whole frame buffer on the canvas now.
    void presentAll();
    // Game thread: the frame on the canvas, also kept by the page under name
    // (a screenshot of the replayed script).
    void keepFrame(const char* name);

protected:
    void requestPaint(bool all) override;

private:
    // Copies a rectangle of the frame buffer into the canvas's pixels.
    void copyRect(const Viewport& vp, int x0, int y0, int x1, int y1);
    // Hands the canvas's pixels to the page (on the browser's thread).
    void showFrame(int w, int h);

    std::atomic<int> m_width;
    std::atomic<int> m_height;
    std::atomic<int> m_scale;
    // The canvas's pixels, bytes R, G, B, A, as the canvas takes them.
    std::vector<uint32_t> m_rgba;
    int m_rgbaWidth = 0;
    int m_rgbaHeight = 0;
};
