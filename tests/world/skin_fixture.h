// What the skinned-model tests stand on: the world of the static-mesh tests plus skin kinds
// described in memory (name, skeleton, part count, motions and keys) and body-part files.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fs/path_resolver.h"
#include "support/writers/skin_writers.h"
#include "support/writers/static_mesh_writers.h"
#include "world/jskin_mesh.h"
#include "world/mesh_manager.h"
#include "world_fixture.h"

namespace world_test {

// Describes one skin kind; the defaults give a one-bone, one-part kind in entry 5 with a ten-frame
// and a one-frame motion. The frame counts lie end to end in absolute frames, so {10, 1, 5} starts
// its third motion at frame 11.
struct SkinKindDesc {
    int index = 5;
    std::string name = "tst";
    // (parent, id) per bone.
    std::vector<std::pair<int32_t, int32_t>> bones = {{-1, 0}};
    int32_t parts = 1;
    std::vector<uint32_t> frames = {10, 1};
    uint32_t animation_bones = 1;
};

// Keys of every absolute frame f for every bone b: identity rotation, translation (f, b, 0).
inline void DescribeSkinKind(const SkinKindDesc& d) {
    SkinKind& kind = g_SkinKinds[d.index];
    // Both the record and its data are global and are rebuilt from empty, so nothing from an
    // earlier description of the same index remains. The zeroed bytes also end the name, of which
    // at most 127 bytes are copied.
    std::memset(&kind, 0, sizeof(kind));
    std::memcpy(kind.szName, d.name.data(), std::min<size_t>(d.name.size(), 127));
    kind.nBoneCount = static_cast<int32_t>(d.bones.size());
    kind.nPartCount = d.parts;
    kind.nAniCount = static_cast<int32_t>(d.frames.size());
    uint32_t total = 0;
    for (size_t m = 0; m < d.frames.size(); ++m) {
        kind.dwFrameCount[m] = d.frames[m];
        total += d.frames[m];
    }
    kind.dwAniBoneCount = d.animation_bones;
    SkinKindData& data = g_SkinKindData[d.index];
    data = {};
    for (const auto& [parent, id] : d.bones) {
        // Bones are kept as raw bytes, eight to a bone: the parent index and then the id, as
        // 32-bit integers.
        int32_t info[2] = {parent, id};
        const auto* bytes = reinterpret_cast<const uint8_t*>(info);
        data.Bones.insert(data.Bones.end(), bytes, bytes + 8);
    }
    // Keys are ordered by frame and then by bone, four floats per rotation and three per
    // translation. With two animated bones, bone 1 in frame 3 is key 3 * 2 + 1 = 7, so its
    // translation starts at float 21.
    for (uint32_t f = 0; f < total; ++f) {
        for (uint32_t b = 0; b < d.animation_bones; ++b) {
            data.RotKeys.insert(data.RotKeys.end(), {0, 0, 0, 1});
            data.PosKeys.insert(data.PosKeys.end(), {static_cast<float>(f), static_cast<float>(b), 0});
        }
    }
    // The sizes are in bytes, four per float, and are taken once: a test that resizes the key
    // arrays later leaves them at the full length.
    kind.dwRotKeyBytes = static_cast<uint32_t>(data.RotKeys.size() * 4);
    kind.dwPosKeyBytes = static_cast<uint32_t>(data.PosKeys.size() * 4);
}

class SkinTest : public ObjectTest {
protected:
    // Weapon mesh ids the mesh list names.
    static constexpr int kSword = 21;

    void StartSkins(const std::map<std::string, uint32_t>& model_textures = {}) {
        std::map<std::string, uint32_t> textures = {{"texture\\sword.jit", 0xFF808080},
                                                    {"texture\\sword03.jit", 0xFF808081},
                                                    {"texture\\swordef.jit", 0xFF808082}};
        // Inserting does not replace a key that is already present, so the three sword textures
        // keep their colours even if the caller names them too.
        textures.insert(model_textures.begin(), model_textures.end());
        Start(textures);
        test_support::Ms2MeshSpec sword = test_support::Ms2QuadSpec(1.0f);
        sword.textures = {"sword.tga"};
        folder.Write("Objects/Sword.ms2", test_support::Ms2MeshFile(sword));
        StartMeshes({{kSword, "Objects\\Sword.ms2"}});
        // A start time well above zero leaves room for tests to set the clock to earlier times as
        // well as later ones.
        clock.m_nCurrentTime = 100000;
    }
    void WritePart(const std::string& file, const test_support::SkinPartSpec& spec) {
        folder.Write("Mesh/" + file, test_support::SkinPartFileBytes(spec));
    }
    void SetTime(int ms) { clock.m_nCurrentTime = ms; }
};

}  // namespace world_test
