// The message recorder: what the send path and the world's receive path write while a record file
// is open.
#include "base/packet_recorder.h"

#include <array>
#include <cstring>

#include "base/game_clock.h"
#include "base/log.h"
#include "base/msg_header.h"

PacketRecorder g_PacketRecorder;

bool IsRecordingOrReplaying() {
    return g_PacketRecorder.pRecordFile != nullptr || g_PacketRecorder.dwReplayStart != 0;
}

void RecordMessage(const char* pMsg, int nAvailable) {
    std::FILE* file = g_PacketRecorder.pRecordFile;
    if (file == nullptr || pMsg == nullptr) return;
    // Senders may leave the size field to the framing, which fills it after this step; the record
    // must still say how many bytes follow.
    uint16_t field = 0;
    std::memcpy(&field, pMsg, sizeof(field));
    int count = field;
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
