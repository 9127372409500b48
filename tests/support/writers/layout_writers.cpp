/*
 * Serialises interface layouts, the resource name table and camera paths as flat binary records. A
 * LayoutWriter method appends one control to a shared byte buffer and returns the writer, so calls
 * can be chained and their order is the order in the file. Apart from Raw(), each starts with a
 * type, an id and a parent, and the fields after that depend on the type. Nothing checks ids or
 * parents, which lets a test build broken layouts as easily as good ones.
 */
#include "support/writers/layout_writers.h"

#include <algorithm>

namespace test_support {

namespace {

// The text width fixes the length of the records with text: a changed value moves every field that
// follows a text and every later record.
constexpr size_t kTextField = 128;
constexpr size_t kResourceEntries = 8000;
constexpr size_t kResourceName = 48;

}  // namespace

// The offsets noted beside the fields below count from the id, not from the type: the id is at 0,
// the parent at 4 and the first field of the control at 8.
void LayoutWriter::Head(int32_t type, int32_t id, int32_t parent) {
    out_.I32(type);
    out_.I32(id);
    out_.I32(parent);
}

// Four 32-bit values, 16 bytes; a box that starts at 12 therefore ends at 27.
void LayoutWriter::Box(LayoutRect r) {
    out_.I32(r.x);
    out_.I32(r.y);
    out_.I32(r.w);
    out_.I32(r.h);
}

LayoutWriter& LayoutWriter::Panel(int32_t id, int32_t parent, int32_t image, LayoutRect r, uint32_t colour,
                                  int32_t sprite_type, int32_t interactive, int32_t flags) {
    Head(1, id, parent);
    out_.I32(image);  // 8
    Box(r);           // 12..27
    out_.U32(colour);
    out_.I32(sprite_type);
    out_.I32(interactive);
    out_.I32(flags);  // 40
    return *this;
}

LayoutWriter& LayoutWriter::Panel3(int32_t id, int32_t parent, int32_t image, LayoutRect r, uint32_t colour,
                                   int32_t sprite_type, int32_t interactive, int32_t flags) {
    Panel(id, parent, image, r, colour, sprite_type, interactive, flags);
    // The same record under type 3.
    auto& bytes = out_.Data();
    // Panel() has just appended a 4-byte type and 44 bytes of fields, so the type begins 48 bytes
    // before the end. A field added to Panel() must change this number too.
    const size_t type_at = bytes.size() - 48;
    // Only the low byte needs changing, since the type was 1 and its other bytes are zero.
    bytes[type_at] = 3;
    return *this;
}

LayoutWriter& LayoutWriter::Panel2(int32_t id, int32_t parent, int32_t image, int32_t tag, LayoutRect r,
                                   uint32_t colour, int32_t sprite_type, int32_t interactive,
                                   int32_t draggable) {
    // The tag stands before the box and moves everything after it by 4 against Panel(): the box
    // starts at 16 and the last field at 44.
    Head(2, id, parent);
    out_.I32(image);  // 8
    out_.I32(tag);    // 12
    Box(r);           // 16..31
    out_.U32(colour);
    out_.I32(sprite_type);
    out_.I32(interactive);
    out_.I32(draggable);  // 44
    return *this;
}

LayoutWriter& LayoutWriter::Button(int32_t id, int32_t parent, int32_t image, LayoutRect r, uint32_t colour,
                                   std::string_view caption, int32_t caption_mode, std::string_view hover,
                                   int32_t click_sound, uint32_t caption_colour) {
    // Two text fields of 128 bytes close the record: 44 + 128 puts the hover text at 172, and the
    // fields end at 300. The texts take their full width even when empty.
    Head(4, id, parent);
    out_.I32(image);
    Box(r);
    out_.U32(colour);                     // 28
    out_.I32(click_sound);                // 32
    out_.U32(caption_colour);             // 36
    out_.I32(caption_mode);               // 40
    out_.FixedText(caption, kTextField);  // 44
    out_.FixedText(hover, kTextField);    // 172
    return *this;
}

LayoutWriter& LayoutWriter::ListBox(int32_t id, int32_t parent, int32_t image, int32_t capacity,
                                    int32_t visible_rows, LayoutRect r, uint32_t colour, int32_t draw_type,
                                    int32_t interactive, int32_t scroll_placement, int32_t memo,
                                    int32_t cap_image, int32_t thumb_image) {
    // Capacity and visible rows come before the box, so it starts at 20 here, and the fields end
    // at 64.
    Head(8, id, parent);
    out_.I32(image);         // 8
    out_.I32(capacity);      // 12
    out_.I32(visible_rows);  // 16
    Box(r);                  // 20..35
    out_.U32(colour);
    out_.I32(draw_type);
    out_.I32(interactive);
    out_.I32(scroll_placement);  // 48
    out_.I32(memo);
    out_.I32(cap_image);
    out_.I32(thumb_image);  // 60
    return *this;
}

LayoutWriter& LayoutWriter::ProgressBar(int32_t id, int32_t parent, int32_t image, int32_t value, int32_t max,
                                        LayoutRect r, uint32_t fill, uint32_t background, int32_t fill_mode) {
    // Value and maximum are written as given, without a check that one fits in the other, so a
    // test can store an overfull bar or a maximum of zero.
    Head(12, id, parent);
    out_.I32(image);
    out_.I32(value);  // 12
    out_.I32(max);    // 16
    Box(r);           // 20..35
    out_.U32(fill);
    out_.U32(background);
    out_.I32(fill_mode);  // 44
    return *this;
}

LayoutWriter& LayoutWriter::ProgressBar2(int32_t id, int32_t parent, int32_t image, LayoutRect r,
                                         uint32_t colour) {
    // Has neither value nor maximum: the box follows the image directly and the fields end at 32.
    Head(13, id, parent);
    out_.I32(image);
    Box(r);
    out_.U32(colour);  // 28
    return *this;
}

LayoutWriter& LayoutWriter::ScrollBar(int32_t id, int32_t parent, int32_t cap_image, int32_t range,
                                      LayoutRect r, int32_t orientation, uint32_t thumb_colour,
                                      uint32_t cap_colour) {
    // The image in the first field is the one for the caps, and the thumb's colour precedes the
    // caps' colour, the reverse of the parameter order used for images in ListBox().
    Head(14, id, parent);
    out_.I32(cap_image);
    out_.I32(range);  // 12
    Box(r);           // 16..31
    out_.I32(orientation);
    out_.U32(thumb_colour);
    out_.U32(cap_colour);  // 40
    return *this;
}

LayoutWriter& LayoutWriter::Text(int32_t id, int32_t parent, LayoutRect r, std::string_view text,
                                 uint32_t colour, int32_t image, int32_t has_background, uint32_t background,
                                 int32_t style, int32_t alignment) {
    // The parameters put the text early for the caller's convenience, but in the record it comes
    // last, at 48, after the colours, style and alignment.
    Head(15, id, parent);
    out_.I32(image);
    Box(r);
    out_.U32(colour);  // 28
    out_.I32(has_background);
    out_.U32(background);
    out_.I32(style);
    out_.I32(alignment);               // 44
    out_.FixedText(text, kTextField);  // 48
    return *this;
}

LayoutWriter& LayoutWriter::Edit(int32_t id, int32_t parent, LayoutRect r, int32_t max_length,
                                 std::string_view text, int32_t password, uint32_t colour, int32_t image,
                                 int32_t has_background, uint32_t background, int32_t style,
                                 int32_t alignment) {
    // Matches Text() up to offset 47; the length limit and the password flag then come in between,
    // which moves the text from 48 to 56.
    Head(16, id, parent);
    out_.I32(image);
    Box(r);
    out_.U32(colour);
    out_.I32(has_background);
    out_.U32(background);
    out_.I32(style);
    out_.I32(alignment);
    out_.I32(max_length);              // 48
    out_.I32(password);                // 52
    out_.FixedText(text, kTextField);  // 56
    return *this;
}

LayoutWriter& LayoutWriter::Object3D(int32_t id, int32_t parent, int32_t mesh, LayoutRect r) {
    // The first field holds a mesh number where most other controls have an image; the record ends
    // with the box, after 28 bytes of fields.
    Head(18, id, parent);
    out_.I32(mesh);
    Box(r);
    return *this;
}

LayoutWriter& LayoutWriter::GridBox(int32_t id, int32_t parent, int32_t columns, int32_t rows, LayoutRect r) {
    // There is no image and no colour: columns and rows fill 8 to 15 and the box completes the
    // record.
    Head(19, id, parent);
    out_.I32(columns);
    out_.I32(rows);
    Box(r);  // 16..31
    return *this;
}

LayoutWriter& LayoutWriter::ColorText(int32_t id, int32_t parent, LayoutRect r, std::string_view text,
                                      int32_t style, int32_t alignment) {
    // With no image field the box starts at 8, and with no colour field the style follows it at
    // 24, the alignment at 28 and the text at 32.
    Head(33, id, parent);
    Box(r);  // 8..23
    out_.I32(style);
    out_.I32(alignment);
    out_.FixedText(text, kTextField);  // 32
    return *this;
}

LayoutWriter& LayoutWriter::Raw(int32_t type, std::span<const uint8_t> bytes) {
    // Adds no id or parent, so `bytes` must supply everything after the type. Useful for unknown
    // types and for records that end too early.
    out_.I32(type);
    out_.Bytes(bytes);
    return *this;
}

std::vector<uint8_t> LayoutWriter::Cut(size_t size) const {
    // Returns a copy and leaves the writer as it was, so one layout can be cut at many lengths. A
    // size past the end gives the whole layout.
    const auto& bytes = out_.Data();
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size()))};
}

std::vector<uint8_t> ResourceTableFile(const std::vector<std::pair<std::string, int32_t>>& names) {
    ByteWriter out;
    for (const auto& [name, id] : names) {
        out.FixedText(name, kResourceName);
        out.I32(id);
    }
    // Fills the table up to 8000 entries of 52 bytes, 416000 in all: two names leave 7998 empty
    // entries, or 415896 zero bytes. With more names than that the minimum keeps the subtraction
    // at 0 and the file simply grows.
    out.Zeros((kResourceEntries - std::min(names.size(), kResourceEntries)) * (kResourceName + 4));
    return out.Data();
}

std::vector<uint8_t> CameraPathFile(const std::vector<CameraKeySpec>& keys, std::optional<int32_t> count,
                                    size_t cut) {
    ByteWriter out;
    // A given count replaces the real number of keys without changing how many are written, so
    // header and content can disagree.
    out.I32(count.value_or(static_cast<int32_t>(keys.size())));
    for (const CameraKeySpec& k : keys) {
        out.U32(k.time);
        out.I32(k.mode);
        // Six floats after the time and the mode make 32 bytes a key; three keys give a file of 4
        // + 96 = 100 bytes.
        for (float v : {k.x, k.y, k.z, k.yaw, k.pitch, k.distance}) out.F32(v);
    }
    std::vector<uint8_t> bytes = out.Data();
    // Limited to the file's length, so that a large cut yields an empty file.
    bytes.resize(bytes.size() - std::min(cut, bytes.size()));
    return bytes;
}

}  // namespace test_support
