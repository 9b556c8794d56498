// Notices about the player's records (one kept aside, a save that failed):
// a teal panel at the top of the screen, over whatever is there, for a few
// seconds.
#include "Golf.h"

#include <algorithm>

#include "Host.h"
#include "RecordTrouble.h"
#include "Vfont.h"
#include "Vtext.h"

namespace {

const int64_t kNoticeMs = 6000;
const int kNoticeTop = 2;

}  // namespace

void Golf::waitMs(int ms) {
    noticeStep();
    if (m_match.isOn()) placeBallTags();
    Viewport::waitMs(ms);
}

// A screen that clears the scene takes the notice with it: it is put back
// until its time is up.
void Golf::noticeStep() {
    int64_t now = Vclock::now();
    if (m_notice && now - m_noticeSince > kNoticeMs) {
        m_notice->off();
        m_notice = nullptr;
    }
    if (!m_notice) m_notice = takeNotice();
    if (!m_notice || m_notice->isLinked()) return;
    if (m_noticeSince == 0) m_noticeSince = now;
    addTail(m_notice);
    m_notice->setXyi((getWidth() - m_notice->getWidth()) >> 1, kNoticeTop);
}

ref<Vsprite> Golf::takeNotice() {
    if (!Vtext::m_fontDefault) return nullptr;
    std::vector<std::string> lines = RecordTrouble::takeNotice();
    if (lines.empty()) return nullptr;
    ref<Vsprite> notice = new Vsprite(0, 0, 0, 0, kPanelColor);
    std::vector<ref<String>> texts;
    int width = 0;
    for (const std::string& line : lines) {
        texts.push_back(String::copyOf(line.data(), static_cast<int>(line.size())));
        width = std::max(width, Vtext::m_fontDefault->stringWidth(texts.back()));
    }
    notice->setWidthHeight(width, 0);
    for (const ref<String>& text : texts) notice->addCenterBs(text);
    m_noticeSince = 0;
    return notice;
}
