// The loading screen: the logos some editions show first, then the background picture chosen by
// the screen size, the progress bar, the corner picture and the loading tip, one presented frame
// per call while the loading thread works.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/edition.h"
#include "base/options.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "frame/loading_state.h"
#include "frame/veyl_app.h"
#include "platform/system/math_constants.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "render/texture_manager.h"
#include "render/ui_sprite.h"
#include "scene/frame_device.h"

namespace {

// Time each logo is shown, fade in and out included.
constexpr uint32_t kLogoMs = 4000;

// Sprite types of the frame pictures: point and linear filtering.
constexpr int kPointSprite = 4;
constexpr int kLinearSprite = 14;

// Image 0 is below the first image set: a plain rectangle of the sprite's colour.
constexpr int kPlainImage = 0;
// Frames 0 to 2 of this set are the backgrounds, 3 the end of the bar, 4 the bar itself and 5 the
// corner picture.
constexpr int kLoadingImage = 4;
constexpr int kCornerFrame = 5;
constexpr int kLogoImage = 314;
constexpr int kTipTitleText = 1076;
constexpr int kTipLineStep = 25;

constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr D3DCOLOR kTipLineColour = 0xFFB7B7B7;

// The entry of the resolution table the screen uses, or -1 when none matches.
int ScreenEntry(int nWidth, int nHeight, int nResolution) {
    // The remainder keeps the sign of nResolution, so -1 stays negative and leads to the search by
    // size. A result of 0 or more is used without comparing the size.
    int entry = nResolution % kResolutionTableSize;
    if (entry >= 0) return entry;
    for (int i = 0; i < kResolutionTableSize; ++i) {
        ScreenSize size = ResolutionTableEntry(i);
        if (size.width == nWidth && size.height == nHeight) return i;
    }
    return -1;
}

bool OneOf(int value, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// Null for a missing set, an empty one or a frame out of range, so callers test the result before
// using its size.
const TextureSetFrame* ImageFrame(int image, int frame) {
    TextureSet* set = g_pTextureManager->GetTextureSet(image);
    if (set == nullptr || set->nFrameCount < 1 || !set->pFrames) return nullptr;
    if (frame < 0 || frame >= set->nFrameCount) return nullptr;
    return &set->pFrames[frame];
}

void DrawPicture(FrameDevice& device, int image, const LoadingSpriteRect& rect, D3DCOLOR colour) {
    UISprite sprite;
    sprite.Init(static_cast<uint32_t>(rect.nSpriteType), image, rect.x, rect.y, rect.w, rect.h, colour);
    sprite.nFrame = rect.nFrame;
    device.DrawSprite(sprite);
}

// The logo scaled to the screen as a 1024 x 768 one, centred.
LoadingSpriteRect LogoRect(int nWidth, int nHeight, const TextureSetFrame& logo, int nLogo) {
    // The smaller ratio keeps the proportions and fits both sides. On 1920 x 1080 it is 1.40625,
    // so a logo of 512 x 256 becomes 720 x 360 at (600, 360).
    const float scale = std::min(static_cast<float>(nWidth) / 1024.0f, static_cast<float>(nHeight) / 768.0f);
    const int w = static_cast<int>(static_cast<float>(logo.nWidth) * scale);
    const int h = static_cast<int>(static_cast<float>(logo.nHeight) * scale);
    return {kLinearSprite,
            nLogo,
            static_cast<float>((nWidth - w) / 2),
            static_cast<float>((nHeight - h) / 2),
            static_cast<float>(w),
            static_cast<float>(h)};
}

}  // namespace

// Works from its arguments and the resolution table alone and draws nothing. nProgress is a
// percentage and is not clamped here.
LoadingScreenLayout ComputeLoadingScreen(int nWidth, int nHeight, int nResolution, int nProgress) {
    LoadingScreenLayout layout{};
    const int entry = ScreenEntry(nWidth, nHeight, nResolution);
    int frame = 0;
    // A size outside the table chooses by its dimensions: from 1920 wide or 1200 high it takes
    // frame 2, below that frame 0.
    if (entry < 0) {
        frame = nWidth >= 1920 || nHeight >= 1200 ? 2 : 0;
    } else if (OneOf(entry, {5, 8})) {
        frame = 1;
    } else if (OneOf(entry, {3, 4, 6, 7, 9, 10, 11, 12})) {
        frame = 2;
    }
    const int type = OneOf(entry, {2, 8, 10}) ? kPointSprite : kLinearSprite;
    layout.background = {type, frame, 0, 0, static_cast<float>(nWidth), static_cast<float>(nHeight)};

    // Scales the bar's height and its offset from the middle. Entry 1 gives 0.78125, a listed
    // entry 900 high gives 0.75, and the rest keep 1.
    float s = 1.0f;
    if (entry == 1) {
        s = 600.0f / 768.0f;
    } else if (OneOf(entry, {3, 4, 6, 7, 8, 9})) {
        s = static_cast<float>(ResolutionTableEntry(entry).height) / 1200.0f;
    }
    layout.fScale = s;
    const float y = static_cast<float>(nHeight / 2) - 14.0f * s;
    // One pixel stays free on each side. At 1024 wide and progress 50 the bar is 511 wide from x
    // 1, and its end piece starts at 512.
    const float width = static_cast<float>(nWidth - 2) * static_cast<float>(nProgress) / 100.0f;
    layout.bar = {kPointSprite, 4, 1.0f, y, width, 30.0f * s};
    layout.barEnd = {kPointSprite, 3, 1.0f + width, y, 98.0f, 30.0f * s};
    return layout;
}

LoadingSpriteRect LoadingCornerPicture(int nWidth, int nHeight, int nPictureWidth, int nPictureHeight) {
    // Leaves 2 pixels at the right edge: a picture 200 wide on a screen of 1024 starts at 822. One
    // wider than the screen starts at 0 instead of a negative x.
    const int x = std::max(0, nWidth - nPictureWidth - 2);
    return {kLinearSprite,
            kCornerFrame,
            static_cast<float>(x),
            static_cast<float>(nHeight - nPictureHeight),
            static_cast<float>(nPictureWidth),
            static_cast<float>(nPictureHeight)};
}

int LoadingTipX(int nWidth, int nLongest) {
    // Centres the longest line by counting 7 pixels a character, half of it to each side: 40
    // characters on a width of 1024 start at 512 - 140 = 372.
    return nWidth / 2 - static_cast<int>(nLongest * 3.5);
}

// Advances the logo sequence by one frame. The caller keeps dwStartTime and byLogoIndex between
// calls, and both must start at 0 for the full sequence.
LogoStep NextLogoStep(uint32_t& dwStartTime, uint8_t& byLogoIndex, int nEdition, uint32_t dwNow) {
    if (!OneOf(nEdition, {1, 3, 4, 7, 9, 10, 11})) return {LogoStep::kDone, 0, 0};
    const bool skips_first = OneOf(nEdition, {3, 9, 10, 11});
    // With the skip above, editions 1 and 4 show logos 0 to 2, edition 3 shows 1 and 2, edition 7
    // shows 0 to 3, and 9, 10 and 11 show 1 to 3.
    const int last = OneOf(nEdition, {1, 3, 4}) ? 2 : 3;
    // A start time of 0 means the sequence has not begun.
    if (dwStartTime == 0) {
        dwStartTime = dwNow;
        if (skips_first && byLogoIndex < 1) byLogoIndex = 1;
    }
    const uint32_t elapsed = dwNow - dwStartTime;
    if (elapsed < kLogoMs) {
        // Half a sine wave fades the logo in and out: alpha is 0 at the start, 180 after 1000 ms,
        // 255 at 2000 ms and back near 0 at the end.
        const int alpha =
            static_cast<int>(std::sin(static_cast<double>(elapsed) / kLogoMs * kPiDouble) * 255.0);
        return {LogoStep::kLogo, byLogoIndex, alpha};
    }
    // One black frame separates two logos. The index already names the next logo, whose time
    // starts now.
    if (byLogoIndex < last) {
        dwStartTime = dwNow;
        ++byLogoIndex;
        return {LogoStep::kBlack, byLogoIndex, 0};
    }
    // The start time is kept, so the next calls find the time used up and return kDone again.
    return {LogoStep::kDone, byLogoIndex, 0};
}

void VeylApp::DrawLoadingScreen() {
    FrameDevice* device = m_pFrameDevice;
    if (device == nullptr) return;
    // The loading thread may move on while the frame is drawn; only a frame drawn at 99 completes
    // the loading, so the full bar is always shown once.
    const int progress = g_nLoadingProgress.load();
    // Without the store there is nothing to show: the frame is presented as cleared, and loading
    // still completes.
    if (g_pTextureManager != nullptr) {
        const LogoStep logo =
            NextLogoStep(m_dwLogoStartTime, m_byLogoIndex, g_nEdition, platform::GetTickMs());
        if (logo.kind != LogoStep::kDone) {
            const float w = static_cast<float>(m_nScreenWidth), h = static_cast<float>(m_nScreenHeight);
            // The logo is translucent while it fades and need not fill the screen, so black goes
            // under it.
            DrawPicture(*device, kPlainImage, {kLinearSprite, 0, 0, 0, w, h}, kBlack);
            const TextureSetFrame* frame = ImageFrame(kLogoImage, logo.nLogo);
            // A logo without a picture leaves the screen black for its time; the sequence does not
            // stall.
            if (logo.kind == LogoStep::kLogo && frame != nullptr) {
                // The fade goes into the top byte, so alpha 180 becomes 0xB4.
                const D3DCOLOR colour = (static_cast<D3DCOLOR>(logo.nAlpha) << 24) | (kWhite & 0x00FFFFFF);
                DrawPicture(*device, kLogoImage,
                            LogoRect(m_nScreenWidth, m_nScreenHeight, *frame, logo.nLogo), colour);
            }
            // The loading completes only once the logos are done.
            device->EndScene(1);
            return;
        }

        const LoadingScreenLayout layout =
            ComputeLoadingScreen(m_nScreenWidth, m_nScreenHeight, m_cResolution, progress);
        // Drawn first because it covers the whole screen; the bar, the corner picture and the tip
        // go on top.
        DrawPicture(*device, kLoadingImage, layout.background, kWhite);
        DrawPicture(*device, kLoadingImage, layout.bar, kWhite);
        DrawPicture(*device, kLoadingImage, layout.barEnd, kWhite);
        if (const TextureSetFrame* corner = ImageFrame(kLoadingImage, kCornerFrame)) {
            DrawPicture(
                *device, kLoadingImage,
                LoadingCornerPicture(m_nScreenWidth, m_nScreenHeight, corner->nWidth, corner->nHeight),
                kWhite);
        }
        DrawLoadingTip();
    }
    device->EndScene(1);
    if (progress == 99) g_nLoadingProgress.store(100);
}

void VeylApp::DrawLoadingTip() {
    // An index outside the table, such as a negative one, draws no tip and no title.
    if (m_pFrameDevice == nullptr || m_nLoadingTip < 0 || m_nLoadingTip >= kLoadTipCount) return;
    const auto& tip = g_szLoadTip[m_nLoadingTip];
    size_t longest = 0;
    // The length is bounded by the field, so a line that fills it without a terminator is not read
    // past its end.
    for (const char* line : tip) longest = std::max(longest, strnlen(line, sizeof(tip[0])));
    const int x = LoadingTipX(m_nScreenWidth, static_cast<int>(longest));
    // At a height of 768 the title is at 460 and the five lines follow at 485, 510, 535, 560 and
    // 585.
    const int y = m_nScreenHeight * 3 / 5;
    m_pFrameDevice->DrawLabelText(StrDef(kTipTitleText), kWhite, x, y);
    for (int k = 0; k < 5; ++k) {
        // An empty line is not drawn but keeps its place, since the position depends on k alone.
        if (tip[k][0] != '\0')
            m_pFrameDevice->DrawLabelText(tip[k], kTipLineColour, x, y + kTipLineStep + kTipLineStep * k);
    }
}
