// Small messages about the own character: its class and two record values, the experience and
// money gained (rising texts and system lines), the cooldown blocks of the character and its Pran,
// the service record, the map markers, the server's target selection and the interaction reset.
#include <cstdio>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "field/messages/message_sending.h"
#include "field/messages/message_support.h"
#include "field/windows/control_events.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using namespace field_controls;

namespace {

constexpr uint32_t kExpColour = 0xFFFFAA99;
constexpr uint32_t kMoneyColour = 0xFFFDDD7B;
constexpr DWORD kGainDuration = 1000;
constexpr DWORD kMoneyDelay = 1100;
constexpr int kTextExpGained = 282;
constexpr int kTextMoneyGained = 1358;
constexpr int kOwnSelector = 0;
constexpr int kMarkers = 3;
constexpr int kInteractionSounds[2] = {51, 52};

#pragma pack(push, 1)
struct MSG_ClassChange {
    MSG_Header Header;
    uint8_t byClass;
};
struct MSG_ExpGoldGain {
    MSG_Header Header;
    int32_t nExp;
    int32_t nMoney;
};
struct MSG_OwnValues {
    MSG_Header Header;
    int32_t nValues[2];
};
struct MSG_CooldownBlock {
    MSG_Header Header;
    int32_t nSelector;
    uint8_t Block[80];
};
struct MSG_ServiceRecord {
    uint8_t Bytes[164];
};
struct MSG_Marker {
    MSG_Header Header;
    int32_t nMarker;
    int16_t sX;
    int16_t sZ;
};
struct MSG_TargetSelection {
    MSG_Header Header;
    int32_t nId;
    int32_t nValue;
};
struct MSG_InteractionReset {
    MSG_Header Header;
    int32_t nSubCode;
};
#pragma pack(pop)
static_assert(sizeof(MSG_CooldownBlock) == 96);
static_assert(sizeof(CharacterRecord::nSkillCheck) == sizeof(MSG_CooldownBlock::Block));
static_assert(sizeof(PranRecord::nSkillCooldown) == 40);
static_assert(sizeof(MSG_TargetSelection) == 20);
static_assert(offsetof(MSG_TargetSelection, nId) == 12);
static_assert(offsetof(MSG_TargetSelection, nValue) == 16);

// The table text is itself the format, so the text behind nText must take one integer.
void AddFormattedRow(JFieldSceneAB& scene, int nText, int32_t nValue) {
    char text[kStrDefLength];
    FormatTableText(text, sizeof(text), StrDef(nText), nValue);
    scene.AddSystemRow(text);
}

}  // namespace

void JFieldScene::OnPacketClassChange(char* pMsg) {
    const auto msg = ReadMessage<MSG_ClassChange>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    OwnRecord().cClass = static_cast<int8_t>(msg.byClass);
    UpdateStatDetailText();
}

// Rising texts need the own character and a visible root window, but the system rows are added
// without either. An nExp of 150 with nMoney 0 gives X150 and one row, because zero and negative
// money is skipped.
void JFieldScene::OnPacketExpGoldGain(char* pMsg) {
    const auto msg = ReadMessage<MSG_ExpGoldGain>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const bool rise = m_pMyHuman != nullptr && Shown(m_pRootWindow);
    char text[24];
    if (rise) {
        std::snprintf(text, sizeof(text), "X%d", msg.nExp);
        FloatText(*this, *m_pMyHuman, text, kExpColour, 0, kGainDuration);
    }
    AddFormattedRow(*this, kTextExpGained, msg.nExp);
    if (msg.nMoney <= 0) return;
    if (rise) {
        std::snprintf(text, sizeof(text), "G %d", msg.nMoney);
        FloatText(*this, *m_pMyHuman, text, kMoneyColour, kMoneyDelay, kGainDuration);
    }
    AddFormattedRow(*this, kTextMoneyGained, msg.nMoney);
}

void JFieldScene::OnPacketOwnValues(char* pMsg) {
    const auto msg = ReadMessage<MSG_OwnValues>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    OwnRecord().nPoint1 = msg.nValues[0];
    OwnRecord().nPoint2 = msg.nValues[1];
    UpdateStatDetailText();
}

// The length is checked in each branch because the two forms differ in size. Any selector other
// than 0 is taken as the Pran.
void JFieldScene::OnPacketCooldownBlock(char* pMsg) {
    const auto msg = ReadMessage<MSG_CooldownBlock>(pMsg);
    if (g_pObjectManager == nullptr) return;
    if (msg.nSelector == kOwnSelector) {
        if (!Reaches(msg.Header, sizeof(msg))) return;
        std::memcpy(OwnRecord().nSkillCheck, msg.Block, sizeof(OwnRecord().nSkillCheck));
        ApplyServerCooldowns();
        return;
    }
    PranRecord& pran = g_pObjectManager->m_PranRecord;
    // Block starts at byte 16 and the Pran uses 40 bytes of it, so a message of 56 bytes is
    // enough.
    if (!Reaches(msg.Header, offsetof(MSG_CooldownBlock, Block) + sizeof(pran.nSkillCooldown))) return;
    std::memcpy(pran.nSkillCooldown, msg.Block, sizeof(pran.nSkillCooldown));
    SyncPranSkillCooldowns();
}

void JFieldScene::OnPacketServiceRecord(char* pMsg) {
    const auto msg = ReadMessage<MSG_ServiceRecord>(pMsg);
    MSG_Header header;
    std::memcpy(&header, msg.Bytes, sizeof(header));
    if (!Reaches(header, sizeof(msg))) return;
    // The copy starts at byte 0 of the message, so the stamps begin with its header and offsets
    // into them are message offsets.
    std::memcpy(m_DungeonStamps, msg.Bytes, sizeof(m_DungeonStamps));
    RefreshDungeonTimeList();
    RefreshDungeonWeeklyList();
    RefreshDungeonDailyList();
    RefreshMenuButtons();
}

void JFieldScene::OnPacketMarker(char* pMsg) {
    const auto msg = ReadMessage<MSG_Marker>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // nMarker indexes both marker arrays, so anything but 0, 1 or 2 must be dropped before the
    // writes.
    if (msg.nMarker < 0 || msg.nMarker >= kMarkers) return;
    m_dwMapMarkerTime[msg.nMarker] = GameTime();
    m_fMapMarker[msg.nMarker][0] = static_cast<float>(msg.sX);
    m_fMapMarker[msg.nMarker][1] = static_cast<float>(msg.sZ);
}

void JFieldScene::OnPacketTargetSelection(char* pMsg) {
    const auto msg = ReadMessage<MSG_TargetSelection>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    if (msg.nId != 0) {
        JHuman* human = msg.nId > 0 && msg.nId <= 0xFFFF ? InView(*this, msg.nId) : nullptr;
        if (human != nullptr) SelectTarget(human);
        return;
    }
    if (m_pSelectedTarget == nullptr) return;
    MSG_TargetSelection answer{};
    answer.nId = m_pSelectedTarget->m_nId;
    answer.nValue = msg.nValue;
    SendTypedRecord(answer, kMsgTargetSelection);
}

void JFieldScene::OnPacketInteractionReset(char* pMsg) {
    const auto msg = ReadMessage<MSG_InteractionReset>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    m_dwNationWarEnd = 0;
    StopSkillCast(0);
    if (m_pHumanContainer != nullptr) m_pHumanContainer->UpdateNameColours();
    // Sub codes 1 and 2 play sounds 51 and 52. The test also keeps the index inside the array, and
    // other codes still get the rest of the reset.
    if ((msg.nSubCode == 1 || msg.nSubCode == 2) && g_pFModManager != nullptr)
        g_pFModManager->PlaySound(kInteractionSounds[msg.nSubCode - 1], 0, kFlatSoundCoordinate,
                                  kFlatSoundCoordinate, kFlatSoundCoordinate);
    RefreshTerritoryWindow();
}
