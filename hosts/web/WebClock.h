// The page's clock: the browser's monotonic time, and a sleep that lets the
// page go on meanwhile (the game's own thread sleeps; a page of one thread
// hands control back to the browser). The controllers are read as the game
// sleeps, at most once a frame.
#pragma once

#include "Host.h"
#include "WebPads.h"

class WebClock : public Vclock {
public:
    explicit WebClock(TouchView& view) : m_view(view) {}
    int64_t nowMs() override;
    void sleepMs(int ms) override;

private:
    TouchView& m_view;
    WebPads m_pads;
    double m_lastPoll = 0;
};
