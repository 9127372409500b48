// The mailbox as a player meets it: the sample client enters the world against the scripted servers
// (SDL offscreen, GL on Mesa, loopback) with the mailbox in its interface. The mail button asks for
// the list; the server's list shows its mail in the first row; a double click on the row asks for
// the mail, and the server's mail fills the reading window's sender, title and body rows. On the
// compose tab the player types a recipient and a subject, sends, and confirms the question: the
// server gets the recipient's check.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/message_types.h"
#include "field/core/field_scene.h"
#include "play_world.h"
#include "support/peer_fields.h"
#include "support/sdl_input.h"
#include "support/world_session.h"
#include "support/writers/message_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_box.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace input = test_support::sdl_input;
using K = ts::FieldControlKind;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int kMailButton = 17296;
constexpr int kMailbox = 17297;
constexpr int kComposeTab = 17300;
constexpr int kMailList = 17303;
constexpr int kPageText = 17308;
constexpr int kRecipient = 17317;
constexpr int kSubject = 17319;
constexpr int kSendButton = 17328;
constexpr int kReading = 17345;
constexpr int kSenderText = 17350;
constexpr int kTitleText = 17352;
constexpr int kBodyList = 17355;
constexpr int32_t kKey[2] = {31, 47};

// The mailbox with its two tabs, the inbox panel (list, page and count labels) and the compose panel
// (recipient, subject, body, attachments, money, send); the reading window beside it; the mail
// button at the bottom right.
std::vector<ts::FieldLayoutEntry> MailControls() {
    constexpr uint32_t kButton = 0xFF606060, kList = 0x80101010;
    constexpr int32_t kWhite = 5;
    return {
        {kMailButton, 0, K::kButton, {960, 700, 40, 20}, kButton, kWhite},
        {kMailbox, 0, K::kPanel, {0, 0, 360, 300}},
        {17299, kMailbox, K::kButton, {10, 6, 60, 20}, kButton, kWhite},
        {kComposeTab, kMailbox, K::kButton, {80, 6, 60, 20}, kButton, kWhite},
        {17301, kMailbox, K::kPanel, {0, 30, 360, 270}},
        {kMailList, 17301, K::kList, {10, 0, 344, 200}, kList, -1, 8, 8},
        {kPageText, 17301, K::kText, {10, 210, 60, 16}},
        {17310, 17301, K::kText, {80, 210, 60, 16}},
        {17311, 17301, K::kButton, {150, 210, 60, 20}, kButton, kWhite},
        {17313, kMailbox, K::kPanel, {0, 30, 360, 270}},
        {kRecipient, 17313, K::kEdit, {10, 0, 200, 16}},
        {kSubject, 17313, K::kEdit, {10, 24, 200, 16}},
        {17320, 17313, K::kMemoList, {10, 48, 300, 80}},
        {17321, 17313, K::kGrid, {10, 136, 235, 47}, 0, -1, 5, 1},
        {17325, 17313, K::kEdit, {10, 190, 100, 16}},
        {kSendButton, 17313, K::kButton, {10, 220, 60, 20}, kButton, kWhite},
        {kReading, 0, K::kPanel, {0, 0, 300, 300}},
        {kSenderText, kReading, K::kText, {10, 10, 200, 16}},
        {kTitleText, kReading, K::kText, {10, 30, 200, 16}},
        {17354, kReading, K::kText, {10, 50, 200, 16}},
        {kBodyList, kReading, K::kList, {10, 70, 280, 150}, kList, -1, 12, 12},
        {17356, kReading, K::kGrid, {10, 225, 235, 47}, 0, -1, 5, 1},
        {17358, kReading, K::kText, {10, 278, 80, 16}},
        {17359, kReading, K::kButton, {100, 278, 60, 16}, kButton, kWhite},
        {17362, kReading, K::kButton, {170, 278, 60, 16}, kButton, kWhite},
    };
}

// 0x3F18 with view kind 0 and the 693-byte mail: its key, sender, title and body ("\n" written as
// backslash and n, which the reading view splits at).
std::vector<uint8_t> MailViewMessage() {
    std::vector<uint8_t> body(20 + 693, 0);
    body[17] = 0;  // +29: the view kind
    uint8_t* mail = body.data() + 20;
    std::memcpy(mail, kKey, sizeof(kKey));
    std::memcpy(mail + 8, "Rowan", 5);
    std::memcpy(mail + 24, "Greetings", 9);
    const char* text = "Meet me at dawn.\\nBring the map.";
    std::memcpy(mail + 56, text, std::strlen(text));
    return ts::WithHead(kMsgMailView, 0, 0, body);
}

void ClickCentre(SControl* pControl, bool bDouble = false) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    input::Click(x + pControl->m_sW / 2, y + pControl->m_sH / 2, bDouble);
}

std::string TextOf(JFieldScene& world, int nId) {
    SControl* control = world.ControlById(nId);
    if (auto* text = dynamic_cast<SText*>(control)) return text->GetText();
    return "";
}

TEST(MailSession, AMailIsListedReadAndAnsweredThroughTheMailbox) {
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    session.record.money = 10000;
    WriteSessionFixtures(session.Folder(), MailControls());
    ts::ScriptedGameServer& game = session.Game();

    enum {
        kEnter,
        kAsked,
        kListed,
        kOpening,
        kRead,
        kComposing,
        kRecipientTyped,
        kSubjectFocused,
        kSubjectTyped,
        kConfirming,
        kSent,
        kDone
    } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        std::string row, page;
        std::vector<uint8_t> open;
        std::string sender, title;
        std::vector<std::string> lines;
        std::string recipient;
    } s;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        if (elapsed > kPhaseLimitMs) {
            failure = "waited too long in phase " + std::to_string(phase);
            return false;
        }
        auto* list = dynamic_cast<SListBox*>(world.ControlById(kMailList));
        SControlContainer* container = world.m_pControlContainer;
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                if (list == nullptr || world.ControlById(kMailButton) == nullptr) {
                    failure = "no mailbox";
                    return false;
                }
                ClickCentre(world.ControlById(kMailButton));
                next(kAsked);
                return true;
            case kAsked:
                if (game.CountReceived(kMsgMailList) == 0 || !world.IsControlShown(kMailbox)) return true;
                game.Send(ts::MailListMessage({{kKey[0], kKey[1], "Greetings"}}, 1));
                next(kListed);
                return true;
            case kListed: {
                if (list->m_sCount == 0 || std::string(list->GetItem(0)->GetText()).empty()) return true;
                s.row = list->GetItem(0)->GetText();
                s.page = TextOf(world, kPageText);
                int x = 0, y = 0;
                list->GetAbsolutePosition(&x, &y);
                const int row = list->m_sH / list->m_nVisibleRows;
                input::Click(x + 40, y + row / 2, true);
                next(kOpening);
                return true;
            }
            case kOpening:
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kMsgMailView) s.open = frame.plain;
                }
                if (s.open.empty()) return true;
                game.Send(MailViewMessage());
                next(kRead);
                return true;
            case kRead: {
                auto* body = dynamic_cast<SListBox*>(world.ControlById(kBodyList));
                if (body == nullptr || body->m_sCount < 2 || !world.IsControlShown(kReading)) return true;
                s.sender = TextOf(world, kSenderText);
                s.title = TextOf(world, kTitleText);
                for (int k = 0; k < body->m_sCount; ++k) s.lines.push_back(body->GetItem(k)->GetText());
                ClickCentre(world.ControlById(kComposeTab));
                next(kComposing);
                return true;
            }
            case kComposing:
                if (container->m_pFocus != world.ControlById(kRecipient)) return true;
                input::TypeText("Rowan");
                next(kRecipientTyped);
                return true;
            case kRecipientTyped:
                if (TextOf(world, kRecipient) != "Rowan") return true;
                ClickCentre(world.ControlById(kSubject));
                next(kSubjectFocused);
                return true;
            case kSubjectFocused:
                if (container->m_pFocus != world.ControlById(kSubject)) return true;
                input::TypeText("Maps");
                next(kSubjectTyped);
                return true;
            case kSubjectTyped:
                // The mailbox takes one action a second: the opened mail was the last.
                if (TextOf(world, kSubject) != "Maps" || elapsed < 1200) return true;
                ClickCentre(world.ControlById(kSendButton));
                next(kConfirming);
                return true;
            case kConfirming: {
                SMessageBox* box = world.m_pMessageBox;
                if (box == nullptr || box->m_bVisible == 0 || box->m_pYesButton == nullptr) return true;
                if (elapsed < 300) return true;
                ClickCentre(box->m_pYesButton);
                next(kSent);
                return true;
            }
            case kSent:
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kMsgMailSendResult)
                        s.recipient = reinterpret_cast<const char*>(frame.plain.data() + 12);
                }
                if (s.recipient.empty()) return true;
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");

    // The list: the server's one mail in the first row, one page.
    EXPECT_EQ(s.row, "Greetings");
    EXPECT_EQ(s.page, "1 / 1");
    // The double click asks for that mail (action 0 on position 0).
    ASSERT_EQ(s.open.size(), 32u);
    EXPECT_EQ(ts::ReadAt<int32_t>(s.open, 16), kKey[0]);
    EXPECT_EQ(ts::ReadAt<int32_t>(s.open, 20), kKey[1]);
    EXPECT_EQ(s.open[28], 0);
    EXPECT_EQ(s.open[29], 0);
    // The reading window: sender, title and the body's two rows.
    EXPECT_EQ(s.sender, "Rowan");
    EXPECT_EQ(s.title, "Greetings");
    EXPECT_EQ(s.lines, (std::vector<std::string>{"Meet me at dawn.", "Bring the map."}));
    // The confirmed mail: the recipient's check with the typed name.
    EXPECT_EQ(s.recipient, "Rowan");
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
