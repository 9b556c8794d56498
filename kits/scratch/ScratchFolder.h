// A folder of its own under the system's temporary folder, made for one run
// and removed with everything in it when the object goes.
#pragma once

#include <string>

class ScratchFolder {
public:
    // Makes the folder, named after prefix; path() is empty when it cannot.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
