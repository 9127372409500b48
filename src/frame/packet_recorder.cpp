// The message recorder and player: what the send path and the world's receive path write while a
// record file is open, and the player's step after each frame while a replay runs.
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

PacketRecorder g_PacketRecorder;

namespace {

constexpr size_t kRecordTimeSize = sizeof(uint32_t);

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

bool IsRecordingOrReplaying() {
    return g_PacketRecorder.pRecordFile != nullptr || g_PacketRecorder.dwReplayStart != 0;
}

void RecordMessage(const char* pMsg, int nAvailable) {
    std::FILE* file = g_PacketRecorder.pRecordFile;
    if (file == nullptr || pMsg == nullptr) return;
    // Senders may leave the size field to the framing, which fills it after this step; the record
    // must still say how many bytes follow.
    int count = ReadAt<uint16_t>(reinterpret_cast<const uint8_t*>(pMsg));
    if (count < MIN_MESSAGE_SIZE || count > nAvailable) count = nAvailable;
    if (count < MIN_MESSAGE_SIZE || count > MAX_MESSAGE_SIZE) {
        DebugTrace("RecordMessage size %d\r\n", count);
        return;
    }
    std::array<uint8_t, kRecordTimeSize + sizeof(MSG_Header)> head{};
    const uint32_t elapsed = GameTime() - g_PacketRecorder.dwRecordStart;
    const auto size = static_cast<uint16_t>(count);
    std::memcpy(head.data(), &elapsed, sizeof(elapsed));
    std::memcpy(head.data() + kRecordTimeSize, pMsg, sizeof(MSG_Header));
    std::memcpy(head.data() + kRecordTimeSize, &size, sizeof(size));
    const size_t body = static_cast<size_t>(count) - sizeof(MSG_Header);
    if (std::fwrite(head.data(), 1, head.size(), file) != head.size() ||
        std::fwrite(pMsg + sizeof(MSG_Header), 1, body, file) != body) {
        DebugTrace("RecordMessage write failed\r\n");
    }
}

void CloseRecordFile() {
    if (g_PacketRecorder.pRecordFile == nullptr) return;
    std::fclose(g_PacketRecorder.pRecordFile);
    g_PacketRecorder.pRecordFile = nullptr;
}

void ClearPacketRecorder() {
    CloseRecordFile();
    g_PacketRecorder = PacketRecorder{};
}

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
