// Writers for the mesh store's files: the mesh lists, the skinned-model kind list, the motion
// table, bone and animation files, the animation chunk, the swing-trail table, navigation cells and
// small MS2/MS3 mesh files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace test_support {

// "Objects\MeshList.bin" / "Objects\LODList.bin": 15000 records of 96 bytes, the name at 4.
std::vector<uint8_t> MeshListFile(const std::map<int, std::string>& names);

struct SkinKindSpec {
    int index = 0;
    std::string name;
    int32_t animations = 0;
    bool scale_keys = false;
    // Frame counts the list itself holds for the first animations (normally 0).
    std::vector<uint32_t> frames;
    int32_t parts = 0;
    // Kinds 0..99: the weapon bones A, B, C and the attach bone D.
    std::array<int16_t, 4> weapon_bones{};
};
// "Ani\BoneAniList.bin": 160 records of 22728 bytes, then 800 and 3360 bytes.
std::vector<uint8_t> BoneAniListFile(const std::vector<SkinKindSpec>& kinds);

struct AniTableSpec {
    int index;
    uint16_t animation;
    int16_t sound;
    int8_t value;
    std::string name;
};
// "Ani\AniTable.bin": 144000 entries of 14 bytes.
std::vector<uint8_t> AniTableFile(const std::vector<AniTableSpec>& entries);

// A ".bon" file of `bytes` bytes (8 per bone).
std::vector<uint8_t> BonFile(size_t bytes);

struct An2Spec {
    uint32_t version = 2;
    uint32_t frames = 1;
    uint32_t bones = 1;
    uint32_t value = 0;
    std::array<uint32_t, 8> event_values{};
    std::array<uint8_t, 8> event_flags{};
    std::array<uint8_t, 16> block{};
    // Key k's floats are seed + k * 0.5 + (float index within the key) * 0.01.
    float seed = 1.0f;
    // Bytes cut from the end (a file shorter than its counts say).
    size_t cut = 0;
};
std::vector<uint8_t> An2File(const An2Spec& spec);
// The keys An2File writes, as the store keeps them.
struct An2Keys {
    std::vector<float> scale, position, rotation;
};
An2Keys An2FileKeys(const An2Spec& spec);

struct AnimationEventSpec {
    uint32_t value = 0;
    uint8_t flag = 0;
};

struct ChunkKind {
    uint32_t animation_bones = 0;
    std::vector<uint32_t> frames;
    std::vector<uint32_t> values;
    // Per animation: its events (at most 8; the rest zero) and its 16-byte swing-window block.
    std::vector<std::vector<AnimationEventSpec>> events;
    std::vector<std::array<uint8_t, 16>> blocks;
    // Written when the kind uses scale keys (the reader's rule); the writer writes what it is given.
    bool write_scale = false;
    std::vector<float> scale, position, rotation;
    // Overrides of the written byte counts (0 keeps the real size).
    uint32_t position_bytes = 0;
    uint32_t rotation_bytes = 0;
};
// "Ani\An2Chunk.bin" for 160 kinds (missing kinds are empty).
std::vector<uint8_t> An2ChunkFile(const std::map<int, ChunkKind>& kinds);

// "Ani\ValidIndex.bin": 160 x 256 file numbers.
std::vector<uint8_t> ValidIndexFile(const std::map<std::pair<int, int>, int32_t>& numbers);

struct SwingSpec {
    uint64_t key;
    uint8_t p0, p1, p2;
};
// "Effect\SwingEF.bin"; count < 0 writes the number of records.
std::vector<uint8_t> SwingEFFile(const std::vector<SwingSpec>& records, int64_t count = -1);

struct NviItem {
    int32_t zone_x, zone_z, cell_x, cell_z;
    std::vector<std::array<float, 3>> vertices;
    std::vector<uint16_t> indices;  // three per triangle
    // Written as the vertex count instead of the real one when set.
    int32_t vertex_count_override = 0;
};
// "Env\NaviMeshData.nvi": the magic, then the groups of items.
std::vector<uint8_t> NviFile(const std::vector<std::vector<NviItem>>& groups, int32_t magic = 7777);

// A small MS3 mesh as the vehicle decks have it: the header words the readers check, the material
// blocks, positions, 12-byte vertex records, indices and either six bounding floats or subset
// records. Without `textured` (no light-map names) it is also a plain position-and-texture mesh.
struct Ms3Spec {
    uint32_t magic = 2222;
    bool textured = true;
    std::vector<uint32_t> layers{0};  // layer count per attribute
    uint16_t format_word = 0;         // bytes 24 and 26
    std::vector<std::array<float, 3>> positions;
    std::vector<uint32_t> vertex_positions;  // one per vertex record
    std::vector<uint16_t> indices;
    bool index_mode_none = false;
    std::array<float, 6> bounds{};
    std::vector<std::array<float, 6>> subset_boxes;
};
std::vector<uint8_t> Ms3File(const Ms3Spec& spec);
// A small MS2 mesh file: a textured quad of two units.
std::vector<uint8_t> Ms2File();

// The sample's tree and grass kinds: one bone each, "tr01" (a billboard tree, one still motion)
// and "gr01" (six still motions: the idle sway and the five bends).
inline constexpr int kSampleTreeSkinType = 100;
inline constexpr int kSampleGrassSkinType = 130;

// The skinned-model kinds of the mesh store's files: the kind records, their key frames, their
// ".bon" files by kind name, and the motion table's entries.
struct MeshStoreKinds {
    std::vector<SkinKindSpec> kinds;
    std::map<int, ChunkKind> chunks;
    std::map<std::string, std::vector<uint8_t>> bones;
    std::vector<AniTableSpec> motions;
};
// One kind of two animations over two bones ("Human", kind 0), the sample model's, the Pran's, the
// tree's and the grass's kinds.
MeshStoreKinds SampleMeshStoreKinds();
// "Ani\BoneAniList.bin", "Ani\An2Chunk.bin", "Ani\AniTable.bin" and the ".bon" files.
bool WriteMeshStoreKinds(const std::filesystem::path& folder, const MeshStoreKinds& set);

// The files the staged loading reads, with the kinds of SampleMeshStoreKinds and a few meshes:
// enough for the start-up to pass its loading stages.
bool WriteMeshStoreFiles(const std::filesystem::path& folder);

}  // namespace test_support
