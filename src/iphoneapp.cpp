#include "IphoneApp.h"

IphoneApp* g_app = nullptr;
ref<Vdisplay> g_d;
ref<Golf> g_p;

int IphoneApp::m_startCourse = -1;
int IphoneApp::m_startHole = 0;

void IphoneApp::run() {
    g_app = this;
    Vdisplay::forgetSounds();
    g_d = new Vdisplay();
    g_p = new Golf();
    g_p->init(g_d);
    if (m_startCourse >= 0) g_p->startAt(m_startCourse, m_startHole);
    g_p->setWidthHeight(m_view->boundsWidth(), m_view->boundsHeight());
    g_p->m_presenter = m_view;
    m_view->setViewport(g_p.get());
    // Either this sees the stop request or stop() sees the game.
    m_game = g_p.get();
    if (m_stopping) g_p->m_stopped = true;
    g_p->run();
}

void IphoneApp::stop() {
    m_stopping = true;
    if (Golf* game = m_game) game->m_stopped = true;
}
