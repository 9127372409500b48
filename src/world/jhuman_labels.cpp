// Labels, status and relations: the name, guild and title labels, the chat balloon, hit points and
// the second points with their mirrors in the world scene, the relation colours and icons, and the
// two decisions the own character's attacks and selections rest on (IsHostile, IsTargetable).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "base/options.h"
#include "base/outgoing_messages.h"
#include "base/packet_recorder.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "effect/jblur.h"
#include "platform/text/code_page.h"
#include "render/colours.h"
#include "render/render_device.h"
#include "ui/smessage_box.h"
#include "world/jhuman.h"
#include "world/jhuman_internal.h"
#include "world/mesh_manager.h"
#include "world/world_field_state.h"
#include "world/world_scene_base.h"

// Holds the switches shared by the character code and turns a character's state into what the
// player sees of it. SetHitPoints is the centre for life and death: it stores the points, then
// updates the bar, the own character's panels, the target display and the party table, and drops a
// dead target. The colour methods depend on IsHostile, so they store the changed field before they
// ask it. Inside them later assignments override earlier ones, which makes the order of the blocks
// a ranking. IsHostile and IsTargetable are likewise ranked lists in which the first matching rule
// decides, so moving a test changes the outcome.
int g_bNumberedNames = 0;
int g_bMoveEasing = 1;
int g_nGroundMode = 0;
int g_bDarkMode = 0;
int g_bSelectPreview = 0;
int g_bDrawOwnCharacter = 1;
int g_bDrawModels = 1;
int g_nHitSound = 100;
int g_bHitSpark = 1;
int g_bCombatText = 1;
int g_bCombatText2 = 1;
float g_fScreenScaleX = 1.0f;
float g_fScreenScaleY = 1.0f;
int16_t g_sOwnFaction = 0;
int g_bPlayerKilling = 0;
int g_bFactionZone = 0;
// Indexed by zone and then by server group 0..6. GuardsOwnZone reads 0 as a zone without an owner.
int32_t g_nZoneOwner[kOwnedZones][7] = {};
int g_bPulseBlock = 0;

namespace {

constexpr uint32_t kHostileBar = 0xAAFF2200;
constexpr uint32_t kFriendlyBar = 0x8800AA00;
constexpr uint32_t kBattleHostileName = 0xFFFF0000;
constexpr uint32_t kPartyName = 0xFFBBCCFF;
constexpr uint32_t kOwnLeaderIcon = 0xFF4DABE4;
constexpr uint32_t kOwnMemberIcon = 0xAA88AAFF;
constexpr uint32_t kOtherLeaderIcon = 0xFF46DC19;
constexpr uint32_t kOtherMemberIcon = 0xAAAAFFAA;
constexpr uint32_t kObserverBar[2] = {0xE60054FF, 0xE6F7639E};
// Relation icon frames.
constexpr int kFrameHostile = 0;
constexpr int kFrameFriendly = 1;
constexpr int kFrameOwnTeam = 2;
constexpr int kFrameOtherTeam = 8;
constexpr int kMessageBoxPurposeRevive = 7;
constexpr int kMessageBoxPurposeTimed = 12342;
constexpr int kMessageBoxPurposeConfirm = 5;
constexpr size_t kBalloonTextLimit = 255;

// Kind 6 is left out on purpose of the ranges: players there go through the normal rules of
// IsHostile and IsTargetable.
bool ProtectingZone(int nKind) {
    return Between(nKind, 0, 5) || Between(nKind, 7, 9);
}

bool BattleRunning(const WorldFieldState& world) {
    return world.m_cBattleMode >= 0 || world.m_cBattleMode2 >= 0;
}

bool ProtectedNpc(int nNpc) {
    return Between(nNpc, 611, 626);
}

// Zones where only monsters and NPCs count as of another allegiance.
bool AllegianceFreeZone(int nZoneX) {
    return nZoneX == 16 || nZoneX == 17 || (g_nEdition == 2 && nZoneX == 15);
}

int ZoneXOf(const JHuman& human) {
    // A zone is 256 units wide, so an x of 4200 lies in zone 16, which covers 4096 to just under
    // 4352.
    return static_cast<int>(human.m_fX) / 256;
}

// Guards (move mode 10) of a zone held by the own side or its ally are neither attacked nor
// selected; in zone 17 they always serve the own allegiance.
bool GuardsOwnZone(const JHuman& human, int nOwnAllegiance) {
    if (human.m_byMoveMode != 10) return false;
    const int zone = ZoneXOf(human);
    int owner = 0;
    if (zone == 17)
        owner = nOwnAllegiance;
    else if (zone >= 0 && zone < kOwnedZones && g_nServerGroup >= 0 && g_nServerGroup < 7)
        owner = g_nZoneOwner[zone][g_nServerGroup];
    // The test for 0 comes first because the own allegiance and the allied nation can be 0 as
    // well, and an unowned zone would then match them.
    return owner != 0 && (owner == nOwnAllegiance || owner == g_sAlliedNation);
}

// The war buffs the own character reports when a battle ends.
constexpr int16_t kWarBuffs[] = {9164, 9165, 9166, 9167, 9168, 9169, 9172, 9173, 9174, 7056,
                                 9122, 9123, 9185, 9186, 9133, 9065, 9066, 9067, 9082, 8753,
                                 8754, 8755, 9187, 9188, 9189, 9190, 9191, 9192, 9193};

}  // namespace

int JHuman::SideOf(int nFaction) {
    // Faction numbers carry the side in their range: 1000 is still side 1, 1001 is side 2, and 0
    // or anything above 2000 belongs to no side.
    if (Between(nFaction, 1, 1000)) return 1;
    if (Between(nFaction, 1001, 2000)) return 2;
    return 0;
}

int JHuman::NameLabelWidth(int nTextWidth) {
    // The margin is added only from 110 up, so a text width of 109 gives 110 and one of 110 gives
    // 118.
    return nTextWidth < 110 ? 110 : nTextWidth + 8;
}

int JHuman::ScaledPoints(int nHP, int nMax, int nFull) {
    if (nMax <= 0) return 0;
    // Multiplied in 64 bits, because 20,000,000 points on a bar of 200 already exceed an int. The
    // result isn't capped at nFull, so a caller that needs a cap must pass a maximum no smaller
    // than the points.
    return static_cast<int>(static_cast<int64_t>(nHP) * nFull / nMax);
}

// ---- labels -------------------------------------------------------------------------------------

void JHuman::SetName(const char* szName, uint32_t dwColour, int nNpcIndex) {
    m_sNpcIndex = static_cast<int16_t>(nNpcIndex);
    char name[kControlTextLimit + 1] = {};
    if (szName != nullptr) {
        std::snprintf(name, sizeof(name), "%s", szName);
        BASE_UnderscoreToSpace(name);
    }
    char text[kControlTextLimit + 1];
    // The id is appended only to a name that was really given; a null name leaves the label empty
    // even with numbering switched on.
    if (szName != nullptr && g_bNumberedNames == 1)
        std::snprintf(text, sizeof(text), "%s-%d", name, m_nId);
    else
        std::snprintf(text, sizeof(text), "%s", name);
    m_NameLabel.SetText(text);
    m_NameLabel.SetColor(dwColour);
    // The width can be measured only after the text is set. The bar is drawn at full label width
    // from here until SetHitPoints scales it again.
    m_sLabelWidth = static_cast<int16_t>(NameLabelWidth(m_NameLabel.GetTextWidth()));
    m_NameLabel.SetSize(m_sLabelWidth, m_NameLabel.m_sH);
    m_HpBar.fWidth = static_cast<float>(m_sLabelWidth);
}

// The same number serves as the picture frame and as the guild identity that IsHostile compares,
// so a change here can also change who counts as hostile.
void JHuman::SetGuildIndex(int nIndex) {
    m_sGuildMark = static_cast<int16_t>(nIndex);
    m_GuildMarkSprite.nFrame = nIndex;
}

void JHuman::SetChatBalloon(const char* szText) {
    char text[kBalloonTextLimit + 1] = {};
    if (szText != nullptr) std::snprintf(text, sizeof(text), "%s", szText);
    const size_t length = std::strlen(text);
    m_dwBalloonTime = GameTime();
    // An idle character moves to motion 1 for some texts only: 18 bytes qualify, 16 don't, because
    // the length must be above 15 and divisible by 3.
    if (length > 15 && (m_nMotion == 0 || m_nMotion == 2) && length % 3 == 0) SetMotion(1);
    if (length > 38) {
        // Split in the middle, one byte on when the middle would cut a double-byte character.
        const int code_page = platform::text::CodePageForEdition(g_nEdition);
        // The walk starts at the first byte because a byte in the middle can't be recognised as a
        // lead or trail byte on its own. For 42 bytes of double-byte text the middle is 21, the
        // steps reach 20 and then 22, and the split falls at 22. A lone lead byte at the end
        // counts as one, so the split never passes the end.
        size_t middle = length / 2;
        size_t i = 0;
        while (i < middle)
            i += platform::text::IsLeadByte(code_page, static_cast<uint8_t>(text[i])) && i + 1 < length ? 2
                                                                                                        : 1;
        middle = i;
        char first[kBalloonTextLimit + 1] = {};
        // The buffer is zeroed and the split lies near half of at most 255 bytes, so the copied
        // part is always terminated.
        std::memcpy(first, text, middle);
        m_BalloonLines[0].SetText(first);
        m_BalloonLines[1].SetText(text + middle);
        m_bBalloonTwoLines = 1;
        m_sBalloonHeight = 54;
        const int width = std::max(m_BalloonLines[0].GetTextWidth(), m_BalloonLines[1].GetTextWidth());
        m_sBalloonWidth = static_cast<int16_t>(width + 20);
    } else {
        m_BalloonLines[0].SetText(text);
        m_BalloonLines[1].SetText(nullptr);
        m_bBalloonTwoLines = 0;
        m_sBalloonHeight = 40;
        m_sBalloonWidth = static_cast<int16_t>(m_BalloonLines[0].GetTextWidth() + 16);
    }
    m_BalloonLines[0].Show(1);
}

// ---- points -------------------------------------------------------------------------------------

DWORD JHuman::DeathAnimationLength() const {
    // Looks up the animation behind motion 31 and returns its length in milliseconds, for example
    // 30 frames * 40 * 1 tick = 1200. Whenever the table entry, the model or the frame count is
    // missing, 1000 is used, so the death time set in SetHitPoints still lies ahead.
    const AniTableEntry* entry = AnimationEntry(m_sSkinType, m_cVariant, 31);
    if (entry == nullptr || m_pSkinModel == nullptr || m_sSkinType < 0 || m_sSkinType >= kSkinKindCount)
        return 1000;
    const SkinKind& kind = g_SkinKinds[m_sSkinType];
    if (entry->wAnimation >= kMaxAnimations || static_cast<int>(entry->wAnimation) >= kind.nAniCount)
        return 1000;
    const DWORD frames = kind.dwFrameCount[entry->wAnimation];
    if (frames == 0) return 1000;
    return frames * m_pSkinModel->m_wFrameTime *
           static_cast<DWORD>(std::max<int>(m_pSkinModel->m_cTicksPerKey, 1));
}

void JHuman::SetHitPoints(int nHP, int nMaxHP) {
    const bool own = IsOwnCharacter() != 0;
    if (own && g_bObserverMode && nHP < 1) return;
    m_nHP = nHP;
    m_nHPCopy = nHP;
    m_nHPMax = std::max(nMaxHP, nHP);
    m_HpBar.fWidth = static_cast<float>(ScaledPoints(m_nHP, m_nHPMax, m_sLabelWidth));
    WorldFieldState* world = CurrentWorldField();
    if (world == nullptr) return;
    if (own) {
        SMessageBox* box = CurrentSceneBase()->m_pMessageBox;
        if (nHP > 0 && box != nullptr && world->MessageBoxPurpose() == kMessageBoxPurposeRevive) box->Show(0);
        // The screen darkens with the warm tint while the own character lies dead.
        if (g_pBlur != nullptr && g_Options.BlurEffect != 0 && !IsRecordingOrReplaying()) {
            const bool dead = nHP < 1;
            g_pBlur->m_bWarmTint = dead ? 1 : 0;
            if (dead)
                g_pBlur->m_bTrailWanted = 1;
            else if (world->m_dwRevivePendingTime == 0)
                g_pBlur->m_bTrailWanted = 0;
        }
        if (nHP < 1) {
            if (g_nEdition != 2 && world->MessageBoxPurpose() == kMessageBoxPurposeTimed)
                world->CancelTimedAction();
            // The revive choices wait for the death motion (its end asks the scene).
            m_bTransformed = 0;
            world->m_bOwnActionFlag = 0;
            // An armed self-revival answers the revive choice on the player's behalf.
            if (world->m_bAutoReviveArmed != 0) {
                world->SetMessageBoxPurpose(kMessageBoxPurposeConfirm);
                world->OnMessageBoxOk();
            }
            world->StopRoute();
        }
        if (g_pCharacterRecord != nullptr) g_pCharacterRecord->nHP = nHP;
        world->RefreshHpMpText();
    }
    if (CurrentSceneBase()->m_pSelectedTarget == this) {
        world->m_nTargetBar = ScaledPoints(m_nHP, m_nHPMax, 200);
        world->UpdateHotKeySkillStates();
    }
    for (PartyGroupRecord& record : world->m_PartyTable.Groups) {
        for (int member = 0; member < kPartyGroupMembers; ++member) {
            if (record.sIds[member] != m_nId || m_nId <= 0) continue;
            record.nHP[member] = m_nHP;
            record.nHPMax[member] = m_nHPMax;
        }
    }
    if (IsMonsterOrNpc() && nHP < 1 && m_dwDeathTime == 0)
        m_dwDeathTime = GameTime() + DeathAnimationLength();
    if (nHP < 1 && CurrentSceneBase()->m_pSelectedTarget == this) {
        world->StopSkillCast(1);
        world->SelectTarget(nullptr);
        world->ForgetFollowTarget(this);
    }
}

void JHuman::SetManaPoints(int nMP, int nMaxMP) {
    m_nMP = nMP;
    m_nMPMax = nMaxMP;
    WorldFieldState* world = CurrentWorldField();
    if (world == nullptr) return;
    for (PartyGroupRecord& record : world->m_PartyTable.Groups) {
        for (int member = 0; member < kPartyGroupMembers; ++member) {
            if (record.sIds[member] != m_nId || m_nId <= 0) continue;
            record.nMP[member] = nMP;
            record.nMPMax[member] = nMaxMP;
        }
    }
}

// ---- relations ----------------------------------------------------------------------------------

void JHuman::SetRelationFlag(int nValue) {
    m_byRelation = static_cast<uint8_t>(nValue);
    WorldFieldState* world = CurrentWorldField();
    WorldSceneBase* scene = CurrentSceneBase();
    const JHuman* own = scene != nullptr ? scene->m_pMyHuman : nullptr;
    const int own_allegiance = own != nullptr ? own->m_byAllegiance : 0;
    const int zone = ZoneXOf(*this);
    bool hostile_allegiance = IsPlayer() && m_byAllegiance != 0 && m_byAllegiance != own_allegiance &&
                              m_byAllegiance != g_sAlliedNation;
    if (AllegianceFreeZone(zone)) hostile_allegiance = false;
    const bool battle = g_bBattle != 0;
    if (IsHostile() || hostile_allegiance) {
        if (IsPlayer() && battle) m_NameLabel.SetColor(kBattleHostileName);
        m_HpBar.dwColor = kHostileBar;
        m_RadarMark.nFrame = kFrameHostile;
    } else {
        if (IsPlayer() && battle) m_NameLabel.SetColor(kWhite);
        m_HpBar.dwColor = kFriendlyBar;
        if (IsPlayer()) m_RadarMark.nFrame = kFrameFriendly;
        if (m_bPartyMember && world != nullptr) {
            const PartyGroupRecord* groups = world->m_PartyTable.Groups;
            bool own_team = false;
            for (int id : groups[0].sIds) own_team = own_team || (id == m_nId && id > 0);
            bool leader = false;
            for (int g = 0; g < kPartyGroups; ++g) leader = leader || groups[g].sLeaderId == m_nId;
            m_RadarMark.nFrame = own_team ? kFrameOwnTeam : kFrameOtherTeam;
            if (own_team)
                m_RadarMark.dwColor = groups[0].sLeaderId == m_nId ? kOwnLeaderIcon : kOwnMemberIcon;
            else
                m_RadarMark.dwColor = leader ? kOtherLeaderIcon : kOtherMemberIcon;
        }
    }
    const int own_side = SideOf(g_sOwnFaction);
    // Monsters and NPCs compare their faction value itself with the own side.
    const int side = IsPlayer() ? SideOf(m_sFaction) : m_sFaction;
    if (own_side != 0 && side != 0 && world != nullptr) {
        const bool running = Between(world->m_cBattleMode, 0, 5) || world->m_cBattleMode2 >= 0;
        if (side == own_side) {
            m_HpBar.dwColor = kFriendlyBar;
            m_RadarMark.nFrame = kFrameFriendly;
            m_NameLabel.SetColor(running ? kWhite : GetBaseNameColour());
        } else {
            m_HpBar.dwColor = kHostileBar;
            m_RadarMark.nFrame = kFrameHostile;
            m_NameLabel.SetColor(running || m_dwNameColour == 0 ? kHostileBar : m_dwNameColour);
        }
    }
    if (m_bPartyMember)
        m_NameLabel.SetColor(kPartyName);
    else if (m_byNameState != 0)
        m_NameLabel.SetColor(GetNameColor());
    if (g_bObserverMode && (m_sFaction == 1 || m_sFaction == 2)) {
        m_HpBar.dwColor = kObserverBar[m_sFaction - 1];
        m_NameLabel.SetColor(GetBaseNameColour());
    }
}

void JHuman::SetHostileMark(int nValue) {
    const uint8_t before = m_byHostileMark;
    m_byHostileMark = static_cast<uint8_t>(nValue);
    WorldFieldState* world = CurrentWorldField();
    if (nValue == 0) {
        m_HpBar.dwColor = IsHostile() ? kHostileBar : kFriendlyBar;
        if (IsPlayer() && g_bBattle) m_NameLabel.SetColor(GetBaseNameColour());
        if (m_bPartyMember) m_NameLabel.SetColor(kPartyName);
        if (before != 0 && !m_bPartyMember) m_NameLabel.SetColor(GetNameColor());
        if (world != nullptr && CurrentSceneBase()->m_pSelectedTarget == this) world->SelectTarget(this);
    }
    if (g_bObserverMode && (m_sFaction == 1 || m_sFaction == 2)) {
        m_HpBar.dwColor = kObserverBar[m_sFaction - 1];
        m_NameLabel.SetColor(GetBaseNameColour());
    }
}

int JHuman::UpdateNameColor() {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr) return 0;
    WorldFieldState* world = CurrentWorldField();
    if (world == nullptr) return 1;
    const int mode = world->m_cBattleMode;
    const int own_side = SideOf(g_sOwnFaction);
    if (IsPlayer() && Between(mode, 1, 3)) {
        m_RadarMark.nFrame = SideOf(m_sFaction) == own_side ? kFrameFriendly : kFrameHostile;
        m_GuildLabel.Show(0);
    } else if (IsPlayer() && mode == 4) {
        if (m_sFaction <= 0) {
            for (const PartyGroupRecord& record : world->m_PartyTable.Groups)
                for (int member = 0; member < kPartyGroupMembers; ++member)
                    if (record.sIds[member] == m_nId && m_nId > 0) m_sFaction = record.sFaction[member];
        }
        const int side = SideOf(m_sFaction);
        if (!m_bWarDress) {
            m_bWarDress = 1;
            const ItemRecord* body = game_tables::FindItem(m_sEquip[0]);
            const int16_t* items = WarCostumeItems(body != nullptr ? body->sClass : 0, side);
            if (items != nullptr) {
                const int16_t faction = m_sFaction;
                for (int row = 2; row <= 7; ++row) m_sEquip[row] = items[row - 2];
                for (int row = 0; row < kEquipRows; ++row) SetEquip(row, m_sEquip[row], 0);
                LoadMesh();
                BuildModel();
                m_sFaction = faction;
            }
        }
        const bool same = side == own_side;
        m_NameLabel.SetColor(same ? kWhite : kHostileBar);
        m_RadarMark.nFrame = same ? kFrameFriendly : kFrameHostile;
        if (g_nEdition != 6 && side != 0) {
            char text[kStrDefLength];
            if (side == 2)
                FormatTableText(text, sizeof(text), StrDef(1999), m_sFaction - 1000);
            else
                FormatTableText(text, sizeof(text), StrDef(1998), static_cast<int>(m_sFaction));
            m_NameLabel.SetText(text);
            m_NationMark.nImageSet = 507;
            m_NationMark.nFrame = side == 2 ? 0 : 1;
        }
        m_GuildLabel.Show(0);
    } else if (IsPran() && Between(mode, 1, 5)) {
        int faction = 0;
        const int owner = m_nId - kFirstPranId;
        for (const PartyGroupRecord& record : world->m_PartyTable.Groups)
            for (int member = 0; member < kPartyGroupMembers; ++member)
                if (record.sIds[member] == owner && owner > 0 && faction == 0)
                    faction = record.sFaction[member];
        const uint32_t colour = SideOf(faction) == own_side ? kWhite : kHostileBar;
        m_NameLabel.SetColor(colour);
        if (g_nEdition != 6) {
            m_NameLabel.SetText(StrDef(266));
            char side_text[kStrDefLength];
            FormatTableText(side_text, sizeof(side_text), StrDef(SideOf(faction) == 2 ? 1999 : 1998),
                            SideOf(faction) == 2 ? faction - 1000 : faction);
            char text[kStrDefLength];
            FormatTableText(text, sizeof(text), StrDef(2003), static_cast<const char*>(side_text));
            m_GuildLabel.SetText(text);
            m_TitleLabel.SetText(text);
            m_GuildLabel.SetColor(colour);
            m_TitleLabel.SetColor(colour);
        }
    } else if (IsPlayer() && mode == 0) {
        ResetEffects();
        ClearEffectTable();
        if (IsOwnCharacter())
            for (int16_t buff : kWarBuffs) SendActiveBuffMessage(buff);
    }
    if (mode != 4) m_bWarDress = 0;
    return 1;
}

int JHuman::SendActiveBuffMessage(int nBuffId) {
    WorldFieldState* world = CurrentWorldField();
    if (world == nullptr || nBuffId <= 0) return 0;
    if (std::find(std::begin(world->m_ActiveBuffs), std::end(world->m_ActiveBuffs), nBuffId) ==
        std::end(world->m_ActiveBuffs))
        return 0;
    struct {
        MSG_Header header;
        int32_t nBuffId;
    } message{};
    static_assert(sizeof(message) == 16);
    message.header.Size = sizeof(message);
    message.header.SenderId = OwnCharacterId;
    message.header.Type = kMsgAction;
    message.nBuffId = nBuffId;
    SendRecord(message);
    return 1;
}

// ---- the two decisions --------------------------------------------------------------------------

int JHuman::IsHostile() {
    WorldSceneBase* scene = CurrentSceneBase();
    const JHuman* own = scene != nullptr ? scene->m_pMyHuman : nullptr;
    if (own == this || m_sModeCode != 0) return 0;
    WorldFieldState* world = CurrentWorldField();
    const bool battle = g_bBattle != 0;
    const int own_side = SideOf(g_sOwnFaction);
    if (world != nullptr) {
        if (world->m_bDuelFighting && world->m_nDuelOpponent == m_nId) return 1;
        if (IsPlayer() && ProtectingZone(world->m_nZoneKind)) return 0;
        if (!BattleRunning(*world)) {
            if (IsPlayer() && g_sOwnFaction != 0 && m_sFaction != 0 && m_sFaction != g_sOwnFaction) return 1;
        } else if (g_bFactionZone && g_sOwnFaction != 0 && m_sFaction != 0) {
            if ((world->m_cBattleMode == 0 || world->m_cBattleMode == 4) && world->m_cBattleMode2 == 0)
                return 0;
            if (IsPlayer()) return SideOf(m_sFaction) != own_side ? 1 : 0;
            return own_side != m_sFaction ? 1 : 0;
        }
    }
    if (m_bPartyMember) return 0;
    if (m_byNameState > 2) return 1;
    if (!battle && own != nullptr) {
        if (own->m_sGuildMark != 0 && own->m_sGuildMark == m_sGuildMark) return 0;
        if (own->m_sGroup2 != 0 && own->m_sGroup2 == m_sGroup2) return 0;
    }
    if (battle && world != nullptr && m_byRelation == world->m_byOwnRelation) return 0;
    if (IsPlayer() && AllegianceFreeZone(ZoneXOf(*this))) return 0;
    const int own_allegiance = own != nullptr ? own->m_byAllegiance : 0;
    const bool same_allegiance =
        m_byAllegiance == 0 || own_allegiance == 0 || m_byAllegiance == own_allegiance;
    if (same_allegiance) {
        if (!g_bPlayerKilling && !battle && (IsPlayer() || ProtectedNpc(m_sNpcIndex))) return 0;
        if (GuardsOwnZone(*this, own_allegiance)) return 0;
    } else if (g_sAlliedNation != 0) {
        const bool in_siege =
            world != nullptr && world->GetPlayerRegion() >= 0 && Between(world->m_nSiegeMode, 2, 5);
        if (!in_siege && IsPlayer() && m_byAllegiance == g_sAlliedNation) return battle ? 1 : 0;
    }
    if (battle || IsMonsterOrNpc()) return 1;
    return IsPlayer() && ((m_byAllegiance != 0 && m_byAllegiance != own_allegiance) || m_byCrime > 8 ||
                          m_byHostileMark != 0)
               ? 1
               : 0;
}

int JHuman::IsTargetable() {
    if ((m_bHidden && !g_bShowAll) || m_sSkinType < 0) return 0;
    WorldSceneBase* scene = CurrentSceneBase();
    const JHuman* own = scene != nullptr ? scene->m_pMyHuman : nullptr;
    WorldFieldState* world = CurrentWorldField();
    const bool alive = m_nHP > 0;
    const int own_side = SideOf(g_sOwnFaction);
    if (world != nullptr) {
        if (IsPlayer() && ProtectingZone(world->m_nZoneKind)) return 0;
        if (BattleRunning(*world)) {
            if ((world->m_cBattleMode == 0 || world->m_cBattleMode == 4) && world->m_cBattleMode2 == 0)
                return 0;
            if (IsPlayer() && alive && SideOf(m_sFaction) != own_side) return 1;
            if (IsMonsterOrNpc() && m_sFaction == own_side) return 0;
        }
        if (world->m_bDuelFighting && world->m_nDuelOpponent == m_nId) return 1;
    }
    if (g_sOwnFaction != 0 && IsPlayer() && own != this && m_sFaction != g_sOwnFaction) return 1;
    const int own_allegiance = own != nullptr ? own->m_byAllegiance : 0;
    const int zone = ZoneXOf(*this);
    if (zone != 16 && !(g_nEdition == 2 && zone == 15) && alive &&
        (IsPlayer() || ProtectedNpc(m_sNpcIndex)) && m_byAllegiance != 0 &&
        m_byAllegiance != own_allegiance && m_byAllegiance != g_sAlliedNation)
        return 1;
    const bool shown_and_visible = m_bShown.load() != 0 && m_bVisible != 0;
    if (g_bBattle) {
        if (world != nullptr && m_byRelation == world->m_byOwnRelation) return 0;
        if (!g_bPlayerKilling)
            return IsPlayer() && own != this && alive && shown_and_visible && m_sModeCode == 0 &&
                           !m_bPartyMember
                       ? 1
                       : 0;
        return 0;
    }
    if (GuardsOwnZone(*this, own_allegiance)) return 0;
    if (!g_bPlayerKilling && IsPlayer()) return 0;
    const bool candidate = g_bPlayerKilling == 1 ? m_nId < kFirstPranId : IsMonsterOrNpc() && !IsPran();
    return candidate && alive && shown_and_visible && !ProtectedNpc(m_sNpcIndex) && m_sModeCode == 0 ? 1 : 0;
}
