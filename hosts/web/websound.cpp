#include "WebSound.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstring>
#include <vector>

#include "RegularFile.h"

namespace {

// The longest sound file the game has is the music, well under this.
const int64_t kMaxSoundBytes = int64_t{16} << 20;

}  // namespace

// The page decodes the bytes; a file it cannot decode plays as silence.
int WebSound::load(const std::string& path, const char* name) {
    std::vector<char> bytes;
    std::string error;
    if (!RegularFile::read(path, kMaxSoundBytes, bytes, error) || bytes.empty()) return -1;
    int sound = m_sounds++;
    MAIN_THREAD_EM_ASM({ Module.golfAudio.load($0, UTF8ToString($1), HEAPU8.slice($2, $2 + $3), $4); }, sound, name,
                       bytes.data(), static_cast<int>(bytes.size()), std::strcmp(name, kMusic) == 0);
    return sound;
}

void WebSound::play(int sound) {
    if (sound < 0 || sound >= m_sounds) return;
    MAIN_THREAD_ASYNC_EM_ASM({ Module.golfAudio.play($0); }, sound);
}

void WebSound::setVolume(int effects, int music) {
    MAIN_THREAD_ASYNC_EM_ASM({ Module.golfAudio.setVolume($0 / $2, $1 / $2); }, effects, music, kMaxVolume);
}
