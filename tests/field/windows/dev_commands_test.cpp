// The developer commands on the chat world: their match rules, the moves and follow, the chat
// parser tests, the server list dump, the waypoint tools and the model previews.
#include "field/windows/dev_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/startup_records.h"
#include "data/table_scramble.h"
#include "field/messages/chat_fixture.h"
#include "field/windows/follow_target.h"
#include "navigation/route_navigator.h"
#include "render/text_measure.h"
#include "support/temp_folder.h"
#include "support/text_fonts.h"
#include "world/model_preview.h"

namespace field_windows_test {
namespace {

using field_messages_test::ChatTest;

// Runs developer commands as typed text through DevCommand and checks three things: the returned 1
// or 0, the lines left in the chat, system and shout lists, and the state changed in the world,
// navigator or previews. Run feeds the command, while Texts and LastChat read the lists back. List
// content builds up within a test, so tests that compare a whole list clear it first or start from
// an empty one.
class DevCommandsTest : public ChatTest {
protected:
    // The base SetUp comes first because it builds the world used here. The system list is a
    // separate box from the chat list, so a test can tell which of the two a command wrote to. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        ChatTest::SetUp();
        system = NewList();
        world->m_pSystemMessageList = system;
        world->m_pControlContainer->AddChild(system);
        ASSERT_NE(world->m_pDevCommands, nullptr);
    }
    int Run(const std::string& text) { return world->m_pDevCommands->DevCommand(text.c_str()); }
    std::vector<std::string> Texts(SListBox* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->m_sCount; ++i) texts.push_back(Text(list, i));
        return texts;
    }
    std::string LastChat() { return chat->m_sCount > 0 ? Text(chat, chat->m_sCount - 1) : "<none>"; }

    SListBox* system = nullptr;
};

TEST_F(DevCommandsTest, MatchRulesAndResults) {
    struct Case {
        const char* text;
        int result;
    };
    // The table pins how strictly each word is matched. Some words match as a prefix: "/dlinks"
    // and "/posX" are still taken. Others must be the whole text: "/slbin x" and "/aportx" are
    // refused, though "/slbin" and "/aport" work in the tests below. "/move" and "/parserchat" are
    // refused without something after them. A result of 1 does not mean an effect: "/move 5" and
    // "/pm 7" return 1 with a number short.
    const Case cases[] = {
        {"/move 5", 1},        {"/pm 7", 1},       {"/fwt", 0},           {"/fwt 1 ", 0},
        {"/fwt 0", 1},         {"/slbin x", 0},    {"/aportx", 0},        {"/dlinks", 1},
        {"/posX", 1},          {"/parserchat", 0}, {"hello", 0},          {"", 0},
        {"/prantexture x", 1}, {"/pranfilter", 1}, {"/parserwidth x", 1}, {"/move", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.text), c.result) << c.text;
}

TEST_F(DevCommandsTest, MoveNeedsBothNumbersAndPositionReportsOwnPlace) {
    // 11 is a marker that neither command below would write, so finding it again proves that the
    // goal was left alone.
    world->m_fMoveGoalX = world->m_fMoveGoalZ = 11;
    world->m_wPathMoving = 0;
    EXPECT_EQ(Run("/move 320"), 1);
    EXPECT_EQ(world->m_fMoveGoalX, 11);
    EXPECT_EQ(world->m_wPathMoving, 0);

    // The two numbers fill X and Z, in that order, and the goal's Y is set to 0, not kept.
    EXPECT_EQ(Run("/move 320 310"), 1);
    EXPECT_EQ(world->m_fMoveGoalX, 320);
    EXPECT_EQ(world->m_fMoveGoalY, 0);
    EXPECT_EQ(world->m_fMoveGoalZ, 310);
    EXPECT_EQ(world->m_wPathMoving, 1);

    // 300.25 and 301.5 are exact in a float, so the three printed decimals cannot differ by
    // rounding. The printed label "Y" carries the Z coordinate.
    own->m_fX = 300.25f;
    own->m_fZ = 301.5f;
    EXPECT_EQ(Run("/pos"), 1);
    EXPECT_EQ(LastChat(), "X:300.250   Y:301.500");
}

// Stands in for the world's navigator and keeps the arguments of each StartRoute call as a row of
// floats, without starting a route.
class RecordingNavigator : public RouteNavigator {
public:
    using RouteNavigator::RouteNavigator;
    // The flag is cast to float because one row holds a single element type and braces do not
    // allow narrowing from int.
    void StartRoute(int bEnabled, float fromX, float fromZ, float toX, float toZ) override {
        starts.push_back({static_cast<float>(bEnabled), fromX, fromZ, toX, toZ});
    }
    std::vector<std::vector<float>> starts;
};

TEST_F(DevCommandsTest, RouteStartsFromTheOwnPlace) {
    // The old navigator is deleted before its pointer is overwritten, as nothing in the test would
    // hold it afterwards.
    delete world->m_pRouteNavigator;
    auto* navigator = new RecordingNavigator(world);
    world->m_pRouteNavigator = navigator;
    own->m_fX = 300;
    own->m_fZ = 310;
    EXPECT_EQ(Run("/pm 40"), 1);
    // One number is accepted as a command but must not reach StartRoute.
    EXPECT_TRUE(navigator->starts.empty());
    EXPECT_EQ(Run("/pm 40 60"), 1);
    // The row reads enabled 1, from (300, 310), to (40, 60): the start is the own character's X
    // and Z, the end the typed numbers.
    EXPECT_EQ(navigator->starts, (std::vector<std::vector<float>>{{1, 300, 310, 40, 60}}));
}

TEST_F(DevCommandsTest, FollowNeedsATarget) {
    world->m_pSelectedTarget = nullptr;
    EXPECT_EQ(Run("/fwt 1"), 0);
    // The message is spelled as byte escapes, so the comparison does not depend on the encoding of
    // this source file.
    EXPECT_EQ(LastChat(), "(Err)\xC5\xB8\xB0\xD9\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.");
    EXPECT_EQ(world->m_pFollowTarget->m_bActive, 0);

    world->m_pSelectedTarget = Find(kBob);
    EXPECT_EQ(Run("/fwt 1"), 1);
    EXPECT_EQ(world->m_pFollowTarget->m_bActive, 1);
    EXPECT_EQ(world->m_pFollowTarget->m_pObject, Find(kBob));
    EXPECT_FLOAT_EQ(world->m_pFollowTarget->m_fDistance, 2.0f);

    // Bob is still the selected target here, so the cleared object shows that 0 ends the follow
    // itself, whatever is selected.
    EXPECT_EQ(Run("/fwt 0"), 1);
    EXPECT_EQ(world->m_pFollowTarget->m_bActive, 0);
    EXPECT_EQ(world->m_pFollowTarget->m_pObject, nullptr);
}

TEST_F(DevCommandsTest, ParserSplitsAtTheTestWidthLessTheName) {
    // A fixed advance makes the text width grow evenly with the character count, which the break
    // checks below rely on.
    test_support::FixedAdvanceFont font;
    ASSERT_GT(font.advance, 0);
    EXPECT_EQ(Run("/parserwidth 200"), 1);
    EXPECT_EQ(world->m_pDevCommands->m_nTestWidth, 200);
    ASSERT_EQ(chat->m_sCount, 1);
    EXPECT_EQ(Text(chat, 0), "Parser Width is 200");
    chat->Clear();

    const std::string text(60, 'w');
    EXPECT_EQ(Run("/parserchat " + text), 1);
    // The head takes its share of the line first. If a character were 6 wide, the 13 characters of
    // the head would leave 200 - 78 = 122, and a line would close on its 21st character, at 126.
    const int limit = 200 - GetTextWidth("[TestParser]:", 0);
    ASSERT_GT(limit, 0);
    ASSERT_GE(chat->m_sCount, 2);
    std::string joined;
    for (int i = 0; i < chat->m_sCount; ++i) {
        const std::string line = Text(chat, i);
        joined += line;
        EXPECT_EQ(Head(chat, i), "[TestParser]:");
        // Continued lines still carry the head text, but the top byte of its colour is 00 instead
        // of FF.
        EXPECT_EQ(HeadColour(chat, i), i == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu) << i;
        // The last line is left out because the text may end before the limit is reached.
        if (i + 1 < chat->m_sCount) {
            // Each full line closes on the character that reaches the limit.
            EXPECT_GE(GetTextWidth(line.c_str(), 0), limit) << i;
            EXPECT_LT(GetTextWidth(line.substr(0, line.size() - 1).c_str(), 0), limit) << i;
        }
    }
    // Joining the lines gives back the input, so no character is lost or doubled at a break.
    EXPECT_EQ(joined, text);

    // The system and shout lists take their own tests; a too wide name still splits.
    EXPECT_EQ(Run("/parsersys abc"), 1);
    EXPECT_EQ(Texts(system), std::vector<std::string>{"abc"});
    EXPECT_EQ(Run("/parsershout de"), 1);
    EXPECT_EQ(Texts(loud), std::vector<std::string>{"de"});
    // With the smallest 32-bit number as width, the first character already meets the limit, so
    // each line holds one character and the splitting still ends.
    EXPECT_EQ(Run("/parserwidth -2147483648"), 1);
    chat->Clear();
    EXPECT_EQ(Run("/parserchat ab"), 1);
    EXPECT_EQ(Texts(chat), (std::vector<std::string>{"a", "b"}));

    chat->Clear();
    // This form measures instead of splitting: the first line is a fixed sample of head and text,
    // the second gives the pixel width of the typed word.
    EXPECT_EQ(Run("/parserh word"), 1);
    ASSERT_EQ(chat->m_sCount, 2);
    EXPECT_EQ(Head(chat, 0), "Parser");
    EXPECT_EQ(Text(chat, 0), "-Head");
    EXPECT_EQ(Head(chat, 1), "ParserWidth-->");
    EXPECT_EQ(Text(chat, 1), std::to_string(GetTextWidth("word", 0)));
}

// The server list with entries (group, channel, address, name) filled.
std::vector<uint8_t> ServerList(size_t nSize) {
    std::vector<uint8_t> bytes(sizeof(ServerEntry) * kServerGroupCount * kServerChannelCount);
    const struct {
        int group, channel;
        const char* address;
        const char* name;
    } filled[] = {{0, 0, "10.0.0.1", "One"}, {0, 5, "10.0.0.2", "Two"}, {6, 31, "10.0.0.3", "Three"}};
    for (const auto& f : filled) {
        // Starting from a zeroed entry keeps the address bytes that are not set below at 0, which
        // the number in the dump depends on.
        ServerEntry entry{};
        std::snprintf(entry.szAddress, sizeof(entry.szAddress), "%s", f.address);
        entry.IP[0] = 1;
        entry.IP[1] = 2;
        std::snprintf(entry.szName, sizeof(entry.szName), "%s", f.name);
        entry.nCurrent = 7;
        entry.nNation = f.group;
        entry.nChannel = f.channel;
        // Entries lie group by group: group 0, channel 5 is the sixth entry, five entry sizes from
        // the start.
        std::memcpy(bytes.data() + (f.group * kServerChannelCount + f.channel) * sizeof(ServerEntry), &entry,
                    sizeof(entry));
    }
    table_scramble::ScrambleFive(bytes);
    bytes.resize(nSize, 0);
    return bytes;
}

TEST_F(DevCommandsTest, ServerListDumpWritesOneBlockPerFilledEntry) {
    test_support::TempProgramFolder folder;
    EXPECT_EQ(Run("/slbin"), 1);
    EXPECT_EQ(LastChat(), "SLInfo\xBB\xFD\xBC\xBA \xBD\xC7\xC6\xD0(2).");
    EXPECT_FALSE(folder.Exists("SLInfo.txt"));

    // One byte short of a full table is refused with the same message as an absent file, and no
    // output file is left behind.
    folder.Write("SL.bin", ServerList(16127));
    EXPECT_EQ(Run("/slbin"), 1);
    EXPECT_EQ(LastChat(), "SLInfo\xBB\xFD\xBC\xBA \xBD\xC7\xC6\xD0(2).");
    EXPECT_FALSE(folder.Exists("SLInfo.txt"));

    // A longer file gives its first 16,128 bytes.
    folder.Write("SL.bin", ServerList(16200));
    EXPECT_EQ(Run("/slbin"), 1);
    EXPECT_EQ(LastChat(), "SLInfo \xBB\xFD\xBC\xBA \xBC\xBA\xB0\xF8");
    // Blocks come in table order and empty entries write nothing. The address bytes 1 and 2 print
    // as one number, low byte first: 1 + 2 x 256 = 513.
    EXPECT_EQ(folder.ReadText("SLInfo.txt"),
              "10.0.0.1\nIP=513\nName=One\nCurrent=7\nNation=0\nChannel=0\n\n"
              "10.0.0.2\nIP=513\nName=Two\nCurrent=7\nNation=0\nChannel=5\n\n"
              "10.0.0.3\nIP=513\nName=Three\nCurrent=7\nNation=6\nChannel=31\n\n");
}

TEST_F(DevCommandsTest, WaypointToolsSaveReloadAndCheck) {
    test_support::TempProgramFolder folder;
    // The waypoint commands write into UI below the program folder, so that folder is made before
    // they run.
    std::filesystem::create_directories(folder.Path() / "UI");
    RouteNavigator& navigator = *world->m_pRouteNavigator;
    // Three waypoints, one link each way between 1 and 2; 3 has none.
    const int32_t points[] = {3, 1, 10, 20, 2, 40, 60, 3, 500, 700};
    // A count of 1, then three numbers for the link: four 32-bit values, which is why the binary
    // file below must be 16 bytes.
    const int32_t links[] = {1, 1, 1, 2};
    // Waypoints already loaded would add to the counts checked below.
    navigator.Clear();
    navigator.LoadPoints(reinterpret_cast<const uint8_t*>(points), sizeof(points));
    navigator.LoadLinks(reinterpret_cast<const uint8_t*>(links), sizeof(links));

    EXPECT_EQ(Run("/ptmaketxt"), 1);
    EXPECT_EQ(folder.ReadText("UI/YPoint.txt"), "3\n1 10 20\n2 40 60\n3 500 700\n");
    EXPECT_EQ(folder.ReadText("UI/YPointL.txt"), "1\n1 1 2\n");
    EXPECT_EQ(Run("/ptmakebinary"), 1);
    EXPECT_EQ(folder.ReadText("UI/YPointL.dat").size(), 16u);

    // Hand edits of the text form: a second link, a word that ends the reading.
    folder.WriteText("UI/YPointL.txt", "2\n1 1 2\n2 2 3\nend\n");
    EXPECT_EQ(Run("/retxt"), 1);
    EXPECT_EQ(LastChat(), "Waypoints 3, links 2");
    // The edited file names 2 before 3, yet the link is found under 3 as well: a link is entered
    // at both ends.
    EXPECT_EQ(navigator.Links().at(3).size(), 1u);
    // The binary file was written before the text was edited, so reading it brings back the single
    // link. The check that follows depends on this, with waypoint 3 alone again.
    EXPECT_EQ(Run("/rebinary"), 1);
    EXPECT_EQ(LastChat(), "Waypoints 3, links 1");

    chat->Clear();
    EXPECT_EQ(Run("/ptcheck"), 1);
    EXPECT_EQ(Texts(chat), (std::vector<std::string>{"No link: 3 (500, 700)",
                                                     "Link check done: 1 of 3 waypoints without links"}));

    EXPECT_EQ(navigator.ShowsLinks(), 0);
    EXPECT_EQ(Run("/dlink"), 1);
    EXPECT_EQ(navigator.ShowsLinks(), 1);
    // The toggle returns the new state, so this call also turns the display off again.
    EXPECT_EQ(navigator.ToggleLinkDisplay(), 0);

    folder.WriteText("UI/YPoint.txt", "");
    std::filesystem::remove(folder.Path() / "UI/YPointL.txt");
    chat->Clear();
    EXPECT_EQ(Run("/retxt"), 1);
    // An empty points file counts as zero waypoints without a complaint, while the absent links
    // file is reported. The old links must not outlive the failed reading.
    EXPECT_EQ(Texts(chat), (std::vector<std::string>{"Cannot read UI\\YPointL.txt", "Waypoints 0, links 0"}));
    EXPECT_TRUE(navigator.Links().empty());
}

TEST_F(DevCommandsTest, PreviewCommands) {
    world->m_pModelPreviews = new ModelPreviewList;
    ModelPreviewList& previews = *world->m_pModelPreviews;
    // Starting switched off makes it visible that "/aport" turns the previews on, although no
    // preview is added.
    previews.m_bEnabled = 0;
    EXPECT_EQ(Run("/aport"), 1);
    EXPECT_EQ(previews.m_bEnabled, 1);
    EXPECT_TRUE(previews.Previews().empty());
    EXPECT_EQ(Run("/dport"), 1);
    EXPECT_TRUE(previews.Previews().empty());
    EXPECT_EQ(Texts(system), (std::vector<std::string>{"AddPort", "DeletePort"}));

    EXPECT_EQ(Run("/pranfilter"), 1);
    EXPECT_EQ(previews.m_bFilter, 1);
    // The returned 0 is the state after the toggle, so the filter was on before it.
    EXPECT_EQ(previews.ToggleFilter(), 0);

    // Zero, negative and far too large sizes are taken as commands but must create no surface.
    for (const char* size : {"/prantexture 0", "/prantexture -3", "/prantexture 100000"}) {
        EXPECT_EQ(Run(size), 1);
        EXPECT_EQ(previews.GetSharedSurface(), nullptr) << size;
    }
}

}  // namespace
}  // namespace field_windows_test
