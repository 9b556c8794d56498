// The view of the headless host: a screen of a fixed size in memory. A frame
// request is complete at once, as the frame buffer itself is the screen.
#pragma once

#include <atomic>

#include "TouchView.h"

class HeadlessView : public TouchView {
public:
    HeadlessView(int width, int height) : m_width(width), m_height(height) {}

    int boundsWidth() override { return m_width; }
    int boundsHeight() override { return m_height; }
    // No window: the screen keeps its size.
    void setWindow(bool, int) override {}
    // A rotation of the device: the new size is recorded for the game.
    void rotate(int width, int height);

    // Frames presented so far.
    std::atomic<int> m_frames = 0;

protected:
    void requestPaint(bool all) override;

private:
    std::atomic<int> m_width;
    std::atomic<int> m_height;
};
