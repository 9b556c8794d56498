// libFuzzer target for the readers of the player's records: any bytes as
// each record's file, read and checked as the game does at start-up, then
// what the game relies on asserted. Seeds: tests/fuzz/fuzz_records.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BestNames.h"
#include "ExtraPrefs.h"
#include "GameCodes.h"
#include "Golf.h"
#include "Match.h"
#include "MatchRecord.h"
#include "RecordTrouble.h"
#include "TempFolder.h"
#include "Vdisplay.h"

namespace {

// The preferences folder of the input, for the whole run.
const std::filesystem::path& fuzzDir() {
    static const test_support::TempFolder folder("fuzz_records");
    return folder.path();
}

void require(bool holds) {
    if (!holds) std::abort();
}

// The round and settings record: a hole and course the game has, a score
// those holes can make, known flag bits, best rounds best first.
void readGameRecord() {
    ref<Golf> golf = new Golf();
    golf->init(new Vdisplay());
    golf->readStoredSettings();
    require(golf->prefRead(0) <= 17 && golf->prefRead(10) <= 2);
    require(golf->prefRead(2) >= golf->prefRead(0) && golf->prefRead(2) <= golf->prefRead(0) * 55);
    require((golf->prefRead(4) & ~3) == 0);
    for (int i = 1; i < 7; i++) {
        int total = golf->prefRead(12 + 4 * i), before = golf->prefRead(12 + 4 * (i - 1));
        require(total == 0 || (before != 0 && before <= total));
        require(golf->prefRead(14 + 4 * i) <= 2);
    }
}

// The settings record: every field within its bounds, the keys distinct.
void readSettingsRecord() {
    ref<Vdisplay> display = new Vdisplay();
    ExtraPrefs prefs;
    prefs.load(*display);
    require(prefs.m_effectsVolume >= 0 && prefs.m_effectsVolume <= 10);
    require(prefs.m_musicVolume >= 0 && prefs.m_musicVolume <= 10);
    require(prefs.m_scale >= 0 && prefs.m_scale <= ExtraPrefs::kMaxScale);
    for (int a = 0; a < KeyAction::Count; a++) {
        require(ExtraPrefs::isKeyboardKey(prefs.m_keys[a]));
        for (int b = 0; b < a; b++) require(prefs.m_keys[a] != prefs.m_keys[b]);
    }
}

// The match record: no match, or one the game can resume: two to four
// players, a hole it has, the turn of a player still to hole out, every
// ball on the map and every count within its bounds.
void readMatchRecord() {
    ref<Vdisplay> display = new Vdisplay();
    Match match;
    bool read = MatchRecord::load(*display, match);
    require(read == match.isOn());
    if (!read) return;
    require(match.count() >= 2 && match.count() <= Match::kMostPlayers);
    require(match.course() >= 0 && match.course() <= 2 && match.hole() >= 0 && match.hole() < Match::kHoles);
    require(match.current() >= 0 && match.current() < match.count() && !match.player(match.current()).holed);
    for (int i = 0; i < match.count(); i++) {
        const Match::Player& p = match.player(i);
        require(!p.name.empty() && static_cast<int>(p.name.size()) <= Match::kNameLength);
        require(p.strokes >= 0 && p.strokes <= MatchRecord::kMostStrokes && p.penalties <= p.strokes);
        require(p.ballX >= 0 && p.ballX <= MatchRecord::kMapEdge && p.ballZ >= 0 && p.ballZ <= MatchRecord::kMapEdge);
        require(match.total(i) <= match.hole() * MatchRecord::kMostStrokes);
    }
    // The turn after the stored one is someone's while a ball is out.
    require(match.advance(0, 0) != Match::kNobody);
}

// The best rounds' names: each one printable and no longer than a name.
void readBestNames() {
    ref<Vdisplay> display = new Vdisplay();
    BestNames names;
    names.load(*display);
    for (int i = 0; i < ExtraPrefs::kBestRounds; i++) {
        for (int key = 0; key < 3 * 18 * 55 + 3; key++) {
            std::string name = names.nameOf(i, key);
            require(static_cast<int>(name.size()) <= Match::kNameLength);
            for (char c : name) require(c >= 32 && c <= 126);
        }
    }
}

struct Record {
    const char* key;
    void (*read)();
};

// One line a record.
const Record kRecords[] = {
    {"brambletongolf", readGameRecord},
    {"brambletongolf2", readSettingsRecord},
    {"brambletongolf3", readMatchRecord},
    {"brambletongolf4", readBestNames},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Vdisplay::m_prefsDir = fuzzDir().string();
    for (const Record& record : kRecords) {
        std::filesystem::remove_all(fuzzDir() / record.key);
        std::filesystem::remove_all(fuzzDir() / (std::string(record.key) + ".damaged"));
        FILE* f = std::fopen((fuzzDir() / record.key).c_str(), "wb");
        if (!f) std::abort();
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        RecordTrouble::forget();
        record.read();
    }
    return 0;
}
