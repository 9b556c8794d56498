#include "TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace test_support {

namespace {

std::filesystem::path madeFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    return pattern;
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) : m_path(madeFolder(prefix)) {}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace test_support
