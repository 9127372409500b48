/*
 * Provides a Direct3D 9 device that logs what reaches it as a list of Call values, and the
 * Direct3D object that creates such devices from a described machine. The state, draw, clear, copy
 * and present hooks each build a Call, mostly from state_, and append it through Add under mutex_.
 * A draw also copies the vertices and indices it uses, so its record does not change with the
 * buffers. Clears and stretches are carried out on CPU pixels where the formats allow it, which
 * gives ReadSurface something to return.
 */
#include "platform/gfx/rec/recording_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>

#include "platform/gfx/core/caps.h"
#include "platform/gfx/core/pixel_convert.h"

namespace platform::gfx::rec {
namespace {

using core::StateCall;

const char* OpName(Op op) {
    // There is no default case, so a compiler with switch warnings on points out an Op that has no
    // name here. A value outside the enumeration ends at the question mark below.
    switch (op) {
        case Op::kSetRenderState:
            return "SetRenderState";
        case Op::kSetTextureStageState:
            return "SetTextureStageState";
        case Op::kSetSamplerState:
            return "SetSamplerState";
        case Op::kSetTexture:
            return "SetTexture";
        case Op::kSetTransform:
            return "SetTransform";
        case Op::kSetViewport:
            return "SetViewport";
        case Op::kSetMaterial:
            return "SetMaterial";
        case Op::kSetLight:
            return "SetLight";
        case Op::kLightEnable:
            return "LightEnable";
        case Op::kSetClipPlane:
            return "SetClipPlane";
        case Op::kSetFVF:
            return "SetFVF";
        case Op::kSetVertexDeclaration:
            return "SetVertexDeclaration";
        case Op::kSetVertexShader:
            return "SetVertexShader";
        case Op::kSetPixelShader:
            return "SetPixelShader";
        case Op::kSetVertexShaderConstantF:
            return "SetVertexShaderConstantF";
        case Op::kSetVertexShaderConstantI:
            return "SetVertexShaderConstantI";
        case Op::kSetVertexShaderConstantB:
            return "SetVertexShaderConstantB";
        case Op::kSetPixelShaderConstantF:
            return "SetPixelShaderConstantF";
        case Op::kSetPixelShaderConstantI:
            return "SetPixelShaderConstantI";
        case Op::kSetPixelShaderConstantB:
            return "SetPixelShaderConstantB";
        case Op::kSetStreamSource:
            return "SetStreamSource";
        case Op::kSetIndices:
            return "SetIndices";
        case Op::kSetRenderTarget:
            return "SetRenderTarget";
        case Op::kSetDepthStencilSurface:
            return "SetDepthStencilSurface";
        case Op::kSetSoftwareVertexProcessing:
            return "SetSoftwareVertexProcessing";
        case Op::kBeginScene:
            return "BeginScene";
        case Op::kEndScene:
            return "EndScene";
        case Op::kClear:
            return "Clear";
        case Op::kDraw:
            return "Draw";
        case Op::kPresent:
            return "Present";
        case Op::kSetGammaRamp:
            return "SetGammaRamp";
        case Op::kStretchRect:
            return "StretchRect";
        case Op::kReset:
            return "Reset";
    }
    return "?";
}

float ReadFloat(const uint8_t* p) {
    float f;
    // Vertex data carries no alignment promise, and memcpy also avoids reading bytes through a
    // float pointer.
    std::memcpy(&f, p, 4);
    return f;
}

}  // namespace

namespace {

struct Named {
    DWORD value;
    const char* name;
};
// The # operator takes the argument as spelled, before macro expansion, so the printed name stays
// the D3D identifier even where that identifier is itself a macro.
#define NAMED(x) \
    Named {      \
        x, #x    \
    }

// A state that is not listed, such as D3DRS_WRAP0, is still recorded; Call::Text just prints it as
// a hex number.
const Named kRenderStates[] = {
    NAMED(D3DRS_ZENABLE),
    NAMED(D3DRS_FILLMODE),
    NAMED(D3DRS_SHADEMODE),
    NAMED(D3DRS_ZWRITEENABLE),
    NAMED(D3DRS_ALPHATESTENABLE),
    NAMED(D3DRS_LASTPIXEL),
    NAMED(D3DRS_SRCBLEND),
    NAMED(D3DRS_DESTBLEND),
    NAMED(D3DRS_CULLMODE),
    NAMED(D3DRS_ZFUNC),
    NAMED(D3DRS_ALPHAREF),
    NAMED(D3DRS_ALPHAFUNC),
    NAMED(D3DRS_DITHERENABLE),
    NAMED(D3DRS_ALPHABLENDENABLE),
    NAMED(D3DRS_FOGENABLE),
    NAMED(D3DRS_SPECULARENABLE),
    NAMED(D3DRS_FOGCOLOR),
    NAMED(D3DRS_FOGTABLEMODE),
    NAMED(D3DRS_FOGSTART),
    NAMED(D3DRS_FOGEND),
    NAMED(D3DRS_FOGDENSITY),
    NAMED(D3DRS_RANGEFOGENABLE),
    NAMED(D3DRS_STENCILENABLE),
    NAMED(D3DRS_STENCILFAIL),
    NAMED(D3DRS_STENCILZFAIL),
    NAMED(D3DRS_STENCILPASS),
    NAMED(D3DRS_STENCILFUNC),
    NAMED(D3DRS_STENCILREF),
    NAMED(D3DRS_STENCILMASK),
    NAMED(D3DRS_STENCILWRITEMASK),
    NAMED(D3DRS_TEXTUREFACTOR),
    NAMED(D3DRS_CLIPPING),
    NAMED(D3DRS_LIGHTING),
    NAMED(D3DRS_AMBIENT),
    NAMED(D3DRS_FOGVERTEXMODE),
    NAMED(D3DRS_COLORVERTEX),
    NAMED(D3DRS_LOCALVIEWER),
    NAMED(D3DRS_NORMALIZENORMALS),
    NAMED(D3DRS_DIFFUSEMATERIALSOURCE),
    NAMED(D3DRS_SPECULARMATERIALSOURCE),
    NAMED(D3DRS_AMBIENTMATERIALSOURCE),
    NAMED(D3DRS_EMISSIVEMATERIALSOURCE),
    NAMED(D3DRS_VERTEXBLEND),
    NAMED(D3DRS_CLIPPLANEENABLE),
    NAMED(D3DRS_MULTISAMPLEANTIALIAS),
    NAMED(D3DRS_INDEXEDVERTEXBLENDENABLE),
    NAMED(D3DRS_COLORWRITEENABLE),
    NAMED(D3DRS_BLENDOP),
    NAMED(D3DRS_SCISSORTESTENABLE),
    NAMED(D3DRS_SLOPESCALEDEPTHBIAS),
    NAMED(D3DRS_ANTIALIASEDLINEENABLE),
    NAMED(D3DRS_DEPTHBIAS),
    NAMED(D3DRS_SEPARATEALPHABLENDENABLE),
    NAMED(D3DRS_SRCBLENDALPHA),
    NAMED(D3DRS_DESTBLENDALPHA),
    NAMED(D3DRS_BLENDOPALPHA),
};

// The bump-mapping states are not in this table and therefore print as numbers.
const Named kStageStates[] = {
    NAMED(D3DTSS_COLOROP),       NAMED(D3DTSS_COLORARG1),
    NAMED(D3DTSS_COLORARG2),     NAMED(D3DTSS_ALPHAOP),
    NAMED(D3DTSS_ALPHAARG1),     NAMED(D3DTSS_ALPHAARG2),
    NAMED(D3DTSS_TEXCOORDINDEX), NAMED(D3DTSS_TEXTURETRANSFORMFLAGS),
    NAMED(D3DTSS_COLORARG0),     NAMED(D3DTSS_ALPHAARG0),
    NAMED(D3DTSS_RESULTARG),     NAMED(D3DTSS_CONSTANT),
};

const Named kSamplerStates[] = {
    NAMED(D3DSAMP_ADDRESSU),      NAMED(D3DSAMP_ADDRESSV),      NAMED(D3DSAMP_ADDRESSW),
    NAMED(D3DSAMP_BORDERCOLOR),   NAMED(D3DSAMP_MAGFILTER),     NAMED(D3DSAMP_MINFILTER),
    NAMED(D3DSAMP_MIPFILTER),     NAMED(D3DSAMP_MIPMAPLODBIAS), NAMED(D3DSAMP_MAXMIPLEVEL),
    NAMED(D3DSAMP_MAXANISOTROPY),
};
#undef NAMED

// Taking the array by reference keeps its length N, so a table can grow without a separate count
// to update. A value that is not found gives null, which Call::Text takes as the signal to print
// the number.
template <size_t N>
const char* Lookup(const Named (&table)[N], DWORD value) {
    for (const Named& n : table) {
        if (n.value == value) return n.name;
    }
    return nullptr;
}

}  // namespace

const char* RenderStateName(DWORD state) {
    return Lookup(kRenderStates, state);
}

const char* StageStateName(DWORD type) {
    return Lookup(kStageStates, type);
}

const char* SamplerStateName(DWORD type) {
    return Lookup(kSamplerStates, type);
}

// Builds the readable form of a call: RenderState(D3DRS_LIGHTING, 0) becomes
// SetRenderState(D3DRS_LIGHTING, 0x0).
std::string Call::Text() const {
    std::ostringstream out;
    out << OpName(op) << "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out << ", ";
        const char* name = nullptr;
        // The state is argument 0 of a render state, but argument 1 of a stage or sampler state,
        // where argument 0 is the stage or sampler number.
        if (op == Op::kSetRenderState && i == 0) name = RenderStateName(args[i]);
        if (op == Op::kSetTextureStageState && i == 1) name = StageStateName(args[i]);
        if (op == Op::kSetSamplerState && i == 1) name = SamplerStateName(args[i]);
        if (name) {
            out << name;
        } else {
            // The stream goes back to decimal at once, because the vertex byte count further down
            // goes through the same stream.
            out << "0x" << std::hex << args[i] << std::dec;
        }
    }
    // The object prints as an address, so this text can differ from run to run and suits messages
    // better than stored expectations.
    if (object) out << (args.empty() ? "" : ", ") << object;
    for (float f : floats) out << ", " << f;
    if (draw) out << ", " << draw->vertex_bytes.size() << " vertex bytes";
    out << ")";
    return out.str();
}

// Floats compare exactly, with no tolerance, so a call that holds a NaN does not equal even its
// own copy.
bool Call::operator==(const Call& other) const {
    if (op != other.op || args != other.args || object != other.object || floats != other.floats)
        return false;
    // When at least one side has no draw record, the calls are equal only if both have none; past
    // this line both pointers can be dereferenced.
    if (!draw || !other.draw) return draw == other.draw;
    // Two draws match on vertex bytes, primitive type and primitive count. Layout, stride,
    // textures and raw index values take no part in the comparison.
    return draw->vertex_bytes == other.draw->vertex_bytes && draw->type == other.draw->type &&
           draw->primitive_count == other.draw->primitive_count;
}

// GoogleTest looks for a function of this name and signature to print a value, so a failed
// expectation shows the call as text.
void PrintTo(const Call& call, std::ostream* os) {
    *os << call.Text();
}

// This builder and the ones below must lay out their arguments exactly as OnStateCall does, or an
// expected call will not equal the recorded one.
Call RenderState(D3DRENDERSTATETYPE state, DWORD value) {
    return Call{Op::kSetRenderState, {state, value}, nullptr, {}, nullptr};
}
Call StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    return Call{Op::kSetTextureStageState, {stage, type, value}, nullptr, {}, nullptr};
}
Call SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    return Call{Op::kSetSamplerState, {sampler, type, value}, nullptr, {}, nullptr};
}
// The texture is compared by address only; nothing reads through the pointer.
Call TextureCall(DWORD stage, const void* texture) {
    return Call{Op::kSetTexture, {stage}, texture, {}, nullptr};
}
Call FvfCall(DWORD fvf) {
    return Call{Op::kSetFVF, {fvf}, nullptr, {}, nullptr};
}

// Decodes the copied bytes of a draw with the layout captured at the same time. Elements the
// layout lacks, or holds in a type not handled here, leave the DrawnVertex field at its initial
// value.
std::vector<DrawnVertex> DrawRecord::Vertices() const {
    std::vector<DrawnVertex> out;
    // A zero stride would keep the loop below at base 0 forever.
    if (stride == 0) return out;
    // A trailing partial vertex is dropped: 60 bytes at stride 24 give the vertices at 0 and 24,
    // since 48 + 24 goes past the end.
    for (size_t base = 0; base + stride <= vertex_bytes.size(); base += stride) {
        const uint8_t* v = vertex_bytes.data() + base;
        DrawnVertex d;
        for (const core::VertexAttribute& a : layout.attributes) {
            // Only stream 0 is copied by DoDraw, so elements of other streams have no bytes here.
            // An element that would reach past the stride is skipped, because it would read into
            // the next vertex or beyond the data.
            if (a.stream != 0 || a.offset + core::DeclTypeSize(a.type) > stride) continue;
            const uint8_t* p = v + a.offset;
            // D3DDECLTYPE_FLOAT1 to FLOAT4 are 0 to 3, so the type plus one is the component
            // count. Other types give 0, and the float loops below then read nothing.
            int floats = a.type <= D3DDECLTYPE_FLOAT4 ? a.type + 1 : 0;
            if (a.usage == D3DDECLUSAGE_POSITION || a.usage == D3DDECLUSAGE_POSITIONT) {
                // A three-float position fills x, y and z and leaves rhw alone; only a four-float
                // one reaches it.
                float* dst[4] = {&d.x, &d.y, &d.z, &d.rhw};
                for (int i = 0; i < floats; ++i) *dst[i] = ReadFloat(p + i * 4);
            } else if (a.usage == D3DDECLUSAGE_COLOR && a.type == D3DDECLTYPE_D3DCOLOR) {
                // Usage index 0 is the diffuse colour, and any other index lands in specular.
                std::memcpy(a.usage_index == 0 ? &d.diffuse : &d.specular, p, 4);
            } else if (a.usage == D3DDECLUSAGE_TEXCOORD && a.usage_index < 8) {
                for (int i = 0; i < floats; ++i) d.tex[a.usage_index][i] = ReadFloat(p + i * 4);
            }
        }
        out.push_back(d);
    }
    return out;
}

RecordingDevice::RecordingDevice(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& params,
                                 const D3DDISPLAYMODE& mode)
    : DeviceBase(caps, params, mode) {
    // A constructor cannot return a failure, so the result is kept for Ok(), which CreateDevice
    // tests before it hands the device out.
    ok_ = CreateSwapChainSurfaces();
}

// Rebuilds the device in a fixed order: state and old surfaces go first, then the new parameters
// are stored, and only then are the default state and the new surfaces made, since the depth
// default is taken from params_. On failure the caller's parameters stay as they were and no Reset
// call is logged.
HRESULT RecordingDevice::Reset(D3DPRESENT_PARAMETERS* params) {
    if (params == nullptr) return D3DERR_INVALIDCALL;
    ResetState();
    ReleaseSwapChainSurfaces();
    params_ = *params;
    // A zero size takes that of the display mode: 0 by 0 on a 1024 by 768 mode gives a 1024 by 768
    // back buffer. The resolved size is what gets logged and written back.
    if (params_.BackBufferWidth == 0) params_.BackBufferWidth = display_mode_.Width;
    if (params_.BackBufferHeight == 0) params_.BackBufferHeight = display_mode_.Height;
    SetDefaultState(state_, params_.EnableAutoDepthStencil != FALSE);
    if (!CreateSwapChainSurfaces()) return D3DERR_INVALIDCALL;
    *params = params_;
    Add(Call{Op::kReset, {params_.BackBufferWidth, params_.BackBufferHeight}, nullptr, {}, nullptr});
    return D3D_OK;
}

// Each recorded call passes through here, so the log keeps the order in which the calls took the
// lock.
void RecordingDevice::Add(Call call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<Call> RecordingDevice::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Keeps the recorded order, whatever the order of ops; an empty list of ops gives an empty result.
std::vector<Call> RecordingDevice::Calls(std::initializer_list<Op> ops) const {
    std::lock_guard lock(mutex_);
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (std::find(ops.begin(), ops.end(), c.op) != ops.end()) out.push_back(c);
    }
    return out;
}

// The records are shared and not copied, so a result obtained here stays valid after ClearCalls.
std::vector<std::shared_ptr<const DrawRecord>> RecordingDevice::Draws() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<const DrawRecord>> out;
    for (const Call& c : calls_) {
        if (c.draw) out.push_back(c.draw);
    }
    return out;
}

void RecordingDevice::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    // Reset together with the log, so the count and the recorded Present calls start again from
    // the same point.
    present_count_ = 0;
}

// The arguments only say which piece of state was set; the values are read back from state_, which
// must therefore hold them already. For stage and sampler states sub is the state type, and for
// shader constants it is the number of registers.
void RecordingDevice::OnStateCall(StateCall call, UINT index, UINT sub) {
    const core::DeviceState& s = state_;
    Call c;
    switch (call) {
        case StateCall::kRenderState:
            c = Call{Op::kSetRenderState, {index, s.render[index]}, nullptr, {}, nullptr};
            break;
        case StateCall::kTextureStageState:
            c = Call{Op::kSetTextureStageState, {index, sub, s.stage[index][sub]}, nullptr, {}, nullptr};
            break;
        case StateCall::kSamplerState:
            c = Call{Op::kSetSamplerState, {index, sub, s.sampler[index][sub]}, nullptr, {}, nullptr};
            break;
        case StateCall::kTexture:
            c = Call{Op::kSetTexture, {index}, s.textures[index], {}, nullptr};
            break;
        case StateCall::kTransform: {
            // The matrix is sixteen contiguous floats, recorded row by row.
            const float* m = &s.transforms[index].m[0][0];
            c = Call{Op::kSetTransform, {index}, nullptr, std::vector<float>(m, m + 16), nullptr};
            break;
        }
        case StateCall::kViewport:
            c = Call{Op::kSetViewport,
                     {s.viewport.X, s.viewport.Y, s.viewport.Width, s.viewport.Height},
                     nullptr,
                     {s.viewport.MinZ, s.viewport.MaxZ},
                     nullptr};
            break;
        case StateCall::kMaterial: {
            // D3DMATERIAL9 is four colours of four floats followed by Power, so 17 floats from
            // Diffuse.r cover the whole structure.
            const float* m = &s.material.Diffuse.r;
            c = Call{Op::kSetMaterial, {}, nullptr, std::vector<float>(m, m + 17), nullptr};
            break;
        }
        case StateCall::kLight: {
            // Only the type, the diffuse and specular colours and the direction are recorded. A
            // change to position, range or attenuation alone gives a call equal to the one before
            // it.
            const D3DLIGHT9& l = s.lights.at(index).light;
            c = Call{Op::kSetLight,
                     {index, l.Type},
                     nullptr,
                     {l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a, l.Specular.r, l.Specular.g,
                      l.Specular.b, l.Specular.a, l.Direction.x, l.Direction.y, l.Direction.z},
                     nullptr};
            break;
        }
        case StateCall::kLightEnable:
            c = Call{Op::kLightEnable, {index, s.lights.at(index).enabled ? 1u : 0u}, nullptr, {}, nullptr};
            break;
        case StateCall::kClipPlane:
            c = Call{Op::kSetClipPlane,
                     {index},
                     nullptr,
                     std::vector<float>(s.clip_planes[index].begin(), s.clip_planes[index].end()),
                     nullptr};
            break;
        case StateCall::kFvf:
            c = Call{Op::kSetFVF, {s.fvf}, nullptr, {}, nullptr};
            break;
        case StateCall::kVertexDeclaration:
            c = Call{Op::kSetVertexDeclaration, {}, s.declaration, {}, nullptr};
            break;
        case StateCall::kVertexShader:
            c = Call{Op::kSetVertexShader, {}, s.vertex_shader, {}, nullptr};
            break;
        case StateCall::kPixelShader:
            c = Call{Op::kSetPixelShader, {}, s.pixel_shader, {}, nullptr};
            break;
        case StateCall::kVertexShaderConstantF:
            // Each register is four floats in the flat array: index 4 with sub 2 copies elements
            // 16 to 23.
            c = Call{
                Op::kSetVertexShaderConstantF,
                {index, sub},
                nullptr,
                std::vector<float>(s.vs_float.begin() + index * 4, s.vs_float.begin() + (index + sub) * 4),
                nullptr};
            break;
        case StateCall::kPixelShaderConstantF:
            c = Call{
                Op::kSetPixelShaderConstantF,
                {index, sub},
                nullptr,
                std::vector<float>(s.ps_float.begin() + index * 4, s.ps_float.begin() + (index + sub) * 4),
                nullptr};
            break;
        // The integer and boolean constants of both shader kinds share one branch, because they
        // differ only in the store, the Op and the number of values per register.
        case StateCall::kVertexShaderConstantI:
        case StateCall::kVertexShaderConstantB:
        case StateCall::kPixelShaderConstantI:
        case StateCall::kPixelShaderConstantB: {
            const bool vs =
                call == StateCall::kVertexShaderConstantI || call == StateCall::kVertexShaderConstantB;
            const bool ints =
                call == StateCall::kVertexShaderConstantI || call == StateCall::kPixelShaderConstantI;
            const auto& store = ints ? (vs ? s.vs_int : s.ps_int) : (vs ? s.vs_bool : s.ps_bool);
            // An integer register has four values and a boolean one has a single value, so index 2
            // with sub 1 reads elements 8 to 11 for integers but only element 2 for booleans.
            UINT per = ints ? 4 : 1;
            Op op = vs ? (ints ? Op::kSetVertexShaderConstantI : Op::kSetVertexShaderConstantB)
                       : (ints ? Op::kSetPixelShaderConstantI : Op::kSetPixelShaderConstantB);
            c = Call{op, {index, sub}, nullptr, {}, nullptr};
            // The values follow index and sub in args. A negative integer shows up as its unsigned
            // 32-bit pattern, so -1 is recorded as 0xffffffff.
            for (UINT i = index * per; i < (index + sub) * per; ++i)
                c.args.push_back(static_cast<uint32_t>(store[i]));
            break;
        }
        case StateCall::kStreamSource:
            c = Call{Op::kSetStreamSource,
                     {index, s.streams[index].offset, s.streams[index].stride},
                     s.streams[index].buffer,
                     {},
                     nullptr};
            break;
        case StateCall::kIndices:
            c = Call{Op::kSetIndices, {}, s.indices, {}, nullptr};
            break;
        case StateCall::kRenderTarget:
            c = Call{Op::kSetRenderTarget, {index}, s.render_targets[index], {}, nullptr};
            break;
        case StateCall::kDepthStencil:
            c = Call{Op::kSetDepthStencilSurface, {}, s.depth_stencil, {}, nullptr};
            break;
        case StateCall::kSoftwareVertexProcessing:
            c = Call{Op::kSetSoftwareVertexProcessing,
                     {static_cast<uint32_t>(s.software_vertex_processing)},
                     nullptr,
                     {},
                     nullptr};
            break;
    }
    Add(std::move(c));
}

// Takes a self-contained snapshot of the draw. Indexed vertices are expanded, one copy per index,
// so a quad drawn with 6 indices at stride 24 stores 144 bytes even though it has only four
// distinct vertices. A draw that fails returns before Add and leaves no trace in the log.
HRESULT RecordingDevice::DoDraw(const core::DrawRequest& r) {
    auto record = std::make_shared<DrawRecord>();
    record->type = r.type;
    record->primitive_count = r.primitive_count;
    // With a declaration set, the layout describes the vertices and the FVF is recorded as 0.
    record->fvf = state_.declaration ? 0 : state_.fvf;
    record->user_pointer = r.up_vertices != nullptr;
    record->indexed = r.indexed;
    CurrentLayout(record->layout);
    for (UINT i = 0; i < 8; ++i) record->textures[i] = state_.textures[i];

    const uint8_t* vertices = nullptr;
    size_t vertex_limit = 0;  // bytes available from `vertices`
    UINT stride = 0;
    core::VertexBuffer* buffer = nullptr;
    if (r.up_vertices) {
        vertices = static_cast<const uint8_t*>(r.up_vertices);
        stride = r.up_stride;
        // User memory comes with no length, so this value switches off the range test in
        // copy_vertex; the caller has to supply enough vertices.
        vertex_limit = SIZE_MAX;
    } else {
        const core::StreamSlot& stream = state_.streams[0];
        buffer = stream.buffer;
        stride = stream.stride;
    }
    record->stride = stride;
    // Declared outside the block so that the buffer stays locked until the method returns, through
    // all the copying below.
    std::unique_lock<std::mutex> buffer_lock;
    if (buffer) {
        buffer_lock = std::unique_lock(buffer->Mutex());
        // Tested before the subtraction below, which would wrap round for an offset past the end.
        // An offset equal to the size passes and leaves a limit of 0.
        if (state_.streams[0].offset > buffer->Data().Size()) return D3DERR_INVALIDCALL;
        vertices = buffer->Data().Bytes() + state_.streams[0].offset;
        vertex_limit = buffer->Data().Size() - state_.streams[0].offset;
    }
    // Appends one vertex, or returns false when it does not fit entirely. At stride 20 with 100
    // bytes available, index 4 covers 80 to 100 and is taken, while index 5 fails. The index is
    // 64-bit so that the product with the stride does not wrap at 32 bits.
    auto copy_vertex = [&](uint64_t index) -> bool {
        uint64_t begin = index * stride;
        if (vertex_limit != SIZE_MAX && begin + stride > vertex_limit) return false;
        record->vertex_bytes.insert(record->vertex_bytes.end(), vertices + begin, vertices + begin + stride);
        return true;
    };
    if (!r.indexed) {
        // User-pointer draws begin at the first vertex they are given; start_vertex applies only
        // to a bound stream.
        UINT first = r.up_vertices ? 0 : r.start_vertex;
        for (UINT i = 0; i < r.vertex_count; ++i) {
            if (!copy_vertex(static_cast<uint64_t>(first) + i)) return D3DERR_INVALIDCALL;
        }
    } else {
        const uint8_t* index_bytes = nullptr;
        std::unique_lock<std::mutex> index_lock;
        if (r.up_indices) {
            index_bytes = static_cast<const uint8_t*>(r.up_indices);
        } else {
            // An indexed draw without user indices needs state_.indices set before it gets here.
            // This lock is held until all indices have been read, on top of the vertex buffer's
            // lock.
            index_lock = std::unique_lock(state_.indices->Mutex());
            index_bytes = state_.indices->Data().Bytes();
        }
        UINT size = r.index_format == D3DFMT_INDEX32 ? 4 : 2;
        for (UINT i = 0; i < r.vertex_count; ++i) {
            // Has to start at 0, because a 16-bit index overwrites only two of the four bytes.
            // They are the low ones on a little-endian machine, which this copy relies on.
            UINT index = 0;
            std::memcpy(&index, index_bytes + static_cast<size_t>(r.start_index + i) * size, size);
            // The raw index is kept, before the base vertex is added: index 5 with base 100
            // records 5 but copies vertex 105.
            record->indices.push_back(index);
            // Signed 64-bit arithmetic lets a negative base vertex work and makes a result below
            // zero visible to the test that follows. User indices get no base.
            int64_t vertex = static_cast<int64_t>(index) + (r.up_indices ? 0 : r.base_vertex);
            if (vertex < 0 || !copy_vertex(static_cast<uint64_t>(vertex))) return D3DERR_INVALIDCALL;
        }
    }
    Add(Call{Op::kDraw, {r.type, r.primitive_count}, nullptr, {}, std::move(record)});
    return D3D_OK;
}

// Logs the clear, then writes the colour into the CPU pixels of render target 0. Depth and stencil
// clears are logged only.
HRESULT RecordingDevice::DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                 DWORD stencil) {
    // The arguments are count, flags, colour and stencil, followed by four coordinates per
    // rectangle; z is the only float.
    Call call{Op::kClear, {count, flags, color, stencil}, nullptr, {z}, nullptr};
    for (DWORD i = 0; i < count; ++i) {
        call.args.insert(call.args.end(),
                         {static_cast<uint32_t>(rects[i].x1), static_cast<uint32_t>(rects[i].y1),
                          static_cast<uint32_t>(rects[i].x2), static_cast<uint32_t>(rects[i].y2)});
    }
    Add(std::move(call));
    core::Surface* target = state_.render_targets[0];
    if (!(flags & D3DCLEAR_TARGET) || target == nullptr) return D3D_OK;
    uint32_t packed = 0;
    UINT bytes = 0;
    // A format the colour cannot be packed into is no error: the clear is already logged, and the
    // pixels simply stay as they are.
    if (!core::PackArgb(target->Format(), color, packed, bytes)) return D3D_OK;
    // Taken before Pixels() is called and held while the rows are written, so the store is found
    // and changed under one lock.
    std::lock_guard lock(target->OwnerMutex());
    core::PixelStore* store = target->Pixels();
    if (store == nullptr) return D3D_OK;
    auto fill = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        const D3DVIEWPORT9& v = state_.viewport;
        // The rectangle is cut to the viewport and to the store: with a 640 by 480 viewport at the
        // origin, x from 600 to 700 becomes 600 to 640. Without overlap the start is not below the
        // end and the loops do nothing. The unsigned viewport fields are cast so that negative
        // rectangle corners compare correctly.
        x1 = std::max<LONG>(x1, static_cast<LONG>(v.X));
        y1 = std::max<LONG>(y1, static_cast<LONG>(v.Y));
        x2 = std::min<LONG>({x2, static_cast<LONG>(v.X + v.Width), static_cast<LONG>(store->width)});
        y2 = std::min<LONG>({y2, static_cast<LONG>(v.Y + v.Height), static_cast<LONG>(store->height)});
        for (LONG y = y1; y < y2; ++y) {
            uint8_t* row = store->bytes.data() + static_cast<size_t>(y) * store->pitch;
            for (LONG x = x1; x < x2; ++x) std::memcpy(row + static_cast<size_t>(x) * bytes, &packed, bytes);
        }
    };
    // No rectangles means the whole target, which fill still cuts to the viewport.
    if (count == 0) {
        fill(0, 0, static_cast<LONG>(store->width), static_cast<LONG>(store->height));
    } else {
        for (DWORD i = 0; i < count; ++i) fill(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    target->TouchOwner();
    return D3D_OK;
}

HRESULT RecordingDevice::DoPresent(const RECT* source, const RECT* dest) {
    Call call{Op::kPresent, {}, nullptr, {}, nullptr};
    // A null rectangle adds nothing, so four arguments stand for a source or a destination alone,
    // and eight for both.
    for (const RECT* r : {source, dest}) {
        if (r) {
            call.args.insert(call.args.end(),
                             {static_cast<uint32_t>(r->left), static_cast<uint32_t>(r->top),
                              static_cast<uint32_t>(r->right), static_cast<uint32_t>(r->bottom)});
        }
    }
    Add(std::move(call));
    ++present_count_;
    // The call is logged and counted even when present_result_ is a failure code.
    return present_result_;
}

HRESULT RecordingDevice::DoStretchRect(core::Surface* source, const RECT& s, core::Surface* dest,
                                       const RECT& d, D3DTEXTUREFILTERTYPE filter) {
    // The eight corner coordinates come first, source before destination, then the filter. Only
    // the destination surface is recorded as the object.
    Add(Call{Op::kStretchRect,
             {static_cast<uint32_t>(s.left), static_cast<uint32_t>(s.top), static_cast<uint32_t>(s.right),
              static_cast<uint32_t>(s.bottom), static_cast<uint32_t>(d.left), static_cast<uint32_t>(d.top),
              static_cast<uint32_t>(d.right), static_cast<uint32_t>(d.bottom), filter},
             dest,
             {},
             nullptr});
    // Copies with point sampling when both sides hold the same format on the CPU.
    if (source->Format() != dest->Format() || D3DFormatIsCompressed(source->Format())) return D3D_OK;
    std::vector<uint8_t> pixels;
    // The source is copied out and its lock released before the destination is locked. The two
    // locks are never held together here, even if both surfaces have the same owner, and an
    // overlapping copy reads pixels that are not yet overwritten.
    if (!ReadSurface(source, pixels)) return D3D_OK;
    UINT bpp = D3DFormatBytesPerPixel(source->Format());
    // Has to equal the row size ReadSurface packs with, since the rows are addressed by it below.
    UINT src_pitch = source->Width() * bpp;
    std::lock_guard lock(dest->OwnerMutex());
    core::PixelStore* store = dest->Pixels();
    if (store == nullptr) return D3D_OK;
    LONG dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
    // An empty destination skips the loops, so the divisions by dh and dw do not meet zero.
    // Nothing is clipped, so both rectangles must lie inside their surfaces.
    for (LONG y = 0; y < dh; ++y) {
        // Integer division picks the source row: when 4 rows are stretched to 8, destination row 5
        // reads 5 * 4 / 8 = 2. Enlarging repeats rows and shrinking skips some; the columns work
        // the same way.
        LONG sy = s.top + y * sh / dh;
        for (LONG x = 0; x < dw; ++x) {
            LONG sx = s.left + x * sw / dw;
            std::memcpy(store->bytes.data() + static_cast<size_t>(d.top + y) * store->pitch +
                            static_cast<size_t>(d.left + x) * bpp,
                        pixels.data() + static_cast<size_t>(sy) * src_pitch + static_cast<size_t>(sx) * bpp,
                        bpp);
        }
    }
    dest->TouchOwner();
    return D3D_OK;
}

// Copies the surface out row by row without the padding a store's pitch may include. It returns
// false, with out untouched, when the surface has no CPU pixels.
bool RecordingDevice::ReadSurface(core::Surface* surface, std::vector<uint8_t>& out) {
    std::lock_guard lock(surface->OwnerMutex());
    core::PixelStore* store = surface->Pixels();
    if (store == nullptr) return false;
    // The row size comes from the format and the loop count from the store's own row count, so
    // block-compressed formats need no case of their own.
    UINT row = D3DFormatRowPitch(surface->Format(), store->width);
    out.resize(static_cast<size_t>(row) * store->rows);
    for (UINT y = 0; y < store->rows; ++y) {
        std::memcpy(out.data() + static_cast<size_t>(y) * row,
                    store->bytes.data() + static_cast<size_t>(y) * store->pitch, row);
    }
    return true;
}

void RecordingDevice::OnSceneCall(bool begin) {
    Add(Call{begin ? Op::kBeginScene : Op::kEndScene, {}, nullptr, {}, nullptr});
}

void RecordingDevice::OnGammaRamp() {
    Call call{Op::kSetGammaRamp, {}, nullptr, {}, nullptr};
    // Only the red ramp is recorded, so a change to green or blue alone does not show in the log.
    for (int i = 0; i < 256; ++i) call.args.push_back(gamma_.red[i]);
    Add(std::move(call));
}

// Describes a machine with a single adapter and four 60 Hz modes, all D3DFMT_X8R8G8B8. Fields not
// set here keep the defaults of AdapterDescription.
MachineDescription DefaultMachine() {
    AdapterDescription adapter;
    std::snprintf(adapter.identifier.Description, sizeof adapter.identifier.Description, "%s",
                  "Recording adapter");
    std::snprintf(adapter.identifier.Driver, sizeof adapter.identifier.Driver, "%s", "recording");
    static constexpr UINT kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    for (const auto& size : kSizes)
        adapter.modes.push_back(D3DDISPLAYMODE{size[0], size[1], 60, D3DFMT_X8R8G8B8});
    adapter.caps = core::DefaultCaps();
    MachineDescription machine;
    machine.adapters.push_back(adapter);
    return machine;
}

RecordingDirect3D::RecordingDirect3D(MachineDescription machine,
                                     std::function<void(RecordingDevice*)> on_device)
    : machine_(std::move(machine)), on_device_(std::move(on_device)) {}

ULONG RecordingDirect3D::Release() {
    // The count is copied to a local because refs_ no longer exists once the object has deleted
    // itself. For the same reason the object has to be created with new.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

// Null covers both an adapter index out of range and a device type the adapter does not list, so
// callers cannot tell the two apart. The pointer leads into machine_ and is good only while its
// adapter list stays unchanged.
const AdapterDescription* RecordingDirect3D::Adapter(UINT adapter, D3DDEVTYPE type) const {
    if (adapter >= machine_.adapters.size()) return nullptr;
    const AdapterDescription& a = machine_.adapters[adapter];
    if (std::find(a.device_types.begin(), a.device_types.end(), type) == a.device_types.end()) return nullptr;
    return &a;
}

UINT RecordingDirect3D::GetAdapterCount() {
    return static_cast<UINT>(machine_.adapters.size());
}

HRESULT RecordingDirect3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) {
    if (identifier == nullptr || adapter >= machine_.adapters.size()) return D3DERR_INVALIDCALL;
    *identifier = machine_.adapters[adapter].identifier;
    return D3D_OK;
}

UINT RecordingDirect3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
    if (adapter >= machine_.adapters.size()) return 0;
    const auto& modes = machine_.adapters[adapter].modes;
    // Has to filter exactly as EnumAdapterModes does, so that each mode number below this count
    // can be enumerated.
    return static_cast<UINT>(std::count_if(modes.begin(), modes.end(),
                                           [&](const D3DDISPLAYMODE& m) { return m.Format == format; }));
}

HRESULT RecordingDirect3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) {
    if (out == nullptr || adapter >= machine_.adapters.size()) return D3DERR_INVALIDCALL;
    for (const D3DDISPLAYMODE& m : machine_.adapters[adapter].modes) {
        if (m.Format != format) continue;
        // Counts down over the matching modes only. On the default machine mode 2 passes 640 by
        // 480 and 800 by 600 and returns 1024 by 768; a number past the last match falls out of
        // the loop and fails.
        if (mode-- == 0) {
            *out = m;
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT RecordingDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (mode == nullptr || adapter >= machine_.adapters.size()) return D3DERR_INVALIDCALL;
    *mode = machine_.adapters[adapter].desktop;
    return D3D_OK;
}

// Needs three things at once: a mode in the adapter format, a listed back buffer format, and the
// same bit depth for both. The windowed flag is not looked at.
HRESULT RecordingDirect3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                                           D3DFORMAT back_buffer_format, BOOL) {
    const AdapterDescription* a = Adapter(adapter, type);
    if (a == nullptr) return D3DERR_NOTAVAILABLE;
    bool adapter_ok = std::any_of(a->modes.begin(), a->modes.end(),
                                  [&](const D3DDISPLAYMODE& m) { return m.Format == adapter_format; });
    bool buffer_ok = std::find(a->back_buffer_formats.begin(), a->back_buffer_formats.end(),
                               back_buffer_format) != a->back_buffer_formats.end();
    bool same_depth = core::DisplayFormatBits(adapter_format) == core::DisplayFormatBits(back_buffer_format);
    return adapter_ok && buffer_ok && same_depth ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD usage,
                                             D3DRESOURCETYPE, D3DFORMAT format) {
    const AdapterDescription* a = Adapter(adapter, type);
    if (a == nullptr) return D3DERR_NOTAVAILABLE;
    // Depth usage is tested first and answered from the adapter's own list, while render targets
    // and plain textures go by the core format tables, which are the same for each adapter.
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
        return std::find(a->depth_formats.begin(), a->depth_formats.end(), format) != a->depth_formats.end()
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }
    if (usage & D3DUSAGE_RENDERTARGET)
        return core::IsRenderTargetFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    return core::IsSampledFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL,
                                                      D3DMULTISAMPLE_TYPE multisample,
                                                      DWORD* quality_levels) {
    const AdapterDescription* a = Adapter(adapter, type);
    if (a == nullptr) return D3DERR_NOTAVAILABLE;
    if (std::find(a->multisample_types.begin(), a->multisample_types.end(), multisample) ==
        a->multisample_types.end()) {
        return D3DERR_NOTAVAILABLE;
    }
    // Written only on success, and the pointer may be null when the caller does not want the
    // figure.
    if (quality_levels) *quality_levels = a->multisample_quality_levels;
    return D3D_OK;
}

// The answer depends on the depth format alone; the adapter and render target formats are ignored.
HRESULT RecordingDirect3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT,
                                                  D3DFORMAT depth_format) {
    const AdapterDescription* a = Adapter(adapter, type);
    if (a == nullptr) return D3DERR_NOTAVAILABLE;
    return std::find(a->depth_formats.begin(), a->depth_formats.end(), depth_format) != a->depth_formats.end()
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
    const AdapterDescription* a = Adapter(adapter, type);
    if (caps == nullptr) return D3DERR_INVALIDCALL;
    if (a == nullptr) return D3DERR_NOTAVAILABLE;
    *caps = a->caps;
    // The type and ordinal are filled in from the request, so one caps description serves each
    // device type the adapter lists.
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
}

HRESULT RecordingDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window,
                                        DWORD behaviour_flags, D3DPRESENT_PARAMETERS* params,
                                        IDirect3DDevice9** device) {
    if (params == nullptr || device == nullptr) return D3DERR_INVALIDCALL;
    *device = nullptr;
    // Noted before the adapter is looked up, so failed attempts appear as well, with the
    // parameters as the caller passed them.
    creations_.push_back(Creation{adapter, type, focus_window, behaviour_flags, *params});
    const AdapterDescription* a = Adapter(adapter, type);
    if (a == nullptr) return D3DERR_NOTAVAILABLE;
    if (FAILED(a->create_result)) return a->create_result;
    // A type listed here can still be reported as available by the Check methods and yet fail at
    // creation, which exercises a caller's fallback to another device type.
    if (std::find(a->failing_device_types.begin(), a->failing_device_types.end(), type) !=
        a->failing_device_types.end()) {
        return D3DERR_NOTAVAILABLE;
    }
    // The defaults go into a copy, so the caller's parameters change only when the device has been
    // made.
    D3DPRESENT_PARAMETERS p = *params;
    if (p.BackBufferWidth == 0) p.BackBufferWidth = a->desktop.Width;
    if (p.BackBufferHeight == 0) p.BackBufferHeight = a->desktop.Height;
    if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = a->desktop.Format;
    D3DCAPS9 caps = a->caps;
    caps.DeviceType = type;
    caps.AdapterOrdinal = adapter;
    auto* made = new RecordingDevice(caps, p, a->desktop);
    if (!made->Ok()) {
        // The device is reference counted, so it is given up through Release and not deleted
        // directly.
        made->Release();
        return E_OUTOFMEMORY;
    }
    *params = p;
    // Runs before the caller receives the pointer, so the callback sees the device ahead of any
    // call the caller makes on it. An empty callback is skipped.
    if (on_device_) on_device_(made);
    *device = made;
    return D3D_OK;
}

}  // namespace platform::gfx::rec
