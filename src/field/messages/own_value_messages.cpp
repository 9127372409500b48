// The own character's attributes and speed, learned skills, level and experience and base stats,
// and the Pran record. Each handler overwrites its fields of the own record in the scene manager,
// then refreshes the texts, lists and bars that show them.
#include "field/messages/own_value_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/world_entry.h"
#include "data/character_record.h"
#include "data/object_manager_state.h"
#include "field/core/field_scene.h"
#include "field/messages/message_support.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using namespace field_controls;

namespace {

// Takes the own character's numbers from server messages into the own record, with the speed also
// going to the scene and the character. A handler checks length and object manager first, writes
// the record next and refreshes the display last. Where a change matters, the old value is
// compared before it is overwritten. The Pran handler differs: it accepts messages of varying
// length and fills what is absent with 0.
constexpr int kCappedSpeed = 45;
constexpr int kFastestWalk = 70;
constexpr int kShownValue42 = 8535;
constexpr int kShownValue40 = 8537;
constexpr int kSkillPointsText = 9999;
constexpr int kTextLevelUp = 137;
constexpr int kFirstSkillPage = 1;

// Record offsets written byte for byte: the messages carry these fields in their own widths.
constexpr size_t kRecordStats = offsetof(CharacterRecord, sStat);
constexpr size_t kRecordValue160 = 160;
static_assert(offsetof(CharacterRecord, Stat) + offsetof(CharacterStatValues, nValue160) == kRecordValue160);

// Copies raw bytes without widening or sign extension and has no bounds check, so the caller must
// keep nOffset + nCount inside the record.
void PutRecordBytes(CharacterRecord& record, size_t nOffset, const void* pFrom, size_t nCount) {
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + nOffset, pFrom, nCount);
}

void ShowNumber(SControl* pControl, int nValue) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", nValue);
    SetText(pControl, text);
}

}  // namespace

// The cap works only as a switch and its own value is not used. A speed of 60 becomes 45 with a
// cap of 30, and stays 60 with a cap of 0.
int LimitedSpeed(int nSpeed, int nSpeedCap) {
    return nSpeedCap > 0 ? std::min(nSpeed, kCappedSpeed) : nSpeed;
}

int WalkingSpeed(int nSpeed) {
    return std::min(nSpeed, kFastestWalk);
}

void JFieldScene::OnPacketCharacterAttributes(char* pMsg) {
    const auto msg = ReadMessage<MSG_CharacterAttributes>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    CharacterStatValues& stat = OwnRecord().Stat;
    stat.sValue140 = msg.sValue140[0];
    stat.sValue142 = msg.sValue140[1];
    stat.sValue144 = msg.sValue140[2];
    stat.sValue146 = msg.sValue140[3];
    stat.nValue154 = msg.nValue154;
    stat.sValue158 = msg.sValue158;
    stat.nValue148 = msg.nValue148;
    stat.sValue152 = msg.sValue152;
    // Only the two bytes at record offsets 160 and 161 are replaced.
    PutRecordBytes(OwnRecord(), kRecordValue160, &msg.sValue160, sizeof(msg.sValue160));

    // The scene and the character can hold different speeds. Without a cap, 90 gives the scene 70
    // but the character 90; with a cap both get 45.
    const int speed = LimitedSpeed(msg.sSpeed, g_nSpeedCap);
    m_nMoveSpeed = WalkingSpeed(speed);
    if (m_pMyHuman != nullptr) {
        m_pMyHuman->m_cMoveSpeed = static_cast<int8_t>(speed);
        m_pMyHuman->m_sAttackSpeed = msg.sSecondSpeed;
    }
    ShowNumber(Find(*this, kShownValue42), msg.sShown42);
    ShowNumber(Find(*this, kShownValue40), msg.sShown40);
    UpdateStatDetailText();
}

void JFieldScene::OnPacketLearnedSkills(char* pMsg) {
    const auto msg = ReadMessage<MSG_LearnedSkills>(pMsg);
    // The two unused bytes at the end may be absent, so 132 + 2 = 134 bytes are enough.
    if (!Reaches(msg.Header, offsetof(MSG_LearnedSkills, sSkillPoints) + 2) || g_pObjectManager == nullptr)
        return;
    CharacterRecord& record = OwnRecord();
    record.sSkillPoints = msg.sSkillPoints;
    static_assert(sizeof(msg.Bits) == sizeof(record.LearnedSkillBits));
    // The whole bit set is replaced, so a skill whose bit is missing from the message is no longer
    // learned.
    std::memcpy(record.LearnedSkillBits, msg.Bits, sizeof(record.LearnedSkillBits));
    RefreshSkillList(kFirstSkillPage);
    RefreshSkillTrainerList();
}

void JFieldScene::OnPacketCharacterPoints(char* pMsg) {
    const auto msg = ReadMessage<MSG_CharacterPoints>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    CharacterRecord& record = OwnRecord();
    // The old level must be read before the next line overwrites it, because the steps after the
    // experience text depend on the difference.
    const int previous = record.sLevel;
    record.sLevel = msg.sLevel;
    // The halves arrive low first, matching a little-endian 64-bit value: {5, 1} becomes
    // 4294967301.
    std::memcpy(&record.llExp, msg.dwExp, sizeof(record.llExp));
    std::memcpy(record.nCurrentValue, msg.dwGrowth, sizeof(record.nCurrentValue));
    record.sTitleListValue = msg.sCycleMark;
    FormatExpText();
    // Monster colours and item icons are redone on a level change in either direction, but the
    // notice appears only on a rise.
    if (msg.sLevel == previous) return;
    if (m_pHumanContainer != nullptr) m_pHumanContainer->UpdateMonsterColours();
    ResetInventoryIconStates();
    if (msg.sLevel > previous) ShowNoticeText(kTextLevelUp);
}

// Despite its name, this handler stores base stats, free stat points and skill points, and leaves
// level and experience alone.
void JFieldScene::OnPacketExpLevel(char* pMsg) {
    const auto msg = ReadMessage<MSG_BaseStats>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || g_pObjectManager == nullptr) return;
    CharacterRecord& record = OwnRecord();
    // Bytes 12..23 of the message are record bytes 24..35: the five stats and the two after them.
    PutRecordBytes(record, kRecordStats, msg.sStat,
                   offsetof(MSG_BaseStats, sFreeStatPoints) - offsetof(MSG_BaseStats, sStat));
    record.sFreeStatPoints = msg.sFreeStatPoints;
    // The comparison has to come before the store, or the skill point text would never be updated.
    const bool pointsChanged = record.sSkillPoints != msg.sSkillPoints;
    record.sSkillPoints = msg.sSkillPoints;
    RefreshCharacterStats();
    if (pointsChanged) {
        if (SControl* text = Find(*this, kSkillPointsText)) ShowNumber(text, msg.sSkillPoints);
    }
}

// No fixed length is required here. ApplyAccountBlock decides whether the block is long enough,
// and if it refuses, the cooldowns stay as they were and no window is refreshed.
void JFieldScene::OnPacketPranRecord(char* pMsg) {
    if (pMsg == nullptr || g_pObjectManager == nullptr) return;
    const auto header = ReadMessage<MSG_Header>(pMsg);
    PranRecord& pran = g_pObjectManager->m_PranRecord;
    if (!ApplyAccountBlock(pMsg, header.Size, pran, g_pObjectManager->m_dwPranRecordWord)) {
        DebugTrace("Pran record of %u bytes is shorter than its block\n", header.Size);
        return;
    }
    // Cooldowns past the message's end read 0.
    for (int k = 0; k < 10; ++k) {
        // Entry k ends at 1240 + 4k + 4. A message of 1260 bytes therefore supplies entries 0 to
        // 4, and entries 5 to 9 become 0.
        const size_t at = offsetof(MSG_PranRecord, nSkillCooldown) + sizeof(int32_t) * static_cast<size_t>(k);
        int32_t seconds = 0;
        if (at + sizeof(seconds) <= header.Size) std::memcpy(&seconds, pMsg + at, sizeof(seconds));
        pran.nSkillCooldown[k] = seconds;
    }
    std::memcpy(&pran.sValue2016, pMsg + kPranValue1236, sizeof(pran.sValue2016));
    std::memcpy(&pran.sValue2018, pMsg + kPranValue1238, sizeof(pran.sValue2018));
    RefreshPranWindow();
    RefreshPranEquipment();
    RefreshPranBag();
    RefreshPranQuickBar();
    RefreshPranSkillList();
    SyncPranSkillCooldowns();
}
