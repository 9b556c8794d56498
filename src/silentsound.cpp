/*
 * Accepts any sound file that opens, returning 0, otherwise -1.
 */
#include "SilentSound.h"

#include <cstdio>

int SilentSound::load(const std::string& path, const char*) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return -1;
    fclose(f);
    return 0;
}
