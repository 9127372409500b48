// The server's cut-scenes and party effect, and the class skill's timing game: the start with the
// kept item put back into its slot and the gauge window, the result's hit mark, the proficiency.
#include <gmock/gmock.h>

#include "data/skill_record.h"
#include "event_fixture.h"
#include "frame/object_manager.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "support/writers/message_writers.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The message types. The tests deliver all of them to the client except kMoveItem, which is the
// one they expect the client to send.
constexpr uint16_t kPlay = 0x1055;
constexpr uint16_t kStop = 0x305C;
constexpr uint16_t kPartyStart = 0x1056;
constexpr uint16_t kPartyEnd = 0x1057;
constexpr uint16_t kGaugeStart = 0x3062;
constexpr uint16_t kGaugeResult = 0x3063;
constexpr uint16_t kProficiency = 0x107C;
constexpr uint16_t kMoveItem = 0x340F;

using CutSceneTest = EventTest;

// The message counts sequences from 1 and the manager from 0, with -1 for none: value 1 gives
// sequence 0. The values on both sides of the range leave the -1 and the running flag as they
// were.
TEST_F(CutSceneTest, OnlySequencesOneToTenStart) {
    for (int32_t value : {0, 11, -1, INT32_MIN}) Deliver(Msg(kPlay, {value}));
    EXPECT_EQ(Manager().m_cEventSequence, -1);
    EXPECT_EQ(world->m_bCutSceneRunning, 0);
    Deliver(Msg(kPlay, {1}));
    EXPECT_EQ(Manager().m_cEventSequence, 0) << "an empty sequence table ends it at its first step";
    EXPECT_EQ(world->m_bCutSceneRunning, 1);
    EXPECT_EQ(world->m_cEventSceneState, 1);
    Deliver(test_support::HeaderOnly(kStop));
    EXPECT_EQ(world->m_bCutSceneRunning, 0);
    EXPECT_EQ(Manager().m_cEventSequence, -1);
}

// The group's slots hold two members in view, the own character (5), an id that is not spawned and
// one that is no player's. The last two must be passed over without ending the walk through the
// group.
TEST_F(CutSceneTest, ThePartyEffectMarksMembersInViewOnceAndReleasesThem) {
    Spawn(Near(40));
    Spawn(Near(41));
    PartyGroupRecord& group = world->m_PartyTable.Groups[1];
    group.sIds[0] = 40;
    group.sIds[1] = 5;
    group.sIds[2] = 41;
    group.sIds[3] = 99;    // out of view
    group.sIds[4] = 3000;  // not a player
    // The type makes no difference to the start, where 41 gets motion 34 like 40, but it does at
    // the end, where its motion is left alone.
    Find(41)->m_sSkinType = 29;
    own->m_byStance = 3;
    // Cleared first, so that the 1 found after the start can only come from the message.
    g_bMoveDirty = 0;
    Deliver(test_support::HeaderOnly(kPartyStart));
    for (int id : {40, 41}) {
        EXPECT_EQ(Find(id)->m_byPartyEffect, 1) << id;
        EXPECT_EQ(Find(id)->m_nMotion, 34) << id;
    }
    EXPECT_EQ(own->m_byPartyEffect, 1);
    EXPECT_THAT(small->calls, ElementsAre("StopSkillCast(0)")) << "only for the own character";
    // The goal is moved to where the character stands, so no way is left to walk.
    EXPECT_FLOAT_EQ(world->m_fMoveGoalX, own->m_fX);
    EXPECT_EQ(world->m_bMoveToGoal, 0);
    EXPECT_EQ(g_bMoveDirty, 1) << "the stop goes to the server with the next report";
    g_bMoveDirty = 0;

    // Motion 7 serves as a marker: a second start that did not look at the flag would put 34 back.
    Find(40)->m_nMotion = 7;
    small->calls.clear();
    Deliver(test_support::HeaderOnly(kPartyStart));
    EXPECT_EQ(Find(40)->m_nMotion, 7) << "a flagged member is not started again";
    EXPECT_THAT(small->calls, IsEmpty());

    // The same marker on 41 shows that the end clears its flag without touching its motion, while
    // 40 goes to motion 2.
    Find(41)->m_nMotion = 7;
    Deliver(test_support::HeaderOnly(kPartyEnd));
    EXPECT_EQ(Find(40)->m_nMotion, 2);
    EXPECT_EQ(Find(41)->m_nMotion, 7) << "type 29 plays no motion";
    for (int id : {40, 41}) EXPECT_EQ(Find(id)->m_byPartyEffect, 0) << id;
}

class GaugeSkillTest : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        world->m_pFishingWnd = Panel(22016);
        // The ids are not in ascending order: index 1 is 22020, the bar whose width the range
        // sets. Index 3 is a text and the others are panels, so the cast gives both branches below
        // one pointer type.
        const int ids[5] = {22017, 22020, 22018, 22019, 22021};
        for (int k = 0; k < 5; ++k)
            world->m_pFishingControls[k] = k == 3 ? static_cast<SControl*>(AddText(ids[k])) : Panel(ids[k]);
        world->m_pFloatingTexts = new JFont3Manager;
        // The hit mark is drawn from this glyph set, so it gets frames here; the count and the
        // array length must agree.
        TextureSet& glyphs = store->m_TextureSets[kJFont3GlyphSet];
        glyphs.nFrameCount = 17;
        glyphs.pFrames = std::make_unique<TextureSetFrame[]>(17);
        Item(7001, 102);
        // Sent() hands over what was sent and empties the list, so this call drops whatever the
        // set-up caused.
        Sent();
    }
    // Builds a start of 32 bytes: 12 of header, two floats at 12 and 16, the range's ends as
    // 16-bit values at 20 and 22, and zeros for the rest.
    std::vector<uint8_t> Start(int16_t lo, int16_t hi, uint16_t sender = kOwnId) {
        std::vector<uint8_t> m = test_support::WithHead(kGaugeStart, sender, 0, std::vector<uint8_t>(20));
        m = At(At(m, 12, 310.0f), 16, 300.0f);
        return At(At(m, 20, lo), 22, hi);
    }
    // Counts the pool's active texts of one colour; the colour is what tells the hit mark from
    // other floating texts.
    int Floating(uint32_t colour) {
        int n = 0;
        for (int i = 0; i < kJFont3PoolSize; ++i) {
            const JFont3& text = world->m_pFloatingTexts->m_pFonts[i];
            if (text.bActive != 0 && text.dwGlyphColor == colour) ++n;
        }
        return n;
    }
};

TEST_F(GaugeSkillTest, AStartOfAnyOtherSizeIsIgnored) {
    Deliver(test_support::Resized(Start(10, 40), 28));
    EXPECT_FALSE(world->m_pFishingWnd->m_bVisible);
    EXPECT_EQ(world->m_dwFishReelStart, 0u);
}

// The kept item lies in two bag slots. Slot 3 comes first but its page is not enabled, so the
// search must go on to slot 45, whose page is enabled by the item in BagPage[2].
TEST_F(GaugeSkillTest, TheOwnStartPutsTheKeptItemBackFromAnEnabledPageAndOpensTheWindow) {
    world->m_nFishBaitItem = 7001;
    world->m_bFishCastCursor = 1;
    Record().Bag[3].wItemId = 7001;   // page 1, not enabled
    Record().Bag[45].wItemId = 7001;  // page 3
    Record().BagPage[2].wItemId = 1;
    SetGameTime(5000);
    Deliver(Start(10, 40));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kMoveItem);
    EXPECT_EQ(sent[0].size, 20);
    // Each place is one 32-bit value with the slot in the high half and the container in the low
    // half: 15 << 16 with container 0 for equipment, (45 << 16) | 1 for the bag.
    EXPECT_EQ(test_support::ReadAt<uint32_t>(sent[0].Body(), 0), 15u << 16) << "equipment slot 15";
    EXPECT_EQ(test_support::ReadAt<uint32_t>(sent[0].Body(), 4), (45u << 16) | 1u) << "bag slot 45";
    EXPECT_EQ(world->m_bFishCastCursor, 0);
    EXPECT_TRUE(world->m_pFishingWnd->m_bVisible);
    EXPECT_EQ(world->m_nFishTargetX, 40);
    EXPECT_EQ(world->m_nFishZoneEnd, 40);
    // The width of the range: 40 - 10 = 30.
    EXPECT_EQ(world->m_pFishingControls[1]->m_sW, 30);
    EXPECT_TRUE(world->m_pFishingControls[0]->m_bVisible);
    EXPECT_EQ(world->m_dwFishReelStart, 5000u);

    // Slot 15 still holding an item, or the kept item on no enabled page: nothing is sent.
    Record().Equip[15].wItemId = 7001;
    Deliver(Start(10, 40));
    // The slot is emptied again so that the disabled page is the one reason left for sending
    // nothing.
    Record().Equip[15].wItemId = 0;
    Record().BagPage[2].wItemId = 0;
    // Hidden by hand, so that the visible window below proves that the last start opened it even
    // though its range runs backwards.
    world->m_pFishingWnd->Show(0);
    Deliver(Start(40, 10));
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_TRUE(world->m_pFishingWnd->m_bVisible);
    EXPECT_FALSE(world->m_pFishingControls[0]->m_bVisible) << "a range that ends below its start";
}

// The upper end belongs to the range: 41 floats nothing and 40 floats one mark. The start is sent
// again in between to set the range for the second result, which then resets both ends to 0. A
// result of -1 shows text 1830.
TEST_F(GaugeSkillTest, AResultWithinTheRangeFloatsAHitMark) {
    Deliver(Start(10, 40));
    Deliver(Msg(kGaugeResult, {41}, kOwnId));
    EXPECT_EQ(Floating(0xFFFFFF00), 0) << "above the range";
    EXPECT_EQ(world->m_nGaugeResult, 41);
    Deliver(Start(10, 40));
    Deliver(Msg(kGaugeResult, {40}, kOwnId));
    EXPECT_EQ(Floating(0xFFFFFF00), 1);
    EXPECT_EQ(world->m_nFishZoneStart, 0);
    EXPECT_EQ(world->m_nFishZoneEnd, 0);
    Deliver(Msg(kGaugeResult, {-1}, kOwnId));
    EXPECT_EQ(Notice(), "T1830");
}

TEST_F(GaugeSkillTest, TheProficiencyIsKeptInTheRecord) {
    // Becomes "skill %d" after snprintf; the value 321 from offset 12 then fills it in the notice
    // and in the system list.
    std::snprintf(StrDefTable[1829], kStrDefLength, "skill %%d");
    Deliver(At(test_support::HeaderOnly(kProficiency), 12, int16_t{321}));
    EXPECT_EQ(Record().wSkillWindowValue, 321);
    EXPECT_EQ(world->m_nGaugeProficiency, 321);
    EXPECT_EQ(Notice(), "skill 321");
    EXPECT_THAT(SystemRows(), ElementsAre("skill 321"));
}

}  // namespace
}  // namespace field_messages_test
