// The page's sounds: each WAV file decoded by Web Audio and played through
// a gain for the effects and one for the music. The audio context starts
// with the player's first touch, click or key (browsers allow no sooner);
// a sound asked for before then is skipped.
#pragma once

#include <string>

#include "Host.h"

class WebSound : public SoundPlayer {
public:
    int load(const std::string& path, const char* name) override;
    void play(int sound) override;
    void setVolume(int effects, int music) override;

private:
    int m_sounds = 0;
};
