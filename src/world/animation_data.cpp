// The skinned-model kinds, the motion table, the animation chunk and its building mode, the mesh
// lists and the small tables: the mesh store's staged loading steps.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/loading_state.h"
#include "base/log.h"
#include "platform/fs/byte_reader.h"
#include "platform/fs/path_resolver.h"
#include "world/mesh_manager.h"

SkinKind g_SkinKinds[kSkinKindCount];
SkinKindData g_SkinKindData[kSkinKindCount];
WeaponBoneSet g_WeaponBoneSets[kWeaponBoneSetCount];
BodyShapeBones g_BodyShapeBones[kBodyShapeCount];

namespace {

constexpr const char* kMakeChunkMarker = "MakeChunk.dat";
constexpr const char* kChunkFile = "Ani\\An2Chunk.bin";
constexpr size_t kAn2HeaderSize = 76;
constexpr size_t kAn2EventSize = 5;
constexpr int kMeshListProgress = 60;

// Reads at most `size` bytes of a file into `out`; what the file lacks stays as it was. False when
// the file does not open.
bool ReadUpTo(const char* szPath, void* pOut, size_t nSize) {
    std::FILE* file = platform::fs::OpenFile(szPath, "rb");
    if (file == nullptr) return false;
    size_t got = std::fread(pOut, 1, nSize, file);
    (void)got;
    std::fclose(file);
    return true;
}

using platform::fs::ByteReader;

bool TakeFloats(ByteReader& in, std::vector<float>& out, uint32_t bytes) {
    if (bytes > in.Left()) return false;
    out.assign((static_cast<size_t>(bytes) + 3) / 4, 0.0f);
    return in.Take(out.data(), bytes);
}

void ClearKind(int nKind) {
    std::memset(&g_SkinKinds[nKind], 0, sizeof(SkinKind));
    g_SkinKindData[nKind] = {};
}

// Reads "Ani\<name>.bon" whole; a missing or empty file takes the kind out of use.
bool LoadBones(int nKind) {
    SkinKind& kind = g_SkinKinds[nKind];
    char path[160];
    std::snprintf(path, sizeof(path), "Ani\\%.127s.bon", kind.szName);
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(path, bytes)) {
        DebugTrace("\r\nCannot Find [%s]\r\n", path);
        ClearKind(nKind);
        return false;
    }
    if (bytes.empty()) {
        ClearKind(nKind);
        return false;
    }
    kind.nBoneCount = static_cast<int32_t>(bytes.size() / 8);
    g_SkinKindData[nKind].Bones = std::move(bytes);
    return true;
}

// One ".an2" file as the building mode reads it.
struct An2File {
    std::vector<uint8_t> bytes;
    uint32_t version = 2;
    uint32_t frames = 0;
    uint32_t bones = 0;
    size_t key_size = 28;
    uint64_t keys = 0;
};

enum class An2Result { kMissing, kUsable };

An2Result OpenAn2(const char* szPath, An2File& file) {
    if (!platform::fs::ReadFile(szPath, file.bytes)) return An2Result::kMissing;
    if (file.bytes.size() < kAn2HeaderSize) {
        DebugTrace("Ani File Short :%s\n", szPath);
        return An2Result::kMissing;
    }
    std::memcpy(&file.version, file.bytes.data(), 4);
    std::memcpy(&file.frames, file.bytes.data() + 8, 4);
    std::memcpy(&file.bones, file.bytes.data() + 12, 4);
    if (file.version != 2 && file.version != 3) {
        DebugTrace("Ani File Version Error! :%s\n", szPath);
        file.version = 2;
    }
    file.key_size = file.version == 3 ? 40 : 28;
    file.keys = static_cast<uint64_t>(file.frames) * file.bones;
    // A file whose keys run past its end is passed over like one that does not open.
    if (file.keys > (file.bytes.size() - kAn2HeaderSize) / file.key_size) {
        DebugTrace("Ani File Short :%s\n", szPath);
        return An2Result::kMissing;
    }
    return An2Result::kUsable;
}

void An2Path(int nKind, int nAnimation, const std::vector<std::array<int32_t, kMaxAnimations>>& numbers,
             char* out, size_t size) {
    std::snprintf(out, size, "Ani\\%.127s%04d.an2", g_SkinKinds[nKind].szName,
                  numbers[static_cast<size_t>(nKind)][static_cast<size_t>(nAnimation)] + 1);
}

}  // namespace

bool MeshManager::InitAnimationTable() {
    const int progress = g_nLoadingProgress.load();
    if (progress < 10) {
        if (!LoadBoneAniList()) {
            DebugTrace("Initialize Animation Table\r\n");
            return false;
        }
        std::memset(m_byHelmet, 0, sizeof(m_byHelmet));
        ReadUpTo("UI\\Helm.bin", m_byHelmet, sizeof(m_byHelmet));
        std::memset(m_sDamageSound, 0, sizeof(m_sDamageSound));
        ReadUpTo("Sound\\DamSound.bin", m_sDamageSound, sizeof(m_sDamageSound));
        std::memset(m_TreeScale, 0, sizeof(m_TreeScale));
        ReadUpTo("Ani\\TreeScale.bin", m_TreeScale, sizeof(m_TreeScale));
        g_nLoadingProgress.store(10);
        return true;
    }
    if (progress < 40) {
        if (!LoadAnimations()) {
            DebugTrace("Initialize Bone Animation Failed\r\n");
            return false;
        }
        g_nLoadingProgress.store(40);
        return true;
    }
    bool read = ReadMeshLists();
    g_nLoadingProgress.store(kMeshListProgress);
    return read;
}

bool MeshManager::ReadMeshLists() {
    const size_t bytes = sizeof(MeshListRecord) * kMeshTableSize;
    std::memset(m_LODList.data(), 0, bytes);
    if (!ReadUpTo("Objects\\LODList.bin", m_LODList.data(), bytes)) DebugTrace("Cann't read LODList.bin\r\n");

    std::string name = "Objects\\MeshList.txt";
    name = name.substr(0, name.find('.') + 1) + "bin";
    std::memset(m_MeshList.data(), 0, bytes);
    bool read = ReadUpTo(name.c_str(), m_MeshList.data(), bytes);
    // Names are used as C strings: a name that fills its field is cut at its last byte.
    for (auto* table : {&m_LODList, &m_MeshList}) {
        for (MeshListRecord& record : *table) record.szFileName[sizeof(record.szFileName) - 1] = '\0';
    }
    if (!read) {
        DebugTrace("Cann't read %s\r\n", name.c_str());
        DebugTrace("Initialize MeshList Failed\r\n");
        ReportFatal("%s: %s, the mesh list failed and the loading ends", name.c_str(),
                    FileFailureWords(name.c_str()));
    }
    return read;
}

void MeshManager::LoadDamageSounds() {
    std::memset(m_sDamageSound, 0, sizeof(m_sDamageSound));
    ReadUpTo("Sound\\DamSound.bin", m_sDamageSound, sizeof(m_sDamageSound));
}

bool MeshManager::LoadBoneAniList() {
    if (platform::fs::Exists(kMakeChunkMarker)) {
        for (auto& numbers : m_AniFileNumber) numbers.fill(0);
        std::vector<uint8_t> bytes;
        if (platform::fs::ReadFile("Ani\\ValidIndex.bin", bytes)) {
            size_t count = std::min(bytes.size(), sizeof(int32_t) * kMaxAnimations * kSkinKindCount);
            for (size_t i = 0; i < count / 4; ++i) {
                std::memcpy(&m_AniFileNumber[i / kMaxAnimations][i % kMaxAnimations], bytes.data() + i * 4,
                            4);
            }
        }
    }

    std::FILE* list = platform::fs::OpenFile("Ani\\BoneAniList.bin", "rb");
    if (list == nullptr) {
        DebugTrace("Can't Find BoneAniList.bin\r\n");
        ReportFatal("Ani\\BoneAniList.bin: missing, the animation list failed and the loading ends");
        return false;
    }
    size_t got = std::fread(g_SkinKinds, 1, sizeof(g_SkinKinds), list);
    got += std::fread(g_WeaponBoneSets, 1, sizeof(g_WeaponBoneSets), list);
    got += std::fread(g_BodyShapeBones, 1, sizeof(g_BodyShapeBones), list);
    (void)got;
    std::fclose(list);
    for (int i = 0; i < kSkinKindCount; ++i) {
        SkinKind& kind = g_SkinKinds[i];
        kind.szName[sizeof(kind.szName) - 1] = '\0';
        kind.dwBonSlot = kind.dwRotKeySlot = kind.dwPosKeySlot = kind.dwScaleKeySlot = 0;
        g_SkinKindData[i] = {};
        // The count indexes the per-animation arrays; one past them refuses the list.
        if (kind.nAniCount < 0 || kind.nAniCount > kMaxAnimations) {
            DebugTrace("BoneAniList.bin: animation count %d of [%s]\r\n", kind.nAniCount, kind.szName);
            ReportFatal("Ani\\BoneAniList.bin: kind %d has %d animations (at most %d): the loading ends", i,
                        kind.nAniCount, kMaxAnimations);
            return false;
        }
    }

    for (AniTableEntry& entry : m_AniTable) entry.sSound = -1;
    if (!ReadUpTo("Ani\\AniTable.bin", m_AniTable.data(), sizeof(AniTableEntry) * kAniTableEntries)) {
        DebugTrace("Can't Find AniTable.bin\r\n");
        ReportFatal("Ani\\AniTable.bin: missing, the motion table failed and the loading ends");
        return false;
    }
    for (AniTableEntry& entry : m_AniTable) entry.szName[sizeof(entry.szName) - 1] = '\0';
    return true;
}

bool MeshManager::LoadAnimations() {
    if (platform::fs::Exists(kMakeChunkMarker)) return BuildAn2Chunk();
    return LoadAn2Chunk();
}

bool ReadAn2Chunk(const uint8_t* pData, size_t nSize) {
    ByteReader in(pData, nSize);
    for (int t = 0; t < kSkinKindCount; ++t) {
        SkinKind& kind = g_SkinKinds[t];
        SkinKindData& data = g_SkinKindData[t];
        uint32_t positions = 0;
        uint32_t scales = 0;
        uint32_t rotations = 0;
        if (!in.Get(kind.dwAniBoneCount) || !in.Take(kind.dwFrameCount, sizeof(kind.dwFrameCount)) ||
            !in.Take(kind.dwAniValue, sizeof(kind.dwAniValue)) ||
            !in.Take(kind.Events, sizeof(kind.Events)) ||
            !in.Take(kind.byAniBlock, sizeof(kind.byAniBlock)) || !in.Get(positions) || !in.Get(scales)) {
            return false;
        }
        data.ScaleKeys.clear();
        if (kind.bUseScaleKeys == 1 && scales > 0) {
            if (!TakeFloats(in, data.ScaleKeys, scales)) return false;
        } else {
            scales = 0;
        }
        if (!TakeFloats(in, data.PosKeys, positions) || !in.Get(rotations) ||
            !TakeFloats(in, data.RotKeys, rotations)) {
            return false;
        }
        kind.dwPosKeyBytes = positions;
        kind.dwScaleKeyBytes = scales;
        kind.dwRotKeyBytes = rotations;
    }
    return true;
}

bool MeshManager::LoadAn2Chunk() {
    DebugTrace("Load An2Animation Chunk\r\n");
    for (int t = 0; t < kSkinKindCount; ++t) {
        if (g_SkinKinds[t].szName[0] != '\0') LoadBones(t);
    }
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(kChunkFile, bytes)) {
        DebugTrace("Load An2Animation Chunk Failed\r\n");
        ReportFatal("%s: %s, the animations failed and the loading ends", kChunkFile,
                    FileFailureWords(kChunkFile));
        return false;
    }
    if (!ReadAn2Chunk(bytes.data(), bytes.size())) {
        DebugTrace("Load An2Animation Chunk Failed\r\n");
        ReportFatal("%s: its content was refused, the animations failed and the loading ends", kChunkFile);
        return false;
    }
    return true;
}

bool MeshManager::BuildAn2Chunk() {
    int named = 0;
    for (const SkinKind& kind : g_SkinKinds) named += kind.szName[0] != '\0' ? 1 : 0;

    for (int t = 0; t < kSkinKindCount; ++t) {
        SkinKind& kind = g_SkinKinds[t];
        if (kind.szName[0] == '\0') continue;
        if (LoadBones(t)) {
            const int count = kind.nAniCount;
            char path[192];
            uint64_t keys = 0;
            bool any_scaled = false;
            for (int i = 0; i < count; ++i) {
                An2Path(t, i, m_AniFileNumber, path, sizeof(path));
                An2File file;
                if (OpenAn2(path, file) != An2Result::kUsable) continue;
                if (static_cast<int64_t>(file.bones) != kind.nBoneCount) {
                    DebugTrace("Ani File Name:%s\t An2 Bone Number:%d\t BonFileName:%s\t Bone Number:%d\r\n",
                               path, static_cast<int>(file.bones), kind.szName, kind.nBoneCount);
                    if (static_cast<int64_t>(kind.nBoneCount) < static_cast<int64_t>(file.bones)) {
                        ReportFatal("%s: %d bones, its model has %d: the loading ends", path,
                                    static_cast<int>(file.bones), static_cast<int>(kind.nBoneCount));
                        return false;
                    }
                }
                keys += file.keys;
                any_scaled = any_scaled || file.version == 3;
            }
            // Key sizes are 32-bit fields of the chunk.
            if (keys > UINT32_MAX / 16) {
                DebugTrace("Ani keys of [%s] too many\r\n", kind.szName);
                ReportFatal("The animations of [%s] have too many keys: the loading ends", kind.szName);
                return false;
            }
            SkinKindData& data = g_SkinKindData[t];
            data.PosKeys.assign(keys * 3, 0.0f);
            data.RotKeys.assign(keys * 4, 0.0f);
            const bool scaled = any_scaled && kind.bUseScaleKeys == 1;
            data.ScaleKeys.assign(scaled ? keys * 3 : 0, 0.0f);
            kind.dwPosKeyBytes = static_cast<uint32_t>(keys * 12);
            kind.dwRotKeyBytes = static_cast<uint32_t>(keys * 16);
            kind.dwScaleKeyBytes = scaled ? kind.dwPosKeyBytes : 0;

            uint64_t written = 0;
            int slot = 0;
            for (int i = 0; i < count && slot < count; ++i) {
                An2Path(t, i, m_AniFileNumber, path, sizeof(path));
                An2File file;
                if (OpenAn2(path, file) != An2Result::kUsable) continue;
                // The files may have changed since the first pass: never write past the keys.
                if (file.keys > keys - written) break;
                const uint8_t* header = file.bytes.data();
                kind.dwFrameCount[slot] = file.frames;
                kind.dwAniBoneCount = file.bones;
                std::memcpy(&kind.dwAniValue[slot], header + 16, 4);
                for (int e = 0; e < kEventsPerAnimation; ++e) {
                    AnimationEvent& event = kind.Events[slot][e];
                    std::memcpy(&event.dwValue, header + 20 + e * kAn2EventSize, 4);
                    event.byFlag = header[20 + e * kAn2EventSize + 4];
                }
                std::memcpy(kind.byAniBlock[slot], header + 60, 16);
                const uint8_t* key = header + kAn2HeaderSize;
                for (uint64_t k = 0; k < file.keys; ++k, ++written, key += file.key_size) {
                    const uint8_t* at = key;
                    if (file.version == 3) {
                        if (scaled) std::memcpy(&data.ScaleKeys[written * 3], at, 12);
                        at += 12;
                    }
                    std::memcpy(&data.PosKeys[written * 3], at, 12);
                    std::memcpy(&data.RotKeys[written * 4], at + 12, 16);
                }
                ++slot;
            }
        }
        g_nLoadingProgress.store(10 + std::min(29, 30 * t / std::max(named, 1)));
    }
    SaveAn2Chunk();
    g_nLoadingProgress.store(40);
    return true;
}

bool MeshManager::SaveAn2Chunk() {
    DebugTrace("Make An2Animation Chunk\r\n");
    std::vector<uint8_t> out;
    auto put = [&out](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    for (int t = 0; t < kSkinKindCount; ++t) {
        const SkinKind& kind = g_SkinKinds[t];
        const SkinKindData& data = g_SkinKindData[t];
        // The sizes written are those of the keys held, so the chunk always reads back.
        const auto positions = static_cast<uint32_t>(data.PosKeys.size() * 4);
        const auto rotations = static_cast<uint32_t>(data.RotKeys.size() * 4);
        const bool scaled = kind.bUseScaleKeys == 1 && !data.ScaleKeys.empty();
        const auto scales = scaled ? static_cast<uint32_t>(data.ScaleKeys.size() * 4) : 0u;
        put(&kind.dwAniBoneCount, 4);
        put(kind.dwFrameCount, sizeof(kind.dwFrameCount));
        put(kind.dwAniValue, sizeof(kind.dwAniValue));
        put(kind.Events, sizeof(kind.Events));
        put(kind.byAniBlock, sizeof(kind.byAniBlock));
        put(&positions, 4);
        put(&scales, 4);
        if (scaled) put(data.ScaleKeys.data(), scales);
        put(data.PosKeys.data(), positions);
        put(&rotations, 4);
        put(data.RotKeys.data(), rotations);
    }
    if (!platform::fs::WriteFile(kChunkFile, out)) {
        DebugTrace("Make An2Animation Chunk Failed\r\n");
        return false;
    }
    platform::fs::RemoveFile(kMakeChunkMarker);
    return true;
}

void MeshManager::SaveAniTime() {
    std::vector<int32_t> times(kAniTableEntries);
    std::vector<int8_t> values(kAniTableEntries);
    std::vector<uint8_t> low_bytes(kAniTableEntries);
    for (int i = 0; i < kAniTableEntries; ++i) {
        const AniTableEntry& entry = m_AniTable[static_cast<size_t>(i)];
        const SkinKind& kind = g_SkinKinds[i / (kMotionStances * kMotionsPerStance)];
        // An animation number past the kind's arrays counts as an animation of no frames.
        const bool known = entry.wAnimation < kMaxAnimations;
        times[static_cast<size_t>(i)] =
            known ? static_cast<int32_t>(kind.dwFrameCount[entry.wAnimation] * 56) : 0;
        values[static_cast<size_t>(i)] = entry.cValue;
        low_bytes[static_cast<size_t>(i)] =
            known ? static_cast<uint8_t>(kind.dwAniValue[entry.wAnimation]) : 0;
    }
    std::vector<uint8_t> out(times.size() * 4 + values.size() + low_bytes.size());
    std::memcpy(out.data(), times.data(), times.size() * 4);
    std::memcpy(out.data() + times.size() * 4, values.data(), values.size());
    std::memcpy(out.data() + times.size() * 5, low_bytes.data(), low_bytes.size());
    platform::fs::WriteFile("AniTime.bin", out);
}
