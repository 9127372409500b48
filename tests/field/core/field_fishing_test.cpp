// The fishing game: the cast and its refusals, the reel phase's time display and target zone, the
// answer a manual bait leaves to the end (-1) and the automatic bait's answer and re-cast. Messages
// are read by the scripted server on loopback.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "data/map_attribute.h"
#include "field_actions_fixture.h"
#include "frame/object_manager.h"
#include "support/fakes.h"
#include "support/packet_sink.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_core_test {
namespace {

// Plays the fishing game through TryFishingCast and UpdateTimers and checks what the scene shows
// and what reaches the peer of a PacketSink. SetUp arms the cast cursor, makes the items and hands
// the scene its five fishing controls, so a test only has to equip a rod and bait, mark water
// cells and choose times. The reel, re-cast and fade are stepped by passing start plus an offset
// to UpdateTimers, with no real waiting. The water cells lie in a global grid, so TearDown clears
// the ones the tests write.
constexpr int kRod = 700;
constexpr int kBaitAtPoint = 701;
constexpr int kBaitAuto = 702;
// A cell holding this value accepts a cast; with the cell at 0 the cast ends in the notice T1814.
constexpr int kWater = 0x1000;
// The automatic bait is cast at the own character's target point; the other at the picked point.
constexpr int kAimX = 100;
constexpr int kAimZ = 120;

class FishingTest : public ActionsTest {
protected:
    // The base comes first because own and scene are used right after it. Item 703 carries 40,
    // which neither the rod nor a bait has, so it can stand for a wrong rod, a wrong bait or plain
    // bag filler. With the window origin at 0, world coordinates are cell coordinates without an
    // offset.
    void SetUp() override {
        ActionsTest::SetUp();
        Item(kRod, 1019);
        Item(kBaitAtPoint, 102);
        Item(kBaitAuto, 103);
        Item(703, 40);
        g_nWindowOriginX = g_nWindowOriginZ = 0;
        own->m_vAimPoint[0] = kAimX;
        own->m_vAimPoint[2] = kAimZ;
        scene->m_bFishCastCursor = 1;
        // The own bag's first page is open.
        Record().BagPage[0].wItemId = 703;
        marker = Panel(22017);
        zone = Panel(22020, 40);
        gauge = Panel(22018);
        time_text = AddControl(new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 22019);
        scene->m_pFishingWnd = Panel(22016);
        // The scene finds these controls by position, so their order is fixed: marker, zone,
        // gauge, time text, then panel 22021.
        SControl* parts[5] = {marker, zone, gauge, time_text, Panel(22021)};
        std::copy(std::begin(parts), std::end(parts), scene->m_pFishingControls);
    }
    // The cells are cleared before the base's TearDown because PickedCell still needs the scene to
    // pick the point.
    void TearDown() override {
        WindowAttributeGrid[PickedCell()] = 0;
        WindowAttributeGrid[kAimZ * kWindowSize + kAimX] = 0;
        ActionsTest::TearDown();
    }
    SPanel* Panel(int id, int w = 10) {
        return AddControl(new SPanel(0, 0, 0, w, 10, 0xFFFFFFFF, 6, 0, 0), id);
    }
    // Row 6 holds the rod and row 15 the bait; 0 leaves the row empty.
    void Equip(int rod, int bait) {
        Record().Equip[6].wItemId = static_cast<uint16_t>(rod);
        Record().Equip[15].wItemId = static_cast<uint16_t>(bait);
    }
    // The cell of the point picked under the cursor, where a bait of the first kind goes.
    int PickedCell() {
        // Besides the cell index it keeps the exact point in picked_x and picked_z, which the cast
        // test compares with the position sent. A point outside the window fails the expectation
        // and yields cell 0, so that callers still index inside the grid.
        D3DXVECTOR3 point{};
        scene->PickGroundPoint(&point, 24, 0);
        picked_x = point.x;
        picked_z = point.z;
        const int x = static_cast<int>(point.x), z = static_cast<int>(point.z);
        EXPECT_TRUE(x >= 0 && x < kWindowSize && z >= 0 && z < kWindowSize) << x << ", " << z;
        return x >= 0 && x < kWindowSize && z >= 0 && z < kWindowSize ? z * kWindowSize + x : 0;
    }
    // Both cells are written on each call, so no water is left over from an earlier case.
    void Water(bool atPoint, bool atAim) {
        WindowAttributeGrid[PickedCell()] = atPoint ? kWater : 0;
        WindowAttributeGrid[kAimZ * kWindowSize + kAimX] = atAim ? kWater : 0;
    }
    // The reel phase as the server's fishing state message starts it.
    void StartReel(DWORD t) {
        // The marker's swing and the reel's countdown have separate start times, set alike here.
        // The travel of 295 is both the gauge's full width and the marker's path, and the zone is
        // hidden so that its later appearance can be seen.
        scene->m_dwFishSwingStart = scene->m_dwFishReelStart = t;
        scene->m_nFishDir = 1;
        scene->m_nFishSwingPeriod = 1000;
        scene->m_nFishTravel = 295;
        scene->m_nFishSpeed = 6;
        scene->m_nFishTargetX = 130;
        zone->Show(0);
    }
    // Copies four bytes out of the plain message; offset + 4 must lie within it. The first field
    // after the header is at 12.
    static int32_t Value(const test_support::PeerFrame& frame, size_t offset) {
        int32_t value = 0;
        std::memcpy(&value, frame.plain.data() + offset, sizeof(value));
        return value;
    }
    static float Real(const test_support::PeerFrame& frame, size_t offset) {
        float value = 0;
        std::memcpy(&value, frame.plain.data() + offset, sizeof(value));
        return value;
    }

    SPanel* marker = nullptr;
    SPanel* zone = nullptr;
    SPanel* gauge = nullptr;
    SText* time_text = nullptr;
    float picked_x = 0, picked_z = 0;
};

// Each row spoils a valid cast in one respect. The row without water answers 1 although nothing is
// sent, so the result alone does not tell whether a cast went out; the notice and the empty drain
// do.
TEST_F(FishingTest, TheCastIsRefusedWithItsNoticeOrSilently) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    struct Case {
        const char* what;
        int rod, bait;
        bool water, reeling, full_bags;
        int result;
        std::string notice;
    };
    const Case cases[] = {
        {"no rod", 0, kBaitAtPoint, true, false, false, 0, ""},
        {"rod of another kind", 703, kBaitAtPoint, true, false, false, 0, ""},
        {"no bait", kRod, 0, true, false, false, 0, "T1815"},
        {"bait of another kind", kRod, 703, true, false, false, 0, "T1815"},
        {"reel running", kRod, kBaitAtPoint, true, true, false, 0, ""},
        {"both bags full", kRod, kBaitAtPoint, true, false, true, 0, "T998"},
        {"no water", kRod, kBaitAtPoint, false, false, false, 1, "T1814"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a notice from the row before would count as this row's.
        ForgetNotice();
        Equip(c.rod, c.bait);
        Water(c.water, c.water);
        scene->m_dwFishReelStart = c.reeling ? now : 0;
        for (ItemInstance& item : Record().Bag) item.wItemId = c.full_bags ? 703 : 0;
        for (ItemInstance& item : app.m_pObjectManager->m_PranRecord.Bag)
            item.wItemId = c.full_bags ? 703 : 0;
        // The second bag's page entries are filled as well, as its slots count only with their
        // pages open; 0 closes them again for the next row.
        for (ItemInstance& item : app.m_pObjectManager->m_PranRecord.BagPage)
            item.wItemId = c.full_bags ? 703 : 0;
        scene->m_bAreaAimActive = 1;
        EXPECT_EQ(scene->TryFishingCast(), c.result);
        EXPECT_EQ(Notice(), c.notice.empty() ? blank : c.notice);
        EXPECT_TRUE(sink.Drain(20).empty());
    }
    // Without the armed cursor nothing is looked at.
    scene->m_bFishCastCursor = 0;
    // Set to 1 again so that finding it unchanged shows the call returned before touching it.
    scene->m_bAreaAimActive = 1;
    EXPECT_EQ(scene->TryFishingCast(), 0);
    EXPECT_EQ(scene->m_bAreaAimActive, 1);
}

TEST_F(FishingTest, TheCastSendsItsPointAndKind) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    struct Case {
        int bait;
        float x, z;
        int32_t at_target;
    };
    // -1 stands for the picked point, whose coordinates are known only once Water has called
    // PickedCell.
    for (const Case& c : {Case{kBaitAtPoint, -1, -1, 0}, Case{kBaitAuto, kAimX, kAimZ, 1}}) {
        Equip(kRod, c.bait);
        // Only the cell this bait should use is water, so a cast that looked at the other cell
        // would be refused.
        Water(c.bait == kBaitAtPoint, c.bait == kBaitAuto);
        scene->m_bAreaAimActive = 1;
        EXPECT_EQ(scene->TryFishingCast(), 1);
        EXPECT_EQ(scene->m_bAreaAimActive, 0);
        EXPECT_EQ(scene->m_nFishBaitItem, c.bait);
        const auto sent = sink.Drain();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, 0x3062);
        // Five four-byte fields follow the 12-byte header, 12 + 5 * 4 = 32, so the size is settled
        // before they are read.
        ASSERT_EQ(sent[0].size, 32);
        EXPECT_EQ(Real(sent[0], 12), c.x < 0 ? picked_x : c.x);
        EXPECT_EQ(Real(sent[0], 16), c.z < 0 ? picked_z : c.z);
        EXPECT_EQ(Value(sent[0], 20), 0);
        EXPECT_EQ(Value(sent[0], 24), c.at_target);
        EXPECT_EQ(Value(sent[0], 28), 0);
    }
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(FishingTest, TheReelShowsItsTimeAndZoneAndAManualBaitAnswersMinusOneAtTheEnd) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    test_support::ScriptedRand rand({4});
    Equip(kRod, kBaitAtPoint);
    scene->m_nFishBaitItem = kBaitAtPoint;
    const DWORD start = now;
    StartReel(start);
    scene->UpdateTimers(start);
    // The reel lasts 12000 ms. The text gives the seconds left with one decimal, padded to four
    // characters, and the gauge shrinks in step: at 6000 ms it is 295 * 6000 / 12000 = 147, the
    // half cut off.
    EXPECT_STREQ(time_text->GetText(), "12.0T78");
    EXPECT_EQ(gauge->m_sW, 295);
    EXPECT_EQ(gauge->m_sH, 11);
    EXPECT_EQ(marker->m_sX, 30);
    EXPECT_EQ(marker->m_sY, 6);
    scene->UpdateTimers(start + 500);
    // Half of the 1000 ms swing period covers half the travel: 30 + 147 = 177.
    EXPECT_EQ(marker->m_sX, 30 + 295 / 2);
    // The zone appears only after more than 5000 ms, so the first check sits exactly on the limit.
    scene->UpdateTimers(start + 5000);
    EXPECT_EQ(zone->m_bVisible, 0);
    scene->UpdateTimers(start + 5001);
    EXPECT_EQ(zone->m_bVisible, 1);
    EXPECT_EQ(zone->m_sX, 130);
    EXPECT_EQ(zone->m_sY, 5);
    scene->UpdateTimers(start + 6000);
    EXPECT_STREQ(time_text->GetText(), " 6.0T78");
    EXPECT_EQ(gauge->m_sW, 147);
    scene->UpdateTimers(start + 12000);
    EXPECT_STREQ(time_text->GetText(), " 0.0T78");
    EXPECT_EQ(gauge->m_sW, 0);
    EXPECT_TRUE(sink.Drain(20).empty());
    // The end is also strict: 12000 ms sends nothing, 12001 answers. Both start times then drop to
    // 0, and the re-cast wait stays 0 because a manual bait is not cast again.
    scene->UpdateTimers(start + 12001);
    const auto sent = sink.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3063);
    EXPECT_EQ(Value(sent[0], 12), -1);
    EXPECT_EQ(scene->m_dwFishReelStart, 0u);
    EXPECT_EQ(scene->m_dwFishSwingStart, 0u);
    EXPECT_EQ(scene->m_dwFishRecastWait, 0u);
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(FishingTest, AnAutomaticBaitAnswersItselfAndCastsAgainTwoSecondsLater) {
    test_support::PacketSink sink(app);
    ASSERT_TRUE(sink.Connected()) << sink.peer.last_error;
    sink.peer.CheckAgainstCatalogue();
    struct Case {
        int rand;
        int32_t answer;
    };
    // The answer is the random value modulo 300, plus 1, so it runs from 1 to 300: 41 gives 42,
    // 299 gives 300 and 300 wraps to 1.
    for (const Case& c : {Case{41, 42}, Case{299, 300}, Case{300, 1}}) {
        test_support::ScriptedRand rand({c.rand});
        Equip(kRod, kBaitAuto);
        Water(false, true);
        scene->m_nFishBaitItem = kBaitAuto;
        // The re-cast has to go out although the cursor is not armed.
        scene->m_bFishCastCursor = 0;
        const DWORD start = now;
        StartReel(start);
        scene->UpdateTimers(start + 12001);
        auto sent = sink.Drain();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, 0x3063);
        EXPECT_EQ(Value(sent[0], 12), c.answer);
        EXPECT_EQ(scene->m_dwFishRecastWait, start + 12001);
        // The wait began at start + 12001, so 14001 is exactly 2000 ms later and still silent; one
        // more millisecond casts.
        scene->UpdateTimers(start + 14001);
        EXPECT_TRUE(sink.Drain(20).empty());
        scene->UpdateTimers(start + 14002);
        sent = sink.Drain();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, 0x3062);
        EXPECT_EQ(Value(sent[0], 24), 1);
        EXPECT_EQ(scene->m_dwFishRecastWait, 0u);
        // Moves the clock past start + 14002, so the next case does not begin before a time the
        // scene has already seen.
        now = Advance(15000);
    }
    EXPECT_TRUE(sink.peer.catalogue_flags.empty());
}

TEST_F(FishingTest, TheWindowFadesOverEightSecondsAndThenHides) {
    scene->m_pFishingWnd->Show(1);
    time_text->Show(1);
    const DWORD start = now;
    scene->m_dwFishGaugeFade = start;
    scene->UpdateTimers(start + 4000);
    // The top byte is the alpha, which falls evenly over 8000 ms: halfway it is 255 / 2 = 127, the
    // fraction dropped.
    EXPECT_EQ(marker->m_Sprite.dwColor >> 24, 127u);
    EXPECT_EQ(scene->m_pFishingWnd->m_bVisible, 1);
    scene->UpdateTimers(start + 8000);
    EXPECT_EQ(marker->m_Sprite.dwColor >> 24, 0u);
    EXPECT_EQ(scene->m_dwFishGaugeFade, 0u);
    EXPECT_EQ(scene->m_pFishingWnd->m_bVisible, 0);
    EXPECT_EQ(time_text->m_bVisible, 0);
}

}  // namespace
}  // namespace field_core_test
