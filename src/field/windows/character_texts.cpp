// The texts of the character window, the siege window (the colour window's record texts), the
// nation war window and the guild alliance panel, and the refresh of every item and skill window
// after the own character's data changed wholesale. All of them only format and assign.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/login_state.h"
#include "data/battle_tables.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "field/core/field_scene_b.h"
#include "field/ui/interface_binding.h"
#include "render/colours.h"
#include "ui/row_parts.h"
#include "ui/scontrol.h"
#include "ui/spanel.h"

using field_ui::Resize;
using field_ui::SetColour;
using field_ui::SetText;
using field_ui::Show;

namespace {

// Character window.
constexpr int kNameText = 8453;
constexpr int kStatusName = 8507;
constexpr int kFamilyText = 8457;
constexpr int kFamilyPanel = 8500;
constexpr int kClassText = 8459;
constexpr int kLevelTexts[3] = {8465, 8467, 8541};
// Byte offsets into the character record, paired by position with the texts in kLevelTexts; both
// arrays must keep the same order.
constexpr int kLevelBytes[3] = {163, 162, 160};
constexpr int kPointTexts[2] = {8543, 8497};
constexpr int kBandText = 8584;
constexpr int kValueTexts[4] = {8483, 8485, 8487, 8489};
constexpr int kBonusTexts[2] = {8490, 8491};
constexpr int kCountText = 8533;
constexpr int kFramePanels[2] = {8973, 8974};
constexpr int kFirstWeaponPanel = 8535;
constexpr int kSecondWeaponPanel = 8537;
constexpr int kProgressWindow = 8337;
constexpr int kNationMarker = 8531;
constexpr int kStatTexts[5] = {8471, 8473, 8475, 8477, 8479};
constexpr int kFreePointsText = 8481;
constexpr int kFamilyNames = 1041;
constexpr int kClassNames = 59;
constexpr int kLastFamily = 5;
constexpr int kTwoHandedKind = 1019;
constexpr int kAmmunitionSlot = 15;
// The attribute block's bonus words start at record offset 148 (the block starts at 140).
constexpr int kStatBlockStart = 140;
constexpr int kBonusWordsStart = 148;

// Siege window.
constexpr int kSiegeTexts[3][3] = {{15750, 15752, 15754}, {15772, 15774, 15777}, {15835, 15837, 15839}};
// The first table's 19 values of four bytes run from offset 4 to 79, so the second table starts at
// 80. These counts are the limits that keep the offset reads inside the tables.
constexpr int kSiegeFirstValues = 19;
constexpr int kSiegeSecondValues = 18;
constexpr int kSiegeFirstOffset = 4;
constexpr int kSiegeSecondOffset = 80;
// Runs of neighbouring controls are addressed as first id plus index, here 15738 to 15742, so the
// ids must stay consecutive.
constexpr int kFirstTabs = 15738;
constexpr int kSecondTabs = 15763;
constexpr int kFirstTabCount = 5;
constexpr int kSecondTabCount = 7;
constexpr int kTabButtonShown = 15761;
constexpr int kTabButtonChosen = 15762;

// Nation war window.
constexpr int kNationTexts = 15688;
constexpr int kNationBars = 15691;
constexpr int kNationMarks = 15714;
constexpr int kSiteCaptions = 15674;
constexpr int kSiteLabels = 15669;
constexpr int kSiteBars = 15679;
constexpr int kPairFirst = 15708;
constexpr int kPairSecond = 15703;
constexpr int kWarStateButton = 15713;
constexpr int kNationsPerGroup = 5;
constexpr uint32_t kRed = 0xFFFF0000;
// Where the standings copy keeps its parts.
constexpr int kStandingNations = 12;
// Five site bytes fill 15 to 19, directly after the three nation bytes at 12 to 14; the five pair
// bytes take 23 to 27.
constexpr int kStandingSites = 15;
constexpr int kStandingBits = 20;
constexpr int kStandingState = 22;
constexpr int kStandingPairs = 23;

// Alliance panel.
constexpr int kAllianceButtons = 10788;
constexpr int kAllianceAsk = 10792;
constexpr int kAllianceLead = 10793;
constexpr int kAllianceManage = 11843;
constexpr int kGuildMasterRank = 4;

// Panels and buttons take the frame as given; a frame their image lacks draws nothing.
void PutFrame(SControl* pControl, int nFrame) {
    // A missing control or one that is no panel fails the cast and is left alone, so callers need
    // not test the lookup.
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->m_Sprite.nFrame = nFrame;
}

void PutNumber(JFieldSceneAB& scene, int nId, int64_t llValue) {
    // The longest 64-bit number takes 20 characters with its sign, so it fits with room to spare.
    char text[32];
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(llValue));
    SetText(scene.ControlById(nId), text);
}

void PutBar(SControl* pBar, int nLevel) {
    // Ten pixels per level with the height unchanged. Levels come from four bits, so the widest
    // bar is 150.
    if (pBar != nullptr) Resize(pBar, nLevel * 10, pBar->m_sH);
}

int16_t Word(const uint8_t* pBytes, int nOffset) {
    int16_t value = 0;
    // Copied byte-wise because the offset need not suit the alignment of a 16-bit read.
    std::memcpy(&value, pBytes + nOffset, sizeof(value));
    return value;
}

// The nation's name of the current server group (1..5), or null.
const char* NationName(int nNation) {
    if (nNation < 1 || nNation > kNationsPerGroup || g_nServerGroup < 0) return nullptr;
    // Names lie in blocks of five per server group: group 2, nation 3 gives 2 * 5 + 3 - 1 = 12.
    // The test that follows stops a group number too high for the table.
    const int index = g_nServerGroup * kNationsPerGroup + nNation - 1;
    if (index >= kNationNameCount) return nullptr;
    return g_szNationName[index];
}

// A table name field, terminated.
void NameOf(int nNation, char* szOut, size_t nSize) {
    const char* name = NationName(nNation);
    // Nation 0 and values outside the table become a single blank, so the caller has a terminated
    // string in every case.
    if (name == nullptr) {
        std::snprintf(szOut, nSize, " ");
        return;
    }
    // The precision limits the read to the width of the table field, which may be filled to its
    // last byte without a terminator. Callers allow one byte more for the terminator.
    std::snprintf(szOut, nSize, "%.*s", static_cast<int>(sizeof(g_szNationName[0])), name);
}

// The 32-bit value at a byte offset of a siege record (the records are read by offset here).
int32_t SiegeValue(const Siege01Record& record, int nOffset) {
    int32_t value = 0;
    // No bounds test happens here; the caller checks both indexes first.
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&record) + nOffset, sizeof(value));
    return value;
}

}  // namespace

void JFieldSceneAB::UpdateStatDetailText() {
    CharacterRecord& record = OwnRecord();
    FormatExpText();
    // One byte longer than the record's field and zeroed, so a name that fills the field
    // completely still ends properly.
    char name[sizeof(record.szName) + 1] = {};
    std::memcpy(name, record.szName, sizeof(record.szName));
    SetText(ControlById(kNameText), name);
    SetText(ControlById(kStatusName), name);

    // The class number holds the family in its tens and the tier in its units. Class 21 gives
    // family 2 and tier 1, so the texts are 1041 + 2 / 2 = 1042 and 59 + 3 * 2 + 1 = 66: two
    // families share a family name, while each has three class names in a row.
    const int family = record.cClass / 10;
    const int tier = record.cClass % 10;
    char text[kStrDefLength + 8];
    std::snprintf(text, sizeof(text), "%s", StrDef(kFamilyNames + family / 2));
    SetText(ControlById(kFamilyText), text);
    PutFrame(ControlById(kFamilyPanel), family);
    std::snprintf(text, sizeof(text), "%s", StrDef(kClassNames + 3 * family + tier));
    SetText(ControlById(kClassText), text);

    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    for (int k = 0; k < 3; ++k) PutNumber(*this, kLevelTexts[k], bytes[kLevelBytes[k]]);
    RefreshHpMpText();
    PutNumber(*this, kPointTexts[0], record.nPoint1);
    PutNumber(*this, kPointTexts[1], record.nPoint2);
    PutNumber(*this, kBandText, record.sBandCount);
    RefreshCharacterStats();
    // Reads four consecutive words at offsets 140, 142, 144 and 146, right up to where the bonus
    // words begin.
    for (int k = 0; k < 4; ++k) PutNumber(*this, kValueTexts[k], Word(bytes, kStatBlockStart + 2 * k));

    // The selector picks one of the seven bonus words (display only).
    int bonus = 0;
    if (m_cBonusSelector > 0) {
        // The tens of the selector choose the word: 85 gives 8 - 6 = 2 and so offset 148 + 4 =
        // 152. Values from 1 to 69 are held at word 0, and a selector of 0 or less shows +0.
        const int i = std::max(0, m_cBonusSelector / 10 - 6);
        bonus = Word(bytes, kBonusWordsStart + 2 * i);
    }
    std::snprintf(text, sizeof(text), "+%d", bonus);
    for (int id : kBonusTexts) SetText(ControlById(id), text);
    PutNumber(*this, kCountText, m_nCharacterWindowCount);

    // These frame panels have pictures up to family 5, so a higher one falls back to frame 0; the
    // family panel above takes the number unchanged.
    const int frame = family > kLastFamily ? 0 : family;
    for (int id : kFramePanels) PutFrame(ControlById(id), frame);
    const ItemRecord* weapon = game_tables::FindItem(record.Equip[kEquipSlotWeapon].wItemId);
    // One of three conditions is enough: family 2 or 3, a two-handed weapon, or something in slot
    // 15. The null test covers an item id the table does not know, such as that of an empty slot.
    const bool second = family == 2 || family == 3 ||
                        (weapon != nullptr && weapon->sKind == kTwoHandedKind) ||
                        record.Equip[kAmmunitionSlot].wItemId != 0;
    // Both panels are set from the same flag, so exactly one of them is asked to show.
    Show(ControlById(kFirstWeaponPanel), second ? 0 : 1);
    Show(ControlById(kSecondWeaponPanel), second ? 1 : 0);

    // A dead character cannot go on casting, so a progress window still on screen is stopped as
    // well.
    if (record.nHP < 1 && field_ui::Shown(ControlById(kProgressWindow))) StopSkillCast(0);
    // This shows the marker but does not hide it when the nation is 0.
    if (record.cNation != 0) Show(ControlById(kNationMarker), 1);
    UpdateHotKeySkillStates();
}

void JFieldSceneAB::RefreshCharacterStats() {
    const CharacterRecord& record = OwnRecord();
    for (int k = 0; k < 5; ++k) PutNumber(*this, kStatTexts[k], record.sStat[k]);
    PutNumber(*this, kFreePointsText, record.sFreeStatPoints);
    // The buttons for spending points appear only while free points remain, so this must run again
    // after points are spent or gained.
    for (SControl* button : m_pCharacterControls17953) Show(button, record.sFreeStatPoints > 0 ? 1 : 0);
}

void JFieldSceneAB::RefreshSiegeWindow() {
    const auto at = [this](int nOffset) {
        // The bytes are read as signed: 255 becomes -1, which the range tests below reject as an
        // index instead of taking it for a large one.
        return static_cast<int>(static_cast<int8_t>(m_SiegeRecord[nOffset]));
    };
    // One record's name and two values; an index outside the tables leaves the three texts as
    // they are.
    const auto show = [this](int nRecord, int nFirst, int nSecond, const int(&texts)[3]) {
        // All three indexes are checked before the first text is written, so a bad one cannot
        // leave a new name beside old values.
        if (nRecord < 0 || nRecord >= kSiege01Count || nFirst < 0 || nFirst >= kSiegeFirstValues ||
            nSecond < 0 || nSecond >= kSiegeSecondValues)
            return;
        const Siege01Record& record = g_Siege01[nRecord];
        const char* name = BASE_GetMobName(static_cast<uint16_t>(record.sField0));
        char text[160];
        // The precision cuts the name to 127 characters, and a null name becomes an empty text.
        std::snprintf(text, sizeof(text), "%.127s", name != nullptr ? name : "");
        SetText(ControlById(texts[0]), text);
        // The numbers are stored as rows of four-byte values: index 3 of the first table is read
        // at 4 + 12 = 16, index 3 of the second at 80 + 12 = 92.
        FormatGroupedNumber(text, sizeof(text), SiegeValue(record, kSiegeFirstOffset + 4 * nFirst));
        SetText(ControlById(texts[1]), text);
        FormatGroupedNumber(text, sizeof(text), SiegeValue(record, kSiegeSecondOffset + 4 * nSecond));
        SetText(ControlById(texts[2]), text);
    };

    // Choices 0 to 4 take the record number and both value indexes from the bytes at 12, 17 and 22
    // onwards. Choices 5 to 9 share record 20 and read two indexes only: choice 7 uses bytes 29
    // and 34.
    const int m = m_nColourChoices[0];
    if (m >= 0 && m < 5)
        show(at(12 + m), at(17 + m), at(22 + m), kSiegeTexts[0]);
    else if (m >= 5 && m < 10)
        show(20, at(22 + m), at(27 + m), kSiegeTexts[0]);

    char caption[kStrDefLength + 16];
    // All tabs go back to the plain frame and caption first, so a tab chosen earlier but not now
    // loses its mark.
    for (int k = 0; k < kFirstTabCount; ++k) PutFrame(ControlById(kFirstTabs + k), 71);
    const int chosenSecond = at(69);
    const int chosenFirst = at(68);
    for (int k = 0; k < kFirstTabCount; ++k) SetText(ControlById(kFirstTabs + k), StrDef(323));
    // The first choice is written last, so a tab named by both shows the first choice.
    if (chosenSecond >= 0 && chosenSecond < kFirstTabCount) {
        PutFrame(ControlById(kFirstTabs + chosenSecond), 70);
        FormatTableText(caption, sizeof(caption), StrDef(310), 2);
        SetText(ControlById(kFirstTabs + chosenSecond), caption);
    }
    if (chosenFirst >= 0 && chosenFirst < kFirstTabCount) {
        PutFrame(ControlById(kFirstTabs + chosenFirst), 70);
        FormatTableText(caption, sizeof(caption), StrDef(310), 1);
        SetText(ControlById(kFirstTabs + chosenFirst), caption);
    }
    for (int k = 0; k < kSecondTabCount; ++k) PutFrame(ControlById(kSecondTabs + k), 74);
    // Up to three tabs are marked, one per byte; a value outside 0 to 6 marks none, and repeated
    // values simply mark the same tab again.
    for (int offset : {70, 71, 72}) {
        const int tab = at(offset);
        if (tab >= 0 && tab < kSecondTabCount) PutFrame(ControlById(kSecondTabs + tab), 72);
    }

    const int s = m_nColourChoices[1];
    bool chosen = false;
    if (s >= 0 && s < kSecondTabCount) {
        // Each of the three rows holds seven bytes, one per tab. Tab 2 reads bytes 39, 46 and 53,
        // and its record number is counted from 10.
        show(10 + at(37 + s), at(44 + s), at(51 + s), kSiegeTexts[1]);
        const auto* tab = dynamic_cast<SPanel*>(ControlById(kSecondTabs + s));
        // The frame is read back to learn whether the tab was marked above, so this must stay
        // after the loop that sets the marks. A missing panel counts as not chosen.
        chosen = tab != nullptr && tab->m_Sprite.nFrame != 74;
    }
    Show(ControlById(kTabButtonShown), chosen ? 0 : 1);
    Show(ControlById(kTabButtonChosen), chosen ? 1 : 0);

    const int t = m_nColourChoices[2];
    // The last group has fixed records: choice 3 shows record 24 with the value indexes from bytes
    // 61 and 66.
    if (t >= 0 && t < 5) show(21 + t, at(58 + t), at(63 + t), kSiegeTexts[2]);
}

void JFieldSceneB::UpdateNationInfoText() {
    const uint8_t* standings = m_Standings;
    const int own = OwnRecord().cNation;
    char name[sizeof(g_szNationName[0]) + 1];
    char text[2 * kStrDefLength + 40];
    char inner[kStrDefLength + 16];

    for (int k = 0; k < 3; ++k) {
        const int nation = standings[kStandingNations + k] & 0x0F;
        const int level = standings[kStandingNations + k] >> 4;
        SControl* label = ControlById(kNationTexts + k);
        NameOf(nation, name, sizeof(name));
        SetText(label, name);
        PutBar(ControlById(kNationBars + k), level);
        if (level == 0) SetText(label, StrDef(276));
    }

    const int bits = standings[kStandingBits];
    int set = 0;
    for (int j = 0; j < 7; ++j) {
        SControl* mark = ControlById(kNationMarks + j);
        const bool on = (bits >> j & 1) != 0;
        Show(mark, on ? 1 : 0);
        if (!on || set++ >= 3) continue;
        const int nation = j < 3 ? standings[kStandingNations + j] & 0x0F : 0;
        const bool ours = nation != 0 && nation == own;
        FormatTableText(inner, sizeof(inner), StrDef(311), j + 1);
        std::snprintf(text, sizeof(text), "%s : %s", inner, StrDef(ours ? 334 : 333));
        SetText(mark, text);
        SetColour(mark, ours ? kWhite : kRed);
    }

    for (int t = 0; t < 5; ++t) {
        const int owner = standings[kStandingSites + t] & 0x0F;
        const int level = standings[kStandingSites + t] >> 4;
        SControl* caption = ControlById(kSiteCaptions + t);
        const char* state = StrDef(278);
        int frame = 47;
        if (level == 0) {
            if (t < 3) {
                state = StrDef(277);
                frame = 45;
            } else {
                state = StrDef(276);
                Show(caption, 0);
            }
        } else if (t < 3 && owner > 1) {
            NameOf(owner, name, sizeof(name));
            FormatTableText(inner, sizeof(inner), "%s : [ %s ]", StrDef(279), static_cast<const char*>(name));
            state = inner;
            frame = 46;
        }
        const char* label = field_ui::TextOf(ControlById(kSiteLabels + t));
        std::snprintf(text, sizeof(text), "%s:%s", label, state);
        SetText(caption, text);
        PutFrame(caption, frame);
        PutBar(ControlById(kSiteBars + t), level);
    }

    for (int i = 1; i <= 5; ++i) {
        const int pair = standings[kStandingPairs + i - 1];
        const struct {
            int id;
            int format;
            int nibble;
            int frameOff;
            int frameOn;
        } buttons[2] = {{kPairFirst + i - 1, 309, pair >> 4, 52, 69},
                        {kPairSecond + i - 1, 310, pair & 0x0F, 71, 70}};
        for (const auto& b : buttons) {
            SControl* button = ControlById(b.id);
            FormatTableText(inner, sizeof(inner), StrDef(b.format), i);
            std::snprintf(text, sizeof(text), "%s:%s", inner, StrDef(b.nibble == 0 ? 336 : 335));
            SetText(button, text);
            PutFrame(button, b.nibble == 0 ? b.frameOff : b.frameOn);
        }
    }

    static constexpr int kStateTexts[3] = {278, 277, 279};
    static constexpr int kStateFrames[3] = {49, 51, 50};
    const int state = standings[kStandingState];
    if (state < 3) {
        SControl* button = ControlById(kWarStateButton);
        SetText(button, StrDef(kStateTexts[state]));
        PutFrame(button, kStateFrames[state]);
    }
}

void JFieldSceneB::UpdateSummaryTexts() {
    for (int k = 0; k < 4; ++k) SetText(ControlById(kAllianceButtons + k), " ");
    int guilds = 0;
    for (const AllianceEntry& entry : m_AllianceRecord.Entries) {
        if (entry.sGuildId != 0) ++guilds;
        if (entry.sSlot < 0 || entry.sSlot >= 4 || entry.szName[0] == '\0') continue;
        char name[sizeof(entry.szName) + 1] = {};
        std::memcpy(name, entry.szName, sizeof(entry.szName));
        SetText(ControlById(kAllianceButtons + entry.sSlot), name);
    }
    SControl* ask = ControlById(kAllianceAsk);
    SControl* lead = ControlById(kAllianceLead);
    SControl* manage = ControlById(kAllianceManage);
    Show(manage, 0);
    const int owner = m_AllianceRecord.sOwnerGuild;
    if (owner == 0) {
        Show(lead, 1);
        Show(ask, 0);
        return;
    }
    const int index = m_nOwnGuildMemberIndex;
    const bool master = index >= 0 && index < kGuildMemberCount && OwnRecord().sGuildId == owner &&
                        m_GuildMembers[index].cRank == kGuildMasterRank;
    if (master) {
        Show(lead, guilds < 4 ? 1 : 0);
        Show(ask, 0);
        Show(manage, 1);
        return;
    }
    Show(ask, 1);
    Show(lead, 0);
}

void JFieldSceneB::RefreshAllHotKeys(int nMode) {
    UpdateStatDetailText();
    RefreshEquipmentSlots();
    if (nMode == 1) {
        RefreshInventoryGrid();
    } else if (nMode == 2) {
        ResetInventoryIconStates();
    }
    RefreshStorageGrids();
    RefreshPranSlotsWindow();
    RefreshPranWindow();
    RefreshPranEquipment();
    if (nMode == 1) RefreshPranBag();
    RefreshGuildFunds();
    RefreshSkillList(1);
    RefreshPranSkillList();
    RefreshPranQuickBar();
    RefreshPremiumShopPage();
}
