// The mailbox: the list of 32 mails, the count of mails waiting (the mailbox icon), one mail's
// contents, the answers to sending, deleting and taking an attachment, and the server's close.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/options.h"
#include "data/mail_entry.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_reading.h"
#include "field/messages/message_support.h"
#include "field/windows/control_events.h"
#include "ui/smessage_panel.h"
#include "ui/tooltip_panels.h"

namespace {

using namespace field_controls;

constexpr int kMailboxTab = 17299;
constexpr int kDeleteButton = 17311;
constexpr int kComposeControls[3] = {17317, 17319, 17325};
constexpr int kSendButton = 17328;
constexpr int kReadingWindow = 17345;
constexpr int kAttachmentGrid = 17356;
constexpr int kAttachmentControl = 17362;
constexpr int kMailIcon = 17363;
constexpr int kMailRowsPerPage = 8;
constexpr int kAttachments = 5;
// The cells of the attachment grid show the items only.
constexpr int kAttachmentCellStyle = 0;
constexpr int kNewMailSound = 2152;
constexpr int kNewMailText = 1508;
constexpr int kSendFailedText = 1486;
constexpr int kTakeFailedText = 1453;
// The title's last two bytes, cleared on receipt so every title ends inside its field.
constexpr int kTitleEnd = 54;
constexpr int kAttachmentFlag = offsetof(MailEntry, bAttachment);
constexpr int kDeletions = 8;

#pragma pack(push, 1)
// Entries is raw bytes, so the whole block can be copied straight into m_Mails. With packing, 12
// bytes of header and 4 of nValue put it at 16, and its 2560 bytes end at 2576, where sCount is
// asserted to lie.
struct MSG_MailList {
    MSG_Header Header;
    int32_t nValue;
    uint8_t Entries[kMailEntryCount][sizeof(MailEntry)];
    int16_t sCount;
    uint8_t Tail[6];
};
struct MSG_MailCount {
    MSG_Header Header;
    int32_t nCount;
};
// The fixed head of a view message. For kind 0 the mail's contents follow directly at byte 32, so
// a change of this size would move the start of the contents.
struct MSG_MailView {
    MSG_Header Header;
    uint8_t Unused12[17];
    uint8_t byKind;  // +29
    uint8_t byFlag;  // +30
    uint8_t Unused31;
};
struct MSG_MailSendResult {
    MSG_Header Header;
    uint8_t Unused12[16];
    int32_t nResult;  // +28
};
// Slot i of the three arrays together describes one deletion: the mail's key, its place in the
// list and a flag. The keys fill bytes 16 to 79, the places 80 to 87 and the flags 92 to 99.
struct MSG_MailsDeleted {
    MSG_Header Header;
    uint8_t Unused12[4];
    int32_t nKeys[kDeletions][2];
    uint8_t byIndex[kDeletions];
    uint8_t Unused88[4];
    uint8_t byFlag[kDeletions];
    uint8_t Unused100[4];
};
struct MSG_AttachmentTaken {
    MSG_Header Header;
    uint8_t Unused12[4];
    int32_t nKey[2];
    uint8_t byIndex;
    uint8_t byResult;
    uint8_t Unused26[6];
};
#pragma pack(pop)
static_assert(sizeof(MSG_MailList) == 2584);
static_assert(offsetof(MSG_MailList, sCount) == 2576);
static_assert(sizeof(MSG_MailView) == 32);
static_assert(sizeof(MSG_MailSendResult) == 32);
static_assert(sizeof(MSG_MailsDeleted) == 104);
static_assert(offsetof(MSG_MailsDeleted, byIndex) == 80);
static_assert(offsetof(MSG_MailsDeleted, byFlag) == 92);
static_assert(sizeof(MSG_AttachmentTaken) == 32);

// The key is the first eight bytes of a stored mail. They are compared as bytes because the mails
// are kept as byte arrays, and pMail must point at eight or more readable bytes.
bool SameKey(const uint8_t* pMail, const int32_t (&nKey)[2]) {
    return std::memcmp(pMail, nKey, sizeof(nKey)) == 0;
}

void Enable(JFieldSceneAB& scene, int nId) {
    if (SControl* control = Find(scene, nId)) control->Enable(1);
}

// The send button and the compose controls usable again.
void ReleaseCompose(JFieldSceneAB& scene) {
    Enable(scene, kSendButton);
    for (int id : kComposeControls) Enable(scene, id);
}

void ShowNoticeOf(JFieldSceneAB& scene, int nText) {
    if (scene.m_pNoticePanel != nullptr) scene.m_pNoticePanel->ShowNotice(StrDef(nText), 0, 0, 3000);
}

}  // namespace

// Replaces the whole mailbox at once. A message shorter than the record changes nothing, so the
// former list stays on the page.
void JFieldScene::OnPacketMailList(char* pMsg) {
    const auto msg = ReadMessage<MSG_MailList>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    static_assert(sizeof(m_Mails) == sizeof(msg.Entries));
    std::memcpy(m_Mails, msg.Entries, sizeof(m_Mails));
    for (auto& mail : m_Mails) mail[kTitleEnd] = mail[kTitleEnd + 1] = 0;
    // The count is taken as sent, not worked out from the entries. OnPacketMailDeleted later
    // lowers it by one for each entry it clears.
    m_wMailCount = msg.sCount;
    RefreshMailPage();
}

void JFieldScene::OnPacketMailCount(char* pMsg) {
    const auto msg = ReadMessage<MSG_MailCount>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    SControl* icon = Find(*this, kMailIcon);
    if (icon == nullptr) return;
    Show(icon, msg.nCount != 0);
    // The count shown so far is read back from the icon's own text, so this must come before the
    // text is replaced below. Going from 2 to 3 gives the sound and notice when the option is on;
    // going from 3 to 2 just rewrites the number. Text that is no number reads as 0.
    const long shown = std::strtol(control_events::TextOf(*this, kMailIcon), nullptr, 10);
    if (shown < msg.nCount && g_Options.MailNotice != 0) {
        PlayFlatSound(kNewMailSound);
        ShowNoticeOf(*this, kNewMailText);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", msg.nCount);
    control_events::SetTextOf(*this, kMailIcon, text);
}

void JFieldScene::OnPacketMailView(char* pMsg) {
    const auto msg = ReadMessage<MSG_MailView>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg)) || Find(*this, kReadingWindow) == nullptr) return;
    // Hovered attachments are described afresh.
    TooltipStale = 1;
    switch (msg.byKind) {
        case 0:
            // The contents begin right after the 32-byte head, so the pointer is moved past it;
            // the other kinds pass on the message from its start.
            ShowMailContents(pMsg + sizeof(msg));
            return;
        case 1:
            RemoveMail(pMsg);
            return;
        case 2:
            ForwardPacket(pMsg);
            return;
        case 3:
            MarkMailRead(pMsg);
            if (msg.byFlag != 0) Show(Find(*this, kAttachmentControl), false);
            return;
        default:
            return;
    }
}

// A nonzero result continues with SendTextPost and leaves the compose controls as they are. Zero
// is the failure: it shows the notice and makes the controls usable again for another try.
void JFieldScene::OnPacketMailSendResult(char* pMsg) {
    const auto msg = ReadMessage<MSG_MailSendResult>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    if (msg.nResult != 0) {
        SendTextPost();
        return;
    }
    ShowNoticeOf(*this, kSendFailedText);
    ReleaseCompose(*this);
}

// The size must match exactly here, where the list and count handlers also accept a longer
// message.
void JFieldScene::OnPacketMailDeleted(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_MailsDeleted))) return;
    const auto msg = ReadMessage<MSG_MailsDeleted>(pMsg);
    for (int i = 0; i < kDeletions; ++i) {
        const int index = msg.byIndex[i];
        // The place is an unsigned byte, so the upper bound alone keeps it inside the list. A slot
        // with flag 0 is skipped.
        if (index >= kMailEntryCount || msg.byFlag[i] == 0) continue;
        // An all-zero key would match an entry that is already cleared and lower the count a
        // second time. A key that differs means this place holds another mail by now, which is
        // kept.
        if ((msg.nKeys[i][0] == 0 && msg.nKeys[i][1] == 0) || !SameKey(m_Mails[index], msg.nKeys[i]))
            continue;
        if (IsControlShown(kReadingWindow) &&
            std::memcmp(m_nReadMailId, msg.nKeys[i], sizeof(m_nReadMailId)) == 0)
            Show(Find(*this, kReadingWindow), false);
        if (m_wMailCount > 0) --m_wMailCount;
        // The entry is emptied in place and later mails do not move up, so the places in the
        // remaining slots still fit. A repeated slot for the same mail no longer matches its key.
        std::memset(m_Mails[index], 0, sizeof(m_Mails[index]));
    }
    // Done once after all slots, and also when none matched, so the delete button becomes usable
    // again in either case.
    RefreshMailPage();
    Enable(*this, kDeleteButton);
}

void JFieldScene::OnPacketMailAttachmentTaken(char* pMsg) {
    if (!field_messages::HasSize(pMsg, sizeof(MSG_AttachmentTaken))) return;
    const auto msg = ReadMessage<MSG_AttachmentTaken>(pMsg);
    if (msg.byResult == 0) {
        ShowNoticeOf(*this, kTakeFailedText);
        return;
    }
    // An answer for a mail other than the one last opened is dropped, since the attachments held
    // here belong to that mail. The index must be 0 to 4 before it is used for writing.
    if (std::memcmp(m_nReadMailId, msg.nKey, sizeof(m_nReadMailId)) != 0 || msg.byIndex >= kAttachments)
        return;
    // A mail whose attachment was taken can no longer be sent back.
    Show(Find(*this, kAttachmentControl), false);
    m_MailAttachments[msg.byIndex] = ItemInstance{};
    SControl* grid = Find(*this, kAttachmentGrid);
    // The grid is emptied and filled again from the array. Items keep their places: taking the
    // second of three leaves cells 0 and 2 filled.
    item_cells::ClearGrid(grid);
    bool remaining = false;
    for (int k = 0; k < kAttachments; ++k) {
        if (!item_cells::IsItem(m_MailAttachments[k].wItemId)) continue;
        item_cells::PutItemCell(grid, k, 0, m_MailAttachments, k, kAttachmentCellStyle);
        remaining = true;
    }
    if (remaining) return;
    // With the last attachment gone, the mail's entry is looked for among the eight rows of the
    // current page; page 2 covers entries 16 to 23. The bounds check skips rows that fall outside
    // the list.
    for (int row = 0; row < kMailRowsPerPage; ++row) {
        const int entry = m_sMailPage * kMailRowsPerPage + row;
        if (entry < 0 || entry >= kMailEntryCount || !SameKey(m_Mails[entry], msg.nKey)) continue;
        m_Mails[entry][kAttachmentFlag] = 0;
        RefreshMailPage();
        break;
    }
}

void JFieldScene::OnPacketMailClosed(char* pMsg) {
    if (!Reaches(ReadMessage<MSG_Header>(pMsg), sizeof(MSG_Header))) return;
    ReleaseCompose(*this);
    OnControlEvent(kMailboxTab, 0);
}
