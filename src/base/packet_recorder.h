// The recorder and player of the game connection's message stream. The client holds them but never
// opens a record file nor loads a recording, so neither runs; the state is only ever cleared.
//
// A recording is a sequence of records: a 32-bit little-endian time (game milliseconds since the
// recording started) followed by one whole message, as many bytes as its size field gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// Each record starts with its time.
inline constexpr size_t kRecordTimeSize = sizeof(uint32_t);

// Messages of this type sent by the own character are left out of a replay while the skip switch
// is set.
inline constexpr uint16_t kReplaySkipType = 0x30BF;
inline constexpr int kEndReplayNoticeMs = 3000;
inline constexpr const char* kEndReplayText = "End Replay";

struct PacketRecorder {
    // Recording: the open record file and the game time at which it started.
    std::FILE* pRecordFile = nullptr;
    uint32_t dwRecordStart = 0;
    // Replay: the game time at which it started (0 while none runs), the recording read from a
    // file and the offset of its next record.
    uint32_t dwReplayStart = 0;
    std::vector<uint8_t> ReplayBuffer;
    size_t nReplayPosition = 0;
    // Never set by the client.
    int32_t bSkipOwnMessages = 0;
};

extern PacketRecorder g_PacketRecorder;

// What other parts ask before acting on their own: true while a record file is open or a replay
// runs (never, in this client).
bool IsRecordingOrReplaying();
// Appends one record for the message when a record file is open. `nAvailable` is how many bytes
// the caller's buffer holds: a size field that does not fit them is replaced by `nAvailable`.
void RecordMessage(const char* pMsg, int nAvailable);
// Closes the record file, if one is open.
void CloseRecordFile();
// Closes the record file and forgets any replay.
void ClearPacketRecorder();
