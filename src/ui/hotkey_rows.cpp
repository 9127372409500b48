#include "ui/hotkey_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/character_record.h"
#include "data/item_fields.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "data/skill_sets.h"
#include "data/special_items.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "render/colours.h"
#include "ui/control_host.h"
#include "ui/row_parts.h"
#include "ui/spanel.h"

namespace {

constexpr int kItemImage = 5;
constexpr int kSkillImage = 6;
constexpr int kActionImage = 7;
constexpr int kSlotFrameImage = 544;
constexpr int kHighlightFrame = 1;
constexpr float kHighlightSize = 42;
constexpr uint32_t kCountBox = 0x66000000;
constexpr int16_t kCountWidth = 20;
constexpr int16_t kCountHeight = 16;
constexpr int16_t kItemCountWidth = 25;
// The first 24 bar slots are kept in the character record; the slots after them come from a saved
// skill set.
constexpr int kOwnBarSlots = 24;
constexpr int kBarSlots = 32;
constexpr uint32_t kLastBagSlot = 79;
// Skill and action ids from here up are replaced by 0.
constexpr uint32_t kIdLimit = 12000;
constexpr int kSkillsPerFamily = 960;
constexpr int kPranSkillBase = 5760;
constexpr int kPranSkillStep = 100;
constexpr int kFirstPranFamily = 6;
constexpr int kLastPranFamily = 8;
constexpr int kMountSkillLimit = 11999;

constexpr int kNoKeyText = 1344;
constexpr int kWaitingKeyText = 1345;
constexpr uint32_t kBoundKey = 0xFFF5D554;
constexpr uint32_t kUnboundKey = 0xFF888888;
constexpr uint32_t kNoKey = 0xFFDB3232;
constexpr uint32_t kWaitingKey = 0xFFFF8888;
// A modifier byte with this value means that the line is waiting for a key; SetKey does not store
// such a code.
constexpr uint8_t kNoKeyModifier = 0xFF;

// ---- key names ----

struct KeyName {
    uint8_t byKey;
    const char* szLong;
    const char* szShort;  // null: as the long form
    bool bPrefixed;       // the modifier's prefix goes first
    // What GetKeyName returns for the key. SetKey treats 0 as a key that cannot be bound, as for
    // Ctrl or Alt alone.
    int8_t cResult;
};

// Searched before the plain character fallback, whose range overlaps these codes: without its
// entry here, 112 would be shown as "p" instead of "F1". Modifier keys take no prefix, which
// avoids names such as "Shift+Shift".
constexpr KeyName kKeyNames[] = {
    {3, "Cancel", nullptr, true, 1},
    {8, "Backspace", nullptr, true, 1},
    {9, "Tab", nullptr, true, 1},
    {12, "Clear", nullptr, true, 1},
    {16, "Shift", nullptr, false, 1},
    {17, "Ctrl", nullptr, false, 0},
    {18, "Alt", nullptr, false, 0},
    {19, "Pause", nullptr, true, 1},
    {20, "Caps", nullptr, true, 1},
    {21, "Kana", nullptr, true, 1},
    {23, "Junja", nullptr, true, 1},
    {24, "Final", nullptr, true, 1},
    {25, "Hanja", nullptr, true, 1},
    {28, "Convert", nullptr, true, 1},
    {29, "Nonconvert", nullptr, true, 1},
    {30, "Accept", nullptr, true, 1},
    {31, "Mode Change", nullptr, true, 1},
    {32, "Space", nullptr, true, 1},
    {33, "Page Up", nullptr, true, 1},
    {34, "Page Down", nullptr, true, 1},
    {35, "End", nullptr, true, 1},
    {36, "Home", nullptr, true, 1},
    {37, "Left Arrow", nullptr, true, 1},
    {38, "Up Arrow", nullptr, true, 1},
    {39, "Right Arrow", nullptr, true, 1},
    {40, "Down Arrow", nullptr, true, 1},
    {41, "Select", nullptr, true, 1},
    {43, "Execute", nullptr, true, 1},
    {44, "Print Screen", nullptr, true, 1},
    {46, "Delete", nullptr, true, 1},
    {47, "Help", nullptr, true, 1},
    {91, "Left Windows", nullptr, true, 0},
    {92, "Right Windows", nullptr, true, 0},
    {93, "Applications", nullptr, true, 1},
    {95, "Sleep", nullptr, true, 1},
    {106, "Multiply", nullptr, true, 1},
    {107, "Add", nullptr, true, 1},
    {108, "Separator", nullptr, true, 1},
    {109, "Subtract", nullptr, true, 1},
    {110, "Decimal", nullptr, true, 1},
    {111, "Divide", nullptr, true, 1},
    {112, "F1", nullptr, true, 1},
    {113, "F2", nullptr, true, 1},
    {114, "F3", nullptr, true, 1},
    {115, "F4", nullptr, true, 1},
    {116, "F5", nullptr, true, 1},
    {117, "F6", nullptr, true, 1},
    {118, "F7", nullptr, true, 1},
    {119, "F8", nullptr, true, 1},
    {120, "F9", nullptr, true, 1},
    {121, "F10", nullptr, true, 1},
    {122, "F11", nullptr, true, 1},
    {123, "F12", nullptr, true, 1},
    {124, "F13", nullptr, true, 1},
    {125, "F14", nullptr, true, 1},
    {144, "Num Lock", nullptr, true, 0},
    {145, "Scroll Lock", nullptr, true, 1},
    {160, "Left Shift", nullptr, false, 1},
    {161, "Right Shift", nullptr, false, 1},
    {162, "Left Ctrl", nullptr, false, 1},
    {163, "Right Ctrl", nullptr, false, 1},
    {164, "Left Alt", nullptr, false, 1},
    {165, "Right Alt", nullptr, false, 1},
    {186, ";", nullptr, true, 1},
    {187, "=", nullptr, true, 1},
    {188, "Comma", ",", true, 1},
    {189, "Minus", "-", true, 1},
    {190, "Period", ".", true, 1},
    {191, "/", nullptr, true, 1},
    {192, "`", nullptr, true, 1},
    {219, "[", nullptr, true, 1},
    {220, "\\", nullptr, true, 1},
    {221, "]", nullptr, true, 1},
    {222, "'", nullptr, true, 1},
    {226, "OEM 102", nullptr, true, 1},
    {229, "Process Key", nullptr, true, 1},
    {246, "Attn", nullptr, true, 1},
    {247, "CrSel", nullptr, true, 1},
    {248, "ExSel", nullptr, true, 1},
    {249, "Erase EOF", nullptr, true, 1},
    {250, "Play", nullptr, true, 1},
    {251, "Zoom", nullptr, true, 1},
    {253, "PA1", nullptr, true, 1},
    {254, "Clear", nullptr, true, 1},
};

constexpr int kNumpadFirst = 96;
constexpr int kNumpadLast = 105;
constexpr int kFirstCharacterKey = 33;
constexpr int kLastCharacterKey = 125;
constexpr int kAltModifier = 2;
constexpr int kCtrlModifier = 3;
constexpr int kShiftModifier = 4;
constexpr int kPlainModifier = 1;
constexpr int kKeyF4 = 115;
constexpr int kKeyV = 86;

// Writes the text for no key and returns 0, so its callers can pass the result on as "cannot be
// bound".
int NoKeyName(char* szBuffer, int nSize) {
    CopyField(szBuffer, static_cast<size_t>(nSize), StrDef(kNoKeyText), kStrDefLength);
    return 0;
}

// ---- the own bar's slot words ----

// The own character's name, terminated.
void OwnName(char (&szName)[sizeof(CharacterRecord::szName) + 1]) {
    const CharacterRecord* own = g_pCharacterRecord;
    if (own == nullptr) {
        szName[0] = '\0';
        return;
    }
    CopyField(szName, sizeof(szName), own->szName, sizeof(own->szName));
}

// The tens of the class number are the family, so class 23 belongs to family 2. Without a
// character record the family is 0.
int OwnFamily() {
    return g_pCharacterRecord != nullptr ? g_pCharacterRecord->cClass / 10 : 0;
}

// An unknown item gives -1, which BuildVisual tests for; SkillIcon below answers an unknown id
// with frame 0 instead.
int ItemIcon(int nItemId) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    return item != nullptr ? item->sIcon : -1;
}

int SkillIcon(uint32_t dwId) {
    return dwId < static_cast<uint32_t>(kSkillRecordCount) ? g_SkillData[dwId].nField0 : 0;
}

void InitHighlight(UISprite& highlight) {
    highlight.Init(kPanelSpriteType, kSlotFrameImage, 0, 0, kHighlightSize, kHighlightSize, kWhite);
    highlight.nFrame = kHighlightFrame;
}

// The colour is fetched again for each draw, which is what makes the highlight pulse. A negative
// image set means there is no picture to place.
void DrawPulse(UISprite& highlight, UISpriteLayer* pLayers, float x, float y, int nLayer) {
    if (highlight.nImageSet < 0) return;
    highlight.dwColor = PulseColor();
    PlaceSprite(pLayers, highlight, x, y, kHighlightSize, kHighlightSize, nLayer);
}

void ShowWhenHidden(SPanel* pPanel) {
    if (pPanel != nullptr) pPanel->m_Sprite.bShowWhenHidden = 1;
}

}  // namespace

uint32_t OwnBarWord(int nSlot) {
    if (nSlot < 0 || nSlot >= kBattleSkillSetSlots) return 0;
    IControlInput* input = ControlApplication().Input();
    char name[sizeof(CharacterRecord::szName) + 1];
    OwnName(name);
    if (input != nullptr && input->BattleHotKeyMode()) {
        const uint32_t* slots = input->BattleSkillSetSlots(name);
        return slots != nullptr ? slots[nSlot] : 0;
    }
    if (nSlot < kOwnBarSlots) {
        const CharacterRecord* own = g_pCharacterRecord;
        if (own == nullptr) return 0;
        // The bar's words fill the preset bytes, four bytes a slot, little-endian.
        uint32_t word = 0;
        std::memcpy(&word, reinterpret_cast<const uint8_t*>(own->SkillPreset) + 4 * nSlot, sizeof(word));
        return word;
    }
    if (input == nullptr) return 0;
    const uint32_t* slots = input->SkillSetSlots(name);
    return slots != nullptr ? slots[nSlot - kOwnBarSlots] : 0;
}
static_assert(sizeof(CharacterRecord::SkillPreset) == kOwnBarSlots * sizeof(uint32_t));
static_assert(kOwnBarSlots + kSkillSetSlots == kBattleSkillSetSlots);

// The low byte of the code is the key and the next byte the modifier. 0x0441 has modifier 4 and
// key 65, which gives "Shift+A", or "S+A" in short form, and returns 1. The result is 0 when the
// key cannot be bound, and also for a null or empty buffer, which is left untouched.
int GetKeyName(uint32_t dwKeyCode, char* szBuffer, int bShort, int nBufferSize) {
    if (szBuffer == nullptr || nBufferSize < 1) return 0;
    // The modifier is read as a signed byte, so 0xFF becomes -1 and, like the plain modifier, gets
    // no prefix.
    const int modifier = static_cast<int8_t>((dwKeyCode >> 8) & 0xFF);
    const int key = static_cast<int>(dwKeyCode & 0xFF);
    const size_t size = static_cast<size_t>(nBufferSize);
    const char* prefix = "";
    switch (modifier) {
        case 0:
            return NoKeyName(szBuffer, nBufferSize);
        case kAltModifier:
            // Alt+F4 and, further down, Ctrl+V are named but reported as not bindable. They must
            // return here, since the general path would answer 1 for both.
            if (key == kKeyF4) {
                std::snprintf(szBuffer, size, "%s", bShort ? "A+F4" : "Alt+F4");
                return 0;
            }
            prefix = bShort ? "A+" : "Alt+";
            break;
        case kCtrlModifier:
            if (key == kKeyV) {
                std::snprintf(szBuffer, size, "%s", bShort ? "C+V" : "Ctrl+V");
                return 0;
            }
            prefix = bShort ? "C+" : "Ctrl+";
            break;
        case kShiftModifier:
            prefix = bShort ? "S+" : "Shift+";
            break;
        default:
            break;
    }
    if (key >= kNumpadFirst && key <= kNumpadLast) {
        std::snprintf(szBuffer, size, "%s%s%d", prefix, bShort ? "N" : "Numpad ", key - kNumpadFirst);
        // A numpad digit can be bound only with a modifier byte other than the plain one. Key 100
        // with Ctrl reads "Ctrl+Numpad 4", or "C+N4" in short form.
        return modifier == kPlainModifier ? 0 : 1;
    }
    for (const KeyName& entry : kKeyNames) {
        if (entry.byKey != key) continue;
        const char* name = bShort && entry.szShort != nullptr ? entry.szShort : entry.szLong;
        std::snprintf(szBuffer, size, "%s%s", entry.bPrefixed ? prefix : "", name);
        return entry.cResult;
    }
    // Letter and digit keys have the same codes as their characters, so the code is printed
    // directly. Since the table was searched first, only keys without an entry get here.
    if (key >= kFirstCharacterKey && key <= kLastCharacterKey) {
        std::snprintf(szBuffer, size, "%s%c", prefix, static_cast<char>(key));
        return 1;
    }
    return NoKeyName(szBuffer, nBufferSize);
}

// ---- hot-key bar cell ----

SListBoxHotKeyItem::SListBoxHotKeyItem(int nSlot, int nMode)
    : SListBoxItem("", kWhite, 0, 0, 0, 0, 0, 0x77777777, 1, kAlignLeft),
      m_sMode(static_cast<int16_t>(nMode)) {
    m_nKind = kControlKindHotKeyRow;
    // A slot outside 0 to 31 shows slot 0, so the lookups below always get a valid bar slot.
    if ((nSlot & 0x8000) != 0 || nSlot < 0 || nSlot >= kBarSlots) nSlot = 0;
    if (m_sMode == kPranBarCell) {
        m_dwKind = kHotKeySkill;
        // For this kind of cell the word is just the slot number; no kind or id is packed into it.
        m_dwSlotWord = static_cast<uint32_t>(nSlot);
        // The skill id depends on the family: with class 75, family 7, slot 3 gives 3 + 5760 + 100
        // * 1 = 5863. Outside families 6 to 8, or without a record, m_dwId keeps its initial
        // value.
        const int family = g_pPranRecord != nullptr ? g_pPranRecord->cClass / 10 : 0;
        if (family >= kFirstPranFamily && family <= kLastPranFamily)
            m_dwId =
                static_cast<uint32_t>(nSlot + kPranSkillBase + kPranSkillStep * (family - kFirstPranFamily));
        BuildVisual(OwnFamily(), {23, 4, -9, 27, 22, 48, 6, -6});
        return;
    }
    m_dwSlotWord = OwnBarWord(nSlot);
    m_dwKind = static_cast<uint32_t>(HotKeySlotKind(m_dwSlotWord));
    m_dwId = static_cast<uint32_t>(HotKeySlotId(m_dwSlotWord));
    BuildVisual(OwnFamily(), {40, 10, -2, 27, 22, 48, 6, -6});
}

// Takes kind and id from the caller instead of a bar slot and keeps the tag in place of the slot
// word. Only a hot-key bar cell passes on the real family; with family 0 the count on a skill icon
// is never made.
SListBoxHotKeyItem::SListBoxHotKeyItem(uint32_t dwTag, uint32_t dwKind, uint32_t dwId, int nMode)
    : SListBoxItem("", kWhite, 0, 0, 0, 0, 0, 0x77777777, 1, kAlignLeft),
      m_dwId(dwId),
      m_dwKind(nMode == kPranBarCell ? kHotKeySkill : dwKind),
      m_sMode(static_cast<int16_t>(nMode)),
      m_sFromSet(1),
      m_dwSlotWord(dwTag) {
    m_nKind = kControlKindHotKeyRow;
    BuildVisual(m_sMode == kHotKeyBarCell ? OwnFamily() : 0, {33, 5, -7, 20, -5, 38, 2, -10});
}

SListBoxHotKeyItem::~SListBoxHotKeyItem() {
    RemoveFromCurrentLayers(m_Highlight);
    DeleteAndNull(&m_pIcon);
    DeleteAndNull(&m_pFrame);
    DeleteAndNull(&m_pCount);
}

// Stores the new text without deleting an earlier one, so it may run only once for a cell.
void SListBoxHotKeyItem::MakeCount(const char* szText, const Layout& layout, int16_t w, uint8_t byAlignment) {
    m_pCount = new SText(0, szText, kWhite, layout.sTextX, layout.sTextY, w, kCountHeight, 0, kCountBox, 3,
                         byAlignment);
    m_pCount->m_TextSprite.bShowWhenHidden = 1;
}

// The constructors call this last because it reads the mode, kind and id. It must not run twice on
// a cell, as it replaces the child pointers without freeing them. It may also change m_dwId when
// the id is out of range.
void SListBoxHotKeyItem::BuildVisual(int nFamily, const Layout& layout) {
    InitHighlight(m_Highlight);
    const bool bar = m_sMode == kHotKeyBarCell;
    if (bar) {
        m_pFrame =
            NewPicture(kSlotFrameImage, layout.sFrameX, layout.sFrameY, layout.sFrameSize, layout.sFrameSize);
        ShowWhenHidden(m_pFrame);
    }
    // Assigns m_pIcon, which stays null for an unknown kind or a missing item. always_drawn marks
    // the picture to be shown even when hidden.
    const auto picture = [&](int image, int frame, bool always_drawn) {
        m_pIcon = NewPicture(image, layout.sX, layout.sY, layout.sSize, layout.sSize);
        SetPictureFrame(m_pIcon, frame);
        if (always_drawn) ShowWhenHidden(m_pIcon);
    };
    switch (m_dwKind) {
        case kHotKeyBagItem: {
            // Special entries are tested first because their ids need not be bag slots; the range
            // check below would turn any above 79 into 0.
            if (const int special = SpecialEntryItem(m_dwId); special != 0) {
                const int icon = ItemIcon(special);
                if (icon >= 0) picture(kItemImage, icon, true);
                MakeCount("0", layout, kCountWidth, kAlignCentre);
                break;
            }
            // Keeps the index within the first 80 bag slots. The member itself changes, so the
            // cell then stands for slot 0.
            if (m_dwId > kLastBagSlot) m_dwId = 0;
            const CharacterRecord* own = g_pCharacterRecord;
            if (own == nullptr) break;
            const ItemInstance& slot = own->Bag[m_dwId];
            // An appearance id of 0 means the item is shown as itself.
            const int shown = slot.wAppearanceId >= 1 ? slot.wAppearanceId : slot.wItemId;
            // A slot whose item is not in the table shows an empty cell.
            if (game_tables::FindItem(slot.wItemId) == nullptr) break;
            const int icon = ItemIcon(shown);
            // When the appearance has no icon in the table, the real item's icon is used; that
            // item was found just above.
            picture(kItemImage, icon >= 0 ? icon : ItemIcon(slot.wItemId), true);
            break;
        }
        case kHotKeyItem: {
            // The id is unsigned, so it is capped before the conversion; a larger value could
            // otherwise turn into a negative item id.
            const ItemRecord* item =
                game_tables::FindItem(static_cast<int>(std::min<uint32_t>(m_dwId, INT32_MAX)));
            if (item == nullptr) break;
            picture(kItemImage, item->sIcon, true);
            // The count starts blank and only holds the place for a number set later.
            if (item_fields::IsCounted(*item) && !item_fields::IsFixed(*item))
                MakeCount(" ", layout, kItemCountWidth, kAlignRight);
            break;
        }
        case kHotKeySkill:
            if (m_dwId >= kIdLimit) m_dwId = 0;
            picture(kSkillImage, SkillIcon(m_dwId), bar);
            // The halved family is 1 for families 2 and 3 only. The skill with a count is then the
            // first after the family's base: 2 * 960 + 1 = 1921 or 3 * 960 + 1 = 2881.
            if (bar && nFamily / 2 == 1 && m_dwId == static_cast<uint32_t>(nFamily * kSkillsPerFamily + 1))
                MakeCount(" ", layout, kCountWidth, kAlignCentre);
            break;
        case kHotKeyAction:
            if (m_dwId >= kIdLimit) m_dwId = 0;
            // An action's id is itself the frame of its picture.
            picture(kActionImage, static_cast<int>(m_dwId), bar);
            break;
        default:
            break;
    }
}

void SListBoxHotKeyItem::SetIcon(int nFrame) {
    SetPictureFrame(m_pIcon, nFrame);
}

// The icon or frame may be null, depending on the kind and the mode. The base item is drawn 50
// pixels to the right, so its text stands beside the icon.
void SListBoxHotKeyItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                              int bSelected) {
    if (m_pIcon != nullptr) m_pIcon->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    if (m_pFrame != nullptr) m_pFrame->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, fParentX + 50, fParentY, nLayer, bSelected);
}

// The icon comes first, then the count, the pulse if the cell is selected, and the frame last. The
// pulse has its own offsets for each mode, so moving a layout in the constructors means changing
// them here too.
void SListBoxHotKeyItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                  int nState) {
    const bool pran = m_sMode == kPranBarCell;
    if (m_pIcon != nullptr) {
        if (pran) m_pIcon->m_Sprite.nType = 14;
        m_pIcon->Draw(pLayers, fParentX, fParentY, nLayer, nState);
    }
    DrawChild(m_pCount, pLayers, fParentX, fParentY, nLayer, nState);
    if (nState == kCellSelected)
        DrawPulse(m_Highlight, pLayers, fParentX + (pran ? 4 : 10), fParentY + (pran ? -9 : -2), nLayer);
    if (m_pFrame != nullptr) m_pFrame->Draw(pLayers, fParentX, fParentY, nLayer, nState);
}

// ---- mount skill cell ----

SListBoxMountHotKeyItem::SListBoxMountHotKeyItem(int nSkillId, int nFlags)
    : SListBoxItem("", kWhite, 0, 0, 0, 0, 0, 0x77777777, 1, kAlignLeft),
      m_sSkillId(static_cast<int16_t>(nSkillId >= 0 && nSkillId <= kMountSkillLimit ? nSkillId : 0)),
      m_sFlags(static_cast<int16_t>(nFlags == 1 ? 1 : 0)) {
    // The initialisers have already replaced a skill id outside 0 to 11999 with 0, so the icon
    // lookup never gets a negative id. Icon and frame are both made unconditionally, so the draw
    // methods use them without null checks.
    m_nKind = kControlKindMountHotKeyRow;
    InitHighlight(m_Highlight);
    m_pFrame = NewPicture(kSlotFrameImage, 4, -9, 42, 42);
    ShowWhenHidden(m_pFrame);
    m_pIcon = NewPicture(kSkillImage, 4, -9, 42, 42);
    SetPictureFrame(m_pIcon, SkillIcon(static_cast<uint32_t>(m_sSkillId)));
    ShowWhenHidden(m_pIcon);
}

SListBoxMountHotKeyItem::~SListBoxMountHotKeyItem() {
    RemoveFromCurrentLayers(m_Highlight);
    DeleteAndNull(&m_pIcon);
    DeleteAndNull(&m_pFrame);
}

void SListBoxMountHotKeyItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                   int bSelected) {
    m_pIcon->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    m_pFrame->Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, fParentX + 50, fParentY, nLayer, bSelected);
}

void SListBoxMountHotKeyItem::DrawCell(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                       int nState) {
    // The size is set again on each cell draw, so the icon fills the frame even if it was resized
    // in between.
    m_pIcon->SetSize(42, 42);
    m_pIcon->Draw(pLayers, fParentX, fParentY, nLayer, nState);
    // The offset is the one given to both pictures in the constructor, which puts the pulse
    // exactly over the icon and under the frame.
    if (nState == kCellSelected) DrawPulse(m_Highlight, pLayers, fParentX + 4, fParentY - 9, nLayer);
    m_pFrame->Draw(pLayers, fParentX, fParentY, nLayer, nState);
}

// ---- key-binding line ----

namespace {

// The texts lie in three separate runs: action 50 gives 1304, 51 to 58 give 2080 to 2087, and 59
// goes on with 1305. New actions have to respect these breaks.
int ActionText(int nAction) {
    if (nAction < 51) return 1254 + nAction;
    if (nAction <= 58) return 2029 + nAction;
    return 1246 + nAction;
}

// Switches a text's background picture to frame n when its image has enough frames.
void SetBackgroundFrame(SText* pText, int nFrame) {
    if (pText == nullptr || !pText->m_bHasBackground) return;
    // Frames count from 0, so an image with a single frame ignores a request for frame 1 and keeps
    // its current one.
    if (ImageFrameCount(pText->m_BackgroundSprite.nImageSet) > nFrame)
        pText->m_BackgroundSprite.nFrame = nFrame;
}

}  // namespace

SListBoxUIHotKeyItem::SListBoxUIHotKeyItem(int nAction, uint32_t dwKeyCode, int16_t w, int16_t h)
    : SListBoxItem("", 0x00FFFFFF, 0, 0, w, h, 0, 0x00FFFFFF, 0, kAlignCentre),
      m_sAction(static_cast<int16_t>(nAction)) {
    char name[kControlTextLimit + 1];
    FormatTableText(name, sizeof(name), StrDef(ActionText(m_sAction)));
    m_pActionText = new SText(300, name, 0xFF736E6A, 3, 0, 299, h, 1, 0xAAFFFFFF, 1, kAlignLeft);
    m_pKeyText =
        new SText(301, StrDef(kNoKeyText), kUnboundKey, 306, 0, 90, h, 1, 0xAAFFFFFF, 1, kAlignCentre);
    // Comes last because SetKey writes to both texts. It also replaces the text and colour just
    // given to the key column.
    SetKey(dwKeyCode);
}

SListBoxUIHotKeyItem::~SListBoxUIHotKeyItem() {
    DeleteAndNull(&m_pActionText);
    DeleteAndNull(&m_pKeyText);
}

// Shows a key code and returns whether the key can be bound. The waiting code is handled apart and
// returns 1.
int SListBoxUIHotKeyItem::SetKey(uint32_t dwKeyCode) {
    // Waiting for a key changes only the look of the line. m_dwKeyCode keeps the previous binding,
    // so a caller can restore it by passing it in again.
    if (((dwKeyCode >> 8) & 0xFF) == kNoKeyModifier) {
        m_pKeyText->SetText(StrDef(kWaitingKeyText));
        m_pKeyText->SetColor(kNoKey);
        SetBackgroundFrame(m_pActionText, 1);
        SetBackgroundFrame(m_pKeyText, 1);
        return 1;
    }
    SetBackgroundFrame(m_pActionText, 0);
    SetBackgroundFrame(m_pKeyText, 0);
    // Stored even when the key cannot be bound: Ctrl+V is kept and shown in grey, and the caller
    // learns of it only from the 0 returned.
    m_dwKeyCode = dwKeyCode;
    char name[128];
    const int bindable = GetKeyName(dwKeyCode, name, 0, sizeof(name));
    m_pKeyText->SetText(name);
    m_pKeyText->SetColor(bindable ? kBoundKey : kUnboundKey);
    return bindable;
}

// The base class sees each message first, but its answer is dropped and the message always counts
// as taken. Releasing the left button only shows the waiting text; the key code and background
// frames change through SetKey.
int SListBoxUIHotKeyItem::OnMouse(int32_t nMessage, int32_t wParam, int32_t x, int32_t y) {
    SListBoxItem::OnMouse(nMessage, wParam, x, y);
    if (nMessage == kLeftButtonUp) {
        m_pKeyText->SetText(StrDef(kWaitingKeyText));
        m_pKeyText->SetColor(kWaitingKey);
    }
    return kMouseTaken;
}

void SListBoxUIHotKeyItem::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer,
                                int bSelected) {
    // The action and key texts are drawn before the base item, whose own text is empty.
    DrawChild(m_pActionText, pLayers, fParentX, fParentY, nLayer, bSelected);
    DrawChild(m_pKeyText, pLayers, fParentX, fParentY, nLayer, bSelected);
    SListBoxItem::Draw(pLayers, fParentX, fParentY, nLayer, bSelected);
}
