// The programs the device draws with. The fixed-function pipeline is generated GLSL: the device
// packs the state that shapes the pipeline into a key (vertex inputs, lighting, fog, clip planes,
// texture coordinates and transforms, the texture-stage cascade, alpha test ...), and one program
// is generated, compiled and cached per key. The game's own shaders (translated by MojoShader)
// take the place of either half and go through the same key and cache: their serial stands in the
// key, with the fixed-function parts they leave to the device (fog, clip planes, alpha test).
//
// Both halves talk through the compatibility built-ins (gl_TexCoord[], gl_FrontColor,
// gl_FrontSecondaryColor) plus v_fog, so any vertex half links with any pixel half.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gfx/gl/gl_shader_translation.h"

namespace platform::gfx::gl {

// Fixed attribute locations of every program (generated names and translated inputs alike).
enum AttributeLocation : GLuint {
    kAttrPosition = 0,
    kAttrDiffuse = 1,
    kAttrSpecular = 2,
    kAttrNormal = 3,
    kAttrBlendWeight = 4,
    kAttrBlendIndices = 5,
    kAttrPointSize = 6,
    kAttrTangent = 7,
    kAttrTexCoord0 = 8,  // .. 15
};
// The location of a vertex element (D3DDECLUSAGE, usage index); -1 when no program reads it.
GLint AttributeLocationFor(int usage, int usage_index);

// Fog as the pixel half applies it.
enum FogKind : uint8_t { kFogOff = 0, kFogVertex = 1, kFogTable = 2 };
// Vertex fog from the vertex's specular alpha (pre-transformed vertices, vertex fog mode NONE).
inline constexpr uint8_t kVertexFogFromSpecular = 0xFF;

struct StageKey {
    // Pixel half.
    uint8_t color_op = 0;       // D3DTEXTUREOP; the cascade ends at the first stage not taken
    uint8_t color_arg[3] = {};  // arg0, arg1, arg2 (D3DTA values)
    uint8_t alpha_op = 0;
    uint8_t alpha_arg[3] = {};
    uint8_t result_temp = 0;  // writes the temporary register instead of current
    uint8_t coord_count = 0;  // components of the stage's coordinates (for the projective divide)
    uint8_t projected = 0;    // divides by the last component
    // Vertex half (fixed-function vertex processing only).
    uint8_t coord_set = 0;  // which vertex texture coordinates the stage is given
    uint8_t transform = 0;  // components the texture matrix produces (0: no transform)
};

// Everything of the state that changes the generated program. Plain bytes, compared and hashed as
// such; BuildKey clears it with memset before filling.
struct ProgramKey {
    uint32_t vertex_shader = 0;  // serial of the translated vertex shader; 0 = fixed function
    uint32_t pixel_shader = 0;   // serial of the translated pixel shader; 0 = texture stages
    // Fixed-function vertex processing.
    uint8_t pretransformed = 0;
    uint8_t position_w = 0;  // the position has four components (XYZW)
    uint8_t has_diffuse = 0;
    uint8_t has_specular = 0;
    uint8_t has_normal = 0;
    uint8_t tex_sizes[8] = {};  // components of each vertex texture-coordinate set, 0 when absent
    uint8_t lighting = 0;
    uint8_t light_count = 0;
    uint8_t light_types[8] = {};      // D3DLIGHTTYPE of the enabled lights, in index order
    uint8_t material_source[4] = {};  // diffuse, ambient, specular, emissive: D3DMATERIALCOLORSOURCE
    uint8_t specular_lighting = 0;
    uint8_t local_viewer = 0;
    uint8_t normalize_normals = 0;
    uint8_t vertex_fog = 0;  // D3DFOGMODE computed per vertex, or kVertexFogFromSpecular
    uint8_t range_fog = 0;
    uint8_t coord_outputs = 0;  // texture coordinate sets written (stages[].coord_set / transform)
    uint8_t clip_planes = 0;    // user clip planes, bit per plane
    // Pixel half.
    uint8_t fog = kFogOff;
    uint8_t table_fog_mode = 0;  // D3DFOGMODE when fog is kFogTable
    uint8_t stage_count = 0;
    StageKey stages[8];
    uint8_t alpha_func = 0;  // D3DCMPFUNC; 0 = no alpha test
    uint8_t specular_add = 0;

    bool operator==(const ProgramKey& other) const;
};
static_assert(std::is_trivially_copyable_v<ProgramKey>);

struct ProgramKeyHash {
    size_t operator()(const ProgramKey& key) const;
};

// The generated halves, and the device's wrappers around translated ones.
std::string GenerateVertexShader(const ProgramKey& key);
std::string GenerateFragmentShader(const ProgramKey& key);
std::string WrapVertexShader(const ShaderTranslation& shader, const ProgramKey& key);
std::string WrapPixelShader(const ShaderTranslation& shader, const ProgramKey& key);

// Uniforms the device sets, by group; each group is re-sent when its serial moves on.
enum Uniform : int {
    kUWorld,
    kUWorldView,
    kUWvp,
    kUNormal,
    kUScreen,
    kUFix,
    kUClip,
    kUTexMatrix,
    kUTFactor,
    kUAlphaRef,
    kUConstant,
    kUBumpMatrix,
    kUBumpLuminance,
    kUMatDiffuse,
    kUMatAmbient,
    kUMatSpecular,
    kUMatEmissive,
    kUMatPower,
    kUAmbient,
    kULightDiffuse,
    kULightSpecular,
    kULightAmbient,
    kULightPosition,
    kULightDirection,
    kULightAttenuation,
    kULightSpot,
    kUFog,
    kUFogColor,
    kUFogW,
    kUVsFloat,
    kUVsInt,
    kUVsBool,
    kUPsFloat,
    kUPsInt,
    kUPsBool,
    kUniformCount
};

enum UniformGroup : int {
    kGroupTransform,  // world, view, projection
    kGroupScreen,     // viewport
    kGroupFactors,    // texture factor, alpha reference, stage constants, bump-mapping states
    kGroupLights,     // lights, material, ambient
    kGroupFog,
    kGroupClip,
    kGroupTexMatrix,
    kGroupVsConstants,
    kGroupPsConstants,
    kGroupCount
};

// A linked program, its uniform locations and the serials of the values it last received.
struct Program {
    GLuint name = 0;
    std::array<GLint, kUniformCount> uniform{};
    std::array<uint64_t, kGroupCount> seen{};
    std::shared_ptr<const ShaderTranslation> vertex_shader, pixel_shader;
    GLint Location(Uniform u) const { return uniform[u]; }
};

class ProgramCache {
public:
    ~ProgramCache();
    // The program of the key, compiled on first use; null when it does not compile (traced once).
    // `vs` and `ps` are the translations the key's serials name (null for fixed function).
    Program* Get(const ProgramKey& key, const std::shared_ptr<const ShaderTranslation>& vs,
                 const std::shared_ptr<const ShaderTranslation>& ps);
    // Programs compiled so far (a figure for tests and benchmarks).
    int Compilations() const { return compilations_; }
    void DeleteAll();

private:
    std::unordered_map<ProgramKey, std::unique_ptr<Program>, ProgramKeyHash> programs_;
    int compilations_ = 0;
};

// Compiles and links a vertex + fragment pair with the fixed attribute locations (and those of
// `vs`'s inputs); 0 on failure (the log goes to the trace).
GLuint CompileProgram(const std::string& vertex, const std::string& fragment,
                      const ShaderTranslation* vs = nullptr);

}  // namespace platform::gfx::gl
