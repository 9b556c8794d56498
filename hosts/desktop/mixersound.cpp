#include "MixerSound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

namespace {

const int kChannels = 8;

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes a page of errors to standard error when the machine has no
// sound card; the game just plays without sounds then, so they are hushed.
// SDL opens the library itself, so it is looked up the same way.
void hushAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(ignoreAlsa);
}

}  // namespace

bool MixerSound::open() {
    hushAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    m_open = true;
    return true;
}

MixerSound::~MixerSound() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : m_chunks) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerSound::load(const std::string& path, const char* name) {
    if (!m_open) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return -1;
    m_chunks.push_back(chunk);
    m_isMusic.push_back(strcmp(name, kMusic) == 0);
    applyVolume(m_chunks.size() - 1);
    return static_cast<int>(m_chunks.size()) - 1;
}

// The mixer reads a chunk's volume as it mixes: a sound playing changes at once.
void MixerSound::setVolume(int effects, int music) {
    m_effects = effects;
    m_music = music;
    for (size_t i = 0; i < m_chunks.size(); i++) applyVolume(i);
}

void MixerSound::applyVolume(size_t sound) {
    int level = m_isMusic[sound] ? m_music : m_effects;
    Mix_VolumeChunk(m_chunks[sound], level * MIX_MAX_VOLUME / kMaxVolume);
}

// With every channel busy the sound is skipped rather than cutting another.
void MixerSound::play(int sound) {
    if (sound < 0 || sound >= static_cast<int>(m_chunks.size())) return;
    Mix_PlayChannel(-1, m_chunks[sound], 0);
}
