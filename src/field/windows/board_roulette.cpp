// The board window's try: when the roulette over list 19712 has counted its seconds down, the row
// it stopped on shows a miss (three tries in all), a hit or the end of the game, as the board
// message set them beforehand.
#include <cstdio>

#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/message_support.h"
#include "field/ui/interface_binding.h"
#include "platform/system/system.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/stext.h"
#include "ui/text_rows.h"

namespace {

using S = JFieldSceneAB;

constexpr int kTryLimit = 3;
constexpr int kStoppedRow = 2;
constexpr uint32_t kGlowOff = 0x00FFFFFF;
constexpr uint32_t kButtonCaption = 0xAAAAAAAA;
constexpr int kMissSound = 2241;
constexpr int kHitSound = 2242;
constexpr int kEndSound = 2243;

// The board's controls among its members.
constexpr int kDigits = 1;  // 19746
constexpr int kResult = 2;  // 19747
constexpr int kTries = 3;   // 19753

void Captions(S& s, const char* szFirst, const char* szSecond, const char* szThird) {
    const char* texts[3] = {szFirst, szSecond, szThird};
    for (int k = 0; k < 3; ++k)
        std::snprintf(s.m_szBoardCaptions[k], sizeof(s.m_szBoardCaptions[k]), "%s", texts[k]);
}

void PictureFrames(S& s, int nFrame) {
    field_ui::SetFrame(s.m_pBoardPieces[0], nFrame);  // 19732
    field_ui::SetFrame(s.m_pBoardPieces[3], nFrame);  // 19735
}

void ShowResult(S& s, int nFrame, int nSound) {
    SControl* result = s.m_pBoardControls[kResult];
    field_ui::SetFrame(result, nFrame);
    field_ui::Show(result, 1);
    field_controls::PlayFlatSound(nSound);
}

// The row of the strip the roulette stopped on: the third of the page.
SListBoxImageItem* StoppedRow(S& s) {
    SListBox* strip = s.m_pBoardStrip;
    if (strip == nullptr) return nullptr;
    return dynamic_cast<SListBoxImageItem*>(strip->GetItem(strip->m_nTopIndex + kStoppedRow));
}

}  // namespace

void JFieldSceneAB::OnBoardTryResult() {
    SListBoxImageItem* row = StoppedRow(*this);
    if (row == nullptr || row->m_sItemId != m_BoardState[kBoardExpectedRow]) return;
    int32_t& tries = m_BoardState2[kBoardTries];
    if (tries >= kTryLimit) return;

    field_ui::Hide(m_pBoardControls[kDigits]);
    // Row k of the frames holds 19741 + k, 19743 + k, 19748 + k and 19750 + k: the first row's
    // panels go back to frame 3, the second row's take the stored frames.
    SControl* const* first = m_pBoardFrames[0];
    SControl* const* second = m_pBoardFrames[1];
    field_ui::SetColour(first[2], kGlowOff);                          // 19748
    field_ui::SetColour(second[2], kGlowOff);                         // 19749
    field_ui::SetFrame(second[0], m_BoardState[kBoardStoredFrameA]);  // 19742
    field_ui::SetFrame(second[1], m_BoardState[kBoardStoredFrameB]);  // 19744
    field_ui::SetFrame(first[0], 3);                                  // 19741
    field_ui::SetFrame(first[1], 3);                                  // 19743
    m_BoardState[kBoardStoredFrameA] = m_BoardState[kBoardStoredFrameB] = -1;
    m_BoardState[kBoardValueA] = m_BoardState[kBoardValueB] = 0;
    char text[kStrDefLength * 2];
    if (m_BoardState[kBoardRowCount] > 0) {
        std::snprintf(text, sizeof(text), "%d", m_BoardState[kBoardRowCount]);
        row->SetText(text);
    }
    for (SControl* button : m_pBoardButtons2) {
        if (auto* b = dynamic_cast<SButton*>(button)) b->SetEnabled(1, kButtonCaption);
    }

    const int outcome = m_BoardState[kBoardOutcome];
    if (outcome == 0) {
        ShowResult(*this, 2, kMissSound);
        ++tries;
        const bool last = tries >= kTryLimit;
        FormatTableText(text, sizeof(text), StrDef(1579), tries);
        Captions(*this, text, StrDef(last ? 1585 : 1580), last ? "" : StrDef(1581));
        FormatTableText(text, sizeof(text), StrDef(1592), tries);
        field_ui::SetText(m_pBoardControls[kTries], text);
        field_ui::Show(m_pBoardButtons[2], 1);  // 19722
        field_ui::Show(m_pBoardButtons[3], 1);  // 19723
        PictureFrames(*this, 3 + platform::Rand() % 3);
        if (last) {
            field_ui::Hide(m_pBoardButtons[2]);
            field_ui::Place(m_pBoardButtons[3], 74, 113);
        }
    } else if (outcome == 1) {
        for (SControl* button : m_pBoardButtons2) {
            if (auto* b = dynamic_cast<SButton*>(button)) b->SetEnabled(0, 0);
        }
        ShowResult(*this, 0, kHitSound);
        Captions(*this, StrDef(1584), StrDef(1585), "");
        field_ui::Place(m_pBoardButtons[3], 74, 113);
        field_ui::Show(m_pBoardButtons[3], 1);
        PictureFrames(*this, 8);
    } else {
        row->m_sItemId = -1;
        ShowResult(*this, 1, kEndSound);
        Captions(*this, StrDef(1582), StrDef(1583), "");
        field_ui::Show(m_pBoardButtons[1], 1);  // 19721
        PictureFrames(*this, 4);
    }
}
