// The code keypad: ten digit keys that change places each time it is prepared, the typed digits
// shown masked, and the answer dialog 24656 that sends the player's choice for the item that
// opened it. The server judges the code; the keypad only shuffles, masks and answers.
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/strdef_table.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "platform/system/system.h"
#include "ui/sbutton.h"
#include "ui/scontrol.h"

namespace {
constexpr int kShufflePasses = 5;
constexpr int kKeyCount = 10;
constexpr int kMaskText = 859;
constexpr int kDisplay = 3;  // control 87 among the keypad's controls
constexpr int kAnswerPurpose = 24919;
constexpr int kAnswerTitle = 1928;
constexpr int kAnswerLines[3] = {1929, 1930, 1931};
constexpr uint32_t kAnswerLineColour = 0xFFFF8888;

}  // namespace

void JFieldSceneB::ShuffleKeypad() {
    for (int pass = 0; pass < kShufflePasses; ++pass) {
        for (int i = 0; i < kKeyCount; ++i)
            std::swap(m_KeypadPositions[i], m_KeypadPositions[platform::Rand() % kKeyCount]);
    }
    for (int k = 0; k < kKeyCount; ++k) {
        if (m_pKeypadDigits[k] != nullptr)
            m_pKeypadDigits[k]->SetPosition(static_cast<int16_t>(m_KeypadPositions[k][0]),
                                            static_cast<int16_t>(m_KeypadPositions[k][1]));
    }
}

void JFieldSceneB::UpdateMaskedCode() {
    std::string masked;
    const int count = m_nKeypadCount < 0 ? 0 : m_nKeypadCount;
    for (int i = 0; i < count; ++i) masked += StrDef(kMaskText);
    field_ui::SetText(m_pKeypadControls[kDisplay], masked.c_str());
}

void JFieldSceneB::ResetKeypad() {
    ShuffleKeypad();
    m_nKeypadCount = 0;
    std::memset(m_szKeypadCode, 0, sizeof(m_szKeypadCode));
    UpdateMaskedCode();
}

void JFieldSceneB::AnswerKeypad(int nAnswer) {
    if (nAnswer > 1) {
        control_events::OpenMessageBox(*this, kAnswerPurpose, StrDef(kAnswerTitle), StrDef(kAnswerLines[0]),
                                       kAnswerLineColour, StrDef(kAnswerLines[1]), kAnswerLineColour,
                                       StrDef(kAnswerLines[2]), kAnswerLineColour);
        return;
    }
    if (nAnswer < 0) return;
    MSG_KeypadAnswer msg{};
    msg.nItemValue = m_nKeypadItemValue;
    msg.byAnswer = static_cast<uint8_t>(nAnswer);
    SendTypedRecord(msg, kMsgKeypadAnswer);
}
