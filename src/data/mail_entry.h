// One mail of the mailbox as the mail list message gives it; the mailbox keeps up to 32.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kMailEntryCount = 32;

#pragma pack(push, 1)
struct MailEntry {
    int32_t nId[2];  // the mail's two-part id
    char szSender[16];
    char szTitle[32];
    char szSecond[20];
    uint8_t bRead;
    uint8_t bAttachment;  // cleared when the last attachment is taken
    uint8_t bKind;        // chooses the sender line's word
    uint8_t bMarked;
};
#pragma pack(pop)
static_assert(sizeof(MailEntry) == 80);
static_assert(offsetof(MailEntry, szSender) == 8);
static_assert(offsetof(MailEntry, szTitle) == 24);
static_assert(offsetof(MailEntry, szSecond) == 56);
static_assert(offsetof(MailEntry, bRead) == 76);
static_assert(offsetof(MailEntry, bAttachment) == 77);
static_assert(offsetof(MailEntry, bKind) == 78);
static_assert(offsetof(MailEntry, bMarked) == 79);
