// A folder of its own under the system's temporary folder, named after what
// uses it and made unique (PREFIX-XXXXXX), removed with everything in it when
// it goes. Tests, benchmarks and fuzz targets keep their files in one.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
public:
    // Throws std::system_error when the folder cannot be made.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace test_support
