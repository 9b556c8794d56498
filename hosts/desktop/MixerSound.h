// The desktop's sound output through SDL_mixer: one chunk per sound, loaded
// once, each play on a free channel so that sounds may overlap.
#pragma once

#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "Host.h"

class MixerSound : public SoundPlayer {
public:
    ~MixerSound() override;
    // Opens the audio device; false when there is none (then sounds stay off).
    bool open();
    int load(const std::string& path, const char* name) override;
    void play(int sound) override;

private:
    std::vector<Mix_Chunk*> m_chunks;
    bool m_open = false;
};
