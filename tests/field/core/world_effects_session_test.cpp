// Flights and Devir spots in the sample world as a player sees them: the client's real loop (SDL
// offscreen, GL on Mesa, the sample folder) enters the world against the scripted servers; a flight
// queued from a character ahead of the own one draws its travelling particle between them and its
// hit lands on the own character after the travel time; walking toward an active Devir spot starts
// its effect once the own character is within 160 units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/skill_record.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "support/world_session.h"
#include "support/writers/effect_writers.h"
#include "support/writers/map_object_writers.h"
#include "world/jhuman.h"
#include "world_picture.h"

namespace field_core_test {
namespace {

using test_support::WorldSession;

constexpr int kFlightSkill = 11900;
constexpr int kFlightEffect = 2500;
constexpr int kSpotEffect = 2501;
// 10 units at 1000 ms per 10.
// Long enough that a loaded machine still draws frames in the flight's second half.
constexpr DWORD kTravel = 3000;
constexpr float kFlightLength = 10;
constexpr float kSpotStart = 162;
// Toward the sample zone's far corner: the spot stays on the zone's ground.
constexpr float kSpotDirX = -0.6f;
constexpr float kSpotDirZ = 0.8f;
// The spot's particles, seen from afar (the sample particle's own view distance is 80 units).
constexpr int kFarParticle = 3000;

struct Script {
    enum Phase { kSettle, kBefore, kLaunch, kFlying, kLanding, kSpotFar, kWalk, kDone };
    Phase phase = kSettle;
    DWORD since = 0;
    int frames = 0;
    bool capture = false;
    Picture before, during;
    D3DVECTOR flying_at = {};
    int16_t particle = -1;
    DWORD launched = 0;
    DWORD captured = 0;  // the game time of the frame the flight's picture was taken in
    DWORD due = 0;
    bool pending_in_flight = false;
    DWORD landed = 0;
    bool particle_gone = false;
    bool spot_far_quiet = false;
    float seen = 0;
    float started_at = 0;
    float last_far = 0;
    bool spot_visible = false;
    std::string failure;
};

TEST(WorldEffectsSession, AFlightDrawsItsParticleAndLandsAndANearDevirSpotShowsItsEffect) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    ASSERT_TRUE(session.SetOption("BlurEffect", 1));
    constexpr float kX = test_support::kSampleQuadX + 2, kZ = test_support::kSampleQuadZ - 26;
    session.record.saved_x = static_cast<int16_t>(kX);
    session.record.saved_z = static_cast<int16_t>(kZ);

    Script s;
    ProbingBlur* probe = nullptr;
    JHuman attacker(0);
    float forward_x = 0, forward_z = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        if (s.since == 0) s.since = now;
        const int32_t elapsed = static_cast<int32_t>(now - s.since);
        auto next = [&](Script::Phase phase) {
            s.phase = phase;
            s.since = now;
            s.frames = 0;
        };
        ++s.frames;
        switch (s.phase) {
            case Script::kSettle: {
                if (elapsed < 2500 || own == nullptr || !world.m_bRenderEnabled ||
                    g_pEffectManager == nullptr)
                    return elapsed < 60000;
                probe = new ProbingBlur;
                probe->Init();
                JBlur* made = g_pBlur;
                g_pBlur = probe;
                delete made;
                probe->drawn = [&] {
                    if (!s.capture) return;
                    s.capture = false;
                    Picture& picture = s.phase == Script::kBefore ? s.before : s.during;
                    picture = ReadBackPicture();
                    if (JEffect* e = g_pEffectManager->GetEffect(s.particle)) e->GetPosition(&s.flying_at);
                };
                JCamera* camera = g_pObjectManager->GetCamera();
                camera->m_fYaw = 0.8f;
                camera->m_fPitch = -0.3f;
                camera->m_fDistance = 10.0f;
                forward_x = std::cos(camera->m_fYaw);
                forward_z = std::sin(camera->m_fYaw);
                // The flight: one particle part leaving the attacker; the spot's effect the same.
                EffectTables& tables = *g_pEffectManager->m_pTables;
                tables.PartEffect[kFarParticle] = tables.PartEffect[1];
                tables.PartEffect[kFarParticle].fViewDistance = 400;
                for (int id : {kFlightEffect, kSpotEffect}) {
                    EffectDefinition& d = tables.SkillEffect[id];
                    d = {};
                    d.cPartKind[0] = 'P';
                    d.sPartIndex[0] = static_cast<int16_t>(id == kSpotEffect ? kFarParticle : 1);
                    d.byAttachPoint[0] = 15;
                    d.bySecondAttachPoint[0] = kAttachNone;
                }
                g_SkillData[kFlightSkill].nField356 = kFlightEffect;
                g_SkillData[kFlightSkill].nFireTime = static_cast<int32_t>(kTravel);
                next(Script::kBefore);
                return true;
            }
            case Script::kBefore:
                if (s.frames == 3) s.capture = true;
                if (s.frames > 3 && !s.capture) next(Script::kLaunch);
                return true;
            case Script::kLaunch: {
                attacker.m_nId = 2900;
                attacker.m_fX = own->m_fX + forward_x * kFlightLength;
                attacker.m_fZ = own->m_fZ + forward_z * kFlightLength;
                attacker.m_fHeight = own->m_fHeight;
                const int slot = world.FindFreeProjectileSlot();
                ProjectileEntry& entry = world.m_Projectiles[slot];
                entry = {&attacker, own, 0, 0, kFlightSkill, 0, now, kTravel};
                const std::vector<bool> live = [] {
                    std::vector<bool> v(kEffectPoolSize);
                    for (int i = 0; i < kEffectPoolSize; ++i)
                        v[i] = !g_pEffectManager->m_pEffects[i]->m_bFree;
                    return v;
                }();
                world.StartProjectileEffects(own, slot, now);
                for (int i = 0; i < kEffectPoolSize; ++i) {
                    if (!live[i] && !g_pEffectManager->m_pEffects[i]->m_bFree)
                        s.particle = static_cast<int16_t>(i);
                }
                if (s.particle < 0) {
                    s.failure = "no flight effect";
                    return false;
                }
                s.launched = now;
                s.due =
                    static_cast<DWORD>(world.QueueHitDamage(&attacker, own, kFlightSkill, 5, 0, 0, 0, 0, 0));
                next(Script::kFlying);
                return true;
            }
            case Script::kFlying:
                if (own->m_dwHitTime[0] != 0 && now - s.launched < kTravel) s.pending_in_flight = true;
                // A loaded machine can take longer than the whole flight for one frame: the
                // picture is taken once the flight has had a few frames of its own.
                if (s.frames >= 3 && now - s.launched >= kTravel / 2 && s.during.pixels.empty() &&
                    !s.capture) {
                    s.capture = true;
                    s.captured = now;
                }
                if (!s.during.pixels.empty()) next(Script::kLanding);
                return elapsed < 10000;
            case Script::kLanding:
                if (own->m_dwHitTime[0] != 0 && now - s.launched < kTravel) s.pending_in_flight = true;
                if (s.landed == 0 && own->m_dwHitTime[0] == 0) s.landed = now;
                if (g_pEffectManager->GetEffect(s.particle)->m_bFree) s.particle_gone = true;
                if (s.landed != 0 && s.particle_gone) {
                    // An active spot 162 units away shows nothing yet.
                    world.m_nDevirSpotEffectId[0] = kSpotEffect;
                    world.m_DevirSpotPos[0][0] = own->m_fX + kSpotDirX * kSpotStart;
                    world.m_DevirSpotPos[0][1] = own->m_fZ + kSpotDirZ * kSpotStart;
                    world.m_nDevirSpotState[0] = 1;
                    next(Script::kSpotFar);
                }
                return elapsed < 10000;
            case Script::kSpotFar:
                if (s.frames < 3) return true;
                s.spot_far_quiet = world.m_DevirSpotEffects[0][0] == -1;
                s.seen = kSpotStart;
                // The player walks toward the spot, 10 units at walking speed.
                own->MoveTo(own->m_fX + kSpotDirX * 10, own->m_fZ + kSpotDirZ * 10, 3, 40, 0);
                next(Script::kWalk);
                return true;
            case Script::kWalk: {
                const float dx = world.m_DevirSpotPos[0][0] - own->m_fX;
                const float dz = world.m_DevirSpotPos[0][1] - own->m_fZ;
                const float d = std::sqrt(dx * dx + dz * dz);
                // The frame's spot check ran before the characters moved: it saw the distance of
                // the previous step.
                const float seen = s.seen;
                s.seen = d;
                const int32_t handle = world.m_DevirSpotEffects[0][0];
                if (handle < 0) {
                    s.last_far = seen;
                    return elapsed < 10000;
                }
                if (s.started_at == 0) s.started_at = seen;
                // A few frames on, its own update lets the drawing pass show it at the spot.
                if (s.frames > 3 && elapsed > 200) {
                    const JEffect* effect = g_pEffectManager->GetEffect(handle);
                    s.spot_visible = effect != nullptr && !effect->m_bFree && effect->m_bVisible &&
                                     std::fabs(effect->m_vPosition.x - world.m_DevirSpotPos[0][0]) < 0.01f;
                    next(Script::kDone);
                    return false;
                }
                return true;
            }
            case Script::kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_TRUE(s.failure.empty()) << s.failure;
    ASSERT_EQ(s.phase, Script::kDone) << "phase " << s.phase;

    // The particle flew from the attacker toward the own character.
    ASSERT_FALSE(s.before.pixels.empty());
    ASSERT_FALSE(s.during.pixels.empty());
    const float travelled_x = s.flying_at.x - attacker.m_fX, travelled_z = s.flying_at.z - attacker.m_fZ;
    const float travelled = std::sqrt(travelled_x * travelled_x + travelled_z * travelled_z);
    // As far as the time of its frame took it, however late that frame came.
    const float expected =
        kFlightLength * static_cast<float>(s.captured - s.launched) / static_cast<float>(kTravel);
    EXPECT_GT(travelled, 2.0f);
    EXPECT_NEAR(travelled, expected, 3.0f);
    // Its warm quads rise from where it flies: somewhere above that point the picture changed.
    int brightest = 0;
    for (float up = 0; up <= 2.0f; up += 0.25f) {
        const D3DXVECTOR3 at = s.during.Project(s.flying_at.x, s.flying_at.y + up, s.flying_at.z);
        for (int dx = -24; dx <= 24; dx += 4) {
            const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y);
            brightest = std::max(brightest, Distance(s.during.At(x, y), s.before.At(x, y)));
        }
    }
    EXPECT_GT(brightest, 60) << "at " << s.flying_at.x << ", " << s.flying_at.y << ", " << s.flying_at.z;

    // The hit waited for the flight, landed after it, and the flight's effect ended with its life.
    EXPECT_TRUE(s.pending_in_flight);
    EXPECT_GE(s.due, s.launched + kTravel);
    EXPECT_GE(s.landed, s.due);
    EXPECT_TRUE(s.particle_gone);

    // The spot's effect started once the walk came within 160 units, and shows.
    EXPECT_TRUE(s.spot_far_quiet);
    EXPECT_GE(s.last_far, 160.0f);
    EXPECT_LT(s.started_at, 160.0f);
    EXPECT_GT(s.started_at, 155.0f);
    EXPECT_TRUE(s.spot_visible);
}

}  // namespace
}  // namespace field_core_test
