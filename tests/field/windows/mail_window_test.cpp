// The mailbox: a new mail's checks, the list's pages, deleting and attachments, and the reading
// view built from a 693-byte mail record; the requests read by the scripted peer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/mail_entry.h"
#include "data/text_tables.h"
#include "message_box_purposes_fixture.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/social_rows.h"

namespace control_events_test {
namespace {

class MailWindowTest : public PurposeTest {
protected:
    void SetUp() override {
        PurposeTest::SetUp();
        recipient = Edit(17317);
        subject = Edit(17319);
        money = Edit(17325);
        body = List(17320);
        body->m_nCapacity = 20;
        Button(17328);
        std::snprintf(Record().szName, sizeof(Record().szName), "Hero");
        Record().llMoney = 100000;
    }
    void TearDown() override {
        std::memset(g_CurseWord, 0, sizeof(g_CurseWord));
        PurposeTest::TearDown();
    }
    void Compose(const char* to, const char* title, const char* amount = "") {
        recipient->SetText(to);
        subject->SetText(title);
        money->SetText(amount);
        ForgetNotice();
        Advance(1000);
        s->AskSendMail();
    }
    void Mail(int index, int32_t a, int32_t b) {
        MailEntry entry{};
        entry.nId[0] = a;
        entry.nId[1] = b;
        std::memcpy(s->m_Mails[index], &entry, sizeof(entry));
    }
    // A 693-byte mail record with the body and money.
    std::vector<char> Record693(const char* text, int32_t nMoney = 0) {
        std::vector<char> record(693, 0);
        const int32_t key[2] = {11, 22};
        std::memcpy(record.data(), key, sizeof(key));
        std::memcpy(record.data() + 8, "Bob", 3);
        std::memcpy(record.data() + 56, text, std::min<size_t>(std::strlen(text), 512));
        std::memcpy(record.data() + 688, &nMoney, 4);
        return record;
    }

    SEditableText* recipient = nullptr;
    SEditableText* subject = nullptr;
    SEditableText* money = nullptr;
    SListBox* body = nullptr;
};

TEST_F(MailWindowTest, ANewMailIsCheckedBeforeItIsConfirmed) {
    std::snprintf(g_CurseWord[0].szWord, sizeof(g_CurseWord[0].szWord), "darn");
    const struct {
        const char* to;
        const char* title;
        const char* amount;
        const char* notice;
    } cases[] = {
        {"Bob", "Hi", "", "T1456"},       {"Bo b1", "Hi", "", "T1456"},       {"Robert", "", "", "T1457"},
        {"Robert", "darn", "", "T1497"},  {"hERO", "Hi", "", "T1485"},        {"Robert", "Hi", "-5", "T1482"},
        {"Robert", "Hi", "abc", "T1482"}, {"Robert", "Hi", "99501", "T1482"},
    };
    for (const auto& c : cases) {
        Compose(c.to, c.title, c.amount);
        EXPECT_EQ(Notice(), c.notice) << c.to << " " << c.title << " " << c.amount;
    }
    body->AddItem(new SListBoxItem("fine", 0, 0, 0, 10, 10, 0, 0, 0, 0));
    body->AddItem(new SListBoxItem("oh darn", 0, 0, 0, 10, 10, 0, 0, 0, 0));
    Compose("Robert", "Hi");
    EXPECT_EQ(Notice(), "T1497");
    EXPECT_EQ(body->m_nSelection, 1) << "the row with the curse word";
    body->Clear();
    Record().llMoney = 400;
    std::snprintf(StrDefTable[1481], kStrDefLength, "postage %%d");
    Compose("Robert", "Hi");
    EXPECT_EQ(Notice(), "postage 500");
    EXPECT_TRUE(Sent().empty());

    Record().llMoney = 100000;
    Compose("Robert", "Hi", "99500");
    EXPECT_EQ(s->MessageBoxPurpose(), 17328);
    EXPECT_EQ(recipient->m_bEnabled, 0) << "the inputs are locked";
    s->OnMessageBoxOk();
    ExpectOne(0x3F16, Body(36).Text(12, "Robert"));
}

TEST_F(MailWindowTest, EightMailsMakeOnePageAndNineTwo) {
    for (int count : {8, 9}) {
        s->m_wMailCount = static_cast<int16_t>(count);
        s->m_sMailPage = 0;
        s->StepMailPage(17307);
        s->StepMailPage(17307);
        EXPECT_EQ(s->m_sMailPage, count == 8 ? 0 : 1) << count;
    }
    s->StepMailPage(17306);
    s->StepMailPage(17306);
    EXPECT_EQ(s->m_sMailPage, 0);
}

TEST_F(MailWindowTest, ThePageShowsItsEightMailsWithTheCountAndPageLabels) {
    SListBox* list = List(17303);
    for (int k = 0; k < 8; ++k) list->AddItem(new SListBoxMailItem);
    SText* count = Text(17310, "");
    SText* page = Text(17308, "");
    MailEntry first{};
    std::memcpy(first.szTitle, "Plain", 5);
    MailEntry second{};
    std::memcpy(second.szTitle, "Signed", 6);
    std::memcpy(second.szSender, "Bob", 3);
    std::memcpy(second.szSecond, "note", 4);
    second.bMarked = 1;
    std::memcpy(s->m_Mails[8], &first, sizeof(first));
    std::memcpy(s->m_Mails[9], &second, sizeof(second));
    s->m_sMailPage = 1;
    for (const auto& [mails, label] : {std::pair{0, "2 / 1"}, {8, "2 / 1"}, {9, "2 / 2"}, {40, "2 / 4"}}) {
        s->m_wMailCount = static_cast<int16_t>(mails);
        s->RefreshMailPage();
        EXPECT_EQ(page->GetText(), std::string(label)) << mails;
        EXPECT_EQ(count->GetText(), std::to_string(mails));
    }
    auto* row0 = static_cast<SListBoxMailItem*>(list->GetItem(0));
    auto* row1 = static_cast<SListBoxMailItem*>(list->GetItem(1));
    EXPECT_EQ(std::string(row0->GetText()), "Plain");
    EXPECT_EQ(std::string(row0->m_pSubLine->GetText()), "") << "no sender, no second line";
    EXPECT_EQ(std::string(row1->GetText()), "Signed [T1454]");
    EXPECT_EQ(std::string(row1->m_pSubLine->GetText()), "Bob [T1491 : note]");
    EXPECT_EQ(std::string(static_cast<SListBoxMailItem*>(list->GetItem(2))->GetText()), "");
}

TEST_F(MailWindowTest, AMailOpensOnceASecondAndIsDeletedOnlyWhenEmpty) {
    Mail(9, 3, 4);
    s->m_sMailPage = 1;
    s->OpenMailRow(1);
    s->OpenMailRow(1);
    ExpectOne(0x3F18, Body(32).At<int32_t>(16, 3).At<int32_t>(20, 4).At<uint8_t>(28, 9).At<uint8_t>(29, 0));
    Advance(1000);
    s->OpenMailRow(2);
    EXPECT_TRUE(Sent().empty()) << "an empty entry";

    SText* shown = Text(17358, "00");
    s->m_nReadMailId[0] = 3;
    s->m_nReadMailId[1] = 4;
    s->SendMailDelete(9);
    EXPECT_EQ(Notice(), "T1505");
    shown->SetText("0");
    s->m_MailAttachments[2].wItemId = 30;
    ForgetNotice();
    s->SendMailDelete(9);
    EXPECT_EQ(Notice(), "T1505");
    s->m_MailAttachments[2].wItemId = 0;
    s->SendMailDelete(9);
    ExpectOne(0x3F18, Body(32).At<int32_t>(16, 3).At<int32_t>(20, 4).At<uint8_t>(28, 9).At<uint8_t>(29, 1));
}

TEST_F(MailWindowTest, OnlyItemsThatMayTravelAreAttached) {
    SGridBox* grid = Grid(17321);
    grid->m_nLastAction = 2;
    SCursor& cursor = *s->m_pControlContainer->m_pCursor;
    Item(80, 71);
    Item(81, 5).nCountWidth = 1;
    Item(82, 5);
    Record().Bag[1].wItemId = 80;
    Record().Bag[2].wItemId = 81;
    Record().Bag[3].wItemId = 82;
    const struct {
        int slot;
        const char* notice;
    } cases[] = {{1, "T1920"}, {2, "T1492"}};
    for (const auto& c : cases) {
        ForgetNotice();
        cursor.m_nDragKind = kContainerBag;
        cursor.m_nDragSlot = c.slot;
        s->OnMailAttachCell(0);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(cursor.m_nDragKind, kDragNothing);
    }
    cursor.m_nDragKind = kContainerBag;
    cursor.m_nDragSlot = 3;
    s->OnMailAttachCell(4);
    EXPECT_EQ(s->m_MailComposeSlots[4], 3);
    grid->m_nLastAction = 3;
    s->OnMailAttachCell(4);
    EXPECT_EQ(s->m_MailComposeSlots[4], 255);
}

TEST_F(MailWindowTest, TheReadingViewCutsTheBodyIntoRows) {
    SListBox* lines = List(17355);
    lines->m_nCapacity = 40;
    Text(17352);
    Text(17350);
    Text(17358);
    Mail(5, 11, 22);
    const struct {
        std::string text;
        int rows;
        const char* last;
    } cases[] = {
        {"a\\nb", 2, "b"},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13", 12, "12"},
        {"a\\b\nc", 2, "c"},
        {"x\\ny\\n", 2, "y"},
    };
    for (const auto& c : cases) {
        const std::vector<char> record = Record693(c.text.c_str(), 1234);
        s->ShowMailContents(record.data());
        ASSERT_EQ(lines->m_sCount, c.rows) << c.text;
        EXPECT_STREQ(lines->GetItem(c.rows - 1)->GetText(), c.last) << c.text;
    }
    EXPECT_STREQ(static_cast<SText*>(s->ControlById(17350))->GetText(), "Bob");
    EXPECT_STREQ(static_cast<SText*>(s->ControlById(17358))->GetText(), "1,234");
    MailEntry entry;
    std::memcpy(&entry, s->m_Mails[5], sizeof(entry));
    EXPECT_EQ(entry.bRead, 1);
    EXPECT_EQ(s->m_nReadMailId[1], 22);
}

}  // namespace
}  // namespace control_events_test
