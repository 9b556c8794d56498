/*
 * Reports sounds as lines on stdout; load returns the index under which play later finds the name.
 */
#include "SoundLog.h"

#include <cstdio>

int SoundLog::load(const std::string& path, const char* name) {
    // Opening only tests that the file can be read; the -1 makes play do nothing.
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return -1;
    fclose(f);
    m_names.push_back(name);
    return static_cast<int>(m_names.size()) - 1;
}

void SoundLog::play(int sound) {
    if (sound < 0 || sound >= static_cast<int>(m_names.size())) return;
    printf("sound %s\n", m_names[sound].c_str());
    fflush(stdout);
}

void SoundLog::setVolume(int effects, int music) {
    if (effects == m_effects && music == m_music) return;
    m_effects = effects;
    m_music = music;
    printf("volume %d %d\n", effects, music);
    fflush(stdout);
}
