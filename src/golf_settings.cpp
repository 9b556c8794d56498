// The Settings screen of the main menu and its Keys screen: the loudness of
// the sounds and of the music, full screen, the window's scale and the
// keyboard keys of play. Every change applies at once and is saved in the
// second preferences record.
#include <algorithm>
#include <cstdio>

#include "Golf.h"
#include "ShotRules.h"
#include "Vdisplay.h"
#include "Vmenu.h"
#include "Vtext.h"

namespace {

// The entries' key characters; an action's entry is kFirstAction + action
// (a small letter: no key of the keyboard gives one by itself).
const char kEffects = 'E';
const char kMusic = 'M';
const char kFullScreen = 'F';
const char kScale = 'W';
const char kKeys = 'K';
const char kDefaults = 'D';
const char kFirstAction = 'a';

// The effect played when its loudness changes, as a sample.
const char* const kSample = "hit";

ref<String> label(const char* name, const char* value) {
    char text[48];
    int n = snprintf(text, sizeof text, "%s: %s", name, value);
    return String::copyOf(text, n < 0 ? 0 : std::min(n, static_cast<int>(sizeof text) - 1));
}

ref<String> volumeLabel(const char* name, int volume) {
    char value[12];
    snprintf(value, sizeof value, "%d", volume);
    return label(name, value);
}

ref<String> scaleLabel(int scale) {
    char value[12];
    snprintf(value, sizeof value, "%d", scale);
    return label("Scale", scale == ExtraPrefs::kAutoScale ? "Auto" : value);
}

ref<String> keyLabel(const ExtraPrefs& prefs, int action) {
    return label(ExtraPrefs::actionName(action), ExtraPrefs::keyName(prefs.m_keys[action]));
}

// One step along 0..count-1: left and right go down and up and stop at the
// ends; any other way of choosing goes up and round to 0.
int step(int value, int count, char k) {
    if (k == Key::Left) return std::max(0, value - 1);
    if (k == Key::Right) return std::min(count - 1, value + 1);
    return (value + 1) % count;
}

bool isBack(char k) { return k == Key::MenuBack || k == Key::Menu || k == Key::Cancel || k == Key::Back; }

}  // namespace

void Golf::readExtraPrefs() {
    m_extraPrefs.load(*m_display);
    m_bestNames.load(*m_display);
    applyExtraPrefs();
}

// The window keeps what the host opened until the player changes it here.
void Golf::applyExtraPrefs() {
    Vdisplay::setVolume(m_extraPrefs.m_effectsVolume, m_extraPrefs.m_musicVolume);
    m_shotRules->m_ruleSet = m_startRules >= 0 ? static_cast<ShotRules::RuleSet>(m_startRules) : m_extraPrefs.m_rules;
    applyKeyMap();
}

void Golf::applyKeyMap() { sendKeyMap(m_extraPrefs.m_keys); }

// Each action's key gives what the action's default key gives by itself.
void Golf::sendKeyMap(const char* keys) {
    if (!m_hostView) return;
    char codes[kKeyCodes];
    for (int k = 0; k < kKeyCodes; k++) codes[k] = static_cast<char>(k);
    for (int a = 0; a < KeyAction::Count; a++) codes[static_cast<unsigned char>(keys[a])] = ExtraPrefs::defaultKey(a);
    m_hostView->setKeyMap(codes);
}

void Golf::saveExtraPrefs() {
    if (!m_extraPrefs.save(*m_display)) fprintf(stderr, "golf: could not save the settings\n");
}

ref<Vmenu> Golf::makeSettingsMenu() {
    ref<Vmenu> menu = new Vmenu();
    menu->add(volumeLabel("Effects", m_extraPrefs.m_effectsVolume), kEffects);
    menu->add(volumeLabel("Music", m_extraPrefs.m_musicVolume), kMusic);
    menu->add(label("Full screen", m_extraPrefs.m_fullscreen ? "on" : "off"), kFullScreen);
    menu->add(scaleLabel(m_extraPrefs.m_scale), kScale);
    menu->add(String::intern("Keys"), kKeys);
    menu->add(String::intern("Back"), Key::MenuBack);
    mend(menu);
    return menu;
}

ref<Vmenu> Golf::makeKeysMenu() {
    ref<Vmenu> menu = new Vmenu();
    for (int a = 0; a < KeyAction::Count; a++) menu->add(keyLabel(m_extraPrefs, a), kFirstAction + a);
    menu->add(String::intern("Defaults"), kDefaults);
    menu->add(String::intern("Back"), Key::MenuBack);
    mend(menu);
    return menu;
}

// Shows a menu made by make until Back; each other choice goes to choose
// with the key that chose it. A new screen size, or a choice that left the
// menu for another screen, makes the menu again.
void Golf::settingsLoop(ref<Vmenu> (Golf::*make)(), bool (Golf::*choose)(ref<Vmenu>, char, char)) {
    ref<Vmenu> menu = (this->*make)();
    addCenter(menu);
    bool remake = false;
    while (isRunning()) {
        if (screenResize() || remake) {
            char selected = menu->getSelected() ? static_cast<char>(menu->getSelected()->m_id) : Key::None;
            menu->off();
            menu->removeAllStar();
            menu = (this->*make)();
            menu->select(selected);
            addCenter(menu);
        }
        char k = keyGet();
        char chosen = menuKey(menu, k);
        if (isBack(chosen)) break;
        remake = chosen != Key::None && (this->*choose)(menu, chosen, k);
        render();
        waitMs(32);
    }
    menu->off();
    menu->removeAllStar();
}

void Golf::settings() {
    m_mainMenu->off();
    settingsLoop(&Golf::makeSettingsMenu, &Golf::settingsChoose);
}

bool Golf::settingsChoose(ref<Vmenu> menu, char chosen, char k) {
    ExtraPrefs& p = m_extraPrefs;
    ref<Vtext> entry = menu->getSelectedText();
    switch (chosen) {
        case kEffects:
            p.m_effectsVolume = step(p.m_effectsVolume, SoundPlayer::kMaxVolume + 1, k);
            mcenter(entry, volumeLabel("Effects", p.m_effectsVolume));
            break;
        case kMusic:
            p.m_musicVolume = step(p.m_musicVolume, SoundPlayer::kMaxVolume + 1, k);
            mcenter(entry, volumeLabel("Music", p.m_musicVolume));
            break;
        case kFullScreen:
            p.m_fullscreen = !p.m_fullscreen;
            mcenter(entry, label("Full screen", p.m_fullscreen ? "on" : "off"));
            break;
        case kScale:
            p.m_scale = step(p.m_scale, ExtraPrefs::kMaxScale + 1, k);
            mcenter(entry, scaleLabel(p.m_scale));
            break;
        case kKeys:
            menu->off();
            settingsLoop(&Golf::makeKeysMenu, &Golf::keysChoose);
            return true;
        default: return false;
    }
    saveExtraPrefs();
    Vdisplay::setVolume(p.m_effectsVolume, p.m_musicVolume);
    if (chosen == kEffects) sound(String::intern(kSample));
    if ((chosen == kFullScreen || chosen == kScale) && m_hostView) m_hostView->setWindow(p.m_fullscreen, p.m_scale);
    return false;
}

// Left and right, which step the values of the Settings screen, choose no key.
bool Golf::keysChoose(ref<Vmenu> menu, char chosen, char k) {
    if (chosen == kDefaults) {
        m_extraPrefs.setDefaultKeys();
    } else if (chosen >= kFirstAction && chosen < kFirstAction + KeyAction::Count) {
        if (k == Key::Left || k == Key::Right) return false;
        if (!captureKey(menu, chosen - kFirstAction)) return false;
    } else {
        return false;
    }
    for (int a = 0; a < KeyAction::Count; a++) {
        mcenter(menu->textWithId(kFirstAction + a), keyLabel(m_extraPrefs, a));
    }
    saveExtraPrefs();
    applyKeyMap();
    return false;
}

// The next key pressed becomes the action's, each key giving what it gives
// by itself meanwhile; a key another action had goes to that action in
// exchange. A touch leaves the key as it was.
bool Golf::captureKey(ref<Vmenu> menu, int action) {
    ref<Vtext> entry = menu->getSelectedText();
    mcenter(entry, label(ExtraPrefs::actionName(action), "press a key"));
    ExtraPrefs defaults;
    sendKeyMap(defaults.m_keys);
    render();
    char k = Key::None;
    while (isRunning() && k == Key::None) {
        waitMs(32);
        k = keyGet();
    }
    applyKeyMap();
    m_touchX = 0;
    m_touchY = 0;
    if (!ExtraPrefs::isKeyboardKey(k)) {
        mcenter(entry, keyLabel(m_extraPrefs, action));
        return false;
    }
    char* keys = m_extraPrefs.m_keys;
    for (int a = 0; a < KeyAction::Count; a++) {
        if (keys[a] == k) keys[a] = keys[action];
    }
    keys[action] = k;
    return true;
}
