// Layout files: the binary reader builds the tree in the file's order (each child first among its
// siblings), stops with 0 at an unknown type or a record cut short (keeping the controls made
// before) and with 1 at a file ending between entries; records pass their values to the controls'
// constructors; some controls stay drawn while the interface is hidden; the control-name table; and
// the text form, whose sections read back through the binary reader to the same tree.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>

#include "platform/fs/path_resolver.h"
#include "scene/layout_file.h"
#include "scene_fixture.h"
#include "ui/sbutton.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smulticolor_text.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"

namespace scene_test {
namespace {

using test_support::LayoutRect;
using test_support::LayoutWriter;
using ::testing::ElementsAre;

constexpr int kPanel = 100;
constexpr int kButton = 101;
constexpr int kText = 102;

// A window panel with a button and a text in it, in that order.
LayoutWriter Fixture() {
    LayoutWriter w;
    w.Panel(kPanel, 0, -1, LayoutRect{10, 20, 200, 100}, 0xFF203040, 6, 1, 0x01)
        .Button(kButton, kPanel, -1, LayoutRect{5, 6, 60, 20}, 0xFF808080, "OK")
        .Text(kText, kPanel, LayoutRect{5, 40, 100, 20}, "Hello");
    return w;
}

class Layouts : public SceneFixture {
protected:
    // Uses EXPECT because a failing ASSERT needs a void function, and this one hands back the
    // reader's result.
    int Load(const std::vector<uint8_t>& bytes, const char* name = "UI/Test.bin") {
        EXPECT_TRUE(Write(name, bytes));
        return scene().LoadLayoutBinary(name);
    }
    SControl* Find(int id) { return container().FindControl(id); }
};

TEST_F(Layouts, SiblingsAreWalkedInReverseFileOrder) {
    ASSERT_EQ(Load(Fixture().Bytes()), 1);
    SControl* panel = Find(kPanel);
    ASSERT_NE(panel, nullptr);
    // A parent id of 0 in the record puts the control directly under the root.
    EXPECT_EQ(panel->m_pParent, container().m_pRoot);
    // The text comes after the button in the file and is put in front of it, so a walk meets the
    // last one read first.
    EXPECT_THAT(ChildIds(panel), ElementsAre(kText, kButton));
    EXPECT_EQ(ChildIds(container().m_pRoot).front(), kPanel);
    EXPECT_EQ(Find(kButton)->m_nKind, kControlKindButton);
    EXPECT_EQ(Find(kText)->m_nKind, kControlKindText);
    EXPECT_STREQ(static_cast<SText*>(Find(kText))->GetText(), "Hello");
    // The place is kept as the record gives it, relative to the panel: 5, not 5 plus the panel's
    // 10.
    EXPECT_EQ(Find(kButton)->m_sX, 5);
    EXPECT_EQ(Find(kButton)->m_sW, 60);
}

TEST_F(Layouts, ReadingStopsAtTheFirstBadEntry) {
    const std::vector<uint8_t> whole = Fixture().Bytes();
    // The panel entry takes 48 bytes and the button entry 304, type words included, so cuts around
    // this offset fall just before, at or after the boundary to the text entry.
    const size_t end_of_button = 48 + 304;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
        std::vector<int> present;
    };
    std::vector<uint8_t> unknown = Fixture().Cut(end_of_button);
    const uint8_t zeros[44] = {};
    LayoutWriter tail;
    // A well-formed text follows the unknown type 7. It must not appear, which shows that the
    // reader stops there instead of skipping the entry.
    tail.Raw(7, zeros).Text(kText, kPanel, LayoutRect{}, "never");
    unknown.insert(unknown.end(), tail.Bytes().begin(), tail.Bytes().end());
    const Case cases[] = {
        {"ends between entries", whole, 1, {kPanel, kButton, kText}},
        {"ends inside a type word", Fixture().Cut(end_of_button + 3), 1, {kPanel, kButton}},
        {"ends inside a record", Fixture().Cut(end_of_button - 1), 0, {kPanel}},
        {"an unknown type", unknown, 0, {kPanel, kButton}},
        {"an empty file", {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh scene, or controls made by the case before would be found as
        // present.
        Renew(kSceneField);
        EXPECT_EQ(Load(c.bytes), c.result);
        // Checks the absent controls as well as the present ones: a button record one byte short
        // leaves the panel but no button.
        for (int id : {kPanel, kButton, kText}) {
            const bool expected = std::find(c.present.begin(), c.present.end(), id) != c.present.end();
            EXPECT_EQ(Find(id) != nullptr, expected) << id;
        }
    }
    // A missing file gives 0, unlike the empty file above, which ends properly between entries and
    // gives 1.
    EXPECT_EQ(scene().LoadLayoutBinary("UI/Missing.bin"), 0);
}

TEST_F(Layouts, AControlWhoseParentIsNotInTheTreeIsDroppedAndReadingGoesOn) {
    LayoutWriter w;
    // The parent 299 comes only after this text. Parents are looked up while reading, so a control
    // must follow its parent in the file, and the orphan is not attached later.
    w.Text(300, 299, LayoutRect{}, "orphan")
        .Panel(299, 0, -1, LayoutRect{}, 0)
        .Text(301, 299, LayoutRect{}, "child");
    // An unknown parent is not a bad entry: the result is still 1 and the entries after it are
    // read.
    ASSERT_EQ(Load(w.Bytes()), 1);
    EXPECT_EQ(Find(300), nullptr);
    EXPECT_THAT(ChildIds(Find(299)), ElementsAre(301));
}

TEST_F(Layouts, LayoutNamesReadTheBinaryFileOfTheSameName) {
    ASSERT_TRUE(Write("UI/LoginScene0.bin", Fixture().Bytes()));
    // The caller names the .txt file, but only the .bin file was written, so success shows that
    // the extension was exchanged.
    EXPECT_EQ(scene().LoadLayout("UI\\LoginScene0.txt"), 1);
    EXPECT_NE(Find(kPanel), nullptr);
    ASSERT_TRUE(Write("abc", Fixture().Bytes()));
    Renew(kSceneField);
    EXPECT_EQ(scene().LoadLayout("abc"), 1) << "a name of three characters is read as it stands";
    EXPECT_NE(Find(kPanel), nullptr);
    Renew(kSceneField);
    // A name of 300 characters must be answered with a plain 0.
    EXPECT_EQ(scene().LoadLayout(std::string(300, 'x').c_str()), 0);
}

TEST_F(Layouts, ButtonCaptionModes) {
    LayoutWriter w;
    w.Button(1001, 0, -1, LayoutRect{0, 0, 80, 20}, 0xFFFFFFFF, "Offset", 5)
        .Button(1002, 0, -1, LayoutRect{0, 0, 80, 20}, 0xFFFFFFFF, "Balloon", 1)
        .Button(1003, 0, -1, LayoutRect{0, 0, 80, 20}, 0xFFFFFFFF, "Plain", 0, "Hover text");
    ASSERT_EQ(Load(w.Bytes()), 1);
    auto* offset = static_cast<SButton*>(Find(1001));
    // The three buttons differ in their caption mode. Mode 5 shifts the caption and makes no
    // balloon, mode 1 makes a balloon and shifts nothing, and the last button, in mode 0, has its
    // balloon from the separate hover text.
    EXPECT_EQ(offset->m_Sprite.cCaptionOffsetX, 3);
    EXPECT_EQ(offset->m_pBalloonText, nullptr);
    EXPECT_STREQ(offset->m_Sprite.szCaption, "Offset");
    auto* balloon = static_cast<SButton*>(Find(1002));
    EXPECT_NE(balloon->m_pBalloonText, nullptr);
    EXPECT_EQ(balloon->m_Sprite.cCaptionOffsetX, 0);
    auto* hover = static_cast<SButton*>(Find(1003));
    ASSERT_NE(hover->m_pBalloonText, nullptr);
    EXPECT_STREQ(hover->m_pBalloonText->GetText(), "Hover text");
    EXPECT_EQ(hover->m_bFixedLook, 1);
}

TEST_F(Layouts, RecordsReachTheControlsTheyMake) {
    // Fills the text record's field to the last byte, leaving no room for a terminating zero, so
    // the reader has to end the text itself.
    const std::string full(128, 'W');
    LayoutWriter w;
    w.Panel(10, 0, -1, LayoutRect{1, 2, 300, 200}, 0xFF000000, 6, 1, 0x03)
        .Panel(11, 10, -1, LayoutRect{}, 0xFF000000, 6, 1, 0x01)
        .Edit(12, 10, LayoutRect{4, 4, 100, 20}, 300, "typed", 1)
        .ListBox(13, 10, -1, 20, 0, LayoutRect{0, 30, 100, 100})
        .ScrollBar(14, 10, -1, 50, LayoutRect{100, 30, 16, 100}, 0, 0xFF00FF00, 0xFF0000FF)
        .ProgressBar(15, 10, -1, 30, 60, LayoutRect{0, 150, 100, 10}, 0xFFFF0000, 0xFF000000, 1)
        .ProgressBar2(16, 10, -1, LayoutRect{0, 170, 40, 40}, 0xFF00FF00)
        .GridBox(17, 10, 4, 2, LayoutRect{0, 0, 188, 94})
        .ColorText(18, 10, LayoutRect{}, "<R>red</R>")
        .Object3D(19, 10, 77, LayoutRect{0, 0, 50, 50})
        .Panel2(20, 10, -1, -1, LayoutRect{0, 0, 64, 64}, 0xFFFFFFFF)
        .Panel3(21, 10, -1, LayoutRect{0, 0, 120, 120}, 0xFFFFFFFF)
        .Text(22, 10, LayoutRect{}, full);
    ASSERT_EQ(Load(w.Bytes()), 1);
    IEventListener* scene_listener = container().Listener();
    // Panel 10 has the flags 0x03 and panel 11 has 0x01. Bit 1 is the only difference, and it
    // decides whether the scene becomes the listener.
    EXPECT_EQ(Find(10)->m_pListener, scene_listener) << "flags bit 1";
    EXPECT_EQ(Find(11)->m_pListener, nullptr);
    auto* edit = static_cast<SEditableText*>(Find(12));
    EXPECT_EQ(edit->m_sMaxLength, 255) << "a limit above 255 is clamped";
    EXPECT_EQ(edit->m_bPassword, 1);
    EXPECT_STREQ(edit->GetText(), "typed");
    // The edit box gets the scene as its listener without any flag in its record, and so does the
    // list box below; the coloured text does not.
    EXPECT_EQ(edit->m_pListener, scene_listener);
    EXPECT_EQ(Find(13)->m_nKind, kControlKindListBox);
    EXPECT_EQ(Find(13)->m_pListener, scene_listener);
    auto* bar = static_cast<SScrollBar*>(Find(14));
    EXPECT_EQ(bar->m_nThumbImage, kStandardThumbImage);
    EXPECT_EQ(bar->GetRange(), 50);
    auto* gauge = static_cast<SProgressBar*>(Find(15));
    EXPECT_EQ(gauge->GetValue(), 30);
    EXPECT_EQ(gauge->GetMax(), 60);
    EXPECT_EQ(Find(16)->m_nKind, kControlKindProgressBar2);
    EXPECT_EQ(static_cast<SGridBox*>(Find(17))->m_nColumns, 4);
    EXPECT_EQ(Find(18)->m_nKind, kControlKindColorText);
    EXPECT_EQ(Find(18)->m_pListener, nullptr);
    EXPECT_EQ(Find(19)->m_nKind, kControlKind3DObject);
    EXPECT_EQ(static_cast<SPanel2*>(Find(20))->m_Sprite.sTargetSlot, -1);
    EXPECT_EQ(Find(21)->m_nKind, kControlKindPanel3);
    EXPECT_EQ(static_cast<SText*>(Find(22))->GetText(), full) << "a full text field ends at the field";
}

TEST_F(Layouts, SomeControlsStayDrawnWhileTheInterfaceIsHidden) {
    LayoutWriter w;
    w.Panel(8208, 0, -1, LayoutRect{}, 0xFFFFFFFF)
        .Panel(18789, 0, -1, LayoutRect{}, 0xFFFFFFFF)
        .Text(500, 18789, LayoutRect{}, "kept")
        .Edit(501, 18789, LayoutRect{}, 10)
        .ScrollBar(502, 18789, -1, 10, LayoutRect{}, 0, 0, 0)
        .Panel3(503, 18789, -1, LayoutRect{0, 0, 100, 100}, 0xFFFFFFFF)
        .ColorText(504, 18789, LayoutRect{}, "<R>x</R>")
        .Text(505, 0, LayoutRect{}, "hidden");
    ASSERT_EQ(Load(w.Bytes()), 1);
    // Panel 8208 stays drawn itself. Panel 18789 does not, but the controls placed under it do,
    // apart from the scroll bar.
    EXPECT_EQ(static_cast<SPanel*>(Find(8208))->m_Sprite.bShowWhenHidden, 1);
    EXPECT_EQ(static_cast<SPanel*>(Find(18789))->m_Sprite.bShowWhenHidden, 0);
    auto* text = static_cast<SText*>(Find(500));
    EXPECT_EQ(text->m_TextSprite.bShowWhenHidden, 1);
    EXPECT_EQ(text->m_BackgroundSprite.bShowWhenHidden, 1);
    // The caret is a sprite of its own and needs the mark as well as the text.
    EXPECT_EQ(static_cast<SEditableText*>(Find(501))->m_CaretSprite.bShowWhenHidden, 1);
    auto* bar = static_cast<SScrollBar*>(Find(502));
    // The bar is built from child panels, so each of them is checked; the cast relies on every
    // child of the bar being a panel.
    for (const TreeNode* part = bar->m_pFirstChild; part != nullptr; part = part->m_pNext)
        EXPECT_EQ(static_cast<const SPanel*>(part)->m_Sprite.bShowWhenHidden, 0)
            << "a scroll bar never stays";
    auto* frame = static_cast<SPanel3*>(Find(503));
    EXPECT_EQ(frame->m_Sprite.bShowWhenHidden, 1);
    // The frame is drawn in several parts, and the mark has to reach each of them besides the
    // frame's own sprite.
    for (SPanel* part : frame->m_pParts) EXPECT_EQ(part->m_Sprite.bShowWhenHidden, 1);
    for (const UISprite& run : static_cast<SMulitColorText*>(Find(504))->m_Runs)
        EXPECT_EQ(run.bShowWhenHidden, 1);
    // The same kind of control as 500, but under the root: the parent makes the difference, not
    // the kind.
    EXPECT_EQ(static_cast<SText*>(Find(505))->m_TextSprite.bShowWhenHidden, 0);
}

TEST_F(Layouts, ControlNamesResolveByExactName) {
    ResourceNames({{"NONE", 77}, {"none", 5}, {"OK_BUTTON", 101}, {"OK_BUTTON", 102}});
    // NONE gives 0 even though the table lists it with 77, because the name is reserved for no
    // control. Only this spelling is: the lower-case entry is looked up like any other and gives
    // 5.
    EXPECT_EQ(scene().ResolveResourceId("NONE"), 0);
    EXPECT_EQ(scene().ResolveResourceId("none"), 5);
    EXPECT_EQ(scene().ResolveResourceId("OK_BUTTON"), 101) << "the first entry of that name";
    EXPECT_EQ(scene().ResolveResourceId("ok_button"), 0);
    // Neither a different case nor a mere beginning of a name matches. The answer is then 0, the
    // same as for NONE.
    EXPECT_EQ(scene().ResolveResourceId("OK_BUTTO"), 0);
    // A name of 60 characters, longer than any entry in the table, also gives a plain 0.
    EXPECT_EQ(scene().ResolveResourceId(std::string(60, 'A').c_str()), 0);
}

}  // namespace
}  // namespace scene_test

namespace scene_test {
namespace {

// The tree under a control as text: id, kind, place, size and text of each control, children in
// walk order.
std::string Tree(const TreeNode* node) {
    std::string out;
    for (const TreeNode* child = node->m_pFirstChild; child != nullptr; child = child->m_pNext) {
        auto* control = static_cast<const SControl*>(child);
        // Six ints of at most 11 characters and five separators make 71 characters, so a line is
        // not cut short.
        char line[96];
        std::snprintf(line, sizeof(line), "%d:%d@%d,%d,%d,%d", control->m_nId, control->m_nKind,
                      control->m_sX, control->m_sY, control->m_sW, control->m_sH);
        out += line;
        // Catches the controls derived from SText as well as plain texts. The const_cast is there
        // because GetText is called through a const pointer.
        if (auto* text = dynamic_cast<const SText*>(control))
            out += "'" + std::string(const_cast<SText*>(text)->GetText()) + "'";
        // The brackets keep the nesting visible, so a child and a sibling with the same values
        // give different strings.
        out += "(" + Tree(child) + ")";
    }
    return out;
}

// Each section is a tag line, a line with the control's name and its parent's name, and a line of
// values. MAIN_PANEL stands first because the sections after it name it as parent.
constexpr char kTextLayout[] =
    "[PANEL]\n"
    "MAIN_PANEL NONE\n"
    "-1,10,20,300,200,FF203040,S,S,P,T\n"
    "[BUTTON]\n"
    "OK_BUTTON MAIN_PANEL\n"
    "-1,5,6,60,20,FF808080,3,FFFFFFFF,2,Sign in,Press to sign in\n"
    "[TEXT]\n"
    "CAPTION MAIN_PANEL\n"
    "-1,5,40,100,20,FFFFFFFF,B,FF000000,S,R,Account\n"
    "[EDIT]\n"
    "NAME_BOX MAIN_PANEL\n"
    "-1,100,40,120,20,FFFFFFFF,B,FF000000,s,L,20,P,_\n"
    "[LISTBOX]\n"
    "LIST MAIN_PANEL\n"
    "-1,30,8,0,70,200,100,FF000000,T,s,u,0,12,0\n"
    "[PROGRESS2]\n"
    "SHADE MAIN_PANEL\n"
    "0,180,40,20,FF00FF00\n"
    "[TEXTCOLOR]\n"
    "NOTE NONE\n"
    "0,300,200,20,M,R,<G>ready</G>\n";

TEST_F(Layouts, TextSectionsReadBackThroughTheBinaryReaderToTheSameTree) {
    // The numbers are the ids used in the expected binary file below, so the names in the text
    // must resolve through this table.
    ResourceNames({{"MAIN_PANEL", 100},
                   {"OK_BUTTON", 101},
                   {"CAPTION", 102},
                   {"NAME_BOX", 103},
                   {"LIST", 104},
                   {"SHADE", 105},
                   {"NOTE", 106}});
    const std::filesystem::path source = folder.Path() / "layout.txt";
    const std::filesystem::path output = folder.Path() / "UI" / "Built.bin";
    ASSERT_TRUE(Write("layout.txt",
                      std::span(reinterpret_cast<const uint8_t*>(kTextLayout), sizeof(kTextLayout) - 1)));
    // fopen creates a file but not its folder, so the folder must exist before the output is
    // opened.
    std::filesystem::create_directories(output.parent_path());
    std::FILE* in = std::fopen(source.c_str(), "r");
    std::FILE* out = std::fopen(output.c_str(), "wb");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    int sections = 0;
    char line[256];
    // The loop reads only the tag line; ReadLayoutSection takes the name and value lines from the
    // same stream. If it left one behind, that line would be taken for a tag and the count would
    // pass 7.
    while (std::fgets(line, sizeof(line), in) != nullptr) {
        // Cuts at the first carriage return or line feed, so both kinds of line ending leave a
        // bare tag.
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0') continue;
        EXPECT_EQ(scene().ReadLayoutSection(in, out, line), 1) << line;
        ++sections;
    }
    std::fclose(in);
    // Closing writes out the buffered bytes; the file is read back below and would otherwise be
    // incomplete.
    std::fclose(out);
    EXPECT_EQ(sections, 7);
    // Reading the text form makes the controls as well as writing the records. Their tree is kept
    // here, before the scene is renewed.
    const std::string built = Tree(container().m_pRoot);

    // The letters and texts as the binary form holds them.
    LayoutWriter expected;
    // Letters become numbers: S in the text section is 3 and s in the edit section is 1, while R
    // is 2 and L is 0. P turns the password mode on, and the underscore at the end of the edit
    // section stands for an empty text.
    expected.Panel(100, 0, -1, LayoutRect{10, 20, 300, 200}, 0xFF203040, 6, 1, 3)
        .Button(101, 100, -1, LayoutRect{5, 6, 60, 20}, 0xFF808080, "Sign in", 10, "Press to sign in", 3,
                0xFFFFFFFF)
        .Text(102, 100, LayoutRect{5, 40, 100, 20}, "Account", 0xFFFFFFFF, -1, 1, 0xFF000000, 3, 2)
        .Edit(103, 100, LayoutRect{100, 40, 120, 20}, 20, "", 1, 0xFFFFFFFF, -1, 1, 0xFF000000, 1, 0)
        .ListBox(104, 100, -1, 30, 8, LayoutRect{0, 70, 200, 100}, 0xFF000000, 5, 2, 3, 0, 12,
                 kStandardThumbImage)
        .ProgressBar2(105, 100, 0, LayoutRect{0, 180, 40, 20}, 0xFF00FF00)
        .ColorText(106, 0, LayoutRect{0, 300, 200, 20}, "<G>ready</G>", 10, 2);
    std::vector<uint8_t> written;
    ASSERT_TRUE(platform::fs::ReadFile("UI/Built.bin", written));
    // Comparing the bytes also covers what Tree does not print, such as colours, the password mode
    // and the text limit.
    EXPECT_EQ(written, expected.Bytes());

    // Removes the controls made from the text form, so that the second tree comes from the binary
    // file alone.
    Renew(kSceneField);
    ASSERT_EQ(scene().LoadLayoutBinary("UI/Built.bin"), 1);
    EXPECT_EQ(Tree(container().m_pRoot), built);
    // Two empty trees would also be equal, so one known control is looked for by id, kind and
    // place.
    EXPECT_NE(built.find("101:4@5,6,60,20"), std::string::npos) << built;
}

TEST_F(Layouts, TextSectionsWithUnknownTagsOrNames) {
    ResourceNames({{"KNOWN", 7}});
    // The length is 13 bytes for the first line and 10 for the second, which leaves out the
    // terminating zero.
    ASSERT_TRUE(
        Write("bad.txt", std::span(reinterpret_cast<const uint8_t*>("UNKNOWN NONE\n1,2,3,4,5\n"), 23)));
    std::FILE* in = std::fopen((folder.Path() / "bad.txt").c_str(), "r");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(scene().ReadLayoutSection(in, nullptr, "[WINDOW]"), 1) << "an unknown tag does nothing";
    // The stream has not moved, so the next call reads the same name line from the start.
    EXPECT_EQ(std::ftell(in), 0);
    // The table has KNOWN but not UNKNOWN, so the section fails at its name line and no output
    // file is needed.
    EXPECT_EQ(scene().ReadLayoutSection(in, nullptr, "[3DOBJ]"), 0) << "a name without an id";
    std::fclose(in);
}

}  // namespace
}  // namespace scene_test
