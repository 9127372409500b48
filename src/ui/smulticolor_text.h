// Colour mark-up and the text control that shows it. A marked-up text carries runs between the
// nine tags of the ColorTag table; only the tagged runs are shown, at most nine, each in its tag's
// colour. The highlight form shows the part between "<C>" and "</C>" in a caller's colour and the
// rest in white.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/jfont.h"
#include "render/ui_sprite.h"
#include "ui/scontrol.h"

struct ColorTagEntry {
    char szOpen[5];
    char szClose[7];
    uint32_t dwColor;
};

inline constexpr int kColorTagCount = 9;
inline constexpr int kMarkupRunLimit = 9;
// The tag whose colour the caller gives in the highlight form.
inline constexpr int kHighlightTag = 7;

extern const ColorTagEntry ColorTag[kColorTagCount];

// The earliest opening tag of the table in the text: its position, with its table index and length
// written out; null (and 0, 0) when the text holds none or is null.
const char* FindFirstColorTag(const char* szText, int* pIndex, int* pLength);

class SMulitColorText : public SControl {
public:
    // With a text the style is applied and the text parsed into runs.
    SMulitColorText(const char* szText, int16_t x, int16_t y, int16_t w, int16_t h, int nStyle,
                    uint8_t byAlignment);
    ~SMulitColorText() override;

    // The runs side by side, placed by the alignment; nothing without runs.
    void Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int nFlag) override;
    // Keeps at most 255 bytes and parses them.
    virtual void SetText(const char* szText);
    virtual void SetStyle(int nStyle);

    // The tagged runs of the text, in their colours (see the file comment).
    void ParseMarkup(const char* szText);
    // The highlight form: the text outside "<C>" ... "</C>" in argb with white colour channels,
    // the part inside in argb.
    void SetTextWithHighlight(const char* szText, uint32_t dwColor);
    // Appends the text of every non-empty run to `szOut` (of `nSize` bytes), kept terminated.
    void GetPlainText(char* szOut, size_t nSize) const;
    // Takes the other's source text, runs (texts and colours), run count, alignment and style; the
    // labels are not rendered again.
    void CopyTextFrom(const SMulitColorText& other);
    // Every shown run's alpha becomes fraction x 255 (its colour kept). A label whose texture no
    // longer shows its run (a copied text, another font) is rendered again; the others only take
    // the colour, which their drawing applies.
    void SetAlpha(float fFraction);

    char m_szSource[256] = {};
    // Run i's text is its caption buffer, drawn by label i.
    UISprite m_Runs[kMarkupRunLimit];
    JFont m_Labels[kMarkupRunLimit];
    // The font each label's texture was last rendered in; -1 before its first render.
    int16_t m_sRenderedFont[kMarkupRunLimit] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int16_t m_sRunCount = 0;
    uint8_t m_byAlignment;
    uint8_t m_byStyle;

private:
    void SetRun(int nRun, const char* szText, size_t nLength, uint32_t dwColor);
    void RenderRun(int nRun);
};
