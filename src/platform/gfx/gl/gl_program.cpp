#include "platform/gfx/gl/gl_program.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/gfx/d3d9_types.h"

namespace platform::gfx::gl {

bool ProgramKey::operator==(const ProgramKey& other) const {
    return std::memcmp(this, &other, sizeof(ProgramKey)) == 0;
}

size_t ProgramKeyHash::operator()(const ProgramKey& key) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof(ProgramKey); ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

namespace {

const char* kVecType[] = {"float", "float", "vec2", "vec3", "vec4"};

// The expression of a texture argument for stage `i`.
std::string Arg(int stage, uint8_t arg) {
    std::string base;
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE:
            base = "v_diffuse";
            break;
        case D3DTA_CURRENT:
            base = stage == 0 ? "v_diffuse" : "current";
            break;
        case D3DTA_TEXTURE:
            base = "tex" + std::to_string(stage);
            break;
        case D3DTA_TFACTOR:
            base = "u_tfactor";
            break;
        case D3DTA_SPECULAR:
            base = "v_specular";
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
    if (arg & D3DTA_ALPHAREPLICATE) base = "vec4(" + base + ".a)";
    if (arg & D3DTA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
    return base;
}

// The result of a stage operation as a vec4 expression; `a0..a2` are the argument expressions.
std::string Operation(int stage, uint8_t op, const std::string& a0, const std::string& a1,
                      const std::string& a2) {
    std::string tex = "tex" + std::to_string(stage);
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
            return "2.0 * (" + a1 + " + " + a2 + " - vec4(0.5))";
        case D3DTOP_SUBTRACT:
            return a1 + " - " + a2;
        case D3DTOP_ADDSMOOTH:
            return a1 + " + " + a2 + " - " + a1 + " * " + a2;
        case D3DTOP_BLENDDIFFUSEALPHA:
            return "mix(" + a2 + ", " + a1 + ", v_diffuse.a)";
        case D3DTOP_BLENDTEXTUREALPHA:
            return "mix(" + a2 + ", " + a1 + ", " + tex + ".a)";
        case D3DTOP_BLENDFACTORALPHA:
            return "mix(" + a2 + ", " + a1 + ", u_tfactor.a)";
        case D3DTOP_BLENDTEXTUREALPHAPM:
            return a1 + " + " + a2 + " * (1.0 - " + tex + ".a)";
        case D3DTOP_BLENDCURRENTALPHA:
            return "mix(" + a2 + ", " + a1 + ", " + (stage == 0 ? "v_diffuse" : "current") + ".a)";
        case D3DTOP_MODULATEALPHA_ADDCOLOR:
            return "vec4(" + a1 + ".rgb + " + a1 + ".a * " + a2 + ".rgb, " + a1 + ".a)";
        case D3DTOP_MODULATECOLOR_ADDALPHA:
            return "vec4(" + a1 + ".rgb * " + a2 + ".rgb + vec3(" + a1 + ".a), " + a1 + ".a)";
        case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
            return "vec4((1.0 - " + a1 + ".a) * " + a2 + ".rgb + " + a1 + ".rgb, " + a1 + ".a)";
        case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
            return "vec4((vec3(1.0) - " + a1 + ".rgb) * " + a2 + ".rgb + vec3(" + a1 + ".a), " + a1 + ".a)";
        case D3DTOP_DOTPRODUCT3:
            return "vec4(clamp(4.0 * dot(" + a1 + ".rgb - vec3(0.5), " + a2 + ".rgb - vec3(0.5)), 0.0, 1.0))";
        case D3DTOP_MULTIPLYADD:
            return a0 + " + " + a1 + " * " + a2;
        case D3DTOP_LERP:
            return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
        default:  // bump mapping and premodulation are not emulated: the stage passes its input on
            return stage == 0 ? "v_diffuse" : "current";
    }
}

const char* kCompare[] = {"false", "false", "<", "==", "<=", ">", "!=", ">=", "true"};

}  // namespace

std::string GenerateVertexShader(const ProgramKey& key) {
    std::ostringstream s;
    s << "#version 130\n";
    s << (key.pretransformed ? "in vec4 a_position;\n" : "in vec3 a_position;\n");
    if (key.has_diffuse) s << "in vec4 a_diffuse;\n";
    if (key.has_specular) s << "in vec4 a_specular;\n";
    for (int i = 0; i < 8; ++i) {
        if (key.tex_sizes[i]) s << "in " << kVecType[key.tex_sizes[i]] << " a_tex" << i << ";\n";
    }
    const char* interp = key.flat ? "flat " : "";
    s << interp << "out vec4 v_diffuse;\n" << interp << "out vec4 v_specular;\n";
    for (int i = 0; i < key.stage_count; ++i) s << "out vec4 v_coord" << i << ";\n";
    s << "uniform mat4 u_wvp;\nuniform vec4 u_screen;\nuniform vec2 u_fix;\n";
    s << "void main() {\n";
    if (key.pretransformed) {
        // Screen positions: Direct3D's pixel centres are at integer coordinates, GL's at +0.5.
        s << "  float w = a_position.w == 0.0 ? 1.0 : 1.0 / a_position.w;\n";
        s << "  vec2 ndc = (a_position.xy - u_screen.zw) * u_screen.xy - vec2(1.0);\n";
        s << "  gl_Position = vec4(ndc, a_position.z * 2.0 - 1.0, 1.0) * w;\n";
    } else {
        // Rows are kept in Direct3D order (top first), so y flips; depth goes from [0, w] to
        // [-w, w]; the half pixel moves GL's pixel centres onto Direct3D's.
        s << "  vec4 p = u_wvp * vec4(a_position, 1.0);\n";
        s << "  gl_Position = vec4(p.x + p.w * u_fix.x, -p.y + p.w * u_fix.y, p.z * 2.0 - p.w, p.w);\n";
    }
    s << "  v_diffuse = " << (key.has_diffuse ? "a_diffuse" : "vec4(1.0)") << ";\n";
    s << "  v_specular = " << (key.has_specular ? "a_specular" : "vec4(0.0)") << ";\n";
    for (int i = 0; i < key.stage_count; ++i) {
        const StageKey& st = key.stages[i];
        int size = st.coord_set < 8 ? key.tex_sizes[st.coord_set] : 0;
        s << "  v_coord" << i << " = ";
        if (size == 0) {
            s << "vec4(0.0, 0.0, 0.0, 1.0);\n";
        } else if (size == 4) {
            s << "a_tex" << int(st.coord_set) << ";\n";
        } else {
            s << "vec4(a_tex" << int(st.coord_set) << ", "
              << (size == 3   ? "1.0"
                  : size == 2 ? "0.0, 1.0"
                              : "0.0, 0.0, 1.0")
              << ");\n";
        }
    }
    s << "}\n";
    return s.str();
}

std::string GenerateFragmentShader(const ProgramKey& key) {
    std::ostringstream s;
    s << "#version 130\n";
    const char* interp = key.flat ? "flat " : "";
    s << interp << "in vec4 v_diffuse;\n" << interp << "in vec4 v_specular;\n";
    for (int i = 0; i < key.stage_count; ++i) {
        s << "in vec4 v_coord" << i << ";\nuniform sampler2D s" << i << ";\n";
    }
    s << "uniform vec4 u_tfactor;\nuniform float u_alpha_ref;\nuniform vec4 u_constant[8];\n";
    s << "out vec4 o_color;\n";
    s << "void main() {\n  vec4 current = v_diffuse;\n  vec4 temp = vec4(0.0);\n";
    for (int i = 0; i < key.stage_count; ++i) {
        const StageKey& st = key.stages[i];
        std::string coord = "v_coord" + std::to_string(i);
        if (st.projected) {
            static const char kLast[] = "wxyzw";
            s << "  vec4 tex" << i << " = texture(s" << i << ", " << coord << ".xy / " << coord << "."
              << kLast[st.coord_count <= 4 ? st.coord_count : 0] << ");\n";
        } else {
            s << "  vec4 tex" << i << " = texture(s" << i << ", " << coord << ".xy);\n";
        }
        std::string c = Operation(i, st.color_op, Arg(i, st.color_arg[0]), Arg(i, st.color_arg[1]),
                                  Arg(i, st.color_arg[2]));
        std::string a = st.alpha_op == D3DTOP_DISABLE
                            ? (i == 0 ? std::string("v_diffuse") : std::string("current"))
                            : Operation(i, st.alpha_op, Arg(i, st.alpha_arg[0]), Arg(i, st.alpha_arg[1]),
                                        Arg(i, st.alpha_arg[2]));
        const char* out = st.result_temp ? "temp" : "current";
        s << "  " << out << " = clamp(vec4((" << c << ").rgb, (" << a << ").a), 0.0, 1.0);\n";
    }
    if (key.specular_add) s << "  current.rgb = clamp(current.rgb + v_specular.rgb, 0.0, 1.0);\n";
    if (key.alpha_func != 0 && key.alpha_func <= 8) {
        s << "  if (!("
          << (key.alpha_func == D3DCMP_NEVER || key.alpha_func == D3DCMP_ALWAYS
                  ? std::string(kCompare[key.alpha_func])
                  : "floor(current.a * 255.0 + 0.5) " + std::string(kCompare[key.alpha_func]) +
                        " u_alpha_ref")
          << ")) discard;\n";
    }
    s << "  o_color = current;\n}\n";
    return s.str();
}

namespace {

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

}  // namespace

GLuint CompileProgram(const std::string& vertex, const std::string& fragment) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex);
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kAttrPosition, "a_position");
    glBindAttribLocation(program, kAttrDiffuse, "a_diffuse");
    glBindAttribLocation(program, kAttrSpecular, "a_specular");
    for (GLuint i = 0; i < 8; ++i) {
        glBindAttribLocation(program, kAttrTexCoord0 + i, ("a_tex" + std::to_string(i)).c_str());
    }
    glBindFragDataLocation(program, 0, "o_color");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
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

Program* ProgramCache::Get(const ProgramKey& key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();
    ++compilations_;
    auto program = std::make_unique<Program>();
    program->name = CompileProgram(GenerateVertexShader(key), GenerateFragmentShader(key));
    Program* result = nullptr;
    if (program->name) {
        GLuint p = program->name;
        program->u_wvp = glGetUniformLocation(p, "u_wvp");
        program->u_screen = glGetUniformLocation(p, "u_screen");
        program->u_fix = glGetUniformLocation(p, "u_fix");
        program->u_tfactor = glGetUniformLocation(p, "u_tfactor");
        program->u_alpha_ref = glGetUniformLocation(p, "u_alpha_ref");
        program->u_constant = glGetUniformLocation(p, "u_constant");
        glUseProgram(p);
        for (int i = 0; i < key.stage_count; ++i) {
            GLint sampler = glGetUniformLocation(p, ("s" + std::to_string(i)).c_str());
            if (sampler >= 0) glUniform1i(sampler, i);
        }
        result = program.get();
    }
    // A key that does not compile stays in the cache as a null program: it is not tried again.
    programs_.emplace(key, result ? std::move(program) : nullptr);
    return result;
}

void ProgramCache::DeleteAll() {
    for (auto& [key, program] : programs_) {
        if (program && program->name) glDeleteProgram(program->name);
    }
    programs_.clear();
}

}  // namespace platform::gfx::gl
