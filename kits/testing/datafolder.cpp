/*
 * Redirects the resource streams to a temporary folder and restores the previous setting at the
 * end, so nested objects must go in reverse order.
 */
#include "DataFolder.h"

#include <fstream>

#include "runtime.h"

namespace test_support {

DataFolder::DataFolder(const std::string& prefix) : m_folder(prefix), m_previous(InputStream::m_resourceDir) {
    InputStream::m_resourceDir = m_folder.path().string();
}

DataFolder::~DataFolder() { InputStream::m_resourceDir = m_previous; }

bool DataFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(m_folder.path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out late write errors; a failed open also gives false.
    return static_cast<bool>(out.flush());
}

}  // namespace test_support
