/*
 * Builds the mesh, skin, animation and navigation-mesh files as byte vectors, and writes a small
 * consistent set of them into a folder. Tables of fixed records are zeroed at full size and poked
 * at computed offsets; files of variable length are streamed through a ByteWriter. Several specs
 * can override a stored count or size without changing the data behind it, which yields files that
 * contradict themselves on purpose. SampleMeshStoreKinds gathers the skin kinds,
 * WriteMeshStoreKinds turns such a set into files, and WriteMeshStoreFiles calls both and adds the
 * remaining tables and two meshes.
 */
#include "support/writers/mesh_writers.h"

#include <cstring>

#include "support/writers.h"
#include "support/writers/skin_writers.h"
#include "support/writers/static_mesh_writers.h"

namespace test_support {

namespace {

constexpr size_t kMeshRecord = 96;
constexpr int kMeshRecords = 15000;
constexpr size_t kSkinKind = 22728;
constexpr int kSkinKinds = 160;

// Callers name T explicitly because it sets how many bytes are written, whatever the argument's
// own type. There is no bounds check, so the offset plus the size of T must lie within the table.
template <typename T>
void Poke(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

void Floats(ByteWriter& out, const std::vector<float>& values) {
    for (float v : values) out.F32(v);
}

}  // namespace

// An id is the record number itself and must be 0 to 14999. The name takes bytes 4 to 67 of its
// record, so id 2 starts at 2 * 96 + 4 = 196. A name of 64 bytes or more fills the field without a
// terminator.
std::vector<uint8_t> MeshListFile(const std::map<int, std::string>& names) {
    std::vector<uint8_t> bytes(kMeshRecord * kMeshRecords, 0);
    for (const auto& [id, name] : names) {
        std::memcpy(bytes.data() + static_cast<size_t>(id) * kMeshRecord + 4, name.data(),
                    std::min<size_t>(name.size(), 64));
    }
    return bytes;
}

// The 160 kind records are followed by 800 bytes of weapon bones and 3360 bytes that stay zero.
// Each kind's index must be 0 to 159.
std::vector<uint8_t> BoneAniListFile(const std::vector<SkinKindSpec>& kinds) {
    std::vector<uint8_t> bytes(kSkinKind * kSkinKinds + 800 + 3360, 0);
    for (const SkinKindSpec& kind : kinds) {
        const size_t at = static_cast<size_t>(kind.index) * kSkinKind;
        std::memcpy(bytes.data() + at, kind.name.data(), std::min<size_t>(kind.name.size(), 128));
        Poke<int32_t>(bytes, at + 132, kind.parts);
        Poke<int32_t>(bytes, at + 140, kind.animations);
        // The weapon-bone table has 100 rows of four 16-bit values, 800 bytes in all. A kind from
        // 100 up has no row, and writing one would spill into the bytes behind the table.
        if (kind.index < 100) {
            for (size_t b = 0; b < 4; ++b)
                Poke<int16_t>(bytes, kSkinKind * kSkinKinds + static_cast<size_t>(kind.index) * 8 + b * 2,
                              kind.weapon_bones[b]);
        }
        Poke<int32_t>(bytes, at + 1192, kind.scale_keys ? 1 : 0);
        for (size_t i = 0; i < kind.frames.size(); ++i)
            Poke<uint32_t>(bytes, at + 144 + i * 4, kind.frames[i]);
    }
    return bytes;
}

// A record is 14 bytes: two 16-bit values, one signed byte, and a name in bytes 5 to 13. A
// nine-byte name therefore fills the record to its end with no terminator.
std::vector<uint8_t> AniTableFile(const std::vector<AniTableSpec>& entries) {
    std::vector<uint8_t> bytes(size_t{14} * 144000, 0);
    for (const AniTableSpec& entry : entries) {
        const size_t at = static_cast<size_t>(entry.index) * 14;
        Poke<uint16_t>(bytes, at, entry.animation);
        Poke<int16_t>(bytes, at + 2, entry.sound);
        Poke<int8_t>(bytes, at + 4, entry.value);
        std::memcpy(bytes.data() + at + 5, entry.name.data(), std::min<size_t>(entry.name.size(), 9));
    }
    return bytes;
}

// Byte i holds i modulo 256, so misplaced or shortened data shows up when compared.
std::vector<uint8_t> BonFile(size_t bytes) {
    std::vector<uint8_t> out(bytes);
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(i);
    return out;
}

// Gives the keys that An2File writes for the same spec, sorted into scale, position and rotation.
// Both use the same value formula and must be changed together. The `cut` of the spec is not taken
// into account here.
An2Keys An2FileKeys(const An2Spec& spec) {
    An2Keys keys;
    // Widened before multiplying so that large frame and bone numbers do not wrap at 32 bits.
    const uint64_t count = uint64_t{spec.frames} * spec.bones;
    for (uint64_t k = 0; k < count; ++k) {
        const int floats = spec.version == 3 ? 10 : 7;
        for (int j = 0; j < floats; ++j) {
            const float v = spec.seed + static_cast<float>(k) * 0.5f + static_cast<float>(j) * 0.01f;
            // Version 3 keys hold scale, position and rotation; the others lack the scale, so
            // their floats are shifted by three. With version 2 and seed 1, key 3's float 3 is 1 +
            // 1.5 + 0.03 = 2.53 and becomes part 6, the first rotation value.
            const int part = spec.version == 3 ? j : j + 3;
            if (part < 3) {
                keys.scale.push_back(v);
            } else if (part < 6) {
                keys.position.push_back(v);
            } else {
                keys.rotation.push_back(v);
            }
        }
    }
    return keys;
}

std::vector<uint8_t> An2File(const An2Spec& spec) {
    ByteWriter out;
    out.U32(spec.version);
    out.U32(0);
    out.U32(spec.frames);
    out.U32(spec.bones);
    out.U32(spec.value);
    // Events are packed here at five bytes each, unlike the eight-byte events of An2ChunkFile.
    for (int e = 0; e < 8; ++e) {
        out.U32(spec.event_values[static_cast<size_t>(e)]);
        out.U8(spec.event_flags[static_cast<size_t>(e)]);
    }
    out.Bytes(spec.block);
    const uint64_t count = uint64_t{spec.frames} * spec.bones;
    for (uint64_t k = 0; k < count; ++k) {
        const int floats = spec.version == 3 ? 10 : 7;
        for (int j = 0; j < floats; ++j)
            out.F32(spec.seed + static_cast<float>(k) * 0.5f + static_cast<float>(j) * 0.01f);
    }
    std::vector<uint8_t> bytes = out.Data();
    // Drops `cut` bytes from the end to make a truncated file; the min keeps the size from going
    // below zero, so a large cut gives an empty file.
    bytes.resize(bytes.size() - std::min(spec.cut, bytes.size()));
    return bytes;
}

// Writes all 160 kinds in order, since the file carries no kind numbers and a reader can only
// count them. A kind not in the map is written from a default ChunkKind.
std::vector<uint8_t> An2ChunkFile(const std::map<int, ChunkKind>& kinds) {
    ByteWriter out;
    for (int t = 0; t < kSkinKinds; ++t) {
        auto found = kinds.find(t);
        const ChunkKind empty;
        const ChunkKind& kind = found == kinds.end() ? empty : found->second;
        out.U32(kind.animation_bones);
        for (size_t i = 0; i < 256; ++i) out.U32(i < kind.frames.size() ? kind.frames[i] : 0);
        for (size_t i = 0; i < 256; ++i) out.U32(i < kind.values.size() ? kind.values[i] : 0);
        // The event table has a fixed 256 x 8 entries of eight bytes, 16384 in all; the three zero
        // bytes pad each entry after its flag.
        for (size_t a = 0; a < 256; ++a) {
            for (size_t e = 0; e < 8; ++e) {
                const bool given = a < kind.events.size() && e < kind.events[a].size();
                out.U32(given ? kind.events[a][e].value : 0);
                out.U8(given ? kind.events[a][e].flag : 0);
                out.Zeros(3);
            }
        }
        // A given block is written at its own length, so it must be 16 bytes to keep everything
        // after it in place.
        for (size_t a = 0; a < 256; ++a) {
            if (a < kind.blocks.size()) {
                out.Bytes(kind.blocks[a]);
            } else {
                out.Zeros(16);
            }
        }
        // A nonzero override replaces only the stated size; the floats written below stay the
        // same. Zero means the real size, so a false size of zero cannot be asked for.
        out.U32(kind.position_bytes != 0 ? kind.position_bytes
                                         : static_cast<uint32_t>(kind.position.size() * 4));
        out.U32(static_cast<uint32_t>(kind.scale.size() * 4));
        // The scale size is already written, so turning `write_scale` off leaves a file that
        // announces scale keys it does not hold. The scale keys precede the position keys although
        // their size comes second.
        if (kind.write_scale) Floats(out, kind.scale);
        Floats(out, kind.position);
        out.U32(kind.rotation_bytes != 0 ? kind.rotation_bytes
                                         : static_cast<uint32_t>(kind.rotation.size() * 4));
        Floats(out, kind.rotation);
    }
    return out.Data();
}

// The pair is (row, column) in a table of 160 rows by 256 columns. For example (1, 2) lands at
// (256 + 2) * 4 = 1032.
std::vector<uint8_t> ValidIndexFile(const std::map<std::pair<int, int>, int32_t>& numbers) {
    std::vector<uint8_t> bytes(size_t{4} * 160 * 256, 0);
    for (const auto& [at, number] : numbers)
        Poke<int32_t>(bytes, (static_cast<size_t>(at.first) * 256 + at.second) * 4, number);
    return bytes;
}

// A negative `count` stands for the real number of records. The wider type leaves the whole
// unsigned 32-bit range free for false counts.
std::vector<uint8_t> SwingEFFile(const std::vector<SwingSpec>& records, int64_t count) {
    ByteWriter out;
    out.U32(static_cast<uint32_t>(count < 0 ? static_cast<int64_t>(records.size()) : count));
    for (const SwingSpec& record : records) {
        // The 64-bit key goes out low half first. With three bytes and 77 zeros a record takes 88
        // bytes.
        out.U32(static_cast<uint32_t>(record.key));
        out.U32(static_cast<uint32_t>(record.key >> 32));
        out.U8(record.p0);
        out.U8(record.p1);
        out.U8(record.p2);
        out.Zeros(77);
    }
    return out.Data();
}

std::vector<uint8_t> NviFile(const std::vector<std::vector<NviItem>>& groups, int32_t magic) {
    ByteWriter out;
    out.I32(magic);
    out.I32(static_cast<int32_t>(groups.size()));
    for (const auto& items : groups) {
        out.I32(static_cast<int32_t>(items.size()));
        for (const NviItem& item : items) {
            out.I32(item.zone_x);
            out.I32(item.zone_z);
            out.I32(item.cell_x);
            out.I32(item.cell_z);
            const auto vertices = static_cast<int32_t>(item.vertices.size());
            out.I32(item.vertex_count_override != 0 ? item.vertex_count_override : vertices);
            // An item without vertices ends at its vertex count, with no triangle count or
            // indices, even when the override states another number.
            if (vertices <= 0) continue;
            for (const auto& v : item.vertices) {
                for (float f : v) out.F32(f);
            }
            out.I32(static_cast<int32_t>(item.indices.size() / 3));
            for (uint16_t index : item.indices) out.U16(index);
        }
    }
    return out.Data();
}

// The sections must keep this order, because each is found only by reading the counts before it.
// `layers` has one entry per subset, giving how many layer names that subset lists.
std::vector<uint8_t> Ms3File(const Ms3Spec& spec) {
    ByteWriter out;
    out.U32(spec.magic);
    out.Zeros(8);
    out.U32(spec.textured ? 1 : 0);
    out.U32(static_cast<uint32_t>(spec.layers.size()));
    out.Zeros(4);
    out.U16(spec.format_word);
    out.U16(spec.format_word);
    for (uint32_t layers : spec.layers) {
        out.U32(layers);
        if (spec.textured) out.FixedText("deck.tga", 50);
        for (uint32_t l = 0; l < layers; ++l) out.FixedText("layer.tga", 50);
    }
    out.U16(0);
    out.U32(static_cast<uint32_t>(spec.positions.size()));
    out.U32(static_cast<uint32_t>(spec.vertex_positions.size()));
    out.U32(static_cast<uint32_t>(spec.indices.size() / 3));
    out.U32(spec.index_mode_none ? 0xFFFFFFFFu : 0u);
    out.Zeros(16);
    for (const auto& p : spec.positions) {
        for (float f : p) out.F32(f);
    }
    // Without the index mode the vertex records are left out, though their count is still written
    // above.
    if (!spec.index_mode_none) {
        for (uint32_t position : spec.vertex_positions) {
            out.U32(position);
            out.Zeros(8);
        }
    }
    for (uint16_t index : spec.indices) out.U16(index);
    // The tail has two forms: six plain bounds, or a counted list of boxes. Only the last subset's
    // layer number decides, so layers {2, 0} give bounds and {0, 2} give boxes.
    const bool six_floats = spec.index_mode_none || spec.layers.empty() || spec.layers.back() == 0;
    if (six_floats) {
        for (float f : spec.bounds) out.F32(f);
    } else {
        out.U16(static_cast<uint16_t>(spec.subset_boxes.size()));
        for (const auto& box : spec.subset_boxes) {
            out.Zeros(16);
            for (float f : box) out.F32(f);
        }
    }
    return out.Data();
}

std::vector<uint8_t> Ms2File() {
    return Ms2MeshFile(Ms2QuadSpec(1.0f));
}

namespace {

// A one-bone kind's keys: `motions` motions of two frames that hold the bone still.
ChunkKind StillKind(int motions) {
    ChunkKind kind;
    kind.animation_bones = 1;
    kind.frames.assign(static_cast<size_t>(motions), 2);
    kind.values.assign(static_cast<size_t>(motions), 0);
    // One bone and two frames per motion make 2 * motions keys; six motions give 36 position and
    // 48 rotation floats. The rotation (0, 0, 0, 1) is the identity quaternion.
    for (int f = 0; f < 2 * motions; ++f) {
        kind.position.insert(kind.position.end(), {0, 0, 0});
        kind.rotation.insert(kind.rotation.end(), {0, 0, 0, 1});
    }
    return kind;
}

std::vector<uint8_t> OneBone() {
    ByteWriter out;
    out.I32(-1);
    out.I32(0);
    return out.Data();
}

}  // namespace

// The parts must agree: a kind's index is its key in `chunks`, its name picks its bone file, and
// its animation count matches the chunk's frame list, as with the grass's six and StillKind(6).
MeshStoreKinds SampleMeshStoreKinds() {
    // The kind "Human", with two animations of three frames over two bones, and the sample skinned
    // model's kind.
    const An2Spec first{.version = 2, .frames = 3, .bones = 2, .value = 7, .seed = 1.0f};
    const An2Spec second{.version = 2, .frames = 3, .bones = 2, .value = 9, .seed = 50.0f};
    ChunkKind human;
    human.animation_bones = 2;
    human.frames = {3, 3};
    human.values = {7, 9};
    // The animations' keys are joined in the order of `frames` and `values`. Each adds 3 * 2 = 6
    // keys, so the kind ends with 36 position and 48 rotation floats.
    for (const An2Spec* spec : {&first, &second}) {
        An2Keys keys = An2FileKeys(*spec);
        human.position.insert(human.position.end(), keys.position.begin(), keys.position.end());
        human.rotation.insert(human.rotation.end(), keys.rotation.begin(), keys.rotation.end());
    }
    MeshStoreKinds set;
    set.kinds = {{.index = 0, .name = "Human", .animations = 2},
                 SampleSkinKindSpec(),
                 SamplePranKindSpec(),
                 {.index = kSampleTreeSkinType, .name = "tr01", .animations = 1, .parts = 1},
                 {.index = kSampleGrassSkinType, .name = "gr01", .animations = 6, .parts = 1}};
    set.chunks = {{0, human},
                  {kSampleSkinType, SampleSkinChunk()},
                  {kSamplePranSkinType, SampleSkinChunk()},
                  {kSampleTreeSkinType, StillKind(1)},
                  {kSampleGrassSkinType, StillKind(6)}};
    set.bones = {{"Human", BonFile(16)},
                 {"Knight", SampleSkinBones()},
                 {"Pran", SampleSkinBones()},
                 {"tr01", OneBone()},
                 {"gr01", OneBone()}};
    set.motions = {{0, 0, -1, 0, "Stand"}, {1, 1, -1, 0, "Walk"}};
    return set;
}

// Stops at the first file that fails and returns false; files written before it remain in the
// folder.
bool WriteMeshStoreKinds(const std::filesystem::path& folder, const MeshStoreKinds& set) {
    for (const auto& [name, bytes] : set.bones) {
        if (!WriteFileBytes(folder, "Ani/" + name + ".bon", bytes)) return false;
    }
    return WriteFileBytes(folder, "Ani/BoneAniList.bin", BoneAniListFile(set.kinds)) &&
           WriteFileBytes(folder, "Ani/AniTable.bin", AniTableFile(set.motions)) &&
           WriteFileBytes(folder, "Ani/An2Chunk.bin", An2ChunkFile(set.chunks));
}

// The chained writes stop at the first failure, so a false result can leave a partly filled
// folder.
bool WriteMeshStoreFiles(const std::filesystem::path& folder) {
    // A flat 10 x 10 square of two triangles that share the edge between corners 1 and 2.
    Ms3Spec deck;
    deck.textured = false;
    deck.positions = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    deck.vertex_positions = {0, 1, 2, 3};
    deck.indices = {0, 1, 2, 2, 1, 3};
    deck.bounds = {10, 0, 0, 0, 10, 0};
    std::vector<uint8_t> helmets(186, 0);
    std::vector<uint8_t> damage_sounds(120, 0);
    std::vector<uint8_t> tree_scales(4480, 0);
    std::memcpy(tree_scales.data(), "Pine", 4);
    // One level triangle at height 5 with legs of 32 units, placed in cell (0, 0) of zone (1, 1).
    NviItem floor{.zone_x = 1,
                  .zone_z = 1,
                  .cell_x = 0,
                  .cell_z = 0,
                  .vertices = {{0, 5, 0}, {32, 5, 0}, {0, 5, 32}},
                  .indices = {0, 1, 2}};
    return WriteMeshStoreKinds(folder, SampleMeshStoreKinds()) &&
           WriteFileBytes(folder, "Ani/TreeScale.bin", tree_scales) &&
           WriteFileBytes(folder, "UI/Helm.bin", helmets) &&
           WriteFileBytes(folder, "Sound/DamSound.bin", damage_sounds) &&
           WriteFileBytes(folder, "Objects/MeshList.bin",
                          MeshListFile({{1, "Objects\\Deck.ms3"}, {2, "Objects\\Crate.ms2"}})) &&
           WriteFileBytes(folder, "Objects/LODList.bin", MeshListFile({{1, "Objects\\Deck.MS3"}})) &&
           WriteFileBytes(folder, "Objects/Deck.ms3", Ms3File(deck)) &&
           WriteFileBytes(folder, "Objects/Crate.ms2", Ms2File()) &&
           WriteFileBytes(folder, "Effect/SwingEF.bin",
                          SwingEFFile({{100000001, 12, 200, 7}, SampleSkinSwing()})) &&
           WriteFileBytes(folder, "Env/NaviMeshData.nvi", NviFile({{floor}}));
}

}  // namespace test_support
