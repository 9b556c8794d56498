// The headless host's sound output: a line "sound NAME" on standard output
// for every sound played, and "volume EFFECTS MUSIC" when the loudness
// changes. A sound loads when its file exists, as on the desktop.
#pragma once

#include <string>
#include <vector>

#include "Host.h"

class SoundLog : public SoundPlayer {
public:
    int load(const std::string& path, const char* name) override;
    void play(int sound) override;
    void setVolume(int effects, int music) override;

private:
    std::vector<std::string> m_names;
    int m_effects = kMaxVolume;
    int m_music = kMaxVolume;
};
