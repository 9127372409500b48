/*
 * Turns marked-up text into coloured runs and draws them side by side on one line. Both text
 * setters store a source copy, cut it into runs and render each run into the label of the same
 * index; they differ in whether untagged text is dropped or shown. Drawing takes each run's width
 * from its label, so the labels must match the captions by then. Copying from another control
 * breaks that match, and setting the alpha restores it.
 */
#include "ui/smulticolor_text.h"

#include <algorithm>
#include <cstring>

#include "ui/stext.h"

// The order matters: FindFirstColorTag hands out an index into this table, ParseMarkup uses it for
// the closing tag and colour, and kHighlightTag expects "<C>" at index 7. An opening tag may have
// at most 4 characters and a closing tag 6, to leave room for the terminator.
const ColorTagEntry ColorTag[kColorTagCount] = {
    {"<W>", "</W>", 0xFFFFFFFF}, {"<G>", "</G>", 0xFFAAFFAA}, {"<Y>", "</Y>", 0xFFFFFFAA},
    {"<B>", "</B>", 0xFFAAAAFF}, {"<R>", "</R>", 0xFFFF8888}, {"<LY>", "</LY>", 0xFFDED9BE},
    {"<O>", "</O>", 0xFFFFAA00}, {"<C>", "</C>", 0xFFAAFFFF}, {"<GR>", "</GR>", 0xFF908F87},
};

namespace {

constexpr char kHighlightOpen[] = "<C>";
constexpr char kHighlightClose[] = "</C>";
constexpr size_t kHighlightOpenLength = sizeof(kHighlightOpen) - 1;
constexpr size_t kHighlightCloseLength = sizeof(kHighlightClose) - 1;
// Serves two ways: OR-ed in, it turns a colour white and keeps its alpha; as an AND mask, it
// strips the alpha and keeps the colour.
constexpr uint32_t kWhiteChannels = 0x00FFFFFF;
constexpr int kTextLineHeight = 16;

}  // namespace

const char* FindFirstColorTag(const char* szText, int* pIndex, int* pLength) {
    *pIndex = 0;
    *pLength = 0;
    if (szText == nullptr) return nullptr;
    const char* first = nullptr;
    for (int i = 0; i < kColorTagCount; ++i) {
        const char* found = std::strstr(szText, ColorTag[i].szOpen);
        // Tags are searched in table order, not text order, so a later entry replaces an earlier
        // one if it stands further left. In "<R>a</R><G>b</G>", "<G>" is found first but "<R>" at
        // offset 0 wins.
        if (found != nullptr && (first == nullptr || found < first)) {
            first = found;
            *pIndex = i;
            *pLength = static_cast<int>(std::strlen(ColorTag[i].szOpen));
        }
    }
    return first;
}

SMulitColorText::SMulitColorText(const char* szText, int16_t x, int16_t y, int16_t w, int16_t h, int nStyle,
                                 uint8_t byAlignment)
    : SControl(x, y, w, h), m_byAlignment(byAlignment), m_byStyle(static_cast<uint8_t>(nStyle)) {
    m_nKind = kControlKindColorText;
    for (int i = 0; i < kMarkupRunLimit; ++i) {
        m_Runs[i].Init(kSpriteTextPlain, -1, 0, 0, 0, h, 0xFFFFFFFF);
        // Each sprite points into this object's own labels, so a run can't be copied whole from
        // another control; CopyTextFrom takes captions and colours one by one for that reason.
        m_Runs[i].pFont = &m_Labels[i];
    }
    if (szText == nullptr) return;
    // The style goes first because SetText renders the labels at once, in the font they hold at
    // that moment.
    SetStyle(nStyle);
    SMulitColorText::SetText(szText);
}

SMulitColorText::~SMulitColorText() {
    // Draw hands the layers the addresses of these sprites, so they must be taken out before their
    // memory goes.
    for (UISprite& run : m_Runs) RemoveFromCurrentLayers(run);
}

void SMulitColorText::SetStyle(int nStyle) {
    m_byStyle = static_cast<uint8_t>(nStyle);
    // The table differs from the plain text's in styles 4, 5 and 8, and starts from font 0.
    int draw_type = -1;
    int font = 0;
    switch (nStyle) {
        case 0:
            draw_type = 0;
            break;
        case 1:
        case 7:
            draw_type = 1;
            break;
        case 2:
            draw_type = 2;
            break;
        case 3:
            draw_type = 3;
            break;
        case 4:
            draw_type = 0;
            font = 1;
            break;
        case 5:
            draw_type = 3;
            font = 1;
            break;
        case 8:
            draw_type = 0;
            font = 2;
            break;
        default: {
            const TextStyle style = TextStyleOf(nStyle);
            if (style.nFontIndex >= 0) {
                draw_type = style.nDrawType;
                font = style.nFontIndex;
            }
            break;
        }
    }
    for (int i = 0; i < kMarkupRunLimit; ++i) {
        // Nothing is rendered here: a label already rendered keeps its old texture until its run
        // is set again or SetAlpha notices the changed font.
        m_Labels[i].nTextStyle = static_cast<int16_t>(font);
        if (draw_type >= 0) m_Runs[i].nType = static_cast<uint32_t>(draw_type);
    }
}

void SMulitColorText::SetText(const char* szText) {
    CopyControlText(m_szSource, szText, kControlTextLimit);
    ParseMarkup(m_szSource);
}

void SMulitColorText::SetRun(int nRun, const char* szText, size_t nLength, uint32_t dwColor) {
    UISprite& run = m_Runs[nRun];
    // The source piece usually ends at a tag rather than a terminator, so it is cut out into a
    // terminated buffer first.
    char content[kControlTextLimit + 1];
    nLength = std::min<size_t>(nLength, kControlTextLimit);
    std::memcpy(content, szText, nLength);
    content[nLength] = '\0';
    CopyControlText(run.szCaption, content, kControlTextLimit);
    run.dwColor = dwColor;
    RenderRun(nRun);
}

void SMulitColorText::RenderRun(int nRun) {
    m_Labels[nRun].SetText(m_Runs[nRun].szCaption, m_Runs[nRun].dwColor);
    // Remembered so that SetAlpha can tell a texture made in an earlier font from a current one.
    m_sRenderedFont[nRun] = m_Labels[nRun].nTextStyle;
}

// Text outside the tags is dropped: "a<G>b</G>c<R>d</R>" gives the runs "b" and "d", and a text
// without tags gives none, so nothing is drawn. Tags of another kind inside a run aren't parsed
// and stay in it as characters.
void SMulitColorText::ParseMarkup(const char* szText) {
    const char* rest = szText;
    int runs = 0;
    while (runs < kMarkupRunLimit) {
        int tag = 0;
        int length = 0;
        const char* open = FindFirstColorTag(rest, &tag, &length);
        if (open == nullptr) break;
        const char* content = open + length;
        const char* close = std::strstr(content, ColorTag[tag].szClose);
        // A tag without its closing tag ends the text.
        if (close == nullptr) break;
        SetRun(runs, content, static_cast<size_t>(close - content), ColorTag[tag].dwColor);
        ++runs;
        rest = close + std::strlen(ColorTag[tag].szClose);
    }
    m_sRunCount = static_cast<int16_t>(runs);
}

void SMulitColorText::SetTextWithHighlight(const char* szText, uint32_t dwColor) {
    CopyControlText(m_szSource, szText, kControlTextLimit);
    const char* text = m_szSource;
    // The caller's alpha is kept: 0x80FF0000 gives 0x80FFFFFF for the plain parts.
    const uint32_t plain = dwColor | kWhiteChannels;
    const uint32_t highlight = dwColor;
    const size_t length = std::strlen(text);
    if (length == 0) {
        m_sRunCount = 0;
        return;
    }
    const char* open = std::strstr(text, kHighlightOpen);
    const char* close = std::strstr(text, kHighlightClose);
    // No tags, or a closing tag before the opening one: the text shows plainly.
    if ((open == nullptr && close == nullptr) || (open != nullptr && close != nullptr && close < open)) {
        SetRun(0, text, length, plain);
        m_sRunCount = 1;
        return;
    }
    // A closing tag alone occurs when SMessagePanel splits a notice inside its highlight: the
    // second row starts in the highlight colour and turns plain after the tag.
    if (open == nullptr) {
        SetRun(0, text, static_cast<size_t>(close - text), highlight);
        const char* after = close + kHighlightCloseLength;
        SetRun(1, after, std::strlen(after), plain);
        m_sRunCount = 2;
        return;
    }
    // "Hi <C>Bob</C>!" becomes "Hi " plain, "Bob" highlighted and "!" plain. Without a closing tag
    // the highlight runs to the end. Just the first pair counts, so there are at most three runs.
    int run = 0;
    if (open != text) SetRun(run++, text, static_cast<size_t>(open - text), plain);
    const char* inside = open + kHighlightOpenLength;
    if (close == nullptr) {
        SetRun(run++, inside, std::strlen(inside), highlight);
    } else {
        SetRun(run++, inside, static_cast<size_t>(close - inside), highlight);
        const char* after = close + kHighlightCloseLength;
        SetRun(run++, after, std::strlen(after), plain);
    }
    m_sRunCount = static_cast<int16_t>(run);
}

void SMulitColorText::GetPlainText(char* szOut, size_t nSize) const {
    if (szOut == nullptr || nSize == 0) return;
    // The buffer must hold a string on entry, since the runs are appended to it. With a size of 8,
    // "ab" inside and a run "cdefgh", there is room for 5 bytes and the result is "abcdefg".
    size_t used = strnlen(szOut, nSize - 1);
    for (int i = 0; i < m_sRunCount; ++i) {
        const char* text = m_Runs[i].szCaption;
        const size_t length = std::strlen(text);
        const size_t room = nSize - 1 - used;
        const size_t copied = std::min(length, room);
        std::memcpy(szOut + used, text, copied);
        used += copied;
    }
    szOut[used] = '\0';
}

// The labels keep their old textures, widths and fonts, so SetAlpha has to run before the next
// Draw, as SMessagePanel does for its shifted rows.
void SMulitColorText::CopyTextFrom(const SMulitColorText& other) {
    std::memcpy(m_szSource, other.m_szSource, sizeof(m_szSource));
    for (int i = 0; i < kMarkupRunLimit; ++i) {
        std::memcpy(m_Runs[i].szCaption, other.m_Runs[i].szCaption, sizeof(m_Runs[i].szCaption));
        m_Runs[i].dwColor = other.m_Runs[i].dwColor;
    }
    m_sRunCount = other.m_sRunCount;
    m_byAlignment = other.m_byAlignment;
    m_byStyle = other.m_byStyle;
}

void SMulitColorText::SetAlpha(float fFraction) {
    // Clamped because a negative float has no defined conversion to unsigned; the fraction is cut
    // off, so 0.5 gives 127.
    const auto alpha = static_cast<uint32_t>(std::clamp(fFraction, 0.0f, 1.0f) * 255.0f);
    const int runs = std::clamp<int>(m_sRunCount, 0, kMarkupRunLimit);
    for (int i = 0; i < runs; ++i) {
        m_Runs[i].dwColor = (m_Runs[i].dwColor & kWhiteChannels) | (alpha << 24);
        JFont& label = m_Labels[i];
        // The texture holds only the glyphs' coverage: a new colour needs no new rendering.
        if (label.pTexture != nullptr && m_sRenderedFont[i] == label.nTextStyle &&
            std::strcmp(label.szText, m_Runs[i].szCaption) == 0)
            label.dwTextColor = m_Runs[i].dwColor;
        else
            RenderRun(i);
    }
}

void SMulitColorText::Draw(UISpriteLayer* pLayers, float fParentX, float fParentY, int nLayer, int) {
    if (m_sRunCount <= 0) return;
    const int runs = std::min<int>(m_sRunCount, kMarkupRunLimit);
    int total = 0;
    for (int i = 0; i < runs; ++i) total += m_Labels[i].nLineWidth[0];
    const float left = fParentX + static_cast<float>(m_sX);
    // An alignment not listed below keeps the first run's x from the previous draw.
    float x = m_Runs[0].fX;
    switch (m_byAlignment) {
        case kAlignLeft:
            x = left + 8;
            break;
        case kAlignLeftNarrow:
            x = left + 2;
            break;
        case kAlignRight:
            x = left + static_cast<float>(m_sW - total - 2);
            break;
        case kAlignCentre:
            // With a width of 200 and runs 60 and 41 wide, the total is 101 and the first run
            // starts 49 from the left edge, the second at 109.
            x = left + static_cast<float>((m_sW - total) / 2);
            break;
        default:
            break;
    }
    // Centres a 16-pixel line in the control and lowers it by 2: a height of 40 gives an offset of
    // 14.
    const float y =
        fParentY + static_cast<float>(m_sY) + static_cast<float>((m_sH - kTextLineHeight) / 2 + 2);
    for (int i = 0; i < runs; ++i) {
        UISprite& run = m_Runs[i];
        run.fX = x;
        run.fY = y;
        run.fWidth = m_Labels[i].nLineWidth[0];
        run.fHeight = m_sH;
        AddSpriteToLayer(pLayers, &run, nLayer);
        x += run.fWidth;
    }
}
