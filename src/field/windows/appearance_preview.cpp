// The appearance window's steps through faces, hair styles and hair colours on the own model, the
// hue and brightness of the previewed character, and the buttons of the two stored Prans: rename,
// use an item on it, and the notice of what is not there yet.
#include <cstdint>
#include <cstring>

#include "data/character_record.h"
#include "data/item_ids.h"
#include "data/item_record.h"
#include "data/object_manager_state.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/preview_window.h"
#include "platform/text/code_page.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/smessage_box.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kModelStateValues = 9;
constexpr int kFaceRow = 0;
constexpr int kHairRow = 1;
constexpr int kFacesPerFamily = 5;
constexpr int kFirstHair = 7700;
// Hair values form six styles of four colours, numbered 7700 + style * 4 + colour. Value 7709 is
// therefore style 2, colour 1, both counted from 0.
constexpr int kHairValues = 24;
constexpr int kHairColours = 4;
constexpr int kCaptionText = 126;
// Window 18350's captions: hair style, hair colour and face.
constexpr int kStyleCaption = 1, kColourCaption = 2, kFaceCaption = 3;
constexpr int kHueControl = 18739;
// Serves twice: it is the first rename button's control id, from which the stored slot is counted,
// and the purpose under which the amount dialog is opened for both Prans.
constexpr int kRenameFirst = 14858;
// Also used twice, as the first button's control id and as the message box's id.
constexpr int kUseItemFirst = 29639;
constexpr int kAmountInput = 8324;
constexpr int kRenameCaption1 = 226, kRenameCaption2 = 225;
constexpr int kRenameLength = 14;
constexpr int kRenameWidth = 100;
constexpr int kPranItemKind = 24;
constexpr int kUseItemCaption = 2348;
constexpr int kNoPranItemText = 2350;
constexpr uint32_t kSecondLine = 0xFFFFFF88;
constexpr const char* kNotSupportedYet = "추후 지원될 예정입니다.";
constexpr int kNotSupportedCodePage = 949;

// A new part value on the own model, rebuilt with its animation kept.
void WearPart(S& s, int nRow, int nValue) {
    // The order matters: the state is read before the part changes, the mesh and model are
    // rebuilt, and the state is put back last. Restoring it before the rebuild would leave the new
    // model without it.
    JHuman* own = s.m_pMyHuman;
    if (own == nullptr) return;
    int32_t state[kModelStateValues] = {};
    s.GetOwnModelState(state);
    own->SetEquip(nRow, nValue, 0);
    own->LoadMesh();
    own->BuildModel();
    s.SetOwnModelState(state);
}

void ShowCaption(S& s, int nCaption, int nNumber) {
    char text[kStrDefLength + 32];
    FormatTableText(text, sizeof(text), StrDef(kCaptionText), nNumber);
    field_ui::SetText(s.m_pWnd18350Controls[nCaption], text);
}

// Hair values are 7700 to 7724.
bool HairValue(int nHair) {
    return nHair >= kFirstHair && nHair <= kFirstHair + kHairValues;
}

// The Pran entry the stored item of slot 84 or 85 names (-1 when it names none).
int StoredPranEntry(int nStoredSlot) {
    // Reads the entry number from byte 15 of the raw item, so this depends on the memory layout of
    // ItemInstance. The byte is unsigned, so checking it against the size of the name table is
    // enough to make it a usable index.
    if (g_pObjectManager == nullptr) return -1;
    const ItemInstance& item = g_pObjectManager->m_Storage[kStoredPranSlot + nStoredSlot];
    const int entry = reinterpret_cast<const uint8_t*>(&item)[15];
    const int entries = static_cast<int>(std::size(g_pObjectManager->m_szStoredPranNames));
    return entry < entries ? entry : -1;
}

}  // namespace

// Each class family has five faces starting at its own base: class 34 gives base 40 and faces 40
// to 44. From face 42 a step of 1 wears 43 and shows 4; a step of -1 from 40 wraps to 44.
int JFieldSceneAB::StepFace(int nStep) {
    const JHuman* own = m_pMyHuman;
    if (own == nullptr) return 1;
    const int base = (OwnRecord().cClass / 10 + 1) * 10;
    int n = own->m_sEquip[kFaceRow] - base + nStep;
    if (n < 0) n += kFacesPerFamily;
    n %= kFacesPerFamily;
    // The remainder keeps the sign of its left side in C++, so a long backward step can still be
    // negative here: -7 becomes -2, stays -2 after the remainder, and is corrected to 3.
    if (n < 0) n += kFacesPerFamily;
    WearPart(*this, kFaceRow, base + n);
    ShowCaption(*this, kFaceCaption, n + 1);
    return 1;
}

// Changes the colour inside the current style. A hair value outside the known range is left alone.
int JFieldSceneAB::StepHairColour(int nStep) {
    const JHuman* own = m_pMyHuman;
    if (own == nullptr) return 1;
    const int hair = own->m_sEquip[kHairRow];
    if (!HairValue(hair)) return 1;
    const int style = (hair - kFirstHair) / kHairColours;
    // The style's offset is still included, but it is a multiple of four and vanishes in the
    // remainder. From 7711 a step of 1 gives 12, then 0, and with style 2 added back the result is
    // 7708.
    int c = hair - kFirstHair + nStep;
    if (c < 0) c += kHairColours;
    c %= kHairColours;
    if (c < 0) c += kHairColours;
    const int value = kFirstHair + style * kHairColours + c;
    WearPart(*this, kHairRow, value);
    // The caption's number comes from the item record, not from the position in the style, and is
    // 0 without a record.
    const ItemRecord* record = game_tables::FindItem(value);
    ShowCaption(*this, kColourCaption, record != nullptr ? record->sAppearanceB[0] : 0);
    return 1;
}

// Moves by whole blocks of four, so the colour is kept while the style wraps around. From 7721 a
// step of 1 gives 25, then 1: value 7701, with caption 1.
int JFieldSceneAB::StepHairStyle(int nStep) {
    const JHuman* own = m_pMyHuman;
    if (own == nullptr) return 1;
    const int hair = own->m_sEquip[kHairRow];
    if (!HairValue(hair)) return 1;
    int k = hair - kFirstHair + nStep * kHairColours;
    if (k < 0) k += kHairValues;
    k %= kHairValues;
    if (k < 0) k += kHairValues;
    WearPart(*this, kHairRow, kFirstHair + k);
    ShowCaption(*this, kStyleCaption, k / kHairColours + 1);
    return 1;
}

// One byte holds both settings: the hue in the low four bits, the brightness in the high four. The
// value is held to 1 to 15 and the other half is preserved, so tint 0x35 with value 9 becomes 0x39
// for the hue control and 0x95 otherwise.
int JFieldSceneAB::SetPreviewTint(int nControlId, int nValue) {
    JHuman* previewed = m_pPreviewWindow != nullptr ? m_pPreviewWindow->m_pCharacter : nullptr;
    if (previewed == nullptr) return 1;
    int v = nValue < 1 ? 1 : nValue;
    if (v > 15) v = 15;
    uint8_t tint = previewed->m_byTint;
    if (nControlId == kHueControl)
        tint = static_cast<uint8_t>((tint & 0xF0) | v);
    else
        tint = static_cast<uint8_t>((tint & 0x0F) | (v << 4));
    previewed->SetTint(tint);
    return 1;
}

int JFieldSceneB::AskRenameStoredPran(int nControlId) {
    const int entry = StoredPranEntry(nControlId - kRenameFirst);
    if (entry < 0) return 1;
    OpenAmountDialog(kRenameFirst, kRenameCaption1, kRenameCaption2, kRenameLength, 0);
    m_AmountDialog.nArg1 = entry;
    if (SControl* input = ControlById(kAmountInput)) {
        input->SetSize(kRenameWidth, input->m_sH);
        SetTextOf(*this, kAmountInput, "");
        Focus(*this, input);
    }
    return 1;
}

int JFieldSceneB::AskUseItemOnStoredPran(int nControlId) {
    const int entry = StoredPranEntry(nControlId - kUseItemFirst);
    if (entry < 0) return 1;
    const CharacterRecord& record = OwnRecord();
    int slot = -1;
    for (int s = 0; s < kBagSlotCount && slot < 0; ++s) {
        const int id = record.Bag[s].wItemId;
        if (id < 1 || id > kLastItemId) continue;
        const ItemRecord* item = game_tables::FindItem(id);
        if (item != nullptr && item->sKind == kPranItemKind) slot = s;
    }
    if (slot < 0) {
        ShowNoticeText(kNoPranItemText);
        return 1;
    }
    char name[sizeof(g_pObjectManager->m_szStoredPranNames[0]) + 1] = {};
    std::memcpy(name, g_pObjectManager->m_szStoredPranNames[entry], sizeof(name) - 1);
    OpenMessageBox(*this, kUseItemFirst, StrDef(kUseItemCaption), name, kSecondLine);
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = slot;
    m_nMessageBoxValue2 = entry;
    if (m_pControlContainer != nullptr && m_pControlContainer->m_pCursor != nullptr)
        m_pControlContainer->m_pCursor->StopDragging();
    return 1;
}

int JFieldSceneB::ShowNotSupportedYet(int) {
    // The notice is Korean text in every edition; its bytes are those of the Korean code page.
    static const std::string notice = platform::text::FromUtf8(kNotSupportedYet, kNotSupportedCodePage);
    ShowNoticeLine(*this, notice.c_str());
    return 1;
}
