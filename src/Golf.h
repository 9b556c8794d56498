// The game: the root viewport that the host creates, sizes and runs.
// For now its loop is the engine's test screen: a sky, a green and a few
// sprites that taps, drags and the arrow keys move.
#pragma once

#include <atomic>

#include "Viewport.h"

class Golf : public Viewport {
public:
    Golf();
    ~Golf() override;

    void setWidthHeight(int w, int h) override;
    void init(ref<Vdisplay> d) override;
    void run() override;

    int m_state = 0;
    int m_mapScale = 0;
    // Screen size requested by the host, applied by the main loop.
    std::atomic<int> m_newWidth = 0;
    std::atomic<int> m_newHeight = 0;

private:
    void screenResize();
    void layout();
    void handleKeys();
    void handleDrag();

    ref<Vsprite> m_ground;
    ref<Vsprite> m_panel;
    ref<Vsprite> m_ball;
    ref<Vsprite> m_marker;
};
