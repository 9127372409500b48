// The system's character steps over a text in the edition's code page: the start of the character
// before a position and the end of the character at a position. A double-byte character is one step;
// a lead byte with no trail byte after it is a character of its own.
#pragma once

// The start of the character that ends at (or holds) byte `position`; 0 at or before the start.
int PrevCharStart(const char* text, int position);
// The position just past the character that starts at `position`; the text's end stays the end.
int NextCharEnd(const char* text, int position);

// Where a text is split in two near its middle: the first space at or after `middle`, else the last
// one at or before it (down to index 1), when it lies strictly between middle - quarter and
// middle + quarter; -1 when neither does.
int SpaceNearMiddle(const char* text, int middle, int quarter);
