// The list of the data files the build made, kept beside them as
// manifest.txt, one line each: SHA-256 (64 hex digits), size in bytes, name.
// The game checks the sizes at start-up and each file's fingerprint as it is
// read, so that a damaged or missing file is named instead of showing as a
// grey world or menus without text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

class DataManifest {
public:
    static const char* const kFileName;

    struct Entry {
        std::string name;
        int64_t size = 0;
        std::string sha256;
    };

    // Lists every regular file of folder but the list itself (the build's tool).
    static bool write(const std::string& folder, std::string& error);
    // The list of folder; false with one line naming it when it is missing or damaged.
    static bool read(const std::string& folder, std::vector<Entry>& entries, std::string& error);
    // The files the game can do without: the sounds, the help text, the window icon.
    static bool optional(const std::string& name);

    // Start-up: the sizes of every listed file (cheap). False with one line
    // naming the first file the game needs that is missing or of the wrong
    // size; the optional ones are named in skipped and left unread. On
    // success the fingerprints are kept for checkRead.
    static bool checkSizes(const std::string& folder, std::string& error, std::vector<std::string>& skipped);
    // Every file's fingerprint, a line each to out; the number of bad files
    // (the list itself missing counts as one).
    static int verify(const std::string& folder, FILE* out);

    // Whether name was set aside at start-up.
    static bool skipped(const std::string& name);
    // The bytes just read for name against its fingerprint. A damaged file
    // the game needs stops it (status 1) with a line naming the file; a
    // damaged optional one is named once and false is returned.
    static bool checkRead(const std::string& name, const std::vector<char>& bytes);
    // Forgets the kept fingerprints and skipped files.
    static void forget();

private:
    static std::string damaged(const std::string& folder, const std::string& name, const std::string& why);
    static std::map<std::string, std::string> m_fingerprints;
    static std::set<std::string> m_skipped;
    static std::string m_folder;
};
