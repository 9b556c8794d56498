// The preferences record: one file per key, saved atomically.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "RecordTrouble.h"
#include "TempFolder.h"
#include "Vdisplay.h"

namespace {

namespace fs = std::filesystem;

const int kRecord = 40;

Array<signed char> record(int size, int first) {
    Array<signed char> a(size);
    for (int i = 0; i < size; i++) a[i] = static_cast<signed char>(first + i);
    return a;
}

bool same(const Array<signed char>& a, const Array<signed char>& b) {
    return a.length == b.length && std::equal(a.a, a.a + a.length, b.a);
}

// Files of this process may grow to at most the given bytes while it lives;
// writes beyond fail instead of raising a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    sighandler_t m_handler = nullptr;
};

class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Vdisplay::m_prefsDir;
        Vdisplay::m_prefsDir = m_dir.string();
        m_display = new Vdisplay();
        RecordTrouble::forget();
    }
    void TearDown() override {
        Vdisplay::m_prefsDir = m_saved;
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(m_dir)) names.insert(e.path().filename().string());
        return names;
    }

    test_support::TempFolder m_folder{"golf_prefs"};
    const fs::path& m_dir = m_folder.path();
    std::string m_saved;
    ref<Vdisplay> m_display;
    ref<String> m_key = String::intern("brambletongolf");
};

TEST_F(Prefs, NothingStoredReadsAsNoRecordAndLeavesDataAlone) {
    Array<signed char> data = record(kRecord, 7);
    EXPECT_FALSE(m_display->prefsRead(m_key, data));
    EXPECT_TRUE(same(data, record(kRecord, 7)));
}

TEST_F(Prefs, SavedRecordReadsBackAndReplacesTheOldOne) {
    ASSERT_TRUE(m_display->prefsWrite(m_key, record(kRecord, 1)));
    ASSERT_TRUE(m_display->prefsWrite(m_key, record(kRecord, 50)));
    Array<signed char> data(kRecord);
    ASSERT_TRUE(m_display->prefsRead(m_key, data));
    EXPECT_TRUE(same(data, record(kRecord, 50)));
    EXPECT_EQ(fs::file_size(m_dir / "brambletongolf"), static_cast<uintmax_t>(kRecord));
    EXPECT_FALSE(fs::exists(m_dir / "brambletongolf.tmp"));
}

// A record of another size reads as none and is kept aside, each under a
// name of its own, so that the saves after it lose none of them.
TEST_F(Prefs, RecordOfAnotherSizeIsKeptAside) {
    const int sizes[] = {0, 1, kRecord - 1, kRecord + 1};
    const char* const kept[] = {"brambletongolf.damaged", "brambletongolf.damaged-2", "brambletongolf.damaged-3",
                                "brambletongolf.damaged-4"};
    testing::internal::CaptureStderr();
    for (int i = 0; i < 4; i++) {
        writeFile("brambletongolf", std::string(static_cast<size_t>(sizes[i]), static_cast<char>('a' + i)));
        Array<signed char> data = record(kRecord, 3);
        EXPECT_FALSE(m_display->prefsRead(m_key, data)) << sizes[i];
        EXPECT_TRUE(same(data, record(kRecord, 3))) << sizes[i];
        ASSERT_TRUE(m_display->prefsWrite(m_key, record(kRecord, 9)));
    }
    std::string told = testing::internal::GetCapturedStderr();
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(readFile(kept[i]), std::string(static_cast<size_t>(sizes[i]), static_cast<char>('a' + i)));
        EXPECT_NE(told.find("; kept as " + (m_dir / kept[i]).string() + ","), std::string::npos) << told;
    }
    // The player is told of the first on screen.
    EXPECT_EQ(RecordTrouble::takeNotice(),
              (std::vector<std::string>{"Saved record damaged:", "kept as brambletongolf.damaged"}));
    EXPECT_TRUE(RecordTrouble::takeNotice().empty());
    Array<signed char> data(kRecord);
    ASSERT_TRUE(m_display->prefsRead(m_key, data));
    EXPECT_TRUE(same(data, record(kRecord, 9)));
}

// Something that is no file in the record's place is moved aside whole,
// and the save goes through.
TEST_F(Prefs, FolderInPlaceOfTheRecordIsKeptAside) {
    fs::create_directory(m_dir / "brambletongolf");
    writeFile("brambletongolf/inside", "kept");
    Array<signed char> data = record(kRecord, 3);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_display->prefsRead(m_key, data));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file; kept as"), std::string::npos);
    EXPECT_TRUE(same(data, record(kRecord, 3)));
    EXPECT_EQ(readFile("brambletongolf.damaged/inside"), "kept");
    EXPECT_TRUE(m_display->prefsWrite(m_key, record(kRecord, 9)));
    EXPECT_EQ(entries(), (std::set<std::string>{"brambletongolf", "brambletongolf.damaged"}));
}

// With no name left to keep it under, a refused record stays where it is
// and no save replaces it.
TEST_F(Prefs, RefusedRecordThatCannotBeKeptAsideIsNotSavedOver) {
    for (int n = 1; n <= 99; n++) writeFile("brambletongolf.damaged" + (n == 1 ? "" : "-" + std::to_string(n)), "");
    writeFile("brambletongolf", "short");
    Array<signed char> data(kRecord);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_display->prefsRead(m_key, data));
    EXPECT_FALSE(m_display->prefsWrite(m_key, record(kRecord, 9)));
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("the game will not save over it"), std::string::npos) << told;
    EXPECT_NE(told.find("cannot be saved (a damaged record is still there)"), std::string::npos) << told;
    EXPECT_EQ(readFile("brambletongolf"), "short");
}

// A save killed half-way leaves its temporary file; the record before it
// is still the one read, and the next save goes through.
TEST_F(Prefs, HalfWrittenSaveLeavesThePreviousRecord) {
    ASSERT_TRUE(m_display->prefsWrite(m_key, record(kRecord, 10)));
    writeFile("brambletongolf.tmp", std::string(kRecord / 2, '\xEE'));
    Array<signed char> data(kRecord);
    ASSERT_TRUE(m_display->prefsRead(m_key, data));
    EXPECT_TRUE(same(data, record(kRecord, 10)));

    ASSERT_TRUE(m_display->prefsWrite(m_key, record(kRecord, 20)));
    ASSERT_TRUE(m_display->prefsRead(m_key, data));
    EXPECT_TRUE(same(data, record(kRecord, 20)));
    // The leftover may be another copy's save in progress: it stays, and
    // the new save leaves nothing of its own behind.
    EXPECT_EQ(entries(), (std::set<std::string>{"brambletongolf", "brambletongolf.tmp"}));
}

// A failed save returns false and is told once in a run: one line naming the
// record and one notice for the screen, however many saves fail after it.
TEST_F(Prefs, SaveThatCannotBeWrittenIsReportedOnce) {
    ASSERT_TRUE(m_display->prefsWrite(m_key, record(kRecord, 10)));
    std::string folder = Vdisplay::m_prefsDir;
    testing::internal::CaptureStderr();
    Vdisplay::m_prefsDir = (m_dir / "missing").string();
    EXPECT_FALSE(m_display->prefsWrite(m_key, record(kRecord, 1)));
    Vdisplay::m_prefsDir = folder;
    // No file may grow (a full disk): the temporary file cannot be written.
    {
        FileSizeLimit none(0);
        EXPECT_FALSE(m_display->prefsWrite(m_key, record(kRecord, 20)));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "golf: " + (m_dir / "missing/brambletongolf").string() +
                  ": cannot be saved (No such file or directory); rounds and best scores are not kept\n");
    Array<signed char> data(kRecord);
    ASSERT_TRUE(m_display->prefsRead(m_key, data));
    EXPECT_TRUE(same(data, record(kRecord, 10)));
    EXPECT_EQ(entries(), std::set<std::string>{"brambletongolf"});
    EXPECT_EQ(RecordTrouble::takeNotice(), (std::vector<std::string>{"The game cannot save:", "scores are not kept"}));
    EXPECT_TRUE(RecordTrouble::takeNotice().empty());
}

TEST_F(Prefs, KeysThatAreNoPlainFileNameAreRefused) {
    for (const char* key : {"", "../brambletongolf", "a/b", ".."}) {
        EXPECT_FALSE(m_display->prefsWrite(String::intern(key), record(kRecord, 1))) << key;
        Array<signed char> data(kRecord);
        EXPECT_FALSE(m_display->prefsRead(String::intern(key), data)) << key;
    }
    EXPECT_TRUE(fs::is_empty(m_dir));
}

// Two copies of the game saving into one folder while a third reads: the
// record is always there, whole, and one of the records saved.
TEST_F(Prefs, TwoCopiesSavingAtOnceLeaveOneWholeRecord) {
    ASSERT_TRUE(m_display->prefsWrite(m_key, Array<signed char>(kRecord)));
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    pid_t copies[2];
    for (int copy = 0; copy < 2; copy++) {
        copies[copy] = fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            // Every byte of a record holds the same number: its copy and save.
            for (int save = 0; std::chrono::steady_clock::now() < until; save++) {
                Array<signed char> a(kRecord);
                std::fill(a.a, a.a + kRecord, static_cast<signed char>(copy * 100 + save % 100));
                m_display->prefsWrite(m_key, a);
            }
            _exit(0);
        }
    }
    int reads = 0, missing = 0, mixed = 0;
    while (std::chrono::steady_clock::now() < until) {
        Array<signed char> data(kRecord);
        reads++;
        if (!m_display->prefsRead(m_key, data)) {
            missing++;
        } else if (std::count(data.a, data.a + kRecord, data[0]) != kRecord) {
            mixed++;
        }
    }
    for (pid_t pid : copies) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(missing, 0) << "of " << reads << " reads";
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    EXPECT_EQ(entries(), std::set<std::string>{"brambletongolf"});
}

// A link planted where a save might put its temporary file is left alone,
// and so is the file it points to.
TEST_F(Prefs, SaveFollowsNoPlantedLink) {
    fs::path victim = m_dir / "victim";
    writeFile("victim", "keep");
    fs::create_symlink(victim, m_dir / "brambletongolf.tmp");
    ASSERT_TRUE(m_display->prefsWrite(m_key, record(kRecord, 30)));
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    EXPECT_TRUE(fs::is_symlink(m_dir / "brambletongolf.tmp"));
    EXPECT_FALSE(fs::is_symlink(m_dir / "brambletongolf"));
    Array<signed char> data(kRecord);
    ASSERT_TRUE(m_display->prefsRead(m_key, data));
    EXPECT_TRUE(same(data, record(kRecord, 30)));
}

}  // namespace
