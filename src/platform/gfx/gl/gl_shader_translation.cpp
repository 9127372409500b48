/*
 * Turns Direct3D 9 shader tokens into GLSL text and the tables needed to feed its uniforms,
 * attributes and samplers. TranslateShader runs the bytecode check, then the MojoShader parser,
 * then edits the emitted text by plain string search, so the helpers depend on the exact spelling
 * of that output. Everything kept is copied into the ShaderTranslation, because the parse data is
 * freed on each path that leaves after parsing. The serial counter is the only state shared
 * between calls.
 */
#include "platform/gfx/gl/gl_shader_translation.h"

#include <mojoshader/mojoshader.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/gfx/shader_bytecode.h"

namespace platform::gfx::gl {
namespace {

// Starts at 1 because a ProgramKey uses serial 0 for the fixed-function half. Atomic, so shaders
// translated on different threads still get distinct serials.
std::atomic<uint32_t> g_next_serial{1};

// The declared length of `uniform <type> <name>[N];`, 0 when the shader declares none.
int DeclaredLength(const std::string& source, const std::string& name) {
    // The leading space and the bracket keep a longer identifier that merely contains the name
    // from matching.
    size_t at = source.find(" " + name + "[");
    if (at == std::string::npos) return 0;
    // Adding 2 skips the space and the bracket: for a match of vs_uniforms_bool (16 characters) at
    // 12, the digits start at 30, and atoi stops at the closing bracket.
    return std::atoi(source.c_str() + at + name.size() + 2);
}

bool ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // string cannot loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Shader model 1 writes the address register with mov, which floors; the GLSL emitter assigns
// the float as it stands, which GLSL refuses.
void FloorAddressWrites(std::string& source) {
    std::istringstream in(source);
    std::string line, out;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        // Only lines that begin with the address register are rewritten. With vs_a0.x = vs_c0.x;
        // the mask after the dot is one wide and the line becomes vs_a0.x = int(floor(vs_c0.x));
        // while a target without a mask counts as four wide and gets ivec4.
        if (start != std::string::npos && line.compare(start, 5, "vs_a0") == 0) {
            size_t equals = line.find(" = ", start);
            size_t end = line.rfind(';');
            if (equals != std::string::npos && end != std::string::npos && end > equals) {
                std::string target = line.substr(start, equals - start);
                std::string value = line.substr(equals + 3, end - equals - 3);
                size_t dot = target.find('.');
                size_t width = dot == std::string::npos ? 4 : target.size() - dot - 1;
                if (value.compare(0, 3, "int") != 0 && value.compare(0, 4, "ivec") != 0) {
                    std::string cast = width == 1 ? "int" : "ivec" + std::to_string(width);
                    line = line.substr(0, start) + target + " = " + cast + "(floor(" + value + "));";
                }
            }
        }
        out += line;
        out += '\n';
    }
    source = std::move(out);
}

// The parser fills an entry's usage from the bytecode; one outside the enumeration means the entry
// was never filled, and its name is not to be trusted either.
bool KnownUsage(MOJOSHADER_usage usage) {
    const int value = static_cast<int>(usage);
    return value >= 0 && value < static_cast<int>(MOJOSHADER_USAGE_TOTAL);
}

// The shader's uniform array packs the used registers back to back in the parser's order, and slot
// counts along it. With a single register c4 followed by an array c10 to c12, c4 takes slot 0 and
// the array slots 1 to 3; a constant defined at c11 then goes to slot 1 + 11 - 10 = 2.
void CollectRuns(const MOJOSHADER_parseData* data, MOJOSHADER_uniformType type,
                 std::vector<RegisterRun>& runs, std::vector<SlotOverride>& overrides) {
    int slot = 0;
    for (int u = 0; u < data->uniform_count; ++u) {
        const MOJOSHADER_uniform& uniform = data->uniforms[u];
        if (uniform.type != type) continue;
        RegisterRun run{uniform.index, uniform.array_count > 0 ? uniform.array_count : 1};
        runs.push_back(run);
        if (uniform.array_count > 0) {
            // Registers the shader defines itself keep their defined values inside the array.
            for (int c = 0; c < data->constant_count; ++c) {
                const MOJOSHADER_constant& constant = data->constants[c];
                if (constant.type != type || constant.index < run.first ||
                    constant.index >= run.first + run.count)
                    continue;
                SlotOverride value;
                value.slot = slot + constant.index - run.first;
                if (type == MOJOSHADER_UNIFORM_FLOAT) {
                    std::memcpy(value.f.data(), constant.value.f, sizeof value.f);
                } else if (type == MOJOSHADER_UNIFORM_INT) {
                    std::memcpy(value.i.data(), constant.value.i, sizeof value.i);
                } else {
                    value.i[0] = constant.value.b;
                }
                overrides.push_back(value);
            }
        }
        slot += run.count;
    }
}

}  // namespace

std::shared_ptr<const ShaderTranslation> TranslateShader(const std::vector<DWORD>& tokens, bool pixel,
                                                         std::string& error) {
    error.clear();
    // The parser trusts what it reads; only bytecode the check accepts reaches it.
    if (CheckShaderBytecode(tokens.data(), tokens.size(), pixel, &error) == 0) return nullptr;
    // The token size is passed in bytes. No swizzles, sampler maps or allocator are supplied, so
    // MojoShader uses its defaults.
    const MOJOSHADER_parseData* data = MOJOSHADER_parse(MOJOSHADER_PROFILE_GLSL120, "main",
                                                        reinterpret_cast<const unsigned char*>(tokens.data()),
                                                        static_cast<unsigned>(tokens.size() * sizeof(DWORD)),
                                                        nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    // A failed parse still returns a data object with the messages in it, so this branch has to
    // free it too.
    if (data->error_count > 0 || data->output == nullptr) {
        for (int i = 0; i < data->error_count; ++i) {
            if (!error.empty()) error += "; ";
            error += data->errors[i].error ? data->errors[i].error : "error";
        }
        if (error.empty()) error = "no output";
        MOJOSHADER_freeParseData(data);
        return nullptr;
    }
    bool is_pixel = data->shader_type == MOJOSHADER_TYPE_PIXEL;
    if (is_pixel != pixel) {
        error = "wrong shader type";
        MOJOSHADER_freeParseData(data);
        return nullptr;
    }
    auto out = std::make_shared<ShaderTranslation>();
    out->pixel = pixel;
    out->major = data->major_ver;
    out->minor = data->minor_ver;
    out->serial = g_next_serial.fetch_add(1);
    std::string source = data->output;
    const std::string prefix = pixel ? "ps" : "vs";
    // GLSL 1.30 keeps every built-in the 1.20 output uses (compatibility profile) and adds
    // gl_ClipDistance, which the device's clip planes need.
    ReplaceFirst(source, "#version 120", "#version 130");
    if (!ReplaceFirst(source, "void main()", "void " + prefix + "_main()")) {
        error = "no entry point";
        MOJOSHADER_freeParseData(data);
        return nullptr;
    }
    // The emitter names the point-size output after a variable GLSL does not have.
    ReplaceAll(source, "gl_PointSize2", "gl_PointSize");
    if (!pixel && out->major < 2) FloorAddressWrites(source);
    CollectRuns(data, MOJOSHADER_UNIFORM_FLOAT, out->float_runs, out->float_overrides);
    CollectRuns(data, MOJOSHADER_UNIFORM_INT, out->int_runs, out->int_overrides);
    CollectRuns(data, MOJOSHADER_UNIFORM_BOOL, out->bool_runs, out->bool_overrides);
    // Read from the text and not summed from the runs, so the lengths match what the program
    // declares; an array that is not declared gives 0.
    out->float_slots = DeclaredLength(source, prefix + "_uniforms_vec4");
    out->int_slots = DeclaredLength(source, prefix + "_uniforms_ivec4");
    out->bool_slots = DeclaredLength(source, prefix + "_uniforms_bool");
    if (!pixel) {
        for (int i = 0; i < data->attribute_count; ++i) {
            const MOJOSHADER_attribute& a = data->attributes[i];
            if (!KnownUsage(a.usage)) continue;
            if (a.name) out->inputs.push_back(ShaderInput{a.name, static_cast<int>(a.usage), a.index});
        }
        for (int i = 0; i < data->output_count; ++i) {
            const MOJOSHADER_attribute& o = data->outputs[i];
            if (KnownUsage(o.usage) && o.usage == MOJOSHADER_USAGE_FOG && o.name) out->fog_output = o.name;
        }
    }
    for (int i = 0; i < data->sampler_count; ++i) {
        const MOJOSHADER_sampler& s = data->samplers[i];
        out->samplers.push_back(s.index);
        if (s.texbem) {
            // The emitter defines the matrix slot as a macro, so a line #define ps_s1_texbem
            // ps_uniforms_vec4[6] gives the pair (1, 6). A sampler whose macro is missing gets no
            // entry.
            std::string define = "#define ps_s" + std::to_string(s.index) + "_texbem ps_uniforms_vec4[";
            size_t at = source.find(define);
            if (at != std::string::npos) {
                out->texbem_slots.emplace_back(s.index, std::atoi(source.c_str() + at + define.size()));
            }
        }
    }
    // Moved only now, since the searches above still read the text.
    out->source = std::move(source);
    MOJOSHADER_freeParseData(data);
    return out;
}

}  // namespace platform::gfx::gl
