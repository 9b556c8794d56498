// The second preferences record: its bytes, its bounds and its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ExtraPrefs.h"
#include "GameCodes.h"
#include "TempFolder.h"
#include "Vdisplay.h"

namespace {

namespace fs = std::filesystem;

// Decode and load must reset a record completely when they refuse it, so this compares the
// settings one by one with their defaults. The key table is compared as a string of exactly
// KeyAction::Count characters, so a zero code inside it would not end the comparison early.
void expectDefaults(const ExtraPrefs& p, const char* what) {
    ExtraPrefs d;
    EXPECT_EQ(p.m_effectsVolume, SoundPlayer::kMaxVolume) << what;
    EXPECT_EQ(p.m_musicVolume, SoundPlayer::kMaxVolume) << what;
    EXPECT_FALSE(p.m_fullscreen) << what;
    EXPECT_EQ(p.m_scale, ExtraPrefs::kAutoScale) << what;
    EXPECT_EQ(p.m_rules, ShotRules::RuleSet::Classic) << what;
    EXPECT_EQ(std::string(p.m_keys, KeyAction::Count), std::string(d.m_keys, KeyAction::Count)) << what;
}

// Each field set here differs from its default, so a decode that forgets to write one of them
// shows up whether the test expects the stored values or the defaults.
ExtraPrefs changed() {
    ExtraPrefs p;
    p.m_effectsVolume = 3;
    p.m_musicVolume = 0;
    p.m_fullscreen = true;
    p.m_scale = 4;
    p.m_keys[KeyAction::AimLeft] = 'A';
    p.m_keys[KeyAction::Map] = Key::Enter;
    p.m_rules = ShotRules::RuleSet::Championship;
    return p;
}

// Vdisplay::m_prefsDir is static and outlives each test, so it is pointed at a temporary folder
// for one test and put back afterwards.
class ExtraPrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Vdisplay::m_prefsDir;
        Vdisplay::m_prefsDir = m_dir.string();
        m_display = new Vdisplay();
    }
    void TearDown() override { Vdisplay::m_prefsDir = m_saved; }

    test_support::TempFolder m_folder{"golf_extraprefs"};
    // Refers to the path inside m_folder, so m_folder must stay declared before it.
    const fs::path& m_dir = m_folder.path();
    std::string m_saved;
    ref<Vdisplay> m_display;
};

}  // namespace

TEST(ExtraPrefs, BytesRoundTripAndKeepTheReservedBytesZero) {
    Array<signed char> bytes(ExtraPrefs::kSize);
    changed().encode(bytes);
    EXPECT_EQ(bytes[0], ExtraPrefs::kVersion);
    EXPECT_EQ(bytes[1], 3);
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(bytes[5], 'A');
    EXPECT_EQ(bytes[13], 1);
    // Covers the hole strokes and best dates too: changed() leaves them unset, and unset ones are
    // stored as zeros.
    for (int i = 14; i < ExtraPrefs::kSize; i++) EXPECT_EQ(bytes[i], 0) << i;
    ExtraPrefs back;
    ASSERT_TRUE(back.decode(bytes));
    Array<signed char> again(ExtraPrefs::kSize);
    back.encode(again);
    // Encoding the decoded record again catches a field that encode writes but decode drops,
    // without naming each one.
    EXPECT_TRUE(std::equal(bytes.a, bytes.a + bytes.length, again.a));
}

// Each field out of its bounds takes its default and leaves the others.
TEST(ExtraPrefs, EveryFieldIsBounded) {
    // The byte offset to damage in an otherwise default record, and the value to put there.
    struct Case {
        int at;
        int value;
        const char* what;
    } cases[] = {
        {1, 11, "effects above 10"}, {1, -1, "effects below 0"}, {2, 11, "music above 10"},
        {2, -128, "music below 0"},  {4, 5, "scale above 4"},    {4, -1, "scale below auto"},
        {5, 0, "no key"},            {5, 'a', "a small letter"}, {12, Key::Touch, "the touch code"},
        {5, 0x7F, "delete"},         {6, Key::Left, "a key two actions share"},
        {13, 2, "rules past the last"}, {13, -1, "rules below the first"},
    };
    for (const Case& c : cases) {
        Array<signed char> bytes(ExtraPrefs::kSize);
        ExtraPrefs().encode(bytes);
        bytes[c.at] = static_cast<signed char>(c.value);
        // Starting from changed() proves that decode overwrites the old values. It still returns
        // true, because a field out of bounds does not spoil the record.
        ExtraPrefs p = changed();
        EXPECT_TRUE(p.decode(bytes)) << c.what;
        expectDefaults(p, c.what);
    }
    // The cases above cannot show that good fields survive, since their other bytes were defaults
    // anyway. Here only byte 1 is bad: 99 becomes full volume, while music 0, scale 4 and the key
    // 'A' stay.
    Array<signed char> bytes(ExtraPrefs::kSize);
    changed().encode(bytes);
    bytes[1] = 99;
    ExtraPrefs p;
    p.decode(bytes);
    EXPECT_EQ(p.m_effectsVolume, SoundPlayer::kMaxVolume);
    EXPECT_EQ(p.m_musicVolume, 0);
    EXPECT_EQ(p.m_scale, 4);
    EXPECT_EQ(p.m_keys[KeyAction::AimLeft], 'A');
}

TEST(ExtraPrefs, OtherSizesAndVersionsGiveTheDefaults) {
    for (int size : {0, 40, ExtraPrefs::kSize - 1, ExtraPrefs::kSize + 1}) {
        Array<signed char> bytes(size);
        ExtraPrefs p = changed();
        EXPECT_FALSE(p.decode(bytes)) << size;
        expectDefaults(p, "another size");
    }
    // This list must not contain ExtraPrefs::kVersion, so raising that constant to 2 means
    // changing the list as well.
    for (int version : {0, 2, -1}) {
        Array<signed char> bytes(ExtraPrefs::kSize);
        changed().encode(bytes);
        bytes[0] = static_cast<signed char>(version);
        ExtraPrefs p = changed();
        EXPECT_FALSE(p.decode(bytes)) << version;
        expectDefaults(p, "another version");
    }
}

TEST(ExtraPrefs, DefaultKeysAreTheKeysOfPlay) {
    ExtraPrefs p;
    EXPECT_EQ(p.m_keys[KeyAction::AimLeft], Key::Left);
    EXPECT_EQ(p.m_keys[KeyAction::CameraDown], Key::Down);
    EXPECT_EQ(p.m_keys[KeyAction::Swing], Key::Space);
    EXPECT_EQ(p.m_keys[KeyAction::Clubs], Key::Clubs);
    EXPECT_EQ(p.m_keys[KeyAction::Map], Key::Map);
    EXPECT_EQ(p.m_keys[KeyAction::Back], Key::Back);
    // A default that is not a keyboard key would be one the player could not press.
    for (int a = 0; a < KeyAction::Count; a++) EXPECT_TRUE(ExtraPrefs::isKeyboardKey(p.m_keys[a])) << a;
    EXPECT_STREQ(ExtraPrefs::keyName(Key::Back), "Escape");
    EXPECT_STREQ(ExtraPrefs::keyName('Q'), "Q");
}

TEST_F(ExtraPrefsFile, SavedSettingsLoadBackUnderTheirOwnKey) {
    ExtraPrefs none = changed();
    EXPECT_FALSE(none.load(*m_display));
    expectDefaults(none, "nothing stored");
    ASSERT_TRUE(changed().save(*m_display));
    EXPECT_EQ(fs::file_size(m_dir / "brambletongolf2"), static_cast<uintmax_t>(ExtraPrefs::kSize));
    // Saving the second record must not create the file of the first.
    EXPECT_FALSE(fs::exists(m_dir / "brambletongolf"));
    ExtraPrefs p;
    ASSERT_TRUE(p.load(*m_display));
    EXPECT_EQ(p.m_effectsVolume, 3);
    EXPECT_EQ(p.m_musicVolume, 0);
    EXPECT_TRUE(p.m_fullscreen);
    EXPECT_EQ(p.m_scale, 4);
    EXPECT_EQ(p.m_keys[KeyAction::AimLeft], 'A');
    EXPECT_EQ(p.m_keys[KeyAction::Map], Key::Enter);
    EXPECT_EQ(p.m_rules, ShotRules::RuleSet::Championship);
}

TEST_F(ExtraPrefsFile, DamagedFileLoadsTheDefaults) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before load reads them.
    std::ofstream(m_dir / "brambletongolf2", std::ios::binary) << std::string(ExtraPrefs::kSize - 3, '\x05');
    ExtraPrefs p = changed();
    EXPECT_FALSE(p.load(*m_display));
    expectDefaults(p, "a short file");
}

// The round's strokes (bytes 18..35) and the best rounds' dates (36..63):
// kept as they are, a stroke count no hole can take read as unknown.
TEST(ExtraPrefs, HoleStrokesAndBestDatesRoundTripAndAreBounded) {
    ExtraPrefs p = changed();
    for (int h = 0; h < ExtraPrefs::kHoles; h++) p.m_holeStrokes[h] = h + 1;
    // Each best round takes four bytes, key then day, low byte first, so entry 6 starts at 36 + 6
    // * 4 = 60. The key 2972 is stored as 156 and 11, since 11 * 256 + 156 = 2972.
    p.m_bestKeys[6] = 990 * 3 + 2;
    p.m_bestDays[6] = 65535;
    Array<signed char> bytes(ExtraPrefs::kSize);
    p.encode(bytes);
    EXPECT_EQ(bytes[18], 1);
    EXPECT_EQ(bytes[35], 18);
    // The bytes are signed, so 156 reads back as -100. Without the mask the sum would be 2716.
    EXPECT_EQ((bytes[60] & 255) + 256 * (bytes[61] & 255), 990 * 3 + 2);
    EXPECT_EQ((bytes[62] & 255) + 256 * (bytes[63] & 255), 65535);
    for (int i = 14; i < 18; i++) EXPECT_EQ(bytes[i], 0) << i;
    // Offsets 20 and 21 are the strokes of holes 2 and 3, counted from 0. Both must become unknown
    // while their neighbours keep their counts.
    bytes[20] = 56;
    bytes[21] = -1;
    ExtraPrefs back;
    ASSERT_TRUE(back.decode(bytes));
    EXPECT_EQ(back.m_holeStrokes[0], 1);
    EXPECT_EQ(back.m_holeStrokes[2], ExtraPrefs::kUnknown);
    EXPECT_EQ(back.m_holeStrokes[3], ExtraPrefs::kUnknown);
    EXPECT_EQ(back.m_holeStrokes[17], 18);
    EXPECT_EQ(back.m_bestKeys[6], 990 * 3 + 2);
    EXPECT_EQ(back.m_bestDays[6], 65535);
}
