// 16-bit PCM mono ".wav" files: the format of the game's sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavSound {
    int rate = 0;
    std::vector<int16_t> samples;
};

bool writeWav(const std::string& path, const WavSound& sound);

// Reads a 16-bit PCM mono file; false, with the reason, for anything else.
// Chunk sizes are checked against the file, so a damaged file is refused.
bool readWav(const std::string& path, WavSound& out, std::string& error);
