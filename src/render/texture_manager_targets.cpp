// The render targets of the texture store and the minimap picture built in a UI slot.
#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "base/options.h"
#include "platform/gfx/dx/d3dx_texture.h"
#include "render/texture_manager.h"

namespace {

constexpr UINT kInterfaceTargetEdge[3] = {128, 128, 512};
constexpr UINT kReflectionEdge = 512;
constexpr int kMinimapEdge = 1024;

// Nulling the field is what lets a release run twice, and lets the Make helpers below release
// whatever an earlier call left in the same field.
template <typename T>
void ReleaseField(T*& field) {
    if (field != nullptr) {
        field->Release();
        field = nullptr;
    }
}

// A render-target texture in the default pool with its top-level surface; an earlier pair in the
// same fields is released first.
bool MakeTargetTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, D3DFORMAT format,
                       IDirect3DTexture9*& texture, IDirect3DSurface9*& surface) {
    // The surface goes first because it is a level of the texture and refers to it. Both fields
    // must be null or hold a reference owned here, since whatever they hold is released.
    ReleaseField(surface);
    ReleaseField(texture);
    // A levels value of 0 asks for the whole mip chain, 1 for the top level alone. Default-pool
    // resources do not survive a device reset, so they have to be released before it and made
    // again after it.
    if (FAILED(device->CreateTexture(width, height, levels, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                     &texture, nullptr))) {
        texture = nullptr;
        return false;
    }
    // When this fails the texture stays in its field, so ReleaseRenderTargets can still free it.
    if (FAILED(texture->GetSurfaceLevel(0, &surface))) {
        surface = nullptr;
        return false;
    }
    return true;
}

// A samples value of 0 is D3DMULTISAMPLE_NONE, an ordinary depth surface. The FALSE turns
// discarding off, so the depth contents survive while another depth surface is bound.
bool MakeDepth(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format, int samples,
               IDirect3DSurface9*& surface) {
    ReleaseField(surface);
    if (FAILED(device->CreateDepthStencilSurface(
            width, height, format, static_cast<D3DMULTISAMPLE_TYPE>(samples), 0, FALSE, &surface, nullptr))) {
        surface = nullptr;
        return false;
    }
    return true;
}

// Direct3D 9 textures cannot be multisampled, so a multisampled picture needs a standalone surface
// like this one. It cannot be sampled by a shader and has to be copied into a texture first, which
// is why the blur targets pair such surfaces with textures.
bool MakeColor(IDirect3DDevice9* device, UINT width, UINT height, int samples, IDirect3DSurface9*& surface) {
    ReleaseField(surface);
    if (FAILED(device->CreateRenderTarget(width, height, D3DFMT_X8R8G8B8,
                                          static_cast<D3DMULTISAMPLE_TYPE>(samples), 0, FALSE, &surface,
                                          nullptr))) {
        surface = nullptr;
        return false;
    }
    return true;
}

// Clears a render-target surface to black and puts the device's target back.
void FillBlack(IDirect3DDevice9* device, IDirect3DSurface9* surface) {
    // GetRenderTarget adds a reference, which the Release at the end gives back; without that the
    // old target would leak.
    IDirect3DSurface9* previous = nullptr;
    device->GetRenderTarget(0, &previous);
    // Binding a target also resets the viewport to its full size, so the clear covers the whole
    // surface. The same happens when the old target is put back: a smaller viewport set by the
    // caller is not restored.
    if (SUCCEEDED(device->SetRenderTarget(0, surface)))
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    if (previous != nullptr) {
        device->SetRenderTarget(0, previous);
        previous->Release();
    }
}

// Integer division rounds down, so 1366 / 4 gives 341. The floor of 1 keeps a tiny back buffer
// from asking for a zero-sized surface, as 3 / 4 would.
UINT Fraction(UINT size, UINT divisor) {
    return std::max(1u, size / divisor);
}

}  // namespace

bool TextureManager::CreateInterfaceTargets() {
    for (int n = 0; n < 3; ++n) {
        // A texture that already exists is kept, whereas the shadow, reflection and blur targets
        // are released and made anew on every call.
        if (m_pUITargetTexture[n] != nullptr) continue;
        const UINT edge = kInterfaceTargetEdge[n];
        if (!MakeTargetTexture(m_pDevice, edge, edge, 0, D3DFMT_A8R8G8B8, m_pUITargetTexture[n],
                               m_pUITargetSurface[n]))
            return false;
    }
    return true;
}

// Works in two stages: first the scene targets, which are made in one of two shapes, then the glow
// targets, which may be left out. A failure returns at once and leaves the finished targets in
// their fields for ReleaseRenderTargets.
bool TextureManager::CreateBlurTargets(UINT width, UINT height) {
    IDirect3DDevice9* d = m_pDevice;
    BlurTargets& b = m_Blur;
    const int samples = m_nMultiSampleType;
    const int blur = g_Options.BlurEffect;
    // Both conditions are needed for the multisampled set. With blur off, even a multisampled
    // device takes the other branch and gets one scene texture with a 16-bit depth surface; the
    // second scene texture and the step fields are not touched.
    if (samples >= 1 && blur >= 1) {
        if (!MakeDepth(d, width, height, D3DFMT_D24X8, samples, b.pSceneDepth) ||
            !MakeColor(d, width, height, samples, b.pSceneColor))
            return false;
        for (int n = 0; n < 2; ++n) {
            if (!MakeTargetTexture(d, width, height, 1, D3DFMT_X8R8G8B8, b.pSceneTexture[n],
                                   b.pSceneSurface[n]))
                return false;
        }
        D3DSURFACE_DESC desc{};
        b.pSceneSurface[0]->GetDesc(&desc);
        // Index 0 is the quarter size and index 1 the half size, the order BlurTargets uses. A
        // 1024 x 768 back buffer gives 256 x 192 and 512 x 384.
        const UINT sizes[2][2] = {{Fraction(desc.Width, 4), Fraction(desc.Height, 4)},
                                  {Fraction(desc.Width, 2), Fraction(desc.Height, 2)}};
        for (int pass = 0; pass < 2; ++pass) {
            for (int s = 0; s < 2; ++s) {
                if (!MakeDepth(d, sizes[s][0], sizes[s][1], D3DFMT_D24X8, 0, b.pStepDepth[pass][s]))
                    return false;
            }
            for (int s = 0; s < 2; ++s) {
                if (!MakeColor(d, sizes[s][0], sizes[s][1], samples, b.pStepColor[pass][s])) return false;
            }
            for (int s = 0; s < 2; ++s) {
                if (!MakeTargetTexture(d, sizes[s][0], sizes[s][1], 1, D3DFMT_X8R8G8B8,
                                       b.pStepTexture[pass][s], b.pStepSurface[pass][s]))
                    return false;
            }
        }
    } else {
        if (!MakeTargetTexture(d, width, height, 1, D3DFMT_X8R8G8B8, b.pSceneTexture[0],
                               b.pSceneSurface[0]) ||
            !MakeDepth(d, width, height, D3DFMT_D16, 0, b.pSceneDepth))
            return false;
    }

    // Glow needs the blur option on now and a nonzero start value as well. Leaving it out counts
    // as success, so the glow fields can be null after a call that returned true.
    if (blur == 0 || g_nBlurEffectAtStart == 0) return true;
    if (samples >= 1 && blur >= 1) {
        // The chain stops at the first failure, and what was made before it stays in its fields.
        return MakeDepth(d, width, height, D3DFMT_D24X8, samples, b.pGlowDepth) &&
               MakeColor(d, width, height, samples, b.pGlowColor) &&
               MakeTargetTexture(d, width, height, 1, D3DFMT_X8R8G8B8, b.pGlowTexture, b.pGlowSurface) &&
               MakeDepth(d, width, height, D3DFMT_D24X8, 0, b.pGlowPlainDepth) &&
               MakeColor(d, width, height, samples, b.pGlowColor2) &&
               MakeTargetTexture(d, width, height, 1, D3DFMT_X8R8G8B8, b.pGlowTexture2, b.pGlowSurface2);
    }
    // Without multisampling the textures can be drawn into directly, so no separate colour
    // surfaces are made.
    if (samples == 0) {
        if (!MakeTargetTexture(d, width, height, 1, D3DFMT_X8R8G8B8, b.pGlowTexture, b.pGlowSurface) ||
            !MakeTargetTexture(d, width, height, 1, D3DFMT_X8R8G8B8, b.pGlowTexture2, b.pGlowSurface2))
            return false;
        // The contents of a new render target are undefined, so both are cleared before anything
        // can sample them.
        FillBlack(d, b.pGlowSurface);
        FillBlack(d, b.pGlowSurface2);
        for (int pass = 0; pass < 2; ++pass) {
            if (!MakeTargetTexture(d, Fraction(width, 4), Fraction(height, 4), 1, D3DFMT_X8R8G8B8,
                                   b.pGlowStepTexture[pass][0], b.pGlowStepSurface[pass][0]) ||
                !MakeTargetTexture(d, Fraction(width, 2), Fraction(height, 2), 1, D3DFMT_X8R8G8B8,
                                   b.pGlowStepTexture[pass][1], b.pGlowStepSurface[pass][1]))
                return false;
        }
    }
    return true;
}

// Makes the interface, shadow and reflection targets and then the blur targets, returning false at
// the first failure without undoing the earlier ones. SetRenderTargetSettings has to come first,
// because the shadow edge and the sample count are read here.
bool TextureManager::CreateRenderTargets() {
    if (m_pDevice == nullptr) return false;
    if (!CreateInterfaceTargets()) return false;

    // The clamp comes before the cast: an edge of -1 would otherwise turn into 4294967295, and 0
    // is not a valid texture size.
    const UINT edge = static_cast<UINT>(std::max(1, m_nTargetEdge));
    for (int n = 0; n < 2; ++n) {
        if (!MakeTargetTexture(m_pDevice, edge, edge, 1, D3DFMT_A8R8G8B8, m_pShadowTexture[n],
                               m_pShadowSurface[n]))
            return false;
    }
    // A depth surface must be at least as large as the colour target it is bound with, so it uses
    // the same edge.
    if (!MakeDepth(m_pDevice, edge, edge, D3DFMT_D16, 0, m_pShadowDepth)) return false;

    if (!MakeTargetTexture(m_pDevice, kReflectionEdge, kReflectionEdge, 1, D3DFMT_A8R8G8B8,
                           m_pReflectionTexture, m_pReflectionSurface) ||
        !MakeDepth(m_pDevice, kReflectionEdge, kReflectionEdge, D3DFMT_D16, 0, m_pReflectionDepth))
        return false;

    IDirect3DSurface9* back_buffer = nullptr;
    if (FAILED(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer)) ||
        back_buffer == nullptr)
        return false;
    D3DSURFACE_DESC desc{};
    back_buffer->GetDesc(&desc);
    // GetBackBuffer added a reference. Holding on to it would make a later device reset fail, so
    // it is dropped as soon as the size has been copied.
    back_buffer->Release();
    return CreateBlurTargets(desc.Width, desc.Height);
}

// Must run before a device reset, which fails while default-pool resources are alive. Null fields
// are skipped, so it also cleans up after a partly failed CreateRenderTargets. A target added to
// the class or to BlurTargets must be added here too.
void TextureManager::ReleaseRenderTargets() {
    for (int n = 0; n < 3; ++n) {
        ReleaseField(m_pUITargetSurface[n]);
        ReleaseField(m_pUITargetTexture[n]);
    }
    for (int n = 0; n < 2; ++n) {
        ReleaseField(m_pShadowSurface[n]);
        ReleaseField(m_pShadowTexture[n]);
    }
    ReleaseField(m_pShadowDepth);
    ReleaseField(m_pReflectionSurface);
    ReleaseField(m_pReflectionTexture);
    ReleaseField(m_pReflectionDepth);

    BlurTargets& b = m_Blur;
    ReleaseField(b.pSceneDepth);
    ReleaseField(b.pSceneColor);
    for (int n = 0; n < 2; ++n) {
        ReleaseField(b.pSceneSurface[n]);
        ReleaseField(b.pSceneTexture[n]);
        for (int s = 0; s < 2; ++s) {
            ReleaseField(b.pStepDepth[n][s]);
            ReleaseField(b.pStepColor[n][s]);
            ReleaseField(b.pStepSurface[n][s]);
            ReleaseField(b.pStepTexture[n][s]);
            ReleaseField(b.pGlowStepSurface[n][s]);
            ReleaseField(b.pGlowStepTexture[n][s]);
        }
    }
    ReleaseField(b.pGlowDepth);
    ReleaseField(b.pGlowColor);
    ReleaseField(b.pGlowSurface);
    ReleaseField(b.pGlowTexture);
    ReleaseField(b.pGlowPlainDepth);
    ReleaseField(b.pGlowColor2);
    ReleaseField(b.pGlowSurface2);
    ReleaseField(b.pGlowTexture2);
}

// A failure is only traced, not returned, so some target fields may be null afterwards.
void TextureManager::RestoreRenderTargets() {
    if (!CreateRenderTargets()) DebugTrace("Error in Init Render Target Texture\r\n");
}

namespace {

// A view of a locked surface, valid only until UnlockRect. The pitch is the byte distance between
// rows and can exceed the width in bytes; for block-compressed formats it spans one row of 4 x 4
// blocks. Width and height are in pixels.
struct LockedLevel {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Rows of packed pixels, clipped to both surfaces.
void CopyPixelRows(const LockedLevel& src, const LockedLevel& dst, int bytes_per_pixel, int dstX, int dstY,
                   int srcX, int srcY, int width, int height) {
    // Columns are clipped as offsets into the rectangle, so both sides shift together. With dstX =
    // -10, srcX = 0 and width = 100, first is 10 and last at most 100: source column 10 lands in
    // destination column 0 and 90 pixels are copied. An empty or negative width ends at the test
    // below.
    const int first = std::max({0, -dstX, -srcX});
    const int last = std::min({width, dst.width - dstX, src.width - srcX});
    if (last <= first) return;
    const size_t bytes = static_cast<size_t>(last - first) * bytes_per_pixel;
    for (int r = 0; r < height; ++r) {
        const int dy = dstY + r, sy = srcY + r;
        // Rows are tested one by one, so a rectangle that hangs over the top or bottom edge still
        // copies its inner rows.
        if (dy < 0 || dy >= dst.height || sy < 0 || sy >= src.height) continue;
        std::memcpy(dst.bits + static_cast<size_t>(dy) * dst.pitch +
                        static_cast<size_t>(dstX + first) * bytes_per_pixel,
                    src.bits + static_cast<size_t>(sy) * src.pitch +
                        static_cast<size_t>(srcX + first) * bytes_per_pixel,
                    bytes);
    }
}

// Whole block rows of the source's top, placed at (dstX, dstY) in block rows of the destination.
void CopyBlockRows(const LockedLevel& src, const LockedLevel& dst, int block_bytes, int dstX, int dstY,
                   int height) {
    // Rounded up because a partial block is stored whole: a height of 6 takes 2 block rows.
    const int src_rows = (src.height + 3) / 4;
    const int dst_rows = (dst.height + 3) / 4;
    // One block covers 4 pixel columns, so 8-byte blocks take 2 bytes per column and dstX = 256
    // starts at byte 512. Only a dstX that is a multiple of 4 falls on a block boundary.
    const size_t offset = static_cast<size_t>(dstX) * (block_bytes / 4);
    if (dstX < 0 || offset >= static_cast<size_t>(dst.pitch)) return;
    // The full source width is copied, cut to what is left of the destination row. A 512-pixel
    // source with 8-byte blocks has 1024 bytes per row; at dstX = 768 in a row of 2048 bytes, 512
    // of them fit.
    const size_t row_bytes =
        std::min(static_cast<size_t>(src.width / 4) * block_bytes, static_cast<size_t>(dst.pitch) - offset);
    // Counts whole block rows only, so a height below 4 copies nothing.
    for (int i = 0; i < height / 4; ++i) {
        const int row = dstY / 4 + i;
        if (i >= src_rows || row < 0 || row >= dst_rows) continue;
        std::memcpy(dst.bits + static_cast<size_t>(row) * dst.pitch + offset,
                    src.bits + static_cast<size_t>(i) * src.pitch, row_bytes);
    }
}

}  // namespace

// Locks the source for reading, makes sure the slot holds a texture of the same format, then
// copies by blocks or by pixels. Every exit after the source lock has to unlock and release the
// source surface.
int TextureManager::CopyToUITexture(int slot, IDirect3DTexture9* pSource, int dstX, int dstY, int srcX,
                                    int srcY, int width, int height) {
    if (pSource == nullptr || slot < 0 || slot >= kUITextureCount) return 0;
    width = std::min(width, kMinimapEdge);
    height = std::min(height, kMinimapEdge);

    IDirect3DSurface9* source = nullptr;
    if (FAILED(pSource->GetSurfaceLevel(0, &source)) || source == nullptr) return 0;
    D3DSURFACE_DESC source_desc{};
    source->GetDesc(&source_desc);
    D3DLOCKED_RECT source_lock{};
    // Read-only locking keeps a managed source from being marked changed and uploaded again. A
    // default-pool texture that is not dynamic cannot be locked and ends here with 0.
    if (FAILED(source->LockRect(&source_lock, nullptr, D3DLOCK_READONLY))) {
        source->Release();
        return 0;
    }

    // Held until the return, so no fetch or release can touch the slot between the format check
    // and the end of the copy.
    std::lock_guard lock(SlotLock(Table::kUI, slot));
    IDirect3DTexture9*& target = m_pUITexture[slot];
    if (target != nullptr) {
        D3DSURFACE_DESC desc{};
        // Rows are copied byte for byte without conversion, so a texture of another format cannot
        // be reused.
        if (FAILED(target->GetLevelDesc(0, &desc)) || desc.Format != source_desc.Format) ReleaseSlot(target);
    }
    // The managed pool lets the picture survive a device reset, unlike the render targets above.
    if (target == nullptr && FAILED(D3DXCreateTexture(m_pDevice, kMinimapEdge, kMinimapEdge, 1, 0,
                                                      source_desc.Format, D3DPOOL_MANAGED, &target))) {
        target = nullptr;
        source->UnlockRect();
        source->Release();
        return 0;
    }

    IDirect3DSurface9* dest = nullptr;
    D3DLOCKED_RECT dest_lock{};
    D3DSURFACE_DESC dest_desc{};
    if (SUCCEEDED(target->GetSurfaceLevel(0, &dest)) && dest != nullptr &&
        SUCCEEDED(dest->LockRect(&dest_lock, nullptr, 0))) {
        dest->GetDesc(&dest_desc);
        const LockedLevel src{static_cast<uint8_t*>(source_lock.pBits), source_lock.Pitch,
                              static_cast<int>(source_desc.Width), static_cast<int>(source_desc.Height)};
        const LockedLevel dst{static_cast<uint8_t*>(dest_lock.pBits), dest_lock.Pitch,
                              static_cast<int>(dest_desc.Width), static_cast<int>(dest_desc.Height)};
        const D3DFORMAT format = source_desc.Format;
        if (D3DFormatIsCompressed(format)) {
            // The block path starts at the top left of the source and ignores srcX, srcY and
            // width. DXT1 stores a 4 x 4 block in 8 bytes, the other DXT formats in 16.
            CopyBlockRows(src, dst, format == D3DFMT_DXT1 ? 8 : 16, dstX, dstY, height);
        } else {
            const bool two_bytes =
                format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
            // Other formats are copied as four-byte pixels; narrower ones by their own size, so
            // no row is read past its end.
            const int bytes_per_pixel =
                two_bytes ? 2 : std::min(4, static_cast<int>(std::max(1u, D3DFormatBytesPerPixel(format))));
            // At dstX = 900 a width of 256 becomes 124. A dstX beyond 1024 makes it negative,
            // which CopyPixelRows treats as empty.
            if (dstX + width >= kMinimapEdge) width = kMinimapEdge - dstX;
            if (dstY + height >= kMinimapEdge) height = kMinimapEdge - dstY;
            CopyPixelRows(src, dst, bytes_per_pixel, dstX, dstY, srcX, srcY, width, height);
        }
        dest->UnlockRect();
    }
    if (dest != nullptr) dest->Release();
    source->UnlockRect();
    source->Release();
    // Replaces a failed status left by an earlier load, since a fetch can refuse a slot by its
    // status.
    m_UITextureName[slot].byStatus = kTextureReady;
    return 1;
}
