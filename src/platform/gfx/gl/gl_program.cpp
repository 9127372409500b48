/*
 * Builds and caches the GL programs that stand in for Direct3D 9's fixed-function pipeline and for
 * translated shaders. ProgramCache::Get looks a key up and, on a miss, writes GLSL for each half:
 * generated from the key's state, or a translated shader wrapped in a main() that adds what GL
 * needs. CompileProgram links the halves with fixed attribute locations, then Get records the
 * uniform locations and assigns the samplers. The vertex half hands its results on through GL's
 * built-in colour and texture coordinate varyings plus v_fog. Compiling, linking and deleting need
 * the GL context to be current.
 */
#include "platform/gfx/gl/gl_program.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/gfx/d3d9_types.h"

namespace platform::gfx::gl {

// Compares raw bytes, padding and unused entries included, so keys have to be built from zeroed
// memory; a stray byte makes equal states differ and compiles the same program twice.
bool ProgramKey::operator==(const ProgramKey& other) const {
    return std::memcmp(this, &other, sizeof(ProgramKey)) == 0;
}

// Hashes the same bytes that operator== compares, so equal keys get equal hashes. A change to one
// of the two has to be matched in the other.
size_t ProgramKeyHash::operator()(const ProgramKey& key) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof(ProgramKey); ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

// Gives the fixed slot of a vertex element, or -1 when it has none: TEXCOORD 3 gives
// kAttrTexCoord0 + 3, TEXCOORD 8 gives -1. Generated and translated vertex shaders are bound to
// the same slots, so vertex setup doesn't depend on which kind is in use.
GLint AttributeLocationFor(int usage, int usage_index) {
    switch (usage) {
        case D3DDECLUSAGE_POSITION:
        case D3DDECLUSAGE_POSITIONT:
            return usage_index == 0 ? static_cast<GLint>(kAttrPosition) : -1;
        case D3DDECLUSAGE_COLOR:
            return usage_index == 0   ? static_cast<GLint>(kAttrDiffuse)
                   : usage_index == 1 ? static_cast<GLint>(kAttrSpecular)
                                      : -1;
        case D3DDECLUSAGE_NORMAL:
            return usage_index == 0 ? static_cast<GLint>(kAttrNormal) : -1;
        case D3DDECLUSAGE_BLENDWEIGHT:
            return usage_index == 0 ? static_cast<GLint>(kAttrBlendWeight) : -1;
        case D3DDECLUSAGE_BLENDINDICES:
            return usage_index == 0 ? static_cast<GLint>(kAttrBlendIndices) : -1;
        case D3DDECLUSAGE_PSIZE:
            return usage_index == 0 ? static_cast<GLint>(kAttrPointSize) : -1;
        case D3DDECLUSAGE_TANGENT:
            return usage_index == 0 ? static_cast<GLint>(kAttrTangent) : -1;
        case D3DDECLUSAGE_TEXCOORD:
            return usage_index >= 0 && usage_index < 8 ? static_cast<GLint>(kAttrTexCoord0 + usage_index)
                                                       : -1;
        default:
            return -1;
    }
}

namespace {

// Indexed by component count; entry 0 is a filler, since absent coordinate sets are skipped before
// the lookup.
const char* kVecType[] = {"float", "float", "vec2", "vec3", "vec4"};
// Indexed by D3DCMPFUNC, whose values run from 1 (never) to 8 (always). Entry 0 is a filler:
// PixelEpilogue writes no test for 0.
const char* kCompare[] = {"false", "false", "<", "==", "<=", ">", "!=", ">=", "true"};

bool IsBump(uint8_t op) {
    return op == D3DTOP_BUMPENVMAP || op == D3DTOP_BUMPENVMAPLUMINANCE;
}

// Whether a stage's operations read its texture.
bool ReadsTexture(const StageKey& st) {
    auto reads = [](uint8_t op, const uint8_t* args) {
        if (op == 0 || op == D3DTOP_DISABLE) return false;
        if (op == D3DTOP_BLENDTEXTUREALPHA || op == D3DTOP_BLENDTEXTUREALPHAPM || IsBump(op)) return true;
        // The mask strips the complement and alpha-replicate flags, so a modified texture argument
        // still counts as a read.
        auto is_tex = [](uint8_t a) { return (a & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
        bool uses0 = op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP;
        // An argument the operation ignores must not count: SELECTARG1 with diffuse in argument 1
        // and the texture in argument 2 samples nothing.
        bool uses1 = op != D3DTOP_SELECTARG2;
        bool uses2 = op != D3DTOP_SELECTARG1;
        return (uses0 && is_tex(args[0])) || (uses1 && is_tex(args[1])) || (uses2 && is_tex(args[2]));
    };
    return reads(st.color_op, st.color_arg) || reads(st.alpha_op, st.alpha_arg);
}

// The expression of a texture argument for stage `stage`.
std::string Arg(int stage, uint8_t arg) {
    std::string base;
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE:
            base = "diffuse";
            break;
        case D3DTA_CURRENT:
            base = "current";
            break;
        case D3DTA_TEXTURE:
            base = "tex" + std::to_string(stage);
            break;
        case D3DTA_TFACTOR:
            base = "u_tfactor";
            break;
        case D3DTA_SPECULAR:
            base = "specular";
            break;
        case D3DTA_TEMP:
            base = "temp";
            break;
        case D3DTA_CONSTANT:
            base = "u_constant[" + std::to_string(stage) + "]";
            break;
        default:
            base = "vec4(0.0)";
            break;
    }
    // Replication comes before the complement, so diffuse with both flags becomes (vec4(1.0) -
    // vec4(diffuse.a)). Each result is a single operand, which lets Operation append .rgb or .a to
    // it without further brackets.
    if (arg & D3DTA_ALPHAREPLICATE) base = "vec4(" + base + ".a)";
    if (arg & D3DTA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
    return base;
}

// The result of a stage operation as a vec4 expression; `a0..a2` are the argument expressions.
std::string Operation(int stage, uint8_t op, const std::string& a0, const std::string& a1,
                      const std::string& a2) {
    std::string tex = "tex" + std::to_string(stage);
    // The returned text may be a bare sum or product, so the caller must bracket it before taking
    // .rgb or .a. Results may also leave 0 to 1 here; the stage's assignment clamps them.
    switch (op) {
        case D3DTOP_SELECTARG1:
            return a1;
        case D3DTOP_SELECTARG2:
            return a2;
        case D3DTOP_MODULATE:
            return a1 + " * " + a2;
        case D3DTOP_MODULATE2X:
            return "2.0 * " + a1 + " * " + a2;
        case D3DTOP_MODULATE4X:
            return "4.0 * " + a1 + " * " + a2;
        case D3DTOP_ADD:
            return a1 + " + " + a2;
        case D3DTOP_ADDSIGNED:
            return a1 + " + " + a2 + " - vec4(0.5)";
        case D3DTOP_ADDSIGNED2X:
            // With arguments 0.75 and 0.5 this gives 2 * (1.25 - 0.5) = 1.5, which the stage's
            // clamp brings down to 1.
            return "2.0 * (" + a1 + " + " + a2 + " - vec4(0.5))";
        case D3DTOP_SUBTRACT:
            return a1 + " - " + a2;
        case D3DTOP_ADDSMOOTH:
            return a1 + " + " + a2 + " - " + a1 + " * " + a2;
        case D3DTOP_BLENDDIFFUSEALPHA:
            // mix() returns its second operand at weight 1, so argument 1 is passed second: full
            // alpha shows argument 1, zero alpha argument 2.
            return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
        case D3DTOP_BLENDTEXTUREALPHA:
            return "mix(" + a2 + ", " + a1 + ", " + tex + ".a)";
        case D3DTOP_BLENDFACTORALPHA:
            return "mix(" + a2 + ", " + a1 + ", u_tfactor.a)";
        case D3DTOP_BLENDTEXTUREALPHAPM:
            // Argument 1 is taken as already multiplied by the texture's alpha, so only argument 2
            // is scaled.
            return a1 + " + " + a2 + " * (1.0 - " + tex + ".a)";
        case D3DTOP_BLENDCURRENTALPHA:
            return "mix(" + a2 + ", " + a1 + ", current.a)";
        case D3DTOP_MODULATEALPHA_ADDCOLOR:
            return "vec4(" + a1 + ".rgb + " + a1 + ".a * " + a2 + ".rgb, " + a1 + ".a)";
        case D3DTOP_MODULATECOLOR_ADDALPHA:
            return "vec4(" + a1 + ".rgb * " + a2 + ".rgb + vec3(" + a1 + ".a), " + a1 + ".a)";
        case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
            return "vec4((1.0 - " + a1 + ".a) * " + a2 + ".rgb + " + a1 + ".rgb, " + a1 + ".a)";
        case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
            return "vec4((vec3(1.0) - " + a1 + ".rgb) * " + a2 + ".rgb + vec3(" + a1 + ".a), " + a1 + ".a)";
        case D3DTOP_DOTPRODUCT3:
            // Both colours hold vectors packed into 0 to 1. Taking off 0.5 and multiplying by 4
            // equals unpacking each to -1 to 1 first: (0.5, 0.5, 1.0) with itself gives 4 * 0.25 =
            // 1. The result fills all four channels.
            return "vec4(clamp(4.0 * dot(" + a1 + ".rgb - vec3(0.5), " + a2 + ".rgb - vec3(0.5)), 0.0, 1.0))";
        case D3DTOP_MULTIPLYADD:
            return a0 + " + " + a1 + " * " + a2;
        case D3DTOP_LERP:
            return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
        default:  // bump mapping perturbs the next stage and passes its input on; premodulation is not
                  // emulated
            return "current";
    }
}

// Fog factor expression for a fog mode and a depth expression.
std::string FogFactor(uint8_t mode, const std::string& depth) {
    // The factor is the share of the original colour that stays: 1 is clear, 0 is full fog. In
    // u_fog, y is the depth where linear fog is complete, z the density and w the linear scale; y
    // = 100 and w = 0.02 at depth 75 give 0.5. It isn't clamped here but in PixelEpilogue.
    switch (mode) {
        case D3DFOG_EXP:
            return "exp(-u_fog.z * " + depth + ")";
        case D3DFOG_EXP2:
            return "exp(-(u_fog.z * " + depth + ") * (u_fog.z * " + depth + "))";
        case D3DFOG_LINEAR:
            return "(u_fog.y - " + depth + ") * u_fog.w";
        default:
            return "1.0";
    }
}

// The shared tail of both pixel halves: fog over the colour, then the alpha test.
void PixelEpilogue(std::ostringstream& s, const ProgramKey& key, const char* color) {
    // The vertex half writes v_fog unclamped, so the clamp happens per pixel after interpolation.
    // Fog changes rgb alone, which leaves the alpha test below working on the unfogged alpha.
    if (key.fog == kFogVertex) {
        s << "  " << color << ".rgb = mix(u_fog_color.rgb, " << color << ".rgb, clamp(v_fog, 0.0, 1.0));\n";
    } else if (key.fog == kFogTable) {
        // W-based fog under a perspective projection, z-based otherwise, as Direct3D decides it.
        s << "  float fog_depth = u_fog_w > 0.5 ? 1.0 / gl_FragCoord.w : gl_FragCoord.z;\n";
        s << "  " << color << ".rgb = mix(u_fog_color.rgb, " << color << ".rgb, clamp("
          << FogFactor(key.table_fog_mode, "fog_depth") << ", 0.0, 1.0));\n";
    }
    // Alpha is rounded to a whole number from 0 to 255, so that equality tests work: 0.5 becomes
    // floor(128.0) = 128. u_alpha_ref must therefore be on the 0 to 255 scale as well.
    if (key.alpha_func != 0 && key.alpha_func <= 8) {
        s << "  if (!("
          << (key.alpha_func == D3DCMP_NEVER || key.alpha_func == D3DCMP_ALWAYS
                  ? std::string(kCompare[key.alpha_func])
                  : "floor(clamp(" + std::string(color) + ".a, 0.0, 1.0) * 255.0 + 0.5) " +
                        kCompare[key.alpha_func] + " u_alpha_ref")
          << ")) discard;\n";
    }
}

// Declared by both pixel halves, because PixelEpilogue refers to these names in either.
const char* kPixelUniforms =
    "uniform vec4 u_fog_color;\nuniform vec4 u_fog;\nuniform float u_fog_w;\nuniform float u_alpha_ref;\n";

// Rows are kept in Direct3D order (top first), so y flips; depth goes from [0, w] to [-w, w]; the
// half pixel moves GL's pixel centres onto Direct3D's.
const char* kClipToGl =
    "  gl_Position = vec4(clip.x + clip.w * u_fix.x, -clip.y + clip.w * u_fix.y, clip.z * 2.0 - clip.w, "
    "clip.w);\n";

// Appends per-vertex lighting in eye space to the main() that GenerateVertexShader is writing. It
// reads that function's `eye` variable, which exists only for untransformed vertices, so it must
// not be called for pretransformed ones.
void LightingCode(std::ostringstream& s, const ProgramKey& key) {
    static const char* kSource[] = {"", "a_diffuse", "a_specular"};
    static const char* kMaterial[] = {"u_mat_diffuse", "u_mat_ambient", "u_mat_specular", "u_mat_emissive"};
    static const char* kName[] = {"md", "ma", "ms", "me"};
    for (int i = 0; i < 4; ++i) {
        // Sources 1 and 2 name the vertex attribute itself, not the defaulted vertex_diffuse or
        // vertex_specular. The key may hold them only along with has_diffuse or has_specular, or
        // the shader refers to an undeclared name.
        uint8_t source = key.material_source[i];
        s << "  vec4 " << kName[i] << " = " << (source >= 1 && source <= 2 ? kSource[source] : kMaterial[i])
          << ";\n";
    }
    // Without a normal, n is zero, so ndl is 0 for each light and only ambient and emissive light
    // remain.
    s << "  vec3 n = " << (key.has_normal ? "u_normal * a_normal" : "vec3(0.0)") << ";\n";
    if (key.normalize_normals && key.has_normal) s << "  if (dot(n, n) > 0.0) n = normalize(n);\n";
    s << "  vec3 lit_ambient = vec3(0.0), lit_diffuse = vec3(0.0), lit_specular = vec3(0.0);\n";
    if (key.specular_lighting) {
        s << "  vec3 to_eye = " << (key.local_viewer ? "normalize(-eye)" : "vec3(0.0, 0.0, -1.0)") << ";\n";
    }
    // The loop is unrolled into the shader with each light's type fixed, so changing a type needs
    // another program. The uniform arrays hold 8 lights, which bounds light_count; the braces let
    // each light reuse the same local names.
    for (int i = 0; i < key.light_count; ++i) {
        std::string n = std::to_string(i);
        s << "  {\n";
        if (key.light_types[i] == D3DLIGHT_DIRECTIONAL) {
            // l points from the vertex towards the light, so u_light_direction has to be stored
            // pointing against the light's travel. The spot branch relies on the same sign.
            s << "    vec3 l = u_light_direction[" << n << "];\n    float att = 1.0;\n";
        } else {
            s << "    vec3 to_light = u_light_position[" << n << "] - eye;\n";
            s << "    float dist = length(to_light);\n";
            s << "    vec3 l = dist > 0.0 ? to_light / dist : vec3(0.0);\n";
            s << "    vec4 k = u_light_attenuation[" << n << "];\n";
            s << "    float denom = k.x + k.y * dist + k.z * dist * dist;\n";
            // k.w is the range, past which the light contributes nothing. With k = (1, 0, 0.01,
            // 50), a distance of 10 gives a denominator of 2 and att = 0.5. A zero denominator
            // counts as full strength instead of dividing by zero.
            s << "    float att = dist > k.w ? 0.0 : (denom > 0.0 ? 1.0 / denom : 1.0);\n";
            if (key.light_types[i] == D3DLIGHT_SPOT) {
                // u_light_spot: cos(theta / 2), cos(phi / 2), falloff; the spot's axis in direction.
                s << "    vec3 spot = u_light_spot[" << n << "];\n";
                s << "    float rho = dot(-l, -u_light_direction[" << n << "]);\n";
                // Full strength inside the inner cone, none outside the outer one, and a power
                // curve between: cosines 0.9 and 0.7 with rho 0.8 give 0.5 raised to the falloff.
                // The 1e-6 floor prevents a division by zero when both cones are equal.
                s << "    att *= rho > spot.x ? 1.0 : (rho <= spot.y ? 0.0 : pow(max((rho - spot.y) / "
                     "max(spot.x - spot.y, 1e-6), 0.0), spot.z));\n";
            }
        }
        s << "    float ndl = max(dot(n, l), 0.0);\n";
        s << "    lit_ambient += att * u_light_ambient[" << n << "].rgb;\n";
        s << "    lit_diffuse += att * ndl * u_light_diffuse[" << n << "].rgb;\n";
        if (key.specular_lighting) {
            // Uses the half vector between light and viewer. The ndl test keeps highlights off
            // surfaces that face away from the light, where the half vector could still line up
            // with the normal.
            s << "    if (ndl > 0.0) lit_specular += att * pow(max(dot(n, normalize(l + to_eye)), 0.0), "
                 "u_mat_power) * u_light_specular["
              << n << "].rgb;\n";
        }
        s << "  }\n";
    }
    // Alpha comes from the diffuse material source alone; lights don't affect it.
    s << "  gl_FrontColor = clamp(vec4(me.rgb + ma.rgb * (u_ambient.rgb + lit_ambient) + md.rgb * "
         "lit_diffuse, "
         "md.a), 0.0, 1.0);\n";
    s << "  gl_FrontSecondaryColor = clamp(vec4(ms.rgb * lit_specular, ms.a), 0.0, 1.0);\n";
}

}  // namespace

// Writes the vertex half for fixed-function state. Attributes are declared only where the key says
// the vertex has them, so later code must test the same flags before naming one. Their names have
// to match those CompileProgram binds.
std::string GenerateVertexShader(const ProgramKey& key) {
    std::ostringstream s;
    s << "#version 130\n";
    s << "in vec4 a_position;\n";
    if (key.has_normal) s << "in vec3 a_normal;\n";
    if (key.has_diffuse) s << "in vec4 a_diffuse;\n";
    if (key.has_specular) s << "in vec4 a_specular;\n";
    for (int i = 0; i < 8; ++i) {
        if (key.tex_sizes[i]) s << "in " << kVecType[key.tex_sizes[i]] << " a_tex" << i << ";\n";
    }
    s << "out float v_fog;\n";
    // Uniforms that main() ends up not using get location -1 after linking, and GL ignores writes
    // to that location, so declaring them regardless of the key does no harm.
    s << "uniform mat4 u_world;\nuniform mat4 u_wv;\nuniform mat4 u_wvp;\nuniform mat3 u_normal;\n";
    s << "uniform vec4 u_screen;\nuniform vec2 u_fix;\nuniform vec4 u_clip[6];\nuniform mat4 u_tex[8];\n";
    s << "uniform vec4 u_fog;\n";
    bool lit = key.lighting && !key.pretransformed;
    if (lit) {
        s << "uniform vec4 u_mat_diffuse;\nuniform vec4 u_mat_ambient;\nuniform vec4 u_mat_specular;\n"
             "uniform vec4 u_mat_emissive;\nuniform float u_mat_power;\nuniform vec4 u_ambient;\n"
             "uniform vec4 u_light_diffuse[8];\nuniform vec4 u_light_specular[8];\nuniform vec4 "
             "u_light_ambient[8];\n"
             "uniform vec3 u_light_position[8];\nuniform vec3 u_light_direction[8];\n"
             "uniform vec4 u_light_attenuation[8];\nuniform vec3 u_light_spot[8];\n";
    }
    s << "void main() {\n";
    if (key.pretransformed) {
        // Screen positions: Direct3D's pixel centres are at integer coordinates, GL's at +0.5.
        s << "  float w = a_position.w == 0.0 ? 1.0 : 1.0 / a_position.w;\n";
        // u_screen holds the scale in xy and the origin in zw: with a scale of 2/640 and origin 0,
        // x = 320 lands on 0. y isn't negated, which keeps the top row first as in kClipToGl.
        s << "  vec2 ndc = (a_position.xy - u_screen.zw) * u_screen.xy - vec2(1.0);\n";
        // a_position.w is the reciprocal of w. Multiplying the whole position by w cancels GL's
        // later divide, but lets GL interpolate colours and coordinates with correct perspective
        // and leaves 1/w in gl_FragCoord.w for fog.
        s << "  gl_Position = vec4(ndc, a_position.z * 2.0 - 1.0, 1.0) * w;\n";
    } else {
        s << "  vec4 p = " << (key.position_w ? "a_position" : "vec4(a_position.xyz, 1.0)") << ";\n";
        s << "  vec4 clip = u_wvp * p;\n";
        s << "  vec3 eye = (u_wv * p).xyz;\n";
        if (key.clip_planes) {
            // Fixed-function clip planes are in world space.
            s << "  vec4 world = u_world * p;\n";
            for (int i = 0; i < 6; ++i) {
                // Distances are written just for the planes set in the mask. The matching GL clip
                // distances must be enabled for the same bits, since an enabled but unwritten
                // distance is undefined.
                if (key.clip_planes & (1 << i)) {
                    s << "  gl_ClipDistance[" << i << "] = dot(u_clip[" << i << "], world);\n";
                }
            }
        }
        s << kClipToGl;
    }
    s << "  vec4 vertex_diffuse = " << (key.has_diffuse ? "a_diffuse" : "vec4(1.0)") << ";\n";
    s << "  vec4 vertex_specular = " << (key.has_specular ? "a_specular" : "vec4(0.0)") << ";\n";
    if (lit) {
        LightingCode(s, key);
    } else {
        s << "  gl_FrontColor = vertex_diffuse;\n  gl_FrontSecondaryColor = vertex_specular;\n";
    }
    for (int i = 0; i < key.coord_outputs && i < 8; ++i) {
        const StageKey& st = key.stages[i];
        // A set number of 8 or more, or a set the vertex lacks, gives size 0 and the constant
        // coordinate (0, 0, 0, 1).
        int size = st.coord_set < 8 ? key.tex_sizes[st.coord_set] : 0;
        std::string in = "a_tex" + std::to_string(st.coord_set);
        s << "  gl_TexCoord[" << i << "] = ";
        if (size == 0) {
            s << "vec4(0.0, 0.0, 0.0, 1.0);\n";
            continue;
        }
        if (st.transform) {
            // Direct3D extends the coordinates with a 1 after the last one given (u, v -> u, v, 1, 0),
            // multiplies by the stage's matrix and keeps `transform` components.
            static const char* kExtend[] = {"", "vec4(%s, 1.0, 0.0, 0.0)", "vec4(%s, 1.0, 0.0)",
                                            "vec4(%s, 1.0)", "%s"};
            char extended[96];
            // size is 1 to 4 here, and set 7 with one component gives the longest form,
            // "vec4(a_tex7, 1.0, 0.0, 0.0)", well within the buffer.
            std::snprintf(extended, sizeof extended, kExtend[size], in.c_str());
            s << "u_tex[" << i << "] * " << extended << ";\n";
            static const char* kKeep[] = {"", "vec4(1.0, 0.0, 0.0, 0.0)", "vec4(1.0, 1.0, 0.0, 0.0)",
                                          "vec4(1.0, 1.0, 1.0, 0.0)", "vec4(1.0)"};
            if (st.transform < 4) {
                // Dropped components become 0 and w becomes 1: with transform 2, (x, y, z, w)
                // turns into (x, y, 0, 1).
                s << "  gl_TexCoord[" << i << "] = gl_TexCoord[" << i << "] * " << kKeep[st.transform]
                  << " + vec4(0.0, 0.0, 0.0, 1.0);\n";
            }
        } else if (size == 4) {
            s << in << ";\n";
        } else {
            // Unlike the transformed case, no 1 follows the last component given: (u, v) becomes
            // (u, v, 0, 1).
            s << "vec4(" << in << ", "
              << (size == 3   ? "1.0"
                  : size == 2 ? "0.0, 1.0"
                              : "0.0, 0.0, 1.0")
              << ");\n";
        }
    }
    // v_fog gets a value on each path because the pixel half reads it for vertex fog.
    // Pretransformed vertices have no eye position, so unless their specular alpha supplies the
    // factor they get 1, meaning no fog.
    if (key.vertex_fog == kVertexFogFromSpecular) {
        s << "  v_fog = " << (key.has_specular ? "a_specular.a" : "1.0") << ";\n";
    } else if (key.vertex_fog != D3DFOG_NONE && !key.pretransformed) {
        s << "  v_fog = " << FogFactor(key.vertex_fog, key.range_fog ? "length(eye)" : "eye.z") << ";\n";
    } else {
        s << "  v_fog = 1.0;\n";
    }
    s << "}\n";
    return s.str();
}

// Unrolls the texture stages into straight-line code. `current` starts as the diffuse colour and
// carries the result from stage to stage, while `temp` is a second register that a stage can write
// instead.
std::string GenerateFragmentShader(const ProgramKey& key) {
    std::ostringstream s;
    s << "#version 130\n";
    s << "in float v_fog;\n";
    for (int i = 0; i < key.stage_count; ++i) s << "uniform sampler2D s" << i << ";\n";
    s << "uniform vec4 u_tfactor;\nuniform vec4 u_constant[8];\n";
    s << "uniform vec4 u_bump_matrix[8];\nuniform vec2 u_bump_luminance[8];\n";
    s << kPixelUniforms;
    s << "out vec4 o_color;\n";
    s << "void main() {\n";
    s << "  vec4 diffuse = gl_Color;\n  vec4 specular = gl_SecondaryColor;\n";
    s << "  vec4 current = diffuse;\n  vec4 temp = vec4(0.0);\n";
    for (int i = 0; i < key.stage_count; ++i) {
        const StageKey& st = key.stages[i];
        std::string n = std::to_string(i);
        std::string coord = "gl_TexCoord[" + n + "]";
        // A stage after a bump stage samples its texture even if its own operations ignore it.
        // Stage 0 has no predecessor to look at.
        bool after_bump = i > 0 && IsBump(key.stages[i - 1].color_op);
        if (ReadsTexture(st) || after_bump) {
            std::string uv = coord + ".xy";
            if (st.projected) {
                static const char kLast[] = "wxyzw";
                // Picks the divisor by component count: 3 divides by z, 4 by w; 0 or a count above
                // 4 also uses w.
                uv += " / " + coord + "." + kLast[st.coord_count <= 4 ? st.coord_count : 0];
            }
            // The brackets put the offset after the projective divide, so it is not scaled by the
            // divisor.
            if (after_bump) uv = "(" + uv + ") + bump_offset" + std::to_string(i - 1);
            s << "  vec4 tex" << n << " = texture(s" << n << ", " << uv << ");\n";
            if (after_bump && key.stages[i - 1].color_op == D3DTOP_BUMPENVMAPLUMINANCE) {
                s << "  tex" << n << ".rgb *= bump_luminance" << i - 1 << ";\n";
            }
        } else {
            s << "  vec4 tex" << n << " = vec4(0.0);\n";
        }
        if (IsBump(st.color_op)) {
            // The bump map's signed (du, dv) through the stage's 2x2 matrix move the next stage's
            // coordinates; the luminance variant scales the next stage's texel.
            s << "  vec2 bump_offset" << n << " = vec2(u_bump_matrix[" << n << "].x * tex" << n
              << ".r + u_bump_matrix[" << n << "].z * tex" << n << ".g, u_bump_matrix[" << n << "].y * tex"
              << n << ".r + u_bump_matrix[" << n << "].w * tex" << n << ".g);\n";
            s << "  float bump_luminance" << n << " = clamp(tex" << n << ".b * u_bump_luminance[" << n
              << "].x + u_bump_luminance[" << n << "].y, 0.0, 1.0);\n";
        }
        std::string c = Operation(i, st.color_op, Arg(i, st.color_arg[0]), Arg(i, st.color_arg[1]),
                                  Arg(i, st.color_arg[2]));
        // A disabled alpha operation passes the incoming alpha through, even while the colour
        // operation changes rgb.
        std::string a = st.alpha_op == D3DTOP_DISABLE
                            ? std::string("current")
                            : Operation(i, st.alpha_op, Arg(i, st.alpha_arg[0]), Arg(i, st.alpha_arg[1]),
                                        Arg(i, st.alpha_arg[2]));
        const char* out = st.result_temp ? "temp" : "current";
        // One assignment computes colour and alpha together, so both see the `current` and `temp`
        // of the previous stage. The brackets matter: without them, .rgb in "tex0 * diffuse" would
        // bind to diffuse alone.
        s << "  " << out << " = clamp(vec4((" << c << ").rgb, (" << a << ").a), 0.0, 1.0);\n";
    }
    // Added after the last stage and before fog, so highlights are fogged too; alpha stays as it
    // was.
    if (key.specular_add) s << "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
    PixelEpilogue(s, key, "current");
    s << "  o_color = current;\n}\n";
    return s.str();
}

// Calls the translated shader as vs_main() from a new main(). Defaults are written first so that
// the shader's own outputs overwrite them.
std::string WrapVertexShader(const ShaderTranslation& shader, const ProgramKey& key) {
    std::ostringstream s;
    s << shader.source;
    s << "varying float v_fog;\nuniform vec2 u_fix;\nuniform vec4 u_clip[6];\n";
    s << "void main() {\n";
    // Outputs the shader leaves unwritten read as Direct3D's defaults.
    s << "  gl_FrontColor = vec4(1.0);\n  gl_FrontSecondaryColor = vec4(0.0);\n";
    for (int i = 0; i < 8; ++i) s << "  gl_TexCoord[" << i << "] = vec4(0.0, 0.0, 0.0, 1.0);\n";
    s << "  vs_main();\n";
    // Keeps the shader's Direct3D position before kClipToGl overwrites gl_Position; that snippet
    // reads the name `clip`.
    s << "  vec4 clip = gl_Position;\n";
    // Programmable clip planes are in clip space.
    for (int i = 0; i < 6; ++i) {
        if (key.clip_planes & (1 << i))
            s << "  gl_ClipDistance[" << i << "] = dot(u_clip[" << i << "], clip);\n";
    }
    // With a shader, oFog is the fog factor itself.
    s << "  v_fog = " << (shader.fog_output.empty() ? "1.0" : shader.fog_output) << ";\n";
    s << kClipToGl;
    s << "}\n";
    return s.str();
}

std::string WrapPixelShader(const ShaderTranslation& shader, const ProgramKey& key) {
    std::ostringstream s;
    s << shader.source;
    s << "varying float v_fog;\n" << kPixelUniforms;
    // The shader's colour is copied into a local so that PixelEpilogue can fog and test it before
    // it is written back. The stage cascade and specular_add play no part here.
    s << "void main() {\n  ps_main();\n  vec4 color = gl_FragColor;\n";
    PixelEpilogue(s, key, "color");
    s << "  gl_FragColor = color;\n}\n";
    return s.str();
}

namespace {

// Returns a shader the caller must delete, or 0 on failure after printing the log and source; a
// failed shader is already deleted.
GLuint CompileStage(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "gfx: shader compilation failed: %s\n%s\n", log, source.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Positions must match the enum that kUniformCount closes, because Get stores each location under
// the same index. For arrays, the bare name yields the location of the first element.
const char* kUniformNames[kUniformCount] = {
    "u_world",
    "u_wv",
    "u_wvp",
    "u_normal",
    "u_screen",
    "u_fix",
    "u_clip",
    "u_tex",
    "u_tfactor",
    "u_alpha_ref",
    "u_constant",
    "u_bump_matrix",
    "u_bump_luminance",
    "u_mat_diffuse",
    "u_mat_ambient",
    "u_mat_specular",
    "u_mat_emissive",
    "u_mat_power",
    "u_ambient",
    "u_light_diffuse",
    "u_light_specular",
    "u_light_ambient",
    "u_light_position",
    "u_light_direction",
    "u_light_attenuation",
    "u_light_spot",
    "u_fog",
    "u_fog_color",
    "u_fog_w",
    "vs_uniforms_vec4",
    "vs_uniforms_ivec4",
    "vs_uniforms_bool",
    "ps_uniforms_vec4",
    "ps_uniforms_ivec4",
    "ps_uniforms_bool",
};

}  // namespace

GLuint CompileProgram(const std::string& vertex, const std::string& fragment, const ShaderTranslation* vs) {
    GLuint vertex_stage = CompileStage(GL_VERTEX_SHADER, vertex);
    GLuint fragment_stage = vertex_stage ? CompileStage(GL_FRAGMENT_SHADER, fragment) : 0;
    if (!vertex_stage || !fragment_stage) {
        // Reached with a live vertex stage when only the fragment stage failed, so it has to be
        // released here.
        if (vertex_stage) glDeleteShader(vertex_stage);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex_stage);
    glAttachShader(program, fragment_stage);
    // Attribute bindings take effect at link time, so they must precede glLinkProgram. Binding a
    // name the shader doesn't declare is harmless, which allows binding the full list.
    glBindAttribLocation(program, kAttrPosition, "a_position");
    glBindAttribLocation(program, kAttrDiffuse, "a_diffuse");
    glBindAttribLocation(program, kAttrSpecular, "a_specular");
    glBindAttribLocation(program, kAttrNormal, "a_normal");
    for (GLuint i = 0; i < 8; ++i) {
        glBindAttribLocation(program, kAttrTexCoord0 + i, ("a_tex" + std::to_string(i)).c_str());
    }
    if (vs) {
        for (const ShaderInput& input : vs->inputs) {
            GLint location = AttributeLocationFor(input.usage, input.index);
            if (location >= 0)
                glBindAttribLocation(program, static_cast<GLuint>(location), input.name.c_str());
        }
    }
    glBindFragDataLocation(program, 0, "o_color");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vertex_stage);
    glDeleteShader(fragment_stage);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "gfx: program link failed: %s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

ProgramCache::~ProgramCache() = default;

// The lookup goes by the key alone, so it must already tell different `vs` and `ps` apart; on a
// hit these arguments are ignored. Returns null if the program failed to build. The cache owns the
// result, which stays valid until DeleteAll or the cache's destruction.
Program* ProgramCache::Get(const ProgramKey& key, const std::shared_ptr<const ShaderTranslation>& vs,
                           const std::shared_ptr<const ShaderTranslation>& ps) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();
    // Counts attempts, so a program that fails to compile or link is included once.
    ++compilations_;
    auto program = std::make_unique<Program>();
    std::string vertex = vs ? WrapVertexShader(*vs, key) : GenerateVertexShader(key);
    std::string fragment = ps ? WrapPixelShader(*ps, key) : GenerateFragmentShader(key);
    program->name = CompileProgram(vertex, fragment, vs.get());
    Program* result = nullptr;
    if (program->name) {
        GLuint p = program->name;
        for (int u = 0; u < kUniformCount; ++u)
            program->uniform[u] = glGetUniformLocation(p, kUniformNames[u]);
        program->vertex_shader = vs;
        program->pixel_shader = ps;
        // glUniform1i acts on the program in use, hence the bind. It stays bound on return, so a
        // caller that tracks the current program must allow for a change after a miss.
        glUseProgram(p);
        // Samplers: unit i for stage i, and for a translated shader's sampler register i.
        for (int i = 0; i < 8; ++i) {
            for (const char* prefix : {"s", "ps_s"}) {
                // For i = 3 this tries "s3" and "ps_s3"; a name the program lacks gives -1 and is
                // skipped.
                GLint sampler = glGetUniformLocation(p, (prefix + std::to_string(i)).c_str());
                if (sampler >= 0) glUniform1i(sampler, i);
            }
        }
        // Taken before the move into the map below. The program lives on the heap, so the pointer
        // also survives rehashing.
        result = program.get();
    }
    // A key that does not compile stays in the cache as a null program: it is not tried again.
    programs_.emplace(key, result ? std::move(program) : nullptr);
    return result;
}

// Needs the context current. Pointers handed out by Get dangle afterwards, and failed keys are
// forgotten too, so they get another attempt. The compilation count carries on.
void ProgramCache::DeleteAll() {
    for (auto& [key, program] : programs_) {
        if (program && program->name) glDeleteProgram(program->name);
    }
    programs_.clear();
}

}  // namespace platform::gfx::gl
