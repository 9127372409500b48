// The in-game scene's dispatch chain. A received message meets eight links in a fixed order; a
// link that answers exactly 1 has taken it and the chain stops, any other answer hands it on. Each
// type is taken by one link, the one its row of the message catalogue names, and the row's handler
// applies it; what no link takes is dropped without a trace. The links decide by the header's type
// alone and never by the size: a handler that needs a size checks it itself.
#include <cstring>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "base/world_entry.h"
#include "field/core/field_scene.h"
#include "field/messages/message_catalogue.h"
#include "field/messages/message_sending.h"
#include "navigation/auto_hunting.h"

namespace {

// The catalogue row of the message's type, or null: looked up once a message, at the top of the
// chain, and handed down the links.
const IncomingMessageRow* RowOf(const char* pMsg) {
    if (pMsg == nullptr) return nullptr;
    uint16_t type = 0;
    std::memcpy(&type, pMsg + offsetof(MSG_Header, Type), sizeof(type));
    return FindIncomingMessage(type);
}

// The row when this link takes it, else null.
const IncomingMessageRow* TakenBy(PacketLink link, const IncomingMessageRow* pRow) {
    return pRow != nullptr && pRow->link == link ? pRow : nullptr;
}

// Runs a taken row's handler (an ignored row has none). The link's answer: 0 for a row that hands
// the message on after its handler, else what the handler answered (1 for one without an answer).
int Apply(const IncomingMessageRow& row, JFieldSceneAB& scene, char* pMsg) {
    const int answer = row.pfnHandler != nullptr ? row.pfnHandler(scene, pMsg) : 1;
    return row.bPassesOn ? 0 : answer;
}

}  // namespace

// What this link answers goes to the scene manager, which ignores it.
int JFieldScene::OnPacket(int nType, char* pMsg) {
    const IncomingMessageRow* row = RowOf(pMsg);
    if (JFieldSceneB::OnPacket(nType, pMsg, row) == 1) return 1;
    if (m_pAutoHunting != nullptr && m_pAutoHunting->OnPacket(nType, pMsg) == 1) return 1;
    if (pMsg == nullptr) return 0;
    if (const IncomingMessageRow* taken = TakenBy(PacketLink::kFieldScene, row)) {
        Apply(*taken, *this, pMsg);
        return 1;
    }
    OnPacketMore(nType, pMsg, row);
    return 1;
}

int JFieldSceneB::OnPacket(int nType, char* pMsg) {
    return OnPacket(nType, pMsg, RowOf(pMsg));
}

// Eight of its types are handled and still handed on (answer 0); 0x1098 and 0x1099 answer what
// their handler answers.
int JFieldSceneB::OnPacket(int nType, char* pMsg, const IncomingMessageRow* pRow) {
    if (pMsg == nullptr) return 0;
    if (const IncomingMessageRow* taken = TakenBy(PacketLink::kFieldSceneB, pRow))
        return Apply(*taken, *this, pMsg);
    if (JFieldSceneAB::OnPacket(nType, pMsg, pRow) == 1) return 1;
    return OnPacketDefault(nType, pMsg, pRow) == 1 ? 1 : 0;
}

int JFieldSceneAB::OnPacket(int nType, char* pMsg) {
    return OnPacket(nType, pMsg, RowOf(pMsg));
}

// The skill presets are applied here and the message still goes to the scene base.
int JFieldSceneAB::OnPacket(int nType, char* pMsg, const IncomingMessageRow* pRow) {
    if (pMsg == nullptr) return 0;
    if (const IncomingMessageRow* taken = TakenBy(PacketLink::kFieldSceneAB, pRow))
        Apply(*taken, *this, pMsg);
    return JScene::OnPacket(nType, pMsg) == 1 ? 1 : 0;
}

int JFieldSceneB::OnPacketDefault(int nType, char* pMsg) {
    return OnPacketDefault(nType, pMsg, RowOf(pMsg));
}

int JFieldSceneB::OnPacketDefault(int, char* pMsg, const IncomingMessageRow* pRow) {
    if (pMsg == nullptr) return 0;
    const IncomingMessageRow* taken = TakenBy(PacketLink::kFieldSceneBDefault, pRow);
    return taken != nullptr ? Apply(*taken, *this, pMsg) : 0;
}

int JFieldScene::OnPacketMore(int nType, char* pMsg) {
    return OnPacketMore(nType, pMsg, RowOf(pMsg));
}

// What this link answers is not used: its caller answers 1 in every case.
int JFieldScene::OnPacketMore(int nType, char* pMsg, const IncomingMessageRow* pRow) {
    if (pMsg == nullptr) return 0;
    if (const IncomingMessageRow* taken = TakenBy(PacketLink::kFieldSceneMore, pRow)) {
        Apply(*taken, *this, pMsg);
        return 1;
    }
    return JFieldSceneAB::OnPacketMore(nType, pMsg, pRow);
}

int JFieldSceneAB::OnPacketMore(int nType, char* pMsg) {
    return OnPacketMore(nType, pMsg, RowOf(pMsg));
}

int JFieldSceneAB::OnPacketMore(int, char* pMsg, const IncomingMessageRow* pRow) {
    if (pMsg == nullptr) return 0;
    const IncomingMessageRow* taken = TakenBy(PacketLink::kFieldSceneABMore, pRow);
    if (taken == nullptr) return 0;
    Apply(*taken, *this, pMsg);
    return 1;
}

// ---- the ping ----

void JFieldSceneB::SendPing() {
    MSG_Header ping{};
    ping.Size = sizeof(ping);
    ping.SenderId = OwnCharacterId;
    ping.Type = kMsgPing;
    m_dwPingSendTime = GameTime();
    SendRecord(ping);
}

// A reply without an outstanding ping changes nothing. The round trip is read as a signed
// difference of the wrapping game clock, so a clock set back gives a negative one (allowance 0).
void JFieldScene::OnPacketPing(char*) {
    if (m_dwPingSendTime == 0) return;
    SetPingRoundTrip(static_cast<int32_t>(GameTime() - m_dwPingSendTime));
    m_dwPingSendTime = 0;
}
