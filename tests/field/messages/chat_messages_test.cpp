// Chat lines from the server: which lines the filters drop, the heads by mode, the nation notice,
// the event sides, garbling and the balloon, the wrapped rows, and the item line.
#include <gmock/gmock.h>

#include <functional>

#include "base/options.h"
#include "chat_fixture.h"
#include "data/item_record.h"
#include "data/skill_record.h"
#include "field/ui/tooltip_text_builders.h"
#include "render/text_measure.h"
#include "support/text_fonts.h"
#include "ui/smessage_panel.h"

namespace field_messages_test {
namespace {

// Feeds chat and item messages, as the bytes a server would send, to the field scene and compares
// the rows, colours, panel lines and balloons that result. The plain tests call the text helpers
// directly; the others build on ChatTest, whose Say packs a ChatLine into a message and delivers
// it. ChatWrapTest adds a font of fixed advance so that widths can be computed, and ItemChatTest
// adds an entry to the global item table. Several tests walk a table of cases over one world, so
// state changed by one case is set anew before the next.
constexpr char kGarbleLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789?";

// Byte b becomes letter b % 63 of the alphabet: 1 gives 'B', 63 wraps round to 'A' and 255 gives
// 'D' (255 - 4 * 63 = 3). Byte 0 is left out because it would end the string.
TEST(ChatText, GarblingMapsEachByteToOneLetterOfTheSameLength) {
    char text[257];
    for (int b = 1; b < 256; ++b) text[b - 1] = static_cast<char>(b);
    text[255] = '\0';
    GarbleChatText(text);
    ASSERT_EQ(std::strlen(text), 255u);
    for (int b = 1; b < 256; ++b) EXPECT_EQ(text[b - 1], kGarbleLetters[b % 63]) << b;

    // A double-byte text comes out as single-byte characters: nothing is left to split.
    platform::text::SetActiveCodePage(949);
    // Two double-byte characters and " ok" make 4 + 3 = 7 bytes, and the length stays 7 since each
    // byte is mapped by itself. 0xB0 is 176, and 176 % 63 = 50 gives 'y'; even the space (32)
    // turns into a letter, 'g'.
    char korean[] = "\xB0\xA1\xB3\xAA ok";
    GarbleChatText(korean);
    EXPECT_EQ(std::strlen(korean), 7u);
    for (char c : std::string(korean)) EXPECT_LT(static_cast<uint8_t>(c), 0x80);
    // The code page is global and this test has no fixture to set it back, so it is restored by
    // hand for the tests that follow.
    platform::text::SetActiveCodePage(1252);
}

TEST(ChatText, CutsNeverEndOnTheFirstByteOfACharacter) {
    platform::text::SetActiveCodePage(949);
    char name[] = "abcdefghijklm\xB0\xA1";  // a two-byte character at 13 and 14
    // Keeping 14 bytes would leave 0xB0 at index 13 without its second byte, so the cut has to
    // step back to 13.
    CutChatText(name, 14);
    EXPECT_STREQ(name, "abcdefghijklm");
    // Single-byte text under the same code page is cut at exactly the limit, 16 letters to 14: the
    // step back depends on the bytes, not on the code page.
    char plain[] = "abcdefghijklmnop";
    CutChatText(plain, 14);
    EXPECT_STREQ(plain, "abcdefghijklmn");
    platform::text::SetActiveCodePage(1252);
}

// Sends one message per case, with the world altered by the case's setup just before. Neighbouring
// cases sit on the two sides of a rule, such as 90 characters shown and 91 dropped, so a shifted
// limit fails one of them.
TEST_F(ChatTest, LinesTheFiltersDropAndLinesTheyShow) {
    struct Case {
        const char* name;
        ChatLine line;
        std::function<void()> setup;
        bool shown;
    };
    // Starts from the default line (bob, id 7, mode 0, "hello") and applies one change, so a case
    // spells out just what sets it apart.
    auto with = [](std::function<void(ChatLine&)> change) {
        ChatLine line;
        change(line);
        return line;
    };
    // A line with colour 0 is sent in its mode's own colour, so mode 3 passes that way and is
    // dropped in white, while mode 6 takes any colour. Modes 11 and 255 carry an explicit colour,
    // which keeps Message from asking ChatModeColour about a mode out of range. The 128 characters
    // leave no terminator in the field, so the handler cannot rely on finding one. A speaker out
    // of view loses a mode 0 line but not a mode 3 line.
    std::vector<Case> cases = {
        {"a line", {}, [] {}, true},
        {"mode 3 in white", with([](ChatLine& l) { l.mode = 3, l.colour = 0xFFFFFFFF; }), [] {}, false},
        {"mode 3 in its colour", with([](ChatLine& l) { l.mode = 3; }), [] {}, true},
        {"mode 6 in any colour", with([](ChatLine& l) { l.mode = 6, l.colour = 0x12345678; }), [] {}, true},
        {"90 characters", with([](ChatLine& l) { l.text = std::string(90, 'a'); }), [] {}, true},
        {"91 characters", with([](ChatLine& l) { l.text = std::string(91, 'a'); }), [] {}, false},
        {"a text that fills its field", with([](ChatLine& l) { l.text = std::string(128, 'a'); }), [] {},
         false},
        {"blocked speaker", {}, [&] { app.m_pObjectManager->AddNameSlot("bob"); }, false},
        {"event B state 1, mode 6", with([](ChatLine& l) { l.mode = 6; }),
         [&] { world->m_cEventMode10AA = 1; }, false},
        {"event B state 1, own mode 9",
         {},
         [&] { world->m_cEventMode10AA = 1, world->m_nChatMode = 9; },
         false},
        {"event B state 3, mode 6", with([](ChatLine& l) { l.mode = 6; }),
         [&] { world->m_cEventMode10AA = 3; }, true},
        {"event A state 5, mode 6", with([](ChatLine& l) { l.mode = 6; }),
         [&] { world->m_cEventMode1099 = 5; }, false},
        {"event A state 5, mode 3", with([](ChatLine& l) { l.mode = 3; }),
         [&] { world->m_cEventMode1099 = 5; }, true},
        {"whisper, filter off", with([](ChatLine& l) { l.mode = 1; }), [&] { whisper->m_bSelected = 0; },
         false},
        {"whisper, filter on", with([](ChatLine& l) { l.mode = 1; }), [] {}, true},
        {"mode 11", with([](ChatLine& l) { l.mode = 11, l.colour = 0xFFFFFFFF; }), [] {}, false},
        {"mode 255", with([](ChatLine& l) { l.mode = 255, l.colour = 0xFFFFFFFF; }), [] {}, false},
        {"mode 0, speaker not in view", with([](ChatLine& l) { l.speaker = 40; }), [] {}, false},
        {"mode 3, speaker not in view", with([](ChatLine& l) { l.speaker = 40, l.mode = 3; }), [] {}, true},
    };
    // Mode 4 is dropped in these states and shown in the three below. The state is captured by
    // value because the setup runs after this loop's variable is gone.
    for (int state : {0, 1, 2, 3, 4, 5, 7, 8, 9})
        cases.push_back({"mode 4, 0x1094 state", with([](ChatLine& l) { l.mode = 4; }),
                         [this, state] { world->m_cEventMode1094 = static_cast<int8_t>(state); }, false});
    // -2 is also what the loop below sets before each case, so a mode 4 line passes when no setup
    // touches this state.
    for (int state : {6, -1, -2})
        cases.push_back({"mode 4, 0x1094 state", with([](ChatLine& l) { l.mode = 4; }),
                         [this, state] { world->m_cEventMode1094 = static_cast<int8_t>(state); }, true});

    for (const Case& c : cases) {
        chat->Clear();
        loud->Clear();
        // Whatever a setup may touch goes back to a neutral value first, and c.setup() comes
        // after, or the reset would undo the case. A new case that changes something else needs
        // its reset here too.
        world->m_cEventMode1094 = -2;
        world->m_cEventMode1099 = world->m_cEventMode10AA = -1;
        world->m_nChatMode = 0;
        whisper->m_bSelected = 1;
        // Without wiping the slots, "bob" would stay blocked in the cases after the
        // blocked-speaker one.
        std::memset(app.m_pObjectManager->m_szNameSlot, 0, sizeof(app.m_pObjectManager->m_szNameSlot));
        c.setup();
        Say(c.line);
        // A row in either list counts as shown; other tests check which list it is. The state is
        // printed because the mode 4 cases share one name.
        EXPECT_EQ(chat->m_sCount + loud->m_sCount > 0, c.shown)
            << c.name << " " << int(world->m_cEventMode1094);
    }
}

// Mode 9 is a loud line whose rows go to the other list, which still exists here. An empty loud
// list therefore shows that the missing chat list stops the whole message, not just its own rows.
TEST_F(ChatTest, WithoutTheChatListNothingIsShownAnywhere) {
    delete chat;  // leaves the tree with it
    chat = nullptr;
    Say({.mode = 9});
    EXPECT_EQ(loud->m_sCount, 0);
}

TEST_F(ChatTest, TheHeadNamesTheSpeakerByMode) {
    // The bracketed number follows the mode (1400 plus 1 or 3) or, in mode 6, the sub-kind (1544
    // plus 0 or 2); sub-kind 7 has no caption and leaves just a space. Sub-kinds 0 and 2 replace
    // the message's colour in head and text, whereas 7 fixes the head's colour and lets the text
    // keep 0xFF010203. A whisper names speaker and receiver, so "bob:me" turns into "me:bob" when
    // the own character speaks, although the message carries "bob" both times.
    struct Case {
        ChatLine line;
        bool loud_list;
        std::string head;
        uint32_t head_colour;
        uint32_t text_colour;
        int16_t x;
    } cases[] = {
        {{.mode = 1}, false, "[T1401] bob:me> ", 0xFFFF99FF, 0xFFFF99FF, 0},
        {{.speaker = kOwnId, .mode = 1}, false, "[T1401] me:bob> ", 0xFFFF99FF, 0xFFFF99FF, 0},
        {{.mode = 3}, false, "[T1403] bob> ", 0xFF99FF99, 0xFF99FF99, 0},
        {{.mode = 9}, true, "bob> ", 0xFFF13F3F, 0xFFF13F3F, 15},
        {{.mode = 10}, true, "bob> ", 0xFFF13F3F, 0xFFF13F3F, 15},
        {{.mode = 6, .colour = 0xFF010203, .sub_kind = 2}, false, "[T1546] bob> ", 0xFFCF91FF, 0xFFCF91FF, 0},
        {{.mode = 6, .colour = 0xFF010203, .sub_kind = 0}, false, "[T1544] bob> ", 0xFFE75D4F, 0xFFE75D4F, 0},
        {{.mode = 6, .colour = 0xFF010203, .sub_kind = 7}, false, " bob> ", 0xFFFFFF99, 0xFF010203, 0},
    };
    for (const auto& c : cases) {
        chat->Clear();
        loud->Clear();
        Say(c.line);
        SListBox* list = c.loud_list ? loud : chat;
        // HeadColour and TextColour dereference the row without a null test, so a missing row has
        // to end the test here.
        ASSERT_EQ(list->m_sCount, 1) << c.head;
        EXPECT_EQ(Head(list, 0), c.head);
        EXPECT_EQ(Text(list, 0), "hello") << c.head;
        EXPECT_EQ(HeadColour(list, 0), c.head_colour) << c.head;
        EXPECT_EQ(TextColour(list, 0), c.text_colour) << c.head;
        EXPECT_EQ(Row(list, 0)->m_sX, c.x) << c.head;
    }
}

// The latest panel line is read at index 0, so an unchanged index 0 means nothing was added. Its
// text joins caption and name without the space of the list's head: "[T1544]bob> " against
// "[T1544] bob> ".
TEST_F(ChatTest, TheNationsVoiceAlsoGoesToTheNoticePanelWhenTheOptionIsOn) {
    SMessagePanel* panel = world->m_pNoticePanel;
    ASSERT_NE(panel, nullptr);
    g_Options.Nation = 1;
    Say({.mode = 6, .sub_kind = 0});
    EXPECT_STREQ(panel->m_pChatLines[0]->GetText(), "[T1544]bob> hello");
    EXPECT_EQ(panel->m_dwChatLineColors[0], 0xFFE75D4Fu);
    Say({.mode = 6, .sub_kind = 3});
    EXPECT_EQ(panel->m_dwChatLineColors[0], 0xFFCF91FFu);
    Say({.mode = 6, .sub_kind = 9, .text = "plain"});
    EXPECT_STREQ(panel->m_pChatLines[0]->GetText(), "bob> plain") << "no caption for another sub-kind";
    EXPECT_EQ(panel->m_dwChatLineColors[0], 0xFFFFFF99u);
    g_Options.Nation = 0;
    // The words differ from the previous line's, so the panel still reading "plain" proves that
    // this one was kept off.
    Say({.mode = 6, .text = "quiet"});
    EXPECT_STREQ(panel->m_pChatLines[0]->GetText(), "bob> plain");
    // The option is on again so that the mode alone keeps the next line off the panel.
    g_Options.Nation = 1;
    Say({.mode = 0, .text = "say"});
    EXPECT_STREQ(panel->m_pChatLines[0]->GetText(), "bob> plain") << "only mode 6";
    // All five lines reached the chat list, whatever the option did for the panel.
    EXPECT_EQ(chat->m_sCount, 5);
}

TEST_F(ChatTest, EventSidesHearOnlyTheirOwnSideUnderTheSidesName) {
    // The doubled percent sign comes out of snprintf as one, so the table holds "Blue%d" and the
    // number is filled in when the head is built.
    std::snprintf(StrDefTable[1998], kStrDefLength, "Blue%%d");
    std::snprintf(StrDefTable[1999], kStrDefLength, "Gold%%d");
    std::snprintf(StrDefTable[2115], kStrDefLength, "Red%%d");
    std::snprintf(StrDefTable[2116], kStrDefLength, "Grey%%d");
    // In these cases factions 3 to 7 are side 1 and 1003 to 1010 side 2, and the name's number is
    // the faction within its side: 1005 gives Gold5, 1010 Grey10. Event A separates the sides with
    // switch 13 on; event B does so without it, and with both running the names are event A's.
    // Factions -1 and 2001 belong to neither side: a listener without a side hears them under the
    // plain name, while 2001 is dropped for a listener on side 1.
    struct Case {
        const char* name;
        int8_t event_a, event_b;
        uint8_t side_switch;
        int edition;
        int16_t own_faction, faction;
        std::string head;  // empty: dropped
    } cases[] = {
        {"event A, same side", 0, -1, 1, 0, 1003, 1005, "[T1400] Gold5> "},
        {"event A, side 1", 0, -1, 1, 0, 3, 7, "[T1400] Blue7> "},
        {"event A, other side", 0, -1, 1, 0, 5, 1005, ""},
        {"event A without the switch", 0, -1, 0, 0, 5, 1005, "[T1400] bob> "},
        {"event B, same side", -1, 2, 0, 0, 4, 7, "[T1400] Red7> "},
        {"event B, side 2", -1, 2, 0, 0, 1004, 1010, "[T1400] Grey10> "},
        {"both events: event A's names", 0, 2, 0, 0, 4, 7, "[T1400] Blue7> "},
        {"edition 6 keeps the name", -1, 2, 0, 6, 4, 7, "[T1400] bob> "},
        {"no event", -1, -1, 1, 0, 5, 1005, "[T1400] bob> "},
        {"faction -1 with no own side", -1, 2, 0, 0, 0, -1, "[T1400] bob> "},
        {"faction 2001 with no own side", -1, 2, 0, 0, 0, 2001, "[T1400] bob> "},
        {"faction 2001 against side 1", -1, 2, 0, 0, 5, 2001, ""},
    };
    for (const Case& c : cases) {
        chat->Clear();
        // Each case writes all five inputs, so nothing carries over from the one before and no
        // reset is needed.
        world->m_cEventMode1099 = c.event_a;
        world->m_cEventMode10AA = c.event_b;
        EditionSwitches[13] = c.side_switch;
        g_nEdition = c.edition;
        g_sOwnFaction = c.own_faction;
        Say({.faction = c.faction});
        if (c.head.empty()) {
            EXPECT_EQ(chat->m_sCount, 0) << c.name;
        } else {
            ASSERT_EQ(chat->m_sCount, 1) << c.name;
            EXPECT_EQ(Head(chat, 0), c.head) << c.name;
        }
    }
}

TEST_F(ChatTest, AForeignNationsTextIsGarbledUnlessTheOwnCharacterMayReadIt) {
    // Id 7 is spawned again with nation 2 against the own nation 1; this pair is what makes the
    // first case garble.
    test_support::SpawnFields foreigner = Near(kBob);
    foreigner.name = "bob";
    foreigner.nation = 2;
    Spawn(foreigner);
    Record().cNation = 1;
    // Has no effect until the buff case puts skill 300 into sBuff2[3]; the other cases keep that
    // slot at 0.
    g_SkillData[300].nBuffAbility[1] = 454;
    const std::string said = "hello there";
    struct Case {
        const char* name;
        ChatLine line;
        std::function<void()> setup;
        enum { kGarbled, kKept, kDropped } result;
    };
    auto mode = [&](int m, uint16_t sub = 0) { return ChatLine{.mode = m, .sub_kind = sub, .text = said}; };
    // The kept cases change just enough against a garbled one to show a single exemption. In mode
    // 3 with sub-kind 1 it is the territory flag at index 1: set, the text is kept; clear, it is
    // garbled. Server 16 drops a mode 0 line outright unless the edition is 2, and mode 2 passes
    // there as well.
    const Case cases[] = {
        {"mode 0", mode(0), [] {}, Case::kGarbled},
        {"mode 4", mode(4), [] {}, Case::kGarbled},
        {"mode 2", mode(2), [] {}, Case::kKept},
        {"edition 8", mode(0), [] { g_nEdition = 8; }, Case::kKept},
        {"the allied nation", mode(0), [] { g_sAlliedNation = 2; }, Case::kKept},
        {"the same nation", mode(0), [&] { Record().cNation = 2; }, Case::kKept},
        {"no own nation", mode(0), [&] { Record().cNation = 0; }, Case::kKept},
        {"an event runs", mode(0), [&] { world->m_cEventMode10AA = 4; }, Case::kKept},
        {"sub-kind 1 with a territory flag", mode(3, 1), [&] { world->m_nTerritoryFlags[1] = 1; },
         Case::kKept},
        {"sub-kind 1 without territory", mode(3, 1), [] {}, Case::kGarbled},
        {"a buff with 454 at +264", mode(0), [&] { Record().sBuff2[3] = 300; }, Case::kKept},
        {"edition 1 on server group 6", mode(0), [] { g_nEdition = 1, g_nServerGroup = 6; }, Case::kKept},
        {"edition 2 in zone (15, 15)", mode(0), [&] { g_nEdition = 2, own->SetPosition(3900, 0, 3900); },
         Case::kKept},
        {"edition 2 on server 16", mode(0), [] { g_nEdition = 2, CurrentChannelIndex = 16; }, Case::kKept},
        {"server 16", mode(0), [] { CurrentChannelIndex = 16; }, Case::kDropped},
        {"server 16, mode 2", mode(2), [] { CurrentChannelIndex = 16; }, Case::kKept},
    };
    for (const Case& c : cases) {
        chat->Clear();
        g_nEdition = 0;
        g_sAlliedNation = 0;
        g_nServerGroup = 0;
        CurrentChannelIndex = 0;
        Record().cNation = 1;
        Record().sBuff2[3] = 0;
        world->m_cEventMode10AA = -1;
        world->m_nTerritoryFlags[1] = 0;
        // Left at 3900, the own character would still stand in zone (15, 15), and the following
        // edition 2 case on server 16 would pass for the wrong reason.
        own->SetPosition(300, 0, 300);
        // Emptied so that the words of an earlier case cannot satisfy the balloon check at the
        // end.
        Find(kBob)->m_BalloonLines[0].SetText("");
        c.setup();
        Say(c.line);
        if (c.result == Case::kDropped) {
            EXPECT_EQ(chat->m_sCount, 0) << c.name;
            continue;
        }
        ASSERT_EQ(chat->m_sCount, 1) << c.name;
        const std::string shown = Text(chat, 0);
        EXPECT_EQ(shown.size(), said.size()) << c.name;
        if (c.result == Case::kKept) {
            EXPECT_EQ(shown, said) << c.name;
        } else {
            EXPECT_NE(shown, said) << c.name;
            // The alphabet has no space, so "hello there" itself cannot pass: its space becomes
            // 'g' and its 'h' (104 % 63 = 41) becomes 'p'.
            EXPECT_EQ(shown.find_first_not_of(kGarbleLetters), std::string::npos) << c.name;
        }
        // Mode 2 raises no balloon, so there the emptied text must remain.
        EXPECT_EQ(std::string(Find(kBob)->m_BalloonLines[0].GetText()), c.line.mode == 2 ? "" : shown)
            << c.name << ": the balloon shows what the list shows";
    }
    // The skill table is global and outlives the test, so the entry is emptied again.
    g_SkillData[300] = SkillRecord{};
}

// Both lines come from id 7 and differ in the name they carry. "bobby" begins with the label
// "bob", so the match has to cover the whole name.
TEST_F(ChatTest, TheBalloonShowsOnlyOverTheSpeakerWhoseLabelIsTheName) {
    Say({.name = "bobby", .text = "not mine"});
    EXPECT_STREQ(Find(kBob)->m_BalloonLines[0].GetText(), "");
    Say({.text = "mine"});
    EXPECT_STREQ(Find(kBob)->m_BalloonLines[0].GetText(), "mine");
}

TEST_F(ChatTest, NamesAndTextsEndInsideTheirFields) {
    Say({.mode = 3, .name = "abcdefghijklmnop", .text = "x"});
    ASSERT_EQ(chat->m_sCount, 1);
    EXPECT_EQ(Head(chat, 0), "[T1403] abcdefghijklmn> ") << "14 characters of the name count";
    // Header only and one byte short: ignored.
    for (int size : {12, 167}) {
        // Lowers just the size in the header, low byte first; the buffer itself stays whole. 12
        // and 167 fit the low byte, so the high one is 0.
        std::vector<uint8_t> bytes = Message({.mode = 3});
        bytes[0] = static_cast<uint8_t>(size);
        bytes[1] = 0;
        Deliver(bytes);
    }
    EXPECT_EQ(chat->m_sCount, 1);
}

// ---- wrapping ----

class ChatWrapTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        // The wrap tests compute widths as multiples of the advance, which needs an advance above
        // 0 and the same one for each letter.
        ASSERT_GT(font.advance, 0);
        ASSERT_EQ(GetTextWidth("abcd", 0), 4 * font.advance) << "a face of one advance";
    }
    // The split's rule: every row but the last reaches the width with its last character.
    void ExpectRowsFit(SListBox* list, int width) {
        // The last row is left out, since it may end anywhere. With an advance of 8 and a width of
        // 100, for example, a full row has 13 characters: 104 reaches the width and 96 does not.
        for (int i = 0; i + 1 < list->m_sCount; ++i) {
            const std::string row = Text(list, i);
            EXPECT_GE(GetTextWidth(row.c_str(), 0), width) << i;
            EXPECT_LT(GetTextWidth(row.substr(0, row.size() - 1).c_str(), 0), width) << i;
        }
    }
    test_support::FixedAdvanceFont font;
};

TEST_F(ChatWrapTest, RowsShareTheWidthWithTheHeadAndLaterHeadsAreInvisible) {
    SListBox list(-1, 128, 5, 0, 0, 330, 100, 0, 6, 0, 0, 0, -1, -1);
    const std::string text(90, 'w');
    ChatLineLook look;
    look.dwHeadColour = 0xFF123456;
    look.dwTextColour = 0xFF654321;
    const int rows = AddChatLineRows(&list, "head", text.c_str(), 330, look);
    // ExpectRowsFit checks nothing in a single row, so the text must have wrapped first.
    ASSERT_GE(rows, 2);
    EXPECT_EQ(list.m_sCount, rows);
    EXPECT_EQ(Joined(&list), text);
    ExpectRowsFit(&list, 330 - 4 * font.advance);
    for (int i = 0; i < rows; ++i) {
        EXPECT_EQ(Head(&list, i), "head");
        // Later heads keep their words but lose the alpha byte, 0xFF123456 to 0x00123456. They
        // still take their width from the row, which is why the same text width holds for each row
        // above.
        EXPECT_EQ(HeadColour(&list, i), i == 0 ? 0xFF123456u : 0x00123456u) << i;
        EXPECT_EQ(TextColour(&list, i), 0xFF654321u);
        EXPECT_EQ(Row(&list, i)->m_sH, 16);
    }
}

TEST_F(ChatWrapTest, ALineWrapsToTheWidthOfItsList) {
    // 90 characters is the longest text the length filter lets through; one more and no row would
    // appear.
    const std::string text(90, 'w');
    Say({.text = text});
    EXPECT_EQ(Joined(chat), text);
    ExpectRowsFit(chat, 330 - GetTextWidth("[T1400] bob> ", 0));
    Say({.mode = 9, .text = text});
    EXPECT_EQ(Joined(loud), text);
    // Loud rows start 15 pixels in, so the indent comes off the width along with the head.
    ExpectRowsFit(loud, 330 - 15 - GetTextWidth("bob> ", 0));
    for (int i = 0; i < loud->m_sCount; ++i) EXPECT_EQ(Row(loud, i)->m_sX, 15);
    // Mode 10 is the loud mode of edition 3: elsewhere its rows keep the full width.
    loud->Clear();
    Say({.mode = 10, .text = text});
    ExpectRowsFit(loud, 330 - GetTextWidth("bob> ", 0));
}

// ---- the item line ----

class ItemChatTest : public ChatWrapTest {
protected:
    static constexpr int kSword = 1234;
    void SetUp() override {
        ChatWrapTest::SetUp();
        // The table is indexed by item id. The name ends up as "[Sword]" in the row, and the grade
        // feeds the colour that GetItemGradeColor returns.
        std::snprintf(g_ItemList[kSword].szName, sizeof(g_ItemList[kSword].szName), "Sword");
        g_ItemList[kSword].byGrade = 3;
    }
    void TearDown() override {
        g_ItemList[kSword] = ItemRecord{};
        ChatWrapTest::TearDown();
    }
    // Builds a record of fixed size followed by the text and its terminator. Bytes copies the
    // record alone, so the header is given the full size beforehand: for "look" that is
    // sizeof(msg) + 5, and an empty text still adds one byte.
    static std::vector<uint8_t> ItemLine(int mode, const std::string& text, uint16_t speaker = kBob) {
        MSG_ChatMessageEx msg{};
        msg.Header.SenderId = speaker;
        Put(msg.szName, "bob");
        msg.nMode = mode;
        msg.Item.wItemId = kSword;
        msg.Item.byDurability = 9;
        std::vector<uint8_t> bytes =
            Bytes(msg, kMsgChatMessageEx, static_cast<int>(sizeof(msg) + text.size() + 1));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return bytes;
    }
};

// One message yields two rows, the spoken text and then the item. The item's head is in the mode's
// colour and its text in the grade's, and the item row alone links to the item data.
TEST_F(ItemChatTest, TheItemLineFollowsTheTextAndCarriesTheItem) {
    Deliver(ItemLine(2, "look"));
    ASSERT_EQ(chat->m_sCount, 2);
    EXPECT_EQ(Head(chat, 0), "[T1402] bob> ");
    EXPECT_EQ(Text(chat, 0), "look");
    EXPECT_EQ(Head(chat, 1), "[T2031] bob>");
    EXPECT_EQ(Text(chat, 1), "[Sword]");
    EXPECT_EQ(HeadColour(chat, 1), 0xFFBBCCFFu) << "the mode's colour";
    EXPECT_EQ(TextColour(chat, 1), GetItemGradeColor(kSword));
    ASSERT_NE(Row(chat, 1)->m_pLinkedItem, nullptr);
    EXPECT_EQ(Row(chat, 1)->m_pLinkedItem->wItemId, kSword);
    EXPECT_EQ(Row(chat, 1)->m_pLinkedItem->byDurability, 9);
    EXPECT_EQ(Row(chat, 0)->m_pLinkedItem, nullptr);

    chat->Clear();
    Deliver(ItemLine(3, ""));
    ASSERT_EQ(chat->m_sCount, 1) << "no text line for an empty text";
    EXPECT_EQ(Text(chat, 0), "[Sword]");
}

// Goes through three situations with one speaker: a foreign nation in mode 0, the same in mode 2,
// then a shared nation. The last needs cNation set to 2, or the item would be withheld and there
// would be no long name to wrap.
TEST_F(ItemChatTest, AForeignSpeakersItemIsWithheldAndALongNameKeepsItsHeadOnEveryRow) {
    test_support::SpawnFields foreigner = Near(kBob);
    foreigner.name = "bob";
    foreigner.nation = 2;
    Spawn(foreigner);
    Record().cNation = 1;
    Deliver(ItemLine(0, "look"));
    ASSERT_EQ(chat->m_sCount, 1) << "the text, garbled; no item";
    EXPECT_NE(Text(chat, 0), "look");
    chat->Clear();
    Deliver(ItemLine(2, "look"));
    EXPECT_EQ(chat->m_sCount, 2) << "mode 2 is never withheld";

    chat->Clear();
    Record().cNation = 2;
    std::snprintf(g_ItemList[kSword].szName, sizeof(g_ItemList[kSword].szName), "%s",
                  std::string(60, 'S').c_str());
    Deliver(ItemLine(0, ""));
    ASSERT_GE(chat->m_sCount, 2);
    for (int i = 0; i < chat->m_sCount; ++i) {
        // Unlike the rows of a text line, whose later heads turn transparent, the item's rows all
        // keep an opaque head and each has its link.
        EXPECT_EQ(HeadColour(chat, i), 0xFFFFFFFFu) << i;
        ASSERT_NE(Row(chat, i)->m_pLinkedItem, nullptr) << i;
    }
}

// A mode 10 text line goes to the loud list even outside edition 3, but a mode 10 item line then
// goes to the chat list; the two routes are decided separately.
TEST_F(ItemChatTest, LoudItemLinesGoToTheLoudListByTheEditionsLoudMode) {
    Deliver(ItemLine(9, ""));
    ASSERT_EQ(loud->m_sCount, 1);
    EXPECT_EQ(Row(loud, 0)->m_sX, 15);
    EXPECT_EQ(chat->m_sCount, 0);
    loud->Clear();
    Deliver(ItemLine(10, ""));
    EXPECT_EQ(chat->m_sCount, 1) << "mode 10 outside edition 3";
    EXPECT_EQ(loud->m_sCount, 0);
    chat->Clear();
    g_nEdition = 3;
    Deliver(ItemLine(10, ""));
    EXPECT_EQ(loud->m_sCount, 1);
    // The text is not empty, so a message that got past the mode check would add at least a text
    // row. The 1 is the loud row from the line before.
    for (int mode : {-1, 11, 255}) Deliver(ItemLine(mode, "x"));
    EXPECT_EQ(chat->m_sCount + loud->m_sCount, 1) << "a mode outside 0..10 drops the message";
}

}  // namespace
}  // namespace field_messages_test
