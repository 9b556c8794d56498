/*
 * Turns a scratch folder that could not be made into an exception.
 */
#include "TempFolder.h"

#include <cerrno>
#include <system_error>

namespace test_support {

// m_folder is declared first, so it is ready when m_path copies from it.
TempFolder::TempFolder(const std::string& prefix) : m_folder(prefix), m_path(m_folder.path()) {
    if (m_path.empty()) throw std::system_error(errno, std::generic_category(), "a temporary folder for " + prefix);
}

}  // namespace test_support
