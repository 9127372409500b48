// The message player: its step after each frame while a replay runs.
#include "frame/packet_recorder.h"

#include <array>
#include <cstring>

#include "base/game_clock.h"
#include "base/log.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "scene/jscene.h"
#include "ui/smessage_panel.h"

namespace {

template <typename T>
T ReadAt(const uint8_t* p) {
    T value{};
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// Where the next record of the recording stands. A recording comes from a file: its sizes are
// checked before anything is read, and a record that does not fit ends the replay.
enum class NextRecord { kEnd, kBroken, kReady };

NextRecord Peek(const PacketRecorder& r, uint32_t* pOffset, uint16_t* pSize) {
    const size_t total = r.ReplayBuffer.size();
    const size_t pos = r.nReplayPosition;
    if (pos >= total) return NextRecord::kEnd;
    if (total - pos < kRecordTimeSize + sizeof(MSG_Header)) return NextRecord::kBroken;
    const uint8_t* p = r.ReplayBuffer.data() + pos;
    const auto size = ReadAt<uint16_t>(p + kRecordTimeSize);
    if (size < MIN_MESSAGE_SIZE || size > MAX_MESSAGE_SIZE || size > total - pos - kRecordTimeSize)
        return NextRecord::kBroken;
    *pOffset = ReadAt<uint32_t>(p);
    *pSize = size;
    return NextRecord::kReady;
}

void EndReplay() {
    g_PacketRecorder.dwReplayStart = 0;
    JScene* scene = g_pCurrentScene.load();
    if (scene != nullptr && scene->m_pNoticePanel != nullptr)
        scene->m_pNoticePanel->ShowNotice(kEndReplayText, 0, 0, kEndReplayNoticeMs);
}

}  // namespace

int VeylApp::SendPacketRecorded(char* pMsg, int nSize) {
    return SendPacket(pMsg, nSize);
}

void VeylApp::RecordReceived(const char* pMsg) {
    RecordMessage(pMsg, kMessageCopySize);
}

void VeylApp::StepReplay() {
    ReplayDueMessages(GameTime());
}

void ReplayDueMessages(uint32_t dwNow) {
    PacketRecorder& r = g_PacketRecorder;
    if (r.dwReplayStart == 0) return;
    // A scene switched by a replayed message stays alive until the step is over.
    SceneCallScope scope;
    std::array<char, kMessageCopySize> copy{};
    while (r.dwReplayStart != 0) {
        uint32_t offset = 0;
        uint16_t size = 0;
        const NextRecord next = Peek(r, &offset, &size);
        if (next != NextRecord::kReady) {
            if (next == NextRecord::kBroken)
                DebugTrace("StepReplay broken record at %zu\r\n", r.nReplayPosition);
            EndReplay();
            break;
        }
        // Due once its time lies before now (wrap-safe).
        if (static_cast<int32_t>(dwNow - (r.dwReplayStart + offset)) <= 0) break;

        // Each message reaches the scene as a live one does: in a zeroed buffer of the largest size.
        copy.fill(0);
        std::memcpy(copy.data(), r.ReplayBuffer.data() + r.nReplayPosition + kRecordTimeSize, size);
        r.nReplayPosition += kRecordTimeSize + size;
        const auto sender =
            ReadAt<uint16_t>(reinterpret_cast<const uint8_t*>(copy.data()) + offsetof(MSG_Header, SenderId));
        const auto type =
            ReadAt<uint16_t>(reinterpret_cast<const uint8_t*>(copy.data()) + offsetof(MSG_Header, Type));
        if (r.bSkipOwnMessages && type == kReplaySkipType && sender == OwnCharacterId) continue;
        if (g_pObjectManager != nullptr) g_pObjectManager->DispatchPacket(type, copy.data());
    }
}
