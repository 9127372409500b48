// The fixed-function pipeline as generated GLSL: the device packs the state that shapes the
// pipeline into a key (vertex inputs, the texture-stage cascade, alpha test ...), and one program
// is generated, compiled and cached per key. The 2-D interface uses it today; lighting, fog, texture
// transforms and clip planes extend the same key and generator, and the translated shaders of the
// game go through the same cache with their own keys.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform::gfx::gl {

// Fixed attribute locations of every program.
enum AttributeLocation : GLuint {
    kAttrPosition = 0,
    kAttrDiffuse = 1,
    kAttrSpecular = 2,
    kAttrNormal = 3,
    kAttrBlendWeight = 4,
    kAttrBlendIndices = 5,
    kAttrTexCoord0 = 8,  // .. 15
};

struct StageKey {
    uint8_t color_op = 0;       // D3DTEXTUREOP; the cascade ends at the first stage not taken
    uint8_t color_arg[3] = {};  // arg0, arg1, arg2 (D3DTA values)
    uint8_t alpha_op = 0;
    uint8_t alpha_arg[3] = {};
    uint8_t result_temp = 0;  // writes the temporary register instead of current
    uint8_t coord_set = 0;    // which vertex texture coordinates the stage samples with
    uint8_t coord_count = 0;  // components read (2 for 2-D textures)
    uint8_t projected = 0;    // divides by the last component
};

// Everything of the state that changes the generated program. Plain bytes, compared and hashed as
// such; build it zeroed.
struct ProgramKey {
    uint8_t pretransformed = 0;
    uint8_t has_diffuse = 0;
    uint8_t has_specular = 0;
    uint8_t tex_sizes[8] = {};  // components of each vertex texture-coordinate set, 0 when absent
    uint8_t stage_count = 0;
    StageKey stages[8];
    uint8_t alpha_func = 0;  // D3DCMPFUNC; 0 = no alpha test
    uint8_t flat = 0;
    uint8_t specular_add = 0;

    bool operator==(const ProgramKey& other) const;
};
static_assert(std::is_trivially_copyable_v<ProgramKey>);

struct ProgramKeyHash {
    size_t operator()(const ProgramKey& key) const;
};

std::string GenerateVertexShader(const ProgramKey& key);
std::string GenerateFragmentShader(const ProgramKey& key);

// A linked program and the serials of the uniform values it last received.
struct Program {
    GLuint name = 0;
    GLint u_wvp = -1;
    GLint u_screen = -1;
    GLint u_fix = -1;
    GLint u_tfactor = -1;
    GLint u_alpha_ref = -1;
    GLint u_constant = -1;
    uint64_t seen_transform = 0;
    uint64_t seen_screen = 0;
    uint64_t seen_factors = 0;
};

class ProgramCache {
public:
    ~ProgramCache();
    // The program of the key, compiled on first use; null when it does not compile (traced once).
    Program* Get(const ProgramKey& key);
    // Programs compiled so far (a figure for tests and benchmarks).
    int Compilations() const { return compilations_; }
    void DeleteAll();

private:
    std::unordered_map<ProgramKey, std::unique_ptr<Program>, ProgramKeyHash> programs_;
    int compilations_ = 0;
};

// Compiles and links a vertex + fragment pair with the fixed attribute locations; 0 on failure
// (the log goes to the trace).
GLuint CompileProgram(const std::string& vertex, const std::string& fragment);

}  // namespace platform::gfx::gl
