/*
 * Sets up one session of the game from the host's settings and runs it until it ends, while stop()
 * asks the running game to end.
 */
#include "IphoneApp.h"

#include "RecordTrouble.h"

IphoneApp* g_app = nullptr;
ref<Vdisplay> g_d;
ref<Golf> g_p;

void IphoneApp::run() {
    g_app = this;
    InputStream::m_resourceDir = m_settings.m_data;
    Vdisplay::m_prefsDir = m_settings.m_prefs;
    Vdisplay::m_player = m_settings.m_sounds;
    Vdisplay::forgetSounds();
    // What RecordTrouble holds is static and would otherwise carry over from an earlier run.
    RecordTrouble::forget();
    g_d = new Vdisplay();
    g_p = new Golf();
    g_p->m_hostView = m_view;
    g_p->init(g_d);
    if (m_settings.m_course >= 0) g_p->startAt(m_settings.m_course, m_settings.m_hole);
    if (m_settings.m_course >= 0 && m_settings.m_players > 1) {
        Match::Control controls[Match::kMostPlayers];
        for (int i = 0; i < m_settings.m_players && i < Match::kMostPlayers; i++) {
            controls[i] = static_cast<Match::Control>(m_settings.m_controls[i]);
        }
        g_p->startMatchAt(m_settings.m_course, m_settings.m_players, controls);
    }
    g_p->playByRules(m_settings.m_rules);
    g_p->setWidthHeight(m_view->boundsWidth(), m_view->boundsHeight());
    g_p->m_presenter = m_view;
    m_view->setViewport(g_p.get());
    // Either this sees the stop request or stop() sees the game.
    m_game = g_p.get();
    if (m_stopping) g_p->m_stopped = true;
    g_p->run();
    Vdisplay::m_player = nullptr;
}

void IphoneApp::stop() {
    // The flag must go up before m_game is read: the other way round, run() could set m_game and
    // look at the flag in between, and the request would be lost.
    m_stopping = true;
    if (Golf* game = m_game) game->m_stopped = true;
}
