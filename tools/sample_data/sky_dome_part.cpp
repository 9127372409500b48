// The sample folder's sky as a dome: the dome and cloud-layer meshes (after the sky part's boxes)
// and their pictures: deep blue overhead paling to a haze at the horizon, and clouds that keep to
// the upper sky.
#include <cmath>
#include <vector>

#include "sample_data.h"
#include "support/writers.h"
#include "support/writers/paint.h"
#include "support/writers/sky_writers.h"
#include "support/writers/static_mesh_writers.h"
#include "support/writers/texture_writers.h"

namespace {

constexpr float kPi = 3.14159265f;

// A sphere of radius `radius` from the zenith (v = 0) to the nadir (v = 1), u round it, drawn from
// both sides: the water's reflection looks at the sky from below.
std::vector<uint8_t> DomeMesh(float radius) {
    constexpr int kRings = 20, kSegments = 24;
    test_support::Ms2MeshSpec spec;
    spec.textures = {"sky.tga"};
    std::vector<test_support::Ms2VertexSpec> vertices;
    for (int r = 0; r <= kRings; ++r) {
        const float v = static_cast<float>(r) / kRings;
        const float elevation = kPi / 2 - v * kPi;
        for (int s = 0; s <= kSegments; ++s) {
            const float u = static_cast<float>(s) / kSegments;
            const float a = u * 2 * kPi;
            test_support::Ms2VertexSpec vertex;
            vertex.position = {radius * std::cos(elevation) * std::cos(a), radius * std::sin(elevation),
                               radius * std::cos(elevation) * std::sin(a)};
            vertex.normal = {-vertex.position[0] / radius, -vertex.position[1] / radius,
                             -vertex.position[2] / radius};
            vertex.uv = {u, v};
            vertices.push_back(vertex);
        }
    }
    std::vector<uint16_t> indices;
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const auto a = static_cast<uint16_t>(r * (kSegments + 1) + s);
            const auto b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + kSegments + 1),
                       d = static_cast<uint16_t>(c + 1);
            for (uint16_t i : {a, c, b, b, c, d, a, b, c, b, d, c}) indices.push_back(i);
        }
    }
    spec.vertex_data = test_support::Ms2VertexData(spec.fvf, vertices);
    const auto faces = static_cast<uint32_t>(indices.size() / 3);
    spec.levels = {{{{0, 0, faces, 0, static_cast<uint32_t>(vertices.size())}}, indices}};
    return test_support::Ms2MeshFile(spec);
}

// Elevation of the dome's row v, in degrees.
float Elevation(float v) {
    return 90.0f - v * 180.0f;
}

test_support::ArgbPixels SkyPicture() {
    using test_support::paint::Mix;
    return test_support::MakePixels(8, 128, [](uint32_t, uint32_t y) {
        const float e = Elevation((static_cast<float>(y) + 0.5f) / 128.0f);
        // The sample dome colour about 17 degrees up.
        if (e > 17.0f) return Mix(0xFF2C5CA8, test_support::kSampleDomeColour, (90.0f - e) / 73.0f);
        if (e > 0.0f) return Mix(test_support::kSampleDomeColour, 0xFF8CB4EC, (17.0f - e) / 17.0f);
        return Mix(0xFF8CB4EC, 0xFF7E9CC8, std::fmin(-e / 30.0f, 1.0f));
    });
}

// Clouds above 25 degrees: white where the noise is high, fading toward the horizon.
test_support::ArgbPixels CloudPicture(uint32_t seed, float cover) {
    return test_support::MakePixels(128, 128, [=](uint32_t x, uint32_t y) {
        const float u = static_cast<float>(x) / 128.0f, v = static_cast<float>(y) / 128.0f;
        const float e = Elevation(v);
        const float n = test_support::paint::Fractal(u * 8, v * 4, seed, 4, 8);
        const float fade = std::fmin(std::fmax((e - 25.0f) / 20.0f, 0.0f), 1.0f);
        const float a = std::fmax(0.0f, (n - cover) / (1.0f - cover)) * fade;
        return test_support::paint::WithAlpha(0xFFF4F6FA, static_cast<uint8_t>(std::lround(200.0f * a)));
    });
}

bool WriteSkyDome(const std::filesystem::path& folder) {
    using test_support::MakeJitTga;
    using test_support::WriteFileBytes;
    return WriteFileBytes(folder, "Objects/SkyDome.ms2", DomeMesh(30.0f)) &&
           WriteFileBytes(folder, "Objects/SkyLayer.ms2", DomeMesh(28.0f)) &&
           WriteFileBytes(folder, "Effect/SkyDome.jit", MakeJitTga(SkyPicture(), 32)) &&
           WriteFileBytes(folder, "Effect/SkyLayer1.jit", MakeJitTga(CloudPicture(5, 0.55f), 32)) &&
           WriteFileBytes(folder, "Effect/SkyLayer2.jit", MakeJitTga(CloudPicture(9, 0.7f), 32));
}

}  // namespace

// After the sky part.
VEYL_SAMPLE_DATA_PART("sky dome", 87, WriteSkyDome);
