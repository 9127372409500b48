// The mailbox window (17297): its inbox and compose tabs, the list's pages, opening, deleting and
// taking the money of a mail, the attachments of the reading view and of a new mail, the checks of
// a new mail before it is confirmed, and the reading view (17345) that shows one mail's contents.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/game_clock.h"
#include "base/message_types.h"
#include "data/character_record.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/mail_entry.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/item_cells.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "platform/text/code_page.h"
#include "ui/item_rows.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/social_rows.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr int kMailboxWindow = 17297;
constexpr int kReadingWindow = 17345;
constexpr int kSenderText = 17350;
constexpr int kTitleText = 17352;
constexpr int kThirdText = 17354;
constexpr int kBodyList = 17355;
constexpr int kAttachmentGrid = 17356;
constexpr int kMoneyText = 17358;
constexpr int kTakeMoneyButton = 17359;
constexpr int kDeleteButton = 17311;
constexpr int kReplyButton = 17362;
constexpr int kRecipientInput = 17317;
constexpr int kSubjectInput = 17319;
constexpr int kComposeBody = 17320;
constexpr int kComposeGrid = 17321;
constexpr int kMoneyInput = 17325;
constexpr int kSendButton = 17328;
constexpr int kSidePanel = 17363;
// While either of these is visible, switching to the compose tab hides the side panel.
constexpr int kTradeWindows[] = {9729, 9809};
constexpr int kBodyLines = 12;
constexpr int kAttachments = 5;
constexpr int kRowsPerPage = 8;
// Zero-based, so there are four pages of eight rows, which cover the 32 entries.
constexpr int kLastMailPage = 3;
constexpr int kMailList = 17303;
constexpr int kMailPageText = 17308;
constexpr int kMailCountText = 17310;
constexpr DWORD kRepeatGuard = 1000;
// One past the last list index; requests carry it as the position of a mail that the list does not
// hold.
constexpr int kNotInList = kMailEntryCount;
constexpr int64_t kPostage = 500;
constexpr int64_t kMoneyCap = 200000000;
constexpr int kGridDrop = 2;
constexpr int kGridRightPress = 3;
constexpr int kBagStyle = 1;
// Marks a free compose cell. The cells hold bag slot numbers in one byte, so a real slot must
// never reach 255.
constexpr uint8_t kNoCell = 255;
constexpr int kNoMailKind = 71;

// The mail record of a view message (from its byte 32), 693 bytes.
#pragma pack(push, 1)
struct MailRecord {
    int32_t nKey[2];
    char szSender[16];
    char szTitle[32];
    char szBody[512];
    char szThird[20];
    ItemInstance Attachments[kAttachments];
    int32_t nMoney;
    uint8_t bReply;
};
#pragma pack(pop)
// ShowMailContents copies the raw message bytes over this struct, so the packing and these offsets
// must match the message exactly. The five attachments take bytes 588 to 687, 20 bytes each, which
// puts the money at 688.
static_assert(offsetof(MailRecord, szSender) == 8);
static_assert(offsetof(MailRecord, szTitle) == 24);
static_assert(offsetof(MailRecord, szBody) == 56);
static_assert(offsetof(MailRecord, szThird) == 568);
static_assert(offsetof(MailRecord, Attachments) == 588);
static_assert(offsetof(MailRecord, nMoney) == 688);
static_assert(offsetof(MailRecord, bReply) == 692);
static_assert(sizeof(MailRecord) == 693);

// A text field of the record, terminated within its bytes.
template <size_t N>
void FieldText(const char (&field)[N], char (&szOut)[N + 1]) {
    // The source may fill all N bytes without a terminator, so the output has one byte more. Both
    // sizes come from the same N, and a buffer of another size does not compile.
    std::memcpy(szOut, field, N);
    szOut[N] = '\0';
}

// Returns a copy, so a changed entry has to be copied back into m_Mails. The index is not checked
// here; callers keep it within 0 to kMailEntryCount - 1.
MailEntry EntryAt(const S& s, int nIndex) {
    MailEntry entry;
    std::memcpy(&entry, s.m_Mails[nIndex], sizeof(entry));
    return entry;
}

bool LeadByte(char c) {
    return platform::text::IsLeadByte(platform::text::ActiveCodePage(), static_cast<uint8_t>(c));
}

// The buffer holds a whole 512-byte body as one line; anything longer would be cut. A null list
// drops the line.
void AddBodyLine(SListBox* pList, const char* szStart, size_t nLength) {
    char line[513];
    const size_t n = std::min(nLength, sizeof(line) - 1);
    std::memcpy(line, szStart, n);
    line[n] = '\0';
    if (pList != nullptr) pList->AddItem(new SListBoxItem(line, 0xFF341C0C, 0, 0, 300, 16, 0, 0, 0, 0));
}

// The body cut into at most 12 lines: at each backslash followed by "n" when it holds such a
// pair, else at line feeds; a backslash that is the trail byte of a double-byte character never
// separates. A non-empty rest after the last separator is the last line.
void FillBody(SListBox* pList, const char* szBody) {
    const size_t length = std::strlen(szBody);
    // The first pass settles which separator applies to the whole body. One backslash pair
    // anywhere turns line feeds into ordinary text.
    bool pairs = false;
    for (size_t i = 0; i + 1 < length && !pairs; ++i) {
        // Skips the trail byte too, since in some double-byte code pages it can have the same
        // value as a backslash.
        if (LeadByte(szBody[i])) {
            ++i;
            continue;
        }
        pairs = szBody[i] == '\\' && szBody[i + 1] == 'n';
    }
    int lines = 0;
    size_t start = 0;
    for (size_t i = 0; i < length && lines < kBodyLines; ++i) {
        if (LeadByte(szBody[i])) {
            ++i;
            continue;
        }
        size_t separator = 0;
        if (pairs && szBody[i] == '\\' && i + 1 < length && szBody[i + 1] == 'n') separator = 2;
        if (!pairs && szBody[i] == '\n') separator = 1;
        if (separator == 0) continue;
        // For ab, a backslash pair, then cd, the pair is found at i = 2: the line gets 2 bytes,
        // start becomes 4 and i becomes 3, which the loop raises to 4. Two separators in a row
        // give an empty line.
        AddBodyLine(pList, szBody + start, i - start);
        ++lines;
        start = i + separator;
        i += separator - 1;
    }
    // Text beyond the twelfth line is dropped. A body that ends in a separator leaves start equal
    // to length and gets no empty last line.
    if (lines < kBodyLines && start < length) AddBodyLine(pList, szBody + start, length - start);
}

// A control that does not exist counts as hidden.
bool Shown(S& s, int nId) {
    const SControl* control = s.ControlById(nId);
    return control != nullptr && control->m_bVisible != 0;
}

void EnableId(S& s, int nId, bool bEnabled) {
    if (SControl* control = s.ControlById(nId)) control->Enable(bEnabled ? 1 : 0);
}

SCursor* Cursor(S& s) {
    return s.m_pControlContainer != nullptr ? s.m_pControlContainer->m_pCursor : nullptr;
}

// A missing grid gives 0, which matches neither the drop nor the right-press action.
int GridAction(S& s, int nGridId) {
    const auto* grid = dynamic_cast<const SGridBox*>(s.ControlById(nGridId));
    return grid != nullptr ? grid->m_nLastAction : 0;
}

// The position of the open mail in the list; 32 when the list does not hold it.
int OpenMailPosition(const S& s) {
    // Both halves of the id must match, and the first matching entry wins.
    for (int i = 0; i < kMailEntryCount; ++i) {
        const MailEntry entry = EntryAt(s, i);
        if (entry.nId[0] == s.m_nReadMailId[0] && entry.nId[1] == s.m_nReadMailId[1]) return i;
    }
    return kNotInList;
}

void SendMailAction(const int32_t (&nKey)[2], int nPosition, int nAction) {
    const int position = nPosition >= 0 && nPosition < kMailEntryCount ? nPosition : kNotInList;
    MSG_MailViewRequest msg{};
    msg.nKey[0] = nKey[0];
    msg.nKey[1] = nKey[1];
    msg.byPosition = static_cast<uint8_t>(position);
    msg.byAction = static_cast<uint8_t>(nAction);
    SendTypedRecord(msg, kMsgMailView);
}

// Looks at the attachments that ShowMailContents stored for the open mail, not at those of a new
// mail.
bool HoldsAttachment(const S& s) {
    for (const ItemInstance& item : s.m_MailAttachments) {
        if (item_cells::IsItem(item.wItemId)) return true;
    }
    return false;
}

// Each check that fails focuses its input and shows its notice.
bool Refuse(S& s, int nFocusId, int nText) {
    // Returns true so that AskSendMail can return the call directly: it converts to 1, the same
    // result as its other paths.
    FocusId(s, nFocusId);
    s.ShowNoticeText(nText);
    return true;
}

// The notice that keeps an item out of a new mail; 0 when it may be attached.
int AttachRefusal(const ItemRecord& record) {
    // The first matching rule picks the notice, so the order matters for an item that breaks
    // several.
    if (record.sKind == kNoMailKind) return 1920;
    if (record.byField393 != 0) return 854;
    if (record.nCountWidth != 0) return 1492;
    if (record.byMoveValue == 1) return 1537;
    return 0;
}

// Folds just the bytes A to Z and compares the others as they are, so the result does not depend
// on the locale. Names of different length differ at the shorter one's terminator.
bool SameNameIgnoringAsciiCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        auto ca = static_cast<unsigned char>(*a);
        auto cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
}

}  // namespace

void JFieldSceneB::ShowMailContents(const char* pRecord) {
    if (pRecord == nullptr || ControlById(kTitleText) == nullptr) return;
    MailRecord mail;
    std::memcpy(&mail, pRecord, sizeof(mail));

    SControl* reading = ControlById(kReadingWindow);
    SControl* mailbox = ControlById(kMailboxWindow);
    if (reading != nullptr) reading->Show(1);
    if (reading != nullptr && mailbox != nullptr) {
        const field_ui::Screen screen = field_ui::CurrentScreen();
        const int x = (screen.W - mailbox->m_sW - reading->m_sW) / 2;
        mailbox->SetPosition(static_cast<int16_t>(x), static_cast<int16_t>((screen.H - mailbox->m_sH) / 2));
        reading->SetPosition(static_cast<int16_t>(x + mailbox->m_sW), mailbox->m_sY);
    }

    char sender[sizeof(mail.szSender) + 1];
    char title[sizeof(mail.szTitle) + 1];
    char third[sizeof(mail.szThird) + 1];
    char body[sizeof(mail.szBody) + 1];
    FieldText(mail.szSender, sender);
    FieldText(mail.szTitle, title);
    FieldText(mail.szThird, third);
    FieldText(mail.szBody, body);
    SetTextOf(*this, kSenderText, sender);
    SetTextOf(*this, kTitleText, title);
    SetTextOf(*this, kThirdText, third);
    std::memcpy(m_nReadMailId, mail.nKey, sizeof(m_nReadMailId));
    SListBox* lines = ListById(*this, kBodyList);
    if (lines != nullptr) lines->Clear();
    FillBody(lines, body);

    SControl* grid = ControlById(kAttachmentGrid);
    item_cells::ClearGrid(grid);
    for (int k = 0; k < kAttachments; ++k) {
        m_MailAttachments[k] = mail.Attachments[k];
        if (item_cells::IsItem(m_MailAttachments[k].wItemId))
            item_cells::PutItemCell(grid, k, 0, m_MailAttachments, k, kBagStyle);
    }

    m_nReadMailMoney = mail.nMoney;
    char money[40];
    FormatGroupedNumber(money, sizeof(money), mail.nMoney);
    SetTextOf(*this, kMoneyText, money);

    for (int i = 0; i < kMailEntryCount; ++i) {
        MailEntry entry = EntryAt(*this, i);
        if (entry.nId[0] != mail.nKey[0] || entry.nId[1] != mail.nKey[1]) continue;
        entry.bRead = 1;
        std::memcpy(m_Mails[i], &entry, sizeof(entry));
    }
    if (SControl* reply = ControlById(kReplyButton)) reply->Show(mail.bReply != 0 ? 1 : 0);
    RefreshMailPage();
}

void JFieldSceneAB::OnMailboxTabs(int nTabId) {
    SControl** c = m_pMailControls;
    if (nTabId == 17299) {
        // In these event modes the switch to the inbox is refused before anything changes, so the
        // current tab stays as it is.
        if (m_cEventMode10AA >= 0 && m_cEventMode10AA <= 2) {
            ShowNoticeText(1011);
            return;
        }
        field_ui::Show(c[0], 1);
        field_ui::Hide(c[4]);
        m_nMailSelection = -1;
        m_byMailValue = kNoCell;
        SetTabButtonLook(m_pMailTabs[0], 1);
        SetTabButtonLook(m_pMailTabs[1], 0);
        return;
    }
    if (nTabId != 17300 && nTabId != 17329) return;
    if (std::any_of(std::begin(kTradeWindows), std::end(kTradeWindows),
                    [this](int id) { return Shown(*this, id); }))
        Hide(*this, kSidePanel);
    field_ui::Hide(c[0]);
    field_ui::Show(c[4], 1);
    SetTabButtonLook(m_pMailTabs[0], 0);
    SetTabButtonLook(m_pMailTabs[1], 1);
    item_cells::ClearGrid(ControlById(kComposeGrid));
    // Takes the mark off each bag slot that OnMailAttachCell had attached. The slot number is
    // needed for that, so it is cleared afterwards.
    for (uint8_t& slot : m_MailComposeSlots) {
        if (slot != kNoCell) RefreshInventorySlot(slot, 0);
        slot = kNoCell;
    }
    m_nMailSelection = -1;
    m_byMailValue = kNoCell;
    // AskSendMail disables these inputs and the send button; opening the compose tab empties the
    // inputs and enables them all again.
    for (int id : {kRecipientInput, kSubjectInput, kMoneyInput}) {
        SetTextOf(*this, id, "");
        EnableId(*this, id, true);
    }
    if (SListBox* body = ListById(*this, kComposeBody)) body->Clear();
    EnableId(*this, kSendButton, true);
    FocusId(*this, kRecipientInput);
}

int JFieldSceneAB::OpenMailRow(int nRow) {
    if (nRow < 0 || nRow >= kRowsPerPage) return 1;
    const DWORD now = GameTime();
    // Zero means no earlier request. The unsigned difference stays right when the clock wraps, and
    // AskSendMail shares this time, so opening and sending hold each other off.
    if (m_dwMailActionTime != 0 && now - m_dwMailActionTime < kRepeatGuard) return 1;
    // Row 3 of page 2 is entry 2 * 8 + 3 = 19.
    const int position = m_sMailPage * kRowsPerPage + nRow;
    if (position < 0 || position >= kMailEntryCount) return 1;
    const MailEntry entry = EntryAt(*this, position);
    // An all-zero id marks an empty entry, so there is nothing to request.
    if (entry.nId[0] == 0 && entry.nId[1] == 0) return 1;
    SendMailAction(entry.nId, position, 0);
    // Set after the request goes out, so a click on an empty row does not restart the guard.
    m_dwMailActionTime = field_rules::RunningTime(now);
    return 1;
}

void JFieldSceneAB::RefreshMailPage() {
    SListBox* list = ListById(*this, kMailList);
    if (list == nullptr) return;
    MailEntry entries[kMailEntryCount];
    static_assert(sizeof(entries) == sizeof(m_Mails));
    std::memcpy(entries, m_Mails, sizeof(entries));
    // Limits the page for display and leaves m_sMailPage itself unchanged.
    const int page = std::clamp<int>(m_sMailPage, 0, kLastMailPage);
    for (int row = 0; row < kRowsPerPage && row < list->m_sCount; ++row) {
        if (auto* item = dynamic_cast<SListBoxMailItem*>(list->GetItem(row)))
            item->SetMail(entries, page * kRowsPerPage + row);
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%d", m_wMailCount);
    SetTextOf(*this, kMailCountText, text);
    // Rounds up: 17 mails give 24 / 8 = 3 pages. An empty box still shows one page, and more than
    // 32 mails show four.
    const int pages = std::clamp((m_wMailCount + kRowsPerPage - 1) / kRowsPerPage, 1, kLastMailPage + 1);
    std::snprintf(text, sizeof(text), "%d / %d", page + 1, pages);
    SetTextOf(*this, kMailPageText, text);
}

int JFieldSceneAB::StepMailPage(int nControlId) {
    if (nControlId == 17306) {
        if (m_sMailPage > 0) --m_sMailPage;
    } else if (nControlId == 17307) {
        const int count = m_wMailCount;
        // The last page as a zero-based number. 17 mails give 2; 16 give 2, lowered to 1 because
        // no row is left over; none give -1, raised to 0. With 40 mails the quotient is held at 4
        // and then clamped to 3.
        int last = std::min(count / kRowsPerPage, 4);
        if (count % kRowsPerPage == 0 && count <= kMailEntryCount) --last;
        last = std::clamp(last, 0, 3);
        if (m_sMailPage < last) ++m_sMailPage;
    } else {
        return 1;
    }
    RefreshMailPage();
    return 1;
}

// Refuses while the open mail still holds an item or money. The key comes from the open mail, and
// the caller supplies just the list position.
int JFieldSceneAB::SendMailDelete(int nPosition) {
    if (HoldsAttachment(*this) || std::strcmp(TextOf(*this, kMoneyText), "0") != 0) {
        ShowNoticeText(1505);
        return 1;
    }
    // Disabled before sending, so a second press does not repeat the request.
    EnableId(*this, kDeleteButton, false);
    SendMailAction(m_nReadMailId, nPosition, 1);
    return 1;
}

void JFieldSceneAB::SendMailTakeMoney() {
    if (std::strcmp(TextOf(*this, kMoneyText), "0") == 0) return;
    EnableId(*this, kTakeMoneyButton, false);
    SendMailAction(m_nReadMailId, OpenMailPosition(*this), 3);
}

int JFieldSceneAB::AskTakeMailItem(int nCell) {
    if (nCell < 0 || nCell >= kAttachments || !Shown(*this, kReadingWindow)) return 1;
    const ItemInstance& item = m_MailAttachments[nCell];
    if (!item_cells::IsItem(item.wItemId)) return 1;
    // Room in the bag is checked before the question is asked; a negative result means there is no
    // empty slot.
    if (BASE_FindEmptyInvenSlot(&OwnRecord()) < 0) {
        ShowNoticeText(998);
        return 1;
    }
    char name[kStrDefLength];
    GetItemDisplayName(item.wItemId, name, sizeof(name));
    // The pending question gets its own copy of the key, which stays the same if m_nReadMailId
    // changes while the box is open.
    std::memcpy(m_nPendingMailKeys, m_nReadMailId, sizeof(m_nPendingMailKeys));
    OpenMessageBox(*this, 17356, StrDef(1452), name);
    // Carries the attachment's cell to the answer, so it has to be set once the box exists.
    if (m_pMessageBox != nullptr) m_pMessageBox->m_nValue = nCell;
    return 1;
}

// Handles the compose grid's last action on one cell: a drop attaches a bag item, a right press
// detaches it. The item itself stays in the bag; the cell just remembers its slot, which is marked
// cyan meanwhile.
int JFieldSceneAB::OnMailAttachCell(int nCell) {
    if (nCell < 0 || nCell >= kAttachments) return 1;
    SCursor* cursor = Cursor(*this);
    const int action = GridAction(*this, kComposeGrid);
    SControl* grid = ControlById(kComposeGrid);
    if (action == kGridDoubleClick && m_pInventoryWnd != nullptr && m_pInventoryWnd->m_bVisible == 0)
        m_pInventoryWnd->Show(1);
    uint8_t& cell = m_MailComposeSlots[nCell];
    // Without a cursor the slot is -1 and fails the range test below.
    const int slot = cursor != nullptr ? cursor->m_nDragSlot : -1;
    if (action == kGridDrop && cursor != nullptr && cursor->m_nDragKind == kContainerBag && slot >= 0 &&
        slot < kBagSlotCount) {
        const ItemInstance& item = OwnRecord().Bag[slot];
        const ItemRecord* record = game_tables::FindItem(item.wItemId);
        // Keeps one bag slot from being attached in two cells.
        const bool attached = std::find(std::begin(m_MailComposeSlots), std::end(m_MailComposeSlots), slot) !=
                              std::end(m_MailComposeSlots);
        // An item already attached or without a record gets no notice; the next branch then leaves
        // it out silently.
        const int refusal = attached || record == nullptr ? 0 : AttachRefusal(*record);
        if (refusal != 0) {
            ShowNoticeText(refusal);
        } else if (!attached && record != nullptr && cell == kNoCell) {
            item_cells::PutItemCell(grid, nCell, 0, OwnRecord().Bag, slot, kBagStyle);
            cell = static_cast<uint8_t>(slot);
            RefreshInventorySlot(slot, kMarkCyan);
        }
    } else if (action == kGridRightPress && cell != kNoCell) {
        // Static, so the pointer given to the grid stays valid after this call returns.
        static const ItemInstance kNone = {};
        item_cells::PutItemCell(grid, nCell, 0, &kNone, 0, kBagStyle);
        // Needs the slot number, so the mark is removed before the cell is freed.
        RefreshInventorySlot(cell, 0);
        cell = kNoCell;
    }
    // Past the range check, the drag ends on every path, including a refused drop.
    if (cursor != nullptr) cursor->StopDragging();
    return 1;
}

int JFieldSceneAB::AskSendMail() {
    if (ControlById(kRecipientInput) == nullptr) return 1;
    const DWORD now = GameTime();
    if (m_dwMailActionTime != 0 && now - m_dwMailActionTime < kRepeatGuard) return 1;
    // Set before the checks, so an attempt that fails one of them also starts the guard.
    m_dwMailActionTime = field_rules::RunningTime(now);

    // Room for 16 and 32 bytes plus the terminator, the widths of the sender and title fields in a
    // mail record; longer input is cut.
    char recipient[17] = {};
    char subject[33] = {};
    std::snprintf(recipient, sizeof(recipient), "%s", TextOf(*this, kRecipientInput));
    std::snprintf(subject, sizeof(subject), "%s", TextOf(*this, kSubjectInput));
    // The length counts bytes, so two double-byte characters are enough.
    if (std::strlen(recipient) < 4 || std::strchr(recipient, ' ') != nullptr)
        return Refuse(*this, kRecipientInput, 1456);
    if (subject[0] == '\0') return Refuse(*this, kSubjectInput, 1457);
    if (ContainsCurseWord(subject) != 0) return Refuse(*this, kSubjectInput, 1497);
    // The extra zero byte terminates a name that fills its whole field.
    char own[sizeof(OwnRecord().szName) + 1] = {};
    std::memcpy(own, OwnRecord().szName, sizeof(OwnRecord().szName));
    if (SameNameIgnoringAsciiCase(recipient, own)) return Refuse(*this, kRecipientInput, 1485);
    if (SListBox* body = ListById(*this, kComposeBody)) {
        for (int row = 0; row < body->m_sCount; ++row) {
            SListBoxItem* line = body->GetItem(row);
            if (line == nullptr || ContainsCurseWord(line->GetText()) == 0) continue;
            // Selects the offending line, so the player sees which one was refused.
            body->SetSelection(row);
            Focus(*this, body);
            ShowNoticeText(1497);
            return 1;
        }
    }
    const int64_t money = OwnRecord().llMoney;
    char text[kStrDefLength * 2];
    // Must come before the bound below, which would otherwise be negative.
    if (money < kPostage) {
        FormatTableText(text, sizeof(text), StrDef(1481), static_cast<int>(kPostage));
        ShowNoticeLine(*this, text);
        return 1;
    }
    const char* typed = TextOf(*this, kMoneyInput);
    int64_t amount = 0;
    // The postage is set aside first: with 10000 the most that can be sent is 9500, and with
    // 300000000 the cap of 200000000 applies.
    const int64_t bound = std::min(money - kPostage, kMoneyCap);
    // An empty input passes as no money; text that is not a number is refused like an amount out
    // of range.
    if (typed[0] != '\0' && (!ReadDecimal(typed, &amount) || amount < 0 || amount > bound)) {
        char grouped[40];
        FormatGroupedNumber(grouped, sizeof(grouped), bound);
        FormatTableText(text, sizeof(text), StrDef(1482), grouped);
        FocusId(*this, kMoneyInput);
        ShowNoticeLine(*this, text);
        return 1;
    }
    // Locks the inputs while the confirmation is open, so the values just checked cannot be edited
    // behind it.
    EnableId(*this, kSendButton, false);
    for (int id : {kRecipientInput, kSubjectInput, kMoneyInput}) EnableId(*this, id, false);
    char caption[kStrDefLength * 2];
    FormatTableText(caption, sizeof(caption), StrDef(1503), recipient);
    FormatTableText(text, sizeof(text), StrDef(1504), static_cast<int>(kPostage));
    OpenMessageBox(*this, 17328, caption, text);
    return 1;
}
