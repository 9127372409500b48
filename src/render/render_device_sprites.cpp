// The render device's 2-D drawing: interface sprites by type, the quad family they end in (frame
// quads, plain rectangles, sweeps, masked and two-texture quads, text-surface quads, centred glyph
// quads). Every quad is four (or up to ten) pre-transformed vertices of the device's own records,
// drawn with one DrawPrimitiveUP; every state goes through the caches.
#include <algorithm>
#include <cmath>

#include "render/jfont.h"
#include "render/render_answers.h"
#include "render/render_device.h"
#include "render/text_styles.h"
#include "render/texture_manager.h"
#include "render/ui_sprite.h"

namespace {

// Angles this small are drawn unturned.
constexpr float kRotationThreshold = 0.1f;

// Starts from 256 x 256, so a null texture or a failed query still gives callers a size they can
// divide by.
void TextureSize(IDirect3DTexture9* texture, float& width, float& height) {
    width = height = 256.0f;
    D3DSURFACE_DESC desc{};
    if (texture != nullptr && SUCCEEDED(texture->GetLevelDesc(0, &desc))) {
        width = static_cast<float>(desc.Width);
        height = static_cast<float>(desc.Height);
    }
}

// Cuts to four decimals.
float FourDecimals(float v) {
    // The conversion to int truncates toward zero: 128.5 / 256 = 0.50195 becomes 0.5019.
    return static_cast<float>(static_cast<int>(v * 10000.0f)) * 0.0001f;
}

struct Corner {
    float x, y;
};

// The corners of (x, y, w, h), top-left first, clockwise; turned about the centre unless the angle
// is within the threshold.
void QuadCorners(float x, float y, float w, float h, float rotation, Corner out[4]) {
    const float right = x + w, bottom = y + h;
    if (rotation >= -kRotationThreshold && rotation <= kRotationThreshold) {
        out[0] = {x, y};
        out[1] = {right, y};
        out[2] = {right, bottom};
        out[3] = {x, bottom};
        return;
    }
    const float a = w / 2, b = h / 2;
    const float cx = x + a, cy = y + b;
    const float c = std::cos(rotation), s = std::sin(rotation);
    const Corner offsets[4] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
    for (int i = 0; i < 4; ++i) {
        // The offsets from the centre are turned by an angle in radians. As y runs down the
        // screen, a positive angle turns clockwise: a quarter turn takes the top-left offset (-a,
        // -b) to (b, -a). The order of the corners is kept, so texture coordinates assigned by
        // index turn with them.
        out[i] = {cx + offsets[i].x * c - offsets[i].y * s, cy + offsets[i].x * s + offsets[i].y * c};
    }
}

// The points of a clockwise sweep from twelve o'clock over `fraction` (0 < fraction <= 1) of the
// rectangle about (cx, cy) with half sizes a, b, each with its place relative to the rectangle
// (0..1 across and down): the centre, the top centre, the corners and mid-edges passed, and the
// end point. Returns the point count (k + 2 for k octants).
int SweepPoints(float cx, float cy, float a, float b, float fraction, Corner points[10],
                Corner relative[10]) {
    // The first point is repeated as the ninth, so that the last octant has an end to run to.
    static constexpr Corner kBoundary[9] = {{0.5f, 0}, {1, 0},    {1, 0.5f}, {1, 1},   {0.5f, 1},
                                            {0, 1},    {0, 0.5f}, {0, 0},    {0.5f, 0}};
    int octant = static_cast<int>(std::ceil(fraction * 8.0f));
    // Keeps the indexes within kBoundary and the point count within ten.
    octant = std::clamp(octant, 1, 8);
    // How far the sweep reaches into its last octant, 0 to 1. For a fraction of 0.3 the octant is
    // ceil(2.4) = 3 and this is 8 * (0.3 - 0.25) = 0.4, so the end point lies between (1, 0.5) and
    // (1, 1), at (1, 0.7). With the centre and three boundary points that makes n = 5. A full
    // sweep gives n = 10, which fills both arrays.
    const float along = 8.0f * (fraction - static_cast<float>(octant - 1) * 0.125f);
    int n = 0;
    relative[n++] = {0.5f, 0.5f};
    for (int i = 0; i < octant; ++i) relative[n++] = kBoundary[i];
    const Corner& from = kBoundary[octant - 1];
    const Corner& to = kBoundary[octant];
    relative[n++] = {from.x + (to.x - from.x) * along, from.y + (to.y - from.y) * along};
    for (int i = 0; i < n; ++i) {
        points[i] = {cx - a + relative[i].x * 2 * a, cy - b + relative[i].y * 2 * b};
    }
    return n;
}

// Returns a pointer into the set, or null when the set is missing or empty or the frame number is
// out of range.
const TextureSetFrame* FrameOf(const TextureSet* set, int frame) {
    if (set == nullptr || set->nFrameCount < 1 || !set->pFrames) return nullptr;
    if (frame < 0 || frame >= set->nFrameCount) return nullptr;
    return &set->pFrames[frame];
}

bool HasFrames(const TextureSet* set) {
    return set != nullptr && set->nFrameCount >= 1 && set->pFrames;
}

TextureSet* Set(int image) {
    return g_pTextureManager != nullptr ? g_pTextureManager->GetTextureSet(image) : nullptr;
}

// Accepts null, so Set, FrameOf and this can be chained with a single test at the end: a texture
// that is not null proves that the frame was not null either.
IDirect3DTexture9* UITexture(const TextureSetFrame* frame) {
    if (frame == nullptr || g_pTextureManager == nullptr) return nullptr;
    return g_pTextureManager->GetUITexture(frame->nTexture);
}

int Truncate(float v) {
    return static_cast<int>(v);
}

}  // namespace

void RenderDevice::SetSpriteAlphaRef() {
    SetRenderState(D3DRS_ALPHAREF, m_dwBitsPerPixel == 32 ? 0xDD : 0x0D);
}

// With g_bTextureFilter off, neither this nor SetLinearFiltering changes a sampler, so the filter
// set before stays. The mip filter NONE keeps sampling on the top level.
void RenderDevice::SetPointFiltering() {
    if (!g_bTextureFilter) return;
    SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

void RenderDevice::SetLinearFiltering() {
    if (!g_bTextureFilter) return;
    SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}

void RenderDevice::SetSpriteBlending(int nBlend) {
    // Any value but 1 only switches blending off; the alpha test, depth writes and stage
    // operations stay as they were last set.
    if (nBlend != 1) {
        SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        return;
    }
    SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    // Blended quads leave no depth behind. Nothing here turns the writes on again, so drawing that
    // needs them has to set the state itself.
    SetRenderState(D3DRS_ZWRITEENABLE, 0);
}

// Expects m_UIQuad and the states to be filled in and the device to be there, which the callers
// test. Direct3D reads the vertices during the call, so the records can be refilled at once. The
// call also clears the binding of stream 0, which must be set again before drawing from a vertex
// buffer.
void RenderDevice::DrawUIQuad() {
    m_pd3dDevice->SetFVF(kUIVertexFvf);
    m_pd3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, m_UIQuad, sizeof(UIVertex));
}

// ---- sprites ----

void RenderDevice::DrawSprite(UISprite* pSprite) {
    if (pSprite == nullptr || pSprite->bVisible != 1 || m_pd3dDevice == nullptr) return;
    UISprite& s = *pSprite;
    SetSpriteAlphaRef();
    switch (s.nType) {
        case 0:
        case 1:
        case 2:
        case 3:
            if (s.pFont != nullptr) s.pFont->Draw(Truncate(s.fX), Truncate(s.fY), static_cast<int>(s.nType));
            return;
        case kSpriteMesh:
            ApplyRenderPreset(kPresetWorld);
            SetRenderState(D3DRS_FOGENABLE, 0);
            // The sprite's frame is the glow and its image the mesh's texture frame.
            if (g_pRenderMeshes != nullptr) {
                g_pRenderMeshes->DrawUIMesh(s.nMeshId, Truncate(s.fX), Truncate(s.fY), s.fRotation, s.fScale,
                                            s.dwColor, s.nFrame, s.nImageSet);
            }
            SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(m_bFogEnable));
            return;
        case kSpriteMaskedFrame:
            DrawMaskedFrame(kSpriteMaskedFrame, pSprite);
            return;
        case kSpriteDualFrame:
            DrawDualFrame(kSpriteDualFrame, pSprite);
            return;
        case kSpriteSweep:
            DrawSpriteSweep(pSprite);
            if (s.szCaption[0] != '\0' && s.pFont != nullptr) {
                const float first_line = static_cast<float>(s.pFont->nLineWidth[0]);
                s.pFont->Draw(Truncate((s.fWidth - first_line) * 0.5f + s.fX) + 4,
                              Truncate((s.fHeight - 12.0f) * 0.5f + s.fY) + 2, 2);
            }
            return;
        case 4:
        case 5:
        case 6:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            DrawFrame(pSprite);
            if (s.szCaption[0] != '\0' && s.pFont != nullptr) {
                const int x =
                    s.cCaptionOffsetX != 0
                        ? Truncate(s.fX + static_cast<float>(s.cCaptionOffsetX))
                        : Truncate((s.fWidth - static_cast<float>(s.pFont->nLineWidth[0])) * 0.5f + s.fX);
                const int style = std::clamp<int>(s.pFont->nTextStyle, 0, kTextStyleCount - 1);
                const int y = Truncate((s.fHeight - static_cast<float>(g_nFontHeight[style])) * 0.5f + s.fY);
                s.pFont->Draw(x, y, static_cast<int>(s.nType));
            }
            return;
        default:
            return;
    }
}

// fRotation carries the share of the sweep, not an angle. An image set below kFirstImageSet, or
// one without frames, gives a plain colour sweep; a set with frames but a bad frame number or no
// texture draws nothing.
void RenderDevice::DrawSpriteSweep(UISprite* pSprite) {
    UISprite& s = *pSprite;
    if (s.nImageSet < kFirstImageSet) {
        DrawSweep(s.fX, s.fY, s.fWidth, s.fHeight, s.fRotation, s.dwColor);
        return;
    }
    SetPointFiltering();
    TextureSet* set = Set(s.nImageSet);
    if (!HasFrames(set)) {
        DrawSweep(s.fX, s.fY, s.fWidth, s.fHeight, s.fRotation, s.dwColor);
        return;
    }
    const TextureSetFrame* frame = FrameOf(set, s.nFrame);
    IDirect3DTexture9* texture = UITexture(frame);
    if (texture == nullptr) return;
    // The source rectangle comes from the frame, shifted by the sprite's offsets, while the target
    // has the sprite's size, so a frame of another size is stretched to it. The frame's own offset
    // moves the target.
    DrawTexturedSweep(static_cast<float>(frame->nSrcX) + s.fSrcOffsetX,
                      static_cast<float>(frame->nSrcY) + s.fSrcOffsetY, static_cast<float>(frame->nWidth),
                      static_cast<float>(frame->nHeight), static_cast<float>(frame->nOffsetX) + s.fX,
                      static_cast<float>(frame->nOffsetY) + s.fY, s.fWidth, s.fHeight, texture, s.dwColor, 1,
                      s.fRotation, 1.0f);
}

void RenderDevice::DrawFrame(UISprite* pSprite) {
    UISprite& s = *pSprite;
    if (s.nImageSet < kFirstImageSet) {
        DrawColourRect(s.fX, s.fY, s.fWidth, s.fHeight, s.dwColor, 1);
        return;
    }
    TextureSet* set = Set(s.nImageSet);
    // Chosen anew for each sprite, since the filter persists and the sprite before may have needed
    // the other one.
    if (s.nType == 14 || s.nType == 15)
        SetLinearFiltering();
    else
        SetPointFiltering();
    const TextureSetFrame* frame = FrameOf(set, s.nFrame);
    IDirect3DTexture9* texture = UITexture(frame);
    if (texture == nullptr) return;
    DrawFrameQuad(static_cast<float>(frame->nSrcX) + s.fSrcOffsetX,
                  static_cast<float>(frame->nSrcY) + s.fSrcOffsetY, static_cast<float>(frame->nWidth),
                  static_cast<float>(frame->nHeight), static_cast<float>(frame->nOffsetX) + s.fX,
                  static_cast<float>(frame->nOffsetY) + s.fY, s.fWidth, s.fHeight, texture, s.dwColor, 1,
                  s.fRotation, 1.0f);
}

void RenderDevice::DrawMaskedFrame(int, UISprite* pSprite) {
    UISprite& s = *pSprite;
    SetLinearFiltering();
    TextureSet* set = Set(s.nImageSet);
    if (!HasFrames(set)) return;
    const TextureSetFrame* frame = FrameOf(set, s.nFrame);
    // A negative slot shows UI texture 0, slots 0 to 2 pick a target texture, and 3 and up leave
    // shown null, so nothing is drawn.
    const bool minimap = s.sTargetSlot < 0;
    IDirect3DTexture9* shown = nullptr;
    if (minimap) {
        // g_pTextureManager cannot be null here: Set has just found a set with frames through it.
        shown = g_pTextureManager->GetUITexture(0);
    } else if (s.sTargetSlot < 3) {
        shown = g_pTextureManager->m_pUITargetTexture[s.sTargetSlot];
    }
    IDirect3DTexture9* mask = UITexture(frame);
    if (shown == nullptr || mask == nullptr) return;
    const float sx = static_cast<float>(frame->nSrcX), sy = static_cast<float>(frame->nSrcY);
    const float sw = static_cast<float>(frame->nWidth), sh = static_cast<float>(frame->nHeight);
    const float x = static_cast<float>(frame->nOffsetX) + s.fX,
                y = static_cast<float>(frame->nOffsetY) + s.fY;
    // The two paths fill different records: the minimap's keep the texture corners given to
    // SetMinimapCorners.
    if (minimap)
        DrawMinimapMasked(sx, sy, sw, sh, x, y, s.fWidth, s.fHeight, shown, mask, s.dwColor, 1, s.fRotation,
                          1.0f);
    else
        DrawSlotTextureMasked(sx, sy, sw, sh, x, y, s.fWidth, s.fHeight, shown, mask, s.dwColor, 1,
                              s.fRotation, 1.0f);
}

void RenderDevice::DrawDualFrame(int, UISprite* pSprite) {
    UISprite& s = *pSprite;
    if (s.nImageSet < kFirstImageSet) {
        DrawColourRect(s.fX, s.fY, s.fWidth, s.fHeight, s.dwColor, 1);
        return;
    }
    SetPointFiltering();
    TextureSet* first = Set(s.nImageSet);
    TextureSet* second = Set(s.nMeshId);
    if (!HasFrames(first) || !HasFrames(second)) return;
    const TextureSetFrame* a = FrameOf(first, s.nFrame);
    if (a == nullptr) return;
    // The second set gives its first frame whatever nFrame is; HasFrames above makes index 0
    // valid.
    const TextureSetFrame* b = &second->pFrames[0];
    DrawDualTextureQuad(static_cast<float>(a->nSrcX), static_cast<float>(a->nSrcY),
                        static_cast<float>(a->nWidth), static_cast<float>(a->nHeight),
                        static_cast<float>(b->nSrcX), static_cast<float>(b->nSrcY),
                        static_cast<float>(b->nWidth), static_cast<float>(b->nHeight),
                        static_cast<float>(a->nOffsetX) + s.fX, static_cast<float>(a->nOffsetY) + s.fY,
                        s.fWidth, s.fHeight, UITexture(a), UITexture(b), s.dwColor, 1, s.fRotation, 1.0f);
}

// ---- the quad family ----

void RenderDevice::DrawFrameQuad(float sx, float sy, float sw, float sh, float x, float y, float w, float h,
                                 IDirect3DTexture9* pTexture, DWORD dwColor, int nBlend, float fRotation,
                                 float fScale) {
    if (m_pd3dDevice == nullptr) return;
    float tw, th;
    TextureSize(pTexture, tw, th);
    Corner corners[4];
    // The scale applies to the size only, so the quad grows from its top-left corner; turning is
    // then about the centre of the scaled quad.
    QuadCorners(x, y, w * fScale, h * fScale, fRotation, corners);
    // Half a texel is taken off each side so that filtering does not pull in the neighbouring
    // frame. For sx = 0 and sw = 64 in a texture 256 wide, u runs from 0.5 / 256 = 0.00195 to 63.5
    // / 256 = 0.24805.
    const float left = sx / tw + 0.5f / tw, top = sy / th + 0.5f / th;
    const float right = (sx + sw) / tw - 0.5f / tw, bottom = (sy + sh) / th - 0.5f / th;
    const float u[4] = {left, right, right, left};
    const float v[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i)
        m_UIQuad[i] = UIVertex{corners[i].x, corners[i].y, 0, 1.0f, dwColor, u[i], v[i]};
    SetSpriteAlphaRef();
    SetTexture(0, pTexture);
    SetSpriteBlending(nBlend);
    DrawUIQuad();
}

void RenderDevice::DrawColourRect(float x, float y, float w, float h, DWORD dwColor, int nBlend) {
    if (m_pd3dDevice == nullptr) return;
    const Corner corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // u and v keep the values of an earlier quad; with no texture bound they do not count.
    for (int i = 0; i < 4; ++i) {
        m_UIQuad[i].x = corners[i].x;
        m_UIQuad[i].y = corners[i].y;
        m_UIQuad[i].z = 0;
        m_UIQuad[i].rhw = 1.0f;
        m_UIQuad[i].color = dwColor;
    }
    SetSpriteAlphaRef();
    SetTexture(0, nullptr);
    SetSpriteBlending(nBlend);
    DrawUIQuad();
}

// The same blending as SetSpriteBlending(1) plus the alpha reference, shared by the sweeps and the
// two-texture quads.
void RenderDevice::SetSweepStates() {
    SetSpriteAlphaRef();
    SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    SetRenderState(D3DRS_ZWRITEENABLE, 0);
}

void RenderDevice::DrawSweep(float x, float y, float w, float h, float fFraction, DWORD dwColor) {
    // The negated test also refuses NaN. A fraction above 1 draws nothing here, whereas
    // DrawTexturedSweep treats it as 1.
    if (m_pd3dDevice == nullptr || !(fFraction > 0.0f) || fFraction > 1.0f) return;
    SetTexture(0, nullptr);
    SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetSweepStates();
    Corner points[10], relative[10];
    const int n = SweepPoints(x + w / 2, y + h / 2, w / 2, h / 2, fFraction, points, relative);
    for (UIVertex& vertex : m_UIStrip) vertex.color = dwColor;
    for (int i = 0; i < n; ++i) {
        m_UIStrip[i].x = points[i].x;
        m_UIStrip[i].y = points[i].y;
        m_UIStrip[i].z = 0;
        m_UIStrip[i].rhw = 1.0f;
    }
    m_pd3dDevice->SetFVF(kUIVertexFvf);
    // A fan of n points has n - 2 triangles, all sharing the centre: 3 for a fraction of 0.3, 8
    // for a full turn.
    m_pd3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(n - 2), m_UIStrip, sizeof(UIVertex));
}

void RenderDevice::DrawTexturedSweep(float sx, float sy, float sw, float sh, float x, float y, float w,
                                     float h, IDirect3DTexture9* pTexture, DWORD dwColor, int,
                                     float fFraction, float fScale) {
    if (m_pd3dDevice == nullptr || !(fFraction > 0.0f)) return;
    fFraction = std::min(fFraction, 1.0f);
    SetTexture(0, pTexture);
    for (DWORD stage = 1; stage <= 3; ++stage) {
        SetTexture(stage, nullptr);
        SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // At stage 0, D3DTA_CURRENT means the diffuse colour, so the picture is multiplied by dwColor.
    SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    SetSweepStates();

    float tw, th;
    TextureSize(pTexture, tw, th);
    const float a = w * fScale / 2, b = h * fScale / 2;
    Corner points[10], relative[10];
    const int n = SweepPoints(x + a, y + b, a, b, fFraction, points, relative);
    for (UIVertex& vertex : m_UIStrip) vertex.color = dwColor;
    for (int i = 0; i < n; ++i) {
        // Each point takes its texture coordinates from its place in the rectangle, so the sweep
        // uncovers the picture without squeezing it. With sx = 0, sw = 64 and a texture 256 wide,
        // the centre gets u = 0.5 * 64 / 256 = 0.125.
        m_UIStrip[i] = UIVertex{points[i].x,
                                points[i].y,
                                0,
                                1.0f,
                                dwColor,
                                (sx + relative[i].x * sw) / tw,
                                (sy + relative[i].y * sh) / th};
    }
    m_pd3dDevice->SetFVF(kUIVertexFvf);
    m_pd3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(n - 2), m_UIStrip, sizeof(UIVertex));
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

// Stage 1 multiplies the second texture into the result of stage 0, in colour and in alpha, so a
// transparent mask texel hides the first picture. The caller has tested the device and filled the
// records.
void RenderDevice::DrawTwoTextureQuad(UIVertex2* quad, IDirect3DTexture9* pFirst,
                                      IDirect3DTexture9* pSecond) {
    SetSpriteAlphaRef();
    SetTexture(0, pFirst);
    SetTexture(1, pSecond);
    SetSweepStates();
    SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // Stage 1 reads the second pair of coordinates, u2 and v2, instead of sharing the first.
    SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    m_pd3dDevice->SetFVF(kUIVertex2Fvf);
    m_pd3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(UIVertex2));
    // Stage 1 is ended explicitly after the preset: left on, it would multiply the second texture
    // into the quads that come next.
    ApplyRenderPreset(kPresetInterface);
    SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetTexture(1, nullptr);
}

// nQuad picks the records: 0 for the target slots and 2 for the minimap, while DrawDualTextureQuad
// uses 1. Only u2 and v2, the mask's coordinates, are written here. u1 and v1 stay as they were,
// which is how the corners from SetMinimapCorners last from frame to frame.
void RenderDevice::DrawMaskedQuad(int nQuad, float sx, float sy, float sw, float sh, float x, float y,
                                  float w, float h, IDirect3DTexture9* pShown, IDirect3DTexture9* pFrame,
                                  DWORD dwColor, float fScale) {
    if (m_pd3dDevice == nullptr) return;
    float tw = 256.0f, th = 256.0f;
    if (pShown != nullptr) TextureSize(pFrame, tw, th);
    UIVertex2* quad = m_UIQuad2[nQuad];
    const float right = x + w * fScale, bottom = y + h * fScale;
    const Corner corners[4] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}};
    const float u0 = sx / tw, v0 = sy / th;
    const float u1 = FourDecimals((sx + sw + 0.5f) / tw), v1 = FourDecimals((sy + sh + 0.5f) / th);
    const float u[4] = {u0, u1, u1, u0};
    const float v[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = corners[i].x;
        quad[i].y = corners[i].y;
        quad[i].z = 0;
        quad[i].rhw = 1.0f;
        quad[i].color = dwColor;
        quad[i].u2 = u[i];
        quad[i].v2 = v[i];
    }
    DrawTwoTextureQuad(quad, pShown, pFrame);
}

void RenderDevice::DrawSlotTextureMasked(float sx, float sy, float sw, float sh, float x, float y, float w,
                                         float h, IDirect3DTexture9* pShown, IDirect3DTexture9* pFrame,
                                         DWORD dwColor, int, float, float fScale) {
    // The blend mode and the rotation are accepted but not used; the quad is blended and upright.
    DrawMaskedQuad(0, sx, sy, sw, sh, x, y, w, h, pShown, pFrame, dwColor, fScale);
}

void RenderDevice::DrawMinimapMasked(float sx, float sy, float sw, float sh, float x, float y, float w,
                                     float h, IDirect3DTexture9* pShown, IDirect3DTexture9* pFrame,
                                     DWORD dwColor, int, float, float fScale) {
    DrawMaskedQuad(2, sx, sy, sw, sh, x, y, w, h, pShown, pFrame, dwColor, fScale);
}

void RenderDevice::SetMinimapCorners(float fLeft, float fTop, float fRight, float fBottom) {
    // Top-left first and clockwise, the order in which DrawMaskedQuad lays out the screen corners.
    // The values are texture coordinates and hold until the next call.
    const float u[4] = {fLeft, fRight, fRight, fLeft};
    const float v[4] = {fTop, fTop, fBottom, fBottom};
    for (int i = 0; i < 4; ++i) {
        m_UIQuad2[2][i].u1 = u[i];
        m_UIQuad2[2][i].v1 = v[i];
    }
}

void RenderDevice::DrawDualTextureQuad(float sxA, float syA, float swA, float shA, float sxB, float syB,
                                       float swB, float shB, float x, float y, float w, float h,
                                       IDirect3DTexture9* pFirst, IDirect3DTexture9* pSecond, DWORD dwColor,
                                       int, float fRotation, float fScale) {
    if (m_pd3dDevice == nullptr) return;
    float wa, ha, wb, hb;
    TextureSize(pFirst, wa, ha);
    // Both sizes need a value to divide by: no first texture means 256 for both, no second means
    // the first one's size.
    if (pFirst == nullptr) {
        wb = hb = 256.0f;
    } else if (pSecond == nullptr) {
        wb = wa;
        hb = ha;
    } else {
        TextureSize(pSecond, wb, hb);
    }
    Corner corners[4];
    QuadCorners(x, y, w * fScale, h * fScale, fRotation, corners);
    // Makes the coordinates of one texture in corner order; it runs once for each texture, because
    // source rectangle and texture size may differ.
    auto pair = [](float sx, float sy, float sw, float sh, float tw, float th, float* u, float* v) {
        const float u0 = sx / tw, v0 = sy / th;
        const float u1 = FourDecimals((sx + sw + 0.5f) / tw), v1 = FourDecimals((sy + sh + 0.5f) / th);
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        std::copy(us, us + 4, u);
        std::copy(vs, vs + 4, v);
    };
    float ua[4], va[4], ub[4], vb[4];
    pair(sxA, syA, swA, shA, wa, ha, ua, va);
    pair(sxB, syB, swB, shB, wb, hb, ub, vb);
    UIVertex2* quad = m_UIQuad2[1];
    for (int i = 0; i < 4; ++i)
        quad[i] = UIVertex2{corners[i].x, corners[i].y, 0, 1.0f, dwColor, ua[i], va[i], ub[i], vb[i]};
    DrawTwoTextureQuad(quad, pFirst, pSecond);
}

// The texture size is taken from globals chosen by bLarge, so pTexture must have that size.
// Blending is left to the caller. An effect of 1 or more goes to DrawEffectQuad with both scales
// doubled: kx = 1 then draws 100 texels 200 pixels wide.
void RenderDevice::DrawQuad(float sx, float sy, float sw, float sh, float x, float y,
                            IDirect3DTexture9* pTexture, DWORD dwColor, float kx, float ky, int nEffect,
                            int bLarge) {
    if (nEffect >= 1) {
        DrawEffectQuad(sx, sy, sw, sh, x, y, pTexture, dwColor, kx * 2, ky * 2, nEffect, bLarge);
        return;
    }
    if (m_pd3dDevice == nullptr) return;
    const float tw = static_cast<float>(bLarge ? g_nLargeSurfaceWidth : g_nTextSurfaceWidth);
    const float th = static_cast<float>(bLarge ? g_nLargeSurfaceHeight : g_nTextSurfaceHeight);
    const float right = x + sw * kx, bottom = y + sh * ky;
    const float u_right = (sx + sw + 0.5f) / tw, v_top = (sy + 0.5f) / th, v_bottom = (sy + sh + 0.5f) / th;
    m_UIQuad[0] = UIVertex{x, y, 0, 1.0f, dwColor, sx / tw, sy / th};
    m_UIQuad[1] = UIVertex{right, y, 0, 1.0f, dwColor, u_right, v_top};
    m_UIQuad[2] = UIVertex{right, bottom, 0, 1.0f, dwColor, u_right, v_bottom};
    m_UIQuad[3] = UIVertex{x, bottom, 0, 1.0f, dwColor, sx / tw, v_bottom};
    SetTexture(0, pTexture);
    DrawUIQuad();
}

void RenderDevice::DrawEffectQuad(float sx, float sy, float sw, float sh, float x, float y,
                                  IDirect3DTexture9* pTexture, DWORD dwColor, float kx, float ky, int nEffect,
                                  int bLarge) {
    if (m_pd3dDevice == nullptr) return;
    const float tw = static_cast<float>(bLarge ? g_nLargeSurfaceWidth : g_nTextSurfaceWidth);
    const float th = static_cast<float>(bLarge ? g_nLargeSurfaceHeight : g_nTextSurfaceHeight);
    const float l = sw * kx, m = sh * ky;
    const float right = x + l, bottom = y + m;
    const float u_left = (sx + 0.5f) / tw, u_right = (sx + sw + 0.5f) / tw;
    const float v_top = (sy + 0.5f) / th, v_bottom = (sy + sh + 0.5f) / th;
    UIVertex* q = m_UIQuad;
    q[0] = UIVertex{x, y, 0, 1.0f, dwColor, u_left, sy / th};
    q[1] = UIVertex{right, y, 0, 1.0f, dwColor, u_right, v_top};
    q[2] = UIVertex{right, bottom, 0, 1.0f, dwColor, u_right, v_bottom};
    q[3] = UIVertex{x, bottom, 0, 1.0f, dwColor, u_left, v_bottom};
    // The corners move by a tenth of the drawn size: 20 for a width of 200.
    const float dl = 0.1f * l, dm = 0.1f * m;
    // Each effect recolours two corners and moves two: 1 widens the top, 2 slants it to the right,
    // 3 widens the bottom, 4 narrows the right side, 5 stretches it and 6 pushes it down. The new
    // colours are opaque, so the alpha of dwColor no longer counts at those corners. Other numbers
    // leave the quad plain.
    switch (nEffect) {
        case 1:
            q[0].color = 0xFFFF0000, q[1].color = 0xFF0000FF;
            q[0].x -= dl, q[1].x += dl;
            break;
        case 2:
            q[0].color = 0xFF00FF00, q[1].color = 0xFF0000FF;
            q[0].x += dl, q[1].x += dl;
            break;
        case 3:
            q[2].color = 0xFF00FF00, q[3].color = 0xFFFFFF00;
            q[2].x += dl, q[3].x -= dl;
            break;
        case 4:
            q[2].color = 0xFF00FFFF, q[3].color = 0xFFFFFF00;
            q[1].y += dm, q[2].y -= dm;
            break;
        case 5:
            q[1].color = 0xFFFF00FF, q[2].color = 0xFF00FFFF;
            q[1].y -= dm, q[2].y += dm;
            break;
        case 6:
            q[1].color = 0xFF00FFFF, q[2].color = 0xFFFF00FF;
            q[1].y += dm, q[2].y += dm;
            break;
        default:
            break;
    }
    // The enlarged and bent glyphs are smoothed; point filtering is put back for the drawing that
    // follows.
    SetLinearFiltering();
    SetTexture(0, pTexture);
    DrawUIQuad();
    SetPointFiltering();
}

// p and q are the right and bottom texture coordinates themselves, not texels: a picture 200 wide
// in a texture 256 wide needs p = 200 / 256 = 0.78125. The region starts at (0, 0).
void RenderDevice::DrawTextureRegion(float x, float y, float w, float h, IDirect3DTexture9* pTexture,
                                     DWORD dwColor, float p, float q) {
    if (m_pd3dDevice == nullptr) return;
    m_UIQuad[0] = UIVertex{x, y, 0, 1.0f, dwColor, 0, 0};
    m_UIQuad[1] = UIVertex{x + w, y, 0, 1.0f, dwColor, p, 0};
    m_UIQuad[2] = UIVertex{x + w, y + h, 0, 1.0f, dwColor, p, q};
    m_UIQuad[3] = UIVertex{x, y + h, 0, 1.0f, dwColor, 0, q};
    SetTexture(0, pTexture);
    DrawUIQuad();
}

void RenderDevice::DrawCentredQuad(float sx, float sy, float sw, float sh, float cx, float cy, float fw,
                                   float fh, IDirect3DTexture9* pTexture, DWORD dwColor, int nBlend,
                                   float fDiamond, float fSize) {
    if (m_pd3dDevice == nullptr) return;
    float tw, th;
    TextureSize(pTexture, tw, th);
    // fw and fh are factors on fSize: a size of 32 with fw = 0.5 gives hw = 8, a quad 16 wide
    // about cx.
    const float hw = fSize / 2 * fw, hh = fSize / 2 * fh;
    const Corner corners[4] = {
        {cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}};
    const float l = sx / tw, t = sy / th, r = (sx + sw) / tw, b = (sy + sh) / th;
    Corner uv[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    // fDiamond is only compared with the threshold; how far it lies beyond does not matter. Past
    // it, the screen corners take the mid-edges of the source, so a square picture appears turned
    // an eighth to the left and its own corners fall outside the quad.
    if (fDiamond < -kRotationThreshold || fDiamond > kRotationThreshold) {
        const float mu = (l + r) / 2, mv = (t + b) / 2;
        uv[0] = {mu, t};
        uv[1] = {r, mv};
        uv[2] = {mu, b};
        uv[3] = {l, mv};
    }
    for (int i = 0; i < 4; ++i)
        m_UIQuad[i] = UIVertex{corners[i].x, corners[i].y, 0, 1.0f, dwColor, uv[i].x, uv[i].y};
    SetSpriteAlphaRef();
    SetTexture(0, pTexture);
    SetSpriteBlending(nBlend);
    DrawUIQuad();
    // The reference is left at another value than the one drawn with; the frame quads set theirs
    // again through SetSpriteAlphaRef.
    SetRenderState(D3DRS_ALPHAREF, m_dwBitsPerPixel == 32 ? 0xAA : 0xFF);
}
