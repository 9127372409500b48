// The items the server says the player holds: slots of every container with their bounds, the
// equipment on the own model and what taking off the mount and the Pran ends, the bag's obtained
// notice and the item held by the processing, the durability warnings and repairs, the money, and
// the trade partner's offer and the trade's end.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "data/skill_sets.h"
#include "field/messages/item_messages.h"
#include "item_fixture.h"
#include "ui/item_rows.h"
#include "ui/smessage_panel.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Delivers the server's item, money, durability, repair and trade messages to the client and
// checks what they leave behind: the own and Pran records, the scene manager's lists, the
// controls, the requests recorded by ItemWorld and the frames sent back to the scripted peer.
// TakeCalls and Drain both empty what they return, so a check covers just what happened since the
// previous one, and several tests drain first to drop earlier traffic. Records are compared as raw
// bytes through this helper, which makes a stray write to a neighbouring field show up too.
std::vector<uint8_t> Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return {b, b + n};
}

// Copies the four bytes out, so the offset need not be aligned. There is no bounds check: at + 4
// must lie within the vector.
int32_t Int32At(const std::vector<uint8_t>& v, size_t at) {
    int32_t x = 0;
    std::memcpy(&x, v.data() + at, sizeof(x));
    return x;
}

class ItemSlotTest : public ItemTest {
protected:
    // Everything an item message may write: the own and Pran records and the scene manager's lists.
    std::vector<uint8_t> Kept() {
        // The parts are joined in a fixed order, so two snapshots are equal exactly when none of
        // these bytes changed. Controls and other scene state are not part of it.
        ObjectManager& m = Manager();
        std::vector<uint8_t> all = Bytes(&m.m_CharacterRecord, sizeof(m.m_CharacterRecord));
        for (const auto& part :
             {Bytes(&m.m_PranRecord, sizeof(m.m_PranRecord)), Bytes(m.m_Storage, sizeof(m.m_Storage)),
              Bytes(m.m_GuildStorage, sizeof(m.m_GuildStorage)),
              Bytes(m.m_DevirItems, sizeof(m.m_DevirItems)),
              Bytes(m.m_PremiumShopList, sizeof(m.m_PremiumShopList))})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    void SendSlot(const ts::ItemSlotFields& fields) { Deliver(ts::ItemSlotMessage(fields)); }
};

// ---- bounds ----

TEST_F(ItemSlotTest, SlotsOutsideTheirContainerAndItemsOutsideTheTableChangeNothing) {
    // Several slots are one past the end: 84 for the bag (0 to 83), 100 for the storage, 16 for
    // the equipment, 42 for the Pran's bag, 5 for container 7 and 24 for container 10. Ids 26000
    // and 65535 come with valid slots, so there it is the id that is refused. Containers 7 and 10
    // accept id 30000, as the next test shows, so their rows fail on the slot alone.
    const struct {
        uint8_t container;
        int16_t slot;
        uint16_t id;
    } cases[] = {
        {1, 84, 5},    {1, -1, 5}, {1, 32767, 5}, {2, 100, 5},   {0, 16, 5},      {1, 3, 26000},
        {0, 2, 65535}, {5, 7, 5},  {6, 42, 5},    {7, 5, 30000}, {10, 24, 30000}, {3, 50, 5},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, so a write is reported against the message that caused it.
        const std::vector<uint8_t> before = Kept();
        SendSlot({.container = c.container, .slot = c.slot, .item = {.id = c.id}});
        EXPECT_TRUE(Kept() == before) << int{c.container} << " " << c.slot << " " << c.id;
        EXPECT_THAT(items->TakeCalls(), IsEmpty()) << int{c.container} << " " << c.slot;
    }
}

TEST_F(ItemSlotTest, ContainersSevenAndTenTakeAnyIdAndUnknownContainersOnlyRefreshEverything) {
    SendSlot({.container = 7, .slot = 4, .item = {.id = 30000}});
    // Slot 4 is the last one this container takes, and the item lands in the page whose redraw is
    // requested, page 5.
    EXPECT_EQ(Manager().m_DevirItems[5][4].wItemId, 30000);
    EXPECT_THAT(items->TakeCalls(), ElementsAre("ShowDevirDescPage(5, -1)", "RefreshAllHotKeys(1)"));

    SendSlot({.container = 10, .slot = 23, .item = {.id = 30000, .appearance = 2}});
    // The entry packs the id into the low 16 bits and the appearance above them: 30000 + 2 * 65536
    // = 161072.
    EXPECT_EQ(Manager().m_PremiumShopList[23][0], 30000u | 2u << 16);
    EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshPremiumStorage(23)"));

    // These containers store nothing, yet the hot keys are still redrawn, unlike a slot that is
    // out of bounds, which asks for nothing.
    for (uint8_t container : {4, 9, 255}) {
        const std::vector<uint8_t> before = Kept();
        SendSlot({.container = container, .slot = 0, .item = {.id = 5}});
        EXPECT_TRUE(Kept() == before) << int{container};
        EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshAllHotKeys(1)")) << int{container};
    }
}

TEST_F(ItemSlotTest, AMessageShorterThanItsItemIsIgnored) {
    const std::vector<uint8_t> before = Kept();
    // The whole message is 36 bytes, so 32 cuts off the end of the item.
    Deliver(ts::Resized(ts::ItemSlotMessage({.container = 1, .slot = 2, .item = {.id = 5}}), 32));
    EXPECT_TRUE(Kept() == before);
    EXPECT_THAT(items->TakeCalls(), IsEmpty());
}

// ---- equipment ----

TEST_F(ItemSlotTest, EquipmentIsWornByTheOwnModelWithItsLookAndGradeAndTheMotionGoesOn) {
    // A motion is started first so that the rebuilt model has something to carry on; the number is
    // compared after the rebuild.
    own->SetMotion(1);
    const int motion = own->m_nMotion;
    // A rebuilt model starts from its first frame and carries the body's parts as they now are
    // (its address says nothing: a new model may take the freed one's place).
    own->m_bFirstFrame = 0;
    // The appearance 120 differs from the id 7 to show which of them the model wears. Slot 6 below
    // has no appearance, and there the id 8 itself is worn.
    SendSlot({.container = 0, .slot = 3, .item = {.id = 7, .appearance = 120, .refine = 5}});
    EXPECT_EQ(Record().Equip[3].wItemId, 7);
    EXPECT_EQ(own->m_sEquip[3], 120) << "the look item is worn";
    EXPECT_EQ(own->m_bFirstFrame, 1) << "the model is built again";
    ASSERT_NE(own->m_pSkinModel, nullptr);
    // The model keeps its own copy of the appearance, so equality with the part record shows it
    // was built from the parts as they are after the change.
    EXPECT_EQ(std::memcmp(&own->m_pSkinModel->m_Appearance, &own->m_PartRecord, sizeof(SkinAppearance)), 0);
    EXPECT_EQ(own->m_nMotion, motion);
    // Byte 32 of the message is the refine byte. 0x53 has 5 in its upper and 3 in its lower four
    // bits, so a reader that took the wrong half would give 3.
    Deliver(
        ts::Patched(ts::ItemSlotMessage({.container = 0, .slot = 6, .item = {.id = 8}}), 32, uint8_t{0x53}));
    EXPECT_EQ(own->m_sEquip[6], 8);
    EXPECT_EQ(own->m_byRightRefine, 5) << "the grade is the refine byte's upper four bits";
    EXPECT_THAT(items->TakeCalls(), Contains("RefreshEquipmentSlots()"));
    // The character window's cells start at equipment slot 2, so slot 6 is cell 4. The check is
    // skipped when no such grid exists.
    if (auto* cell = dynamic_cast<SGridBox*>(world->m_pCharacterSlots[6 - 2])) {
        EXPECT_NE(cell->GetIconAt(0, 0), nullptr);
    }
}

TEST_F(ItemSlotTest, TakingOffTheMountCancelsItsBuffsAndTheBuffsOfMountSkills) {
    Record().Equip[9] = Instance(600);
    // Two ways to count as a mount buff are covered: nField16 of 9 (1101 and 1102) and a buff
    // ability of 262 (1103). Skill 1104 has neither and must stay.
    Skill(1101).nField16 = 9;
    Skill(1102).nField16 = 9;
    Skill(1103).nBuffAbility[0] = 262;
    Skill(1103).nBuffValue[0] = 1;
    Skill(1104).nField16 = 3;
    // The gaps and the unrelated buff in entry 4 show that the walk does not stop early. The
    // cancels follow the order of the entries, 1103, 1101, 1102, not that of the ids.
    Record().sBuff1[0] = 1103;
    Record().sBuff1[1] = 1101;
    Record().sBuff1[4] = 1104;
    Record().sBuff1[7] = 1102;
    world->m_nMountForm = 3;
    sink->Drain();
    // A slot message without an item empties the slot.
    SendSlot({.container = 0, .slot = 9});
    std::vector<int32_t> cancelled;
    for (const ts::PeerFrame& frame : sink->Drain()) {
        ASSERT_EQ(frame.type, ts::world_type::kCancelBuff);
        // The 16 bytes leave room for one 32-bit skill id at offset 12.
        ASSERT_EQ(frame.size, 16);
        cancelled.push_back(Int32At(frame.plain, 12));
    }
    EXPECT_THAT(cancelled, ElementsAre(1103, 1101, 1102));
    EXPECT_EQ(world->m_nMountForm, -1);
    EXPECT_THAT(items->TakeCalls(), Contains("ShowMountInfo(-1)"));

    SendSlot({.container = 0, .slot = 9});
    EXPECT_THAT(sink->Drain(), IsEmpty()) << "nothing was worn";
    EXPECT_TRUE(sink->peer.catalogue_flags.empty());
}

TEST_F(ItemSlotTest, TakingOffThePranZeroesItsRecordAndEndsItsTalk) {
    Record().Equip[10] = Instance(104);
    std::strcpy(Pran().szName, "Pip");
    Pran().nHP = 50;
    // The talk must be under way for its end to be requested.
    g_nPranInteractionMode = 1;
    SendSlot({.container = 0, .slot = 10});
    // ItemWorld only records SetPranInteractionMode, so the global is still 1 here and has to be
    // put back by hand before later tests run.
    g_nPranInteractionMode = 0;
    const PranRecord zero{};
    EXPECT_EQ(std::memcmp(&Pran(), &zero, sizeof(zero)), 0);
    // The superset match lets other refreshes appear, and in any order.
    EXPECT_THAT(items->TakeCalls(),
                testing::IsSupersetOf({"RefreshPranWindow()", "RefreshPranEquipment()", "RefreshPranBag()",
                                       "OnPacketNpcTalkEnd()", "SetPranInteractionMode(0)"}));

    // Putting a Pran on must not be taken for taking one off, so no end of talk is requested.
    SendSlot({.container = 0, .slot = 10, .item = {.id = 105}});
    EXPECT_THAT(items->TakeCalls(), Not(Contains("OnPacketNpcTalkEnd()")));
}

TEST_F(ItemSlotTest, AmmunitionRedrawsTheHotKeysOfTheClassSkillAndTheBasicAttack) {
    Record().cClass = 20;  // family 2: the basic attack counts in any entry
    // Writes one packed entry into the preset's raw bytes. Entries are four bytes long, so entry 4
    // starts at byte 16.
    auto put = [&](int slot, uint32_t kind, int id) {
        const uint32_t word = PackHotKeySlot(static_cast<int32_t>(kind), id);
        std::memcpy(reinterpret_cast<uint8_t*>(Record().SkillPreset) + 4 * slot, &word, sizeof(word));
    };
    // The family's ids are counted from 2 * 960 = 1920, so these entries hold 1985 and 1921 and
    // are redrawn. Entry 5 has the same kind as entry 1, but its id 77 is neither of the two, so
    // it is left alone.
    put(1, 2, 2 * 960 + 65);
    put(4, 6, 2 * 960 + 1);
    put(5, 2, 77);
    SendSlot({.container = 0, .slot = 15, .item = {.id = 30}});
    // Only lines that begin with this name are kept; the equipment change may ask for other
    // redraws, which are not the concern here.
    std::vector<std::string> redrawn;
    for (const std::string& line : items->TakeCalls())
        if (line.rfind("RefreshHotKeyBars", 0) == 0) redrawn.push_back(line);
    EXPECT_THAT(redrawn, ElementsAre("RefreshHotKeyBars(1)", "RefreshHotKeyBars(4)"));
}

// ---- bag, storage and the Pran's bag ----

TEST_F(ItemSlotTest, AnObtainedBagItemIsAnnouncedInItsGradeColourAndCounted) {
    std::strcpy(StrDefTable[1421], "%s found");
    // Going through Item registers id 700 for clearing, which also covers the direct write to its
    // grade on the next line.
    std::strcpy(Item(700).szName, "Ring");
    g_ItemList[700].byGrade = 2;
    SendSlot({.notice = 1, .container = 1, .slot = 5, .item = {.id = 700}});
    EXPECT_EQ(Record().Bag[5].wItemId, 700);
    const SMessagePanel& panel = *world->m_pNoticePanel;
    EXPECT_EQ(panel.m_bRowIsColored[0], 1);
    // The name replaces %s inside a colour tag, and the tagged run takes the colour of the item's
    // grade, 2.
    EXPECT_STREQ(panel.m_pColorRows[0]->m_szSource, "<C>Ring</C> found");
    EXPECT_EQ(panel.m_pColorRows[0]->m_Runs[0].dwColor, game_tables::ItemGradeColor(2));
    EXPECT_THAT(items->TakeCalls(), ElementsAre("OfferItemToPrompt(700, 0)", "UpdateInventoryCounts(5, 0)"));

    // Slot 82 is stored at page index 82 - 80 = 2. Without the notice flag the item is not offered
    // to the prompt, but the counts are still updated.
    SendSlot({.notice = 0, .container = 1, .slot = 82, .item = {.id = 701}});
    EXPECT_EQ(Record().BagPage[2].wItemId, 701) << "slots 80 to 83 are the page items";
    EXPECT_THAT(items->TakeCalls(), ElementsAre("UpdateInventoryCounts(82, 0)"));
}

TEST_F(ItemSlotTest, TheBagSlotHeldByTheProcessingTakesOnlyTheCopy) {
    // While a slot is named here, a message for it is kept aside whole and the bag still shows the
    // old item. Even the notice flag has no effect at this point.
    world->m_nProcessedBagSlot = 7;
    Record().Bag[7] = Instance(3);
    const std::vector<uint8_t> message =
        ts::ItemSlotMessage({.notice = 1, .container = 1, .slot = 7, .item = {.id = 9}});
    Deliver(message);
    EXPECT_EQ(Record().Bag[7].wItemId, 3);
    // The vectors must agree in length as well, so this also fixes the message at 36 bytes.
    EXPECT_TRUE(Bytes(world->m_ProcessedItemMessage, 36) == message);
    EXPECT_THAT(items->TakeCalls(), IsEmpty());
}

TEST_F(ItemSlotTest, StorageSlotsFillTheirPageGridOrTheExtraRowOrThePranSlots) {
    // A page holds 5 * 4 = 20 slots, so page 1 covers 20 to 39. Slot 27 is the eighth of them,
    // index 7: column 7 % 5 = 2, row 7 / 5 = 1.
    SGridBox* page1 = AddGrid(9221, 5, 4);
    SGridBox* extra = AddGrid(9225, 4, 1);
    world->m_pWnd9217Tabs[1] = page1;
    // The extra row holds slots 80 to 83, which puts slot 81 in column 1. Slots 85 and 99 lie
    // beyond it and are checked in the storage list alone.
    world->m_pWnd9217Controls[2] = extra;
    SendSlot({.container = 2, .slot = 27, .item = {.id = 5}});
    EXPECT_EQ(Manager().m_Storage[27].wItemId, 5);
    ASSERT_NE(page1->GetIconAt(2, 1), nullptr) << "slot 27: page 1, column 2, row 1";
    EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshAllHotKeys(1)"));
    SendSlot({.container = 2, .slot = 27});
    EXPECT_EQ(page1->GetIconAt(2, 1), nullptr);
    // The count shows that the icon has left the grid and is not just out of sight.
    EXPECT_EQ(page1->m_nIconCount, 0);

    SendSlot({.container = 2, .slot = 81, .item = {.id = 6}});
    EXPECT_NE(extra->GetIconAt(1, 0), nullptr);
    SendSlot({.container = 2, .slot = 85, .item = {.id = 104}});
    EXPECT_EQ(Manager().m_Storage[85].wItemId, 104);
    SendSlot({.container = 2, .slot = 99, .item = {.id = 7}});
    EXPECT_EQ(Manager().m_Storage[99].wItemId, 7);
    // Three lines for the four sends since the last TakeCalls, so at least one of those sends asks
    // for no redraw.
    EXPECT_THAT(items->TakeCalls(),
                ElementsAre("RefreshAllHotKeys(1)", "RefreshPranSlotsWindow()", "RefreshAllHotKeys(1)"));
}

TEST_F(ItemSlotTest, AnEmptyPranBagPageShowsTheLockedPlaceholder) {
    // The page slots begin at 40, so slot 41 is page 1 and sits in the second row of this
    // one-column grid.
    SGridBox* extra = AddGrid(15145, 1, 2);
    SendSlot({.container = 6, .slot = 41, .item = {.id = 8}});
    EXPECT_EQ(Pran().BagPage[1].wItemId, 8);
    const auto* cell = dynamic_cast<SListBoxIconItem*>(extra->GetIconAt(0, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_sSlotIndex, 41);
    SendSlot({.container = 6, .slot = 41});
    // Looked up again, because the earlier pointer may no longer be the icon in this cell.
    cell = dynamic_cast<SListBoxIconItem*>(extra->GetIconAt(0, 1));
    ASSERT_NE(cell, nullptr);
    // An emptied page slot does not leave a bare cell: it gets an icon with container 31 and mark
    // 3.
    EXPECT_EQ(cell->m_sContainer, 31);
    EXPECT_EQ(cell->m_byMark, 3);
}

// ---- the storage list and the money ----

TEST_F(ItemSlotTest, TheStorageListFillsAllHundredSlotsAndTheMoneyJoinsItsHalves) {
    std::vector<ts::ItemFields> stored(100);
    // Filling just the first and last slots checks both ends of the list.
    stored[0].id = 3;
    stored[99].id = 4;
    // Five billion does not fit in 32 bits: it is 1 in the upper half and 705,032,704 in the
    // lower, so losing or swapping a half changes the result.
    Deliver(ts::StorageListMessage(5'000'000'000, stored));
    EXPECT_EQ(Manager().m_Storage[0].wItemId, 3);
    EXPECT_EQ(Manager().m_Storage[99].wItemId, 4);
    EXPECT_EQ(Manager().m_llStorageMoney, 5'000'000'000);
    EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshStorageGrids()", "RefreshPranSlotsWindow()"));

    SText* label = AddText(29593);
    // The smallest 64-bit value has just its top bit set, so it comes through intact only if the
    // upper half keeps its sign bit and the lower half adds nothing.
    Deliver(ts::MoneyMessage(1'234'567'890'123, std::numeric_limits<int64_t>::min()));
    EXPECT_EQ(Record().llMoney, 1'234'567'890'123);
    EXPECT_EQ(Manager().m_llStorageMoney, std::numeric_limits<int64_t>::min());
    EXPECT_STREQ(label->GetText(), "1,234,567,890,123");
    EXPECT_THAT(items->TakeCalls(), ElementsAre("RefreshWindow9217Money()"));
}

// ---- durability and repair ----

TEST_F(ItemTest, DurabilityWarnsWhenASlotWearsBelowAFifthOrBreaks) {
    // With a maximum of 40 a fifth is 8. 30 to 5 crosses it and warns, 10 to 0 breaks the item, 7
    // to 6 was below it already and 0 to 0 was broken already, so the last two stay silent.
    const struct {
        uint8_t before, after;
        const char* notice;
    } cases[] = {{30, 5, "T787"}, {10, 0, "T788"}, {7, 6, ""}, {0, 0, ""}};
    Item(40, 1);
    for (const auto& c : cases) {
        // Clears the previous case's notice, which would otherwise be read as this one's.
        world->m_pNoticePanel->m_pPlainRows[0]->SetText("");
        Record().Equip[4] = Instance(40, c.before, 40);
        std::array<uint8_t, 16> durability{};
        // The message has one byte for each equipment slot, indexed by the slot.
        durability[4] = c.after;
        Deliver(ts::EquipDurabilityMessage(durability));
        EXPECT_EQ(Record().Equip[4].byDurability, c.after);
        EXPECT_EQ(Notice(), c.notice) << int{c.before} << " -> " << int{c.after};
    }
    EXPECT_EQ(DurabilityNotice(0, 255, 255), 0) << "a base of 0 has no fifth to fall below";
}

TEST_F(ItemTest, DurabilityLeavesItemsThatDoNotWearAndSlotsOutsideTheArmour) {
    // Item 41 sits in an armour slot but is marked as not refinable. Item 42 has no such mark and
    // is kept out by its slot, 8, alone.
    Item(41, 1).byNoRefine = 1;
    Item(42, 1);
    Record().Equip[3] = Instance(41, 30, 40);
    Record().Equip[8] = Instance(42, 30, 40);
    std::array<uint8_t, 16> durability{};
    // Every slot gets 255, so a write to either item would show against its 30.
    durability.fill(255);
    Deliver(ts::EquipDurabilityMessage(durability));
    EXPECT_EQ(Record().Equip[3].byDurability, 30);
    EXPECT_EQ(Record().Equip[8].byDurability, 30);
}

TEST_F(ItemTest, ARepairClosesTheRepairWindowWhateverItsModeAndMendsWhatTheModeNames) {
    world->m_pRepairWnd = AddControl(NewPanel(), 29600);
    // The window has to be open, because closing it is what makes the client send the close
    // message.
    world->m_pRepairWnd->Show(1);
    sink->Drain();
    Item(50, 3);
    Item(51, 1005);
    Item(52, 300);
    Record().Equip[2] = Instance(50, 1, 40);
    Record().Equip[8] = Instance(50, 1, 40);
    Record().Bag[0] = Instance(51, 1, 30);
    Record().Bag[1] = Instance(52, 1, 30);
    // An item is named even though the mode is -1, which shows that the mode decides and not the
    // list.
    Deliver(ts::RepairResultMessage(-1, {{2, 0}}));
    const std::vector<ts::PeerFrame> sent = sink->Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, ts::world_type::kCloseWindow);
    EXPECT_EQ(Int32At(sent[0].plain, 12), 14);
    EXPECT_EQ(world->m_pRepairWnd->m_bVisible, 0);
    EXPECT_EQ(Record().Equip[2].byDurability, 1) << "mode -1 mends nothing";

    // Mode 1 needs no list: it brings equipment slots 2 to 7 and the bag's weapons and armour up
    // to their own maximum. Kind 1005 counts for this and kind 300 does not.
    Deliver(ts::RepairResultMessage(1, {}));
    EXPECT_EQ(Record().Equip[2].byDurability, 40);
    EXPECT_EQ(Record().Equip[8].byDurability, 1) << "outside slots 2 to 7";
    EXPECT_EQ(Record().Bag[0].byDurability, 30);
    EXPECT_EQ(Record().Bag[1].byDurability, 1) << "kind 300 is no weapon or armour";
    EXPECT_THAT(sink->Drain(), IsEmpty()) << "the window was closed already";

    Record().Bag[1].byDurability = 1;
    Record().Equip[8].byDurability = 1;
    // Mode 2 mends what the pairs of slot and container name, here bag slot 1 and equipment slot
    // 8, both of which mode 1 passed over. Slots 16 and 84 are one past their containers and
    // container 7 is not repaired, so those pairs are ignored.
    Deliver(ts::RepairResultMessage(2, {{1, 1}, {8, 0}, {16, 0}, {84, 1}, {3, 7}}));
    EXPECT_EQ(Record().Bag[1].byDurability, 30);
    EXPECT_EQ(Record().Equip[8].byDurability, 40);
    EXPECT_TRUE(sink->peer.catalogue_flags.empty());
}

// ---- trade ----

TEST_F(ItemTest, ThePartnersChangedMoneyOrWithdrawnLockWithdrawsTheOwnLock) {
    world->m_pTradeWnd = AddControl(NewPanel(), 9729);
    SGridBox* partner = AddGrid(9732, 5, 2);
    SText* money = AddText(9734);
    SButton* partner_lock = AddToggle(9741, 0);
    SButton* own_lock = AddToggle(9742, 0);
    // The own lock falls in two cases: the money differs from the last amount, or the partner's
    // lock goes from 1 to 0. A partner who locks, 0 to 1, or stays locked leaves it standing.
    const struct {
        int64_t money;
        uint8_t partner_before, partner_now;
        bool own_kept;
    } cases[] = {
        {0, 0, 0, true}, {2'500'000, 0, 0, false}, {0, 1, 1, true}, {0, 1, 0, false}, {0, 0, 1, true}};
    for (const auto& c : cases) {
        // The stored amount is what the message's money is compared with. Set to 0, it makes
        // 2,500,000 a change and 0 none.
        Manager().m_nTradeValues[0] = Manager().m_nTradeValues[1] = 0;
        partner_lock->SetSelected(c.partner_before);
        own_lock->SetSelected(1);
        // Byte 232 of the pending offer carries the own lock as well and must follow the button.
        g_PendingTrade[232] = 1;
        Deliver(ts::TradeContentsMessage({{.id = 5}, {}, {.id = 6}}, c.money, c.partner_now));
        EXPECT_EQ(partner_lock->m_bSelected, c.partner_now);
        EXPECT_EQ(own_lock->m_bSelected, c.own_kept ? 1 : 0) << c.money << " " << int{c.partner_before};
        EXPECT_EQ(g_PendingTrade[232], c.own_kept ? 1 : 0);
    }
    EXPECT_EQ(world->m_pTradeWnd->m_bVisible, 1);
    EXPECT_EQ(world->m_PartnerTradeItems[2].wItemId, 6);
    EXPECT_NE(partner->GetIconAt(2, 0), nullptr);
    // The middle item of the offer is empty, so its cell stays bare while the third item keeps its
    // own position.
    EXPECT_EQ(partner->GetIconAt(1, 0), nullptr);
    EXPECT_STREQ(money->GetText(), "0");
    Deliver(ts::TradeContentsMessage({}, 2'500'000, 0));
    EXPECT_STREQ(money->GetText(), "2,500,000");
    EXPECT_EQ(Manager().m_nTradeValues[0], 2'500'000);
    // The pending offer is global and outlives the test, so its lock is cleared here.
    g_PendingTrade[232] = 0;
}

TEST_F(ItemTest, TheTradesEndEmptiesTheWindowTheOfferAndThePartnersMoney) {
    world->m_pTradeWnd = AddControl(NewPanel(), 9729);
    world->m_pTradeWnd->Show(1);
    SGridBox* partner = AddGrid(9732, 5, 2);
    SButton* partner_lock = AddToggle(9741, 1);
    SText* money = AddText(9735);
    money->SetText("900");
    // Gives the window an item, a lock and an amount of 77, so that the end of the trade has
    // something to remove.
    Deliver(ts::TradeContentsMessage({{.id = 5}}, 77, 1));
    // Any non-zero filler will do: bytes 12 to 211 must visibly change when the offer is cleared.
    std::memset(g_PendingTrade + 12, 0x55, 200);
    g_PendingTrade[232] = 1;
    sink->Drain();
    Deliver(ts::HeaderOnly(ts::world_type::kTradeEnd));
    EXPECT_EQ(world->m_pTradeWnd->m_bVisible, 0);
    EXPECT_EQ(partner->GetIconAt(0, 0), nullptr);
    EXPECT_EQ(partner_lock->m_bSelected, 0);
    EXPECT_STREQ(money->GetText(), "0");
    const std::vector<uint8_t> offer = Bytes(g_PendingTrade, sizeof(g_PendingTrade));
    // The 200 offer bytes become zero, but the number at 212 becomes -1, so clearing the whole
    // buffer with zeros would not be enough.
    EXPECT_EQ(std::count(offer.begin() + 12, offer.begin() + 212, 0), 200);
    EXPECT_EQ(Int32At(offer, 212), -1);
    EXPECT_EQ(offer[232], 0);
    EXPECT_EQ(Manager().m_nTradeValues[0], 0);
    EXPECT_THAT(sink->Drain(), IsEmpty()) << "the server ended it: nothing is sent";
}

}  // namespace
}  // namespace field_messages_test
