#include "ui/row_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "base/edition.h"
#include "base/game_clock.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

constexpr int kClassNameBase = 59;
constexpr int kLevelPrefixText = 1704;
constexpr int kLevelPrefixEdition = 5;
constexpr uint32_t kCountColor = 0xFFFFFFFF;
constexpr uint32_t kCountBox = 0x44000000;
constexpr int kCountRightEdge = 36;
constexpr int kCountCharWidth = 6;
constexpr int16_t kCountHeight = 15;
constexpr uint32_t kPulsePeriod = 2000;

}  // namespace

const char* ClassNameText(int nClass) {
    // A negative code is no class: it would name some other text.
    if (nClass < 0) return "";
    // The last digit is the stage and the digits before it the family, three texts to a family:
    // code 12 gives 59 + 3 + 2 = text 64. A stage above 2 would land on the next family's texts.
    return StrDef(kClassNameBase + 3 * (nClass / 10) + nClass % 10);
}

void FormatLevelText(char* szOut, size_t nSize, const char* szRowFormat, int nLevel) {
    if (g_nEdition == kLevelPrefixEdition)
        std::snprintf(szOut, nSize, "%s%d", StrDef(kLevelPrefixText), nLevel);
    else
        FormatTableText(szOut, nSize, szRowFormat, nLevel);
}

void PlaceSprite(UISpriteLayer* pLayers, UISprite& sprite, float x, float y, float w, float h, int nLayer) {
    sprite.fX = x;
    sprite.fY = y;
    sprite.fWidth = w;
    sprite.fHeight = h;
    AddSpriteToLayer(pLayers, &sprite, nLayer);
}

void DrawChild(SText* pChild, UISpriteLayer* pLayers, float x, float y, int nLayer, int bSelected) {
    if (pChild != nullptr) pChild->Draw(pLayers, x, y, nLayer, bSelected);
}

void CopyField(char* szOut, size_t nOutSize, const char* szField, size_t nFieldSize) {
    if (nOutSize == 0) return;
    // One byte is held back for the terminator, and the field may be full without one of its own:
    // 16 filled bytes copied into a buffer of 8 yield 7 characters.
    const size_t limit = nFieldSize < nOutSize - 1 ? nFieldSize : nOutSize - 1;
    const size_t length = szField != nullptr ? strnlen(szField, limit) : 0;
    if (length != 0) std::memcpy(szOut, szField, length);
    szOut[length] = '\0';
}

SText* NewCountText(const char* szText, int16_t y) {
    const int length = static_cast<int>(strnlen(szText, kControlTextLimit));
    // For "250", x is 36 - 18 = 18 and the width 18 + 4 = 22, which ends at 40.
    const int16_t x = ToControlCoord(kCountRightEdge - kCountCharWidth * length);
    const int16_t w = ToControlCoord(kCountCharWidth * length + 4);
    return new SText(0, szText, kCountColor, x, y, w, kCountHeight, 0, kCountBox, 3, kAlignLeftNarrow);
}

SPanel* NewPicture(int nImage, int16_t x, int16_t y, int16_t w, int16_t h, uint32_t dwColor) {
    return new SPanel(nImage, x, y, w, h, dwColor, kPanelSpriteType, 0, 0);
}

void SetPictureFrame(SPanel* pPanel, int nFrame) {
    if (pPanel != nullptr) pPanel->m_Sprite.nFrame = std::max(nFrame, 0);
}

int ImageFrameOrLast(int nImage, int nFrame) {
    const int count = ImageFrameCount(nImage);
    // std::clamp needs a high bound no lower than its low one, so an image without frames has to
    // leave first.
    if (count < 1) return 0;
    return std::clamp(nFrame, 0, count - 1);
}

uint32_t PulseColor() {
    const double t = static_cast<double>(GameTime() % kPulsePeriod);
    // The remainder stays below 2000, so the sine never goes negative: alpha is 127 at 0 ms, and
    // 127.5 + 127 = 254.5, cut to 254, at 1000 ms.
    const auto alpha = static_cast<uint32_t>(std::sin(t / kPulsePeriod * std::numbers::pi) * 0.5 * 255 + 127);
    return alpha << 24 | 0xFFFFFFu;
}

void FormatGroupedNumber(char* szOut, size_t nSize, int64_t value) {
    char digits[32];
    FormatInt64(digits, sizeof(digits), value);
    if (nSize == 0) return;
    // When the grouping returns 0, the plain digits go out instead, cut to fit.
    if (FormatThousands(digits, szOut, static_cast<int>(std::min<size_t>(nSize, INT32_MAX))) == 0)
        CopyField(szOut, nSize, digits, sizeof(digits));
}
