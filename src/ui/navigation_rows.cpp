#include "ui/navigation_rows.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "data/character_record.h"
#include "data/map_tables.h"
#include "data/quest_record.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "data/title_records.h"
#include "render/colours.h"
#include "ui/control_host.h"
#include "ui/row_parts.h"
#include "ui/scontrol_container.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "ui/tooltip_panels.h"
#include "ui/world_controls.h"

namespace {

constexpr uint32_t kLit = 0xFFE4A380;
constexpr uint32_t kPlain = 0xFFBEBCB3;
constexpr uint32_t kDim = 0xFF7D7A79;
constexpr uint32_t kOwned = 0xFFBCBCBC;
constexpr int kMarkerImage = 13;
constexpr int kMarkerActive = 4;
constexpr int kRowPicture = 460;
constexpr int kLevelPrefixText = 1704;

// ---- the navigation table ----

constexpr int kNaviEntryCount = 100;
constexpr int kNaviEntrySize = 76;
constexpr int kNaviTextAt = 12;
constexpr int kNaviTextSize = kNaviEntrySize - kNaviTextAt;
constexpr int kNaviLineBytes = 34;
constexpr int kTrackedQuestCount = 33;
constexpr int kTrackedQuestSize = 44;
// An entry is the quest update message as received: the id after its 12-byte head, the state
// word's low byte at 40.
constexpr int kTrackedIdAt = 12;
constexpr int kTrackedStateAt = 40;
static_assert(kTrackedQuestCount * kTrackedQuestSize == kQuestLogBlockBytes);

struct NaviEntry {
    int sQuest, sNpc, sX1, sZ1, sX2, sZ2;
};

// Returns true only for an entry whose quest number indexes the quest table and while that table
// exists. CopyQuestName and the level lookup index the table without checks of their own and
// depend on this answer. A bad index leaves pEntry untouched; a bad quest number still fills it.
bool ReadNaviEntry(int nEntry, NaviEntry* pEntry) {
    if (nEntry < 0 || nEntry >= kNaviEntryCount) return false;
    const uint8_t* at = g_Navi + nEntry * kNaviEntrySize;
    int16_t fields[6];
    std::memcpy(fields, at, sizeof(fields));
    *pEntry = {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    return pEntry->sQuest >= 1 && pEntry->sQuest < kQuestRecordCount && g_pQuestTable != nullptr;
}

void CopyQuestName(char* szOut, size_t nSize, int nQuest) {
    const QuestRecord& quest = g_pQuestTable[nQuest];
    CopyField(szOut, nSize, quest.szTitle, sizeof(quest.szTitle));
}

// The world scene while it is the current scene; the rows act on nothing elsewhere.
IWorldGuide* NaviWorld() {
    return CurrentWorldGuide(WorldSceneIds::kFieldOnly);
}

// Whether the quest is tracked, and its tracked state byte.
bool TrackedState(const IWorldControls& world, int nQuest, uint8_t* pState) {
    // The first entry with the quest number wins. Without a match pState is left as it was, so
    // callers set it to 0 first or keep the member's initial 0.
    for (int k = 0; k < kTrackedQuestCount; ++k) {
        const uint8_t* entry = world.QuestLogBlock() + k * kTrackedQuestSize;
        int16_t quest = 0;
        std::memcpy(&quest, entry + kTrackedIdAt, sizeof(quest));
        if (quest != nQuest) continue;
        *pState = entry[kTrackedStateAt];
        return true;
    }
    return false;
}

// The goal: the entry's NPC when the rectangle lacks a corner or the state byte is set (and the
// NPC has a position), else the rectangle's centre.
void NaviGoal(const NaviEntry& entry, uint8_t byState, float* pX, float* pZ) {
    // Corners 100 and 201 give a centre of 150.5 with state 0; with sX1 at 0, or any non-zero
    // state, the NPC's position is used instead. An NPC number outside the position table falls
    // through to the centre, even when a corner is 0.
    const bool npc_goal = entry.sX1 == 0 || entry.sZ1 == 0 || byState != 0;
    if (npc_goal && entry.sNpc >= 0 && entry.sNpc < kNpcPositionCount) {
        *pX = static_cast<float>(g_NpcPos[entry.sNpc].nX);
        *pZ = static_cast<float>(g_NpcPos[entry.sNpc].nZ);
        return;
    }
    *pX = static_cast<float>(entry.sX1 + entry.sX2) / 2;
    *pZ = static_cast<float>(entry.sZ1 + entry.sZ2) / 2;
}

// A line of at most 34 bytes; a cut inside a double-byte character takes its second byte too.
int LineLength(const char* szText) {
    // A 40-byte text gives 34, or 35 when a cut at 34 would split a character. The result cannot
    // pass the end of the string, since the cut is reached only for texts longer than 34 bytes.
    const int length = static_cast<int>(std::strlen(szText));
    if (length <= kNaviLineBytes) return length;
    return IsCharBoundary(szText, kNaviLineBytes) ? kNaviLineBytes : kNaviLineBytes + 1;
}

SText* NewRowText(const char* szText, uint32_t dwColor, int16_t x, int16_t y, int16_t w) {
    return new SText(0, szText, dwColor, x, y, w, 16, 0, 0, 3, kAlignLeft);
}

SPanel* NewMarker(int16_t y) {
    return new SPanel(kMarkerImage, 6, y, 15, 16, kWhite, kPanelSpriteType, 0, 0);
}

void ShowMarkerFrame(SPanel* pMarker, int nFrame) {
    pMarker->m_Sprite.nFrame = ImageFrameOrLast(kMarkerImage, nFrame);
}

// Rows without a record still hold null texts, so nulls are skipped.
void RecolorTexts(std::initializer_list<SText*> texts, uint32_t dwColor) {
    for (SText* text : texts)
        if (text != nullptr) text->SetColor(dwColor);
}

void GiveFocus(SControl* pWindow) {
    if (SControlContainer* container = CurrentContainer(); container != nullptr && pWindow != nullptr)
        container->SetFocus(pWindow);
}

}  // namespace

// ---- quest navigation ----

SListBoxNaviListItem::SListBoxNaviListItem(int nEntry, int16_t x, int16_t y, int16_t w, int16_t h,
                                           uint8_t bHasBackground, uint32_t dwBackgroundColor, int nStyle,
                                           uint8_t byAlignment)
    : SListBoxItem("", kWhite, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment),
      m_sEntry(static_cast<int16_t>(nEntry)) {
    m_nKind = kControlKindNaviRow;
    // Marker and background are prepared before the entry is read, because Draw uses both even
    // when the constructor returns early with null texts.
    m_pMarker = NewMarker(0);
    m_Background.Init(kPanelSpriteType, kRowPicture, 0, 0, 238, 56, kWhite);
    NaviEntry entry{};
    if (!ReadNaviEntry(m_sEntry, &entry)) return;

    char text[kControlTextLimit + 1];
    char level[kControlTextLimit + 1];
    std::snprintf(level, sizeof(level), "%s.%d", StrDef(kLevelPrefixText),
                  static_cast<int8_t>(g_pQuestTable[entry.sQuest].byLevel));
    char description[kNaviTextSize + 1];
    CopyField(description, sizeof(description),
              reinterpret_cast<const char*>(g_Navi + m_sEntry * kNaviEntrySize + kNaviTextAt), kNaviTextSize);
    // The three lines stand 18 pixels apart. A description over 34 bytes starts the block at -6
    // (then 12 and 30), a shorter one at 3 (then 21 and 39), which lowers the text when its last
    // line is empty.
    const bool two_lines = std::strlen(description) > static_cast<size_t>(kNaviLineBytes);
    const int16_t top = two_lines ? -6 : 3;
    CopyQuestName(text, sizeof(text), entry.sQuest);
    m_pLevel = NewRowText(level, kLit, 17, top, 35);
    m_pName = NewRowText(text, kPlain, 50, top, 241);

    const int first = LineLength(description);
    std::snprintf(text, sizeof(text), "%.*s", first, description);
    m_pLine1 = NewRowText(text, kPlain, 48, two_lines ? 12 : 21, 241);
    // The first cut never exceeds the description's length, so for a short text rest points at the
    // terminator and the second line is empty. At most 30 bytes remain after a full first line, so
    // the second fits without another cut.
    const char* rest = description + first;
    std::snprintf(text, sizeof(text), "%.*s", LineLength(rest), rest);
    m_pLine2 = NewRowText(text, kPlain, 48, two_lines ? 30 : 39, 241);

    // Outside the world scene the texts keep their creation colours and the state byte stays 0.
    // CurrentWorldControls is dereferenced on the strength of this check.
    if (IWorldGuide* guide = NaviWorld()) {
        SetHighlight(m_sEntry == guide->NaviTarget());
        TrackedState(*CurrentWorldControls(), entry.sQuest, &m_byQuestState);
    }
}

SListBoxNaviListItem::~SListBoxNaviListItem() {
    // The draw layers can refer to the background sprite, which is a member, so it is taken out
    // before the row's memory goes.
    RemoveFromCurrentLayers(m_Background);
    for (SText** text : {&m_pLevel, &m_pName, &m_pLine1, &m_pLine2}) DeleteAndNull(text);
    DeleteAndNull(&m_pMarker);
}

void SListBoxNaviListItem::SetHighlight(bool bHighlighted) {
    m_bHighlighted = bHighlighted ? 1 : 0;
    RecolorTexts({m_pLevel, m_pName, m_pLine1, m_pLine2}, bHighlighted ? kLit : kDim);
    ShowMarkerFrame(m_pMarker, bHighlighted ? kMarkerActive : 0);
}

void SListBoxNaviListItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                int bSelected) {
    PlaceSprite(pLayers, m_Background, fParentX, fParentY - 9, 238, 56, nLayer);
    NaviEntry entry{};
    IWorldGuide* guide = NaviWorld();
    if (guide != nullptr && ReadNaviEntry(m_sEntry, &entry)) {
        const IWorldControls& world = *CurrentWorldControls();
        const bool target = m_sEntry == guide->NaviTarget();
        if (target != (m_bHighlighted != 0)) SetHighlight(target);
        uint8_t state = 0;
        TrackedState(world, entry.sQuest, &state);
        float goal_x = 0, goal_z = 0;
        NaviGoal(entry, state, &goal_x, &goal_z);
        float own_x = 0, own_z = 0;
        world.OwnGroundPosition(&own_x, &own_z);
        // Plain distance on the ground plane: a goal 30 away in x and 40 in z prints as name(50m).
        const double metres = std::sqrt(static_cast<double>(goal_x - own_x) * (goal_x - own_x) +
                                        static_cast<double>(goal_z - own_z) * (goal_z - own_z));
        char name[sizeof(QuestRecord::szTitle) + 1];
        CopyQuestName(name, sizeof(name), entry.sQuest);
        char text[kControlTextLimit + 1];
        // The cap at 1e9 keeps the value within int before the cast, which drops the fraction:
        // 12.9 prints as 12.
        std::snprintf(text, sizeof(text), "%s(%dm)", name, static_cast<int>(std::fmin(metres, 1e9)));
        if (std::strcmp(m_pName->GetText(), text) != 0) m_pName->SetText(text);
    }
    for (SText* text : {m_pLevel, m_pName, m_pLine1, m_pLine2})
        DrawChild(text, pLayers, fParentX, fParentY, nLayer, 0);
    m_pMarker->Draw(pLayers, fParentX, fParentY, nLayer, 0);
    SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}

int SListBoxNaviListItem::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    SListBoxItem::OnMouse(nMessage, wParam, x, y);
    IWorldGuide* guide = NaviWorld();
    if (nMessage == kLeftButtonUp && guide != nullptr) {
        IWorldControls& world = *CurrentWorldControls();
        NaviEntry entry{};
        const bool valid = ReadNaviEntry(m_sEntry, &entry);
        // The row without an entry holds -1, the same value that SetNaviTarget gets for no target,
        // so the check for 0 or more keeps that row out of the clearing branch.
        if (m_sEntry >= 0 && m_sEntry == guide->NaviTarget()) {
            if (valid) {
                char name[sizeof(QuestRecord::szTitle) + 1];
                CopyQuestName(name, sizeof(name), entry.sQuest);
                m_pName->SetText(name);
            }
            guide->SetNaviTarget(-1);
            guide->SetNaviMarker(0);
            world.RemoveOwnEffect(kNaviMarkerEffect);
        } else if (m_sEntry != -1) {
            // A row whose entry has no quest stops here, before the target, the focus or the
            // tooltip flag is touched.
            if (!valid) return kMouseTaken;
            guide->SetNaviTarget(m_sEntry);
            uint8_t state = 0;
            if (TrackedState(world, entry.sQuest, &state)) guide->SetNaviNpcListed(state);
            float goal_x = 0, goal_z = 0;
            NaviGoal(entry, guide->NaviNpcListed(), &goal_x, &goal_z);
            // The null arguments ask just whether there is an own ground position. Without one the
            // target is still set, but no marker is placed. The old effect goes first, so a moved
            // target does not leave a second marker behind.
            if (world.OwnGroundPosition(nullptr, nullptr)) {
                world.RemoveOwnEffect(kNaviMarkerEffect);
                guide->PlaceNaviMarker(goal_x, goal_z);
            }
            guide->SetNaviMarker(1);
        }
        GiveFocus(guide->NaviWindow());
    }
    TooltipStale = 1;
    return kMouseTaken;
}

// ---- titles ----

namespace {

constexpr int kTitleBitsPerTitle = 4;
constexpr int kAbilityFallbackText = 400;
constexpr int kEffectDescCount = 512;
constexpr int kRefusedText = 1359;
constexpr int kChoiceText = 1869;
constexpr int kChoiceLineText = 1870;
constexpr int kTitleRowPicture = 299;
constexpr int kCharacterConditionAt = 4479;

// Null covers the -1 of an empty row as well as numbers past the table, and callers treat it as no
// title.
const TitleLevelRecord* TitleRecord(int nTitle, int nLevel) {
    if (nTitle < 0 || nTitle >= kTitleCount || nLevel < 0 || nLevel >= kTitleLevelCount) return nullptr;
    return &g_TitleLevel[nTitle][nLevel];
}

void CopyTitleName(char* szOut, size_t nSize, const TitleLevelRecord& record) {
    const std::string_view name = game_tables::TitleName(record);
    CopyField(szOut, nSize, name.data(), name.size());
}

// The ability's line: its effect description, or the text table's line for it, as a format of
// its value.
void AbilityLine(char* szOut, size_t nSize, int nAbility, int nValue) {
    // Ability 12 takes text 412 unless its effect description is non-empty. Abilities from 512 on
    // use the text table alone. The caller must pass a positive ability, as a negative one would
    // index before the description array.
    const char* format = StrDef(kAbilityFallbackText + nAbility);
    char description[sizeof(g_szEffectDesc[0]) + 1];
    if (nAbility < kEffectDescCount) {
        CopyField(description, sizeof(description), g_szEffectDesc[nAbility],
                  sizeof(g_szEffectDesc[nAbility]));
        if (description[0] != '\0') format = description;
    }
    FormatTableText(szOut, nSize, format, nValue);
}

int CurrentTitle() {
    return g_pCharacterRecord != nullptr ? g_pCharacterRecord->byActiveTitle : 0;
}

// The value a title's condition kind needs to be non-zero; 1 for the kinds that need nothing.
int TitleCondition(int nKind, const IWorldControls& world) {
    switch (nKind) {
        case 1:
            return world.TitleCondition1();
        case 2:
            return world.TitleCondition2();
        case 3:
            return ControlApplication().TitleCondition3();
        case 5:
            return g_pCharacterRecord != nullptr
                       ? reinterpret_cast<const uint8_t*>(g_pCharacterRecord)[kCharacterConditionAt]
                       : 0;
        default:
            return 1;
    }
}
static_assert(kCharacterConditionAt < static_cast<int>(sizeof(CharacterRecord)));

}  // namespace

bool IsTitleOwned(int nTitle, int nLevel) {
    const CharacterRecord* own = g_pCharacterRecord;
    if (own == nullptr || TitleRecord(nTitle, nLevel) == nullptr) return false;
    // Each title takes four consecutive bits, one per level: title 5 at level 2 is bit 22.
    return BASE_TestBit(own->TitleBits, kTitleBitsPerTitle * nTitle + nLevel) != 0;
}

bool IsTitleDisplayed(int nTitle) {
    const CharacterRecord* own = g_pCharacterRecord;
    if (own == nullptr) return false;
    for (uint8_t title : own->byTitleList)
        if (title == nTitle) return true;
    return false;
}

SListBoxTitleListItem::SListBoxTitleListItem(int nTitle, int nLevel, int16_t x, int16_t y, int16_t w,
                                             int16_t h, uint8_t bHasBackground, uint32_t dwBackgroundColor,
                                             int nStyle, uint8_t byAlignment)
    : SListBoxItem("", kWhite, x, y, w, h, bHasBackground, dwBackgroundColor, nStyle, byAlignment),
      m_sTitle(static_cast<int16_t>(nTitle)),
      m_cLevel(static_cast<int8_t>(nLevel)) {
    m_nKind = kControlKindNaviRow;
    // The panels come before the record check because Draw uses them even for an empty row.
    m_pMarker = NewMarker(0);
    m_pBack = new SPanel3(kTitleRowPicture, 0, -5, w, h, kWhite, kPanelSpriteType, 1, 0);
    m_Background.Init(kPanelSpriteType, kRowPicture, 0, 0, 258, 76, kWhite);
    m_pDisplayedMarker = NewMarker(18);
    const TitleLevelRecord* record = TitleRecord(m_sTitle, m_cLevel);
    if (record == nullptr) return;

    char text[kControlTextLimit + 1];
    std::snprintf(text, sizeof(text), "%s. %d", StrDef(kLevelPrefixText), m_cLevel + 1);
    m_pLevel = NewRowText(text, kLit, 22, 3, 35);
    CopyTitleName(text, sizeof(text), *record);
    m_pName = NewRowText(text, kPlain, 57, 3, 241);
    for (int k = 0; k < kTitleAbilityCount; ++k)
        m_pLines[k] = NewRowText("", kPlain, 50, ToControlCoord(21 + 18 * k), 241);
    // Abilities of 0 or less are skipped and the others move up: 0, 7, 9 fills the first two lines
    // and leaves the last blank.
    int line = 0;
    for (int k = 0; k < kTitleAbilityCount; ++k) {
        if (record->sAbility[k] <= 0) continue;
        AbilityLine(text, sizeof(text), record->sAbility[k], record->sValue[k]);
        m_pLines[line++]->SetText(text);
    }
    const int state = CurrentState();
    Recolor(state);
    m_byState = state == 1 ? 1 : 0;
    ShowMarkerFrame(m_pDisplayedMarker, IsTitleDisplayed(m_sTitle) ? kMarkerActive : 0);
}

SListBoxTitleListItem::~SListBoxTitleListItem() {
    RemoveFromCurrentLayers(m_Background);
    DeleteAndNull(&m_pLevel);
    DeleteAndNull(&m_pName);
    for (SText*& line : m_pLines) DeleteAndNull(&line);
    DeleteAndNull(&m_pMarker);
    DeleteAndNull(&m_pBack);
    DeleteAndNull(&m_pDisplayedMarker);
}

int SListBoxTitleListItem::CurrentState() const {
    // The current title wins over ownership, and its level is not compared, so a row for any level
    // of that title counts as current.
    if (m_sTitle == CurrentTitle()) return 1;
    return IsTitleOwned(m_sTitle, m_cLevel) ? 2 : 0;
}

void SListBoxTitleListItem::Recolor(int nState) {
    const uint32_t colour = nState == 1 ? kLit : nState == 2 ? kOwned : kDim;
    RecolorTexts({m_pLevel, m_pName, m_pLines[0], m_pLines[1], m_pLines[2]}, colour);
    ShowMarkerFrame(m_pMarker, nState == 1 ? kMarkerActive : 0);
}

void SListBoxTitleListItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                 int bSelected) {
    m_pBack->Draw(pLayers, fParentX, fParentY, nLayer, 0);
    PlaceSprite(pLayers, m_Background, fParentX + 25, fParentY, 258, 76, nLayer);
    // The name is null exactly when the constructor found no record, so it stands for the whole
    // set of texts.
    if (m_pName != nullptr) {
        const int state = CurrentState();
        if (state != m_byState) {
            m_byState = static_cast<uint8_t>(state);
            Recolor(state);
        }
        for (SText* text : {m_pLevel, m_pName, m_pLines[0], m_pLines[1], m_pLines[2]})
            DrawChild(text, pLayers, fParentX, fParentY, nLayer, 0);
    }
    // The displayed list can change while the row exists, so the mark is chosen at each draw.
    // Title 0 is excluded, so a zero in the list does not light its mark.
    ShowMarkerFrame(m_pDisplayedMarker, m_sTitle > 0 && IsTitleDisplayed(m_sTitle) ? kMarkerActive : 0);
    m_pDisplayedMarker->Draw(pLayers, fParentX, fParentY, nLayer, 0);
    m_pMarker->Draw(pLayers, fParentX, fParentY, nLayer, 0);
    SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}

int SListBoxTitleListItem::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    SListBoxItem::OnMouse(nMessage, wParam, x, y);
    IWorldControls* world = NaviWorld() != nullptr ? CurrentWorldControls() : nullptr;
    if (nMessage == kLeftButtonUp && world != nullptr) {
        const TitleLevelRecord* record = TitleRecord(m_sTitle, m_cLevel);
        if (m_sTitle > 0 && m_sTitle != CurrentTitle() && record != nullptr) {
            world->SetTitleClickedDisplayed(IsTitleDisplayed(m_sTitle) ? 1 : 0);
            // A condition value of 0 shows the notice and returns before the ownership test, so no
            // box opens and the focus code below is not reached.
            if (TitleCondition(record->byQualifyType, *world) == 0) {
                world->WorldNotice(kRefusedText);
                TooltipStale = 1;
                return kMouseTaken;
            }
            // A title that is not owned gets no box and no notice, just the focus below.
            if (SMessageBox* box = world->WorldMessageBox();
                IsTitleOwned(m_sTitle, m_cLevel) && box != nullptr) {
                char name[kControlTextLimit + 1];
                CopyTitleName(name, sizeof(name), *record);
                box->m_nValue = m_sTitle;
                box->ShowMessage(StrDef(kChoiceText), kTitleChoicePurpose, StrDef(kChoiceLineText), kWhite,
                                 name, kLit, "", 0, "", 0);
                box->Show(1);
            }
        }
        GiveFocus(world->WorldControl(kTitleWindowId));
    }
    TooltipStale = 1;
    return kMouseTaken;
}
