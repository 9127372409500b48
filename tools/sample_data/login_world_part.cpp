// The valley the login scene looks over: zone (0, 0) of map 0 about the login's point (127, 127)
// (the point it takes without the blur effect, the sample's setting), painted hills under
// mountains with woods along a road, and the slow flight over it ("UI\EPIC31CamAction.bin");
// written before the zone checksums are listed.
#include <cmath>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/ground_writers.h"
#include "support/writers/layout_writers.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/paint.h"
#include "support/writers/sample_world.h"
#include "support/writers/zone_writers.h"

namespace {

constexpr int kZoneX = 0, kZoneZ = 0;
constexpr float kOriginX = kZoneX * 256.0f, kOriginZ = kZoneZ * 256.0f;
constexpr float kLookX = 127.0f, kLookZ = 127.0f;

float ValleyHeight(float x, float z) {
    const float u = x - kOriginX, v = z - kOriginZ;
    const float rolling = 3.0f * std::sin(u / 21.0f) * std::cos(v / 17.0f) + 2.0f * std::sin((u + v) / 37.0f);
    // The valley's floor runs along the login's point; the ground rises to mountains either side.
    const float across = std::fabs(v - 127.0f - 20.0f * std::sin(u / 50.0f));
    const float t = std::clamp((across - 30.0f) / 70.0f, 0.0f, 1.0f);
    const float edge = std::max(std::fabs(u - 128.0f), std::fabs(v - 128.0f));
    const float rim = std::clamp((edge - 100.0f) / 28.0f, 0.0f, 1.0f);
    return 5.0f + rolling + 26.0f * t * t * (3.0f - 2.0f * t) + 18.0f * rim;
}

test_support::GroundPlan ValleyPlan() {
    test_support::GroundPlan plan;
    plan.zone_x = kZoneX;
    plan.zone_z = kZoneZ;
    plan.height = ValleyHeight;
    plan.road = [](float x, float z) {
        const float u = x - kOriginX, v = z - kOriginZ;
        return std::fabs(v - 134.0f - 12.0f * std::sin(u / 31.0f));
    };
    return plan;
}

bool WriteLoginWorld(const std::filesystem::path& folder) {
    using test_support::paint::Hash;
    test_support::GroundPlan plan = ValleyPlan();
    std::vector<test_support::MapObjectSpec> trees;
    for (int gz = 0; gz < 30; ++gz) {
        for (int gx = 0; gx < 30; ++gx) {
            const float u = 6.0f + 8.4f * gx + 6.0f * (Hash(gx, gz, 1) - 0.5f);
            const float v = 6.0f + 8.4f * gz + 6.0f * (Hash(gx, gz, 2) - 0.5f);
            const float x = kOriginX + u, z = kOriginZ + v;
            if (plan.road(x, z) < 5.0f || Hash(gx, gz, 3) > 0.5f) continue;
            // The first stretch ahead of the camera stays open.
            if (std::hypot(x - kLookX, z - kLookZ) < 14.0f) continue;
            const float h = ValleyHeight(x, z);
            const int type = h > 14.0f || Hash(gx, gz, 4) < 0.35f ? test_support::kSampleConiferType
                                                                  : test_support::kSampleBroadleafType;
            const float scale = 0.8f + 0.5f * Hash(gx, gz, 5);
            trees.push_back(
                {.type = type, .x = u, .z = v, .height = h - 0.1f, .angle = {u, 0, 0}, .scale = scale});
            plan.shade.push_back({x, z, (type == test_support::kSampleConiferType ? 1.8f : 2.3f) * scale});
        }
    }
    test_support::AkmSpec akm;
    akm.name = "Sample Valley";
    akm.zone_x = kZoneX;
    akm.zone_z = kZoneZ;
    akm.cell = test_support::GroundCells(plan);
    akm.height = [](int i, int j) {
        return static_cast<int16_t>(
            std::lround(ValleyHeight(kOriginX + 2.0f * i, kOriginZ + 2.0f * j) * 10.0f));
    };
    const auto heights = [](int m, int k) {
        return static_cast<uint16_t>(std::lround(ValleyHeight(kOriginX + m, kOriginZ + k) * 10.0f));
    };
    // A slow half turn about the login's point, a little above the valley floor.
    std::vector<test_support::CameraKeySpec> keys;
    for (int k = 0; k <= 6; ++k) {
        const float yaw = 0.3f + 0.35f * static_cast<float>(k);
        keys.push_back({static_cast<uint32_t>(k) * 20000u, 2, kLookX, ValleyHeight(kLookX, kLookZ) + 4.0f,
                        kLookZ, yaw, -0.22f, 26.0f});
    }
    const std::string stem = test_support::ZoneStem(0, kZoneX, kZoneZ);
    using test_support::WriteFileBytes;
    return WriteFileBytes(folder, stem + ".akm", test_support::AkmFile(akm)) &&
           WriteFileBytes(folder, stem + ".hgt", test_support::GridFile(heights)) &&
           WriteFileBytes(folder, stem + ".att", test_support::GridFile({})) &&
           WriteFileBytes(folder, stem + ".dat", test_support::MapObjectFile(kZoneX, kZoneZ, trees)) &&
           test_support::WriteGroundPictures(folder, plan) &&
           WriteFileBytes(folder, "UI/EPIC31CamAction.bin", test_support::CameraPathFile(keys));
}

}  // namespace

VEYL_SAMPLE_DATA_PART("login world", 72, WriteLoginWorld);
