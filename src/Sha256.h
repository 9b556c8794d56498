// SHA-256 of a block of bytes, as 64 lower-case hex digits: the data
// manifest's fingerprint of each data file.
#pragma once

#include <cstddef>
#include <string>

class Sha256 {
public:
    static std::string hex(const void* bytes, size_t length);
};
