// Items and money in the sample client as a player meets them: the client's real start-up and main
// loop (SDL offscreen window, GL on Mesa) enter the world against the scripted servers; the game
// server then puts a helm on the own character, drops a ring into the bag with its notice, sends
// the money and wears the helm down. The ring's name shows in its grade's colour, the money label
// shows the grouped sum and the worn helm gives its warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "data/character_record.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "support/gfx_devices.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/table_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/smessage_panel.h"
#include "ui/smulticolor_text.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;

constexpr uint16_t kRing = 700;
constexpr uint8_t kRingGrade = 2;  // its names are green
constexpr uint16_t kHelm = 1201;
constexpr int kMoneyLabel = 29593;
constexpr int64_t kMoney = 1234567;

void WriteItems(const test_support::TempProgramFolder& folder) {
    std::vector<uint8_t> items(sizeof(ItemRecord) * kItemRecordCount, 0);
    auto put = [&](uint16_t id, const char* name, uint8_t grade) {
        ItemRecord record{};
        std::strncpy(record.szName, name, sizeof(record.szName) - 1);
        record.byGrade = grade;
        std::memcpy(items.data() + sizeof(ItemRecord) * id, &record, sizeof(record));
    };
    put(kRing, "Ring", kRingGrade);
    put(kHelm, "Helm", 0);
    folder.Write("ItemList6.bin", test_support::ItemListFile(items));
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    hud.push_back({kMoneyLabel, 0, test_support::FieldControlKind::kText, {300, 4, 160, 16}});
    folder.Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(hud));
}

// Pixels of the interface as drawn now (over a cleared picture) that are plainly green, as the
// ring's grade colour is; blending with what lies below keeps the hue.
int GreenPixels(JFieldScene& world) {
    const test_support::TargetImage frame = test_support::DrawInterfaceNow(world);
    if (frame.width == 0) return -1;
    int green = 0;
    for (const uint32_t c : frame.pixels) {
        const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                  b = static_cast<int>(c & 0xFF);
        if (g - std::max(r, b) > 60) ++green;
    }
    return green;
}

TEST(ItemSession, AnObtainedItemItsMoneyAndAWornOutHelmShowInTheSampleClient) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteItems(session.Folder());
    test_support::ScriptedGameServer& game = session.Game();

    enum { kSettle, kItems, kDrawn, kWorn, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        int ring_slot = -1;
        int pixels_before = -1, ring_pixels = -1;
        std::string obtained, money, worn;
    } seen;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        auto give_up = [&](const char* why) {
            if (elapsed <= 20000) return true;
            failure = why;
            return false;
        };
        CharacterRecord& own = g_pObjectManager->m_CharacterRecord;
        switch (phase) {
            case kSettle:
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                seen.pixels_before = GreenPixels(world);
                std::strcpy(StrDefTable[1421], "%s obtained");
                std::strcpy(StrDefTable[787], "%s wears out");
                game.Send(test_support::ItemSlotMessage(
                    {.container = 0,
                     .slot = 2,
                     .item = {.id = kHelm, .durability = 30, .max_durability = 40}}));
                game.Send(test_support::ItemSlotMessage(
                    {.notice = 1, .container = 1, .slot = 5, .item = {.id = kRing}}));
                game.Send(test_support::MoneyMessage(kMoney, 0));
                next(kItems);
                return true;
            case kItems:
                if (own.Bag[5].wItemId != kRing || own.llMoney != kMoney || own.Equip[2].wItemId != kHelm)
                    return give_up("the items and the money never arrived");
                seen.ring_slot = own.Bag[5].wItemId;
                seen.obtained = world.m_pNoticePanel->m_pColorRows[0]->m_szSource;
                if (auto* label = dynamic_cast<SText*>(world.ControlById(kMoneyLabel)))
                    seen.money = label->GetText();
                next(kDrawn);
                return true;
            case kDrawn: {
                // A few frames later the notice has faded in.
                if (elapsed < 500) return true;
                seen.ring_pixels = GreenPixels(world);
                std::array<uint8_t, 16> durability{};
                durability[2] = 5;
                game.Send(test_support::EquipDurabilityMessage(durability));
                next(kWorn);
                return true;
            }
            case kWorn:
                if (own.Equip[2].byDurability != 5) return give_up("the durability never arrived");
                seen.worn = world.m_pNoticePanel->m_pPlainRows[0]->GetText();
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_EQ(seen.ring_slot, kRing);
    EXPECT_EQ(seen.obtained, "<C>Ring</C> obtained");
    ASSERT_GE(seen.pixels_before, 0);
    EXPECT_GT(seen.ring_pixels, seen.pixels_before + 10) << "the ring's name drawn in its grade's colour";
    EXPECT_EQ(seen.money, "1,234,567");
    EXPECT_EQ(seen.worn, "Helm wears out");
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
