// The text form of the layouts, one section at a time: a tag line (read by the caller), a line with
// the control's and its parent's symbolic names, and a values line in the tag's format whose letters
// stand for some values; tags with a text end with the rest of the line. The section's control is
// made as the binary reader makes it and, on request, its binary entry is written.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "scene/jscene.h"
#include "scene/layout_file.h"
#include "ui/sscroll_bar.h"

namespace {

// "%47s": a name fills at most its 48-byte field.
constexpr char kNamesFormat[] = "%47s %47s";
// Has to stay one more than the width in kNamesFormat, to leave room for the terminator.
constexpr int kNameSize = 48;

// Reads the values of a section's format from the file as fscanf would for the conversions the
// formats use ("%d", "%x", "%c" and literal commas), stopping at the first mismatch, but with every
// number kept within 32 bits: the outputs (int32_t*, uint32_t* and char* in order) are written
// only for the conversions that matched.
void Scan(std::FILE* f, const char* szFormat, std::initializer_list<void*> outputs) {
    // Moves on by one for each conversion that matched. The list must hold one pointer per
    // conversion, of the right type: int32_t for %d, uint32_t for %x, char for %c. Nothing checks
    // this, as the pointers are untyped.
    auto out = outputs.begin();
    for (const char* p = szFormat; *p != '\0'; ++p) {
        if (*p != '%') {
            // A literal has to be the very next byte, with no white space skipped. A different
            // byte is put back, and the outputs already written keep their values.
            const int c = std::fgetc(f);
            if (c != static_cast<unsigned char>(*p)) {
                if (c != EOF) std::ungetc(c, f);
                return;
            }
            continue;
        }
        const char conversion = *++p;
        // Takes the next byte whatever it is, a space or a line end included.
        if (conversion == 'c') {
            const int c = std::fgetc(f);
            if (c == EOF) return;
            *static_cast<char*>(*out++) = static_cast<char>(c);
            continue;
        }
        // Numbers skip leading white space, line ends too. That is how the first number of a
        // section gets past the line end left after the names.
        int c = std::fgetc(f);
        while (c != EOF && std::isspace(c)) c = std::fgetc(f);
        bool negative = false;
        if (c == '-' || c == '+') {
            negative = c == '-';
            c = std::fgetc(f);
        }
        const int base = conversion == 'x' ? 16 : 10;
        int64_t value = 0;
        int digits = 0;
        for (;; c = std::fgetc(f)) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) break;
            // Holding the value at 2^40 keeps the next step, at most 2^40 * 16 + 15, far inside 64
            // bits however many digits follow. The cap is still above any 32-bit number, so the
            // clamp below yields the limit.
            value = std::min<int64_t>(value * base + digit, int64_t{1} << 40);
            ++digits;
        }
        // The byte that ended the number goes back, because it is normally the comma the format
        // expects next.
        if (c != EOF) std::ungetc(c, f);
        if (digits == 0) return;
        if (negative) value = -value;
        // Out-of-range numbers stick to the nearest limit instead of wrapping: decimal 3000000000
        // becomes 2147483647, and a negative hex number becomes 0.
        if (base == 16) {
            *static_cast<uint32_t*>(*out++) =
                static_cast<uint32_t>(std::clamp<int64_t>(value, 0, UINT32_MAX));
        } else {
            *static_cast<int32_t*>(*out++) =
                static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
        }
    }
}

struct LetterValue {
    char letter;
    int32_t value;
};

// The value of a letter in a table, or the table's default.
template <size_t N>
int32_t Letter(char c, const LetterValue (&table)[N], int32_t fallback) {
    // Upper and lower case are different letters here. A letter that was never read is 0, matches
    // no entry and so gives the fallback as well.
    for (const LetterValue& entry : table) {
        if (entry.letter == c) return entry.value;
    }
    return fallback;
}

constexpr LetterValue kPanelSprites[] = {{'T', 5}, {'S', 6}, {'F', 14}, {'B', 15}};
// Differs from the panel table in lacking B: that letter gives 15 in a [PANEL] but the fallback 4
// in a [PANEL2].
constexpr LetterValue kPanel2Sprites[] = {{'T', 5}, {'S', 6}, {'F', 14}};
constexpr LetterValue kFrameSprites[] = {{'T', 5}, {'S', 6}};
constexpr LetterValue kInteractive[] = {{'S', 1}};
constexpr LetterValue kListInteractive[] = {{'S', 1}, {'s', 2}};
constexpr LetterValue kScrollPlacements[] = {{'S', 1}, {'s', 2}, {'u', 3}, {'U', 4}};
// Style 6 has no letter, and letters outside the table give 0. The edit table below repeats the
// entries up to M, so a style added here for both must be added there too.
constexpr LetterValue kTextStyles[] = {{'s', 1},  {'E', 2},  {'S', 3},  {'B', 4},  {'b', 5},
                                       {'T', 7},  {'C', 8},  {'m', 9},  {'M', 10}, {'L', 11},
                                       {'l', 12}, {'V', 13}, {'v', 14}, {'5', 15}};
constexpr LetterValue kEditStyles[] = {{'s', 1}, {'E', 2}, {'S', 3}, {'B', 4}, {'b', 5},
                                       {'T', 7}, {'C', 8}, {'m', 9}, {'M', 10}};
constexpr LetterValue kTextAlignments[] = {{'L', 0}, {'R', 2}, {'B', 3}, {'G', 5}};
// B and G are not known here, so in an edit box or a coloured text they fall back to 1, where a
// [TEXT] gives 3 and 5.
constexpr LetterValue kPlainAlignments[] = {{'L', 0}, {'R', 2}};

// The panel flags of two letters: P a draggable window, then T reports to the scene.
int32_t PanelFlags(char first, char second) {
    // The letters count independently: P and T give 3, and T after any other letter gives 2, the
    // bit MakeControl tests as kPanelReportsFlag.
    return (first == 'P' ? 1 : 0) | (second == 'T' ? 2 : 0);
}

// The rest of the line (at most 127 bytes) without its line end.
std::string RestOfLine(std::FILE* pFile) {
    char line[kLayoutTextLength] = {};
    // At the end of the file the result is empty. Of a longer line the remainder stays in the file
    // for the next read.
    if (std::fgets(line, sizeof(line), pFile) == nullptr) return {};
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Clears the whole field first, so that no old bytes reach the written record, and copies at most
// one byte less than its size, so the text stays terminated.
void SetField(char (&field)[kLayoutTextLength], const std::string& text) {
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, text.data(), std::min(text.size(), sizeof(field) - 1));
}

// The order must match kTags in TagOf, which casts the table index to this type. kUnknown stays
// last, as it has no entry there.
enum class Tag {
    kPanel,
    kPanel2,
    kPanel3,
    k3DObject,
    kButton,
    kText,
    kTextColor,
    kEdit,
    kProgress,
    kProgress2,
    kProgress3,
    kScrollBar,
    kListBox,
    kGridBox,
    kUnknown
};

// The comparison is exact, so the caller must pass the tag with its brackets and without the line
// end.
Tag TagOf(const char* szSection) {
    static const char* const kTags[] = {
        "[PANEL]", "[PANEL2]",   "[PANEL3]",    "[3DOBJ]",     "[BUTTON]",    "[TEXT]",    "[TEXTCOLOR]",
        "[EDIT]",  "[PROGRESS]", "[PROGRESS2]", "[PROGRESS3]", "[SCROLLBAR]", "[LISTBOX]", "[GRIDBOX]"};
    for (size_t i = 0; i < std::size(kTags); ++i) {
        if (std::strcmp(szSection, kTags[i]) == 0) return static_cast<Tag>(i);
    }
    return Tag::kUnknown;
}

// One record of any type, as it is written.
union AnyRecord {
    LayoutPanelRecord panel;
    LayoutPanel2Record panel2;
    LayoutButtonRecord button;
    LayoutListBoxRecord list;
    LayoutProgressBarRecord progress;
    LayoutProgressBar2Record progress2;
    LayoutScrollBarRecord scroll;
    LayoutTextRecord text;
    LayoutEditRecord edit;
    Layout3DObjectRecord object;
    LayoutGridBoxRecord grid;
    LayoutColorTextRecord colorText;
};

// Reads the values of the section into the record (ids left out); the binary type it makes.
int32_t ReadValues(Tag tag, std::FILE* f, AnyRecord& r) {
    // These start at zero so that a short line still gives defined results: unread letters lead to
    // the table defaults and unread colours to 0. The other fields are written straight into the
    // record, which the caller must have zeroed. Colours pass through uint32_t locals because that
    // is the type Scan writes.
    char c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    uint32_t colour = 0, colour2 = 0;
    switch (tag) {
        case Tag::kPanel:
        case Tag::kPanel3: {
            LayoutPanelRecord& p = r.panel;
            Scan(f, "%d,%d,%d,%d,%d,%x,%c,%c,%c,%c",
                 {&p.nImage, &p.nX, &p.nY, &p.nWidth, &p.nHeight, &colour, &c1, &c2, &c3, &c4});
            p.dwColor = colour;
            p.nSpriteType = tag == Tag::kPanel ? Letter(c1, kPanelSprites, 4) : Letter(c1, kFrameSprites, 4);
            p.bInteractive = Letter(c2, kInteractive, 0);
            p.nFlags = PanelFlags(c3, c4);
            return tag == Tag::kPanel ? kLayoutPanel : kLayoutPanel3;
        }
        case Tag::kPanel2: {
            LayoutPanel2Record& p = r.panel2;
            Scan(f, "%d,%d,%d,%d,%d,%d,%x,%c,%c,%c",
                 {&p.nImage, &p.nTag, &p.nX, &p.nY, &p.nWidth, &p.nHeight, &colour, &c1, &c2, &c3});
            p.dwColor = colour;
            p.nSpriteType = Letter(c1, kPanel2Sprites, 4);
            p.bInteractive = Letter(c2, kInteractive, 0);
            p.bDraggable = c3 == 'P' ? 1 : 0;
            return kLayoutPanel2;
        }
        case Tag::kButton: {
            LayoutButtonRecord& b = r.button;
            // The format ends in a comma, so RestOfLine starts at the first byte of the caption.
            // The texts of the other sections are read in the same way.
            Scan(f, "%d,%d,%d,%d,%d,%x,%d,%x,%c,",
                 {&b.nImage, &b.nX, &b.nY, &b.nWidth, &b.nHeight, &colour, &b.nClickSound, &colour2, &c1});
            b.dwColor = colour;
            b.dwCaptionColor = colour2;
            std::string caption = RestOfLine(f);
            std::string hover;
            // Any letter other than A or 1 to 9 leaves the mode at the zero the record began with.
            if (c1 == 'A') {
                b.nCaptionMode = 1;
            } else if (c1 >= '1' && c1 <= '9') {
                // A caption offset of four pixels a step, stored above the balloon modes.
                b.nCaptionMode = 4 * (c1 - '0') + 2;
                // Only the digit forms split the text: "OK,Confirm" gives the caption "OK" and the
                // hover text "Confirm". With other letters the commas stay in the caption. The
                // digit 3 stores 4 * 3 + 2 = 14, which MakeControl turns back into 12 pixels.
                const size_t comma = caption.find(',');
                if (comma != std::string::npos) {
                    hover = caption.substr(comma + 1);
                    caption.resize(comma);
                }
            }
            SetField(b.szCaption, caption);
            SetField(b.szHoverText, hover);
            return kLayoutButton;
        }
        case Tag::kListBox: {
            LayoutListBoxRecord& l = r.list;
            Scan(f, "%d,%d,%d,%d,%d,%d,%d,%x,%c,%c,%c,%d,%d,%d",
                 {&l.nImage, &l.nCapacity, &l.nVisibleRows, &l.nX, &l.nY, &l.nWidth, &l.nHeight, &colour, &c1,
                  &c2, &c3, &l.bMemoMode, &l.nCapImage, &l.nThumbImage});
            l.dwColor = colour;
            l.nDrawType = Letter(c1, kFrameSprites, 4);
            l.bInteractive = Letter(c2, kListInteractive, 0);
            // Without a cap image the placement letter is ignored. The line after it depends on
            // this result: the standard thumb is filled in only for a list that has a scroll bar
            // placement and names no thumb.
            l.nScrollBarPlacement = l.nCapImage == 0 ? 0 : Letter(c3, kScrollPlacements, 0);
            if (l.nThumbImage == 0 && l.nScrollBarPlacement != 0) l.nThumbImage = kStandardThumbImage;
            return kLayoutListBox;
        }
        case Tag::kProgress: {
            LayoutProgressBarRecord& p = r.progress;
            Scan(f, "%d,%d,%d,%d,%d,%d,%d,%x,%x,%d",
                 {&p.nImage, &p.nValue, &p.nMax, &p.nX, &p.nY, &p.nWidth, &p.nHeight, &colour, &colour2,
                  &p.nFillMode});
            p.dwFillColor = colour;
            p.dwBackgroundColor = colour2;
            return kLayoutProgressBar;
        }
        case Tag::kProgress2:
        case Tag::kProgress3: {
            LayoutProgressBar2Record& p = r.progress2;
            // Both tags make the same binary type; the shorter form has no image number, so nImage
            // stays 0.
            if (tag == Tag::kProgress2) {
                Scan(f, "%d,%d,%d,%d,%x", {&p.nX, &p.nY, &p.nWidth, &p.nHeight, &colour});
            } else {
                Scan(f, "%d,%d,%d,%d,%d,%x", {&p.nImage, &p.nX, &p.nY, &p.nWidth, &p.nHeight, &colour});
            }
            p.dwColor = colour;
            return kLayoutProgressBar2;
        }
        case Tag::kScrollBar: {
            LayoutScrollBarRecord& s = r.scroll;
            Scan(f, "%d,%d,%d,%d,%d,%d,%d,%x,%x",
                 {&s.nCapImage, &s.nRange, &s.nX, &s.nY, &s.nWidth, &s.nHeight, &s.nOrientation, &colour,
                  &colour2});
            s.dwThumbColor = colour;
            s.dwCapColor = colour2;
            return kLayoutScrollBar;
        }
        case Tag::kText: {
            LayoutTextRecord& t = r.text;
            Scan(f, "%d,%d,%d,%d,%d,%x,%c,%x,%c,%c,",
                 {&t.nImage, &t.nX, &t.nY, &t.nWidth, &t.nHeight, &colour, &c1, &colour2, &c2, &c3});
            t.dwColor = colour;
            t.bHasBackground = c1 == 'B' ? 1 : 0;
            t.dwBackgroundColor = colour2;
            t.nStyle = Letter(c2, kTextStyles, 0);
            t.nAlignment = Letter(c3, kTextAlignments, 1);
            SetField(t.szText, RestOfLine(f));
            return kLayoutText;
        }
        case Tag::kEdit: {
            LayoutEditRecord& e = r.edit;
            Scan(f, "%d,%d,%d,%d,%d,%x,%c,%x,%c,%c,%d,%c,",
                 {&e.nImage, &e.nX, &e.nY, &e.nWidth, &e.nHeight, &colour, &c1, &colour2, &c2, &c3,
                  &e.nMaxLength, &c4});
            e.dwColor = colour;
            e.bHasBackground = c1 == 'B' ? 1 : 0;
            e.dwBackgroundColor = colour2;
            e.nStyle = Letter(c2, kEditStyles, 0);
            e.nAlignment = Letter(c3, kPlainAlignments, 1);
            e.bPassword = c4 == 'P' ? 1 : 0;
            const std::string text = RestOfLine(f);
            // A lone underscore stands for an empty edit box.
            SetField(e.szText, text == "_" ? std::string() : text);
            return kLayoutEditBox;
        }
        case Tag::k3DObject: {
            Layout3DObjectRecord& o = r.object;
            Scan(f, "%d,%d,%d,%d,%d", {&o.nMeshId, &o.nX, &o.nY, &o.nWidth, &o.nHeight});
            return kLayout3DObject;
        }
        case Tag::kGridBox: {
            LayoutGridBoxRecord& g = r.grid;
            Scan(f, "%d,%d,%d,%d,%d,%d", {&g.nColumns, &g.nRows, &g.nX, &g.nY, &g.nWidth, &g.nHeight});
            return kLayoutGridBox;
        }
        case Tag::kTextColor: {
            LayoutColorTextRecord& t = r.colorText;
            Scan(f, "%d,%d,%d,%d,%c,%c,", {&t.nX, &t.nY, &t.nWidth, &t.nHeight, &c1, &c2});
            t.nStyle = Letter(c1, kTextStyles, 0);
            t.nAlignment = Letter(c2, kPlainAlignments, 1);
            SetField(t.szText, RestOfLine(f));
            return kLayoutColorText;
        }
        case Tag::kUnknown:
            break;
    }
    return 0;
}

}  // namespace

// Expects the file just after the tag line. Returns 0 when the section cannot be turned into a
// control and 1 when it was made or its tag is unknown. pOutput may be null, and then the control
// is made without being written.
int JScene::ReadLayoutSection(std::FILE* pFile, std::FILE* pOutput, const char* szSection) {
    if (pFile == nullptr || szSection == nullptr) return 0;
    const Tag tag = TagOf(szSection);
    // Nothing of an unknown section has been read at this point, so the caller goes on from the
    // line after the tag.
    if (tag == Tag::kUnknown) return 1;
    char name[kNameSize] = {};
    char parent[kNameSize] = {};
    if (std::fscanf(pFile, kNamesFormat, name, parent) < 1) return 0;
    const int32_t id = ResolveResourceId(name);
    // A control must have an id of its own, while 0 is accepted for the parent below and puts the
    // control at the top level.
    if (id == 0) return 0;

    AnyRecord record;
    // Must come before ReadValues, which skips fields that a short line or the tag's format does
    // not supply. It also gives defined bytes to everything that is written out.
    std::memset(&record, 0, sizeof(record));
    const int32_t type = ReadValues(tag, pFile, record);
    // Every record starts with the two ids.
    const int32_t ids[2] = {id, ResolveResourceId(parent)};
    // Lays the ids over the start of whichever record was filled, so ReadValues need not know
    // them. This works only while each record type begins with nId and nParentId in that order.
    std::memcpy(&record, ids, sizeof(ids));
    // Comes before the writing, so a section whose control could not be made leaves no entry in
    // the output.
    if (!AddLayoutControl(type, &record)) return 0;
    if (pOutput != nullptr) {
        // Writes the type word and then the exact record size, not the size of the union, which is
        // the sequence LoadLayoutBinary reads.
        std::fwrite(&type, sizeof(type), 1, pOutput);
        std::fwrite(&record, static_cast<size_t>(LayoutRecordSize(type)), 1, pOutput);
    }
    return 1;
}
