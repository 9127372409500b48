// Writers of the interface layout files, the control-name table and the camera path files, laid out
// by the formats' byte offsets (not by the client's record structs).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/writers.h"

namespace test_support {

struct LayoutRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// A binary layout file ("*.bin"), entry by entry: a 32-bit type, then that type's record, which
// starts with the control id and the parent id (0 the root). Texts fill 128-byte fields (a text of
// 128 bytes or more leaves no terminator).
class LayoutWriter {
public:
    // Types 1 and 3: bit 0 of the flags a draggable window, bit 1 reports to the scene.
    LayoutWriter& Panel(int32_t id, int32_t parent, int32_t image, LayoutRect r, uint32_t colour,
                        int32_t sprite_type = 6, int32_t interactive = 1, int32_t flags = 0);
    LayoutWriter& Panel3(int32_t id, int32_t parent, int32_t image, LayoutRect r, uint32_t colour,
                         int32_t sprite_type = 6, int32_t interactive = 1, int32_t flags = 0);
    // Type 2; tag -1 is the minimap picture.
    LayoutWriter& Panel2(int32_t id, int32_t parent, int32_t image, int32_t tag, LayoutRect r,
                         uint32_t colour, int32_t sprite_type = 8, int32_t interactive = 1,
                         int32_t draggable = 0);
    // Type 4; caption mode 0 or 1 is the caption-as-balloon argument, above 2 the caption's offset + 2.
    LayoutWriter& Button(int32_t id, int32_t parent, int32_t image, LayoutRect r, uint32_t colour,
                         std::string_view caption, int32_t caption_mode = 0, std::string_view hover = {},
                         int32_t click_sound = 0, uint32_t caption_colour = 0xFFFFFFFF);
    // Type 8.
    LayoutWriter& ListBox(int32_t id, int32_t parent, int32_t image, int32_t capacity, int32_t visible_rows,
                          LayoutRect r, uint32_t colour = 0, int32_t draw_type = 6, int32_t interactive = 1,
                          int32_t scroll_placement = 0, int32_t memo = 0, int32_t cap_image = 0,
                          int32_t thumb_image = 0);
    // Type 12.
    LayoutWriter& ProgressBar(int32_t id, int32_t parent, int32_t image, int32_t value, int32_t max,
                              LayoutRect r, uint32_t fill, uint32_t background, int32_t fill_mode);
    // Type 13.
    LayoutWriter& ProgressBar2(int32_t id, int32_t parent, int32_t image, LayoutRect r, uint32_t colour);
    // Type 14.
    LayoutWriter& ScrollBar(int32_t id, int32_t parent, int32_t cap_image, int32_t range, LayoutRect r,
                            int32_t orientation, uint32_t thumb_colour, uint32_t cap_colour);
    // Type 15.
    LayoutWriter& Text(int32_t id, int32_t parent, LayoutRect r, std::string_view text,
                       uint32_t colour = 0xFFFFFFFF, int32_t image = -1, int32_t has_background = 0,
                       uint32_t background = 0, int32_t style = 0, int32_t alignment = 0);
    // Type 16.
    LayoutWriter& Edit(int32_t id, int32_t parent, LayoutRect r, int32_t max_length,
                       std::string_view text = {}, int32_t password = 0, uint32_t colour = 0xFFFFFFFF,
                       int32_t image = -1, int32_t has_background = 0, uint32_t background = 0,
                       int32_t style = 0, int32_t alignment = 0);
    // Type 18.
    LayoutWriter& Object3D(int32_t id, int32_t parent, int32_t mesh, LayoutRect r);
    // Type 19.
    LayoutWriter& GridBox(int32_t id, int32_t parent, int32_t columns, int32_t rows, LayoutRect r);
    // Type 33.
    LayoutWriter& ColorText(int32_t id, int32_t parent, LayoutRect r, std::string_view text,
                            int32_t style = 0, int32_t alignment = 0);
    // A type word followed by the given bytes: unknown types and records cut short.
    LayoutWriter& Raw(int32_t type, std::span<const uint8_t> bytes);
    // The file cut to its first `size` bytes (a cut inside a type word or a record).
    std::vector<uint8_t> Cut(size_t size) const;

    const std::vector<uint8_t>& Bytes() const { return out_.Data(); }

private:
    void Head(int32_t type, int32_t id, int32_t parent);
    void Box(LayoutRect r);
    ByteWriter out_;
};

// "UI\RC.bin": 8000 entries of 52 bytes {48-byte name, 32-bit id}; the names given come first, the
// rest are zero.
std::vector<uint8_t> ResourceTableFile(const std::vector<std::pair<std::string, int32_t>>& names);

struct CameraKeySpec {
    uint32_t time = 0;
    int32_t mode = 0;
    float x = 0;
    float y = 0;
    float z = 0;
    float yaw = 0;
    float pitch = 0;
    float distance = 0;
};

// A camera path file ("<name>.bin"): a signed 32-bit key count (the number of keys unless given),
// then 32-byte keys {time, mode, x, y, z, yaw, pitch, distance}. `cut` drops that many bytes off the
// end.
std::vector<uint8_t> CameraPathFile(const std::vector<CameraKeySpec>& keys, std::optional<int32_t> count = {},
                                    size_t cut = 0);

}  // namespace test_support
