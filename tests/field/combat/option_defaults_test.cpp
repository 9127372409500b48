// The option defaults by device tier, the game page's switches with the Pran face file, and the
// small requests beside the combat code: the text post, the range settings, the option change and
// taking a received package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "base/options.h"
#include "combat_fixture.h"
#include "data/premium_record.h"
#include "field/core/field_scene_globals.h"
#include "frame/object_manager.h"
#include "render/texture_manager.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace field_combat_test {
namespace {

// Restores g_Options after each test, because the tests write to this global directly and through
// the code under test.
class OptionTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        saved = g_Options;
        // Makes sure that the test folder has a UI directory, in which PranFace.bin is written.
        WriteBytes("UI/keep.txt", {});
    }
    void TearDown() override {
        g_Options = saved;
        CombatTest::TearDown();
    }
    // Adds an edit field under the control id by which the scene looks it up, already filled with
    // the text a player would have typed.
    SEditableText* Edit(int id, const char* text) {
        return AddControl(new SEditableText(-1, text, 255, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), id);
    }
    GameOptions saved;
};

// The checks have an order: a missing pixel shader 1.1 gives the lowest tier even with memory
// class 4, and memory class 1 keeps the effects off even with vertex shader 2.0. Only after both
// does vertex shader 2.0 choose between the two upper tiers.
TEST_F(OptionTest, DefaultsFollowTheDeviceTierAndTheMemoryClass) {
    const struct {
        const char* name;
        bool ps11, vs20;
        int memory, shadow, tile, reflection, effect;
    } cases[] = {
        {"no pixel shader 1.1", false, true, 4, 0, 1, 0, 0},
        {"little memory", true, true, 1, 1, 1, 0, 0},
        {"vertex shader 2.0", true, true, 3, 4, 2, 3, 1},
        {"otherwise", true, false, 3, 2, 1, 2, 1},
    };
    for (const auto& c : cases) {
        // No case expects 9, so an option that the reset fails to write shows up.
        g_Options.Shadow = g_Options.Tile = g_Options.Reflection = g_Options.Effect = 9;
        ResetOptionsToDefault({c.ps11, c.vs20}, c.memory);
        EXPECT_EQ(g_Options.Shadow, c.shadow) << c.name;
        EXPECT_EQ(g_Options.Tile, c.tile) << c.name;
        EXPECT_EQ(g_Options.Reflection, c.reflection) << c.name;
        EXPECT_EQ(g_Options.Effect, c.effect) << c.name;
        EXPECT_EQ(g_Options.Music, 70) << c.name;
        EXPECT_EQ(g_Options.SPellBarMove, 0) << c.name;
    }
}

// The face value in the texture manager goes back to 0 in both editions; only the write to disk
// depends on the edition.
TEST_F(OptionTest, OnlyEdition1RewritesThePranFaceFileWithTheDefaults) {
    ASSERT_NE(g_pTextureManager, nullptr);
    for (const int edition : {0, 1}) {
        g_nEdition = edition;
        // A file left by the previous pass would otherwise make the Exists check meaningless.
        std::filesystem::remove(folder.Path() / "UI" / "PranFace.bin");
        g_pTextureManager->m_nPranFace = 1;
        ResetOptionsToDefault({true, true}, 3);
        EXPECT_EQ(g_pTextureManager->m_nPranFace, 0) << edition;
        EXPECT_EQ(folder.Exists("UI/PranFace.bin"), edition == 1) << edition;
    }
}

// A member pointer lets one loop check buttons that set different options. Some come in pairs, one
// button for each value: 11529 sets MouseMove to 1 and 11530 sets it to 0.
TEST_F(OptionTest, GamePageButtonsSetTheirOptionAndThePranFaceButtonAlwaysWrites) {
    const struct {
        int button;
        int GameOptions::*option;
        int value;
    } cases[] = {{11529, &GameOptions::MouseMove, 1}, {11530, &GameOptions::MouseMove, 0},
                 {11549, &GameOptions::Mouse, 0},     {11550, &GameOptions::Mouse, 1},
                 {11560, &GameOptions::HideHelp, 1},  {24980, &GameOptions::DamageShowToSys, 0}};
    for (const auto& c : cases) {
        // 5 is outside the expected values 0 and 1, so the button must really have written the
        // option. KeyType starts at 0 for the same reason, as each of these buttons sets it to 1.
        g_Options.*c.option = 5;
        g_Options.KeyType = 0;
        EXPECT_EQ(scene->HandleGamePageButton(c.button), 1) << c.button;
        EXPECT_EQ(g_Options.*c.option, c.value) << c.button;
        EXPECT_EQ(g_Options.KeyType, 1) << c.button;
    }
    // The file holds the value as text, so 0 is read back as the character 0.
    g_pTextureManager->m_nPranFace = 0;
    scene->HandleGamePageButton(11756);
    EXPECT_EQ(folder.ReadText("UI/PranFace.bin"), "0");
    scene->HandleGamePageButton(8585);
    EXPECT_EQ(g_Options.SPellBarMove, 1);

    // This button also sends a message; the value at offset 12 and the one kept in the own record
    // must agree.
    scene->HandleGamePageButton(11564);
    const auto sent = Sent(0x2030);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 1);
    EXPECT_EQ(Record().nOption, 1);
}

// Rows are joined with a line break and only whole ones are kept. The body starts at offset 60 and
// has 512 bytes, which puts the amount at 60 + 512 = 572. A row of 200 letters takes 201 bytes
// with its break: two make 402, and a third would make 603.
TEST_F(OptionTest, TheTextPostKeepsWholeRowsClampsTheAmountAndPacksTheAttachments) {
    Edit(17317, "Recipient");
    Edit(17319, "Title");
    // A negative amount is sent as 0, checked at offset 572.
    Edit(17325, "-5");
    auto* body = AddControl(new SListBox(-1, 16, 5, 0, 0, 100, 100, 0, 6, 0, 0, 0, -1, -1), 17320);
    const std::string row(200, 'a');
    for (int i = 0; i < 3; ++i)
        body->AddItem(new SListBoxItem(row.c_str(), 0xFFFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0));
    // Slots 1 and 4 are filled with gaps around them; the message lists their values side by side
    // at 576 and 577 and marks the next free place with 255.
    scene->m_MailComposeSlots[1] = 7;
    scene->m_MailComposeSlots[4] = 9;
    scene->SendTextPost();
    const auto sent = Sent(0x3F15);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size, 584);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].plain.data()) + 12), "Recipient");
    const std::string text(reinterpret_cast<const char*>(sent[0].plain.data()) + 60);
    EXPECT_EQ(text, row + "\n" + row + "\n") << "the third row would pass 512 bytes";
    EXPECT_EQ(At<int32_t>(sent[0], 572), 0);
    EXPECT_EQ(At<uint8_t>(sent[0], 576), 7);
    EXPECT_EQ(At<uint8_t>(sent[0], 577), 9);
    EXPECT_EQ(At<uint8_t>(sent[0], 578), 255);
}

// The request carries the list index, not the package id. The id in the list is needed on the
// client to find the contents, which are checked for room before anything is sent.
TEST_F(OptionTest, APackageIsTakenOncePerSecondAndOnlyWithRoomForAllItsItems) {
    constexpr int kPackage = 4321, kPotion = 20, kStoragePage = 21;
    Item(kPotion, 700);
    Item(kStoragePage, 218);
    const auto contents = [](std::initializer_list<int16_t> ids) {
        // A package row keeps its item ids where a shop row keeps its price.
        PremiumItemRecord& row = g_PremiumItem[kPackage];
        // The row is cleared first so that nothing remains of the previous contents; unused places
        // in the id array stay 0.
        row = {};
        int16_t raw[kPremiumContentCount] = {};
        std::copy(ids.begin(), ids.end(), raw);
        std::memcpy(reinterpret_cast<uint8_t*>(&row) + 328, raw, sizeof(raw));
    };
    // Only the low 16 bits name the package. Using the whole value would look up a row other than
    // the one filled here.
    g_pObjectManager->m_PremiumShopList[3][0] = 0x70000u | kPackage;  // the high half is not the id
    contents({kPotion});
    scene->TakePackageEntry(3);
    auto sent = Sent(0x301D);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(At<int32_t>(sent[0], 12), 10);
    EXPECT_EQ(At<int32_t>(sent[0], 16), 3);
    Advance(999);
    scene->TakePackageEntry(3);
    EXPECT_TRUE(Sent(0x301D).empty()) << "within a second of the last take";
    // Exactly 1000 ms after the accepted take the next one passes, so the refused try at 999 ms
    // did not restart the wait.
    Advance(1);
    scene->TakePackageEntry(3);
    EXPECT_EQ(Sent(0x301D).size(), 1u);

    // A storage page with every extension place of the storage taken is refused with its notice.
    Advance(1000);
    // Places 80 to 83 are the extension places of the storage. With the four occupied, a storage
    // page has nowhere to go, and the potion in the same package is held back with it.
    for (int i = 80; i < 84; ++i) g_pObjectManager->m_Storage[i].wItemId = kPotion;
    contents({kPotion, kStoragePage});
    scene->TakePackageEntry(3);
    EXPECT_TRUE(Sent(0x301D).empty());
    EXPECT_EQ(Notice(), "T973");
    for (int index : {-1, 24}) {
        scene->TakePackageEntry(index);
        EXPECT_TRUE(Sent(0x301D).empty()) << index;
    }
    // The item row, the storage and the shop list are shared with other tests.
    g_PremiumItem[kPackage] = {};
    std::memset(g_pObjectManager->m_Storage, 0, sizeof(g_pObjectManager->m_Storage));
    std::memset(g_pObjectManager->m_PremiumShopList, 0, sizeof(g_pObjectManager->m_PremiumShopList));
}

// The first value is checked before the second: 5 with 21 passes the first check and fails on the
// second with T822, while 4 and 16 stop at T817. Text that is no number is refused like a value
// out of range.
TEST_F(OptionTest, RangeSettingsAreSentOnlyInsideTheirRanges) {
    const struct {
        const char *first, *second, *notice;
        bool sent;
    } cases[] = {{"4", "15", "T817", false},
                 {"16", "15", "T817", false},
                 {"5", "21", "T822", false},
                 {"x", "15", "T817", false},
                 {"15", "10", nullptr, true}};
    SEditableText* first = Edit(11080, "");
    SEditableText* second = Edit(11081, "");
    for (const auto& c : cases) {
        // T817 occurs in several cases, so an old notice could pass for a new one.
        ForgetNotice();
        first->SetText(c.first);
        second->SetText(c.second);
        EXPECT_EQ(scene->SendRangeSettings(), 1);
        const auto sent = Sent(0x2C3A);
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.first << " " << c.second;
        // The accepted case names no notice, and none is checked for it.
        if (c.notice != nullptr) {
            EXPECT_EQ(Notice(), c.notice) << c.first << " " << c.second;
        }
        if (c.sent) {
            EXPECT_EQ(At<uint16_t>(sent[0], 12), 15);
            EXPECT_EQ(At<uint16_t>(sent[0], 14), 10);
        }
    }
}

}  // namespace
}  // namespace field_combat_test
