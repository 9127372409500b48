/*
 * Writes spawn and remove messages field by field, in wire order. The body functions produce what
 * follows the 12-byte head, WithHead puts the head in front, and the message functions join the
 * two. The offsets noted beside the writes count from the start of the whole message, so a body's
 * first byte is offset 12. Adding, dropping or resizing one write shifts every field after it.
 */
#include "support/spawn_writers.h"

#include "support/writers.h"

namespace test_support {

std::vector<uint8_t> WithHead(uint16_t type, uint16_t sender_id, uint32_t time,
                              const std::vector<uint8_t>& body) {
    ByteWriter w;
    // The size counts the head too: a 496-byte spawn body gives 508. It is a 16-bit field, so a
    // body above 65523 bytes would wrap.
    w.U16(static_cast<uint16_t>(12 + body.size()));
    w.U8(0);
    w.U8(0);
    w.U16(sender_id);
    w.U16(type);
    w.U32(time);
    w.Bytes(body);
    return w.Data();
}

std::vector<uint8_t> SpawnObjectBody(const SpawnFields& f) {
    ByteWriter w;
    w.FixedText(f.name, 16);                                          // 12
    for (int16_t item : f.items) w.U16(static_cast<uint16_t>(item));  // 28
    // Two refine values share a byte, the even index in the low nibble: refine[0] = 3 and
    // refine[1] = 9 give 0x93. Bits above the fourth are dropped from both.
    for (int i = 0; i < 10; i += 2)                                   // 48
        w.U8(static_cast<uint8_t>((f.refine[i] & 0x0F) | (f.refine[i + 1] << 4)));
    // The five refine bytes end at offset 53; three zeros bring x to 56.
    w.Zeros(3);
    w.F32(f.x);  // 56
    w.F32(f.z);
    w.U16(static_cast<uint16_t>(f.facing));  // 64
    w.U16(f.value66);
    w.I32(f.max_hp);  // 68
    w.I32(f.max_mp);
    w.I32(f.hp);
    w.I32(f.mp);
    w.U8(static_cast<uint8_t>(f.value84));  // 84
    w.U8(static_cast<uint8_t>(f.speed));
    w.U8(f.appear_flags);
    for (uint8_t b : f.shape) w.U8(b);         // 87
    w.U16(static_cast<uint16_t>(f.npc_code));  // 90
    w.U8(static_cast<uint8_t>(f.stance));
    w.U8(static_cast<uint8_t>(f.relation));
    w.U16(static_cast<uint16_t>(f.set_item));  // 94
    w.Bytes(f.buffs);                          // 96..455
    w.FixedText(f.guild, 32);                  // 456
    // Any raw value from 0 up replaces the packed pair, so a test can send bits that nation and
    // title would not give. Otherwise nation 2 with title 5 packs to 0x2005.
    const int nation_title =
        f.raw_nation_title >= 0 ? f.raw_nation_title : ((f.nation & 0xF) << 12) | (f.title & 0xFFF);
    w.U16(static_cast<uint16_t>(nation_title));  // 488
    w.U16(f.value490);
    w.U8(f.level);  // 492
    w.U8(f.kind);
    w.U16(static_cast<uint16_t>(f.aura));  // 494
    w.U8(f.second_flags);                  // 496
    w.U8(static_cast<uint8_t>(f.motion));
    w.U8(f.cell_kind);
    w.U8(static_cast<uint8_t>(f.band_count));
    w.U8(f.tint);  // 500
    w.U8(f.value501);
    w.U8(f.vehicle_key);
    w.U8(0);
    w.U8(f.title_text[0]);  // 504
    w.U8(f.title_text[1]);
    w.U16(static_cast<uint16_t>(f.faction));  // 506
    return w.Data();
}

std::vector<uint8_t> SpawnObjectMessage(const SpawnFields& f) {
    return WithHead(0x3049, f.id, f.time, SpawnObjectBody(f));
}

// Setting name, refine, set_item, buffs, guild, title, raw_nation_title, aura, band_count, tint,
// vehicle_key or title_text has no effect on this form.
std::vector<uint8_t> SpawnObjectShortBody(const SpawnFields& f, int16_t name_number) {
    ByteWriter w;
    // Only the first eight of the ten items are sent: 16 bytes, from offset 12 to 28.
    for (int i = 0; i < 8; ++i) w.U16(static_cast<uint16_t>(f.items[static_cast<size_t>(i)]));  // 12
    w.F32(f.x);                                                                                 // 28
    w.F32(f.z);
    w.U16(static_cast<uint16_t>(f.facing));  // 36
    w.U16(f.value66);
    w.I32(f.max_hp);  // 40
    w.I32(f.max_mp);
    w.I32(f.hp);
    w.I32(f.mp);
    w.U8(static_cast<uint8_t>(f.value84));  // 56
    w.U8(static_cast<uint8_t>(f.speed));
    w.U8(f.level);  // 58
    w.U8(f.kind);
    w.Zeros(2);
    w.U16(static_cast<uint16_t>(f.npc_code));  // 62
    w.U8(static_cast<uint8_t>(f.stance));      // 64
    w.U8(static_cast<uint8_t>(f.relation));
    w.U8(f.second_flags);  // 66
    w.U8(static_cast<uint8_t>(f.motion));
    w.U8(f.appear_flags);  // 68
    w.U8(f.shape[0]);      // 69
    w.U8(f.shape[1]);
    w.U8(f.shape[2]);   // 71
    w.U8(f.cell_kind);  // 72
    w.U8(0);
    w.U8(f.value501);                           // 74
    // Nation has a whole byte to itself here, without the 4-bit limit of the long form.
    w.U8(static_cast<uint8_t>(f.nation));       // 75
    w.U16(static_cast<uint16_t>(name_number));  // 76
    w.U16(static_cast<uint16_t>(f.faction));    // 78
    w.U16(f.value490);                          // 80
    w.Zeros(2);
    return w.Data();
}

std::vector<uint8_t> SpawnObjectShortMessage(const SpawnFields& f, int16_t name_number) {
    return WithHead(0x305E, f.id, f.time, SpawnObjectShortBody(f, name_number));
}

std::vector<uint8_t> RemoveObjectBody(uint16_t id, int32_t kind) {
    ByteWriter w;
    w.U16(id);
    w.Zeros(2);
    w.I32(kind);
    return w.Data();
}

std::vector<uint8_t> RemoveObjectMessage(uint16_t id, int32_t kind) {
    // The object's id travels in the body; the head's sender and time are both 0.
    return WithHead(0x1001, 0, 0, RemoveObjectBody(id, kind));
}

}  // namespace test_support
