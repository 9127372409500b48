// The device's state as GL sees it: fixed-function render states, samplers, the program key
// and the uniforms of the current program.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/gfx/gl/gl_device.h"
#include "platform/gfx/gl/gl_formats.h"

namespace platform::gfx::gl {
namespace {

// Direct3D passes float states as the bits of a DWORD, so the value must be reinterpreted and not
// converted: 0x3F800000 is 1.0.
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
            // D3DCMP_ALWAYS arrives here too, together with values outside the enumeration, which
            // therefore pass every test.
            return GL_ALWAYS;
    }
}

// `source` says which side the factor is for. It matters for the two "both" factors and for
// unknown values, which fall back to one for the source and zero for the destination, that is, to
// plain overwriting.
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
            // The names cross over: GL_INCR stops at the largest value, as Direct3D's INCRSAT
            // does, while Direct3D's plain INCR wraps and needs GL_INCR_WRAP. The same holds for
            // the decrements.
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

// The float declaration types are numbered from 0, so D3DDECLTYPE_FLOAT2, which is 1, gives 2
// components. Any other type gives 0, which the program key treats like an absent coordinate set.
int FloatCount(uint8_t type) {
    return type <= D3DDECLTYPE_FLOAT4 ? type + 1 : 0;
}

bool IsBump(DWORD op) {
    return op == D3DTOP_BUMPENVMAP || op == D3DTOP_BUMPENVMAPLUMINANCE;
}

// Tells whether a stage's colour or alpha operation takes the texture as an input, either through
// an argument or by the operation itself. BuildKey ends the cascade at such a stage when no
// texture is bound.
bool StageReadsTexture(const std::array<DWORD, D3DTSS_STATE_COUNT>& s) {
    auto reads = [](DWORD op, DWORD a0, DWORD a1, DWORD a2) {
        if (op == D3DTOP_DISABLE) return false;
        if (op == D3DTOP_BLENDTEXTUREALPHA || op == D3DTOP_BLENDTEXTUREALPHAPM || IsBump(op)) return true;
        // The mask drops the complement and alpha-replicate modifiers, so a modified texture
        // argument still counts as a read.
        auto is_tex = [](DWORD a) { return (a & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
        // Argument 0 counts only for the two three-operand operations, and a select ignores the
        // argument it does not name. SELECTARG1 with diffuse first and the texture second
        // therefore reads no texture.
        bool uses0 = op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP;
        bool uses2 = op != D3DTOP_SELECTARG1;
        bool uses1 = op != D3DTOP_SELECTARG2;
        return (uses0 && is_tex(a0)) || (uses1 && is_tex(a1)) || (uses2 && is_tex(a2));
    };
    return reads(s[D3DTSS_COLOROP], s[D3DTSS_COLORARG0], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2]) ||
           reads(s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG0], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2]);
}

// With row vectors `a` is applied first, then `b`. The product is built in a local matrix, so
// `out` may be one of the inputs.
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

// D3DCOLOR holds alpha in the top byte, then red, green and blue; the output is in GL's order, red
// first. 0x80FF0000 gives 1, 0, 0 and about 0.502.
void ColorToFloats(D3DCOLOR c, float out[4]) {
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

// Normals go through the inverse transpose of the world-view matrix's 3x3 part: its cofactors over
// its determinant. Row-major, as Direct3D multiplies (n * N).
void NormalMatrix(const D3DMATRIX& m, float out[9]) {
    float c[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Taking the next two rows and columns cyclically builds the cofactor's sign in, so no
            // alternating factor is needed. For i = 0 and j = 1 the result is m12 * m20 - m10 *
            // m22, counting from 0.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c[i][j] = m.m[i1][j1] * m.m[i2][j2] - m.m[i1][j2] * m.m[i2][j1];
        }
    }
    float det = m.m[0][0] * c[0][0] + m.m[0][1] * c[0][1] + m.m[0][2] * c[0][2];
    // A matrix that cannot be inverted gives an all-zero normal matrix here, in place of
    // infinities.
    float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out[i * 3 + j] = c[i][j] * inv;
    }
}

// A point (w = 1) or a direction (w = 0) through a row-major matrix.
void Transform(const D3DMATRIX& m, const D3DVECTOR& v, float w, float out[3]) {
    // The last row holds the translation, so w = 0 leaves a direction untouched by it.
    for (int j = 0; j < 3; ++j) out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + w * m.m[3][j];
}

void Normalize(float v[3]) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero, which avoids a division by zero.
    if (length > 0.0f) {
        for (int i = 0; i < 3; ++i) v[i] /= length;
    }
}

void ColorValue(const D3DCOLORVALUE& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Packs the registers a translated shader reads into its uniform array's layout (into `packed`,
// whose storage is kept from one upload to the next).
template <class T>
void PackRegisters(int slots, int per_slot, const std::vector<RegisterRun>& runs,
                   const std::vector<SlotOverride>& overrides, const std::vector<T>& file,
                   std::vector<T>& packed) {
    // The array is cleared first, so a slot whose register does not exist reads as zero. Runs fill
    // slots one after another: runs of registers 0 to 1 and then 5 put those registers into slots
    // 0, 1 and 2.
    packed.assign(static_cast<size_t>(std::max(slots, 0)) * per_slot, T{});
    int slot = 0;
    size_t registers = file.size() / per_slot;
    for (const RegisterRun& run : runs) {
        for (int k = 0; k < run.count && slot < slots; ++k, ++slot) {
            size_t reg = static_cast<size_t>(run.first) + k;
            // Skipping a missing register still advances the slot, so later registers keep the
            // places the shader expects.
            if (run.first < 0 || reg >= registers) continue;
            std::copy(file.begin() + reg * per_slot, file.begin() + (reg + 1) * per_slot,
                      packed.begin() + static_cast<size_t>(slot) * per_slot);
        }
    }
    // Overrides come after the copy because their values must win over whatever the application
    // set in the same slot.
    for (const SlotOverride& o : overrides) {
        if (o.slot < 0 || o.slot >= slots) continue;
        for (int c = 0; c < per_slot; ++c) {
            if constexpr (std::is_same_v<T, float>) {
                packed[static_cast<size_t>(o.slot) * per_slot + c] = o.f[c];
            } else {
                packed[static_cast<size_t>(o.slot) * per_slot + c] = static_cast<T>(o.i[c]);
            }
        }
    }
}

}  // namespace

// The group of fixed-function state a render state belongs to (0: none, or the program's).
uint32_t GlDevice::GroupOf(UINT state) {
    switch (state) {
        case D3DRS_ALPHABLENDENABLE:
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
        case D3DRS_SEPARATEALPHABLENDENABLE:
        case D3DRS_SRCBLENDALPHA:
        case D3DRS_DESTBLENDALPHA:
        case D3DRS_BLENDOP:
        case D3DRS_BLENDOPALPHA:
        case D3DRS_BLENDFACTOR:
            return kDirtyBlend;
        case D3DRS_ZENABLE:
        case D3DRS_ZFUNC:
        case D3DRS_ZWRITEENABLE:
        case D3DRS_DEPTHBIAS:
        case D3DRS_SLOPESCALEDEPTHBIAS:
            return kDirtyDepth;
        case D3DRS_SHADEMODE:
        case D3DRS_MULTISAMPLEANTIALIAS:
        case D3DRS_CULLMODE:
        case D3DRS_FILLMODE:
        case D3DRS_COLORWRITEENABLE:
            return kDirtyRaster;
        case D3DRS_STENCILENABLE:
        case D3DRS_STENCILFAIL:
        case D3DRS_STENCILZFAIL:
        case D3DRS_STENCILPASS:
        case D3DRS_STENCILFUNC:
        case D3DRS_STENCILREF:
        case D3DRS_STENCILMASK:
        case D3DRS_STENCILWRITEMASK:
        case D3DRS_TWOSIDEDSTENCILMODE:
        case D3DRS_CCW_STENCILFAIL:
        case D3DRS_CCW_STENCILZFAIL:
        case D3DRS_CCW_STENCILPASS:
        case D3DRS_CCW_STENCILFUNC:
            return kDirtyStencil;
        default:
            // States that end up here are either handled by OnStateCall's own switch, which marks
            // the key or bumps a uniform serial, or have no effect on GL.
            return 0;
    }
}

// Sends the groups marked dirty, and within most of them only the values that differ from the
// shadow. The targets must be bound first, because the viewport depends on which framebuffer is
// current.
void GlDevice::ApplyState() {
    const uint32_t dirty = state_dirty_;
    if (dirty == 0) return;
    state_dirty_ = 0;
    const auto& r = state_.render;
    if (dirty & kDirtyViewport) {
        const D3DVIEWPORT9& v = state_.viewport;
        // The row needs turning over for the window alone: with a back buffer 600 high, a viewport
        // at Y 100 and 200 high starts at 600 - 300 = 300 from the bottom.
        GLint y = static_cast<GLint>(v.Y);
        // The window's rows are counted from the bottom, the viewport rectangle with them.
        if (bound_framebuffer_ == 0)
            y = static_cast<GLint>(back_buffer_->Height()) - static_cast<GLint>(v.Y + v.Height);
        const std::array<GLint, 4> viewport{static_cast<GLint>(v.X), y, static_cast<GLint>(v.Width),
                                            static_cast<GLint>(v.Height)};
        if (viewport != gl_.viewport) {
            glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
            gl_.viewport = viewport;
        }
        const std::array<float, 2> range{v.MinZ, v.MaxZ};
        if (range != gl_.depth_range) {
            glDepthRange(v.MinZ, v.MaxZ);
            gl_.depth_range = range;
        }
    }

    if (dirty & kDirtyBlend) {
        const bool blend = r[D3DRS_ALPHABLENDENABLE] != 0;
        Enable(GL_BLEND, blend);
        // Factors changed while blending is off are not sent. Nothing is lost, because turning
        // blending on marks the group again and all of it is then read afresh.
        if (blend) {
            GLenum src = BlendFactor(r[D3DRS_SRCBLEND], true);
            GLenum dst = BlendFactor(r[D3DRS_DESTBLEND], false);
            // A "both" factor on the source decides both sides, so the destination state is
            // ignored. BOTHSRCALPHA gives source alpha and one minus source alpha.
            if (r[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA || r[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
                dst = BlendFactor(r[D3DRS_SRCBLEND], false);
            }
            // Alpha follows the colour factors and equation unless separate alpha blending is
            // switched on, which replaces only the alpha entries.
            std::array<GLenum, 4> func{src, dst, src, dst};
            std::array<GLenum, 2> equation{BlendEquation(r[D3DRS_BLENDOP]), BlendEquation(r[D3DRS_BLENDOP])};
            if (r[D3DRS_SEPARATEALPHABLENDENABLE]) {
                func[2] = BlendFactor(r[D3DRS_SRCBLENDALPHA], true);
                func[3] = BlendFactor(r[D3DRS_DESTBLENDALPHA], false);
                equation[1] = BlendEquation(r[D3DRS_BLENDOPALPHA]);
            }
            if (func != gl_.blend_func) {
                glBlendFuncSeparate(func[0], func[1], func[2], func[3]);
                gl_.blend_func = func;
            }
            if (equation != gl_.blend_equation) {
                glBlendEquationSeparate(equation[0], equation[1]);
                gl_.blend_equation = equation;
            }
            // The shadow is 64 bits wide so that -1 can mean unknown. Opaque white, 0xFFFFFFFF,
            // widens to 4294967295 and is not mistaken for it.
            if (static_cast<int64_t>(r[D3DRS_BLENDFACTOR]) != gl_.blend_color) {
                float factor[4];
                ColorToFloats(r[D3DRS_BLENDFACTOR], factor);
                glBlendColor(factor[0], factor[1], factor[2], factor[3]);
                gl_.blend_color = r[D3DRS_BLENDFACTOR];
            }
        }
    }

    if (dirty & kDirtyDepth) {
        // The test needs a depth surface as well as the render state, which is why a depth-stencil
        // change marks this group. With the test off GL writes no depth either, so the function
        // and mask can wait.
        const bool depth = r[D3DRS_ZENABLE] != D3DZB_FALSE && state_.depth_stencil != nullptr;
        Enable(GL_DEPTH_TEST, depth);
        if (depth) {
            GLenum func = CompareFunc(r[D3DRS_ZFUNC]);
            if (func != gl_.depth_func) {
                glDepthFunc(func);
                gl_.depth_func = func;
            }
            DepthMask(r[D3DRS_ZWRITEENABLE] != 0);
        }
        // Direct3D's bias is in depth-buffer units of the whole range; GL's in steps of the buffer.
        float bias = AsFloat(r[D3DRS_DEPTHBIAS]), slope = AsFloat(r[D3DRS_SLOPESCALEDEPTHBIAS]);
        const bool offset = bias != 0.0f || slope != 0.0f;
        for (GLenum mode : {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT})
            Enable(mode, offset);
        if (offset) {
            // Slope needs no conversion. The bias is multiplied by the buffer's largest value: on
            // 16 bits 0.001 becomes about 65.5 steps. The 64-bit constant keeps the shift valid
            // for a depth of 32 bits.
            const std::array<float, 2> values{slope,
                                              bias * static_cast<float>((1ull << BoundDepthBits()) - 1)};
            if (values != gl_.polygon_offset) {
                glPolygonOffset(values[0], values[1]);
                gl_.polygon_offset = values;
            }
        }
    }

    if (dirty & kDirtyRaster) {
        GLenum shade = r[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH;
        if (shade != gl_.shade_model) {
            glShadeModel(shade);
            gl_.shade_model = shade;
        }
        Enable(GL_MULTISAMPLE, r[D3DRS_MULTISAMPLEANTIALIAS] != 0);
        // Rows are in Direct3D order (the window's with an upper-left origin), which makes
        // Direct3D's clockwise GL's counter-clockwise.
        const DWORD cull = r[D3DRS_CULLMODE];
        Enable(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
        if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
            // GL's default front face is counter-clockwise, so with the rows in this order
            // Direct3D's clockwise triangles are the front ones, and D3DCULL_CW removes the front.
            GLenum face = cull == D3DCULL_CW ? GL_FRONT : GL_BACK;
            if (face != gl_.cull_face) {
                glCullFace(face);
                gl_.cull_face = face;
            }
        }
        GLenum fill = r[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                      : r[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                               : GL_FILL;
        if (fill != gl_.polygon_mode) {
            glPolygonMode(GL_FRONT_AND_BACK, fill);
            gl_.polygon_mode = fill;
        }
        ColorMask(r[D3DRS_COLORWRITEENABLE] & 0xF);
    }

    if (dirty & kDirtyStencil) {
        // A depth surface without stencil bits passes every stencil test, whatever its storage has.
        const core::Surface* ds = state_.depth_stencil;
        if (r[D3DRS_STENCILENABLE] && ds && HasStencil(ds->Format())) {
            Enable(GL_STENCIL_TEST, true);
            // This sets the write mask for both faces. Stencil functions, operations and masks
            // have no shadow and are sent whenever the group is dirty.
            glStencilMask(r[D3DRS_STENCILWRITEMASK]);
            glStencilFuncSeparate(GL_FRONT, CompareFunc(r[D3DRS_STENCILFUNC]),
                                  static_cast<GLint>(r[D3DRS_STENCILREF]), r[D3DRS_STENCILMASK]);
            glStencilOpSeparate(GL_FRONT, StencilOp(r[D3DRS_STENCILFAIL]), StencilOp(r[D3DRS_STENCILZFAIL]),
                                StencilOp(r[D3DRS_STENCILPASS]));
            // In two-sided mode the back face takes its function and operations from the CCW
            // states; otherwise it repeats the front's. The reference and the masks are common to
            // both faces.
            bool two = r[D3DRS_TWOSIDEDSTENCILMODE] != 0;
            glStencilFuncSeparate(GL_BACK, CompareFunc(r[two ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC]),
                                  static_cast<GLint>(r[D3DRS_STENCILREF]), r[D3DRS_STENCILMASK]);
            glStencilOpSeparate(GL_BACK, StencilOp(r[two ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL]),
                                StencilOp(r[two ? D3DRS_CCW_STENCILZFAIL : D3DRS_STENCILZFAIL]),
                                StencilOp(r[two ? D3DRS_CCW_STENCILPASS : D3DRS_STENCILPASS]));
        } else {
            Enable(GL_STENCIL_TEST, false);
        }
    }
}

int GlDevice::BoundDepthBits() const {
    const core::Surface* ds = state_.depth_stencil;
    // Without a depth surface ApplyState keeps the depth test off, so this figure does not show in
    // the picture. Binding a surface marks the depth group, and the bias is scaled anew.
    if (ds == nullptr) return 24;
    // The automatic surface shares the window's storage when the window can hold it.
    if (ds == auto_depth_ && WindowHoldsDepth(ds->Format())) return window_depth_bits_;
    return DepthBits(ds->Format());
}

void GlDevice::ApplySamplers(UINT used_stages) {
    // Stages past `used_stages` keep their dirty bit, so their changes are sent when a program
    // first samples them. The count must not exceed the eight sampler objects, a limit UnitsUsed
    // keeps.
    for (UINT i = 0; i < used_stages; ++i) {
        if ((sampler_dirty_ & (1u << i)) == 0) continue;
        sampler_dirty_ &= ~(1u << i);
        const auto& s = state_.sampler[i];
        GLuint sampler = samplers_[i];
        DWORD min = s[D3DSAMP_MINFILTER], mip = s[D3DSAMP_MIPFILTER];
        // Anisotropic filtering counts as linear here, and its degree is set separately below.
        bool min_linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
        GLenum min_filter = min_linear ? GL_LINEAR : GL_NEAREST;
        // GL has one setting for minification and mip selection together. Linear minification with
        // point mips gives GL_LINEAR_MIPMAP_NEAREST, while no mip filter leaves the plain filter,
        // which reads the base level only.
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
        // Direct3D's maximum mip level is the most detailed level allowed, hence the smallest
        // level of detail in GL's terms.
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(s[D3DSAMP_MAXMIPLEVEL]));
        if (anisotropy_) {
            // GL refuses a degree below 1, so a setting of 0 is raised. The value 1 turns
            // anisotropy off for the other filters.
            float aniso = min == D3DTEXF_ANISOTROPIC
                              ? static_cast<float>(std::max<DWORD>(1, s[D3DSAMP_MAXANISOTROPY]))
                              : 1.0f;
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
        }
    }
}

// Turns each state call into marks that the next draw acts on: dirty bits for fixed-function
// groups, the key for what shapes the program, and serials for uniforms. WillChangeState sets
// `state_changing_`, and the exchange clears it so that it counts for one call only. Lights, the
// material, clip planes, shader constants and targets are marked without consulting it.
void GlDevice::OnStateCall(core::StateCall call, UINT index, UINT sub) {
    using core::StateCall;
    // Setting a value a state already has changes nothing GL must hear of.
    const bool changed = std::exchange(state_changing_, false);
    switch (call) {
        case StateCall::kRenderState:
            if (!changed) break;
            state_dirty_ |= GroupOf(index);
            switch (index) {
                case D3DRS_ALPHATESTENABLE:
                case D3DRS_ALPHAFUNC:
                case D3DRS_SPECULARENABLE:
                case D3DRS_LIGHTING:
                case D3DRS_COLORVERTEX:
                case D3DRS_LOCALVIEWER:
                case D3DRS_NORMALIZENORMALS:
                case D3DRS_DIFFUSEMATERIALSOURCE:
                case D3DRS_SPECULARMATERIALSOURCE:
                case D3DRS_AMBIENTMATERIALSOURCE:
                case D3DRS_EMISSIVEMATERIALSOURCE:
                case D3DRS_FOGENABLE:
                case D3DRS_FOGTABLEMODE:
                case D3DRS_FOGVERTEXMODE:
                case D3DRS_RANGEFOGENABLE:
                case D3DRS_CLIPPING:
                case D3DRS_CLIPPLANEENABLE:
                    // These states select which program is needed and are not values passed to it,
                    // so they go through the key.
                    key_dirty_ = true;
                    break;
                case D3DRS_ALPHAREF:
                case D3DRS_TEXTUREFACTOR:
                    // Raising a serial touches no program at once. SetUniforms compares it with
                    // what each program last saw, so every program picks the change up when it is
                    // next used.
                    ++serials_[kGroupFactors];
                    break;
                case D3DRS_AMBIENT:
                    ++serials_[kGroupLights];
                    break;
                case D3DRS_FOGCOLOR:
                case D3DRS_FOGSTART:
                case D3DRS_FOGEND:
                case D3DRS_FOGDENSITY:
                    ++serials_[kGroupFog];
                    break;
                default:
                    break;
            }
            break;
        case StateCall::kTextureStageState:
            if (!changed) break;
            // The key is rebuilt even for states it does not contain. CurrentProgram then finds it
            // equal to the old one and keeps the program.
            key_dirty_ = true;
            if (sub == D3DTSS_CONSTANT) ++serials_[kGroupFactors];
            if ((sub >= D3DTSS_BUMPENVMAT00 && sub <= D3DTSS_BUMPENVMAT11) || sub == D3DTSS_BUMPENVLSCALE ||
                sub == D3DTSS_BUMPENVLOFFSET) {
                // The bump values have two readers: uniforms of the fixed-function stages, and the
                // constants that SetShaderConstants patches for legacy bump shaders. Both serials
                // must move.
                ++serials_[kGroupFactors];
                ++serials_[kGroupPsConstants];
            }
            break;
        case StateCall::kSamplerState:
            if (changed) sampler_dirty_ |= 1u << index;
            break;
        case StateCall::kTexture: {
            // The program depends on which stages have a texture, not on which texture it is.
            const UINT bit = 1u << index;
            const bool present = state_.textures[index] != nullptr;
            // The bit is flipped only when presence really changed, so exchanging one texture for
            // another costs no key rebuild.
            if (present != ((texture_stages_bound_ & bit) != 0)) {
                texture_stages_bound_ ^= bit;
                key_dirty_ = true;
            }
            break;
        }
        case StateCall::kTransform:
            if (!changed) break;
            // Lights live in view space and the table fog's choice follows the projection; the
            // world matrix moves neither.
            if (index == D3DTS_WORLD) {
                ++serials_[kGroupTransform];
            } else if (index == D3DTS_VIEW) {
                ++serials_[kGroupTransform];
                ++serials_[kGroupLights];
            } else if (index == D3DTS_PROJECTION) {
                ++serials_[kGroupTransform];
                ++serials_[kGroupFog];
            } else if (index >= D3DTS_TEXTURE0 && index <= D3DTS_TEXTURE7) {
                ++serials_[kGroupTexMatrix];
            }
            break;
        case StateCall::kMaterial:
            ++serials_[kGroupLights];
            break;
        case StateCall::kLight:
        case StateCall::kLightEnable:
            // The light values are uniforms, while the number and types of the enabled lights are
            // part of the key, so both are marked.
            ++serials_[kGroupLights];
            key_dirty_ = true;
            break;
        case StateCall::kClipPlane:
            ++serials_[kGroupClip];
            break;
        case StateCall::kVertexShader:
        case StateCall::kPixelShader:
            if (changed) key_dirty_ = true;
            break;
        case StateCall::kFvf:
        case StateCall::kVertexDeclaration:
            // The key records which attributes the vertex has, so a new layout needs a new key
            // too.
            if (changed) key_dirty_ = layout_dirty_ = true;
            break;
        case StateCall::kVertexShaderConstantF:
        case StateCall::kVertexShaderConstantI:
        case StateCall::kVertexShaderConstantB:
            ++serials_[kGroupVsConstants];
            break;
        case StateCall::kPixelShaderConstantF:
        case StateCall::kPixelShaderConstantI:
        case StateCall::kPixelShaderConstantB:
            ++serials_[kGroupPsConstants];
            break;
        case StateCall::kViewport:
            if (!changed) break;
            state_dirty_ |= kDirtyViewport;
            ++serials_[kGroupScreen];
            break;
        case StateCall::kRenderTarget:
        case StateCall::kDepthStencil:
            // The viewport is marked because the window counts its rows from the bottom, depth
            // because the bias scale follows the surface's bits, and stencil because the surface
            // may have none.
            targets_dirty_ = true;
            state_dirty_ |= kDirtyViewport | kDirtyDepth | kDirtyStencil;
            ++serials_[kGroupScreen];
            break;
        default:
            break;
    }
}

void GlDevice::MarkAllDirty() {
    targets_dirty_ = key_dirty_ = layout_dirty_ = true;
    state_dirty_ = kDirtyAll;
    texture_stages_bound_ = 0;
    // The presence bits are rebuilt from the state itself, since OnStateCall only flips them on a
    // difference and would carry a wrong bit forward.
    for (UINT i = 0; i < D3D_MAX_SAMPLERS; ++i) texture_stages_bound_ |= state_.textures[i] ? 1u << i : 0;
    sampler_dirty_ = 0xFFFF;
    for (uint64_t& serial : serials_) ++serial;
    // Without a current program CurrentProgram looks one up and calls glUseProgram even if the key
    // comes out the same.
    program_ = nullptr;
}

// Null means that no translated shader is set, and the callers then use the fixed-function path.
// The result points into the shader's backend and is good only as long as that is.
const std::shared_ptr<const ShaderTranslation>* GlDevice::Translation(core::ResourceCore* shader) const {
    auto* backend = shader ? static_cast<GlShader*>(shader->Backend()) : nullptr;
    return backend && backend->translation ? &backend->translation : nullptr;
}

// Derives the program key from the current state, normalising settings that have no effect so that
// equal programs get equal keys. The order matters: the vertex part fills `pretransformed` and
// `tex_sizes`, which the stage part reads, and the number of stages then decides the coordinate
// outputs.
void GlDevice::BuildKey(const core::VertexLayout& layout, ProgramKey& key) {
    // Cleared as bytes: the key is compared and hashed as bytes, padding included.
    std::memset(static_cast<void*>(&key), 0, sizeof key);
    const auto& r = state_.render;
    const auto* vs = Translation(state_.vertex_shader);
    const auto* ps = Translation(state_.pixel_shader);
    // Zero stands for the fixed-function pipeline, and CurrentProgram tests for it.
    key.vertex_shader = vs ? (*vs)->serial : 0;
    key.pixel_shader = ps ? (*ps)->serial : 0;

    if (r[D3DRS_FOGENABLE]) {
        // A valid table mode takes precedence over vertex fog. The vertex fog mode is looked at
        // only when no table mode is set.
        DWORD table = r[D3DRS_FOGTABLEMODE];
        if (table >= D3DFOG_EXP && table <= D3DFOG_LINEAR) {
            key.fog = kFogTable;
            key.table_fog_mode = static_cast<uint8_t>(table);
        } else {
            key.fog = kFogVertex;
        }
    }
    // Six planes have a bit each, and switching clipping off drops them all.
    UINT planes = r[D3DRS_CLIPPING] ? (r[D3DRS_CLIPPLANEENABLE] & 0x3F) : 0;

    if (vs == nullptr) {
        key.pretransformed = layout.pretransformed ? 1 : 0;
        const core::VertexAttribute* position = layout.Find(D3DDECLUSAGE_POSITION, 0);
        key.position_w = position && position->type == D3DDECLTYPE_FLOAT4 ? 1 : 0;
        key.has_diffuse = layout.Find(D3DDECLUSAGE_COLOR, 0) ? 1 : 0;
        key.has_specular = layout.Find(D3DDECLUSAGE_COLOR, 1) ? 1 : 0;
        const core::VertexAttribute* normal = layout.Find(D3DDECLUSAGE_NORMAL, 0);
        key.has_normal = normal && normal->type == D3DDECLTYPE_FLOAT3 ? 1 : 0;
        for (uint8_t i = 0; i < 8; ++i) {
            const core::VertexAttribute* a = layout.Find(D3DDECLUSAGE_TEXCOORD, i);
            key.tex_sizes[i] = a ? static_cast<uint8_t>(FloatCount(a->type)) : 0;
        }
        if (r[D3DRS_LIGHTING] && !key.pretransformed) {
            key.lighting = 1;
            // Lights are taken in the container's order, skipping disabled ones and stopping at
            // eight. SetUniforms walks them by the same rule, so element n of its arrays belongs
            // to light type n here; change both together.
            for (const auto& [index, slot] : state_.lights) {
                if (!slot.enabled || key.light_count >= 8) continue;
                key.light_types[key.light_count++] = static_cast<uint8_t>(slot.light.Type);
            }
            // A colour source the vertex lacks falls back to the material.
            auto source = [&](D3DRENDERSTATETYPE rs) -> uint8_t {
                // Relies on `has_diffuse` and `has_specular` having been filled above.
                if (!r[D3DRS_COLORVERTEX]) return D3DMCS_MATERIAL;
                if (r[rs] == D3DMCS_COLOR1 && key.has_diffuse) return D3DMCS_COLOR1;
                if (r[rs] == D3DMCS_COLOR2 && key.has_specular) return D3DMCS_COLOR2;
                return D3DMCS_MATERIAL;
            };
            key.material_source[0] = source(D3DRS_DIFFUSEMATERIALSOURCE);
            key.material_source[1] = source(D3DRS_AMBIENTMATERIALSOURCE);
            key.material_source[2] = source(D3DRS_SPECULARMATERIALSOURCE);
            key.material_source[3] = source(D3DRS_EMISSIVEMATERIALSOURCE);
            key.specular_lighting = r[D3DRS_SPECULARENABLE] ? 1 : 0;
            key.local_viewer = r[D3DRS_LOCALVIEWER] ? 1 : 0;
            key.normalize_normals = r[D3DRS_NORMALIZENORMALS] ? 1 : 0;
        }
        if (key.fog == kFogVertex) {
            DWORD mode = r[D3DRS_FOGVERTEXMODE];
            // Fog is computed per vertex only for untransformed vertices with a valid mode.
            // Otherwise the factor comes with the vertex in the specular colour, and range fog has
            // no meaning.
            bool computed = !key.pretransformed && mode >= D3DFOG_EXP && mode <= D3DFOG_LINEAR;
            key.vertex_fog = computed ? static_cast<uint8_t>(mode) : kVertexFogFromSpecular;
            key.range_fog = computed && r[D3DRS_RANGEFOGENABLE] ? 1 : 0;
        }
        // Pre-transformed vertices are never clipped by user planes.
        key.clip_planes = key.pretransformed ? 0 : static_cast<uint8_t>(planes);
    } else {
        key.clip_planes = static_cast<uint8_t>(planes);
    }

    int count = 0;
    if (ps == nullptr) {
        // The cascade ends at the first stage that cannot run, and later stages are left out of
        // the key. D3DTOP_DISABLE lies just below D3DTOP_SELECTARG1, so the range test catches it.
        for (; count < 8; ++count) {
            const auto& s = state_.stage[count];
            DWORD op = s[D3DTSS_COLOROP];
            if (op < D3DTOP_SELECTARG1 || op > D3DTOP_LERP) break;
            // A stage that reads a texture while none is bound ends the cascade.
            if (StageReadsTexture(s) && state_.textures[count] == nullptr) break;
            // A bump stage perturbs the next one, which must exist.
            if (IsBump(op) && (count == 7 || state_.textures[count + 1] == nullptr)) break;
            StageKey& st = key.stages[count];
            st.color_op = static_cast<uint8_t>(op);
            st.color_arg[0] = static_cast<uint8_t>(s[D3DTSS_COLORARG0]);
            st.color_arg[1] = static_cast<uint8_t>(s[D3DTSS_COLORARG1]);
            st.color_arg[2] = static_cast<uint8_t>(s[D3DTSS_COLORARG2]);
            DWORD alpha = s[D3DTSS_ALPHAOP];
            // Bump operations make sense for colour only, so as an alpha operation they count as
            // disabled, like values out of range.
            st.alpha_op = static_cast<uint8_t>(
                alpha >= D3DTOP_DISABLE && alpha <= D3DTOP_LERP && !IsBump(alpha) ? alpha : D3DTOP_DISABLE);
            st.alpha_arg[0] = static_cast<uint8_t>(s[D3DTSS_ALPHAARG0]);
            st.alpha_arg[1] = static_cast<uint8_t>(s[D3DTSS_ALPHAARG1]);
            st.alpha_arg[2] = static_cast<uint8_t>(s[D3DTSS_ALPHAARG2]);
            st.result_temp = (s[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP ? 1 : 0;
            DWORD flags = s[D3DTSS_TEXTURETRANSFORMFLAGS];
            DWORD components = flags & 0xFF;
            // The low 16 bits hold the coordinate set; the clamp to 7 keeps it a valid index into
            // `tex_sizes`.
            uint8_t set = static_cast<uint8_t>(std::min<DWORD>(s[D3DTSS_TEXCOORDINDEX] & 0xFFFF, 7));
            uint8_t fallback = vs ? 4 : key.tex_sizes[set];
            // A component count in the transform flags decides, and otherwise the vertex's own
            // size does. Flags of D3DTTFF_COUNT3 with D3DTTFF_PROJECTED give 3 and projected. With
            // a vertex shader the layout says nothing about its outputs, so 4 is assumed.
            st.coord_count = static_cast<uint8_t>(components >= 1 && components <= 4 ? components : fallback);
            st.projected = (flags & D3DTTFF_PROJECTED) ? 1 : 0;
        }
        key.stage_count = static_cast<uint8_t>(count);
        key.specular_add = r[D3DRS_SPECULARENABLE] ? 1 : 0;
    }
    if (vs == nullptr) {
        // A pixel shader may read any coordinate set; the stages read their own.
        key.coord_outputs = static_cast<uint8_t>(ps ? 8 : count);
        // With a pixel shader this fills the coordinate fields of all eight stage entries,
        // although `stage_count` stays 0. The entries serve the vertex side as well as the
        // cascade.
        for (int i = 0; i < key.coord_outputs; ++i) {
            const auto& s = state_.stage[i];
            StageKey& st = key.stages[i];
            st.coord_set = static_cast<uint8_t>(std::min<DWORD>(s[D3DTSS_TEXCOORDINDEX] & 0xFFFF, 7));
            DWORD components = s[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF;
            // Pre-transformed coordinates are used as they stand, and a one-component result is
            // no transform at all, as on Direct3D.
            st.transform = static_cast<uint8_t>(
                components >= 2 && components <= 4 && !key.pretransformed ? components : 0);
        }
    }
    // A test that always passes leaves the field at 0, the same as no test, so both cases share
    // one program.
    if (r[D3DRS_ALPHATESTENABLE] && r[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS &&
        r[D3DRS_ALPHAFUNC] >= D3DCMP_NEVER && r[D3DRS_ALPHAFUNC] <= D3DCMP_ALWAYS) {
        key.alpha_func = static_cast<uint8_t>(r[D3DRS_ALPHAFUNC]);
    }
}

// Rebuilds the key only when marked, and changes programs only when the key differs. The result
// may be null, and since a null program is never accepted as current, the next call asks the cache
// again. Whoever binds another program must clear `program_`, or the old binding is taken for
// granted.
Program* GlDevice::CurrentProgram(const core::VertexLayout& layout) {
    if (key_dirty_ || program_ == nullptr) {
        ProgramKey key;
        BuildKey(layout, key);
        if (!(key == key_) || program_ == nullptr) {
            key_ = key;
            static const std::shared_ptr<const ShaderTranslation> kNone;
            // The key's serials decide whether a translation is passed; an empty pointer tells the
            // cache that this side is fixed-function.
            const auto* vs = key.vertex_shader ? Translation(state_.vertex_shader) : nullptr;
            const auto* ps = key.pixel_shader ? Translation(state_.pixel_shader) : nullptr;
            program_ = programs_.Get(key_, vs ? *vs : kNone, ps ? *ps : kNone);
            if (program_) glUseProgram(program_->name);
        }
        key_dirty_ = false;
    }
    return program_;
}

UINT GlDevice::UnitsUsed() const {
    if (program_ && program_->pixel_shader) {
        // The highest sampler plus one, not their number: samplers 0 and 3 give 4, so units 1 and
        // 2 are covered as well. Samplers from 8 up are left out, as there are eight sampler
        // objects.
        UINT units = 0;
        for (int sampler : program_->pixel_shader->samplers) {
            if (sampler >= 0 && sampler < 8) units = std::max<UINT>(units, static_cast<UINT>(sampler) + 1);
        }
        return units;
    }
    return key_.stage_count;
}

// Sends the uniform groups that changed since this program last saw them; the program must be the
// current one. Because `seen` is kept per program, returning to an earlier one sends only what
// moved meanwhile.
void GlDevice::SetUniforms(Program* p) {
    auto stale = [&](UniformGroup group) {
        // Asking also marks the group as seen, so each group may be asked about once per call, and
        // whoever gets true must send everything the program has of it.
        if (p->seen[group] == serials_[group]) return false;
        p->seen[group] = serials_[group];
        return true;
    };
    auto location = [&](Uniform u) { return p->Location(u); };
    const auto& r = state_.render;
    if (stale(kGroupTransform)) {
        D3DMATRIX wv, wvp;
        Multiply(state_.transforms[D3DTS_WORLD], state_.transforms[D3DTS_VIEW], wv);
        Multiply(wv, state_.transforms[D3DTS_PROJECTION], wvp);
        // Direct3D's row-major matrix read as GL's column-major one is its transpose, so M * v in
        // GLSL gives Direct3D's v * M.
        if (location(kUWvp) >= 0) glUniformMatrix4fv(location(kUWvp), 1, GL_FALSE, &wvp.m[0][0]);
        if (location(kUWorldView) >= 0) glUniformMatrix4fv(location(kUWorldView), 1, GL_FALSE, &wv.m[0][0]);
        if (location(kUWorld) >= 0) {
            glUniformMatrix4fv(location(kUWorld), 1, GL_FALSE, &state_.transforms[D3DTS_WORLD].m[0][0]);
        }
        if (location(kUNormal) >= 0) {
            float normal[9];
            NormalMatrix(wv, normal);
            glUniformMatrix3fv(location(kUNormal), 1, GL_FALSE, normal);
        }
    }
    if (stale(kGroupScreen)) {
        const D3DVIEWPORT9& v = state_.viewport;
        // At least 1, so that an empty viewport does not divide by zero.
        float w = static_cast<float>(std::max<DWORD>(1, v.Width)),
              h = static_cast<float>(std::max<DWORD>(1, v.Height));
        if (location(kUScreen) >= 0) {
            // Clip space is two units wide, so a pixel of an 800-wide viewport is 2 / 800 =
            // 0.0025. The half pixel is the distance between Direct3D 9's pixel centres, at whole
            // coordinates, and GL's, at halves.
            glUniform4f(location(kUScreen), 2.0f / w, 2.0f / h, static_cast<float>(v.X) - 0.5f,
                        static_cast<float>(v.Y) - 0.5f);
        }
        // One over the width is half a pixel in clip space, the same shift for vertices that are
        // already in clip units.
        if (location(kUFix) >= 0) glUniform2f(location(kUFix), 1.0f / w, 1.0f / h);
    }
    if (stale(kGroupFactors)) {
        float f[4];
        if (location(kUTFactor) >= 0) {
            ColorToFloats(r[D3DRS_TEXTUREFACTOR], f);
            glUniform4fv(location(kUTFactor), 1, f);
        }
        // The reference stays on the 0 to 255 scale here, unlike the colours around it.
        if (location(kUAlphaRef) >= 0)
            glUniform1f(location(kUAlphaRef), static_cast<float>(r[D3DRS_ALPHAREF] & 0xFF));
        if (location(kUConstant) >= 0) {
            float constants[32];
            for (int i = 0; i < 8; ++i) ColorToFloats(state_.stage[i][D3DTSS_CONSTANT], constants + i * 4);
            glUniform4fv(location(kUConstant), 8, constants);
        }
        if (location(kUBumpMatrix) >= 0 || location(kUBumpLuminance) >= 0) {
            float matrix[32], luminance[16];
            for (int i = 0; i < 8; ++i) {
                const auto& s = state_.stage[i];
                // The four matrix states are numbered consecutively, so k walks the matrix from 00
                // to 11.
                for (int k = 0; k < 4; ++k) matrix[i * 4 + k] = AsFloat(s[D3DTSS_BUMPENVMAT00 + k]);
                luminance[i * 2] = AsFloat(s[D3DTSS_BUMPENVLSCALE]);
                luminance[i * 2 + 1] = AsFloat(s[D3DTSS_BUMPENVLOFFSET]);
            }
            if (location(kUBumpMatrix) >= 0) glUniform4fv(location(kUBumpMatrix), 8, matrix);
            if (location(kUBumpLuminance) >= 0) glUniform2fv(location(kUBumpLuminance), 8, luminance);
        }
    }
    if (stale(kGroupLights) && location(kUAmbient) >= 0) {
        // Unlit programs have none of these; a lit one may lack some (a colour from the vertex).
        auto color4 = [&](Uniform u, const float* c) {
            if (location(u) >= 0) glUniform4fv(location(u), 1, c);
        };
        const D3DMATERIAL9& m = state_.material;
        float c[4];
        ColorValue(m.Diffuse, c);
        color4(kUMatDiffuse, c);
        ColorValue(m.Ambient, c);
        color4(kUMatAmbient, c);
        ColorValue(m.Specular, c);
        color4(kUMatSpecular, c);
        ColorValue(m.Emissive, c);
        color4(kUMatEmissive, c);
        if (location(kUMatPower) >= 0) glUniform1f(location(kUMatPower), m.Power);
        ColorToFloats(r[D3DRS_AMBIENT], c);
        color4(kUAmbient, c);
        // Lighting happens in view space: positions and directions go through the view matrix.
        float diffuse[32] = {}, specular[32] = {}, ambient[32] = {}, position[24] = {}, direction[24] = {},
              attenuation[32] = {}, spot[24] = {};
        const D3DMATRIX& view = state_.transforms[D3DTS_VIEW];
        int n = 0;
        for (const auto& [index, slot] : state_.lights) {
            // The same filter and order as in BuildKey, so that the values line up with the light
            // types compiled into the program.
            if (!slot.enabled || n >= 8) continue;
            const D3DLIGHT9& l = slot.light;
            ColorValue(l.Diffuse, diffuse + n * 4);
            ColorValue(l.Specular, specular + n * 4);
            ColorValue(l.Ambient, ambient + n * 4);
            Transform(view, l.Position, 1.0f, position + n * 3);
            float* d = direction + n * 3;
            Transform(view, l.Direction, 0.0f, d);
            // Normalised after the transform because the view matrix may scale; a zero direction
            // stays zero.
            Normalize(d);
            for (int k = 0; k < 3; ++k) d[k] = -d[k];  // towards the light
            attenuation[n * 4] = l.Attenuation0;
            attenuation[n * 4 + 1] = l.Attenuation1;
            attenuation[n * 4 + 2] = l.Attenuation2;
            attenuation[n * 4 + 3] = l.Range;
            // Theta and Phi are full cone angles, so half of each is measured from the axis.
            // Sending cosines allows a comparison with a dot product: a Theta of 60 degrees gives
            // about 0.866.
            spot[n * 3] = std::cos(l.Theta * 0.5f);
            spot[n * 3 + 1] = std::cos(l.Phi * 0.5f);
            spot[n * 3 + 2] = l.Falloff;
            ++n;
        }
        auto array = [&](Uniform u, int size, const float* values) {
            // Only the first n elements are sent. The program was chosen for that number of
            // lights, so what older elements hold does not matter.
            if (n == 0 || location(u) < 0) return;
            if (size == 4) {
                glUniform4fv(location(u), n, values);
            } else {
                glUniform3fv(location(u), n, values);
            }
        };
        array(kULightDiffuse, 4, diffuse);
        array(kULightSpecular, 4, specular);
        array(kULightAmbient, 4, ambient);
        array(kULightPosition, 3, position);
        array(kULightDirection, 3, direction);
        array(kULightAttenuation, 4, attenuation);
        array(kULightSpot, 3, spot);
    }
    if (stale(kGroupFog)) {
        // The scale is the reciprocal of the fog's depth, so that the shader can multiply: a start
        // of 10 and an end of 60 give 0.02.
        float start = AsFloat(r[D3DRS_FOGSTART]), end = AsFloat(r[D3DRS_FOGEND]);
        // Equal start and end: everything nearer than the end is clear, the rest fogged.
        float scale = end != start ? 1.0f / (end - start) : 1e30f;
        if (location(kUFog) >= 0)
            glUniform4f(location(kUFog), start, end, AsFloat(r[D3DRS_FOGDENSITY]), scale);
        if (location(kUFogColor) >= 0) {
            float c[4];
            ColorToFloats(r[D3DRS_FOGCOLOR], c);
            glUniform4fv(location(kUFogColor), 1, c);
        }
        if (location(kUFogW) >= 0) {
            const D3DMATRIX& proj = state_.transforms[D3DTS_PROJECTION];
            // A last column of 0, 0, 0, 1 leaves w at 1 for every point, so w says nothing about
            // distance. The flag tells the program which case it has.
            bool orthogonal = proj._14 == 0.0f && proj._24 == 0.0f && proj._34 == 0.0f && proj._44 == 1.0f;
            glUniform1f(location(kUFogW), orthogonal ? 0.0f : 1.0f);
        }
    }
    if (stale(kGroupClip) && location(kUClip) >= 0) {
        glUniform4fv(location(kUClip), static_cast<GLsizei>(core::kMaxClipPlanes),
                     state_.clip_planes[0].data());
    }
    if (stale(kGroupTexMatrix) && location(kUTexMatrix) >= 0) {
        // The texture transforms are numbered consecutively and stored side by side, so all eight
        // matrices go in one call starting at the first.
        glUniformMatrix4fv(location(kUTexMatrix), 8, GL_FALSE, &state_.transforms[D3DTS_TEXTURE0].m[0][0]);
    }
    // Called every time, because the shader constant groups compare their serials inside.
    SetShaderConstants(p);
}

// Packs the register files into the uniform arrays of each translated shader, again only when the
// serial moved. The scratch vectors are shared by both shaders, so each packing must be uploaded
// before the next one starts.
void GlDevice::SetShaderConstants(Program* p) {
    if (p->vertex_shader && p->seen[kGroupVsConstants] != serials_[kGroupVsConstants]) {
        p->seen[kGroupVsConstants] = serials_[kGroupVsConstants];
        const ShaderTranslation& t = *p->vertex_shader;
        if (t.float_slots > 0 && p->Location(kUVsFloat) >= 0) {
            PackRegisters(t.float_slots, 4, t.float_runs, t.float_overrides, state_.vs_float, packed_floats_);
            glUniform4fv(p->Location(kUVsFloat), t.float_slots, packed_floats_.data());
        }
        if (t.int_slots > 0 && p->Location(kUVsInt) >= 0) {
            PackRegisters(t.int_slots, 4, t.int_runs, t.int_overrides, state_.vs_int, packed_ints_);
            glUniform4iv(p->Location(kUVsInt), t.int_slots, packed_ints_.data());
        }
        if (t.bool_slots > 0 && p->Location(kUVsBool) >= 0) {
            // Booleans take one integer per slot, where the float and integer registers take four.
            PackRegisters(t.bool_slots, 1, t.bool_runs, t.bool_overrides, state_.vs_bool, packed_ints_);
            glUniform1iv(p->Location(kUVsBool), t.bool_slots, packed_ints_.data());
        }
    }
    if (p->pixel_shader && p->seen[kGroupPsConstants] != serials_[kGroupPsConstants]) {
        p->seen[kGroupPsConstants] = serials_[kGroupPsConstants];
        const ShaderTranslation& t = *p->pixel_shader;
        if (t.float_slots > 0 && p->Location(kUPsFloat) >= 0) {
            PackRegisters(t.float_slots, 4, t.float_runs, t.float_overrides, state_.ps_float, packed_floats_);
            std::vector<float>& packed = packed_floats_;
            // Legacy bump mapping reads the bump-environment states of its sampler's stage.
            for (const auto& [sampler, slot] : t.texbem_slots) {
                // The bump values fill two neighbouring slots, so both must lie inside the array.
                // Slot 3 writes floats 12 to 19 and needs at least 5 slots.
                if (sampler < 0 || sampler >= static_cast<int>(D3D_MAX_TEXTURE_STAGES) || slot < 0 ||
                    slot + 1 >= t.float_slots) {
                    continue;
                }
                const auto& s = state_.stage[sampler];
                // Written after PackRegisters and before the upload, so these values replace
                // whatever was packed into the two slots.
                float* at = packed.data() + slot * 4;
                for (int k = 0; k < 4; ++k) at[k] = AsFloat(s[D3DTSS_BUMPENVMAT00 + k]);
                at[4] = AsFloat(s[D3DTSS_BUMPENVLSCALE]);
                at[5] = AsFloat(s[D3DTSS_BUMPENVLOFFSET]);
                at[6] = at[7] = 0.0f;
            }
            glUniform4fv(p->Location(kUPsFloat), t.float_slots, packed.data());
        }
        if (t.int_slots > 0 && p->Location(kUPsInt) >= 0) {
            PackRegisters(t.int_slots, 4, t.int_runs, t.int_overrides, state_.ps_int, packed_ints_);
            glUniform4iv(p->Location(kUPsInt), t.int_slots, packed_ints_.data());
        }
        if (t.bool_slots > 0 && p->Location(kUPsBool) >= 0) {
            PackRegisters(t.bool_slots, 1, t.bool_runs, t.bool_overrides, state_.ps_bool, packed_ints_);
            glUniform1iv(p->Location(kUPsBool), t.bool_slots, packed_ints_.data());
        }
    }
}

// The outcome is cached, failure included: after an invalid layout this returns null until the FVF
// or declaration changes. The serial rises with each rebuild, so attribute pointers recorded for
// an older layout no longer match. The pointer refers to a member that the next rebuild
// overwrites.
const core::VertexLayout* GlDevice::Layout() {
    if (layout_dirty_) {
        layout_dirty_ = false;
        ++layout_serial_;
        layout_valid_ = CurrentLayout(layout_);
    }
    return layout_valid_ ? &layout_ : nullptr;
}

// Each field gets a value that no valid state can equal, so the next comparison fails and the
// state is sent. A new field needs such a value too.
void GlDevice::GlShadow::Forget() {
    enabled.fill(-1);
    viewport.fill(-1);
    depth_range.fill(-1.0f);
    blend_func.fill(~0u);
    blend_equation.fill(~0u);
    blend_color = -1;
    depth_func = ~0u;
    depth_mask = -1;
    cull_face = ~0u;
    polygon_mode = ~0u;
    shade_model = ~0u;
    color_mask = ~0u;
    // Offsets may be any number, negative ones included, so no ordinary value is free to mean
    // unknown. NaN is unequal even to itself, which makes the first comparison differ.
    polygon_offset.fill(std::nanf(""));
    active_unit = ~0u;
    textures.fill(kUnknownName);
    array_buffer = kUnknownName;
    element_buffer = kUnknownName;
}

// Clears the records of what GL holds and marks all fixed-function groups, because ApplyState
// looks only at marked ones. Program, sampler and uniform tracking is MarkAllDirty's part.
void GlDevice::ForgetGlState() {
    gl_.Forget();
    attributes_ = AttributeSource{};
    ForgetFramebufferBinding();
    origin_upper_left_ = -1;
    state_dirty_ = kDirtyAll;
}

void GlDevice::Enable(GLenum capability, bool on) {
    size_t slot = 0;
    switch (capability) {
        case GL_BLEND:
            slot = 0;
            break;
        case GL_DEPTH_TEST:
            slot = 1;
            break;
        case GL_CULL_FACE:
            slot = 2;
            break;
        case GL_STENCIL_TEST:
            slot = 3;
            break;
        case GL_POLYGON_OFFSET_FILL:
            slot = 4;
            break;
        case GL_POLYGON_OFFSET_LINE:
            slot = 5;
            break;
        case GL_POLYGON_OFFSET_POINT:
            slot = 6;
            break;
        case GL_MULTISAMPLE:
            slot = 7;
            break;
        case GL_SCISSOR_TEST:
            slot = 8;
            break;
        default:
            // A capability without a slot goes straight to GL each time. To shadow another one,
            // give it a free slot below the size of `enabled`.
            on ? glEnable(capability) : glDisable(capability);
            return;
    }
    // The unknown mark, -1, equals neither 0 nor 1, so the first call after Forget gets through.
    if (gl_.enabled[slot] == static_cast<int8_t>(on)) return;
    on ? glEnable(capability) : glDisable(capability);
    gl_.enabled[slot] = static_cast<int8_t>(on);
}

void GlDevice::ColorMask(DWORD mask) {
    if (mask == gl_.color_mask) return;
    // Bits 0 to 3 are red, green, blue and alpha, the order of Direct3D's colour write flags, so
    // the render state can be passed as it is.
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    gl_.color_mask = mask;
}

// The mask also governs glClear, so depth must be writable before a depth clear.
void GlDevice::DepthMask(bool on) {
    if (gl_.depth_mask == static_cast<int>(on)) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    gl_.depth_mask = on;
}

void GlDevice::ActiveUnit(UINT unit) {
    if (gl_.active_unit == unit) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    gl_.active_unit = unit;
}

void GlDevice::BindTexture2D(GLuint name) {
    // With the active unit unknown there is no telling where the texture would land, so unit 0 is
    // chosen first and the binding can be recorded.
    if (gl_.active_unit == ~0u) ActiveUnit(0);
    // Units beyond the eight tracked ones are bound every time, without a record.
    if (gl_.active_unit < gl_.textures.size()) {
        if (gl_.textures[gl_.active_unit] == name) return;
        gl_.textures[gl_.active_unit] = name;
    }
    glBindTexture(GL_TEXTURE_2D, name);
}

// GL takes the buffer of a vertex attribute from this binding at the moment the attribute is
// pointed, so it must be set before that call. Later changes do not move attributes already
// pointed.
void GlDevice::BindArrayBuffer(GLuint name) {
    if (gl_.array_buffer == name) return;
    glBindBuffer(GL_ARRAY_BUFFER, name);
    gl_.array_buffer = name;
}

// The element binding belongs to the bound vertex array object, so this record holds only while
// the same one stays bound.
void GlDevice::BindElementBuffer(GLuint name) {
    if (gl_.element_buffer == name) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    gl_.element_buffer = name;
}

}  // namespace platform::gfx::gl
