// The interface's small text and layout services: chat rows cut from a long text (never inside a
// double-byte character), dialogue lines with their placeholders filled in and coloured, the two
// button looks, the tab of a Pran item, emote words, the buff icons' tooltip and the Pran slots'
// shrunk layout.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "field_core_fixture.h"
#include "frame/object_manager.h"
#include "platform/text/code_page.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/text_rows.h"
#include "ui/tooltip_panels.h"

namespace field_core_test {
namespace {

// Records the skill tooltips it is asked for.
class TooltipScene : public JFieldScene {
public:
    void ShowSkillRecordTooltip(int nSkillId) override { skills.push_back(nSkillId); }
    std::vector<int> skills;
};

class InterfaceUtilities : public FieldCoreTest {
protected:
    void TearDown() override {
        scene.reset();
        platform::text::SetActiveCodePage(1252);
        FieldCoreTest::TearDown();
    }
    // Step 0 of dialogue 7 holds the text with these placeholder kinds.
    std::string Line(const std::string& text, std::vector<uint8_t> kinds, int out_size = 256) {
        scene->m_nDialogIndex = 7;
        std::memset(&scene->m_DialogRecord, 0, sizeof(scene->m_DialogRecord));
        std::snprintf(scene->m_DialogRecord.Line[0].szText, 128, "%s", text.c_str());
        for (size_t i = 0; i < kinds.size() && i < 4; ++i)
            scene->m_DialogRecord.Line[0].byAddString[i] = kinds[i];
        std::vector<char> out(static_cast<size_t>(out_size), 'x');
        scene->BuildTooltipText(out.data(), 7, 0, out_size);
        return out.data();
    }

    std::unique_ptr<TooltipScene> scene = std::make_unique<TooltipScene>();
};

TEST_F(InterfaceUtilities, LongTextsBecomeTwoChatRowsCutAtACharacterStart) {
    platform::text::SetActiveCodePage(949);
    SListBox list(-1, 16, 8, 0, 0, 300, 200, 0, 6, 1, 0, 0, 0, 0);
    std::string text(60, 'a');
    text[54] = static_cast<char>(0xB0);  // a lead byte: 54 and 55 are one character
    text[55] = static_cast<char>(0xA1);
    const std::string original = text;
    AddWrappedTextLines(text.data(), 55, &list, 1);
    ASSERT_EQ(list.m_sCount, 2);
    auto* head = dynamic_cast<SListBoxChatItem*>(list.GetItem(0));
    auto* tail = dynamic_cast<SListBoxChatItem*>(list.GetItem(1));
    EXPECT_EQ(std::strlen(head->m_pMessage->GetText()), 54u);
    EXPECT_EQ(std::string(tail->m_pMessage->GetText()), original.substr(54));
    // The caller's text now ends at the cut.
    EXPECT_EQ(std::strlen(text.c_str()), 54u);
    EXPECT_EQ(head->m_TextSprite.dwColor, 0xFFFFFFAAu);
    EXPECT_EQ(tail->m_pMessage->m_TextSprite.dwColor, 0xFFAAAAAAu);
    EXPECT_EQ(head->m_sX, -10);

    // Short enough: one row, its sender part without colour.
    char short_text[] = "hello";
    AddWrappedTextLines(short_text, 55, &list, 0);
    ASSERT_EQ(list.m_sCount, 3);
    EXPECT_EQ(list.GetItem(2)->m_TextSprite.dwColor, 0u);
}

TEST_F(InterfaceUtilities, DialogueLinesColourTheirPlaceholders) {
    std::memcpy(Record().szName, "Name", 5);
    Record().cClass = 21;
    std::snprintf(StrDefTable[22], kStrDefLength, "Knight");
    EXPECT_EQ(Line("a %s b", {1}), "<W>a </W><G>Name</G><W> b</W>");
    EXPECT_EQ(Line("%s is here", {2}), "<W></W><G>Knight</G><W> is here</W>");
    // A part that starts with a tag gets no added "<W>".
    EXPECT_EQ(Line("<R>x</R>%s<B>y</B>", {1}), "<R>x</R></W><G>Name</G><B>y</B>");
    // Five placeholders: four filled, the rest dropped.
    EXPECT_EQ(Line("1%s2%s3%s4%s5%s6", {1, 1, 1, 1}),
              "<W>1</W><G>Name</G><W>2</W><G>Name</G><W>3</W><G>Name</G><W>4</W><G>Name</G>");
    // The own guild's and the own Pran's names.
    std::memcpy(scene->m_GuildBlock.szName, "Oaks", 5);
    std::memcpy(g_pObjectManager->m_PranRecord.szName, "Pip", 4);
    EXPECT_EQ(Line("%s and %s", {3, 5}), "<W></W><G>Oaks</G><W> and </W><G>Pip</G><W></W>");
    std::memset(g_pObjectManager->m_PranRecord.szName, 0, sizeof(g_pObjectManager->m_PranRecord.szName));
    // Unknown kinds fill nothing.
    EXPECT_EQ(Line("a%sb", {9}), "<W>a</W><G></G><W>b</W>");
    // The nation's name, or the end of the line for a nation outside 1..5.
    std::snprintf(g_szNationName[5 + 1], 32, "East");
    g_nServerGroup = 1;
    g_nCurrentNation = 2;
    EXPECT_EQ(Line("a%sb", {4}), "<W>a</W><G>East</G><W>b</W>");
    g_nCurrentNation = 6;
    EXPECT_EQ(Line("a%sb%sc", {1, 4}), "<W>a</W><G>Name</G>");
    g_nCurrentNation = 0;
    // A small output keeps its bound.
    EXPECT_EQ(Line("a %s b", {1}, 8), "<W>a </");
    StrDefTable[22][0] = '\0';
    std::memset(g_szNationName, 0, sizeof(g_szNationName));
}

TEST_F(InterfaceUtilities, OutOfRangeDialoguesAndStepsGiveEmptyLines) {
    char out[32] = "stale";
    scene->BuildTooltipText(out, 10240, 0, sizeof(out));
    EXPECT_STREQ(out, "");
    std::snprintf(out, sizeof(out), "stale");
    scene->BuildTooltipText(out, 0, 40, sizeof(out));
    EXPECT_STREQ(out, "");
    EXPECT_EQ(Line("", {1}), "");
}

TEST_F(InterfaceUtilities, TheTwoButtonLooks) {
    SButton button(1, -1, 0, 0, 40, 20, 0xFFFFFFFF, 0, "Tab", 0xFF000000, 0, "");
    scene->SetTabButtonLook(&button, 1);
    EXPECT_EQ(button.m_pFont->dwTextColor, 0xFFFFFFFFu);
    EXPECT_EQ(button.m_dwBaseColor, 0xAAAAAAAAu);
    EXPECT_EQ(button.m_bSelected, 1);
    scene->SetTabButtonLook(&button, 0);
    EXPECT_EQ(button.m_pFont->dwTextColor, 0xFF666666u);
    EXPECT_EQ(button.m_dwBaseColor, 0xAA888888u);
    EXPECT_EQ(button.m_bSelected, 0);
    scene->SetTabButtonLook(nullptr, 1);
}

TEST_F(InterfaceUtilities, PranItemTabsAndEmoteWords) {
    const std::pair<int, int> tabs[] = {{100, 2}, {101, 3}, {102, 4}, {103, 0}};
    for (auto [item_class, tab] : tabs) {
        g_ItemList[500].sClass = static_cast<int16_t>(item_class);
        EXPECT_EQ(ItemClassToTab(500), tab) << item_class;
    }
    g_ItemList[500].sClass = 0;
    EXPECT_EQ(ItemClassToTab(0), 0);
    EXPECT_EQ(ItemClassToTab(30000), 0);

    ObjectManager::EmoteEntry* emotes = app.m_pObjectManager->m_Emotes;
    emotes[2] = {0, "wave"};
    emotes[3] = {0, ""};
    emotes[4] = {17, "wave"};
    emotes[5] = {18, "bow"};
    std::memset(emotes[6].szWord, 'q', sizeof(emotes[6].szWord));  // no terminator
    emotes[6].nMotion = 19;
    EXPECT_EQ(FindChatEmote("we wave hello"), 17);
    EXPECT_EQ(FindChatEmote("a deep bow"), 18);
    EXPECT_EQ(FindChatEmote("nothing here"), 0);
    EXPECT_EQ(FindChatEmote(std::string(320, 'q').c_str()), 19);
}

TEST_F(InterfaceUtilities, BuffIconTooltipPicksTheIconUnderTheCursor) {
    SPanel* panel = new SPanel(-1, 500, 100, 40, 220, 0xFFFFFFFF, 6, 1, 0);
    scene->m_pControlContainer->AddControl(panel);
    scene->m_pBuffWnd3 = panel;
    scene->m_BuffIconSkills[0] = 11;
    scene->m_BuffIconSkills[2] = 12;  // the second icon shown (column 1)
    scene->m_BuffIconSkills[3] = 13;  // the third (row 1, column 0)
    scene->ShowBuffIconTooltip(505, 125);
    scene->ShowBuffIconTooltip(525, 125);
    scene->ShowBuffIconTooltip(505, 145);
    scene->ShowBuffIconTooltip(525, 145);  // no fourth icon
    scene->ShowBuffIconTooltip(545, 125);  // outside the two columns
    scene->ShowBuffIconTooltip(505, 110);  // above the icons
    EXPECT_EQ(scene->skills, (std::vector<int>{11, 12, 13}));
    panel->Show(0);
    scene->ShowBuffIconTooltip(505, 125);
    EXPECT_EQ(scene->skills.size(), 3u);
}

TEST_F(InterfaceUtilities, PranSlotsShrinkInsideTheirRectangles) {
    SPanel* panels[5];
    for (int i = 0; i < 5; ++i) {
        panels[i] = new SPanel(-1, 0, 0, 10, 10, 0xFFFFFFFF, 6, 1, 0);
        scene->m_pControlContainer->AddControl(panels[i]);
        scene->m_pPranSlotControls[1][i] = panels[i];
        const int32_t rect[4] = {100 * i, 50, 100, 41};
        std::memcpy(scene->m_PranSlotRects[1][i], rect, sizeof(rect));
    }
    scene->LayoutPranSlotPanels(true, false);
    EXPECT_EQ(panels[1]->m_sX, 100);
    EXPECT_EQ(panels[1]->m_sW, 100);
    scene->LayoutPranSlotPanels(true, true);
    // Cut 30 x 12: 70 x 29, centred, half the cut height and 25 further down; the third 8 higher.
    EXPECT_EQ(panels[1]->m_sX, 115);
    EXPECT_EQ(panels[1]->m_sY, 50 + 6 + 25);
    EXPECT_EQ(panels[1]->m_sW, 70);
    EXPECT_EQ(panels[1]->m_sH, 29);
    EXPECT_EQ(panels[2]->m_sY, 50 + 6 + 25 - 8);
}

}  // namespace
}  // namespace field_core_test
