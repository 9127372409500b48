// The player menu on a character or a name: who gets no menu, the options laid out 16 pixels apart,
// a menu with nothing to offer staying closed, and the options' requests (the party invitation by
// name, the challenge with its 3000 ms guard).
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "field/messages/item_fixture.h"
#include "support/peer_fields.h"
#include "ui/smessage_box.h"
#include "ui/smessage_panel.h"

namespace field_social_test {
namespace {

using field_messages_test::ItemTest;

// The order is that of the menu from top to bottom. The layout test takes an option's index among
// the visible ones as its line, so a new id must be put at its place in the menu.
constexpr int kOptions[] = {12546, 12547, 12548, 12549, 12550, 12551, 12552,
                            12553, 12554, 12561, 25104, 12562, 24750, 25089};

// The own character is named "Me" and character 7 "Seven", alive with 50 points. The menu and its
// options start hidden, so what is visible afterwards was shown by the call under test.
class PlayerMenuTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        menu = AddControl(NewPanel(), 12545);
        menu->Show(0);
        AddText(12560);
        for (int id : kOptions) AddControl(NewPanel(), id)->Show(0);
        AddControl(NewPanel(), 10810)->Show(0);
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        box->Show(0);
        world->m_pMessageBox = box;
        std::snprintf(Record().szName, sizeof(Record().szName), "Me");
        Spawn(Near(7));
        other = Find(7);
        ASSERT_NE(other, nullptr);
        other->SetName("Seven", 0xFFFFFFFF, 0);
        other->m_nHP = 50;
    }
    // Lists the visible options in the order of kOptions. Every id there must have a control, as
    // the lookup is used unchecked.
    std::vector<int> Visible() {
        std::vector<int> ids;
        for (int id : kOptions) {
            if (world->ControlById(id)->m_bVisible != 0) ids.push_back(id);
        }
        return ids;
    }

    SPanel* menu = nullptr;
    SMessageBox* box = nullptr;
    JHuman* other = nullptr;
};

TEST_F(PlayerMenuTest, DeadPlayersNpcsAndTheOwnCharacterGetNoMenuAndObserverModeAnswersOne) {
    // No points left means dead, and a dead player gets no menu.
    other->m_nHP = 0;
    EXPECT_EQ(world->OpenPlayerContextMenu(10, 10, other, nullptr), 0);
    EXPECT_EQ(world->OpenPlayerContextMenu(10, 10, own, nullptr), 0);
    // Id 3000 counts as an NPC. It is given points so that its refusal cannot come from being
    // dead.
    Spawn(Near(3000));
    Find(3000)->m_nHP = 10;
    EXPECT_EQ(world->OpenPlayerContextMenu(10, 10, Find(3000), nullptr), 0);
    EXPECT_EQ(world->OpenPlayerContextMenu(10, 10, nullptr, nullptr), 0);
    other->m_nHP = 50;
    g_bObserverMode = 1;
    // The answer 1 does not mean that a menu opened: in observer mode the menu stays hidden.
    EXPECT_EQ(world->OpenPlayerContextMenu(10, 10, other, nullptr), 1);
    g_bObserverMode = 0;
    EXPECT_EQ(menu->m_bVisible, 0);
}

TEST_F(PlayerMenuTest, AnotherPlayerGetsTheMenuAtTheCursorWithItsOptionsSixteenPixelsApart) {
    EXPECT_EQ(world->OpenPlayerContextMenu(100, 50, other, nullptr), 1);
    EXPECT_EQ(menu->m_bVisible, 1);
    // The menu opens 2 pixels right of and below the cursor: 100 gives 102 and 50 gives 52.
    EXPECT_EQ(menu->m_sX, 102);
    EXPECT_EQ(menu->m_sY, 52);
    EXPECT_EQ(world->m_nChosenPlayer, 7);
    EXPECT_STREQ(world->m_szNameField, "Seven");
    EXPECT_EQ(TextOf(12560), "Seven");
    // 2 stands for a menu on a character, 3 for one on a name and 0 for none.
    EXPECT_EQ(world->m_byPopupMenuValue, 2);
    const std::vector<int> shown = Visible();
    // Only the options this test is sure of are required; others may be visible as well.
    EXPECT_THAT(shown, testing::IsSupersetOf({12546, 12547, 12551, 12554, 12561}));
    EXPECT_THAT(shown, testing::Not(testing::Contains(12549))) << "no guild right before the member list";
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(world->ControlById(shown[i])->m_sX, 1);
        // Hidden options leave no gap: the third visible one is at 32 whatever was skipped before
        // it.
        EXPECT_EQ(world->ControlById(shown[i])->m_sY, static_cast<int16_t>(16 * i));
    }
}

TEST_F(PlayerMenuTest, FollowingIsOfferedOnTheOwnSideAndToAnyoneWithoutASide) {
    // The expectations below hold only while there is a follow target, so this is checked first.
    ASSERT_NE(world->m_pFollowTarget, nullptr);
    // Side 0 on either part allows following, as does a match with the own or the allied side: 3
    // with ally 5 may follow 5, but 3 without an ally may not.
    const struct {
        int own, allied, other;
        bool shown;
    } cases[] = {
        {0, 0, 5, true}, {3, 0, 0, true}, {3, 0, 3, true}, {3, 5, 5, true}, {3, 0, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << "/" << c.allied << " meets " << c.other);
        world->m_cGuildWarSide = static_cast<int8_t>(c.own);
        world->m_sAlliedWarSide = static_cast<int16_t>(c.allied);
        other->m_byAllegiance = static_cast<uint8_t>(c.other);
        // The same menu is reopened for each case. The last one follows a case that showed the
        // option, so it also proves that the option is hidden again.
        world->OpenPlayerContextMenu(10, 10, other, nullptr);
        EXPECT_EQ(world->ControlById(12562)->m_bVisible != 0, c.shown);
    }
}

TEST_F(PlayerMenuTest, AHostilePlayerOutsideEditionThreeLeavesTheMenuClosed) {
    // Name state 3 makes the player hostile, which leaves nothing to offer.
    other->m_byNameState = 3;
    world->OpenPlayerContextMenu(10, 10, other, nullptr);
    EXPECT_EQ(menu->m_bVisible, 0);
    EXPECT_EQ(world->m_byPopupMenuValue, 0);
}

TEST_F(PlayerMenuTest, TheOwnNameIsRefusedAndAnInvitationByNameCarriesTheName) {
    std::snprintf(world->m_szNameField, sizeof(world->m_szNameField), "Me");
    // The own name is also answered with 1, but with a notice in place of the menu.
    EXPECT_EQ(world->OpenPlayerContextMenu(10, 10, nullptr, "Me"), 1);
    EXPECT_EQ(Notice(), "T1385");
    EXPECT_EQ(menu->m_bVisible, 0);

    std::snprintf(world->m_szNameField, sizeof(world->m_szNameField), "Far");
    // An id left from an earlier menu must be cleared, or the invitation would go to character 7
    // and not to the name.
    world->m_nChosenPlayer = 7;
    world->OpenPlayerContextMenu(10, 10, nullptr, "Far");
    EXPECT_EQ(world->m_nChosenPlayer, 0);
    EXPECT_EQ(world->m_byPopupMenuValue, 3);
    EXPECT_THAT(Visible(), testing::IsSupersetOf({12547, 12551, 12554, 12561}));
    // Choosing the option closes the menu and opens the box. The frame is sent only after OK.
    world->OnControlEvent(12547, 0);
    EXPECT_EQ(box->m_nPurpose, 12547);
    EXPECT_EQ(menu->m_bVisible, 0);
    world->OnMessageBoxOk();
    auto frame = sink->Next();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->type, 0x3022);
    // Id 0 tells that the player is given by name, and the name starts at byte 16.
    EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 12), 0);
    EXPECT_EQ(std::string(frame->plain.begin() + 16, frame->plain.begin() + 19), "Far");
}

TEST_F(PlayerMenuTest, AChallengeGoesOutOnceWithinThreeSecondsAndTheSecondPressCountsDown) {
    world->m_nChosenPlayer = 7;
    world->RunPlayerMenuOption(24750);
    // The second press falls within the 3000 ms after the first, so only one frame goes out.
    world->RunPlayerMenuOption(24750);
    EXPECT_EQ(SentTypes(), std::vector<uint16_t>{0x202C});
    std::snprintf(StrDefTable[2008], kStrDefLength, "wait %%d");
    world->m_pNoticePanel->m_pPlainRows[0]->SetText("");
    // Moving the last challenge 500 ms back leaves about 2500 ms, which the notice rounds up to 3
    // seconds.
    world->m_dwLastChallengeTime -= 500;
    // Option 14169 shares the guard with 24750.
    world->RunPlayerMenuOption(14169);
    EXPECT_EQ(Notice(), "wait 3") << "2500 ms left";
    EXPECT_THAT(SentTypes(), testing::IsEmpty());
}

// The challenge names the chosen player, or with none chosen the typed name, all sixteen bytes of
// the field when it is full.
TEST_F(PlayerMenuTest, AChallengeCarriesTheChosenPlayerOrTheWholeTypedName) {
    struct Case {
        int32_t nChosen;
        const char* szField;  // 16 bytes, no terminator
        std::string name;     // what the name field of the challenge holds
    };
    const Case cases[] = {
        {7, "Far\0\0\0\0\0\0\0\0\0\0\0\0", std::string(16, '\0')},
        {0, "Far\0\0\0\0\0\0\0\0\0\0\0\0", std::string("Far") + std::string(13, '\0')},
        {0, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        std::memcpy(world->m_szNameField, c.szField, sizeof(world->m_szNameField));
        world->m_nChosenPlayer = c.nChosen;
        world->m_dwLastChallengeTime = 0;
        world->RunPlayerMenuOption(24750);
        auto frame = sink->Next();
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->type, 0x202C);
        ASSERT_EQ(frame->plain.size(), 32u);
        EXPECT_EQ(test_support::FrameField<int32_t>(*frame, 12), c.nChosen);
        EXPECT_EQ(std::string(frame->plain.begin() + 16, frame->plain.end()), c.name) << c.szField;
    }
}

}  // namespace
}  // namespace field_social_test
