// The headless host's sound output: a line "sound NAME" on standard output
// for every sound played. A sound loads when its file exists, as on the desktop.
#pragma once

#include <string>
#include <vector>

#include "Host.h"

class SoundLog : public SoundPlayer {
public:
    int load(const std::string& path, const char* name) override;
    void play(int sound) override;

private:
    std::vector<std::string> m_names;
};
