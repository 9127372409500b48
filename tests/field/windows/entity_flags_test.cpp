// The server's flag bits on characters (effects, attached model, display bytes, the nation effect,
// the hostile mark and the buff-ending request, read by the scripted peer) and the observer mode's
// entering and leaving.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "field/core/field_actions_fixture.h"
#include "support/packet_sink.h"
#include "ui/spanel.h"
#include "world/jskin_mesh.h"

namespace {

using field_core_test::ActionsTest;
using field_core_test::HostileHuman;

// Feeds flag bits to the scene and reads the outcome from the character's effect slots and display
// bytes and from the packets that reach a scripted peer. This scene replaces two methods with
// recorders: closing is counted, and a chat list step n is kept as 100 + n. Characters get a model
// first, since effects need one. The observer tests build on the same fixture, add the panels that
// the mode hides, and compare visibility, camera and own model before and after.
class FlagsScene : public JFieldScene {
public:
    int CloseAllAndReset() override {
        ++closed;
        return 1;
    }
    void SetChatListSize(int nStep) override { sizes.push_back(100 + nStep); }
    int closed = 0;
    std::vector<int> sizes;
};

class EntityFlagsTest : public ActionsTest {
protected:
    // The scene is replaced before the own character gets its model, and the peer must be
    // connected before a test counts packets.
    void SetUp() override {
        ActionsTest::SetUp();
        s = ReplaceScene(new FlagsScene);
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected()) << sink->peer.last_error;
        sink->peer.CheckAgainstCatalogue();
        Modelled(own);
    }
    // SetUp can stop before the sink exists, hence the null check. An empty catalogue_flags means
    // that the peer objected to none of the packets. The observer mode is a global and would
    // otherwise carry over into the next test.
    void TearDown() override {
        if (sink != nullptr) {
            EXPECT_TRUE(sink->peer.catalogue_flags.empty());
        }
        sink.reset();
        g_bObserverMode = 0;
        ActionsTest::TearDown();
    }
    // Effects start only on a character with a model.
    static HostileHuman* Modelled(HostileHuman* pHuman) {
        pHuman->m_pSkinModel = new JSkinMesh(nullptr, 0, 4, 0, 0, 0);
        return pHuman;
    }
    HostileHuman* Character(int nId) { return Modelled(Human(nId)); }
    static bool Has(const JHuman& human, int nEffect) {
        for (const HumanEffectSlot& slot : human.m_EffectSlots) {
            if (slot.nEffectId == nEffect) return true;
        }
        return false;
    }
    // The attached model kind shows in the effect it starts (109 + 2 x kind, one more for others).
    static int AttachedKind(const JHuman& human, bool bOwn) {
        // An own character of kind 1 shows effect 111 and another one 112; kind 3 gives 115 and
        // 116.
        for (int kind = 1; kind <= 3; ++kind) {
            if (Has(human, 109 + 2 * kind + (bOwn ? 0 : 1))) return kind;
        }
        return 0;
    }
    // A buff of the own character granting the ability.
    void OwnBuff(int nSkill, int nAbility) {
        Record().sBuff1[0] = static_cast<int16_t>(nSkill);
        Skill(nSkill).nBuffAbility[0] = nAbility;
        Skill(nSkill).nBuffValue[0] = 1;
    }
    // Reading takes the packets out, so a later call returns only what was sent since.
    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }

    FlagsScene* s = nullptr;
    std::unique_ptr<test_support::PacketSink> sink;
};

TEST_F(EntityFlagsTest, ItemUseBitsStartEffectsModelsAndMarks) {
    HostileHuman* other = Character(40);
    s->OnItemUseResult(other, 0x001);
    EXPECT_TRUE(Has(*other, 11));
    // When several model bits are set the highest wins: 0x0A holds 2 and 8 and gives kind 3, 0x06
    // holds 2 and 4 and gives kind 2. No bit takes the model off.
    const struct {
        int bits;
        int kind;
    } models[] = {{0x02, 1}, {0x04, 2}, {0x0A, 3}, {0x06, 2}, {0x00, 0}};
    for (const auto& m : models) {
        s->OnItemUseResult(other, m.bits);
        EXPECT_EQ(AttachedKind(*other, false), m.kind) << m.bits;
    }
    s->OnItemUseResult(other, 0x110);
    EXPECT_EQ(other->m_byDisplayFlag, 1);
    EXPECT_EQ(other->m_byHostileMark, 1);
    s->OnItemUseResult(other, 0x40);
    EXPECT_TRUE(Has(*other, 130));
    // The two bytes are written anew on each call, so bits absent from this one clear what 0x110
    // had set.
    EXPECT_EQ(other->m_byDisplayFlag, 0);
    EXPECT_EQ(other->m_byHostileMark, 0);
    // The nation effect follows the character's own state byte.
    other->m_cEntityFlags = 0x60;
    s->OnItemUseResult(other, 0);
    EXPECT_TRUE(Has(*other, 1379));
    // A null character must be accepted and ignored, even with many bits set.
    s->OnItemUseResult(nullptr, 0x7F);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EntityFlagsTest, SpawnFlagsSetTheDisplayBytesModelEffectAndNationEffect) {
    HostileHuman* other = Character(40);
    // In binary 0x94 is 1001 0100. Bits 4 and 5 hold 1, matching the attached kind, as 0x30 below
    // holds 3 there; the top two bits hold 2, matching m_byDisplayByte2. In the second value 0x40
    // goes with effect 1378, while 0x60 goes with 1379.
    s->ApplyEntityFlags(other, 0x94, 0x40);
    EXPECT_EQ(other->m_byDisplayValue, 1);
    EXPECT_EQ(AttachedKind(*other, false), 1);
    EXPECT_EQ(other->m_byDisplayByte2, 2);
    EXPECT_TRUE(Has(*other, 543));
    EXPECT_TRUE(Has(*other, 1378));

    s->ApplyEntityFlags(other, 0x30, 0x11);
    EXPECT_EQ(AttachedKind(*other, false), 3);
    EXPECT_FALSE(Has(*other, 1378)) << "nation value 0 takes the nation effect off";
    EXPECT_EQ(other->m_byDisplayFlag, 1);
    EXPECT_EQ(other->m_byHostileMark, 1);

    // The effect is already off when the flag is set, so 0x60, which would start 1379, must leave
    // it off.
    other->m_bKeepNationEffect = 1;
    s->ApplyEntityFlags(other, 0, 0x60);
    EXPECT_FALSE(Has(*other, 1379)) << "the keeping flag leaves it as it was";
    s->ApplyEntityFlags(nullptr, 0xFF, 0xFF);
}

TEST_F(EntityFlagsTest, TheBuffEndingBitAsksOnlyForTheOwnCharacterAndMarksOnlyPlayers) {
    OwnBuff(7, 72);
    // Id 3000 stands for a monster and 40 for a player. For the monster the bit neither starts the
    // effect nor stays in the stored flags.
    HostileHuman* monster = Character(3000);
    s->ApplyEntityFlags(monster, 0, 0x02);
    EXPECT_FALSE(Has(*monster, 77));
    EXPECT_EQ(monster->m_cEntityFlags & 2, 0);
    HostileHuman* player = Character(40);
    s->ApplyEntityFlags(player, 0, 0x02);
    EXPECT_TRUE(Has(*player, 77));
    EXPECT_EQ(player->m_cEntityFlags & 2, 2);
    EXPECT_TRUE(Sent().empty()) << "others ask nothing";

    // Only the own character leads to a request. Its body is the skill number 7 of the buff as
    // four bytes, low byte first.
    s->ApplyEntityFlags(own, 0, 0x02);
    EXPECT_TRUE(Has(*own, 77));
    std::vector<test_support::PeerFrame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 0x3029);
    const std::vector<uint8_t> body = {7, 0, 0, 0};
    EXPECT_EQ(sent[0].Body(), body);

    // Without the bit the mark comes off again.
    s->ApplyEntityFlags(own, 0, 0);
    EXPECT_FALSE(Has(*own, 77));
    EXPECT_EQ(own->m_cEntityFlags & 2, 0);
    // With the buff gone, the bit still marks the character but there is nothing to ask for. In
    // OnItemUseResult the same mark comes from 0x20, not 0x02.
    Record().sBuff1[0] = 0;
    s->OnItemUseResult(own, 0x20);
    EXPECT_TRUE(Sent().empty()) << "no buff of either ability";
    EXPECT_TRUE(Has(*own, 77));
}

// ---- observer mode ----

class ObserverTest : public EntityFlagsTest {
protected:
    // Creates the controls under the ids that the mode works on. The window 8513 starts hidden so
    // that leaving can be seen to restore the earlier visibility instead of showing everything.
    void SetUp() override {
        EntityFlagsTest::SetUp();
        bar = Panel(8193, 0, 700, 1024, 68);
        for (int id : {8208, 8209, 8498, 11777, 10576, 8337}) Panel(id, 0, 0, 10, 10);
        pran = Panel(8513, 0, 0, 10, 10);
        pranPanel = Panel(8517, 0, 0, 10, 10);
        pranPanelB = Panel(25360, 0, 0, 10, 10);
        pran->Show(0);
        s->m_pChatWnd = Panel(8194, 0, 500, 300, 100);
        own->m_sSkinType = 3;
    }
    SPanel* Panel(int nId, int x, int y, int w, int h) {
        return AddControl(new SPanel(0, static_cast<int16_t>(x), static_cast<int16_t>(y),
                                     static_cast<int16_t>(w), static_cast<int16_t>(h), 0xFFFFFFFF, 6, 0, 0),
                          nId);
    }
    // The id must belong to an existing control, as the result is used without a null check.
    bool Shown(int nId) { return s->ControlById(nId)->m_bVisible != 0; }

    SPanel* bar = nullptr;
    SPanel* pran = nullptr;
    SPanel* pranPanel = nullptr;
    SPanel* pranPanelB = nullptr;
};

TEST_F(ObserverTest, EnteringHidesTheDisplayAndLeavingGivesItBack) {
    JCamera* camera = app.m_pObjectManager->GetCamera();
    camera->m_pTarget = own;
    // A type-6 action and a pending revive are set up to show that entering drops both.
    s->m_nTimedActionType = 6;
    s->m_dwTimedActionStart = 500;
    s->m_nTimedActionLength = 3000;
    s->m_dwRevivePendingTime = 9;
    EXPECT_EQ(s->SetObserverMode(1), 0);
    EXPECT_EQ(g_bObserverMode, 1);
    EXPECT_EQ(own->m_byObserver, 1);
    EXPECT_EQ(own->m_sSkinType, 3) << "value 1 keeps the own model";
    EXPECT_EQ(s->m_nTimedActionType, 0);
    EXPECT_EQ(s->m_dwTimedActionStart, 0u);
    EXPECT_EQ(s->m_nTimedActionLength, 0);
    EXPECT_EQ(s->m_dwRevivePendingTime, 0u);
    EXPECT_FALSE(Shown(8337));
    EXPECT_EQ(camera->m_pTarget, nullptr);
    EXPECT_EQ(camera->m_bFreeMode, 1);
    for (int id : {8193, 8208, 8209, 8498, 11777, 10576, 8513, 8517, 25360}) EXPECT_FALSE(Shown(id)) << id;
    // The chat window is 100 high at y 500 and has to come down until its lower edge meets the
    // bar's top at 700. The system list ends at the same line.
    EXPECT_EQ(s->m_pChatWnd->m_sY + s->m_pChatWnd->m_sH, bar->m_sY);
    EXPECT_EQ(s->m_pSystemMessageList->m_sY + s->m_pSystemMessageList->m_sH, bar->m_sY);
    EXPECT_EQ(s->closed, 1);

    s->m_nSystemListStep = 2;
    s->m_nChatListStep = 1;
    EXPECT_EQ(s->SetObserverMode(0), 1);
    EXPECT_EQ(g_bObserverMode, 0);
    for (int id : {8193, 8208, 8209, 8498, 11777, 10576, 8517, 25360}) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(Shown(8513)) << "the Pran window was hidden before";
    EXPECT_EQ(camera->m_pTarget, own);
    EXPECT_EQ(camera->m_bFreeMode, 0);
    // One call is recorded, with the chat list's step: 100 + 1. The system list's step 2 does not
    // come through this method.
    EXPECT_EQ(s->sizes, (std::vector<int>{101}));

    // Leaving again only shows the panels again.
    bar->Show(0);
    // A negative value leaves just as 0 does. The bar is hidden first, so its return must come
    // from this call.
    EXPECT_EQ(s->SetObserverMode(-1), 1);
    EXPECT_TRUE(Shown(8193));
    EXPECT_EQ(own->m_sSkinType, 3);
}

TEST_F(ObserverTest, AValueAboveOneHidesTheOwnModelUntilLeaving) {
    s->m_nTimedActionType = 5;
    own->m_pAttachedModel = new JSkinMesh(nullptr, 7, 4, 0, 0, 0);
    // The pointer is kept to check that leaving gives back the very same model, not a new one.
    JSkinMesh* attached = own->m_pAttachedModel;
    s->SetObserverMode(2);
    EXPECT_EQ(s->m_nTimedActionType, 5) << "only a type-6 action is dropped";
    EXPECT_EQ(own->m_sSkinType, -2);
    EXPECT_EQ(own->m_pAttachedModel, nullptr);
    // Entering again keeps what the first entry saved.
    s->SetObserverMode(3);
    // The first entry saved 3 and put -2 in its place. Saving again would store -2, and leaving
    // would then keep the model hidden.
    EXPECT_EQ(own->m_sSavedSkinType, 3);
    EXPECT_FALSE(Shown(8517)) << "still hidden";
    s->SetObserverMode(0);
    EXPECT_EQ(own->m_sSkinType, 3);
    // -1 stands for nothing saved, so the next entry can save afresh.
    EXPECT_EQ(own->m_sSavedSkinType, -1);
    EXPECT_EQ(own->m_byObserver, 0);
    EXPECT_EQ(own->m_pAttachedModel, attached);
    EXPECT_TRUE(Shown(8517)) << "the panel's visibility from before the first entry";
}

}  // namespace
