// The results of the option-change windows (kinds 17..22, 25 and 26 of the general result): the
// work item's new options in the window, a system line per change, the closing notice and the bag
// slot redrawn; and kind 2, the completed item request, whose item lands in its bag slot.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/character_record.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/messages/message_support.h"
#include "field/windows/tooltip_fill.h"
#include "scene/cmsgbox.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"

namespace {

using namespace field_controls;

constexpr uint32_t kOptionColour = 0xFFFFFF90;
constexpr size_t kOneRowLimit = 51;
constexpr int kRaisedText = 2152;
constexpr int kLoweredText = 2153;
constexpr int kSpecialText = 2154;
constexpr int kLabelTexts[3] = {2156, 2157, 2158};
constexpr int kClosingNotice = 2148;
constexpr int kClosingRowText = 2160;
constexpr int kRequestSound = 53;
constexpr int kWorkMark = 2;
constexpr int kItemRequestOpened = 2;
constexpr int kItemRequestSound = 55;
constexpr int kItemRequestDoneSound = 57;
constexpr int kItemRequestDoneText = 210;
constexpr int kTextBytes = 256;

#pragma pack(push, 1)
struct MSG_OptionChangeResult {
    MSG_Header Header;
    int32_t nKind;
    int32_t nItemId;
    uint8_t Unused20[12];
    int32_t nChange[3];
    int32_t nState[3];
};
struct MSG_ItemRequestResult {
    MSG_Header Header;
    int32_t nKind;
    int32_t nResult;
};
#pragma pack(pop)
static_assert(sizeof(MSG_OptionChangeResult) == 56);
static_assert(offsetof(MSG_OptionChangeResult, nChange) == 32);
static_assert(offsetof(MSG_OptionChangeResult, nState) == 44);
static_assert(sizeof(JFieldSceneAB::PendingItemRequest) == 36);

// Where a window keeps its item's options, which of its panels it is and whether it changes all
// three options or the one picked in it.
struct OptionWindow {
    int nPanel;
    int nPair;
    bool bFirstKind;  // the first window of its pair: three options
    int nIdStride;    // 1: ids at 8, 9, 10; 2: at 8, 10, 12
    int nValuesAt;    // 11 or 14
};
constexpr OptionWindow kWindowA{1, 0, true, 1, 11};
constexpr OptionWindow kWindowB{3, 1, true, 1, 11};
constexpr OptionWindow kWindowC{2, 2, true, 2, 14};
constexpr OptionWindow kWindowD{4, 0, false, 1, 11};
constexpr OptionWindow kWindowE{6, 1, false, 1, 11};
constexpr OptionWindow kWindowF{5, 2, false, 2, 14};
constexpr OptionWindow kWindowG{8, 3, true, 1, 11};
constexpr OptionWindow kWindowH{7, 3, false, 1, 11};

// An option's text: its ability text with value x 2 (empty for an id outside the table), and the
// change x 2 behind it.
void OptionText(uint8_t byId, int nValue, int32_t nChange, char (&szOut)[kTextBytes]) {
    const std::string text = tooltip::AbilityText(byId, nValue * 2);
    const int64_t shown = int64_t{nChange} * 2;
    const int width = static_cast<int>(std::min<size_t>(text.size(), kTextBytes / 2));
    if (nChange > 0)
        std::snprintf(szOut, sizeof szOut, "%.*s (+%lld)", width, text.c_str(),
                      static_cast<long long>(shown));
    else if (nChange < 0)
        std::snprintf(szOut, sizeof szOut, "%.*s (%lld)", width, text.c_str(), static_cast<long long>(shown));
    else
        std::snprintf(szOut, sizeof szOut, "%.*s", width, text.c_str());
}

void AddOptionRow(JFieldSceneAB& scene, const char* szRow) {
    if (scene.m_pSystemMessageList == nullptr) return;
    scene.m_pSystemMessageList->AddItem(new SListBoxItem(szRow, kOptionColour, 0, 0, 0, 0, 0, 0, 0, 0));
}

// Option i's result mark in the window: hidden until the option reached its best value (the
// one-option windows have one mark, for the picked option).
SControl* SpecialButton(JFieldSceneAB& scene, const OptionWindow& w, int i) {
    if (w.bFirstKind) return scene.m_OptionChangeFirst[w.nPair].pGroups[3][i];
    return scene.m_OptionChangeSecond[w.nPair].pHidden[1];
}
// Option i's text: the label under the option of the three-option windows; the picked row's kept
// label and the chosen label of the others.
void SetOptionText(JFieldSceneAB& scene, const OptionWindow& w, int i, const char* szText) {
    SControl* text = nullptr;
    if (w.bFirstKind) {
        text = scene.m_OptionChangeFirst[w.nPair].pGroups[1][i];
    } else {
        char(&kept)[256] = scene.m_szOptionChangeLabels[w.nPair][i];
        std::snprintf(kept, sizeof kept, "%s", szText);
        text = scene.m_OptionChangeSecond[w.nPair].pText;
    }
    SetText(text, szText);
    SetTextColour(text, kOptionColour);
}

void AddLoggedLine(JFieldSceneAB& scene, const char* szLine) {
    char first[kTextBytes];
    char second[kTextBytes];
    if (std::strlen(szLine) < kOneRowLimit) {
        AddOptionRow(scene, szLine);
        return;
    }
    JFieldSceneAB::SplitTextTwoLines(szLine, first, sizeof first, second, sizeof second);
    AddOptionRow(scene, first);
    AddOptionRow(scene, second);
}

// One option's result: the window's text and special button, and its logged line (with the label
// in place of the option text for the single-option windows).
void ApplyOption(JFieldSceneAB& scene, const OptionWindow& w, const ItemInstance& item,
                 const char* szItemName, int i, int32_t nChange, int32_t nState, bool bSingle) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&item);
    char text[kTextBytes];
    OptionText(bytes[8 + w.nIdStride * i], bytes[w.nValuesAt + i], nChange, text);
    SetOptionText(scene, w, i, text);
    const char* named = bSingle ? StrDef(kLabelTexts[i]) : text;
    const int64_t shown = int64_t{nChange} * 2;
    char line[kTextBytes * 2] = {};
    if (nState == 2) {
        Show(SpecialButton(scene, w, i), true);
        FormatTableText(line, sizeof line, StrDef(kSpecialText), szItemName, named);
    } else if (nState == 0 || nState == 1) {
        if (nChange > 0)
            FormatTableText(line, sizeof line, StrDef(kRaisedText), szItemName, named,
                            static_cast<int>(shown));
        else if (nChange < 0)
            FormatTableText(line, sizeof line, StrDef(kLoweredText), szItemName, named,
                            static_cast<int>(shown < 0 ? -shown : shown));
    }
    if ((nChange != 0 || nState == 1 || nState == 2) && line[0] != '\0') AddLoggedLine(scene, line);
}

void ApplyOptionResult(JFieldSceneAB& scene, const char* pMsg, const OptionWindow& w) {
    const auto msg = ReadMessage<MSG_OptionChangeResult>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const int slot = scene.m_nWorkItemSlot;
    if (slot < 0 || slot >= kBagSlotCount) return;
    const ItemInstance item = scene.OwnRecord().Bag[slot];
    char name[kTextBytes] = {};
    GetItemDisplayName(msg.nItemId, name, sizeof name);
    for (int i = 0; i < 3; ++i) Show(SpecialButton(scene, w, i), false);
    int picked = -1;
    if (!w.bFirstKind) {
        picked = scene.OptionChangeSelection(w.nPanel);
        if (picked < 0 || picked > 2) picked = -1;
    }
    uint8_t special = 0;
    for (int i = 0; i < 3; ++i) {
        if (!w.bFirstKind && i != picked) continue;
        ApplyOption(scene, w, item, name, i, msg.nChange[i], msg.nState[i], !w.bFirstKind);
        if (msg.nState[i] == 2) special = 1;
    }
    scene.m_byOptionChangeSpecial[w.nPanel - 1] = special;
    // The high flags follow the result: an option at its best value asks before the next start.
    if (w.bFirstKind) {
        scene.m_byOptionChangeHigh[w.nPair] = special;
    } else if (picked >= 0) {
        for (int32_t& flag : scene.m_nOptionChangeRowHigh[w.nPair]) flag = 0;
        scene.m_nOptionChangeRowHigh[w.nPair][picked] = msg.nState[picked] == 2 ? 1 : 0;
    }
    if (scene.m_pNoticePanel != nullptr)
        scene.m_pNoticePanel->ShowNoticeEx(StrDef(kClosingNotice), 0, 0, 3000,
                                           static_cast<int>(std::strlen(StrDef(kClosingRowText))) + 1);
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(kRequestSound);
    scene.m_nOptionChangeRequest = 0;
    if (scene.m_nOptionChangeMarkedSlot >= 0)
        scene.RefreshInventorySlot(scene.m_nOptionChangeMarkedSlot, kWorkMark);
}

}  // namespace

void JFieldSceneB::OnOptionChangeResultA(char* pMsg) {
    ApplyOptionResult(*this, pMsg, kWindowA);
}
void JFieldSceneB::OnOptionChangeResultB(char* pMsg) {
    ApplyOptionResult(*this, pMsg, kWindowB);
}
void JFieldSceneB::OnOptionChangeResultC(char* pMsg) {
    ApplyOptionResult(*this, pMsg, kWindowC);
}
void JFieldSceneB::OnOptionChangeResultD(char* pMsg) {
    ApplyOptionResult(*this, pMsg, kWindowD);
}
void JFieldSceneB::OnOptionChangeResultE(char* pMsg) {
    ApplyOptionResult(*this, pMsg, kWindowE);
}
void JFieldSceneB::OnOptionChangeResultF(char* pMsg) {
    ApplyOptionResult(*this, pMsg, kWindowF);
}
void JFieldSceneB::OnOptionChangeResultG(char* pMsg) {
    ApplyOptionResult(*this, pMsg, kWindowG);
}
void JFieldSceneB::OnOptionChangeResultH(char* pMsg) {
    ApplyOptionResult(*this, pMsg, kWindowH);
}

void JFieldSceneAB::OnItemRequestResult(char* pMsg) {
    const auto msg = ReadMessage<MSG_ItemRequestResult>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    // With no request pending (all its bytes zero) no bag slot is written.
    static constexpr PendingItemRequest kNone = {};
    const bool pending = std::memcmp(&m_PendingItemRequest, &kNone, sizeof(kNone)) != 0;
    const int slot = m_PendingItemRequest.nBagSlot;
    ItemInstance item = {};
    if (pending && slot >= 0 && slot < kBagSlotCount) {
        std::memcpy(&item, m_PendingItemRequest.Item, sizeof(m_PendingItemRequest.Item));
        std::memcpy(reinterpret_cast<uint8_t*>(&item) + sizeof(m_PendingItemRequest.Item),
                    &m_PendingItemRequest.nValue, sizeof(m_PendingItemRequest.nValue));
        OwnRecord().Bag[slot] = item;
        RefreshInventorySlot(slot, IsControlShown(29585) ? kWorkMark : 0);
    }
    if (msg.nResult == kItemRequestOpened) {
        if (m_pMsgBox != nullptr) m_pMsgBox->ShowItemRequest(0, &item, item.wItemId, 0);
        PlayFlatSound(kItemRequestSound);
    } else {
        const ItemRecord* record = game_tables::FindItem(item.wItemId);
        if (m_pNoticePanel != nullptr)
            m_pNoticePanel->ShowNotice(StrDef(kItemRequestDoneText), 1, record != nullptr ? record->sIcon : 0,
                                       3000);
        PlayFlatSound(kItemRequestDoneSound);
    }
    m_PendingItemRequest = {};
    m_bInventoryChanged = 1;
}
