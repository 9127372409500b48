/*
 * Measures text on the styles' device contexts, splits it into lines by those widths, and closes
 * and reopens colour tags around untagged runs. Both measuring paths go through MeasureOnStyle,
 * which yields 0 until the text surfaces exist. Cuts are placed with IsCharBoundary so that
 * characters stay whole.
 */
#include "render/text_measure.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/text/gdi_text.h"
#include "render/text_boundary.h"
#include "render/text_styles.h"

namespace {

// Width of `length` bytes on a style's surface; 0 when there is nothing to measure with.
long MeasureOnStyle(const char* text, size_t length, int style) {
    if (!g_pTextSurfaces || style < 0 || style >= kTextStyleCount) return 0;
    HDC dc = g_pTextSurfaces->m_hTextDC[style];
    SIZE size{};
    if (!dc || !platform::text::GetTextExtentPoint32A(dc, text, static_cast<int>(length), &size)) return 0;
    return size.cx;
}

// The opening tags in the order of the control library's colour table.
constexpr std::string_view kColourTags[] = {"<W>", "<G>", "<Y>", "<B>", "<R>", "<LY>", "<O>", "<C>", "<GR>"};
constexpr size_t kMarkupLimit = 255;
constexpr int kNormalisePasses = 4;

// The slash goes in after the first character: "<LY>" gives "</LY>".
std::string ClosingTag(std::string_view opening) {
    std::string closing(opening);
    closing.insert(1, "/");
    return closing;
}

}  // namespace

int GetTextWidth(const char* text, int style) {
    if (text == nullptr || style > 6) return 0;
    long width = MeasureOnStyle(text, std::strlen(text), style);
    return width < 1 ? 0 : static_cast<int>(width);
}

int TextLines::Split(const char* text, int width, int style) {
    m_Lines.clear();
    if (style < 0 || style > 6 || text == nullptr) return 0;
    // A negative width turns into a huge unsigned limit (-1 becomes 4294967295), so the text stays
    // on one line.
    const auto limit = static_cast<unsigned long>(static_cast<unsigned int>(width));
    std::string line;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        line += text[i];
        // The whole line is measured again after each byte. Without surfaces this is 0, so any
        // nonzero width leaves the text unsplit.
        const auto measured = static_cast<unsigned long>(MeasureOnStyle(line.data(), line.size(), style));
        if (measured >= limit && IsCharBoundary(text, static_cast<int>(i + 1))) {
            m_Lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty()) m_Lines.push_back(std::move(line));
    return static_cast<int>(m_Lines.size());
}

const char* TextLines::GetLine(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Lines.size())) return nullptr;
    return m_Lines[static_cast<size_t>(i)].c_str();
}

// "Hi<R>x</R>yo" first becomes "<W>Hi<R>x</R>yo". Pass one finds the leading "<W>" without a
// closing tag and moves p to 3; pass two gives "<W>Hi</W><R>x</R><W>yo"; pass three finds no more
// tags, and the final "</W>" is added after the loop.
int NormaliseColourTags(const char* text, char* output, size_t output_size) {
    if (text == nullptr || output == nullptr || output_size == 0) return 0;
    std::string buffer = text[0] == '<' ? std::string(text) : "<W>" + std::string(text);
    size_t p = 0;
    for (int pass = 0; pass < kNormalisePasses; ++pass) {
        size_t q = std::string::npos;
        std::string_view tag;
        for (std::string_view candidate : kColourTags) {
            size_t at = buffer.find(candidate, p);
            // npos is the largest size_t, so a tag that is not found loses the comparison and the
            // earliest tag wins.
            if (at < q) {
                q = at;
                tag = candidate;
            }
        }
        if (q == std::string::npos) break;
        const std::string closing = ClosingTag(tag);
        if (q != 0 && buffer[q - 1] != '>') {
            // An untagged run ends before the tag: close it, and open the next run after the tag's
            // own closing tag.
            std::string closed = buffer.substr(0, q) + "</W>" + buffer.substr(q);
            // The 4 is the length of the "</W>" just inserted, so the search starts behind the
            // opening tag.
            size_t end = closed.find(closing, q + 4 + tag.size());
            if (end == std::string::npos) {
                p = 3;
                continue;
            }
            end += closing.size();
            if (end < closed.size() && closed[end] == '<') continue;
            closed.insert(end, "<W>");
            buffer = std::move(closed);
            p = end + 3;
        } else if (q == 0) {
            size_t end = buffer.find(closing, tag.size());
            if (end == std::string::npos) {
                p = 3;
                continue;
            }
            end += closing.size();
            if (end < buffer.size() && buffer[end] == '<') continue;
            buffer.insert(end, "<W>");
            p = end + 3;
        }
    }
    if (buffer.empty() || buffer.back() != '>') buffer += "</W>";

    // One byte of the output is reserved for the terminator. When the text is shortened, the loop
    // below steps back to a character boundary.
    size_t keep = std::min({buffer.size(), kMarkupLimit, output_size - 1});
    while (keep > 0 && keep < buffer.size() && !IsCharBoundary(buffer.c_str(), static_cast<int>(keep)))
        --keep;
    std::memcpy(output, buffer.data(), keep);
    output[keep] = '\0';
    return 1;
}
