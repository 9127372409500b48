// The auto-hunting window: three pages of settings (page 0 mirrors the first entries of page 1),
// the start/stop buttons and the remaining times, and the per-character settings file.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/log.h"
#include "base/login_state.h"
#include "data/abilities.h"
#include "data/character_record.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/shared_rules.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "field/core/field_scene.h"
#include "field/ui/tooltip_text_builders.h"
#include "navigation/auto_hunting.h"
#include "platform/fs/path_resolver.h"
#include "platform/text/code_page.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/skill_rows.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

namespace {

constexpr int kClearAll = 24959;
constexpr int kWindow = 24960;
constexpr int kClose = 24962;
// The tabs take 24963..24965 and the pages 24966..24968. Code here adds 0..2 to the first id, so
// each run must stay unbroken and in page order.
constexpr int kFirstTab = 24963;
constexpr int kFirstPage = 24966;
constexpr int kSave = 24969;
constexpr int kStart = 24970;
constexpr int kStartOnPanel = 25461;
constexpr int kNoAttack = 24973;
constexpr int kRepair = 25002;
constexpr int kShowPanelA = 24974;
constexpr int kShowPanelB = 24975;
constexpr int kSecondPanel = 25456;
constexpr int kHidePanel = 25458;
constexpr int kBackA = 25459;
constexpr int kBackB = 25460;
constexpr int kStopItemSlot = 24987;
constexpr int kTimeText1 = 24989;
constexpr int kTimeText2 = 24991;
constexpr int kThresholdEdits[2] = {25011, 25012};
constexpr int kThresholdMirrors[2] = {25243, 25244};
constexpr int kFirstPotionSlot = 25013;  // health 25013, 25015, 25017; mana 25014, 25016, 25018
constexpr int kPotionMirrors[2] = {25245, 25246};
// Ten skill slots take 25057..25066 and their interval edits 25073..25082. The mirrors on page 0
// take 25269..25271 with edits 25275..25277. A slot, its edit and its mirror share one index,
// counted from the start of their run.
constexpr int kFirstSkillSlot = 25057;
constexpr int kFirstSkillEdit = 25073;
constexpr int kFirstSkillMirror = 25269;
constexpr int kFirstSkillMirrorEdit = 25275;
constexpr int kFirstItemSlot = 25152;
constexpr int kFirstItemEdit = 25168;
constexpr int kFirstItemMirror = 25286;
constexpr int kFirstItemMirrorEdit = 25292;
constexpr int kModeFrame = 25023;
constexpr int kModeName = 25026;
constexpr int kModeList = 25027;
constexpr int kModeButton = 25028;
constexpr int kAreaEdit = 25030;
constexpr int kSearchEdit = 25035;
constexpr int kExcludedList = 25037;
constexpr int kAddExcluded = 25038;
constexpr int kRemoveExcluded = 25039;
constexpr int kResultFrame = 25083;
constexpr int kResultList = 25084;
// These eleven ids pick help texts 0..10: 25298 shows the first and 25308 the eleventh.
constexpr int kFirstHelpControl = 25298;
constexpr int kLastHelpControl = 25308;
// OnEvent reports these controls as taken and does nothing with them.
constexpr int kFirstIdle = 25157;
constexpr int kLastIdle = 25161;

constexpr int kTextRange = 2019;
// Four consecutive texts, 2026..2029, name target modes 0..3, so a mode is added to this number
// directly.
constexpr int kFirstModeText = 2026;
constexpr uint32_t kModeColour = 0xFFDED9BE;
constexpr uint32_t kNameColour = 0xFFFFAA00;
constexpr uint32_t kHelpColour = 0xFFFFFFAA;
constexpr int kDefaultStopItem = 4521;
constexpr int kHpPotionKind = 700;
constexpr int kMpPotionKind = 701;
constexpr int kLastSkillId = 11999;
// Skill ids are laid out by class family: family f starts after f * 960, and inside it each skill
// owns 16 consecutive ids, one per level. Family 5 therefore starts at 4801, and its group at
// offset 497 covers 5297..5312.
constexpr int kSkillsPerClass = 960;
constexpr int kSkillGroup = 16;
// The Pran-calling skills of class family 5 (5297..5312): a newly learned one replaces the rest.
constexpr int kCallingGroup = 497;
const char* const kHelpFile = "UI\\AHTT.bin";

// Monster names the search never offers.
constexpr int kHiddenMobs[] = {126, 127, 128, 129, 1000, 1006, 2044, 2045, 2046};

// A missing control and a control without text both read as "", so callers may look at the first
// character without a null check.
const char* TextOf(SText* pText) {
    const char* text = pText != nullptr ? pText->GetText() : nullptr;
    return text != nullptr ? text : "";
}

void SetNumber(SText* pText, int nValue) {
    if (pText == nullptr) return;
    char text[16];
    // Sixteen bytes hold any 32-bit number with its sign and terminator.
    std::snprintf(text, sizeof(text), "%d", nValue);
    pText->SetText(text);
}

void CopyText(SText* pFrom, SText* pTo) {
    if (pFrom != nullptr && pTo != nullptr) pTo->SetText(TextOf(pFrom));
}

// An edit's text read as an unsigned decimal number, the way the C library reads it: text without
// digits reads 0 and a minus sign wraps to a huge value, which every range check refuses.
unsigned long ReadNumber(SText* pEdit) {
    return std::strtoul(TextOf(pEdit), nullptr, 10);
}

// An interval edit: empty gives `nEmpty`, anything else its number clamped to the 16-bit field.
int16_t ReadInterval(SText* pEdit, int nEmpty) {
    const char* text = TextOf(pEdit);
    if (text[0] == '\0') return static_cast<int16_t>(nEmpty);
    // Only truly empty text gets the caller's default; other text without digits reads 0. "-5"
    // gives 0 and "40000" gives 32767, so the narrowing cast cannot wrap into a negative interval.
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<int16_t>(value < 0 ? 0 : (value > INT16_MAX ? INT16_MAX : value));
}

// Lowers in place, byte by byte, so the length stays the same and an offset found in the lowered
// copy is also valid in the original name. Edition 2 keeps its text as typed, which makes the
// search there case-sensitive.
void Lower(char* szText) {
    if (g_nEdition == 2) return;
    for (char* p = szText; *p != '\0'; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

// The first place of `szNeedle` in `szHay` that starts on a character boundary, or -1.
int FindOnBoundary(const char* szHay, const char* szNeedle) {
    // In a double-byte code page the second byte of a character can equal an ordinary letter or
    // another lead byte. The search therefore moves by whole characters: with the bytes 0x81 0x41
    // and the needle "A" (0x41), offset 1 is never tried. Edition 6 is walked byte by byte like a
    // single-byte page.
    const size_t length = std::strlen(szNeedle);
    const int codePage = platform::text::CodePageForEdition(g_nEdition);
    const bool plain = g_nEdition == 6 || !platform::text::IsDoubleByteCodePage(codePage);
    for (size_t at = 0; szHay[at] != '\0';) {
        if (std::strncmp(szHay + at, szNeedle, length) == 0) return static_cast<int>(at);
        const bool lead = !plain && platform::text::IsLeadByte(codePage, static_cast<uint8_t>(szHay[at]));
        // A lead byte standing right before the terminator counts as one byte, or the step would
        // jump over the end of the string.
        at += lead && szHay[at + 1] != '\0' ? 2 : 1;
    }
    return -1;
}

}  // namespace

// Sets up the empty state first, so an object whose scene lacks the window is still usable; its
// control pointers then stay null, which the other methods check. The settings file is not read
// here but at the first Show(1).
AutoHunting::AutoHunting(JFieldSceneAB* pScene) : m_pScene(pScene) {
    for (int16_t& kind : m_sQuestMonsters) kind = -1;
    ClearAutoHuntSettings(&m_Settings);
    if (m_pScene == nullptr || m_pScene->ControlById(kWindow) == nullptr) return;
    BindControls();
    if (m_pModeList != nullptr) {
        for (int i = 0; i < 4; ++i)
            m_pModeList->AddItem(
                new SListBoxItem(StrDef(kFirstModeText + i), kModeColour, 0, 0, 175, 18, 0, 0, 0, 0));
    }
    // These rows are created once as blanks. SearchNames only rewrites their texts by row number,
    // so the list must keep all seven.
    if (m_pResultList != nullptr) {
        for (int i = 0; i < kHuntSearchRows; ++i)
            m_pResultList->AddItem(new SListBoxItem(" ", kNameColour, 0, 0, 0, 0, 0, 0, 0, 0));
    }
    SelectPage(0);
}

// Finds each control by id and casts it to the type needed. A control that is absent or of another
// type becomes null, which is why uses of these pointers are guarded. The window, the second
// panel, the mode frame and the result frame start hidden.
void AutoHunting::BindControls() {
    auto find = [&](int nId) { return m_pScene->ControlById(nId); };
    auto text = [&](int nId) { return dynamic_cast<SText*>(find(nId)); };
    auto grid = [&](int nId) { return dynamic_cast<SGridBox*>(find(nId)); };
    auto button = [&](int nId) { return dynamic_cast<SButton*>(find(nId)); };
    m_pWindow = find(kWindow);
    m_pSecondPanel = find(kSecondPanel);
    for (SControl* panel : {m_pWindow, m_pSecondPanel}) {
        if (panel != nullptr) panel->Show(0);
    }
    for (int p = 0; p < 3; ++p) {
        m_pPageTabs[p] = button(kFirstTab + p);
        m_pPages[p] = find(kFirstPage + p);
    }
    m_pStartButtons[0] = button(kStart);
    m_pStartButtons[1] = button(kStartOnPanel);
    m_pNoAttackCheck = button(kNoAttack);
    m_pRepairCheck = button(kRepair);
    m_pStopItemSlot = grid(kStopItemSlot);
    m_pTimeTexts[0] = text(kTimeText1);
    m_pTimeTexts[1] = text(kTimeText2);
    for (int k = 0; k < 2; ++k) {
        m_pThresholdEdits[k] = text(kThresholdEdits[k]);
        m_pThresholdMirrors[k] = text(kThresholdMirrors[k]);
        m_pPotionMirrors[k] = grid(kPotionMirrors[k]);
        // Health and mana slots alternate, so the index steps by two and the kind adds one: the
        // third mana slot is 25013 + 2 * 2 + 1 = 25018.
        for (int i = 0; i < kHuntPotionSlots; ++i) m_pPotionSlots[k][i] = grid(kFirstPotionSlot + 2 * i + k);
    }
    for (int i = 0; i < kHuntSkillSlots; ++i) {
        m_pSkillSlots[i] = grid(kFirstSkillSlot + i);
        m_pSkillEdits[i] = text(kFirstSkillEdit + i);
    }
    for (int i = 0; i < kHuntItemSlots; ++i) {
        m_pItemSlots[i] = grid(kFirstItemSlot + i);
        m_pItemEdits[i] = text(kFirstItemEdit + i);
    }
    for (int i = 0; i < 3; ++i) {
        m_pSkillMirrors[i] = grid(kFirstSkillMirror + i);
        m_pSkillMirrorEdits[i] = text(kFirstSkillMirrorEdit + i);
        m_pItemMirrors[i] = grid(kFirstItemMirror + i);
        m_pItemMirrorEdits[i] = text(kFirstItemMirrorEdit + i);
    }
    m_pModeFrame = find(kModeFrame);
    if (m_pModeFrame != nullptr) m_pModeFrame->Show(0);
    m_pModeList = dynamic_cast<SListBox*>(find(kModeList));
    m_pModeName = text(kModeName);
    m_pAreaEdit = text(kAreaEdit);
    m_pSearchEdit = text(kSearchEdit);
    m_pResultFrame = find(kResultFrame);
    if (m_pResultFrame != nullptr) m_pResultFrame->Show(0);
    m_pResultList = dynamic_cast<SListBox*>(find(kResultList));
    m_pExcludedList = dynamic_cast<SListBox*>(find(kExcludedList));
}

// ---- showing ----

bool AutoHunting::IsShown() const {
    // The window's own flag wins when there is a window, because switching to the second panel
    // hides the window without touching m_bWindowShown.
    return m_pWindow != nullptr ? m_pWindow->m_bVisible != 0 : m_bWindowShown != 0;
}

void AutoHunting::MakeTopWindow(SControl* pWindow) {
    if (m_pScene != nullptr && m_pScene->m_pControlContainer != nullptr)
        m_pScene->m_pControlContainer->m_pActiveWindow = pWindow;
}

void AutoHunting::Show(int bShow) {
    // The file is read once per object, at the first call with exactly 1. Later calls keep what
    // the player has edited since. Loading needs the scene and the own character's record, so the
    // first show must not come before they exist.
    if (bShow == 1 && m_bLoaded == 0) {
        m_bLoaded = 1;
        LoadSettings();
    }
    m_bWindowShown = bShow != 0 ? 1 : 0;
    if (m_pWindow != nullptr) m_pWindow->Show(static_cast<uint8_t>(m_bWindowShown));
    // The second panel stands in for the window, so both showing and hiding the window close it.
    if (m_pSecondPanel != nullptr) m_pSecondPanel->Show(0);
    if (m_pWindow != nullptr) MakeTopWindow(bShow != 0 ? m_pWindow : nullptr);
}

// ---- icons ----

int AutoHunting::IconId(SGridBox* pSlot) {
    // The icon in cell (0, 0) is what a slot holds: ReadWindow and SaveSettings take the ids from
    // here, not from the stored settings. Item and skill icons are told apart by their type, and
    // an empty slot or an id of 0 or less gives -1.
    if (pSlot == nullptr) return -1;
    SListBoxItem* icon = pSlot->GetIconAt(0, 0);
    if (auto* item = dynamic_cast<SListBoxIconItem*>(icon)) return item->m_sItemId > 0 ? item->m_sItemId : -1;
    if (auto* skill = dynamic_cast<SListBoxSkillItem*>(icon))
        return skill->m_sSkillId > 0 ? skill->m_sSkillId : -1;
    return -1;
}

void AutoHunting::EmptySlot(SGridBox* pSlot) {
    if (pSlot != nullptr) pSlot->Clear();
}

void AutoHunting::PutItemIcon(SGridBox* pSlot, int nBagSlot) {
    // A bad bag slot returns before the Clear, so the icon already there stays.
    if (pSlot == nullptr || nBagSlot < 0 || nBagSlot >= kBagSlotCount) return;
    pSlot->Clear();
    const CharacterRecord& record = m_pScene->OwnRecord();
    auto* icon =
        new SListBoxIconItem(record.Bag, nBagSlot, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0, -1);
    icon->m_sItemId = static_cast<int16_t>(record.Bag[nBagSlot].wItemId);
    // The grid refuses an icon by returning 0; it then still belongs to this method and is
    // deleted. After any other answer it must not be deleted here.
    if (pSlot->AddIconAt(icon, 0, 0) == 0) delete icon;
}

void AutoHunting::PutSkillIcon(SGridBox* pSlot, int nSkillId) {
    if (pSlot == nullptr) return;
    pSlot->Clear();
    auto* icon = new SListBoxSkillItem(nSkillId, 0, -1, 32);
    if (pSlot->AddIconAt(icon, 0, 0) == 0) delete icon;
}

// ---- the bag ----

int AutoHunting::FindBagSlot(int nItemId) {
    // Ids below 1 are refused first. Unset settings hold -1, and a search for 0 could match an
    // empty bag cell.
    if (m_pScene == nullptr || nItemId < 1) return -1;
    const CharacterRecord& record = m_pScene->OwnRecord();
    for (int page = 0; page < kBagPageCount; ++page) {
        // A page whose own entry is 0 is not usable, so items lying on it are passed over. Among
        // usable pages the first match in slot order is returned.
        if (record.BagPage[page].wItemId == 0) continue;
        for (int i = 0; i < kBagPageSize; ++i) {
            const int slot = page * kBagPageSize + i;
            if (record.Bag[slot].wItemId == nItemId) return slot;
        }
    }
    return -1;
}

int AutoHunting::BestBagItemOfKind(int nKind) {
    if (m_pScene == nullptr) return -1;
    const CharacterRecord& record = m_pScene->OwnRecord();
    int best = -1;
    int bestLevel = 0;
    for (int page = 0; page < kBagPageCount; ++page) {
        if (record.BagPage[page].wItemId == 0) continue;
        for (int i = 0; i < kBagPageSize; ++i) {
            const int id = record.Bag[page * kBagPageSize + i].wItemId;
            if (id < 1 || id >= kItemRecordCount || g_ItemList[id].sKind != nKind) continue;
            // The test for -1 lets the first match in even when its level is 0. With equal levels
            // the item found first stays. The result is an item id, not a bag slot, so it can go
            // straight into the settings.
            if (best == -1 || g_ItemList[id].nLevel > bestLevel) {
                best = id;
                bestLevel = g_ItemList[id].nLevel;
            }
        }
    }
    return best;
}

// ---- the settings ----

void AutoHunting::ResetHuntingState() {
    m_bRunning = 0;
    m_nNextHpPotionTime = m_nNextMpPotionTime = 0;
    std::memset(m_nSkillNextTimes, 0, sizeof(m_nSkillNextTimes));
    std::memset(m_nItemNextTimes, 0, sizeof(m_nItemNextTimes));
    m_nTickTime = 0;
    m_fAnchorX = m_fAnchorZ = 0;
    m_nNextReturnTime = m_nTimeBase1 = m_nTimeBase2 = 0;
    m_bRevivePending = 0;
    m_bySavedAutoAttack = m_bySaved25379 = m_bySaved8242 = 0;
    // A 0 marks a row without a name, so neither PickSearchResult nor AddExcludedName accepts a
    // row until the next search fills it.
    std::memset(m_sSearchResults, 0, sizeof(m_sSearchResults));
    for (int16_t& kind : m_sQuestMonsters) kind = -1;
}

// Clears the hunting state, reads the character's file or chooses defaults, corrects the skill
// levels and then fills the window. FillWindow comes last because it checks the loaded ids against
// the bag and the skills and drops those that no longer fit.
void AutoHunting::LoadSettings() {
    ResetHuntingState();
    ClearAutoHuntSettings(&m_Settings);
    CharacterRecord& record = m_pScene->OwnRecord();
    char name[64];
    AutoHuntSettingsFileName(name, sizeof(name), g_nAccountNumber, g_nSelectedSlot);
    if (!ReadAutoHuntSettingsFile(name, &m_Settings)) {
        // Without a readable file the character gets a modest start: thresholds of 70, the
        // strongest health and mana potion in the bag, a half size of 20 and the first skill of
        // the first list. A potion kind that the bag lacks gives -1, which leaves the slot empty.
        m_Settings.byHpThreshold = 70;
        m_Settings.byMpThreshold = 70;
        m_Settings.byTargetMode = 0;
        m_Settings.byHalfSize = 20;
        m_Settings.sHpPotions[0] = static_cast<int16_t>(BestBagItemOfKind(kHpPotionKind));
        m_Settings.sMpPotions[0] = static_cast<int16_t>(BestBagItemOfKind(kMpPotionKind));
        const int first = FirstSkillOfList(0);
        if (first >= 1 && first <= 12000) {
            m_Settings.sSkills[0] = static_cast<int16_t>(first);
            const SkillRecord* skill = game_tables::FindSkill(first);
            // The cooldown is cut to whole thousands: 12000 gives 12 and 1500 gives 1. A skill
            // without a record gets 0.
            m_Settings.sSkillIntervals[0] =
                static_cast<int16_t>(skill != nullptr ? skill->nCooldown / 1000 : 0);
        }
        m_Settings.sStopItem = kDefaultStopItem;
    }
    // A slot keeps the highest level of its skill the character has learned.
    const int base = record.cClass / 10 * kSkillsPerClass;
    for (int16_t& id : m_Settings.sSkills) {
        // Only ids inside the own class family are corrected. The others, such as the Pran's
        // skills, pass through unchanged and are judged later in FillWindow.
        if (id < 1 || id <= base || id >= base + kSkillsPerClass) continue;
        // Finds the first id of the skill's 16-level group, relative to the family. For family 5
        // (base 4800) and id 5300 that is 499 / 16 * 16 + 1 = 497.
        const int group = (id - base - 1) / kSkillGroup * kSkillGroup + 1;
        const int n = BASE_CountBitRun16(record.LearnedSkillBits, sizeof(record.LearnedSkillBits), group);
        // The count of learned levels selects the id: with three levels in group 497, id 5300
        // becomes 4800 + 497 + 3 - 1 = 5299. The stored level can thus go down as well as up. With
        // no level learned the id stays.
        if (n > 0) id = static_cast<int16_t>(base + group + n - 1);
    }
    FillWindow();
}

// Shows the settings in the window and corrects them on the way. Items missing from the bag and
// skills the character may not use become -1 in m_Settings itself, so a later save no longer
// contains them.
void AutoHunting::FillWindow() {
    CharacterRecord& record = m_pScene->OwnRecord();
    for (int k = 0; k < 2; ++k) {
        const int threshold = k == 0 ? m_Settings.byHpThreshold : m_Settings.byMpThreshold;
        SetNumber(m_pThresholdEdits[k], threshold);
        SetNumber(m_pThresholdMirrors[k], threshold);
        int16_t* ids = k == 0 ? m_Settings.sHpPotions : m_Settings.sMpPotions;
        for (int i = 0; i < kHuntPotionSlots; ++i) {
            const int slot = FindBagSlot(ids[i]);
            if (slot < 0) {
                ids[i] = -1;
                continue;
            }
            PutItemIcon(m_pPotionSlots[k][i], slot);
            // Page 0 has room for only the first potion of each kind, so the other two have no
            // mirror.
            if (i == 0) PutItemIcon(m_pPotionMirrors[k], slot);
        }
    }
    // The mode comes from a file, so it is checked before it selects a text or a list row.
    if (m_Settings.byTargetMode <= 3) {
        if (m_pModeName != nullptr) m_pModeName->SetText(StrDef(kFirstModeText + m_Settings.byTargetMode));
        if (m_pModeList != nullptr) m_pModeList->SetSelection(m_Settings.byTargetMode);
    }
    SetNumber(m_pAreaEdit, m_Settings.byHalfSize);
    RebuildExcludedList();

    const int ownFamily = record.cClass / 10;
    // Without the object manager the Pran's family is -1, which no Pran skill matches, so such
    // skills are dropped.
    const int pranFamily = g_pObjectManager != nullptr ? g_pObjectManager->m_PranRecord.cClass / 10 : -1;
    for (int i = 0; i < kHuntSkillSlots; ++i) {
        int16_t& id = m_Settings.sSkills[i];
        if (id < 1) {
            EmptySlot(m_pSkillSlots[i]);
            id = -1;
            m_Settings.sSkillIntervals[i] = 0;
            SetNumber(m_pSkillEdits[i], 0);
            continue;
        }
        const SkillRecord* skill = game_tables::FindSkill(id);
        const int family = skill != nullptr ? skill->nClass / 10 : -1;
        // Families 6 to 8 are the Pran's and are compared with the Pran's record; the rest are
        // compared with the own character. A skill of family 7 stays only while the current Pran
        // is of family 7. A skill without a record has family -1 and is dropped.
        const bool pran = family >= 6 && family <= 8;
        const bool stays =
            m_pScene->IsRestrictedSkill(id, 0) == 0 && (pran ? pranFamily == family : ownFamily == family);
        if (!stays) {
            id = -1;
            m_Settings.sSkillIntervals[i] = 0;
            continue;
        }
        PutSkillIcon(m_pSkillSlots[i], id);
        SetNumber(m_pSkillEdits[i], m_Settings.sSkillIntervals[i]);
        if (i < 3) {
            PutSkillIcon(m_pSkillMirrors[i], id);
            SetNumber(m_pSkillMirrorEdits[i], m_Settings.sSkillIntervals[i]);
        }
    }
    for (int i = 0; i < kHuntItemSlots; ++i) {
        int16_t& id = m_Settings.sItems[i];
        const int slot = id >= 1 && id <= kLastItemId ? FindBagSlot(id) : -1;
        // The slot is tested first, so the restriction check is asked only about an id that is in
        // range and present in the bag.
        if (slot < 0 || m_pScene->IsItemKindRestricted(id) != 0) {
            id = -1;
            m_Settings.sItemIntervals[i] = 0;
            continue;
        }
        PutItemIcon(m_pItemSlots[i], slot);
        SetNumber(m_pItemEdits[i], m_Settings.sItemIntervals[i]);
        if (i < 3) {
            PutItemIcon(m_pItemMirrors[i], slot);
            SetNumber(m_pItemMirrorEdits[i], m_Settings.sItemIntervals[i]);
        }
    }
    const int stopSlot = FindBagSlot(m_Settings.sStopItem);
    if (stopSlot >= 0)
        PutItemIcon(m_pStopItemSlot, stopSlot);
    else
        m_Settings.sStopItem = -1;
    if (m_pNoAttackCheck != nullptr) m_pNoAttackCheck->SetSelected((m_Settings.byFlags & kHuntNoAttack) != 0);
    if (m_pRepairCheck != nullptr) m_pRepairCheck->SetSelected((m_Settings.byFlags & kHuntAutoRepair) != 0);
    RefreshTimes(0);
    ReadHelpTexts();
}

void AutoHunting::ReadHelpTexts() {
    std::FILE* file = platform::fs::OpenFile(kHelpFile, "rb");
    // When the file cannot be opened the texts read earlier stay. They are wiped only after a
    // successful open, so a short file leaves its missing texts empty.
    if (file == nullptr) return;
    std::memset(m_HelpTexts, 0, sizeof(m_HelpTexts));
    const size_t got = std::fread(m_HelpTexts, 1, sizeof(m_HelpTexts), file);
    std::fclose(file);
    (void)got;
    // Every text ends within its 256 bytes, whatever the file holds.
    for (char* text : m_HelpTexts) text[kHuntHelpTextSize - 1] = '\0';
}

void AutoHunting::RebuildExcludedList() {
    if (m_pExcludedList == nullptr) return;
    m_pExcludedList->Clear();
    for (int16_t index : m_Settings.sExcludedNames) {
        // Unused entries get no row, and the bounds keep an index from the file inside the name
        // table. A list row is therefore the position among the used entries, not the array index;
        // RemoveExcludedName counts the same way.
        if (index < 1 || index >= kMonsterNameCount) continue;
        m_pExcludedList->AddItem(
            new SListBoxItem(g_szMonsterName[index], kNameColour, 0, 0, 0, 0, 0, 0, 0, 0));
    }
}

void AutoHunting::SaveSettings() {
    // Nothing is read or written while no server group is set.
    if (g_nServerGroup < 0) return;
    // Runs without a notice, and its result is ignored: reading stops at the first bad value and
    // later fields keep what they had. It also moves the next-use times forward, so saving during
    // a hunt affects them too.
    ReadWindow(0);
    // The skills are read once more because ReadWindow may have stopped before reaching them. Here
    // an empty interval edit is stored as 0.
    for (int i = 0; i < kHuntSkillSlots; ++i) {
        m_Settings.sSkills[i] = static_cast<int16_t>(IconId(m_pSkillSlots[i]));
        m_Settings.sSkillIntervals[i] = ReadInterval(m_pSkillEdits[i], 0);
    }
    char name[64];
    AutoHuntSettingsFileName(name, sizeof(name), g_nAccountNumber, g_nSelectedSlot);
    if (!WriteAutoHuntSettingsFile(name, m_Settings))
        WriteLog("%s could not be written; the settings kept there are unchanged\r\n", name);
}

void AutoHunting::ResetSettings(int bFull) {
    // The stop request goes out before ResetHuntingState clears m_bRunning and the times.
    RequestStop();
    ResetHuntingState();
    const uint8_t mode = m_Settings.byTargetMode;
    const uint8_t half = m_Settings.byHalfSize;
    // Clearing the settings wipes these values too, so a partial reset has to carry them across in
    // local copies. Only bFull == 1 gives them up.
    int16_t excluded[kHuntExcludedNames];
    std::memcpy(excluded, m_Settings.sExcludedNames, sizeof(excluded));
    ClearAutoHuntSettings(&m_Settings);
    if (bFull == 1) {
        m_Settings.byTargetMode = 0;
        m_Settings.byHalfSize = 20;
    } else {
        m_Settings.byTargetMode = mode;
        m_Settings.byHalfSize = half;
        std::memcpy(m_Settings.sExcludedNames, excluded, sizeof(excluded));
    }
    // Clearing m_Settings alone would not last: ReadWindow rebuilds the ids from the icons and the
    // numbers from the edits. So the slots and edits must be emptied too, on both pages.
    for (int k = 0; k < 2; ++k) {
        for (SGridBox* slot : m_pPotionSlots[k]) EmptySlot(slot);
        EmptySlot(m_pPotionMirrors[k]);
        SetNumber(m_pThresholdEdits[k], 0);
        SetNumber(m_pThresholdMirrors[k], 0);
    }
    for (int i = 0; i < kHuntSkillSlots; ++i) {
        EmptySlot(m_pSkillSlots[i]);
        SetNumber(m_pSkillEdits[i], 0);
    }
    for (int i = 0; i < kHuntItemSlots; ++i) {
        EmptySlot(m_pItemSlots[i]);
        SetNumber(m_pItemEdits[i], 0);
    }
    for (int i = 0; i < 3; ++i) {
        EmptySlot(m_pSkillMirrors[i]);
        SetNumber(m_pSkillMirrorEdits[i], 0);
        EmptySlot(m_pItemMirrors[i]);
        SetNumber(m_pItemMirrorEdits[i], 0);
    }
    if (m_Settings.byTargetMode <= 3) {
        if (m_pModeName != nullptr) m_pModeName->SetText(StrDef(kFirstModeText + m_Settings.byTargetMode));
        if (m_pModeList != nullptr) m_pModeList->SetSelection(m_Settings.byTargetMode);
    }
    SetNumber(m_pAreaEdit, m_Settings.byHalfSize);
    if (m_pExcludedList != nullptr) m_pExcludedList->Clear();
    EmptySlot(m_pStopItemSlot);
    if (m_pNoAttackCheck != nullptr) m_pNoAttackCheck->SetSelected(0);
    if (m_pRepairCheck != nullptr) m_pRepairCheck->SetSelected(0);
    RefreshTimes(0);
    ReadHelpTexts();
}

// Takes the fields in a fixed order: thresholds and potions, stop item, skills, items, mode, area,
// then the check boxes. There is no rollback. When a range check fails, earlier fields already
// hold their new values and later ones keep the old, so a caller that gets false must not treat
// the settings as one consistent set.
bool AutoHunting::ReadWindow(int bAnnounce) {
    const int32_t now = static_cast<int32_t>(GameTime());
    // The two pages hold separate edits that are matched only when the page changes. While page 0
    // is visible its mirrors have the newest text and are read instead.
    const bool page0 = m_pPages[0] != nullptr && m_pPages[0]->m_bVisible != 0;
    auto fail = [&](int nLow, int nHigh) {
        if (bAnnounce != 0 && m_pScene != nullptr && m_pScene->m_pNoticePanel != nullptr) {
            char text[512];
            FormatTableText(text, sizeof(text), StrDef(kTextRange), nLow, nHigh);
            m_pScene->m_pNoticePanel->ShowNotice(text, 0, 0, 3000);
        }
        return false;
    };
    for (int k = 0; k < 2; ++k) {
        SText* edit = page0 ? m_pThresholdMirrors[k] : m_pThresholdEdits[k];
        const unsigned long value = ReadNumber(edit);
        // Accepts 0..99. Text without digits reads 0 and passes, while "-5" wraps to a huge number
        // and is refused.
        if (value > 99) return fail(0, 100);
        (k == 0 ? m_Settings.byHpThreshold : m_Settings.byMpThreshold) = static_cast<uint8_t>(value);
        // With a threshold of 0 the kind's potion ids and next-use time are left as they are.
        if (value == 0) continue;
        (k == 0 ? m_nNextHpPotionTime : m_nNextMpPotionTime) = now + 1000;
        int16_t* ids = k == 0 ? m_Settings.sHpPotions : m_Settings.sMpPotions;
        for (int i = 0; i < kHuntPotionSlots; ++i)
            ids[i] = static_cast<int16_t>(IconId(m_pPotionSlots[k][i]));
    }
    m_Settings.sStopItem = static_cast<int16_t>(IconId(m_pStopItemSlot));
    for (int i = 0; i < kHuntSkillSlots; ++i) {
        const int id = IconId(m_pSkillSlots[i]);
        SText* edit = page0 && i < 3 ? m_pSkillMirrorEdits[i] : m_pSkillEdits[i];
        m_Settings.sSkills[i] = static_cast<int16_t>(id);
        // An empty edit gives 1000 and an empty slot always gives 0. The first use is set to 1000
        // ticks from now, whatever the interval.
        m_Settings.sSkillIntervals[i] = id > 0 ? ReadInterval(edit, 1000) : 0;
        if (id > 0) m_nSkillNextTimes[i] = now + 1000;
    }
    for (int i = 0; i < kHuntItemSlots; ++i) {
        const int id = IconId(m_pItemSlots[i]);
        SText* edit = page0 && i < 3 ? m_pItemMirrorEdits[i] : m_pItemEdits[i];
        m_Settings.sItems[i] = static_cast<int16_t>(id);
        if (id <= 0) continue;
        if (TextOf(edit)[0] == '\0') {
            m_Settings.sItemIntervals[i] = 1000;
            m_nItemNextTimes[i] = now + 1000;
        } else {
            m_Settings.sItemIntervals[i] = ReadInterval(edit, 0);
            // Items wait a full interval plus 1500 ticks before their first use: an interval of 30
            // gives now + 30 * 1000 + 1500 = now + 31500.
            m_nItemNextTimes[i] = now + m_Settings.sItemIntervals[i] * 1000 + 1500;
        }
    }
    const int mode = m_pModeList != nullptr ? m_pModeList->m_nSelection : 0;
    // A missing list, no selection or an unknown row all fall back to mode 0.
    m_Settings.byTargetMode = static_cast<uint8_t>(mode >= 0 && mode <= 3 ? mode : 0);
    if (TextOf(m_pAreaEdit)[0] == '\0') {
        m_Settings.byHalfSize = 10;
    } else {
        const unsigned long half = ReadNumber(m_pAreaEdit);
        // The half size must be 10..30. An empty edit was already turned into 10 above, but text
        // without digits reads 0 and is refused here.
        if (half < 10 || half > 30) return fail(10, 30);
        m_Settings.byHalfSize = static_cast<uint8_t>(half);
    }
    // The byte is rebuilt from the two check boxes, so any other bit is lost. The values 1 and 2
    // must agree with kHuntNoAttack and kHuntAutoRepair, which FillWindow tests.
    m_Settings.byFlags =
        static_cast<uint8_t>((m_pNoAttackCheck != nullptr && m_pNoAttackCheck->m_bSelected != 0 ? 1 : 0) +
                             (m_pRepairCheck != nullptr && m_pRepairCheck->m_bSelected != 0 ? 2 : 0));
    return true;
}

void AutoHunting::SelectPage(int nPage) {
    if (nPage < 0 || nPage > 2) return;
    const int old = m_nPage;
    for (int p = 0; p < 3; ++p) {
        if (m_pPages[p] != nullptr) m_pPages[p]->Show(0);
        if (m_pPageTabs[p] != nullptr) m_pPageTabs[p]->SetSelected(0);
    }
    // Copies only the edit texts. Icons need no copying, as the drop methods and OnIconSlot change
    // a slot and its mirror together.
    auto copy = [&](bool bToPage1) {
        for (int k = 0; k < 2; ++k)
            bToPage1 ? CopyText(m_pThresholdMirrors[k], m_pThresholdEdits[k])
                     : CopyText(m_pThresholdEdits[k], m_pThresholdMirrors[k]);
        for (int i = 0; i < 3; ++i) {
            bToPage1 ? CopyText(m_pSkillMirrorEdits[i], m_pSkillEdits[i])
                     : CopyText(m_pSkillEdits[i], m_pSkillMirrorEdits[i]);
            bToPage1 ? CopyText(m_pItemMirrorEdits[i], m_pItemEdits[i])
                     : CopyText(m_pItemEdits[i], m_pItemMirrorEdits[i]);
        }
    };
    // The page being left has the newest text. Leaving page 0 sends the mirrors to page 1, and
    // leaving page 1 sends its edits back, even when page 2 comes next. Both sets therefore agree
    // while page 2 is open, and leaving it copies nothing. Choosing the current page again copies
    // nothing either.
    if (old == 0 && nPage != 0) copy(true);
    if (old == 1 && nPage != 1) copy(false);
    m_nPage = nPage;
    if (m_pPages[nPage] != nullptr) m_pPages[nPage]->Show(1);
    if (m_pPageTabs[nPage] != nullptr) m_pPageTabs[nPage]->SetSelected(1);
    // The constructor calls this while the window is still hidden, and a hidden window must not
    // become the active one.
    if (m_pWindow != nullptr && m_pWindow->m_bVisible != 0) MakeTopWindow(m_pWindow);
}

// ---- drops ----

void AutoHunting::DropPotion(int nKind, int nIndex) {
    if (nKind < 0 || nKind > 1 || nIndex < 0 || nIndex >= kHuntPotionSlots || g_pCursor == nullptr) return;
    // What is dragged is noted before the drag is ended. The drag ends ahead of the checks, so a
    // refused drop also lets go of the item.
    const int kind = g_pCursor->m_nDragKind;
    const int slot = g_pCursor->m_nDragSlot;
    g_pCursor->StopDragging();
    if (kind != kContainerBag || slot < 0 || slot >= kBagSlotCount) return;
    const int id = m_pScene->OwnRecord().Bag[slot].wItemId;
    if (id < 1 || id > kLastItemId) return;
    auto* scene = dynamic_cast<JFieldScene*>(m_pScene);
    // The scene decides whether the item suits the health (0) or mana (1) slot. A scene that is
    // not the full in-game scene refuses every potion.
    if (scene == nullptr || scene->IsAutoHuntSlotItem(nKind == 0 ? 0 : 1, id) == 0) return;
    (nKind == 0 ? m_Settings.sHpPotions : m_Settings.sMpPotions)[nIndex] = -1;
    // The stored id has just been set to -1 and only the icons show the new potion. It enters the
    // settings when ReadWindow next reads the slots.
    PutItemIcon(m_pPotionSlots[nKind][nIndex], slot);
    if (nIndex == 0) PutItemIcon(m_pPotionMirrors[nKind], slot);
    if (m_pWindow != nullptr && m_pWindow->m_bVisible != 0) MakeTopWindow(m_pWindow);
}

void AutoHunting::DropItem(int nIndex) {
    if (nIndex < 0 || nIndex >= kHuntItemSlots || g_pCursor == nullptr) return;
    const int kind = g_pCursor->m_nDragKind;
    const int slot = g_pCursor->m_nDragSlot;
    g_pCursor->StopDragging();
    if (kind != kContainerBag || slot < 0 || slot >= kBagSlotCount) return;
    const int id = m_pScene->OwnRecord().Bag[slot].wItemId;
    if (id < 1 || id > kLastItemId || m_pScene->IsItemKindRestricted(id) != 0) return;
    PutItemIcon(m_pItemSlots[nIndex], slot);
    // Drops the old item and its interval, so the old pair is not kept behind the new icon. The
    // new id and interval arrive with the next ReadWindow.
    m_Settings.sItems[nIndex] = -1;
    m_Settings.sItemIntervals[nIndex] = 0;
    if (nIndex < 3) PutItemIcon(m_pItemMirrors[nIndex], slot);
    // The focus goes to the interval edit on the page in use, so that the number can be typed
    // right after the drop.
    SText* edit = m_nPage == 0 && nIndex < 3 ? m_pItemMirrorEdits[nIndex] : m_pItemEdits[nIndex];
    if (edit != nullptr && m_pScene->m_pControlContainer != nullptr)
        m_pScene->m_pControlContainer->SetFocus(edit);
}

void AutoHunting::DropSkill(int nIndex) {
    if (nIndex < 0 || nIndex >= kHuntSkillSlots || g_pCursor == nullptr) return;
    const int kind = g_pCursor->m_nDragKind;
    // For a drag from a skill row the cursor's slot field carries the skill id itself, not a bag
    // position.
    const int id = g_pCursor->m_nDragSlot;
    g_pCursor->StopDragging();
    if (kind != kDragSlotRow || id < 1 || id > kLastSkillId) return;
    const CharacterRecord& record = m_pScene->OwnRecord();
    // Once a family 5 character has learned a calling skill, any drop first removes the calling
    // skills (5297..5312) from all ten slots and their mirrors. This has to precede the duplicate
    // check below, or a calling skill already held in a slot would block its own return.
    if (record.cClass / 10 == 5 &&
        BASE_CountBitRun16(record.LearnedSkillBits, sizeof(record.LearnedSkillBits), kCallingGroup) > 0) {
        const int first = 5 * kSkillsPerClass + kCallingGroup;
        for (int i = 0; i < kHuntSkillSlots; ++i) {
            const int held = IconId(m_pSkillSlots[i]);
            if (held < first || held >= first + kSkillGroup) continue;
            EmptySlot(m_pSkillSlots[i]);
            if (i < 3) EmptySlot(m_pSkillMirrors[i]);
        }
    }
    // A skill may stand in one slot only. Dropping it again, even on another slot, changes
    // nothing.
    for (SGridBox* slot : m_pSkillSlots) {
        if (IconId(slot) == id) return;
    }
    if (m_pScene->IsRestrictedSkill(id, 0) != 0) return;
    PutSkillIcon(m_pSkillSlots[nIndex], id);
    m_Settings.sSkills[nIndex] = -1;
    m_Settings.sSkillIntervals[nIndex] = 0;
    if (nIndex < 3) PutSkillIcon(m_pSkillMirrors[nIndex], id);
    SText* edit = m_nPage == 0 && nIndex < 3 ? m_pSkillMirrorEdits[nIndex] : m_pSkillEdits[nIndex];
    if (edit != nullptr && m_pScene->m_pControlContainer != nullptr)
        m_pScene->m_pControlContainer->SetFocus(edit);
}

void AutoHunting::DropStopItem() {
    if (g_pCursor == nullptr) return;
    const int kind = g_pCursor->m_nDragKind;
    const int slot = g_pCursor->m_nDragSlot;
    g_pCursor->StopDragging();
    if (kind != kContainerBag || slot < 0 || slot >= kBagSlotCount) return;
    const int id = m_pScene->OwnRecord().Bag[slot].wItemId;
    if (id < 1 || id > kLastItemId) return;
    const int itemKind = g_ItemList[id].sKind;
    // Only these four item kinds may be the stop item. The id was checked first because it indexes
    // the item table.
    if (itemKind != 202 && itemKind != 204 && itemKind != 400 && itemKind != 405) return;
    PutItemIcon(m_pStopItemSlot, slot);
    m_Settings.sStopItem = -1;
}

// ---- the name search and the excluded names ----

void AutoHunting::SearchNames() {
    char text[kEditTextLimit + 1] = {};
    std::snprintf(text, sizeof(text), "%s", TextOf(m_pSearchEdit));
    // The length is counted in bytes, so a single double-byte character is enough to search while
    // a single Latin letter is not.
    if (std::strlen(text) < 2) {
        if (m_pResultFrame != nullptr) m_pResultFrame->Show(0);
        return;
    }
    Lower(text);
    const size_t length = std::strlen(text);
    int found = 0;
    // Starts at 1 because index 0 stands for an empty row in m_sSearchResults. The search ends at
    // seven hits, so the lowest indices win.
    for (int index = 1; index < kMonsterNameCount && found < kHuntSearchRows; ++index) {
        char name[sizeof(g_szMonsterName[0])];
        std::snprintf(name, sizeof(name), "%s", g_szMonsterName[index]);
        if (name[0] == '\0') continue;
        Lower(name);
        const int at = FindOnBoundary(name, text);
        if (at < 0) continue;
        bool hidden = false;
        const int mob = BASE_FindMobNameIndex(g_szMonsterName[index]);
        // Compares the mob index found for the name, not the name's own index, with the list of
        // hidden ones.
        for (int skip : kHiddenMobs) hidden = hidden || mob == skip;
        if (hidden) continue;
        const char* original = g_szMonsterName[index];
        char row[512];
        // The hit was found in the lowered copy but is cut from the original, so the row keeps its
        // capitals. For "wolf" in "Dark Wolf" the offset is 5 and the length 4, giving "Dark
        // <C>Wolf</C>".
        std::snprintf(row, sizeof(row), "%.*s<C>%.*s</C>%s", at, original, static_cast<int>(length),
                      original + at, original + at + length);
        if (m_pResultList != nullptr) {
            if (SListBoxItem* item = m_pResultList->GetItem(found)) item->SetText(row);
        }
        m_sSearchResults[found++] = static_cast<int16_t>(index);
    }
    // Rows beyond the last hit lose both their text and their index, so a result of an earlier
    // search cannot be picked there.
    for (int row = found; row < kHuntSearchRows; ++row) {
        if (m_pResultList != nullptr) {
            if (SListBoxItem* item = m_pResultList->GetItem(row)) item->SetText(" ");
        }
        m_sSearchResults[row] = 0;
    }
    if (m_pResultFrame != nullptr) m_pResultFrame->Show(1);
}

void AutoHunting::PickSearchResult(int nRow) {
    if (nRow < 0 || nRow >= kHuntSearchRows) return;
    const int index = m_sSearchResults[nRow];
    // The names' table holds 4096 entries; only those are ever picked.
    if (index < 1 || index >= kMonsterNameCount) return;
    // Picking only fills in the edit and closes the results. The name is excluded separately, by
    // AddExcludedName.
    if (m_pSearchEdit != nullptr) m_pSearchEdit->SetText(g_szMonsterName[index]);
    if (m_pResultFrame != nullptr) m_pResultFrame->Show(0);
}

void AutoHunting::AddExcludedName() {
    // Works from the selected result row and its stored index, not from the text in the search
    // edit, so typing a name without a search adds nothing.
    const int row = m_pResultList != nullptr ? m_pResultList->m_nSelection : -1;
    if (row < 0 || row >= kHuntSearchRows || m_sSearchResults[row] == 0) return;
    const int16_t index = m_sSearchResults[row];
    // Walks until it meets the name itself or a free entry (-1), whichever comes first. When
    // neither exists the array is full and the name is not added, without any notice.
    for (int16_t& entry : m_Settings.sExcludedNames) {
        if (entry == index) break;
        if (entry == -1) {
            entry = index;
            break;
        }
    }
    RebuildExcludedList();
}

void AutoHunting::RemoveExcludedName() {
    const int row = m_pExcludedList != nullptr ? m_pExcludedList->m_nSelection : -1;
    if (row < 0 || row >= kHuntExcludedNames) return;
    int n = 0;
    for (int16_t& entry : m_Settings.sExcludedNames) {
        if (entry == -1) continue;
        // Turns the list row into an array entry by counting used entries. With {12, -1, 30} and
        // row 1, 12 counts as 0, the gap is skipped and 30 counts as 1, so 30 is removed. The
        // entries behind it do not move up; AddExcludedName refills the gap.
        if (n++ == row) {
            entry = -1;
            break;
        }
    }
    RebuildExcludedList();
}

void AutoHunting::ShowHelpTip(int nControlId) {
    if (!IsShown()) return;
    const int index = nControlId - kFirstHelpControl;
    if (index < 0 || index >= kHuntHelpTexts) return;
    ShowTextTooltip(m_HelpTexts[index], kHelpColour);
    PlaceTooltipAtCursor();
}

// ---- the controls ----

bool AutoHunting::OnIconSlot(int nControlId, int* pResult) {
    // Works out which slot the id belongs to, then handles a press or a release on it. False means
    // the id is no icon slot and OnEvent goes on with its own cases.
    auto* grid = dynamic_cast<SGridBox*>(m_pScene->ControlById(nControlId));
    int potionKind = -1;
    int potionIndex = -1;
    if (nControlId >= kFirstPotionSlot && nControlId <= kFirstPotionSlot + 5) {
        // Undoes the alternating layout: 25016 is offset 3, so kind 3 % 2 = 1 (mana) and index 3 /
        // 2 = 1, the second mana slot.
        potionKind = (nControlId - kFirstPotionSlot) % 2;
        potionIndex = (nControlId - kFirstPotionSlot) / 2;
    } else if (nControlId == kPotionMirrors[0] || nControlId == kPotionMirrors[1]) {
        potionKind = nControlId - kPotionMirrors[0];
        potionIndex = 0;
    }
    // A mirror gives the same index, 0..2, as the slot it reflects, so the code below treats both
    // alike and always updates the pair.
    const int skill = nControlId >= kFirstSkillSlot && nControlId < kFirstSkillSlot + kHuntSkillSlots
                          ? nControlId - kFirstSkillSlot
                      : nControlId >= kFirstSkillMirror && nControlId < kFirstSkillMirror + 3
                          ? nControlId - kFirstSkillMirror
                          : -1;
    const int item = nControlId >= kFirstItemSlot && nControlId < kFirstItemSlot + kHuntItemSlots
                         ? nControlId - kFirstItemSlot
                     : nControlId >= kFirstItemMirror && nControlId < kFirstItemMirror + 3
                         ? nControlId - kFirstItemMirror
                         : -1;
    const bool stop = nControlId == kStopItemSlot;
    if (potionKind < 0 && skill < 0 && item < 0 && !stop) return false;
    *pResult = 1;
    if (grid == nullptr) return true;
    // Pressing the button on a slot empties it, and releasing it there drops what the cursor
    // carries. For skills and items only the icons change, which is enough because ReadWindow
    // takes the ids from them.
    if (grid->m_nLastAction == kGridLeftDown) {
        if (potionKind >= 0) {
            EmptySlot(m_pPotionSlots[potionKind][potionIndex]);
            if (potionIndex == 0) EmptySlot(m_pPotionMirrors[potionKind]);
            if (nControlId < kPotionMirrors[0])
                (potionKind == 0 ? m_Settings.sHpPotions : m_Settings.sMpPotions)[potionIndex] = -1;
        } else if (skill >= 0) {
            EmptySlot(m_pSkillSlots[skill]);
            if (skill < 3) EmptySlot(m_pSkillMirrors[skill]);
        } else if (item >= 0) {
            EmptySlot(m_pItemSlots[item]);
            if (item < 3) EmptySlot(m_pItemMirrors[item]);
        } else {
            EmptySlot(m_pStopItemSlot);
            m_Settings.sStopItem = -1;
        }
    } else if (grid->m_nLastAction == kGridLeftUp) {
        if (potionKind >= 0) {
            DropPotion(potionKind, potionIndex);
        } else if (skill >= 0) {
            DropSkill(skill);
        } else if (item >= 0) {
            DropItem(item);
        } else {
            // A release on the stop item slot is handled here, yet it is the one case that reports
            // 0 to OnEvent's caller.
            DropStopItem();
            *pResult = 0;
        }
    }
    return true;
}

int AutoHunting::OnEvent(int nControlId, int nEventCode) {
    if (m_pScene == nullptr || m_pWindow == nullptr) return 0;
    int result = 0;
    // Icon slots are looked up first, and their result is returned even when it is 0.
    if (OnIconSlot(nControlId, &result)) return result;
    switch (nControlId) {
        case kClearAll:
            ResetSettings(1);
            return 1;
        case kClose:
            m_pWindow->Show(0);
            m_bWindowShown = 0;
            if (m_pSecondPanel != nullptr) m_pSecondPanel->Show(0);
            MakeTopWindow(nullptr);
            return 1;
        case kSave:
            SaveSettings();
            return 1;
        case kStart:
        case kStartOnPanel:
            // Only sends the request. m_bRunning is not touched here, so the button keeps asking
            // for the same state until the server's answer changes it.
            SendAutoHuntState(m_bRunning == 0 ? 1 : 0);
            return 1;
        case kFirstTab:
        case kFirstTab + 1:
        case kFirstTab + 2:
            SelectPage(nControlId - kFirstTab);
            // The open mode list is closed on the way to the first two pages; only the third tab
            // leaves it as it is.
            if (nControlId != kFirstTab + 2 && m_pModeFrame != nullptr) m_pModeFrame->Show(0);
            return 1;
        case kNoAttack:
        case kRepair: {
            SButton* check = nControlId == kNoAttack ? m_pNoAttackCheck : m_pRepairCheck;
            // Changes only the look of the box. The flag follows when ReadWindow reads it.
            if (check != nullptr) check->SetSelected(check->m_bSelected == 0 ? 1 : 0);
            return 1;
        }
        case kShowPanelA:
        case kShowPanelB:
            // The second panel replaces the window and the back buttons swap them again.
            // m_bWindowShown is left alone, since this does not count as closing.
            m_pWindow->Show(0);
            if (m_pSecondPanel != nullptr) m_pSecondPanel->Show(1);
            MakeTopWindow(m_pSecondPanel);
            return 1;
        case kBackA:
        case kBackB:
            m_pWindow->Show(1);
            MakeTopWindow(m_pWindow);
            if (m_pSecondPanel != nullptr) m_pSecondPanel->Show(0);
            return 1;
        case kHidePanel:
            if (m_pSecondPanel != nullptr) m_pSecondPanel->Show(0);
            return 1;
        case kModeList:
            // The event code is the clicked row, checked against the row count before GetItem is
            // used. The focus then moves to the area edit, the next value to enter.
            if (m_pModeList != nullptr && nEventCode >= 0 && nEventCode < m_pModeList->m_sCount) {
                if (m_pModeName != nullptr) m_pModeName->SetText(m_pModeList->GetItem(nEventCode)->GetText());
                if (m_pModeFrame != nullptr) m_pModeFrame->Show(0);
                if (m_pAreaEdit != nullptr && m_pScene->m_pControlContainer != nullptr)
                    m_pScene->m_pControlContainer->SetFocus(m_pAreaEdit);
            }
            return 1;
        case kModeButton:
            if (m_pModeFrame != nullptr) {
                const bool open = m_pModeFrame->m_bVisible == 0;
                m_pModeFrame->Show(open ? 1 : 0);
                if (open) MakeTopWindow(m_pModeFrame);
            }
            return 1;
        case kSearchEdit:
            if (nEventCode != 0) SearchNames();
            return 1;
        case kResultList:
            PickSearchResult(nEventCode);
            return 1;
        case kExcludedList:
            if (m_pExcludedList != nullptr) m_pExcludedList->SetSelection(nEventCode);
            return 1;
        case kAddExcluded:
            AddExcludedName();
            return 1;
        case kRemoveExcluded:
            RemoveExcludedName();
            return 1;
        default:
            break;
    }
    if (nControlId >= kFirstHelpControl && nControlId <= kLastHelpControl) {
        ShowHelpTip(nControlId);
        return 1;
    }
    if (nControlId >= kFirstIdle && nControlId <= kLastIdle) return 1;
    return 0;
}
