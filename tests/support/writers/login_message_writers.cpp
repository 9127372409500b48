/*
 * Reads the client's login messages at fixed offsets and builds the servers' answers by appending
 * fields in wire order. Each builder fills a ByteWriter with the body and passes it to WithHead,
 * or uses HeaderOnly when there is no body. The head takes 12 bytes, so the first body byte is
 * message offset 12; offsets noted inside a character entry or the character record count from the
 * start of that entry or record instead. Nothing seeks: a field's place follows from all that was
 * written before it, so changing one width or gap moves everything after it. CharacterRecordBytes
 * makes the record that EnterWorldDataMessage embeds.
 */
#include "support/writers/login_message_writers.h"

#include <algorithm>

#include "support/writers.h"

namespace test_support {
namespace {

// Copies N bytes one at a time through ReadAt, so a short message is handled here just as it is
// for the other fields.
template <size_t N>
std::array<uint8_t, N> BytesAt(std::span<const uint8_t> m, size_t offset) {
    std::array<uint8_t, N> bytes{};
    for (size_t i = 0; i < N; ++i) bytes[i] = ReadAt<uint8_t>(m, offset + i);
    return bytes;
}

// `bytes` into a field of `width`, zero-filled after them (cut when longer).
void Block(ByteWriter& w, std::span<const uint8_t> bytes, size_t width) {
    // An empty span gives a field of zeros, so a block the test left out still keeps the later
    // offsets in place.
    const size_t n = std::min(bytes.size(), width);
    w.Bytes(bytes.first(n));
    w.Zeros(width - n);
}

// Writes exactly 20 bytes: 8 for the ids, 6 for options and values, 2 for durability, 1 for refine
// and 3 zeros. The equipment, bag and page arrays depend on that size. Refine goes into the high
// nibble, so 7 becomes 0x70, and the cast drops whatever exceeds four bits.
void Item(ByteWriter& w, const ItemFields& item) {
    w.U16(item.id);
    w.U16(item.appearance);
    w.U32(item.identifier);
    for (uint8_t b : item.options) w.U8(b);
    for (uint8_t b : item.values) w.U8(b);
    w.U8(item.durability);
    w.U8(item.max_durability);
    w.U8(static_cast<uint8_t>(item.refine << 4));
    w.Zeros(3);
}

}  // namespace

std::vector<uint8_t> ItemBytes(const ItemFields& item) {
    ByteWriter w;
    Item(w, item);
    return w.Data();
}

AccountLogin ReadAccountLogin(std::span<const uint8_t> m) {
    AccountLogin a;
    a.size = MessageSize(m);
    a.account = TextAt(m, 12, 32);
    a.password = TextAt(m, 44, 1024);
    a.server = ReadAt<int16_t>(m, 1068);
    a.mode = ReadAt<int16_t>(m, 1070);
    return a;
}

// The short form ends at 96, just where the token would begin, so the token is read only from the
// 1120-byte form (96 + 1024) and otherwise stays empty.
GameLogin ReadGameLogin(std::span<const uint8_t> m) {
    GameLogin g;
    g.size = MessageSize(m);
    g.session = ReadAt<int32_t>(m, 12);
    g.account = TextAt(m, 16, 32);
    g.key = ReadAt<uint32_t>(m, 48);
    g.mac = BytesAt<8>(m, 52);
    g.force = ReadAt<int16_t>(m, 64);
    g.version = ReadAt<int16_t>(m, 66);
    g.item_table_head = BytesAt<12>(m, 72);
    g.skill_table_head = BytesAt<12>(m, 84);
    if (g.size == 1120) g.token = TextAt(m, 96, 1024);
    return g;
}

EnterWorldRequest ReadEnterWorldRequest(std::span<const uint8_t> m) {
    EnterWorldRequest r;
    r.size = MessageSize(m);
    r.slot = ReadAt<int32_t>(m, 12);
    r.pin_flag = ReadAt<int32_t>(m, 16);
    r.pin = TextAt(m, 20, 4);
    r.current_pin = TextAt(m, 24, 4);
    return r;
}

std::vector<uint8_t> AccountLoginResultMessage(const AccountLoginResultFields& f) {
    ByteWriter w;
    w.I32(f.result);  // 12
    w.U32(f.key);     // 16
    w.Zeros(4);
    w.U8(static_cast<uint8_t>(f.status));  // 24
    w.U8(static_cast<uint8_t>(f.queue));
    w.Zeros(2);
    return WithHead(login_type::kAccountLoginResult, 0, 0, w.Data());
}

std::vector<uint8_t> LoginQueueMessage() {
    return HeaderOnly(login_type::kLoginQueue);
}

std::vector<uint8_t> CharacterListMessage(const CharacterListFields& f) {
    ByteWriter w;
    w.U32(f.account_number);  // 12
    w.Zeros(8);
    // Three entries of 104 bytes follow the first 24, which gives the 336 bytes of
    // kCharacterListSize. Unused slots are written too, with an empty name.
    for (const CharacterEntryFields& e : f.slots) {  // 24 + 104 n
        w.FixedText(e.name, 16);
        w.Zeros(2);
        w.U16(static_cast<uint16_t>(e.class_code));                           // 18
        for (uint8_t b : e.shape) w.U8(b);                                    // 20
        w.U8(static_cast<uint8_t>(e.intro));                                  // 23
        for (int16_t item : e.equipment) w.U16(static_cast<uint16_t>(item));  // 24
        w.Zeros(4);
        // Packs two refine values into a byte, the even slot in the low nibble: 5 in slot 0 and 9
        // in slot 1 give 0x95.
        for (int i = 0; i < 8; i += 2)  // 44
            w.U8(static_cast<uint8_t>((e.refine[i] & 0x0F) | (e.refine[i + 1] << 4)));
        w.Zeros(4);
        for (int16_t a : e.attributes) w.U16(static_cast<uint16_t>(a));  // 52
        w.Zeros(2);
        // The wire counts levels from zero: level 1 is sent as 0.
        w.U16(static_cast<uint16_t>(e.level - 1));  // 64
        w.Zeros(6);
        // 64-bit values go out as two 32-bit halves, low half first.
        w.U32(static_cast<uint32_t>(e.experience));  // 72
        w.U32(static_cast<uint32_t>(e.experience >> 32));
        w.U32(static_cast<uint32_t>(e.money));  // 80
        w.U32(static_cast<uint32_t>(e.money >> 32));
        w.Zeros(4);
        w.I32(e.deletion_time);                     // 92
        w.U8(static_cast<uint8_t>(e.failed_pins));  // 96
        w.U8(e.pin_protected);
        w.Zeros(6);
    }
    return WithHead(login_type::kCharacterList, f.own_id, 0, w.Data());
}

std::vector<uint8_t> GameLoginRefusedMessage(int32_t reason) {
    ByteWriter w;
    w.I32(reason);
    return WithHead(login_type::kGameLoginRefused, 0, 0, w.Data());
}

// The gaps bring the body to 1228 bytes, so the message is 1240 with its head. Both blocks go
// through Block, since their vectors may have any length while byte1239 must stay last.
std::vector<uint8_t> AccountBlockMessage(const AccountBlockFields& f) {
    ByteWriter w;
    w.FixedText(f.text, 16);  // 12; +26 is cleared by the client
    for (uint8_t b : f.bytes28) w.U8(b);
    w.U8(0);
    w.U32(f.value32);  // 32
    for (uint32_t v : f.values36) w.U32(v);
    w.U32(f.value52);  // 52
    for (uint16_t v : f.values56) w.U16(v);
    for (uint8_t b : f.bytes60) w.U8(b);  // 60
    w.U32(f.value68);                     // 68
    w.U8(f.byte72);                       // 72
    w.Zeros(3);
    Block(w, f.block76, 320);   // 76
    Block(w, f.block396, 840);  // 396
    w.Zeros(3);
    w.U8(f.byte1239);  // 1239
    return WithHead(login_type::kAccountBlock, 0, 0, w.Data());
}

std::vector<uint8_t> SpeedCapMessage(int32_t value) {
    ByteWriter w;
    w.I32(value);
    return WithHead(login_type::kSpeedCap, 0, 0, w.Data());
}

std::vector<uint8_t> ReturnFlagMessage() {
    return HeaderOnly(login_type::kReturnFlag);
}

std::vector<uint8_t> RenameAnswerMessage(uint8_t status, uint8_t slot, const std::string& name) {
    ByteWriter w;
    w.U8(status);
    w.U8(slot);
    w.Zeros(2);
    w.FixedText(name, 16);
    return WithHead(login_type::kRename, 0, 0, w.Data());
}

// The four leading zeros put the three reasons at 16 to 18, and the five after them fill the
// message up to 24 bytes.
std::vector<uint8_t> DeleteCheckAnswerMessage(std::array<uint8_t, 3> reasons) {
    ByteWriter w;
    w.Zeros(4);
    for (uint8_t b : reasons) w.U8(b);  // 16
    w.Zeros(5);
    return WithHead(login_type::kDeleteCheck, 0, 0, w.Data());
}

std::vector<uint8_t> EnterWorldAnswerMessage(int32_t result) {
    ByteWriter w;
    w.Zeros(16);
    w.I32(result);  // 28
    return WithHead(login_type::kEnterWorld, 0, 0, w.Data());
}

// Offsets here count from the record's own start. Where fields are unnamed the gap is zeroed, and
// each run's length is the next offset minus the end of the last field: 80 + 88 = 168 for
// experience.
std::vector<uint8_t> CharacterRecordBytes(const CharacterRecordFields& f) {
    ByteWriter w;
    w.I32(f.number);
    w.FixedText(f.name, 16);  // 4
    w.U8(static_cast<uint8_t>(f.nation));
    w.U8(static_cast<uint8_t>(f.class_code));
    w.U16(static_cast<uint16_t>(f.free_points));                     // 22
    for (int16_t a : f.attributes) w.U16(static_cast<uint16_t>(a));  // 24
    w.Zeros(6);
    w.I32(f.max_hp);  // 40
    w.I32(f.hp);
    w.I32(f.max_mp);
    w.I32(f.mp);
    w.Zeros(16);                                   // 56..71
    w.U16(static_cast<uint16_t>(f.band_count));    // 72
    w.U16(static_cast<uint16_t>(f.skill_points));  // 74
    w.I32(f.option);                               // 76
    w.Zeros(88);                                   // 80..167
    w.U32(static_cast<uint32_t>(f.experience));    // 168
    w.U32(static_cast<uint32_t>(f.experience >> 32));
    w.U16(static_cast<uint16_t>(f.level));                     // 176
    w.U16(static_cast<uint16_t>(f.guild_id));                  // 178
    w.Zeros(152);                                              // 180..331
    for (const ItemFields& item : f.equipment) Item(w, item);  // 332
    w.Zeros(4);
    // The bag is given sparsely but stored as 80 full items, so it is first spread over an array
    // of empty ones. Slots outside 0..79 are ignored, and when a slot is given twice the last one
    // wins.
    std::array<ItemFields, 80> bag{};  // 656
    for (const auto& [slot, item] : f.bag) {
        if (slot >= 0 && slot < 80) bag[static_cast<size_t>(slot)] = item;
    }
    for (const ItemFields& item : bag) Item(w, item);
    // Each page is a whole item with only its id set, so the four take 80 bytes, from 2256 to
    // 2336.
    for (uint16_t page : f.bag_pages) Item(w, ItemFields{.id = page});  // 2256
    w.U32(static_cast<uint32_t>(f.money));                              // 2336
    w.U32(static_cast<uint32_t>(f.money >> 32));
    w.Zeros(576);
    w.U16(static_cast<uint16_t>(f.saved_x));  // 2920
    w.U16(static_cast<uint16_t>(f.saved_z));
    // Fills the 1692 bytes left after 2924. The subtraction is unsigned, so the fields above must
    // never outgrow kCharacterRecordSize.
    w.Zeros(kCharacterRecordSize - w.Size());
    return w.Data();
}

std::vector<uint8_t> EnterWorldDataMessage(const EnterWorldDataFields& f) {
    ByteWriter w;
    w.I32(f.session);  // 12
    w.U16(f.own_id);   // 16
    w.Zeros(6);
    // A record of any length takes 4616 bytes here, from 24 to 4640, which keeps the wall clock at
    // 4644.
    Block(w, f.record, kCharacterRecordSize);  // 24
    w.Zeros(4);
    w.I32(f.wall_clock);  // 4644
    w.Zeros(12);
    w.Bytes(f.block_a);  // 4660
    w.Bytes(f.block_b);  // 4676
    w.Bytes(f.bytes4692);
    w.Zeros(2);
    return WithHead(login_type::kEnterWorldData, 0, f.time, w.Data());
}

std::string ChannelListReply(const std::vector<int32_t>& populations, const std::vector<int32_t>& values_a,
                             const std::vector<int32_t>& values_b) {
    std::string reply;
    // Writes exactly `count` lines whatever was given: missing values become `missing` and surplus
    // ones are dropped. Populations {120, 80} give 120, 80 and then 23 lines of -1; the whole
    // reply is 55 lines.
    auto lines = [&reply](const std::vector<int32_t>& values, size_t count, int32_t missing) {
        for (size_t i = 0; i < count; ++i)
            reply += std::to_string(i < values.size() ? values[i] : missing) + "\r\n";
    };
    lines(populations, 25, -1);
    lines(values_a, 15, 0);
    lines(values_b, 15, 0);
    return reply;
}

}  // namespace test_support
