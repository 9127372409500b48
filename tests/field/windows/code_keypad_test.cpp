// The code keypad: the shuffle of its keys under a scripted generator, the masked display, the
// reset key and the answers of dialog 24656 as the scripted server reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control_events_fixture.h"
#include "data/strdef_table.h"
#include "support/fakes.h"
#include "support/packet_sink.h"
#include "ui/smessage_box.h"

namespace control_events_test {
namespace {

class KeypadTest : public ControlEventTest {
protected:
    void SetUp() override {
        ControlEventTest::SetUp();
        box = AddControl(new SMessageBox(1, "", kBoxYesNo, 0, 0), 1);
        world->m_pMessageBox = box;
        for (int k = 0; k < 10; ++k) {
            world->m_pKeypadDigits[k] = Button(96 + k);
            world->m_KeypadPositions[k][0] = 10 * k;
            world->m_KeypadPositions[k][1] = k;
        }
        world->m_pKeypadControls[3] = display = Text(87);
        std::snprintf(StrDefTable[859], kStrDefLength, "*");
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
    }
    void TearDown() override {
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        sink.reset();
        ControlEventTest::TearDown();
    }
    // The pair (x, y) each key stands on.
    std::vector<std::pair<int, int>> Places() const {
        std::vector<std::pair<int, int>> places;
        for (SButton* key : world->m_pKeypadDigits) places.emplace_back(key->m_sX, key->m_sY);
        return places;
    }
    static std::vector<std::pair<int, int>> Pairs(std::initializer_list<int> order) {
        std::vector<std::pair<int, int>> pairs;
        for (int p : order) pairs.emplace_back(10 * p, p);
        return pairs;
    }

    SMessageBox* box = nullptr;
    SText* display = nullptr;
    std::unique_ptr<test_support::PacketSink> sink;
};

TEST_F(KeypadTest, ShufflesAreIndependentAndAKeyMayStay) {
    {
        // Every draw 0: each pass turns the pairs one place, five passes five places.
        test_support::ScriptedRand rand({0});
        world->ShuffleKeypad();
        EXPECT_EQ(Places(), Pairs({5, 6, 7, 8, 9, 0, 1, 2, 3, 4}));
        // The next shuffle starts from the shuffled places: five more bring every key home.
        world->ShuffleKeypad();
        EXPECT_EQ(Places(), Pairs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
    // Draws that exchange every pair with itself leave all keys where they are.
    test_support::ScriptedRand same({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6,
                                     7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3,
                                     4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    world->ShuffleKeypad();
    EXPECT_EQ(Places(), Pairs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(KeypadTest, TypedDigitsShowMaskedAndTheResetKeyForgetsThem) {
    test_support::ScriptedRand rand({3});
    for (int id : {97, 98, 99}) Report(id, 0);
    EXPECT_EQ(world->m_nKeypadCount, 3);
    EXPECT_EQ(std::string(display->GetText()), "***");
    EXPECT_EQ(std::string(world->m_szKeypadCode), "123");

    const auto before = Places();
    Report(88, 0);
    EXPECT_EQ(world->m_nKeypadCount, 0);
    EXPECT_EQ(world->m_szKeypadCode[0], '\0');
    EXPECT_EQ(std::string(display->GetText()), "");
    EXPECT_NE(Places(), before);
    EXPECT_TRUE(sink->Drain(20).empty());
}

TEST_F(KeypadTest, AnswersGoToTheServerAndAboveOneAsksFirst) {
    world->m_nKeypadItemValue = 0x01020304;
    for (int text : {1928, 1929, 1930, 1931}) std::snprintf(StrDefTable[text], kStrDefLength, "T%d", text);

    Report(24659, 0);
    EXPECT_TRUE(sink->Drain(20).empty());
    EXPECT_NE(box->m_bVisible, 0);
    EXPECT_EQ(box->GetPurpose(), 24919);

    for (int answer : {0, 1}) {
        Report(24657 + answer, 0);
        const auto sent = sink->Drain();
        ASSERT_EQ(sent.size(), 1u) << answer;
        EXPECT_EQ(sent[0].type, 0x3C6E);
        ASSERT_EQ(sent[0].plain.size(), 20u);
        int32_t value = 0;
        std::memcpy(&value, sent[0].plain.data() + 12, sizeof(value));
        EXPECT_EQ(value, 0x01020304);
        EXPECT_EQ(sent[0].plain[16], answer);
    }
}

}  // namespace
}  // namespace control_events_test
