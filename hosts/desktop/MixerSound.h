// The desktop's sound output through SDL_mixer: one chunk per sound, loaded
// once, each play on a free channel so that sounds may overlap; each chunk
// has the loudness of the effects or of the music.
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
    void setVolume(int effects, int music) override;

private:
    void applyVolume(size_t sound);

    std::vector<Mix_Chunk*> m_chunks;
    std::vector<bool> m_isMusic;
    int m_effects = kMaxVolume;
    int m_music = kMaxVolume;
    bool m_open = false;
};
