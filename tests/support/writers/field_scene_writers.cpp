/*
 * Builds the bytes of the scene's small data files in memory. The byte builders start from
 * zero-filled buffers of fixed size and copy values in at fixed offsets, so what the caller leaves
 * out reads as zero. The dialogue and caption builders then scramble the result with the sample
 * key, which has to follow the copying. Lists for the help, Pran and block list files are cut at
 * the file's capacity, while dialogue and caption indices are used as given and must be in range.
 */
#include "support/writers/field_scene_writers.h"

#include <cstdio>
#include <cstring>

#include "support/writers/table_writers.h"

namespace test_support {

namespace {

// A 68-byte head and 40 steps of 136 bytes: 68 + 40 * 136 = 5508.
constexpr size_t kDialogRecordBytes = 5508;
constexpr size_t kCaptionBytes = 132;
constexpr size_t kCaptionTableBytes = 12 * 24 * kCaptionBytes;

// No terminator is copied: the zeros already in the buffer end the text, and a text of `width`
// bytes or more fills the field to its last byte.
void PutText(std::vector<uint8_t>& bytes, size_t offset, size_t width, const std::string& text) {
    std::memcpy(bytes.data() + offset, text.data(), text.size() < width ? text.size() : width);
}

}  // namespace

std::vector<uint8_t> DialogFile(int count, const std::vector<DialogText>& texts) {
    std::vector<uint8_t> plain(kDialogRecordBytes * static_cast<size_t>(count));
    for (const DialogText& t : texts)
        PutText(plain, t.record * kDialogRecordBytes + 68 + 136 * t.step + 4, 128, t.text);
    return ScrambledKeyed(plain, SampleTableKey());
}

std::vector<uint8_t> ActionTextFile(const std::vector<CaptionText>& captions) {
    std::vector<uint8_t> table(kCaptionTableBytes);
    for (const CaptionText& c : captions) {
        // Caption (1, 2) lies at (24 + 2) * 132 = 3432.
        const size_t offset = (static_cast<size_t>(c.group) * 24 + c.index) * kCaptionBytes;
        std::memcpy(table.data() + offset, &c.time, 4);
        PutText(table, offset + 4, 128, c.text);
    }
    // The header stays plain; the table is scrambled as a buffer of its own, so its offsets count
    // from the table's start.
    std::vector<uint8_t> file(48, 0xAB);
    const std::vector<uint8_t> scrambled = ScrambledKeyed(table, SampleTableKey());
    file.insert(file.end(), scrambled.begin(), scrambled.end());
    return file;
}

std::vector<uint8_t> HelpFile(const std::vector<std::string>& titles) {
    std::vector<uint8_t> bytes(80 * 580);
    for (size_t i = 0; i < titles.size() && i < 80; ++i) {
        PutText(bytes, i * 580 + 4, 64, titles[i]);
        PutText(bytes, i * 580 + 68, 512, "body " + std::to_string(i));
    }
    return bytes;
}

std::vector<uint8_t> PranTouchFile(const std::vector<int32_t>& fields,
                                   const std::vector<std::vector<int16_t>>& captions) {
    // 52 * 4 bytes of values, then 6 * 11 * 2 bytes of ids from offset 208.
    std::vector<uint8_t> bytes(340);
    for (size_t i = 0; i < fields.size() && i < 52; ++i) std::memcpy(&bytes[4 * i], &fields[i], 4);
    for (size_t row = 0; row < captions.size() && row < 6; ++row) {
        for (size_t k = 0; k < captions[row].size() && k < 11; ++k)
            std::memcpy(&bytes[208 + 22 * row + 2 * k], &captions[row][k], 2);
    }
    return bytes;
}

std::vector<uint8_t> PranHairFile(const std::vector<std::vector<int16_t>>& rows) {
    std::vector<uint8_t> bytes(48);
    for (size_t row = 0; row < rows.size() && row < 8; ++row) {
        for (size_t k = 0; k < rows[row].size() && k < 3; ++k)
            std::memcpy(&bytes[6 * row + 2 * k], &rows[row][k], 2);
    }
    return bytes;
}

std::string QuestLogPath(int32_t account, int group) {
    char path[64];
    std::snprintf(path, sizeof(path), "UI/QuestLog%010d%03d.bin", account, group);
    return path;
}

std::vector<uint8_t> QuestLogFileBytes(int32_t owner) {
    // Three blocks of 1452 bytes end at 4356, where the owner stands; three of 132 follow from
    // 4360.
    std::vector<uint8_t> bytes(4756);
    for (int slot = 0; slot < 3; ++slot) {
        std::memset(bytes.data() + slot * 1452, slot + 1, 1452);
        std::memset(bytes.data() + 4360 + slot * 132, slot + 0x11, 132);
    }
    std::memcpy(bytes.data() + 4356, &owner, 4);
    return bytes;
}

std::vector<uint8_t> BlockListFile(const std::string& account, const std::vector<std::string>& names,
                                   const std::vector<int32_t>& values) {
    std::vector<uint8_t> bytes(1312);
    PutText(bytes, 0, 31, account);
    // Width 15 of 16 leaves a zero byte after the longest name.
    for (size_t i = 0; i < names.size() && i < 64; ++i) PutText(bytes, 32 + 16 * i, 15, names[i]);
    for (size_t i = 0; i < values.size() && i < 64; ++i)
        std::memcpy(bytes.data() + 1056 + 4 * i, &values[i], 4);
    return bytes;
}

std::vector<uint8_t> EnterWorldDataBody(int32_t session, uint16_t own_id, const void* record,
                                        size_t record_size) {
    // The record ends at body offset 12 + 4616 = 4628 at most; the last 56 bytes stay zero.
    std::vector<uint8_t> body(4696 - 12);
    std::memcpy(body.data() + 0, &session, 4);
    std::memcpy(body.data() + 4, &own_id, 2);
    std::memcpy(body.data() + 12, record, record_size < 4616 ? record_size : 4616);
    return body;
}

}  // namespace test_support
