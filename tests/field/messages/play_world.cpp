/*
 * Prepares the data folder a play session runs from and supplies the pieces its tests steer it
 * with: readiness checks, ground placement, spawn messages, mouse input and probes of what is
 * shown or heard. The fixtures have to be written before the client loads its tables, and the
 * spawn messages rely on them, since the monster's mob number and the body item index records
 * written there. World positions flow from the camera's direction to ground points, into spawns,
 * and back through the render device's matrices to cursor positions. Nothing here waits: a test's
 * frame callback polls the checks and retries.
 */
#include "play_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>

#include "data/item_record.h"
#include "data/skill_record.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "render/jfont3_manager.h"
#include "render/render_device.h"
#include "support/recording_sound_backend.h"
#include "support/sdl_input.h"
#include "support/writers/effect_writers.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/skin_writers.h"
#include "support/writers/table_writers.h"
#include "support/writers/world_message_writers.h"
#include "support/writers/zone_window_writers.h"
#include "ui/scontrol.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace field_messages_test {

// Each table is built whole in memory and then written once. The ASSERT_TRUE checks return from
// this function alone, so it has to stay void, and a caller runs on after a failure unless it
// checks for one itself.
void WriteSessionFixtures(const test_support::TempProgramFolder& folder,
                          const std::vector<test_support::FieldLayoutEntry>& extra_controls) {
    std::vector<std::string> mob_names(4096);
    mob_names[1] = "Sample monster";
    mob_names[kMobNumber] = kMobName;
    folder.Write("UI/MN.bin", test_support::ScrambledPosition(test_support::TextBlock(mob_names, 128, 4096)));
    // Filed under the same number as the name above, so a spawn of mob 12 finds both its name and
    // its effect.
    MobEffectRecord aura{};
    aura.Ani1Effect1 = kMobAura;
    aura.Vscale = 1.0f;
    folder.Write(
        "Effect/MobEffect.bin",
        test_support::EffectTableFile(std::map<int, MobEffectRecord>{{kMobNumber, aura}}, kMobEffectCount));

    // The body item wears the sample's skinned model, whose body the item leaves at mesh 0.
    std::vector<uint8_t> items(sizeof(ItemRecord) * kItemRecordCount, 0);
    // The 11 bytes leave out the terminator; the zero-filled table supplies it.
    std::memcpy(items.data() + sizeof(ItemRecord), "Sample item", 11);
    const int16_t model = test_support::kSampleSkinType + 1;
    // The table is a flat run of bytes, so a field lies at record size times item number plus its
    // offset. The length 2 has to match the int16_t being copied.
    std::memcpy(items.data() + sizeof(ItemRecord) * kBodyItem + offsetof(ItemRecord, sModel), &model, 2);
    std::memcpy(items.data() + sizeof(ItemRecord) * kWeaponItem + offsetof(ItemRecord, sRange), &kWeaponRange,
                2);
    std::memcpy(items.data() + sizeof(ItemRecord) * kWeaponItem + offsetof(ItemRecord, sKind), &kWeaponKind,
                2);
    folder.Write("ItemList6.bin", test_support::ItemListFile(items));
    ASSERT_TRUE(test_support::WriteSampleSkinPart(folder.Path(), 0, 0, kBodyColour));

    test_support::RecordBytes skills(sizeof(SkillRecord), kSkillRecordCount);
    // The basic attack, hostile as every attack is.
    skills.Text(1, 84, 64, "Sample skill").Int(1, offsetof(SkillRecord, nField216), 4, 1);
    skills.Int(kCastSkill, 12, 4, kCastSkillLevel)
        .Text(kCastSkill, 84, 64, kCastSkillName)
        .Int(kCastSkill, 184, 4, kCastSkillCooldown);
    skills.Int(kAimedSkill, offsetof(SkillRecord, nLevel), 4, 1)
        .Text(kAimedSkill, offsetof(SkillRecord, szName), 64, "Spark")
        .Int(kAimedSkill, offsetof(SkillRecord, nField216), 4, 2)
        .Int(kAimedSkill, offsetof(SkillRecord, nTargetType), 4, 20)
        .Int(kAimedSkill, offsetof(SkillRecord, nRange), 4, 3)
        .Int(kAimedSkill, offsetof(SkillRecord, nCastTime), 4, kAimedSkillCastTime);
    folder.Write("SkillData6.bin", test_support::SkillDataFile(skills.Bytes()));

    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    hud.push_back({kHpGauge, 8498, test_support::FieldControlKind::kPanel, {2, 2, 127, 11}, 0xFFC02020, 5});
    hud.push_back({kCastCaption, 0, test_support::FieldControlKind::kText, {300, 40, 190, 16}});
    // The buff bar's first icon and frame, apart so that a probe sees the icon alone (the sample
    // interface has the storage window).
    hud.push_back(
        {kFirstBuffIcon, 8256, test_support::FieldControlKind::kPanel, {4, 30, 24, 24}, 0xFFFFFFFF, 5});
    hud.push_back(
        {kFirstBuffFrame, 8256, test_support::FieldControlKind::kPanel, {40, 30, 24, 24}, 0xFFFFFFFF, 5});
    // Added before the layout is written, as the file is produced once from the full list.
    hud.insert(hud.end(), extra_controls.begin(), extra_controls.end());
    folder.Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(hud));

    // No zone links to it: it is read only when a placement warps there.
    ASSERT_TRUE(test_support::WriteFlatZone(folder.Path(), 0, kEastZoneX, test_support::kSampleZoneZ,
                                            [](float, float) { return 3.0f; }));
    ASSERT_TRUE(test_support::WriteZoneCheckSums(folder.Path(), 6));
}

// A true answer also guarantees that m_pMyHuman is set, so the caller may then dereference it.
bool WorldEntered(const JFieldScene& world, const test_support::ScriptedGameServer& game) {
    const SPanel* fade = g_pObjectManager->m_pFadePanel;
    // The top byte of the colour is its alpha: 0x80000000 still covers the world, 0x00FFFFFF does
    // not. A missing or hidden panel counts as clear too.
    const bool clear = fade == nullptr || !fade->m_bVisible || (fade->m_Sprite.dwColor >> 24) == 0;
    return world.m_pMyHuman != nullptr && world.m_bRenderEnabled && clear &&
           game.CountReceived(test_support::kPingType) > 0;
}

// Null gives false, so the result of a lookup can be passed straight in. The signed difference
// holds when the tick count wraps: from 0xFFFFFF00 to 0x000002F0 is 1008 ms, which passes. Exactly
// 1000 ms does not.
bool FadedIn(const JHuman* human, DWORD now) {
    return human != nullptr && human->m_pSkinModel != nullptr &&
           (human->m_dwSpawnTime == 0 || static_cast<int32_t>(now - human->m_dwSpawnTime) > 1000);
}

// Flattens the camera's direction onto the ground and scales it to length 1, so its pitch does not
// shorten the distance. The sideways direction is (fz, -fx): facing +x, ahead -3 and aside 2 give
// x - 3, z - 2. A camera looking straight down has no ground direction, and +x stands in to avoid
// dividing by zero. Turn the camera before calling, not after.
Ground InView(const JHuman& from, float ahead, float aside) {
    D3DVECTOR d{};
    g_pObjectManager->GetCamera()->GetDirection(&d);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    const float fx = length > 0 ? d.x / length : 1, fz = length > 0 ? d.z / length : 0;
    return {from.m_fX + fx * ahead + fz * aside, from.m_fZ + fz * ahead - fx * aside};
}

// Compares each axis by itself and ignores height.
bool At(const JHuman& human, Ground at) {
    return std::fabs(human.m_fX - at.x) < 0.01f && std::fabs(human.m_fZ - at.z) < 0.01f;
}

// Sends back the position the character already has, so the spawn does not shift it.
std::vector<uint8_t> OwnSpawn(const JHuman& own, const char* szName) {
    return test_support::SpawnObjectMessage({.id = kOwn,
                                             .time = test_support::WorldSession::kEnterTime,
                                             .name = szName,
                                             .x = own.m_fX,
                                             .z = own.m_fZ,
                                             .max_hp = 100,
                                             .hp = kOwnHp});
}

std::vector<uint8_t> PlayerSpawn(Ground at) {
    return test_support::SpawnObjectMessage(
        {.id = kPlayer,
         .name = "Ash",
         .items = {kBodyItem, 0, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208},
         .x = at.x,
         .z = at.z,
         .guild = "Oaks"});
}

// Arrives with full hit points; a test wanting a wounded monster sends a hit-point message
// afterwards.
std::vector<uint8_t> MonsterSpawn(Ground at) {
    return test_support::SpawnObjectShortMessage({.id = kMonster,
                                                  .items = {kBodyItem},
                                                  .x = at.x,
                                                  .z = at.z,
                                                  .max_hp = kMonsterHp,
                                                  .hp = kMonsterHp,
                                                  .level = 8},
                                                 kMobNumber);
}

// The point is already in world space, hence the identity matrix. Depth is not examined, so pass a
// point in front of the camera. Fractions of a pixel are cut off.
POINT ScreenPoint(float x, float y, float z) {
    const D3DXVECTOR3 at(x, y, z);
    D3DXVECTOR3 screen;
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    D3DXVec3Project(&screen, &at, &g_pRenderDevice->m_Viewport, &g_pRenderDevice->m_matProj,
                    &g_pRenderDevice->m_matView, &world);
    return POINT{static_cast<int>(screen.x), static_cast<int>(screen.y)};
}

// Aiming again before Fire replaces the waiting point.
void PlayerClick::Aim(POINT at) {
    test_support::sdl_input::Move(at.x, at.y);
    at_ = at;
    pending_ = true;
}

// Call it once a frame ahead of the code that aims, so the press falls in a later frame than the
// move. Each Aim yields one click.
bool PlayerClick::Fire() {
    if (!pending_) return false;
    test_support::sdl_input::Click(at_.x, at_.y);
    pending_ = false;
    return true;
}

// Halves round down: a 127 by 11 control at (2, 2) is clicked at (65, 7).
void ClickCentre(SControl* pControl) {
    if (pControl == nullptr) return;
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    test_support::sdl_input::Click(x + pControl->m_sW / 2, y + pControl->m_sH / 2);
}

// Aims 0.8 above the feet, at the body instead of the ground. The point is projected anew on each
// call, so the cursor keeps up with a moving character or camera until the pick matches.
bool ClickPickedCharacter(JFieldScene& world, const JHuman& human) {
    const POINT at = ScreenPoint(human.m_fX, human.m_fHeight + 0.8f, human.m_fZ);
    if (world.m_pPickedHuman != &human) {
        test_support::sdl_input::Move(at.x, at.y);
        return false;
    }
    test_support::sdl_input::Click(at.x, at.y);
    return true;
}

// Compares glyph frames with the tens and units digits: 47 needs frames 4 and 7. A value of 100 or
// more cannot match, and 5 would match only when drawn as 05. The result points into the scene's
// own pool, so the caller must not free it.
const JFont3* DamageText(const JFieldScene& world, int damage) {
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    if (world.m_pFloatingTexts == nullptr) return nullptr;
    for (int i = 0; i < kJFont3PoolSize; ++i) {
        const JFont3& text = world.m_pFloatingTexts->m_pFonts[i];
        if (text.bActive != 0 && text.dwGlyphColor == kWhite && text.nGlyphCount == 2 &&
            text.aGlyphs[0].nFrame == damage / 10 && text.aGlyphs[1].nFrame == damage % 10)
            return &text;
    }
    return nullptr;
}

int WhitePixels(const test_support::ScreenPicture& picture, const JFont3Quad& quad) {
    const float hw = quad.size / 2 * quad.fw, hh = quad.size / 2 * quad.fh;
    int count = 0;
    for (int y = static_cast<int>(quad.cy - hh); y <= static_cast<int>(quad.cy + hh); ++y) {
        for (int x = static_cast<int>(quad.cx - hw); x <= static_cast<int>(quad.cx + hw); ++x) {
            // A quad may hang over the picture's edge; this has to come before the pixel is
            // indexed.
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
            const D3DCOLOR c = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            // The threshold of 220 per channel lets slightly blended white count; alpha is
            // ignored.
            if (((c >> 16) & 0xFF) >= 220 && ((c >> 8) & 0xFF) >= 220 && (c & 0xFF) >= 220) ++count;
        }
    }
    return count;
}

// Counts channels, not distinct samples, so one sound playing twice gives 2.
int PlayingSamples(const test_support::RecordingSoundBackend& backend, const std::string& name) {
    return static_cast<int>(
        std::count_if(backend.channels.begin(), backend.channels.end(), [&name](const auto& c) {
            // The null check has to precede the read of the sample's name.
            return c.playing && c.sample != nullptr && c.sample->name.find(name) != std::string::npos;
        }));
}

}  // namespace field_messages_test
