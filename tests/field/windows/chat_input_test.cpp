// The chat input: what Enter sends for each kind of line and what it refuses, the emote of a line,
// the prefix kept for the next line, the first character, Tab and the mode menu choosing the mode,
// the filters and the chat list's size.
#include <gmock/gmock.h>

#include <functional>

#include "base/deploy_settings.h"
#include "chat_input_fixture.h"
#include "data/item_record.h"
#include "frame/object_manager.h"
#include "world/jhuman.h"

namespace field_windows_test {
namespace {

using test_support::PeerFrame;

std::vector<uint16_t> Types(const std::vector<PeerFrame>& frames) {
    std::vector<uint16_t> types;
    for (const PeerFrame& frame : frames) types.push_back(frame.type);
    return types;
}

TEST_F(ChatInputTest, EnterSendsALineOrACommandOrRefusesIt) {
    struct Case {
        const char* name;
        int mode;
        std::string line;
        std::function<void()> setup;
        std::vector<uint16_t> sent;
        std::string notice;  // empty: none
        std::string input_after;
        bool box_open_after;
    };
    const std::string kept;  // marks "the input is as typed"
    std::vector<Case> cases = {
        {"a slash alone", 1, "/", [] {}, {}, "", "/", false},
        {"a prefix alone", 2, "!", [] {}, {}, "", "!", false},
        {"an empty line", 0, "", [] {}, {}, "", "", false},
        {"a whisper without a blank", 1, "/bob", [] {}, {}, "", "/bob", true},
        {"a whisper to oneself", 1, "/me hi", [] {}, {}, "T283", "/", true},
        {"a name of 16 characters",
         0,
         "+" + std::string(16, 'n'),
         [] {},
         {},
         "T17",
         "+" + std::string(16, 'n'),
         false},
        {"the own name", 0, "+me", [] {}, {}, "T1385", "", false},
        {"a name request", 0, "+Abc", [] {}, {kMsgPartyInvite}, "", "", false},
        {"the time", 0, "`time", [] {}, {kMsgTimeQuery}, "", "", false},
        {"the loud voice without its item", 9, "&hi", [] {}, {}, "T1919", "&hi", true},
        {"match state 2, mode 3", 3, "@hi", [&] { world->m_cEventMode1099 = 2; }, {}, "T1011", "@hi", true},
        {"match state 2, mode 2",
         2,
         "!hi",
         [&] { world->m_cEventMode1099 = 2; },
         {kMsgChatMessage},
         "",
         "!",
         false},
        {"battle room state 0", 0, "hi", [&] { world->m_cEventMode1099 = 0; }, {}, "", "hi", true},
        {"second state 1, whisper",
         1,
         "/bob hi",
         [&] { world->m_cEventMode10AA = 1; },
         {},
         "T1011",
         "/bob hi",
         true},
        {"event zone 7, mode 4", 4, "#hi", [&] { world->m_cEventMode1094 = 7; }, {}, "T1011", "#hi", true},
        {"mode 4, level 8", 4, "#hi", [&] { Record().sLevel = 7; }, {}, "T1183", "#hi", true},
        {"mode 4 at (300, 100)", 4, "#hi", [&] { own->SetPosition(300, 0, 100); }, {}, "T1502", "#hi", true},
        {"mode 4 without a nation", 4, "#hi", [&] { Record().cNation = 0; }, {}, "T749", "#hi", true},
        {"mode 4, a dollar", 4, "#pay 5$", [] {}, {}, "", "#pay 5$", true},
        {"mode 4, a filtered word",
         4,
         "#visit SHOPS",
         [] { DeploySettings().Set("ChatFilterSiteName", "shop"); },
         {},
         "",
         "#visit SHOPS",
         true},
        {"mode 4", 4, "#visit", [] {}, {kMsgChatMessage}, "", "#", false},
        {"an observer", 0, "hi", [] { g_bObserverMode = 1; }, {}, "", "", false},
        {"observer mode 3", 0, "hi", [] { g_bObserverMode = 3; }, {kMsgChatMessage}, "", "", false},
        {"a line with the box kept open",
         2,
         "!hi",
         [] { g_Options.ChatType = 1; },
         {kMsgChatMessage},
         "",
         "!",
         true},
    };
    for (const Case& c : cases) {
        world->m_cEventMode1099 = world->m_cEventMode10AA = -1;
        world->m_cEventMode1094 = -2;
        Record().sLevel = 20;
        Record().cNation = 1;
        own->SetPosition(300, 0, 300);
        g_bObserverMode = 0;
        g_Options.ChatType = 0;
        DeploySettings().Clear();
        // Past the notice panel's 500 ms for a repeated notice.
        Tick(600);
        world->m_pNoticePanel->m_pPlainRows[0]->SetText("");
        c.setup();
        Enter(c.mode, c.line);
        EXPECT_EQ(Types(SentFrames()), c.sent) << c.name;
        EXPECT_EQ(LastNotice(), c.notice) << c.name;
        EXPECT_EQ(InputText(), c.input_after) << c.name;
        EXPECT_EQ(box->m_bVisible != 0, c.box_open_after) << c.name;
    }
}

TEST_F(ChatInputTest, TheSentMessagesCarryTheirFields) {
    Enter(1, "/bob hi");
    std::vector<PeerFrame> sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].plain.size(), 168u);
    EXPECT_EQ(ValueAt<uint8_t>(sent[0], 12), 1);
    EXPECT_EQ(ValueAt<uint32_t>(sent[0], 20), 0xFFFF99FFu);
    EXPECT_EQ(TextAt(sent[0], 24, 16), "bob");
    EXPECT_EQ(TextAt(sent[0], 40, 128), "hi");
    EXPECT_EQ(InputText(), "/bob ") << "the addressee stays";
    EXPECT_STREQ(own->m_BalloonLines[0].GetText(), "hi");

    Enter(0, "hello");
    sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ValueAt<uint8_t>(sent[0], 12), 0);
    EXPECT_EQ(ValueAt<uint32_t>(sent[0], 20), 0xFFFFFFFFu);
    EXPECT_EQ(TextAt(sent[0], 24, 16), "me");
    EXPECT_EQ(TextAt(sent[0], 40, 128), "hello");

    Enter(0, "+Abc");
    sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ValueAt<int32_t>(sent[0], 12), 0);
    EXPECT_EQ(TextAt(sent[0], 16, 16), "Abc");
    Enter(0, "`time");
    sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ValueAt<int32_t>(sent[0], 12), 1);

    // A 16-byte addressee fills the name field without its end.
    Enter(1, "/abcdefghijklmnopq hi");
    sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TextAt(sent[0], 24, 16), "abcdefghijklmnop");
    EXPECT_EQ(TextAt(sent[0], 40, 128), "hi");

    Enter(0, "/fps");
    EXPECT_EQ(g_bShowFrameRate, 1);
    EXPECT_EQ(Types(SentFrames()), std::vector<uint16_t>{kMsgChatMessage}) << "and sent as a line";
}

TEST_F(ChatInputTest, ALongLineIsCutAt126BytesNeverInsideACharacter) {
    Enter(0, std::string(130, 'x'));
    std::vector<PeerFrame> sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TextAt(sent[0], 40, 128), std::string(126, 'x'));

    platform::text::SetActiveCodePage(949);
    Enter(0, std::string(125, 'x') + "\xB0\xA1" + "yy");
    sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TextAt(sent[0], 40, 128), std::string(125, 'x'));
}

TEST_F(ChatInputTest, ALineHoldingAnEmotesWordPlaysItsMotion) {
    ObjectManager::EmoteEntry& wave = app.m_pObjectManager->m_Emotes[3];
    wave.nMotion = 65;
    std::memcpy(wave.szWord, "wave", 4);
    Enter(0, "hi wave");
    EXPECT_EQ(Types(SentFrames()), (std::vector<uint16_t>{kMsgChatMessage, kMsgMotion}));
    EXPECT_EQ(own->m_nMotion, 65);

    // The emote's message: the motion and the wave flag.
    own->SetMotion(0);
    Enter(0, "wave");
    std::vector<PeerFrame> sent = SentFrames();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ValueAt<int32_t>(sent[1], 12), 65);
    EXPECT_EQ(ValueAt<int32_t>(sent[1], 16), 1);

    // A fishing rod in hand keeps the character still; so does a busy motion.
    own->SetMotion(0);
    g_ItemList[900].sKind = 1019;
    Record().Equip[6].wItemId = 900;
    Enter(0, "wave");
    EXPECT_EQ(Types(SentFrames()), std::vector<uint16_t>{kMsgChatMessage});
    Record().Equip[6].wItemId = 0;
    g_ItemList[900] = ItemRecord{};
    // A word unterminated in its 320 bytes matches only as far as it goes.
    std::memset(wave.szWord, 'w', sizeof(wave.szWord));
    Enter(0, "hi");
    EXPECT_EQ(Types(SentFrames()), std::vector<uint16_t>{kMsgChatMessage});
    wave = ObjectManager::EmoteEntry{};
}

TEST_F(ChatInputTest, TheFirstCharacterChoosesTheMode) {
    struct Case {
        std::string typed;
        std::function<void()> setup;
        int mode;
    } cases[] = {
        {"!", [] {}, 2},
        {"@", [] {}, 3},
        {"#", [] {}, 4},
        {"/", [] {}, 1},
        {"$", [] {}, 0},
        {"$", [&] { world->m_nOwnGuildMemberIndex = 3; }, 5},
        {"%", [&] { world->m_nTerritoryFlags[0] = 2; }, 0},
        {"%", [&] { world->m_nTerritoryFlags[1] = 1; }, 6},
        {"&", [] {}, 9},
        {"&", [] { g_nEdition = 3; }, 10},
        {"x", [] {}, 0},
    };
    for (const auto& c : cases) {
        world->m_nOwnGuildMemberIndex = -1;
        world->m_nTerritoryFlags[0] = world->m_nTerritoryFlags[1] = 0;
        g_nEdition = 0;
        world->m_nChatMode = 7;
        c.setup();
        input->SetText(c.typed.c_str());
        world->ParseChatPrefix();
        EXPECT_EQ(world->m_nChatMode, c.mode) << c.typed;
    }
    world->m_nOwnGuildMemberIndex = -1;
    input->SetText("@");
    world->ParseChatPrefix();
    EXPECT_EQ(ModeName(), "M3 ");
    input->SetText("&");
    world->ParseChatPrefix();
    EXPECT_EQ(ModeName(), "T1918 ");
}

TEST_F(ChatInputTest, TabCyclesTheModesItMayChoose) {
    struct Case {
        int edition;
        bool guild;
        int territory;
        std::vector<int> modes;  // after each Tab from mode 0
        std::vector<std::string> inputs;
    } cases[] = {
        {0, false, 0, {1, 2, 3, 4, 9, 0}, {"/", "!", "@", "#", "&", ""}},
        {3, false, 0, {1, 2, 3, 4, 10, 0}, {"/", "!", "@", "#", "&", ""}},
        {0, true, 1, {1, 2, 3, 4, 5, 6, 9, 0}, {"/", "!", "@", "#", "$", "%", "&", ""}},
        {0, false, 2, {1, 2, 3, 4, 9, 0}, {"/", "!", "@", "#", "&", ""}},
    };
    for (const auto& c : cases) {
        g_nEdition = c.edition;
        world->m_nOwnGuildMemberIndex = c.guild ? 0 : -1;
        world->m_nTerritoryFlags[0] = c.territory;
        world->m_nChatMode = 0;
        for (size_t i = 0; i < c.modes.size(); ++i) {
            input->SetText("typed");
            EXPECT_EQ(world->OnChatChannelKey(), 1);
            EXPECT_EQ(world->m_nChatMode, c.modes[i]) << c.edition << " tab " << i;
            EXPECT_EQ(InputText(), c.inputs[i]) << c.edition << " tab " << i;
        }
    }
    // Taken only while the box is shown and the input focused.
    world->m_pControlContainer->SetFocus(nullptr);
    EXPECT_EQ(world->OnChatChannelKey(), 0);
    Focus();
    box->Show(0);
    EXPECT_EQ(world->OnChatChannelKey(), 0);
}

TEST_F(ChatInputTest, TheModeMenuChoosesOnlyTheModesItOffers) {
    world->OpenChatModeMenu();
    EXPECT_EQ(menu->m_bVisible, 1);
    EXPECT_EQ(entries[5]->m_bEnabled, 0) << "no guild";
    EXPECT_EQ(entries[6]->m_bEnabled, 0) << "no territory";
    EXPECT_EQ(entries[7]->m_bEnabled, 0) << "no loud item";
    world->SetChatMode(3);
    EXPECT_EQ(menu->m_bVisible, 0);
    EXPECT_EQ(world->m_nChatMode, 3);
    EXPECT_EQ(InputText(), "@");
    EXPECT_EQ(ModeName(), "M3 ");
    for (int refused : {5, 6, 11, -1}) {
        world->SetChatMode(refused);
        EXPECT_EQ(world->m_nChatMode, 3) << refused;
    }
    world->m_nTerritoryFlags[1] = 2;
    world->SetChatMode(6);
    EXPECT_EQ(world->m_nChatMode, 6) << "any territory flag";
    world->SetChatMode(0);
    EXPECT_EQ(InputText(), "");
}

TEST_F(ChatInputTest, AFilterClickWithin200MsIsIgnoredAndTheMaskGoesToTheServer) {
    Tick(1000);
    world->ToggleChatFilter(2);
    std::vector<PeerFrame> sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kMsgChatFilters);
    EXPECT_EQ(ValueAt<uint32_t>(sent[0], 12), 0x7Bu);
    EXPECT_EQ(filters[2]->m_bSelected, 0);
    Tick(199);
    world->ToggleChatFilter(2);
    EXPECT_TRUE(SentFrames().empty());
    EXPECT_EQ(filters[2]->m_bSelected, 0);
    Tick(1);
    world->ToggleChatFilter(2);
    sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ValueAt<uint32_t>(sent[0], 12), 0x7Fu);
    for (int bad : {-1, 7}) world->ToggleChatFilter(bad);
    EXPECT_TRUE(SentFrames().empty());
}

TEST_F(ChatInputTest, TheChatListSizeStaysWithinItsSteps) {
    for (int i = 0; i < 20; ++i) world->StepChatLines(kChatListTaller);
    EXPECT_EQ(world->m_nChatListStep, 12);
    for (int i = 0; i < 20; ++i) world->StepChatLines(kChatListLower);
    EXPECT_EQ(world->m_nChatListStep, 0);
}

}  // namespace
}  // namespace field_windows_test
