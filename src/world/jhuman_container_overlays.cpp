// The character container's two-dimensional passes (the overlays above the characters and their
// marks on the minimap), the label click, and the colour and damage operations of the message
// handlers.
#include <cmath>
#include <cstdio>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/text_rules.h"
#include "environment/jcamera.h"
#include "platform/win/win_types.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "ui/scontrol.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

namespace {

// The Windows message values of WM_LBUTTONDOWN and WM_LBUTTONDBLCLK.
constexpr int kLabelClickDown = 513;
constexpr int kLabelDoubleClick = 515;

// The comparison is signed, so the -1 of a free slot passes too. Callers pair it with a live,
// active or drawn test.
bool IsPlayer(const JHuman& human) {
    return human.m_nId < kFirstMonsterId;
}

bool IsMonsterOrNpc(const JHuman& human) {
    return human.m_nId >= kFirstMonsterId && human.m_nId <= kFirstPranId;
}

void Draw(UISprite* sprite) {
    if (g_pRenderDevice != nullptr) g_pRenderDevice->DrawSprite(sprite);
}

WorldFieldState* WorldOf(WorldSceneBase* scene) {
    return scene != nullptr && scene->GetSceneId() == kSceneField ? scene->WorldField() : nullptr;
}

// The nation of the current server's channel in the server list.
int ChannelNation() {
    // Guards the table look-up while no server or channel is chosen; 0 then stands for no nation.
    if (g_nServerGroup < 0 || g_nServerGroup >= kServerGroupCount || CurrentChannelIndex < 0 ||
        CurrentChannelIndex >= kServerChannelCount)
        return 0;
    return g_ServerTable[g_nServerGroup][CurrentChannelIndex].nNation;
}

bool TextHeld(SText& label) {
    const char* text = label.GetText();
    return text != nullptr && text[0] != '\0';
}

}  // namespace

// ---- overlays ---------------------------------------------------------------------------------

void JHumanContainer::RenderOverlays() {
    WorldSceneBase* scene = CurrentSceneBase();
    if (m_cOverlayMode == 0 || g_bNpcTalkView || g_nPranInteractionMode || scene == nullptr) return;
    const int scene_id = scene->GetSceneId();
    if (scene_id == kSceneField) {
        if (g_pObjectManager != nullptr && g_pObjectManager->m_cEventSequence >= 0) return;
        JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
        const JObject* followed = camera != nullptr ? camera->m_pTarget : nullptr;
        if (!g_bObserverMode && followed != nullptr && followed != scene->m_pMyHuman) return;
    }
    const DWORD now = GameTime();
    for (int i = 0; i < m_nCapacity; ++i) RenderOverlayOf(m_pHumans[static_cast<size_t>(i)], scene_id, now);
}

void JHumanContainer::RenderOverlayOf(JHuman& human, int nSceneId, uint32_t /*dwNow*/) {
    WorldSceneBase* scene = CurrentSceneBase();
    WorldFieldState* world = WorldOf(scene);
    WorldFieldState* field = scene != nullptr ? scene->WorldField() : nullptr;
    const int own_id = OwnCharacterId;
    const bool event_scene = nSceneId == kSceneField || nSceneId == kSceneFieldBuildA;
    const bool interface_scene = nSceneId >= kSceneField && nSceneId <= kSceneFieldBuildC;
    const int8_t phase0 = field != nullptr ? field->m_cEventPhase[0] : -1;
    const int8_t phase1 = field != nullptr ? field->m_cEventPhase[1] : -1;

    if (human.IsPran() && g_Options.PranName == 0) return;
    if (!IsDrawn(human)) return;
    if (event_scene && phase0 == 0) return;

    const float d = human.m_fDistSq;
    const bool is_own = human.m_nId == own_id;
    const bool selected = field != nullptr && scene->m_pSelectedTarget == &human;
    const bool hovered = scene->m_pPickedHuman == &human;
    const bool near_enough = d < 400 || (d < 900 && IsPlayer(human) && !is_own) ||
                             (IsPlayer(human) && d < 3600 && g_bZoneEvent) ||
                             (d < 1200 && human.m_nId >= kFirstMonsterId && human.m_nId < kFirstPranId &&
                              human.m_sNpcIndex != 0) ||
                             hovered || selected || g_bObserverMode;
    if (!near_enough || d < 8) return;
    if (is_own) {
        if (d < 10) return;
    } else if (human.m_nId != own_id + kFirstPranId && !IsMonsterOrNpc(human)) {
        const int frame = human.m_RadarMark.nFrame;
        if (m_cOverlayMode == 2 && frame != 2 && frame != 8) return;
        if (m_cOverlayMode != 1 && m_cOverlayMode != 2) return;
    }

    if (selected) Draw(&human.m_NameLabel.m_BackgroundSprite);
    human.m_bHpBarShown = 0;
    if (world != nullptr) {
        bool shown = human.m_dwDeathTime == 0 && (human.m_sNpcIndex == 0 || human.m_sTeam != 0) &&
                     (hovered || selected || (IsPlayer(human) && human.m_HpBar.dwColor == 0xaaff2200) ||
                      human.m_bForceHpBar || g_bObserverMode);
        if (g_bTeamHpBars && human.m_nId >= kFirstMonsterId && human.m_sTeam > 0) shown = true;
        if (shown) {
            Draw(&human.m_HpBar);
            human.m_bHpBarShown = 1;
        }
    }
    Draw(&human.m_NameLabel.m_TextSprite);
    if (human.m_sGuildMark > 0 && phase0 < 0 && phase1 < 0 && g_pTextureManager != nullptr &&
        g_pTextureManager->GetUITexture(104) != nullptr)
        Draw(&human.m_GuildMarkSprite);

    const bool red = (human.m_cRedMarkFlag && (!g_bZoneEvent || human.m_cEventMarkFlag)) ||
                     (!human.m_cRedMarkFlag && g_bZoneEvent && human.m_cEventMarkFlag);
    const JHuman* own = scene->m_pMyHuman;
    const bool nation_player = IsPlayer(human) && human.m_cNation > 0 && own != nullptr && !g_bObserverMode;
    const bool case_a = world != nullptr && nation_player && own->m_cNation != human.m_cNation;
    const bool case_b = world != nullptr && nation_player && own->m_cNation > 0 &&
                        own->m_cNation == human.m_cNation && ChannelNation() != human.m_cNation;
    if (case_a || case_b) {
        Draw(&human.m_NationMark);
        const bool allied = case_a ? (human.m_cNation == g_sAlliedNation || own->m_cNation == 0)
                                   : ChannelNation() == g_sAlliedNation;
        if (red && allied) {
            UISprite mark = human.m_RedMark;
            mark.fX += 30;
            mark.fY -= 4;
            Draw(&mark);
        }
        if (phase0 < 0 && phase1 < 0 && human.m_cNation == g_nCurrentNation) {
            if (human.m_NationMark.bVisible) {
                human.m_OwnerMark.fX = human.m_NationMark.fX - 2;
                human.m_OwnerMark.fY = human.m_NationMark.fY - 30;
                human.m_OwnerMark.bVisible = 1;
                Draw(&human.m_OwnerMark);
            }
        } else {
            human.m_OwnerMark.bVisible = 0;
        }
    } else if (red) {
        Draw(&human.m_RedMark);
    }

    const bool labels_allowed = !interface_scene || phase0 < 0;
    if (labels_allowed) {
        if (IsPlayer(human) && (human.m_sNpcIndex == 3 || human.m_sNpcIndex == 5)) {
            Draw(&human.m_GuildLabel.m_BackgroundSprite);
            Draw(&human.m_GuildLabel.m_TextSprite);
        } else if (TextHeld(human.m_GuildLabel)) {
            Draw(&human.m_GuildLabel.m_TextSprite);
        }
        if (TextHeld(human.m_TitleLabel)) Draw(&human.m_TitleLabel.m_TextSprite);
    }
    if (human.m_BalloonLines[0].m_bVisible) {
        Draw(&human.m_BalloonLines[0].m_BackgroundSprite);
        Draw(&human.m_BalloonLines[0].m_TextSprite);
        if (TextHeld(human.m_BalloonLines[1])) Draw(&human.m_BalloonLines[1].m_TextSprite);
    }
}

void JHumanContainer::RenderRadarMarks() {
    WorldFieldState* world = WorldOf(CurrentSceneBase());
    if (world == nullptr) return;
    const int zoom = world->m_nMinimapZoom;
    if (zoom < 0 || zoom > 2) return;
    const float s = g_fInterfaceScale;
    static constexpr float kZoomFactor[3] = {2.0f, 1.0f, 0.5f};
    const float k = s * kZoomFactor[zoom];
    const float px = world->m_sMinimapX;
    const float py = world->m_sMinimapY;
    const JHuman* own = CurrentSceneBase()->m_pMyHuman;
    const float own_x = own != nullptr ? own->m_fX : 0;
    const float own_z = own != nullptr ? own->m_fZ : 0;
    const DWORD now = GameTime();
    auto place = [&](float x, float z, float* sx, float* sy) {
        *sx = px + 72 * s - (own_x - x) * k;
        *sy = py + 92 * s + (own_z - z) * k;
    };
    if (zoom < 2) {
        const float limit = zoom == 0 ? 1024.0f : 3600.0f;
        const bool odd_second = (now / 1000) % 2 == 1;
        for (int i = 0; i < m_nCapacity; ++i) {
            JHuman& human = m_pHumans[static_cast<size_t>(i)];
            if (!IsActive(i) || !human.m_bShown || &human == own) continue;
            const float dx = own_x - human.m_fX;
            const float dz = own_z - human.m_fZ;
            if (dx * dx + dz * dz > limit) continue;
            const int frame = human.m_RadarMark.nFrame;
            if (frame > 3 && frame != 8 && !odd_second) continue;
            place(human.m_fX, human.m_fZ, &human.m_RadarMark.fX, &human.m_RadarMark.fY);
            Draw(&human.m_RadarMark);
        }
    }
    static constexpr float kPingLimit[3] = {1024.0f, 3025.0f, 13225.0f};
    for (WorldFieldState::RadarPing& ping : world->m_RadarPings) {
        if (ping.dwStartTime == 0) continue;
        const DWORD elapsed = now - ping.dwStartTime;
        if (elapsed > 14000) {
            ping.dwStartTime = 0;
            continue;
        }
        const float dx = own_x - ping.fX;
        const float dz = own_z - ping.fZ;
        if (dx * dx + dz * dz > kPingLimit[zoom]) continue;
        const float h = std::fabs(std::sin(static_cast<float>(elapsed) * 3.14159265f / 2000.0f));
        float x = 0;
        float y = 0;
        place(ping.fX, ping.fZ, &x, &y);
        ping.sprite.fX = x - 15 * h;
        ping.sprite.fY = y - 15 * h;
        ping.sprite.fWidth = h * 30;
        ping.sprite.fHeight = h * 30;
        ping.sprite.dwColor = (static_cast<uint32_t>(h * 255) << 24) | 0x00FFFFFF;
        Draw(&ping.sprite);
    }
}

int JHumanContainer::PickByLabel(int nMessage, int /*nKeyState*/, int x, int y) {
    if (nMessage != kLabelClickDown && nMessage != kLabelDoubleClick) return 0;
    WorldFieldState* world = WorldOf(CurrentSceneBase());
    if (world == nullptr) return 0;
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (!IsDrawn(human) || human.m_nId == OwnCharacterId || !IsPlayer(human)) continue;
        if (human.m_sNpcIndex != 3 && human.m_sNpcIndex != 5) continue;
        const UISprite& box = human.m_GuildLabel.m_BackgroundSprite;
        const int left = static_cast<int>(box.fX);
        const int top = static_cast<int>(box.fY);
        const int right = left + static_cast<int>(box.fWidth);
        const int bottom = top + static_cast<int>(box.fHeight);
        if (x < left || x >= right || y < top || y >= bottom) continue;
        if (nMessage == kLabelClickDown) world->RequestNpcAction(&human);
        return 1;
    }
    return 0;
}

// ---- colours ----------------------------------------------------------------------------------

void JHumanContainer::UpdateNameColours() {
    WorldSceneBase* current = CurrentSceneBase();
    WorldFieldState* field = current != nullptr ? current->WorldField() : nullptr;
    const int8_t phase0 = field != nullptr ? field->m_cEventPhase[0] : -1;
    const int8_t phase1 = field != nullptr ? field->m_cEventPhase[1] : -1;
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (!IsActive(i) || !human.m_bShown) continue;
        const bool monster = human.m_nId >= kFirstMonsterId;
        if (human.IsHostile()) {
            human.m_HpBar.dwColor = 0xaaff2200;
            if ((!monster && (g_bZoneEvent || phase0 > 0 || phase1 > 0)) || (monster && human.m_sTeam != 0))
                human.m_NameLabel.SetColor(0xffff0000);
        } else {
            human.m_HpBar.dwColor = 0x8800aa00;
            if ((g_bZoneEvent && (phase0 >= 0 || phase1 >= 0)) || monster) {
                if (monster && human.m_sTeam != 0) human.m_NameLabel.SetColor(0xffffffff);
            } else if ((phase0 >= 0 && phase0 <= 5) || phase1 >= 0) {
                human.m_NameLabel.SetColor(0xffffffff);
            } else {
                human.m_NameLabel.SetColor(human.GetBaseNameColour());
            }
            if (human.m_byNameState != 0) human.m_NameLabel.SetColor(human.GetNameColor());
        }
        if (human.m_sTeam > 0 && human.m_sTeam == g_sOwnBattleTeam) human.m_HpBar.dwColor = 0x8800aa00;
        if (human.m_bPartyMember) human.m_NameLabel.SetColor(0xffbbccff);
    }
    if (g_bBattleRunning && g_bObserverMode) {
        for (int i = 0; i < m_nCapacity; ++i) {
            if (IsActive(i)) m_pHumans[static_cast<size_t>(i)].SetTeamColour();
        }
    }
}

void JHumanContainer::ClearRelationFlags() {
    WorldSceneBase* scene = CurrentSceneBase();
    const JHuman* own = scene != nullptr ? scene->m_pMyHuman : nullptr;
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (IsActive(i) && human.m_bShown && &human != own) human.SetRelationFlag(0);
    }
}

void JHumanContainer::UpdateMonsterColours() {
    const int own_level = g_pObjectManager != nullptr ? g_pObjectManager->m_CharacterRecord.sLevel : 0;
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (!IsActive(i) || !human.m_bShown || human.m_nId < kFirstMonsterId || human.m_sNpcIndex != 0)
            continue;
        // The difference is positive when the monster is stronger: level 30 against an own level
        // of 25 passes 5. A team monster also gets a colour from UpdateNameColours, so whichever
        // method runs last decides.
        human.m_NameLabel.SetColor(GetLevelDiffColour(human.m_cLevel - own_level));
    }
}

// ---- damage -----------------------------------------------------------------------------------

void JHumanContainer::DamagePlayer(JHuman& human, int nAmount) {
    WorldFieldState* world = WorldOf(CurrentSceneBase());
    if (world != nullptr && world->m_pRootWindow != nullptr && world->m_pRootWindow->m_bVisible &&
        CurrentSceneBase()->m_pFloatingTexts != nullptr) {
        if (JFont3* text = CurrentSceneBase()->m_pFloatingTexts->Alloc()) {
            char amount[16];
            std::snprintf(amount, sizeof amount, "%d", nAmount);
            const int height = g_pApp != nullptr ? g_pApp->m_nScreenHeight : 600;
            const int x = static_cast<int>(human.m_NameLabel.m_TextSprite.fX);
            const int y = static_cast<int>(human.m_NameLabel.m_TextSprite.fY) - 100 * height / 600;
            text->Start(amount, x, y, 0xFFFFFFFF, 1.0f, 0, 0, 800, 0, 130);
        }
    }
    const int64_t left = static_cast<int64_t>(human.m_nHP) - nAmount;
    human.SetHitPoints(static_cast<int>(left > 0 ? left : 0), human.m_nHPMax);
}

void JHumanContainer::DamagePlayersInAreas(int nAmount) {
    WorldSceneBase* current = CurrentSceneBase();
    WorldFieldState* field = current != nullptr ? current->WorldField() : nullptr;
    if (field == nullptr) return;
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        if (!IsLive(i) || !IsPlayer(human) || human.m_nId == OwnCharacterId || human.m_nHP <= 0) continue;
        const int x = static_cast<int>(human.m_fX);
        const int z = static_cast<int>(human.m_fZ);
        for (const WorldFieldState::DamageArea& area : field->m_DamageAreas) {
            if (area.dwTime == 0) continue;
            const int left = area.sX - area.sHalfSize;
            const int top = area.sZ - area.sHalfSize;
            if (x >= left && x < left + 2 * area.sHalfSize && z >= top && z < top + 2 * area.sHalfSize) {
                DamagePlayer(human, nAmount);
                break;
            }
        }
    }
}

void JHumanContainer::DamageAllPlayers(int nAmount) {
    for (int i = 0; i < m_nCapacity; ++i) {
        JHuman& human = m_pHumans[static_cast<size_t>(i)];
        // The same conditions as in DamagePlayersInAreas, without the area test; a rule about who
        // may be hurt belongs in both.
        if (IsLive(i) && IsPlayer(human) && human.m_nId != OwnCharacterId && human.m_nHP > 0)
            DamagePlayer(human, nAmount);
    }
}
