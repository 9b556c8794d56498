// What happens to the player's records when they cannot be read or saved:
// nothing is lost and nothing silently. A record that cannot be read, or has
// the wrong size, is renamed aside before a save could replace it; a save
// that fails is reported once. Each is a line on standard error and a short
// notice for the screen. Game thread only.
#pragma once

#include <string>
#include <vector>

class RecordTrouble {
public:
    // The record at path exists but was refused (why: one line naming it).
    // It is renamed to path + ".damaged" (or ".damaged-2" and on, never over
    // an earlier one); when it cannot be, saves leave it alone.
    static void keepAside(const std::string& path, const std::string& why);
    // Whether a save may replace path (false while a refused record stays there).
    static bool mayReplace(const std::string& path);
    // A save of path failed (why: one line); only the first failure of a run is told.
    static void saveFailed(const std::string& why);
    // The lines of the next notice for the player, then none until another.
    static std::vector<std::string> takeNotice();
    // A new run: nothing reported yet.
    static void forget();

private:
    static void tell(const std::string& line, std::vector<std::string> notice);
    static std::vector<std::string> m_notice;
    static std::vector<std::string> m_kept;
    static bool m_saveReported;
};
