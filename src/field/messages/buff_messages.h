// The buff sets of the characters in view: the whole 372-byte record and the three short forms the
// client expands into it before applying it. The handlers and the record's application
// (JFieldScene::ApplyBuffRecord) are in buff_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

// Three lists of 20 buffs: entry i (0..59) is list i / 20, place i % 20.
inline constexpr int kBuffEntries = 60;
inline constexpr int kBuffListEntries = 20;

#pragma pack(push, 1)
// The header's sender id is the character; end times are seconds of the server's wall clock.
struct MSG_BuffRecord {
    MSG_Header Header;
    int16_t sId[kBuffEntries];  // skill ids, 0 empty
    uint32_t dwEnd[kBuffEntries];
};

// Lists A and B only.
struct MSG_BuffRecordShort {
    MSG_Header Header;
    int16_t sId[2 * kBuffListEntries];
    uint32_t dwEnd[2 * kBuffListEntries];
};

// The first entry of lists A and B.
struct MSG_BuffRecordMini {
    MSG_Header Header;
    int16_t sId[2];
    uint32_t dwEnd[2];
};

// The first entry of lists A, B and C.
struct MSG_BuffRecordSmall {
    MSG_Header Header;
    int16_t sId[3];
    uint8_t Unused18[2];
    uint32_t dwEnd[3];
};
#pragma pack(pop)

static_assert(sizeof(MSG_BuffRecord) == 372);
static_assert(offsetof(MSG_BuffRecord, sId) == 12);
static_assert(offsetof(MSG_BuffRecord, dwEnd) == 132);
static_assert(sizeof(MSG_BuffRecordShort) == 252);
static_assert(offsetof(MSG_BuffRecordShort, dwEnd) == 92);
static_assert(sizeof(MSG_BuffRecordMini) == 24);
static_assert(offsetof(MSG_BuffRecordMini, sId) == 12);
static_assert(offsetof(MSG_BuffRecordMini, dwEnd) == 16);
static_assert(sizeof(MSG_BuffRecordSmall) == 32);
static_assert(offsetof(MSG_BuffRecordSmall, sId) == 12);
static_assert(offsetof(MSG_BuffRecordSmall, dwEnd) == 20);

// The short forms as the whole record: zeroed, with the form's header (its sender and time) and
// its entries at their places. Each form is taken only at its exact size; false otherwise.
bool ExpandBuffRecord(const char* pMsg, MSG_BuffRecord* pRecord);

// The icon bar's order of the record's entries: by end time, latest first (equal times keep their
// record order), then every entry of a buff category above 1 behind a neighbour of category 0 or 1
// (both with an id). `pCategory` gives an entry's category.
void OrderBuffEntries(const MSG_BuffRecord& record, const int* pCategory, int8_t* pOrder);
