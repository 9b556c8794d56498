#include "ShotPreview.h"

#include "Golf.h"
#include "ShotRules.h"
#include "Vector.h"
#include "Vphob.h"
#include "VpolyTerrain.h"
#include "Vsprite.h"

namespace {

// Frames after which a ball still moving is taken where it lies: 64 s.
const int kLongestFlight = 2000;

}  // namespace

ShotPreview::ShotPreview() : m_ball(new Vphob()), m_rules(new ShotRules()) {}

ShotPreview::~ShotPreview() = default;

// The private ball starts as the game's would: the contact of the last shot
// carries over, the launch is the game's own with the share of its distance
// the lie keeps under the rules in play, the wind is still.
void ShotPreview::launch(Golf& game, int club, int aim) {
    ref<Vphob> b = m_ball, played = game.m_phob;
    b->m_ground = game.m_terrain;
    b->m_restitution = played->m_restitution;
    b->m_normal->set(played->m_normal);
    b->m_slideDir->set(played->m_slideDir);
    b->m_drag = played->m_drag;
    b->m_friction = played->m_friction;
    b->m_onGround = played->m_onGround;
    b->m_altitude = played->m_altitude;
    b->m_accel->set(played->m_accel);
    b->m_wind->m_x = 0;
    b->m_wind->m_y = 0;
    b->m_wind->m_z = 0;
    int x = game.m_ball->getWx(), z = game.m_ball->getWz();
    b->setPosition(x, game.m_ball->getWy(), z);
    m_rules->m_ruleSet = game.m_shotRules->m_ruleSet;
    Ground lie = game.m_terrain->groundAt(x, z);
    Golf::launchVelocity(club, ShotRules::kFullPower, aim, b->m_velocity,
                         ShotRules::distanceKept(m_rules->m_ruleSet, lie, club));
    m_rules->setCup(game.m_cup->getWx(), game.m_cup->getWy(), game.m_cup->getWz());
    m_rules->m_lastDist = game.m_shotRules->m_lastDist;
    m_rules->start(x, z);
}

ShotPreview::Inputs ShotPreview::inputsOf(Golf& game, int club, int aim) {
    ref<Vsprite> ball = game.m_ball, cup = game.m_cup;
    int rules = static_cast<int>(game.m_shotRules->m_ruleSet);
    return {club, aim, ball->getWx(), ball->getWy(), ball->getWz(), cup->getWx(), cup->getWz(), rules};
}

void ShotPreview::fly(Golf& game, int club, int aim) {
    Inputs inputs = inputsOf(game, club, aim);
    if (m_flown && inputs == m_inputs) return;
    m_inputs = inputs;
    m_flown = true;
    launch(game, club, aim);
    bool rolls = club == ShotRules::kPutter, aloft = false;
    for (int i = 0; i < kLongestFlight; i++) {
        int falling = m_ball->m_velocity->m_y < 0;
        ShotRules::Move m = m_rules->frame(*m_ball, *game.m_terrain, ShotRules::kFrameMs);
        if (!m_ball->m_onGround) aloft = true;
        // Ground that gives a bounce may send the ball up again within the
        // frame it comes down in.
        bool down = m_ball->m_onGround || (falling && m_ball->m_velocity->m_y > 0);
        if (m != ShotRules::Move::Flying || (!rolls && aloft && down)) break;
    }
    m_x = m_ball->m_position->m_x;
    m_z = m_ball->m_position->m_z;
}
