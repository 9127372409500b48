/*
 * Builds reference-counted helper objects for a Direct3D 9 device, handed out through the create
 * functions at the end. Sprites and lines turn their input into pre-transformed screen-space
 * triangles and send them with DrawPrimitiveUP, so no vertex buffer is kept. Sprite quads are
 * queued by Draw and reach the device in Flush or End, while lines are drawn at once. Both bracket
 * their drawing with a StateSaver, which sets the 2-D device states in Begin and puts recorded
 * ones back in End. Data buffers are zero-filled byte blocks whose address range is registered as
 * readable for as long as they live.
 */
#include "platform/gfx/dx/d3dx_objects.h"

#include "platform/gfx/core/readable_ranges.h"
#include "platform/gfx/core/resources.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

template <class Interface>
using Counted = platform::gfx::core::RefCounted<Interface>;

class Buffer final : public Counted<ID3DXBuffer> {
public:
    // The body runs before the member is destroyed, so the address passed here is still the one
    // registered at creation.
    ~Buffer() override { platform::gfx::core::UnregisterReadableRange(bytes.data()); }
    // Must not be resized once D3DXCreateBuffer has registered it: a reallocation would move the
    // data away from the registered address and from pointers already handed out.
    std::vector<uint8_t> bytes;
    void* GetBufferPointer() override { return bytes.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(bytes.size()); }
};

// Member order and size must match kScreenFvf, because the device reads these as raw memory with
// this stride: 16 bytes of position, 4 of colour and 8 of texture coordinates make 28.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
// XYZRHW marks positions as already in screen pixels, so the device's world, view and projection
// matrices do not affect them.
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The 2-D states sprites and lines draw with, and what they were before.
class StateSaver {
public:
    // With save false the states are still set, but nothing is recorded and Restore leaves them in
    // place. The device pointer is borrowed; the owning sprite or line holds the reference.
    void Apply(IDirect3DDevice9* device, bool save, bool textured) {
        device_ = device;
        saved_ = save;
        // The old value has to be read before the new one is written, or Restore would put back
        // the 2-D setting.
        auto rs = [&](D3DRENDERSTATETYPE s, DWORD v) {
            if (save) {
                DWORD old = 0;
                device->GetRenderState(s, &old);
                render_.push_back({s, old});
            }
            device->SetRenderState(s, v);
        };
        auto tss = [&](DWORD stage, D3DTEXTURESTAGESTATETYPE t, DWORD v) {
            if (save) {
                DWORD old = 0;
                device->GetTextureStageState(stage, t, &old);
                stage_.push_back({stage, t, old});
            }
            device->SetTextureStageState(stage, t, v);
        };
        if (save) device->GetFVF(&fvf_);
        rs(D3DRS_ALPHABLENDENABLE, TRUE);
        rs(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        rs(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        rs(D3DRS_ALPHATESTENABLE, TRUE);
        // Greater than 0 drops pixels with zero alpha, which would add nothing to the blend
        // anyway.
        rs(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        rs(D3DRS_ALPHAREF, 0);
        rs(D3DRS_CULLMODE, D3DCULL_NONE);
        rs(D3DRS_ZENABLE, FALSE);
        rs(D3DRS_LIGHTING, FALSE);
        rs(D3DRS_FOGENABLE, FALSE);
        // Textured drawing multiplies the texel by the vertex colour; untextured drawing selects
        // argument 2, the vertex colour alone, so the texture argument plays no part.
        tss(0, D3DTSS_COLOROP, textured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        tss(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        tss(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        tss(0, D3DTSS_ALPHAOP, textured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        tss(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        tss(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        tss(0, D3DTSS_TEXCOORDINDEX, 0);
        tss(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        // Disabling stage 1 ends the texture cascade, so stages the caller had set up beyond stage
        // 0 do not alter the result.
        tss(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        tss(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        device->SetFVF(kScreenFvf);
    }
    // Does nothing without a preceding Apply. Undoing in reverse order means that if a state had
    // been recorded twice, the oldest value would be written last and win.
    void Restore() {
        if (device_ == nullptr) return;
        if (saved_) {
            for (auto it = stage_.rbegin(); it != stage_.rend(); ++it) {
                device_->SetTextureStageState(it->stage, it->type, it->value);
            }
            for (auto it = render_.rbegin(); it != render_.rend(); ++it)
                device_->SetRenderState(it->state, it->value);
            if (fvf_) device_->SetFVF(fvf_);
        }
        render_.clear();
        stage_.clear();
        // Marks the saver as idle, so a second Restore has no effect.
        device_ = nullptr;
    }

private:
    struct RenderValue {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    struct StageValue {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    };
    IDirect3DDevice9* device_ = nullptr;
    bool saved_ = false;
    DWORD fvf_ = 0;
    std::vector<RenderValue> render_;
    std::vector<StageValue> stage_;
};

D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

class Sprite final : public Counted<ID3DXSprite> {
public:
    explicit Sprite(IDirect3DDevice9* device) : device_(device), transform_(Identity()) { device_->AddRef(); }
    // Queued quads hold texture references, which are given back before the sprite lets go of its
    // device.
    ~Sprite() override {
        Discard();
        device_->Release();
    }
    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        *device = device_;
        // The caller receives its own reference and has to release it.
        device_->AddRef();
        return D3D_OK;
    }
    HRESULT GetTransform(D3DMATRIX* transform) override {
        if (transform == nullptr) return D3DERR_INVALIDCALL;
        *transform = transform_;
        return D3D_OK;
    }
    HRESULT SetTransform(const D3DMATRIX* transform) override {
        if (transform == nullptr) return D3DERR_INVALIDCALL;
        // Draw applies the transform as it queues a quad, so a change here affects later Draw
        // calls and not quads already waiting.
        transform_ = *transform;
        return D3D_OK;
    }
    HRESULT Begin(DWORD flags) override {
        if (begun_) return D3DERR_INVALIDCALL;
        begun_ = true;
        flags_ = flags;
        // DONOTMODIFY_RENDERSTATE leaves the device states entirely to the caller, and End tests
        // the same stored flag. DONOTSAVESTATE still sets the 2-D states but records no old ones
        // to return to.
        if ((flags & D3DXSPRITE_DONOTMODIFY_RENDERSTATE) == 0) {
            states_.Apply(device_, (flags & D3DXSPRITE_DONOTSAVESTATE) == 0, true);
        }
        return D3D_OK;
    }
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DVECTOR* center,
                 const D3DVECTOR* position, D3DCOLOR color) override {
        if (!begun_ || texture == nullptr) return D3DERR_INVALIDCALL;
        D3DSURFACE_DESC desc{};
        // The zero-size test also protects the divisions that produce the texture coordinates.
        if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0)
            return D3DERR_INVALIDCALL;
        // The source rectangle is in texels with right and bottom exclusive; null takes the whole
        // top level. On a 64-wide texture, left 16 and right 32 give w = 16, u0 = 0.25 and u1 =
        // 0.5.
        RECT r = source ? *source : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
        float w = static_cast<float>(r.right - r.left), h = static_cast<float>(r.bottom - r.top);
        float cx = center ? center->x : 0.0f, cy = center ? center->y : 0.0f;
        float px = position ? position->x : 0.0f, py = position ? position->y : 0.0f;
        float u0 = r.left / static_cast<float>(desc.Width), v0 = r.top / static_cast<float>(desc.Height);
        float u1 = r.right / static_cast<float>(desc.Width), v1 = r.bottom / static_cast<float>(desc.Height);
        const float corners[4][4] = {{0, 0, u0, v0}, {w, 0, u1, v0}, {w, h, u1, v1}, {0, h, u0, v1}};
        Quad quad{texture, {}};
        for (int i = 0; i < 4; ++i) {
            // The centre is subtracted before the transform, so it acts as the pivot that lands on
            // position. Position is added before the transform too, and is therefore scaled and
            // rotated with the quad. With an identity transform, no centre and position (100, 50),
            // a 64 x 32 quad runs from (99.5, 49.5) to (163.5, 81.5).
            float x = corners[i][0] - cx + px, y = corners[i][1] - cy + py;
            // Pixel centres are at integers: corners on pixel edges sample texel centres exactly.
            float tx = x * transform_._11 + y * transform_._21 + transform_._41 - 0.5f;
            float ty = x * transform_._12 + y * transform_._22 + transform_._42 - 0.5f;
            quad.vertices[i] = ScreenVertex{tx, ty, 0.0f, 1.0f, color, corners[i][2], corners[i][3]};
        }
        // Keeps the texture alive until Discard, even if the caller releases it before the flush.
        texture->AddRef();
        queue_.push_back(quad);
        return D3D_OK;
    }
    HRESULT Flush() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        HRESULT result = D3D_OK;
        size_t i = 0;
        // Queue order is kept rather than sorted by texture, because with depth testing off later
        // quads must paint over earlier ones. Textures A, A, B, A give three draws of 4, 2 and 2
        // triangles. The inner loop takes at least one quad, so the outer one always advances.
        while (i < queue_.size()) {
            // Consecutive quads of one texture go in one draw.
            std::vector<ScreenVertex> triangles;
            IDirect3DTexture9* texture = queue_[i].texture;
            for (; i < queue_.size() && queue_[i].texture == texture; ++i) {
                const ScreenVertex* v = queue_[i].vertices;
                triangles.insert(triangles.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
            }
            device_->SetTexture(0, texture);
            HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(triangles.size() / 3),
                                                  triangles.data(), sizeof(ScreenVertex));
            // A failed batch does not stop the rest; the last failure is what the caller gets.
            if (FAILED(hr)) result = hr;
        }
        // The queue is emptied whether or not the draws succeeded, so failed quads are not
        // retried.
        Discard();
        return result;
    }
    HRESULT End() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        // Must come before the states are restored, since the queued quads rely on them, and
        // before begun_ is cleared, since Flush refuses to run outside a Begin.
        HRESULT hr = Flush();
        if ((flags_ & D3DXSPRITE_DONOTMODIFY_RENDERSTATE) == 0) {
            device_->SetTexture(0, nullptr);
            states_.Restore();
        }
        begun_ = false;
        return hr;
    }
    HRESULT OnLostDevice() override {
        // Drops the texture references as well as the quads; a default-pool texture still
        // referenced here would make the device's Reset fail.
        Discard();
        return D3D_OK;
    }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    struct Quad {
        IDirect3DTexture9* texture;
        ScreenVertex vertices[4];
    };
    void Discard() {
        for (Quad& q : queue_) q.texture->Release();
        queue_.clear();
    }
    IDirect3DDevice9* device_;
    D3DMATRIX transform_;
    bool begun_ = false;
    DWORD flags_ = 0;
    StateSaver states_;
    std::vector<Quad> queue_;
};

class Line final : public Counted<ID3DXLine> {
public:
    explicit Line(IDirect3DDevice9* device) : device_(device) { device_->AddRef(); }
    ~Line() override { device_->Release(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        *device = device_;
        device_->AddRef();
        return D3D_OK;
    }
    HRESULT Begin() override {
        if (begun_) return D3DERR_INVALIDCALL;
        begun_ = true;
        // Lines always save the old states, and draw in vertex colour only.
        states_.Apply(device_, true, false);
        device_->SetTexture(0, nullptr);
        return D3D_OK;
    }
    HRESULT Draw(const D3DXVECTOR2* vertices, DWORD count, D3DCOLOR color) override {
        if (vertices == nullptr || count < 2) return D3DERR_INVALIDCALL;
        // Outside a Begin/End pair, Draw opens and closes one for itself; inside one, it leaves
        // the states for the caller's End.
        bool own = !begun_;
        if (own) Begin();
        const auto* xy = reinterpret_cast<const unsigned char*>(vertices);
        std::vector<ScreenVertex> triangles;
        for (DWORD i = 0; i + 1 < count; ++i) {
            float p[4];
            // Reads four floats starting at point i, relying on points being 8 bytes with no
            // padding; the loop bound keeps the second point inside the array.
            std::memcpy(p, xy + static_cast<size_t>(i) * 8, sizeof p);  // this point and the next
            float dx = p[2] - p[0], dy = p[3] - p[1];
            float length = std::sqrt(dx * dx + dy * dy);
            // Coincident points have no direction, and going on would divide by zero.
            if (length == 0.0f) continue;
            // The segment's unit normal scaled to half the width. From (0, 0) to (10, 0) at width
            // 2 it is (0, 1), giving corners (0, 1), (10, 1), (10, -1) and (0, -1). Segments are
            // separate rectangles, with no join shape at the bends.
            float nx = -dy / length * width_ * 0.5f, ny = dx / length * width_ * 0.5f;
            ScreenVertex a{p[0] + nx, p[1] + ny, 0, 1, color, 0, 0},
                b{p[2] + nx, p[3] + ny, 0, 1, color, 0, 0};
            ScreenVertex c{p[2] - nx, p[3] - ny, 0, 1, color, 0, 0},
                d{p[0] - nx, p[1] - ny, 0, 1, color, 0, 0};
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
        HRESULT hr = D3D_OK;
        // Stays empty when all the points coincide; that counts as success with nothing drawn.
        if (!triangles.empty()) {
            hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(triangles.size() / 3),
                                          triangles.data(), sizeof(ScreenVertex));
        }
        if (own) End();
        return hr;
    }
    HRESULT SetWidth(float width) override {
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // widths.
        if (!(width > 0.0f)) return D3DERR_INVALIDCALL;
        width_ = width;
        return D3D_OK;
    }
    float GetWidth() override { return width_; }
    HRESULT SetAntialias(BOOL antialias) override {
        antialias_ = antialias;
        return D3D_OK;
    }
    BOOL GetAntialias() override { return antialias_; }
    HRESULT End() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        states_.Restore();
        begun_ = false;
        return D3D_OK;
    }
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    IDirect3DDevice9* device_;
    bool begun_ = false;
    float width_ = 1.0f;
    BOOL antialias_ = FALSE;
    StateSaver states_;
};

class Font final : public Counted<ID3DXFont> {
public:
    explicit Font(IDirect3DDevice9* device) : device_(device) { device_->AddRef(); }
    ~Font() override { device_->Release(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        *device = device_;
        device_->AddRef();
        return D3D_OK;
    }
    INT DrawTextA(ID3DXSprite*, const char*, INT, RECT*, DWORD, D3DCOLOR) override { return 0; }
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    IDirect3DDevice9* device_;
};

}  // namespace

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    auto* made = new (std::nothrow) Buffer();
    if (made == nullptr) return E_OUTOFMEMORY;
    try {
        made->bytes.assign(size, 0);
        // Registered only after the bytes are allocated, because that is what fixes their address.
        platform::gfx::core::RegisterReadableRange(made->bytes.data(), made->bytes.size());
    } catch (const std::bad_alloc&) {
        // The caller's pointer stays null on this path, as it is set only once the buffer is
        // complete.
        made->Release();
        return E_OUTOFMEMORY;
    }
    *buffer = made;
    return D3D_OK;
}

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (device == nullptr || sprite == nullptr) return D3DERR_INVALIDCALL;
    *sprite = new (std::nothrow) Sprite(device);
    return *sprite ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line) {
    if (device == nullptr || line == nullptr) return D3DERR_INVALIDCALL;
    *line = new (std::nothrow) Line(device);
    return *line ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT, UINT, UINT, UINT, BOOL, DWORD, DWORD, DWORD, DWORD,
                        const char* face, ID3DXFont** font) {
    if (device == nullptr || font == nullptr || face == nullptr) return D3DERR_INVALIDCALL;
    *font = new (std::nothrow) Font(device);
    return *font ? D3D_OK : E_OUTOFMEMORY;
}
