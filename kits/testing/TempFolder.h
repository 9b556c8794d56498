// A folder of its own under the system's temporary folder, named after what
// uses it and made unique, removed with everything in it when it goes.
// Tests, benchmarks and fuzz targets keep their files in one.
#pragma once

#include <filesystem>
#include <string>

#include "ScratchFolder.h"

namespace test_support {

class TempFolder {
public:
    // Throws std::system_error when the folder cannot be made.
    explicit TempFolder(const std::string& prefix);

    const std::filesystem::path& path() const { return m_path; }

private:
    ScratchFolder m_folder;
    std::filesystem::path m_path;
};

}  // namespace test_support
