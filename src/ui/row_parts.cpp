#include "ui/row_parts.h"

#include <cstdio>
#include <cstring>

#include "data/strdef_table.h"
#include "data/text_format.h"
#include "frame/edition.h"
#include "ui/stext.h"

namespace {

constexpr int kClassNameBase = 59;
constexpr int kLevelPrefixText = 1704;
constexpr int kLevelPrefixEdition = 5;

}  // namespace

const char* ClassNameText(int nClass) {
    // A negative code is no class: it would name some other text.
    if (nClass < 0) return "";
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
    const size_t limit = nFieldSize < nOutSize - 1 ? nFieldSize : nOutSize - 1;
    const size_t length = szField != nullptr ? strnlen(szField, limit) : 0;
    if (length != 0) std::memcpy(szOut, szField, length);
    szOut[length] = '\0';
}
