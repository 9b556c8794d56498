// A temporary data folder that the game's resource streams read from for as
// long as it lives, with files written into it by name.
//
//   test_support::DataFolder dir("golf-swf");  // InputStream::m_resourceDir is now dir.path()
//   dir.write("map", writer.bytes());          // a data file the game can open as "map"
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace test_support {

class DataFolder {
public:
    explicit DataFolder(const std::string& prefix);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    bool write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    const std::filesystem::path& path() const { return m_folder.path(); }

private:
    TempFolder m_folder;
    std::string m_previous;
};

}  // namespace test_support
