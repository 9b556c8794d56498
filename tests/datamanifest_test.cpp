// The data folder's list of files: its fingerprints, and the game stopping
// with one line naming a missing or damaged data file, before it starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DataManifest.h"
#include "Host.h"
#include "Programs.h"
#include "Sha256.h"
#include "TempFolder.h"
#include "Vdisplay.h"

namespace {

namespace fs = std::filesystem;

TEST(Sha256, KnownDigests) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256::hex(c.text.data(), c.text.size()), c.digest) << c.text.size();
}

class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(GOLF_DATA_DIR, m_data);
        std::ofstream(m_dir / "script.txt") << "at 100 shot title.png\nat 3000 shot menu.png\nat 3100 end\n";
    }

    // Runs the game on the copied data folder; its status, with the output in m_output.
    int golf(const std::string& options) {
        std::string command = std::string(GOLF_BINARY) + " " + options + " --data " + m_data.string() +
                              " --prefs " + (m_dir / "prefs").string();
        return test_support::runCommand(command, m_dir / "out.txt", m_output);
    }
    int script() {
        return golf("--headless --size 480x320 --script " + (m_dir / "script.txt").string() + " --shots " +
                    (m_dir / "shots").string());
    }
    std::string file(const std::string& name) const { return (m_data / name).string(); }
    int64_t size(const std::string& name) const { return static_cast<int64_t>(fs::file_size(m_data / name)); }
    // Four bytes changed in the middle of a file, which keeps its size.
    void damage(const std::string& name) const {
        std::fstream f(m_data / name, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(m_data / name) / 2));
        f.write("\x5A\xA5\x3C\xC3", 4);
    }

    test_support::TempFolder m_folder{"golf_datafiles"};
    const fs::path& m_dir = m_folder.path();
    fs::path m_data = m_dir / "data";
    std::string m_output;
};

const char* const kReinstall = "; reinstalling the game restores it\n";

// A file the game needs that is missing, cut or damaged stops it with status
// 1 and one line naming the file in its folder, before the main menu shows
// (sizes at start-up, contents as each file is read).
TEST_F(DataFiles, FileTheGameNeedsStopsItWithALineNamingIt) {
    enum Harm { Cut, Remove, Damage };
    struct Case {
        const char* file;
        Harm harm;
    };
    // Four bytes in a map once made its holes flat or water all round; in
    // the picture library, grey ground and no buttons; in a font, no text.
    const Case cases[] = {{"f13.bin", Cut}, {"c1_holes_4-6", Remove}, {"f16.bin", Damage},
                          {"golf0.bin", Damage}, {"c0_holes_1-3", Damage}};
    for (const Case& c : cases) {
        fs::remove_all(m_data);
        fs::remove_all(m_dir / "shots");
        fs::copy(GOLF_DATA_DIR, m_data);
        std::string why = " is damaged (its contents differ from manifest.txt)";
        if (c.harm == Cut) {
            why = " is damaged (10 bytes, not " + std::to_string(size(c.file)) + ")";
            fs::resize_file(m_data / c.file, 10);
        } else if (c.harm == Remove) {
            why = " is missing";
            fs::remove(m_data / c.file);
        } else {
            damage(c.file);
        }
        EXPECT_EQ(script(), 1) << c.file << "\n" << m_output;
        // The one line of the game's own is the last (the title's music may come first).
        std::string line = "golf: the data file " + file(c.file) + why + kReinstall;
        EXPECT_TRUE(m_output.ends_with(line)) << m_output;
        EXPECT_EQ(m_output.find("golf: "), m_output.size() - line.size()) << m_output;
        EXPECT_FALSE(fs::exists(m_dir / "shots/menu.png")) << c.file;
    }
}

TEST_F(DataFiles, EmptyFolderStopsTheGameNamingTheList) {
    fs::remove_all(m_data);
    fs::create_directory(m_data);
    EXPECT_EQ(script(), 1);
    EXPECT_EQ(m_output, "golf: the data folder " + m_data.string() + " has no manifest.txt, the list of its files" +
                            kReinstall);
    EXPECT_EQ(golf("--check-data"), 1);
    EXPECT_EQ(m_output, "the data folder " + m_data.string() + " has no manifest.txt, the list of its files" + kReinstall);
}

// A map the computer golfer reaches during play, damaged: the run stops there.
TEST_F(DataFiles, DamagedMapStopsAutoplayWhenItIsRead) {
    damage("c2_holes_4-6");
    EXPECT_EQ(golf("--headless --autoplay --course 3 --hole 3 --holes 2"), 1);
    EXPECT_NE(m_output.find("golf: the data file " + file("c2_holes_4-6") + " is damaged"), std::string::npos)
        << m_output;
    EXPECT_NE(m_output.find("hole  3"), std::string::npos) << m_output;
}

// The sounds and the help text are named once and left out; the game plays.
TEST_F(DataFiles, FilesTheGameCanDoWithoutAreNamedAndSkipped) {
    fs::remove(m_data / "hit.wav");
    fs::resize_file(m_data / "help.txt", 3);
    EXPECT_EQ(script(), 0) << m_output;
    EXPECT_EQ(m_output, "golf: the data file " + file("help.txt") + " is damaged (3 bytes, not " +
                            std::to_string(fs::file_size(fs::path(GOLF_DATA_DIR) / "help.txt")) +
                            "); the game goes on without it\n"
                            "golf: the data file " + file("hit.wav") + " is missing; the game goes on without it\n"
                            "sound music\n");
    EXPECT_TRUE(fs::exists(m_dir / "shots/menu.png"));
}

// Counts the sounds it is asked to load.
class CountingPlayer : public SoundPlayer {
public:
    int load(const std::string&, const char*) override { return m_loads++; }
    void play(int) override {}
    void setVolume(int, int) override {}
    int m_loads = 0;
};

// A sound left out at start-up is silence: the player stays on for the others.
TEST_F(DataFiles, SkippedSoundLeavesTheOtherSoundsOn) {
    fs::remove(m_data / "music.wav");
    std::string error;
    std::vector<std::string> skipped;
    ASSERT_TRUE(DataManifest::checkSizes(m_data.string(), error, skipped)) << error;
    ASSERT_EQ(skipped.size(), 1u);
    CountingPlayer player;
    std::string resources = InputStream::m_resourceDir;
    InputStream::m_resourceDir = m_data.string();
    Vdisplay::m_player = &player;
    Vdisplay::forgetSounds();
    ref<Vdisplay> display = new Vdisplay();
    EXPECT_TRUE(display->audio(String::intern("music")));
    EXPECT_TRUE(display->audio(String::intern("hit")));
    EXPECT_EQ(player.m_loads, 1);
    Vdisplay::forgetSounds();
    Vdisplay::m_player = nullptr;
    InputStream::m_resourceDir = resources;
    DataManifest::forget();
}

TEST_F(DataFiles, CheckDataVerifiesEveryFingerprint) {
    std::vector<DataManifest::Entry> entries;
    std::string error;
    ASSERT_TRUE(DataManifest::read(m_data.string(), entries, error)) << error;
    EXPECT_EQ(golf("--check-data"), 0);
    std::string whole;
    for (const DataManifest::Entry& e : entries) whole += file(e.name) + ": ok\n";
    EXPECT_EQ(m_output, whole + "all " + std::to_string(entries.size()) + " data files are whole\n");

    damage("c1_holes_7-9");
    fs::resize_file(m_data / "music.wav", 5);
    fs::remove(m_data / "f10.bin");
    EXPECT_EQ(golf("--check-data"), 1);
    for (const std::string& line : {file("c1_holes_7-9") + ": damaged (its contents differ)\n",
                                   file("music.wav") + ": damaged (5 bytes, not " +
                                       std::to_string(fs::file_size(fs::path(GOLF_DATA_DIR) / "music.wav")) + ")\n",
                                   file("f10.bin") + ": missing\n", file("f13.bin") + ": ok\n",
                                   std::string("3 of ") + std::to_string(entries.size()) +
                                       " data files are damaged or missing" + kReinstall}) {
        EXPECT_NE(m_output.find(line), std::string::npos) << line << m_output;
    }
}

}  // namespace
