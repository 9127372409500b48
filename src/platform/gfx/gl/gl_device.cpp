#include "platform/gfx/gl/gl_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gfx/gl/gl_driver_scope.h"
#include "platform/gfx/gl/gl_window.h"

namespace platform::gfx::gl {
namespace {

constexpr UINT kStreamVertexBytes = 4 << 20;
constexpr UINT kStreamIndexBytes = 1 << 20;

float AsFloat(DWORD bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

GLenum CompareFunc(DWORD f) {
    switch (f) {
        case D3DCMP_NEVER:
            return GL_NEVER;
        case D3DCMP_LESS:
            return GL_LESS;
        case D3DCMP_EQUAL:
            return GL_EQUAL;
        case D3DCMP_LESSEQUAL:
            return GL_LEQUAL;
        case D3DCMP_GREATER:
            return GL_GREATER;
        case D3DCMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

GLenum BlendFactor(DWORD b, bool source) {
    switch (b) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_ONE:
            return GL_ONE;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        // The "both" factors set the destination from the source's choice.
        case D3DBLEND_BOTHSRCALPHA:
            return source ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_BOTHINVSRCALPHA:
            return source ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
        case D3DBLEND_BLENDFACTOR:
            return GL_CONSTANT_COLOR;
        case D3DBLEND_INVBLENDFACTOR:
            return GL_ONE_MINUS_CONSTANT_COLOR;
        default:
            return source ? GL_ONE : GL_ZERO;
    }
}

GLenum BlendEquation(DWORD op) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN:
            return GL_MIN;
        case D3DBLENDOP_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

GLenum StencilOp(DWORD op) {
    switch (op) {
        case D3DSTENCILOP_ZERO:
            return GL_ZERO;
        case D3DSTENCILOP_REPLACE:
            return GL_REPLACE;
        case D3DSTENCILOP_INCRSAT:
            return GL_INCR;
        case D3DSTENCILOP_DECRSAT:
            return GL_DECR;
        case D3DSTENCILOP_INVERT:
            return GL_INVERT;
        case D3DSTENCILOP_INCR:
            return GL_INCR_WRAP;
        case D3DSTENCILOP_DECR:
            return GL_DECR_WRAP;
        default:
            return GL_KEEP;
    }
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE type) {
    switch (type) {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN:
            return GL_TRIANGLE_FAN;
        default:
            return GL_TRIANGLES;
    }
}

GLint AttributeLocationOf(const core::VertexAttribute& a) {
    switch (a.usage) {
        case D3DDECLUSAGE_POSITION:
        case D3DDECLUSAGE_POSITIONT:
            return a.usage_index == 0 ? static_cast<GLint>(kAttrPosition) : -1;
        case D3DDECLUSAGE_COLOR:
            return a.usage_index == 0   ? static_cast<GLint>(kAttrDiffuse)
                   : a.usage_index == 1 ? static_cast<GLint>(kAttrSpecular)
                                        : -1;
        case D3DDECLUSAGE_NORMAL:
            return a.usage_index == 0 ? static_cast<GLint>(kAttrNormal) : -1;
        case D3DDECLUSAGE_BLENDWEIGHT:
            return static_cast<GLint>(kAttrBlendWeight);
        case D3DDECLUSAGE_BLENDINDICES:
            return static_cast<GLint>(kAttrBlendIndices);
        case D3DDECLUSAGE_TEXCOORD:
            return a.usage_index < 8 ? static_cast<GLint>(kAttrTexCoord0 + a.usage_index) : -1;
        default:
            return -1;
    }
}

void AttributePointer(GLuint location, uint8_t type, GLsizei stride, const void* pointer) {
    switch (type) {
        case D3DDECLTYPE_FLOAT1:
        case D3DDECLTYPE_FLOAT2:
        case D3DDECLTYPE_FLOAT3:
        case D3DDECLTYPE_FLOAT4:
            glVertexAttribPointer(location, type + 1, GL_FLOAT, GL_FALSE, stride, pointer);
            break;
        case D3DDECLTYPE_D3DCOLOR:
            // B, G, R, A in memory.
            glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
            break;
        case D3DDECLTYPE_UBYTE4:
            glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, pointer);
            break;
        case D3DDECLTYPE_UBYTE4N:
            glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, pointer);
            break;
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_SHORT4:
            glVertexAttribPointer(location, type == D3DDECLTYPE_SHORT2 ? 2 : 4, GL_SHORT, GL_FALSE, stride,
                                  pointer);
            break;
        case D3DDECLTYPE_SHORT2N:
        case D3DDECLTYPE_SHORT4N:
            glVertexAttribPointer(location, type == D3DDECLTYPE_SHORT2N ? 2 : 4, GL_SHORT, GL_TRUE, stride,
                                  pointer);
            break;
        case D3DDECLTYPE_USHORT2N:
        case D3DDECLTYPE_USHORT4N:
            glVertexAttribPointer(location, type == D3DDECLTYPE_USHORT2N ? 2 : 4, GL_UNSIGNED_SHORT, GL_TRUE,
                                  stride, pointer);
            break;
        case D3DDECLTYPE_FLOAT16_2:
        case D3DDECLTYPE_FLOAT16_4:
            glVertexAttribPointer(location, type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4, GL_HALF_FLOAT, GL_FALSE,
                                  stride, pointer);
            break;
        case D3DDECLTYPE_UDEC3:
            glVertexAttribPointer(location, 4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE, stride, pointer);
            break;
        case D3DDECLTYPE_DEC3N:
            glVertexAttribPointer(location, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, pointer);
            break;
        default:
            break;
    }
}

int FloatCount(uint8_t type) {
    return type <= D3DDECLTYPE_FLOAT4 ? type + 1 : 0;
}

bool StageReadsTexture(const std::array<DWORD, D3DTSS_STATE_COUNT>& s) {
    auto reads = [](DWORD op, DWORD a0, DWORD a1, DWORD a2) {
        if (op == D3DTOP_DISABLE) return false;
        if (op == D3DTOP_BLENDTEXTUREALPHA || op == D3DTOP_BLENDTEXTUREALPHAPM) return true;
        auto is_tex = [](DWORD a) { return (a & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
        bool uses0 = op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP;
        bool uses2 = op != D3DTOP_SELECTARG1;
        bool uses1 = op != D3DTOP_SELECTARG2;
        return (uses0 && is_tex(a0)) || (uses1 && is_tex(a1)) || (uses2 && is_tex(a2));
    };
    return reads(s[D3DTSS_COLOROP], s[D3DTSS_COLORARG0], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2]) ||
           reads(s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG0], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2]);
}

void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    out = r;
}

void ColorToFloats(D3DCOLOR c, float out[4]) {
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

}  // namespace

void GlTexture::DeleteGl() {
    if (name) glDeleteTextures(1, &name);
    name = 0;
}
void GlRenderbuffer::DeleteGl() {
    if (name) glDeleteRenderbuffers(1, &name);
    name = 0;
}
void GlBuffer::DeleteGl() {
    if (name) glDeleteBuffers(1, &name);
    name = 0;
}

namespace {

// The live devices, for the window module's notice that a window goes.
std::mutex g_devices_mutex;
std::vector<GlDevice*>& LiveDevices() {
    static std::vector<GlDevice*> devices;
    return devices;
}

}  // namespace

void LeaveSdlWindow(SDL_Window* window) {
    std::vector<GlDevice*> devices;
    {
        std::lock_guard lock(g_devices_mutex);
        devices = LiveDevices();
    }
    for (GlDevice* device : devices) device->LeaveWindow(window);
}

GlDevice::GlDevice(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& mode)
    : DeviceBase(caps, params, mode) {
    std::lock_guard lock(g_devices_mutex);
    LiveDevices().push_back(this);
}

void GlDevice::LeaveWindow(SDL_Window* window) {
    if (window == nullptr || window != window_ || own_window_ || !OnOwnerThread()) return;
    if (context_ != nullptr) {
        MakeCurrent();
        FlushBatch();
    }
    PrepareSdlGlAttributes();
    SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (hidden != nullptr && (context_ == nullptr || SDL_GL_MakeCurrent(hidden, context_) == 0)) {
        window_ = hidden;
        own_window_ = true;
        return;
    }
    std::fprintf(stderr, "gfx: the device's window goes and no other could be had: %s\n", SDL_GetError());
    if (hidden != nullptr) SDL_DestroyWindow(hidden);
    // Without a window the context cannot be made current again: the device only deletes it.
    if (context_ != nullptr) SDL_GL_MakeCurrent(window_, nullptr);
    window_ = nullptr;
}

GlDevice* GlDevice::Create(const D3DCAPS9& caps, D3DPRESENT_PARAMETERS& params, const D3DDISPLAYMODE& mode,
                           HWND window, HRESULT& result) {
    auto* device = new GlDevice(caps, params, mode);
    if (!device->Init(window)) {
        device->Release();
        result = D3DERR_NOTAVAILABLE;
        return nullptr;
    }
    params = device->params_;
    result = D3D_OK;
    return device;
}

bool GlDevice::Init(HWND window) {
    window_ = LookUpSdlWindow(window);
    if (window_ == nullptr) {
        PrepareSdlGlAttributes();
        int w = params_.BackBufferWidth ? static_cast<int>(params_.BackBufferWidth) : 640;
        int h = params_.BackBufferHeight ? static_cast<int>(params_.BackBufferHeight) : 480;
        window_ = SDL_CreateWindow("", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            std::fprintf(stderr, "gfx: no window for the device: %s\n", SDL_GetError());
            return false;
        }
        own_window_ = true;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        std::fprintf(stderr, "gfx: no GL context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (epoxy_gl_version() < 32 ||
        (epoxy_gl_version() < 33 && !epoxy_has_gl_extension("GL_ARB_sampler_objects"))) {
        std::fprintf(stderr, "gfx: OpenGL 3.3 (or 3.2 with sampler objects) is needed, found %d\n",
                     epoxy_gl_version());
        return false;
    }
    s3tc_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    if (params_.BackBufferWidth == 0 || params_.BackBufferHeight == 0) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        params_.BackBufferWidth = std::max(1, w);
        params_.BackBufferHeight = std::max(1, h);
    }
    SDL_GL_SetSwapInterval(params_.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenFramebuffers(1, &draw_fbo_);
    glGenFramebuffers(1, &read_fbo_);
    glGenFramebuffers(1, &blit_fbo_);
    glGenBuffers(1, &stream_vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, stream_vbo_);
    glBufferData(GL_ARRAY_BUFFER, kStreamVertexBytes, nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &stream_ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, kStreamIndexBytes, nullptr, GL_STREAM_DRAW);
    glGenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    for (GLuint i = 0; i < samplers_.size(); ++i) glBindSampler(i, samplers_[i]);
    glGenTextures(1, &ramp_texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glFrontFace(GL_CCW);
    return CreateSwapChainSurfaces();
}

GlDevice::~GlDevice() {
    {
        std::lock_guard lock(g_devices_mutex);
        auto& devices = LiveDevices();
        devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    }
    batch_.active = false;
    if (context_ && window_ == nullptr) {
        SDL_GL_DeleteContext(context_);
    } else if (context_) {
        MakeCurrent();
        CollectGarbage();
        programs_.DeleteAll();
        if (present_program_) glDeleteProgram(present_program_);
        glDeleteTextures(1, &ramp_texture_);
        glDeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
        glDeleteBuffers(1, &stream_vbo_);
        glDeleteBuffers(1, &stream_ibo_);
        glDeleteFramebuffers(1, &draw_fbo_);
        glDeleteFramebuffers(1, &read_fbo_);
        glDeleteFramebuffers(1, &blit_fbo_);
        glDeleteVertexArrays(1, &vao_);
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (own_window_ && window_) SDL_DestroyWindow(window_);
}

void GlDevice::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

void GlDevice::CollectGarbage() {
    for (auto& object : link_->TakeRetired()) static_cast<GlObject*>(object.get())->DeleteGl();
}

HRESULT GlDevice::Reset(D3DPRESENT_PARAMETERS* params) {
    if (params == nullptr || !OnOwnerThread()) return D3DERR_INVALIDCALL;
    MakeCurrent();
    FlushBatch();
    ResetState();
    ReleaseSwapChainSurfaces();
    CollectGarbage();
    params_ = *params;
    if (params_.BackBufferWidth == 0 || params_.BackBufferHeight == 0) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        params_.BackBufferWidth = std::max(1, w);
        params_.BackBufferHeight = std::max(1, h);
    }
    SetDefaultState(state_, params_.EnableAutoDepthStencil != FALSE);
    SDL_GL_SetSwapInterval(params_.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    targets_dirty_ = state_dirty_ = key_dirty_ = true;
    sampler_dirty_ = 0xFFFF;
    ++transform_serial_;
    ++screen_serial_;
    ++factors_serial_;
    if (!CreateSwapChainSurfaces()) return D3DERR_OUTOFVIDEOMEMORY;
    *params = params_;
    return D3D_OK;
}

bool GlDevice::KeepsCpuCopy(DWORD usage, D3DPOOL) const {
    return (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) == 0;
}

void GlDevice::OnStateCall(core::StateCall call, UINT index, UINT sub) {
    using core::StateCall;
    switch (call) {
        case StateCall::kRenderState:
            state_dirty_ = true;
            switch (index) {
                case D3DRS_ALPHATESTENABLE:
                case D3DRS_ALPHAFUNC:
                case D3DRS_SHADEMODE:
                case D3DRS_SPECULARENABLE:
                    key_dirty_ = true;
                    break;
                case D3DRS_ALPHAREF:
                case D3DRS_TEXTUREFACTOR:
                    ++factors_serial_;
                    break;
                default:
                    break;
            }
            break;
        case StateCall::kTextureStageState:
            key_dirty_ = true;
            if (sub == D3DTSS_CONSTANT) ++factors_serial_;
            break;
        case StateCall::kSamplerState:
            sampler_dirty_ |= 1u << index;
            break;
        case StateCall::kTexture:
            key_dirty_ = true;
            break;
        case StateCall::kTransform:
            if (index == D3DTS_WORLD || index == D3DTS_VIEW || index == D3DTS_PROJECTION) ++transform_serial_;
            break;
        case StateCall::kViewport:
            state_dirty_ = true;
            ++screen_serial_;
            break;
        case StateCall::kFvf:
        case StateCall::kVertexDeclaration:
            key_dirty_ = true;
            break;
        case StateCall::kRenderTarget:
        case StateCall::kDepthStencil:
            targets_dirty_ = true;
            state_dirty_ = true;
            ++screen_serial_;
            break;
        default:
            break;
    }
}

bool GlDevice::ApplyState() {
    if (!state_dirty_) return true;
    state_dirty_ = false;
    const auto& r = state_.render;
    const D3DVIEWPORT9& v = state_.viewport;
    glViewport(static_cast<GLint>(v.X), static_cast<GLint>(v.Y), static_cast<GLsizei>(v.Width),
               static_cast<GLsizei>(v.Height));
    glDepthRange(v.MinZ, v.MaxZ);

    if (r[D3DRS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        GLenum src = BlendFactor(r[D3DRS_SRCBLEND], true);
        GLenum dst = BlendFactor(r[D3DRS_DESTBLEND], false);
        if (r[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA || r[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
            dst = BlendFactor(r[D3DRS_SRCBLEND], false);
        }
        if (r[D3DRS_SEPARATEALPHABLENDENABLE]) {
            glBlendFuncSeparate(src, dst, BlendFactor(r[D3DRS_SRCBLENDALPHA], true),
                                BlendFactor(r[D3DRS_DESTBLENDALPHA], false));
            glBlendEquationSeparate(BlendEquation(r[D3DRS_BLENDOP]), BlendEquation(r[D3DRS_BLENDOPALPHA]));
        } else {
            glBlendFunc(src, dst);
            glBlendEquation(BlendEquation(r[D3DRS_BLENDOP]));
        }
        float factor[4];
        ColorToFloats(r[D3DRS_BLENDFACTOR], factor);
        glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    } else {
        glDisable(GL_BLEND);
    }

    bool depth = r[D3DRS_ZENABLE] != D3DZB_FALSE && state_.depth_stencil != nullptr;
    if (depth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(r[D3DRS_ZFUNC]));
        glDepthMask(r[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    float bias = AsFloat(r[D3DRS_DEPTHBIAS]), slope = AsFloat(r[D3DRS_SLOPESCALEDEPTHBIAS]);
    if (bias != 0.0f || slope != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(slope, bias * 16777215.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Rows are in Direct3D order, which makes Direct3D's clockwise GL's counter-clockwise.
    switch (r[D3DRS_CULLMODE]) {
        case D3DCULL_CW:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case D3DCULL_CCW:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        default:
            glDisable(GL_CULL_FACE);
            break;
    }
    glPolygonMode(GL_FRONT_AND_BACK, r[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                                     : r[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                              : GL_FILL);
    DWORD mask = r[D3DRS_COLORWRITEENABLE];
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);

    if (r[D3DRS_STENCILENABLE] && state_.depth_stencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(r[D3DRS_STENCILWRITEMASK]);
        glStencilFuncSeparate(GL_FRONT, CompareFunc(r[D3DRS_STENCILFUNC]),
                              static_cast<GLint>(r[D3DRS_STENCILREF]), r[D3DRS_STENCILMASK]);
        glStencilOpSeparate(GL_FRONT, StencilOp(r[D3DRS_STENCILFAIL]), StencilOp(r[D3DRS_STENCILZFAIL]),
                            StencilOp(r[D3DRS_STENCILPASS]));
        bool two = r[D3DRS_TWOSIDEDSTENCILMODE] != 0;
        glStencilFuncSeparate(GL_BACK, CompareFunc(r[two ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC]),
                              static_cast<GLint>(r[D3DRS_STENCILREF]), r[D3DRS_STENCILMASK]);
        glStencilOpSeparate(GL_BACK, StencilOp(r[two ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL]),
                            StencilOp(r[two ? D3DRS_CCW_STENCILZFAIL : D3DRS_STENCILZFAIL]),
                            StencilOp(r[two ? D3DRS_CCW_STENCILPASS : D3DRS_STENCILPASS]));
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    return true;
}

void GlDevice::ApplySamplers(UINT used_stages) {
    for (UINT i = 0; i < used_stages; ++i) {
        if ((sampler_dirty_ & (1u << i)) == 0) continue;
        sampler_dirty_ &= ~(1u << i);
        const auto& s = state_.sampler[i];
        GLuint sampler = samplers_[i];
        DWORD min = s[D3DSAMP_MINFILTER], mip = s[D3DSAMP_MIPFILTER];
        bool min_linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
        GLenum min_filter = min_linear ? GL_LINEAR : GL_NEAREST;
        if (mip == D3DTEXF_POINT)
            min_filter = min_linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        if (mip >= D3DTEXF_LINEAR)
            min_filter = min_linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min_filter));
        DWORD mag = s[D3DSAMP_MAGFILTER];
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                            mag == D3DTEXF_POINT || mag == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR);
        auto wrap = [](DWORD a) -> GLint {
            switch (a) {
                case D3DTADDRESS_MIRROR:
                    return GL_MIRRORED_REPEAT;
                case D3DTADDRESS_CLAMP:
                    return GL_CLAMP_TO_EDGE;
                case D3DTADDRESS_BORDER:
                    return GL_CLAMP_TO_BORDER;
                case D3DTADDRESS_MIRRORONCE:
                    return GL_CLAMP_TO_EDGE;
                default:
                    return GL_REPEAT;
            }
        };
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap(s[D3DSAMP_ADDRESSU]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap(s[D3DSAMP_ADDRESSV]));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrap(s[D3DSAMP_ADDRESSW]));
        float border[4];
        ColorToFloats(s[D3DSAMP_BORDERCOLOR], border);
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, AsFloat(s[D3DSAMP_MIPMAPLODBIAS]));
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(s[D3DSAMP_MAXMIPLEVEL]));
        if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
            float aniso = min == D3DTEXF_ANISOTROPIC
                              ? static_cast<float>(std::max<DWORD>(1, s[D3DSAMP_MAXANISOTROPY]))
                              : 1.0f;
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
        }
    }
}

void GlDevice::BuildKey(const core::VertexLayout& layout, ProgramKey& key) {
    key = ProgramKey{};
    key.pretransformed = layout.pretransformed ? 1 : 0;
    key.has_diffuse = layout.Find(D3DDECLUSAGE_COLOR, 0) ? 1 : 0;
    key.has_specular = layout.Find(D3DDECLUSAGE_COLOR, 1) ? 1 : 0;
    for (uint8_t i = 0; i < 8; ++i) {
        const core::VertexAttribute* a = layout.Find(D3DDECLUSAGE_TEXCOORD, i);
        key.tex_sizes[i] = a ? static_cast<uint8_t>(FloatCount(a->type)) : 0;
    }
    int count = 0;
    for (; count < 8; ++count) {
        const auto& s = state_.stage[count];
        DWORD op = s[D3DTSS_COLOROP];
        if (op < D3DTOP_SELECTARG1 || op > D3DTOP_LERP) break;
        // A stage that reads a texture while none is bound ends the cascade.
        if (StageReadsTexture(s) && state_.textures[count] == nullptr) break;
        StageKey& st = key.stages[count];
        st.color_op = static_cast<uint8_t>(op);
        st.color_arg[0] = static_cast<uint8_t>(s[D3DTSS_COLORARG0]);
        st.color_arg[1] = static_cast<uint8_t>(s[D3DTSS_COLORARG1]);
        st.color_arg[2] = static_cast<uint8_t>(s[D3DTSS_COLORARG2]);
        DWORD alpha = s[D3DTSS_ALPHAOP];
        st.alpha_op =
            static_cast<uint8_t>(alpha >= D3DTOP_DISABLE && alpha <= D3DTOP_LERP ? alpha : D3DTOP_DISABLE);
        st.alpha_arg[0] = static_cast<uint8_t>(s[D3DTSS_ALPHAARG0]);
        st.alpha_arg[1] = static_cast<uint8_t>(s[D3DTSS_ALPHAARG1]);
        st.alpha_arg[2] = static_cast<uint8_t>(s[D3DTSS_ALPHAARG2]);
        st.result_temp = (s[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP ? 1 : 0;
        st.coord_set = static_cast<uint8_t>(std::min<DWORD>(s[D3DTSS_TEXCOORDINDEX] & 0xFFFF, 7));
        DWORD flags = s[D3DTSS_TEXTURETRANSFORMFLAGS];
        DWORD components = flags & 0xFF;
        st.coord_count = static_cast<uint8_t>(
            components >= 1 && components <= 4 ? components : key.tex_sizes[st.coord_set]);
        st.projected = (flags & D3DTTFF_PROJECTED) ? 1 : 0;
    }
    key.stage_count = static_cast<uint8_t>(count);
    const auto& r = state_.render;
    if (r[D3DRS_ALPHATESTENABLE] && r[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS &&
        r[D3DRS_ALPHAFUNC] >= D3DCMP_NEVER && r[D3DRS_ALPHAFUNC] <= D3DCMP_ALWAYS) {
        key.alpha_func = static_cast<uint8_t>(r[D3DRS_ALPHAFUNC]);
    }
    key.flat = r[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? 1 : 0;
    key.specular_add = r[D3DRS_SPECULARENABLE] ? 1 : 0;
}

Program* GlDevice::CurrentProgram(const core::VertexLayout& layout) {
    if (key_dirty_ || program_ == nullptr) {
        ProgramKey key;
        BuildKey(layout, key);
        if (!(key == key_) || program_ == nullptr) {
            key_ = key;
            program_ = programs_.Get(key_);
            if (program_) glUseProgram(program_->name);
        }
        key_dirty_ = false;
    }
    return program_;
}

void GlDevice::SetUniforms(Program* p) {
    if (p->seen_transform != transform_serial_ && p->u_wvp >= 0) {
        D3DMATRIX wv, wvp;
        Multiply(state_.transforms[D3DTS_WORLD], state_.transforms[D3DTS_VIEW], wv);
        Multiply(wv, state_.transforms[D3DTS_PROJECTION], wvp);
        // Direct3D's row-major matrix read as GL's column-major one is its transpose, so M * v in
        // GLSL gives Direct3D's v * M.
        glUniformMatrix4fv(p->u_wvp, 1, GL_FALSE, &wvp.m[0][0]);
        p->seen_transform = transform_serial_;
    }
    if (p->seen_screen != screen_serial_) {
        const D3DVIEWPORT9& v = state_.viewport;
        float w = static_cast<float>(std::max<DWORD>(1, v.Width)),
              h = static_cast<float>(std::max<DWORD>(1, v.Height));
        if (p->u_screen >= 0) {
            glUniform4f(p->u_screen, 2.0f / w, 2.0f / h, static_cast<float>(v.X) - 0.5f,
                        static_cast<float>(v.Y) - 0.5f);
        }
        if (p->u_fix >= 0) glUniform2f(p->u_fix, 1.0f / w, 1.0f / h);
        p->seen_screen = screen_serial_;
    }
    if (p->seen_factors != factors_serial_) {
        float f[4];
        if (p->u_tfactor >= 0) {
            ColorToFloats(state_.render[D3DRS_TEXTUREFACTOR], f);
            glUniform4fv(p->u_tfactor, 1, f);
        }
        if (p->u_alpha_ref >= 0)
            glUniform1f(p->u_alpha_ref, static_cast<float>(state_.render[D3DRS_ALPHAREF] & 0xFF));
        if (p->u_constant >= 0) {
            float constants[32];
            for (int i = 0; i < 8; ++i) ColorToFloats(state_.stage[i][D3DTSS_CONSTANT], constants + i * 4);
            glUniform4fv(p->u_constant, 8, constants);
        }
        p->seen_factors = factors_serial_;
    }
}

void GlDevice::SetAttributes(const core::VertexLayout& layout, const uint8_t* base, UINT stride) {
    UINT wanted = 0;
    for (const core::VertexAttribute& a : layout.attributes) {
        if (a.stream != 0) continue;
        GLint location = AttributeLocationOf(a);
        if (location < 0) continue;
        wanted |= 1u << location;
        AttributePointer(static_cast<GLuint>(location), a.type, static_cast<GLsizei>(stride),
                         base + a.offset);
    }
    for (GLuint i = 0; i < 16; ++i) {
        bool want = (wanted >> i) & 1, have = (enabled_attributes_ >> i) & 1;
        if (want && !have) glEnableVertexAttribArray(i);
        if (!want && have) glDisableVertexAttribArray(i);
    }
    enabled_attributes_ = wanted;
}

UINT GlDevice::StreamUpload(GLuint buffer, UINT& offset, UINT capacity, const void* data, UINT size) {
    GLenum target = buffer == stream_ibo_ ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    glBindBuffer(target, buffer);
    UINT aligned = (offset + 15) & ~15u;
    if (aligned + static_cast<uint64_t>(size) > capacity) {
        // Orphan the storage: the draws still reading the old one keep it.
        glBufferData(target, std::max(capacity, size), nullptr, GL_STREAM_DRAW);
        aligned = 0;
    }
    glBufferSubData(target, aligned, size, data);
    offset = aligned + size;
    return aligned;
}

bool GlDevice::CanJoinBatch(const core::DrawRequest& r) const {
    if (r.up_vertices == nullptr || r.indexed || key_.flat) return false;
    if (r.type != D3DPT_TRIANGLELIST && r.type != D3DPT_TRIANGLEFAN && r.type != D3DPT_TRIANGLESTRIP)
        return false;
    if (batch_.active && r.up_stride != batch_.stride) return false;
    // A texture refilled since the batch began: the draws before must show its old content.
    for (UINT i = 0; i < key_.stage_count; ++i) {
        IDirect3DBaseTexture9* bound = state_.textures[i];
        if (bound == nullptr || bound->GetType() != D3DRTYPE_TEXTURE) continue;
        auto* texture = static_cast<core::Texture*>(static_cast<IDirect3DTexture9*>(bound));
        auto* gl = static_cast<GlTexture*>(texture->Backend());
        if (texture->HasCpuCopy() && (gl == nullptr || gl->version != texture->Version())) return false;
    }
    return true;
}

void GlDevice::AppendToBatch(const core::DrawRequest& r) {
    const auto* v = static_cast<const uint8_t*>(r.up_vertices);
    UINT stride = r.up_stride;
    auto push = [&](UINT i) {
        batch_.bytes.insert(batch_.bytes.end(), v + static_cast<size_t>(i) * stride,
                            v + static_cast<size_t>(i + 1) * stride);
    };
    for (UINT k = 0; k < r.primitive_count; ++k) {
        switch (r.type) {
            case D3DPT_TRIANGLEFAN:
                push(0), push(k + 1), push(k + 2);
                break;
            case D3DPT_TRIANGLESTRIP:
                // Odd triangles of a strip swap their first two vertices to keep the winding.
                if (k % 2 == 0) {
                    push(k), push(k + 1), push(k + 2);
                } else {
                    push(k + 1), push(k), push(k + 2);
                }
                break;
            default:
                push(3 * k), push(3 * k + 1), push(3 * k + 2);
                break;
        }
    }
    batch_.vertices += 3 * r.primitive_count;
}

void GlDevice::FlushBatch() {
    if (!batch_.active) return;
    batch_.active = false;
    if (batch_.vertices == 0 || !OnOwnerThread()) return;
    DriverScope driver;
    MakeCurrent();
    // Everything else was bound by the batch's first draw and has not changed since.
    UINT offset = StreamUpload(stream_vbo_, stream_vbo_offset_, kStreamVertexBytes, batch_.bytes.data(),
                               static_cast<UINT>(batch_.bytes.size()));
    SetAttributes(batch_.layout, reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(offset)),
                  batch_.stride);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.vertices));
    batch_.bytes.clear();
    batch_.vertices = 0;
}

HRESULT GlDevice::DoDraw(const core::DrawRequest& r) {
    if (!OnOwnerThread()) return D3DERR_INVALIDCALL;
    DriverScope driver;
    MakeCurrent();
    // Shader programs of the game are translated in a later step; until then their draws show nothing.
    if (state_.vertex_shader || state_.pixel_shader) return D3D_OK;
    if (batch_.active) {
        if (CanJoinBatch(r) && batch_.bytes.size() < kStreamVertexBytes / 2) {
            AppendToBatch(r);
            return D3D_OK;
        }
        FlushBatch();
    }
    CollectGarbage();
    core::VertexLayout layout;
    if (!CurrentLayout(layout)) return D3DERR_INVALIDCALL;
    if (!BindTargets()) return D3DERR_INVALIDCALL;
    ApplyState();
    Program* program = CurrentProgram(layout);
    if (program == nullptr) return D3DERR_INVALIDCALL;

    UINT stages = key_.stage_count;
    ApplySamplers(stages);
    for (UINT i = 0; i < stages; ++i) {
        IDirect3DBaseTexture9* bound = state_.textures[i];
        core::Texture* texture = bound && bound->GetType() == D3DRTYPE_TEXTURE
                                     ? static_cast<core::Texture*>(static_cast<IDirect3DTexture9*>(bound))
                                     : nullptr;
        // Preparing binds on the active unit, so make the stage's unit active first.
        glActiveTexture(GL_TEXTURE0 + i);
        GlTexture* gl = texture ? PrepareTexture(texture) : nullptr;
        glBindTexture(GL_TEXTURE_2D, gl ? gl->name : 0);
    }
    SetUniforms(program);
    GLenum mode = PrimitiveMode(r.type);

    if (CanJoinBatch(r)) {
        batch_.active = true;
        batch_.stride = r.up_stride;
        batch_.layout = layout;
        AppendToBatch(r);
        return D3D_OK;
    }
    if (r.up_vertices) {
        UINT first = r.indexed ? r.min_index : 0;
        UINT count = r.indexed ? r.num_vertices : r.vertex_count;
        const auto* bytes =
            static_cast<const uint8_t*>(r.up_vertices) + static_cast<size_t>(first) * r.up_stride;
        UINT size = count * r.up_stride;
        UINT offset = StreamUpload(stream_vbo_, stream_vbo_offset_, kStreamVertexBytes, bytes, size);
        SetAttributes(layout, reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(offset)), r.up_stride);
        if (r.indexed) {
            UINT index_size = r.index_format == D3DFMT_INDEX32 ? 4 : 2;
            UINT index_offset = StreamUpload(stream_ibo_, stream_ibo_offset_, kStreamIndexBytes, r.up_indices,
                                             r.vertex_count * index_size);
            glDrawElementsBaseVertex(mode, static_cast<GLsizei>(r.vertex_count),
                                     index_size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                     reinterpret_cast<const void*>(static_cast<uintptr_t>(index_offset)),
                                     -static_cast<GLint>(first));
        } else {
            glDrawArrays(mode, 0, static_cast<GLsizei>(r.vertex_count));
        }
        return D3D_OK;
    }

    const core::StreamSlot& stream = state_.streams[0];
    GLuint vbo = PrepareBuffer(stream.buffer, stream.buffer->Data());
    if (vbo == 0) return D3DERR_INVALIDCALL;
    UINT capacity = (stream.buffer->Data().Size() - std::min(stream.offset, stream.buffer->Data().Size())) /
                    stream.stride;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    SetAttributes(layout, reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(stream.offset)),
                  stream.stride);
    if (!r.indexed) {
        glDrawArrays(mode, static_cast<GLint>(r.start_vertex), static_cast<GLsizei>(r.vertex_count));
        return D3D_OK;
    }
    core::IndexBuffer* indices = state_.indices;
    UINT index_size = indices->Format() == D3DFMT_INDEX32 ? 4 : 2;
    {
        // Indices come from files: one outside the vertex buffer would make GL read beyond it.
        std::lock_guard lock(indices->Mutex());
        const uint8_t* data = indices->Data().Bytes() + static_cast<size_t>(r.start_index) * index_size;
        for (UINT i = 0; i < r.vertex_count; ++i) {
            uint32_t index = 0;
            std::memcpy(&index, data + static_cast<size_t>(i) * index_size, index_size);
            int64_t vertex = static_cast<int64_t>(index) + r.base_vertex;
            if (vertex < 0 || vertex >= capacity) return D3DERR_INVALIDCALL;
        }
    }
    GLuint ibo = PrepareBuffer(indices, indices->Data());
    if (ibo == 0) return D3DERR_INVALIDCALL;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glDrawElementsBaseVertex(
        mode, static_cast<GLsizei>(r.vertex_count), index_size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(r.start_index) * index_size), r.base_vertex);
    return D3D_OK;
}

}  // namespace platform::gfx::gl
