// libFuzzer target for the headless host's script reader: any bytes as a
// script; a script it takes holds events in time order within a day, each
// of a known kind, with points and sizes in range and screenshots named as
// plain .png files; one it refuses names the line. Seeds: the scripts of
// docs/ and tests/fuzz/fuzz_script.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "HeadlessScript.h"
#include "runtime.h"

namespace {

const int64_t kDayMs = 24LL * 3600 * 1000;

bool wellFormed(const ScriptEvent& e) {
    switch (e.m_kind) {
        case ScriptEvent::Tap:
        case ScriptEvent::Down:
        case ScriptEvent::Move:
        case ScriptEvent::Up: return e.m_x >= 0 && e.m_x <= 65535 && e.m_y >= 0 && e.m_y <= 65535;
        case ScriptEvent::Resize: return e.m_x >= 1 && e.m_x <= 8192 && e.m_y >= 1 && e.m_y <= 8192;
        case ScriptEvent::Shot:
            return e.m_file.size() > 4 && e.m_file.ends_with(".png") && InputStream::isPlainName(e.m_file.c_str());
        case ScriptEvent::Key:
        case ScriptEvent::Press:
        case ScriptEvent::Release:
        case ScriptEvent::Pinch: return e.m_key != 0;
        case ScriptEvent::End: return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    HeadlessScript script;
    if (!script.parse(in, "script")) {
        if (script.m_error.rfind("script:", 0) != 0) std::abort();
        return 0;
    }
    int64_t last = 0;
    for (const ScriptEvent& e : script.m_events) {
        if (e.m_at < last || e.m_at > kDayMs || !wellFormed(e)) std::abort();
        last = e.m_at;
    }
    return 0;
}
