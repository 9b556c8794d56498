// Platform services of the game thread: the preferences record, JPEG
// decoding and short sounds.
#pragma once

#include <string>

#include "runtime.h"

class SoundPlayer;

// One loaded sound of the cache g_audio; nodes live for the whole run.
struct SoundNode {
    ref<String> m_name;
    int m_sound = -1;
    SoundNode* m_next = nullptr;
};

// Head of the sound cache (game thread).
extern SoundNode* g_audio;

class Vdisplay : public Object {
public:
    // Stores data under key; false when it could not be written.
    virtual bool prefsWrite(ref<String> key, Array<signed char> data);
    // Copies the stored record into data; false (data untouched) when none.
    virtual bool prefsRead(ref<String> key, Array<signed char> data);
    // Decodes the JPEG file image src[offset, offset + count) into dst from
    // the byte offset dstOffset on, one word 0xFFRRGGBB per pixel.
    virtual bool getImage(Array<signed char> src, int offset, int count, Array<int> dst, int dstOffset);
    // Plays name + ".wav" without waiting; false when it cannot be played.
    virtual bool audio(ref<String> name);

    // The loudness of the sounds and of the music, each 0 to SoundPlayer::kMaxVolume.
    static void setVolume(int effects, int music);
    // Empties the sound cache (at the start of a run: the host's player is new).
    static void forgetSounds();

    // The folder that holds one file per preferences key (from StartSettings).
    static std::string m_prefsDir;
    // The host's sound output; null when there is none.
    static SoundPlayer* m_player;

private:
    std::string prefsPath(ref<String> key);
};
