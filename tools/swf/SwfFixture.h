// Test helper: a temporary data folder that the game's resource streams read
// from, with files written into it by name.
//
//   swf::FixtureDir dir;                  // creates the folder, points InputStream::m_resourceDir at it
//   dir.write("map", writer.bytes());     // a data file the game can open as "map"
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SwfWriter.h"
#include "runtime.h"

namespace swf {

class FixtureDir {
public:
    FixtureDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "golf-swf-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
        m_previous = InputStream::m_resourceDir;
        InputStream::m_resourceDir = m_path;
    }
    ~FixtureDir() {
        InputStream::m_resourceDir = m_previous;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    FixtureDir(const FixtureDir&) = delete;
    FixtureDir& operator=(const FixtureDir&) = delete;

    bool write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        return saveFile(m_path + "/" + name, bytes);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous;
};

}  // namespace swf
