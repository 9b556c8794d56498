// The null sound output beside Host.h: sounds load as on the desktop but
// play nothing (the computer golfer's headless runs print their score cards
// without a line for every sound).
#pragma once

#include "Host.h"

class SilentSound : public SoundPlayer {
public:
    int load(const std::string& path, const char* name) override;
    void play(int) override {}
    void setVolume(int, int) override {}
};
