#include "render/jfont3.h"

#include <cmath>
#include <cstring>

#include "base/timer_manager.h"
#include "platform/system/system.h"
#include "render/jfont3_manager.h"
#include "render/render_device.h"
#include "render/text_styles.h"
#include "render/texture_manager.h"

namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

bool RisesAtAnAngle(DWORD kind) {
    return kind == 0 || kind == 1 || kind == 128;
}

// Without a timer manager the time stands at 0, so a text doesn't progress.
DWORD GameTime() {
    return g_pTimerManager != nullptr ? static_cast<DWORD>(g_pTimerManager->GetTime()) : 0;
}

const TextureSet* GlyphSet() {
    return g_pTextureManager != nullptr ? g_pTextureManager->GetTextureSet(kJFont3GlyphSet) : nullptr;
}

}  // namespace

// Two angled texts in a row never share a direction.
int g_nJFont3LastRise = 0;

JFont3::JFont3() {
    // Frame -1 marks an empty glyph, which BuildGlyphQuads skips.
    for (JFont3Glyph& glyph : aGlyphs) glyph = {0, 0, -1};
}

void JFont3::Start(const char* text, int x, int y, DWORD colour, float scale, DWORD delay, int tag,
                   DWORD duration, int, DWORD kind) {
    dwGlyphColor = colour;
    nKind = kind;
    nAnchorX = x;
    nAnchorY = y - 60;
    // Draw shows nothing at progress 0, so a new text stays hidden until its delay has passed and
    // Update has run.
    fProgress = 0;
    nGlyphCount = 0;
    nTextureSet = kJFont3GlyphSet;
    nTag = tag;
    dwDuration = 2 * duration;
    dwStartTime = GameTime() + delay;
    fDriftX = 0;
    fDriftY = 0;
    fGlyphScale = scale;
    if (RisesAtAnAngle(kind)) {
        fDriftSpeed = 10;
        int choice = platform::Rand() % 4;
        // A repeated choice moves two places on, as 3 becomes 1, so it always differs from the
        // last one.
        if (choice == g_nJFont3LastRise) choice = (choice + 2) % 4;
        g_nJFont3LastRise = choice;
        const float angle = static_cast<float>(80 + 5 * choice) * kDegrees;
        // The start point is raised by 150 times the sine: about 147.7 at 80 degrees and 150 at
        // 90.
        nAnchorY = static_cast<int32_t>(static_cast<float>(nAnchorY) - 150.0f * std::sin(angle));
    } else if (kind == 129 || kind == 130) {
        nAnchorY -= 50;
        fDriftSpeed = 0;
    } else {
        fDriftSpeed = 0;
    }
    // This must come last, because a mark scales fGlyphScale and shifts the drift that were set
    // above.
    SetGlyphs(text);
}

void JFont3::SetGlyphs(const char* text) {
    // On this exit the glyph count is left alone; after Start it is 0, so nothing is drawn.
    if (GlyphSet() == nullptr || static_cast<int32_t>(nKind) < 0) return;
    for (JFont3Glyph& glyph : aGlyphs) glyph = {0, 0, -1};
    if (text == nullptr) text = "";
    const size_t length = strnlen(text, kJFont3MaxGlyphs);
    nGlyphCount = static_cast<int32_t>(length);
    if (length == 0) return;

    // The factor and shifts build on the current values, so a second SetGlyphs without Start would
    // apply them twice.
    auto mark = [&](int frame, float scale_factor, float drift_x, float drift_y) {
        aGlyphs[0].nFrame = frame;
        fGlyphScale *= scale_factor;
        fDriftX += drift_x;
        fDriftY += drift_y;
    };
    // Marks that return early fill only glyph 0. X is followed by digits: "X25" gives the X frame,
    // then frames 2 and 5.
    size_t first_digit = 0;
    switch (text[0]) {
        case 'B':
            aGlyphs[0].nFrame = kGlyphMarkB;
            return;
        case 'C':
            mark(kGlyphMarkC, nKind == 129 ? 1.0f : 0.8f, -45, -40);
            return;
        case 'D':
            mark(kGlyphMarkD, 0.8f, -55, -40);
            return;
        case 'I':
            aGlyphs[0].nFrame = kGlyphMarkI;
            return;
        case 'M':
            aGlyphs[0].nFrame = kGlyphMarkM;
            return;
        case 'P':
            // For kind 129 the P has no frame of its own: it goes through the digit loop, gets -1
            // and is skipped, and the digits after it are shown.
            if (nKind != 129) {
                mark(kGlyphMarkP, 0.8f, -45, -40);
                return;
            }
            break;
        case 'X':
            aGlyphs[0].nFrame = kGlyphMarkX;
            first_digit = 1;
            break;
        default:
            break;
    }
    for (size_t i = first_digit; i < length; ++i) {
        const char c = text[i];
        // The frame numbers of the digits equal their values; other characters get -1 and take up
        // no room.
        aGlyphs[i].nFrame = c >= '0' && c <= '9' ? c - '0' : -1;
    }
}

void JFont3::Update() {
    const DWORD now = GameTime();
    // The start time lies ahead while the delay runs.
    if (now < dwStartTime) return;
    if (dwDuration == 0) return;
    const float t = static_cast<float>(now - dwStartTime) / static_cast<float>(dwDuration);
    fProgress = t;
    // Drawing ends at progress 1, but the entry stays taken until 3. With dwDuration 1000 it is
    // visible for 1000 time units and freed after 3000.
    if (t >= 3.0f) {
        bActive = 0;
        return;
    }
    // Rising texts shrink from 1.3 times their scale to 0 as progress goes from 0 to 1; the others
    // grow from 0 to their full scale.
    fSize = RisesAtAnAngle(nKind) ? std::cos(t * kHalfPi) * fGlyphScale * 1.3f
                                  : std::sin(t * kHalfPi) * fGlyphScale;
}

DWORD JFont3::CurrentColour() const {
    const float t = fProgress;
    // Full alpha holds through the first half; after that it follows the time left, which gives 63
    // at progress 0.75.
    const DWORD alpha = t <= 0.5f ? 255u : static_cast<DWORD>(static_cast<int>((1.0f - t) * 255.0f)) & 0xFF;
    return (dwGlyphColor & 0x00FFFFFF) | alpha << 24;
}

// `pQuads` needs room for kJFont3MaxGlyphs entries. The result can be lower than the glyph count,
// as glyphs without a frame or texture are skipped.
int JFont3::BuildGlyphQuads(float fUIScaleX, JFont3Quad* pQuads) const {
    const TextureSet* set = GlyphSet();
    if (set == nullptr || set->nFrameCount < 1 || !set->pFrames) return 0;
    const float t = fProgress;
    const float u = fUIScaleX;
    const DWORD colour = CurrentColour();
    const bool sliding_mark = aGlyphs[0].nFrame == kGlyphMarkC || aGlyphs[0].nFrame == kGlyphMarkD;
    const int count = nGlyphCount < kJFont3MaxGlyphs ? nGlyphCount : kJFont3MaxGlyphs;
    float advance = 0;
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const int frame_index = aGlyphs[i].nFrame;
        if (frame_index < 0 || frame_index >= set->nFrameCount) continue;
        const TextureSetFrame& frame = set->pFrames[frame_index];
        IDirect3DTexture9* texture = g_pTextureManager->GetUITexture(frame.nTexture);
        if (texture == nullptr) continue;
        const float w = static_cast<float>(frame.nWidth);
        const float h = static_cast<float>(frame.nHeight);
        // Glyphs are set at 0.8 of their drawn width, so they overlap a little: a frame 20 wide at
        // size 1 and UI scale 1 advances by 16. The spacing follows the animated size.
        advance += u * w * fSize * 0.8f;
        float cx = static_cast<float>(frame.nOffsetX) + advance + static_cast<float>(nAnchorX) + fDriftX;
        if (sliding_mark) cx += u * t * w * 0.2f;
        // The cosine term falls from 70 to 0 over the animation, which carries the text 70 units
        // up the screen.
        const float cy = 70.0f * std::cos(t * kHalfPi) + static_cast<float>(frame.nOffsetY) +
                         static_cast<float>(aGlyphs[i].nY) + static_cast<float>(nAnchorY) + fDriftY;
        pQuads[made++] = {static_cast<float>(frame.nSrcX),
                          static_cast<float>(frame.nSrcY),
                          w,
                          h,
                          cx,
                          cy,
                          w,
                          h,
                          texture,
                          colour,
                          fSize * u};
    }
    return made;
}

void JFont3::Draw() {
    const float t = fProgress;
    if (!(t > 0.0f && t < 1.0f)) return;
    const TextureSet* set = GlyphSet();
    RenderDevice* device = g_pRenderDevice;
    if (set == nullptr || set->nFrameCount < 1 || !set->pFrames || device == nullptr) return;
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    // The drift moves once per Draw call, not with time: a speed of 10 lifts the text 1 unit a
    // call until it reaches -500.
    if (fDriftY > -500.0f) fDriftY -= fDriftSpeed / 10.0f;
    JFont3Quad quads[kJFont3MaxGlyphs];
    const int count = BuildGlyphQuads(g_fUIScaleX, quads);
    for (int i = 0; i < count; ++i) {
        const JFont3Quad& q = quads[i];
        device->DrawCentredQuad(q.sx, q.sy, q.sw, q.sh, q.cx, q.cy, q.fw, q.fh, q.texture, q.colour, 1, 0,
                                q.size);
    }
    device->SetRenderState(D3DRS_ZENABLE, 0);
}

JFont3Manager::JFont3Manager() : m_pFonts(std::make_unique<JFont3[]>(kJFont3PoolSize)) {}

JFont3Manager::~JFont3Manager() = default;

// Takes the first free entry and marks it active at once, so two calls cannot return the same one.
// Its fields still hold the previous text until Start fills them. Null when the pool is full.
JFont3* JFont3Manager::Alloc() {
    for (int i = 0; i < kJFont3PoolSize; ++i) {
        if (m_pFonts[i].bActive == 0) {
            m_pFonts[i].bActive = 1;
            return &m_pFonts[i];
        }
    }
    return nullptr;
}

void JFont3Manager::UpdateAll() {
    for (int i = 0; i < kJFont3PoolSize; ++i) {
        if (m_pFonts[i].bActive) m_pFonts[i].Update();
    }
}

void JFont3Manager::DrawAll() {
    for (int i = 0; i < kJFont3PoolSize; ++i) {
        if (m_pFonts[i].bActive) m_pFonts[i].Draw();
    }
}
