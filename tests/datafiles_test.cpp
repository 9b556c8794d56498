// Whatever lies in a file's place, every reader of the game comes back at
// once: a pipe, a folder, a device or an oversized file is refused with a
// line naming it, an empty, cut or damaged file gives what it holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "HeadlessScript.h"
#include "TempFolder.h"
#include "Vdisplay.h"
#include "Vfont.h"
#include "Vilib.h"
#include "Vpolyn.h"
#include "Vswf.h"
#include "Vtext.h"

namespace {

namespace fs = std::filesystem;

enum Kind { Fifo, Folder, LinkToZero, Empty, Truncated, Oversized, DamagedByte };
const char* const kKindNames[] = {"fifo", "folder", "link_to_zero", "empty", "truncated", "oversized", "damaged_byte"};

// Kinds that are no file to read: refused, with a line naming the file.
bool refused(Kind k) { return k == Fifo || k == Folder || k == LinkToZero || k == Oversized; }

// One reader of the game: the file it reads (in the data folder, or in the
// preferences folder for the record) and the read itself.
struct Reader {
    const char* name;
    const char* file;
    std::function<void(const fs::path& dir)> read;
};

const char* kScript = "at 100 key 5\nat 200 shot a.png\nat 300 end\n";

const Reader kReaders[] = {
    {"help", "help.txt", [](const fs::path&) { Vtext().setFile(String::intern("help.txt")); }},
    {"library", "golf0.bin", [](const fs::path&) { ref<Vilib> lib = new Vilib(nullptr, String::intern("golf"), 0); }},
    {"font", "f16.bin", [](const fs::path&) { ref<Vfont>(new Vfont())->open(String::intern("f16.bin")); }},
    {"map", "c0_holes_1-3",
     [](const fs::path&) {
         ref<Vswf>(new Vswf())->make(new Vpolyn(), String::intern("c0_holes_1-3"), 512, 512, 16900, 48, 0);
     }},
    {"arrow", "arrow",
     [](const fs::path&) { ref<Vswf>(new Vswf())->make(new Vpolyn(), String::intern("arrow"), 24, 24, 48, 2, 0); }},
    {"record", "brambletongolf",
     [](const fs::path&) {
         Array<signed char> data(40);
         ref<Vdisplay>(new Vdisplay())->prefsRead(String::intern("brambletongolf"), data);
     }},
    {"script", "script.txt",
     [](const fs::path& dir) {
         HeadlessScript s;
         if (!s.load((dir / "script.txt").string())) fprintf(stderr, "%s\n", s.m_error.c_str());
     }},
};

class DataFileKinds : public ::testing::TestWithParam<std::tuple<int, Kind>> {
protected:
    void SetUp() override {
        for (const char* f : {"help.txt", "golf0.bin", "golf1.bin", "golf2.bin", "golf3.bin", "f16.bin", "c0_holes_1-3", "arrow"}) {
            fs::copy_file(fs::path(GOLF_DATA_DIR) / f, m_dir / f);
        }
        std::ofstream(m_dir / "brambletongolf", std::ios::binary) << std::string(40, '\x01');
        std::ofstream(m_dir / "script.txt") << kScript;
        m_savedData = InputStream::m_resourceDir;
        m_savedPrefs = Vdisplay::m_prefsDir;
        InputStream::m_resourceDir = Vdisplay::m_prefsDir = m_dir.string();
    }
    void TearDown() override {
        InputStream::m_resourceDir = m_savedData;
        Vdisplay::m_prefsDir = m_savedPrefs;
    }

    // Puts a file of the kind in place of the real one.
    void replace(const fs::path& path, Kind kind) {
        uintmax_t size = fs::file_size(path);
        switch (kind) {
            case Fifo: fs::remove(path); ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
            case Folder: fs::remove(path); fs::create_directory(path); break;
            case LinkToZero: fs::remove(path); fs::create_symlink("/dev/zero", path); break;
            case Empty: fs::resize_file(path, 0); break;
            case Truncated: fs::resize_file(path, size / 2); break;
            // Sparse: 4 GiB and a few bytes, past every 32-bit size.
            case Oversized: fs::resize_file(path, (uintmax_t{4} << 30) + 16); break;
            case DamagedByte: {
                std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                f.seekp(static_cast<std::streamoff>(size / 3));
                f.put('\xFF');
                break;
            }
        }
    }

    test_support::TempFolder m_folder{"golf_kinds"};
    const fs::path& m_dir = m_folder.path();
    std::string m_savedData, m_savedPrefs;
};

// A reader stuck opening a pipe is let go by a writer that opens and leaves.
bool finishesSoon(const std::function<void()>& read, const fs::path& path) {
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    done.wait();
    return false;
}

TEST_P(DataFileKinds, ReaderComesBackAndNamesWhatItRefuses) {
    const Reader& reader = kReaders[std::get<0>(GetParam())];
    Kind kind = std::get<1>(GetParam());
    fs::path path = m_dir / reader.file;
    replace(path, kind);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    bool soon = finishesSoon([&] { reader.read(m_dir); }, path);
    std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(soon) << "still reading after 10 s";
    bool named = errors.find(path.string() + ": not a regular file") != std::string::npos ||
                 errors.find(path.string() + ": larger than") != std::string::npos;
    EXPECT_EQ(named, refused(kind)) << errors;
}

INSTANTIATE_TEST_SUITE_P(Readers, DataFileKinds,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kReaders))),
                                          testing::Values(Fifo, Folder, LinkToZero, Empty, Truncated, Oversized,
                                                          DamagedByte)),
                         [](const testing::TestParamInfo<std::tuple<int, Kind>>& info) {
                             return std::string(kReaders[std::get<0>(info.param)].name) + "_" +
                                    kKindNames[std::get<1>(info.param)];
                         });

// A script that is no file: the run stops with the reason, naming it.
TEST(ScriptFile, FolderOrDeviceIsNamedWithTheReason) {
    for (const char* path : {"/", "/dev/zero"}) {
        HeadlessScript s;
        EXPECT_FALSE(s.load(path)) << path;
        EXPECT_EQ(s.m_error, std::string(path) + ": not a regular file");
    }
}

}  // namespace
