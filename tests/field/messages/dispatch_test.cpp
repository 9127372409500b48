// The dispatch chain as the message catalogue drives it: every row reaches its handler once and
// travels on past the links it should; then the answers that let a handled message travel on, the
// edition and auto-hunting gates, and a null message.
#include <gmock/gmock.h>

#include "data/ui_tables.h"
#include "dispatch_fixture.h"
#include "field/messages/message_catalogue.h"
#include "scene/jscene.h"
#include "ui/spanel.h"

namespace field_messages_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Whether a message taken by this row still reaches the auto-hunting object: the links before it
// let it by unless one of them took it.
bool ReachesHunting(const IncomingMessageRow& row) {
    // The four links named here see a message before the auto-hunting object does, so the row's
    // bPassesOn decides. Rows of other links do not hold up the offer: a hunting row, for example,
    // must be offered before it can be taken.
    switch (row.link) {
        case PacketLink::kFieldSceneB:
        case PacketLink::kFieldSceneAB:
        case PacketLink::kSceneBase:
        case PacketLink::kFieldSceneBDefault:
            return row.bPassesOn;
        default:
            return true;
    }
}

// The catalogue itself is the table of cases, so a row added there is tested without a change
// here. The recorders are emptied for each row, because one world and one hunting object serve the
// whole loop.
TEST_F(DispatchTest, EveryCatalogueRowReachesItsLinkAndItsHandlerOnce) {
    UseEdition(1);  // where the timed question is shown
    RecordingWorld& world = EnterRecording();
    RecordingHunting& hunting = GiveHunting(world);
    for (const IncomingMessageRow& row : IncomingMessages()) {
        SCOPED_TRACE(testing::Message() << std::hex << "type 0x" << row.wType);
        world.ran.clear();
        hunting.offered.clear();
        hunting.states = 0;
        world.m_dwPingSendTime = 0;
        // The system notice is refused below its size by the scene base, which then lets it by.
        const uint16_t size = row.wType == kMsgSystemNotice ? kSystemNoticeSize : sizeof(MSG_Header);
        // The ping reply is known by its effect, not by a recorded name: the send time is set
        // before the dispatch and must be zero after it. The game time has to be non-zero here, or
        // the check below would pass without the reply having run.
        if (row.wType == 0x3CBE) world.m_dwPingSendTime = GameTime();

        EXPECT_EQ(Dispatch(row.wType, size), 1);

        if (row.wType == 0x3CBE) {
            EXPECT_EQ(world.m_dwPingSendTime, 0u) << "the ping reply ran";
            EXPECT_THAT(world.ran, IsEmpty());
        } else if (row.link == PacketLink::kAutoHunting) {
            EXPECT_THAT(world.ran, IsEmpty());
            EXPECT_EQ(hunting.states, row.wType == 0x3097 ? 1 : 0);
        } else if (row.taking == PacketTaking::kHandler) {
            // ElementsAre wants exactly this one name, so a handler that runs twice and a second
            // handler that runs beside it both fail.
            EXPECT_THAT(world.ran, ElementsAre(row.szHandler));
        } else {
            EXPECT_THAT(world.ran, IsEmpty());
        }
        EXPECT_EQ(hunting.offered.size(), ReachesHunting(row) ? 1u : 0u);
    }
}

TEST_F(DispatchTest, TypesOutsideTheCatalogueReachNoHandler) {
    RecordingWorld& world = EnterRecording();
    RecordingHunting& hunting = GiveHunting(world);
    for (const uint16_t type : {0x0001, 0x1013, 0x3056, 0xFFFF}) {
        ASSERT_EQ(FindIncomingMessage(type), nullptr);
        EXPECT_EQ(Dispatch(type), 1);
        EXPECT_EQ(Dispatch(type, 4000), 1);
    }
    EXPECT_THAT(world.ran, IsEmpty());
    // Four types, each dispatched with the default size and with 4000 bytes, make the eight
    // offers.
    EXPECT_EQ(hunting.offered.size(), 8u) << "offered on the way and taken by nobody";
    EXPECT_EQ(hunting.states, 0);
}

TEST_F(DispatchTest, HandledTypesOfTheFirstLinkThatTravelOn) {
    RecordingWorld& world = EnterRecording();
    RecordingHunting& hunting = GiveHunting(world);
    const struct {
        uint16_t type;
        const char* handler;
    } cases[] = {
        {0x109E, "JFieldSceneB::OnInspectCharacter"},    {0x109F, "JFieldSceneB::OnPacketEventNotice"},
        {0x10A0, "JFieldSceneB::OnPacketMatchMode"},     {0x10A1, "JFieldSceneB::OnInspectedPran"},
        {0x10A2, "JFieldSceneB::OnPacketMatchStart"},    {0x10A3, "JFieldSceneB::OnPacketArrange"},
        {0x10A5, "JFieldSceneB::OnPacketPanelSwitch"},   {0x3095, "JFieldSceneB::OnPacketMatchOpponent"},
        {0x1032, "JFieldSceneAB::OnPacketSkillPresets"},
    };
    // Both lists are needed: ran shows that the handler was called, offered that the same message
    // still went on to the hunting object. A message that was handled but stopped would leave the
    // second list empty.
    for (const auto& c : cases) {
        world.ran.clear();
        hunting.offered.clear();
        Dispatch(c.type);
        EXPECT_THAT(world.ran, ElementsAre(c.handler));
        EXPECT_THAT(hunting.offered, ElementsAre(c.type)) << "handed on past the first link";
    }
}

// The scene base shows the table notice's panel lines and hands the message on.
TEST_F(DispatchTest, TheSceneBaseHandlesTheTableNoticeAndHandsItOn) {
    RecordingWorld& world = EnterRecording();
    RecordingHunting& hunting = GiveHunting(world);
    // The panel lives on the stack of this test, so the world's pointer to it is reset at the end,
    // before the world is torn down.
    SPanel panel(0, 0, 0, 10, 10, 0, 0, 0, 0);
    world.m_pEventNoticePanel = &panel;
    const MMRecord saved = g_MM[3];
    g_MM[3] = MMRecord{};
    g_MM[3].sValue = 1;  // shown on the event-notice panel
    // The colour does not fit a positive int32_t, so it is stored as a negative number with the
    // same 32 bits and must come back unsigned as 0xFF123456.
    g_MM[3].nValue = static_cast<int32_t>(0xFF123456);
    char* msg = Message(kMsgWorldTableNotice, 16);
    // The first byte after the 12-byte header picks the record, here g_MM[3].
    msg[12] = 3;
    app.m_pObjectManager->DispatchPacket(kMsgWorldTableNotice, msg);
    EXPECT_EQ(world.m_dwEventNoticeColor, 0xFF123456u);
    EXPECT_THAT(hunting.offered, ElementsAre(kMsgWorldTableNotice));
    EXPECT_THAT(world.ran, IsEmpty());
    g_MM[3] = saved;
    world.m_pEventNoticePanel = nullptr;
}

TEST_F(DispatchTest, ThePartyMatchListIsHandledOnceByTheFirstLink) {
    RecordingWorld& world = EnterRecording();
    RecordingHunting& hunting = GiveHunting(world);
    Dispatch(0x308D);
    EXPECT_THAT(world.ran, ElementsAre("JFieldSceneB::OnPacketPartyMatchList"));
    EXPECT_THAT(hunting.offered, IsEmpty());
}

TEST_F(DispatchTest, AHandlerThatAnswersZeroLetsItsMessageTravelOn) {
    RecordingWorld& world = EnterRecording();
    RecordingHunting& hunting = GiveHunting(world);
    for (const uint16_t type : {0x1098, 0x1099, 0x1065, 0x1066, 0x1072, 0x1079, 0x107A}) {
        world.ran.clear();
        hunting.offered.clear();
        world.answer = 0;
        Dispatch(type);
        EXPECT_EQ(world.ran.size(), 1u);
        EXPECT_THAT(hunting.offered, ElementsAre(type)) << "answer 0: not taken";
        world.answer = 1;
        // Only offered is cleared between the two dispatches; ran keeps its entry from the first
        // and is not read again for this type.
        hunting.offered.clear();
        Dispatch(type);
        EXPECT_THAT(hunting.offered, IsEmpty()) << "answer 1: taken";
    }
}

TEST_F(DispatchTest, TheTimedQuestionRunsOnlyInEditionsOneAndThree) {
    RecordingWorld& world = EnterRecording();
    RecordingHunting& hunting = GiveHunting(world);
    for (const int edition : {0, 1, 3}) {
        SCOPED_TRACE(edition);
        UseEdition(edition);
        world.ran.clear();
        hunting.offered.clear();
        EXPECT_EQ(Dispatch(0x1090), 1);
        if (edition == 0) {
            EXPECT_THAT(world.ran, IsEmpty());
        } else {
            EXPECT_THAT(world.ran, ElementsAre("JFieldSceneB::OnPacketTimedQuestion"));
        }
        EXPECT_THAT(hunting.offered, IsEmpty()) << "taken in every edition";
    }
}

TEST_F(DispatchTest, TheHuntingStateIsTakenOnlyWhileTheSceneOwnsTheHunting) {
    RecordingWorld& world = EnterRecording();
    delete world.m_pAutoHunting;
    // Without the reset the world would keep a pointer to the deleted object.
    world.m_pAutoHunting = nullptr;
    // Dispatch answers 1 here although no link takes the message, so its result alone cannot show
    // that a type was handled; the recorders have to.
    EXPECT_EQ(Dispatch(0x3097, 28), 1);
    EXPECT_THAT(world.ran, IsEmpty()) << "taken by nobody";

    RecordingHunting& hunting = GiveHunting(world);
    EXPECT_EQ(Dispatch(0x3097, 28), 1);
    EXPECT_EQ(hunting.states, 1);
    EXPECT_THAT(world.ran, IsEmpty());
}

TEST_F(DispatchTest, ANullMessageIsTakenByNoLink) {
    RecordingWorld& world = EnterRecording();
    RecordingHunting& hunting = GiveHunting(world);
    // The links are called directly, because Dispatch is given a type and a size and not a message
    // pointer. An answer of 0 means not taken.
    EXPECT_EQ(world.OnPacket(0x1001, nullptr), 0);
    EXPECT_EQ(world.OnPacketMore(0x0870, nullptr), 0);
    // The qualified name calls JFieldSceneAB's own version; a plain call would start at the most
    // derived override.
    EXPECT_EQ(world.JFieldSceneAB::OnPacketMore(0x1055, nullptr), 0);
    EXPECT_EQ(world.OnPacketDefault(0x1063, nullptr), 0);
    EXPECT_THAT(world.ran, IsEmpty());
    EXPECT_EQ(hunting.states, 0);
}

}  // namespace
}  // namespace field_messages_test
