// Whole files read with a bound. Only a regular file (after following links)
// is read, and never more bytes than its kind can need, so that a pipe, a
// device, a folder or a runaway file in a data file's place cannot stall the
// game or fill its memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RegularFile {
public:
    // The bytes of the file at path. False when it is missing (error empty),
    // or is no regular file, holds more than maxBytes or cannot be read
    // (error: one line naming the file).
    static bool read(const std::string& path, int64_t maxBytes, std::vector<char>& bytes, std::string& error);
    // The same, with the error line written to standard error.
    static bool readOrWarn(const std::string& path, int64_t maxBytes, std::vector<char>& bytes);
    // The file's size in bytes, or -1 where read would refuse it.
    static int64_t size(const std::string& path, int64_t maxBytes);
};
