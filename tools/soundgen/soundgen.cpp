// The sound builder: synthesises each description into a ".wav" file of the
// same name in the data folder.
//
//   soundgen OUTDIR NAME.snd...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "description.h"
#include "synth.h"
#include "wavfile.h"

namespace {

constexpr int kRate = 44100;  // every sound of the game has this rate

bool buildSound(const std::filesystem::path& source, const std::filesystem::path& outDir) {
    std::ifstream in(source);
    SoundDescription d;
    std::string error = "cannot open";
    if (!in || !parseDescription(in, d, error)) {
        std::fprintf(stderr, "soundgen: %s: %s\n", source.c_str(), error.c_str());
        return false;
    }
    WavSound sound;
    sound.rate = kRate;
    sound.samples = synthesise(d, kRate);
    std::filesystem::path target = outDir / source.stem();
    target += ".wav";
    if (!writeWav(target.string(), sound)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", target.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundgen OUTDIR NAME.snd...\n");
        return 2;
    }
    bool ok = true;
    for (int i = 2; i < argc; i++) ok = buildSound(argv[i], argv[1]) && ok;
    return ok ? 0 : 1;
}
