// Text services used before a text reaches a label: its pixel width in a text style, splitting it
// into lines that fit a pixel width, and normalising its colour mark-up. Widths come from the text
// styles' surfaces, so they match what a label draws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Pixel width of `text` in text style 0..6; 0 for another style, a null text, a width below 1,
// and while there are no text surfaces.
int GetTextWidth(const char* text, int style);

// The lines of the last split.
class TextLines {
public:
    // Replaces the lines by those of `text`: bytes are added to a line until it measures `width`
    // or more (compared as unsigned numbers) at a character boundary, so a line may pass the width
    // by its last character and a double-byte character is never split. Returns the number of
    // lines; 0 (and no lines) for a style above 6.
    int Split(const char* text, int width, int style);
    // Line i, or null when i is not below the number of lines.
    const char* GetLine(int i) const;
    int GetCount() const { return static_cast<int>(m_Lines.size()); }
    void Clear() { m_Lines.clear(); }

private:
    std::vector<std::string> m_Lines;
};

// Writes `text` with every untagged run enclosed in "<W>" and "</W>" into `output` (of
// `output_size` bytes, always terminated). Four passes over the tags at most, so a text with
// many runs is normalised only for the runs they reach. The result is at most 255 bytes (the
// working size of the mark-up), cut at a character boundary. 1, or 0 when the text or the output
// is null or the output has no room.
int NormaliseColourTags(const char* text, char* output, size_t output_size);
