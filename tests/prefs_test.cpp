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
    }
    void TearDown() override {
        Vdisplay::m_prefsDir = m_saved;
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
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

TEST_F(Prefs, RecordOfAnotherSizeReadsAsNoRecord) {
    for (int stored : {0, 1, kRecord - 1, kRecord + 1}) {
        writeFile("brambletongolf", std::string(static_cast<size_t>(stored), 'x'));
        Array<signed char> data = record(kRecord, 3);
        EXPECT_FALSE(m_display->prefsRead(m_key, data)) << stored;
        EXPECT_TRUE(same(data, record(kRecord, 3))) << stored;
    }
}

// Something that is no file in the record's place: no record, and a save
// cannot replace it.
TEST_F(Prefs, FolderInPlaceOfTheRecordIsNoRecord) {
    fs::create_directory(m_dir / "brambletongolf");
    Array<signed char> data = record(kRecord, 3);
    EXPECT_FALSE(m_display->prefsRead(m_key, data));
    EXPECT_TRUE(same(data, record(kRecord, 3)));
    EXPECT_FALSE(m_display->prefsWrite(m_key, record(kRecord, 9)));
    EXPECT_FALSE(fs::exists(m_dir / "brambletongolf.tmp"));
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

TEST_F(Prefs, SaveThatCannotBeWrittenReportsFailure) {
    ASSERT_TRUE(m_display->prefsWrite(m_key, record(kRecord, 10)));
    // No file may grow (a full disk): the temporary file cannot be written.
    {
        FileSizeLimit none(0);
        EXPECT_FALSE(m_display->prefsWrite(m_key, record(kRecord, 20)));
    }
    Array<signed char> data(kRecord);
    ASSERT_TRUE(m_display->prefsRead(m_key, data));
    EXPECT_TRUE(same(data, record(kRecord, 10)));
    EXPECT_EQ(entries(), std::set<std::string>{"brambletongolf"});

    Vdisplay::m_prefsDir = (m_dir / "missing").string();
    EXPECT_FALSE(m_display->prefsWrite(m_key, record(kRecord, 1)));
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
