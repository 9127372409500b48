// Interface layout files (`LayoutFile`): every scene builds its controls from one. The client reads
// the binary form ("*.bin"): a flat list of entries, each a 32-bit control type followed by that
// type's fixed record, up to the end of the file. Every record starts with the control's id and its
// parent's id (0: the control hangs under the container's root; otherwise the parent must come
// earlier in the file). All fields are 32-bit little-endian; colours are ARGB; texts are
// NUL-terminated in fixed 128-byte fields (a full field has no terminator).
//
// The text form with symbolic names, from which the binary files are made, is read one section at
// a time by JScene::ReadLayoutSection; the name-to-id table is `LayoutResourceTable` ("UI\RC.bin").
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kLayoutTextLength = 128;

// The control types of the binary form.
inline constexpr int32_t kLayoutPanel = 1;
inline constexpr int32_t kLayoutPanel2 = 2;
inline constexpr int32_t kLayoutPanel3 = 3;
inline constexpr int32_t kLayoutButton = 4;
inline constexpr int32_t kLayoutListBox = 8;
inline constexpr int32_t kLayoutProgressBar = 12;
inline constexpr int32_t kLayoutProgressBar2 = 13;
inline constexpr int32_t kLayoutScrollBar = 14;
inline constexpr int32_t kLayoutText = 15;
inline constexpr int32_t kLayoutEditBox = 16;
inline constexpr int32_t kLayout3DObject = 18;
inline constexpr int32_t kLayoutGridBox = 19;
inline constexpr int32_t kLayoutColorText = 33;

// Types 1 and 3: SPanel and SPanel3 (the frame's image).
struct LayoutPanelRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nImage;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwColor;
    int32_t nSpriteType;
    int32_t bInteractive;
    // Bit 0: a draggable window; bit 1: reports to the scene.
    int32_t nFlags;
};
static_assert(sizeof(LayoutPanelRecord) == 44);
static_assert(offsetof(LayoutPanelRecord, dwColor) == 28);
static_assert(offsetof(LayoutPanelRecord, nFlags) == 40);

// Type 2: SPanel2.
struct LayoutPanel2Record {
    int32_t nId;
    int32_t nParentId;
    int32_t nImage;
    // The interface texture slot shown through the image; -1 the minimap picture.
    int32_t nTag;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwColor;
    int32_t nSpriteType;
    int32_t bInteractive;
    int32_t bDraggable;
};
static_assert(sizeof(LayoutPanel2Record) == 48);
static_assert(offsetof(LayoutPanel2Record, nTag) == 12);
static_assert(offsetof(LayoutPanel2Record, bDraggable) == 44);

// Type 4: SButton.
struct LayoutButtonRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nImage;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwColor;
    int32_t nClickSound;
    uint32_t dwCaptionColor;
    // 0 or 1: passed as the caption-as-balloon argument; above 2: the caption stands mode - 2
    // pixels in from the left edge.
    int32_t nCaptionMode;
    char szCaption[kLayoutTextLength];
    // Empty: no hover text.
    char szHoverText[kLayoutTextLength];
};
static_assert(sizeof(LayoutButtonRecord) == 300);
static_assert(offsetof(LayoutButtonRecord, nCaptionMode) == 40);
static_assert(offsetof(LayoutButtonRecord, szCaption) == 44);
static_assert(offsetof(LayoutButtonRecord, szHoverText) == 172);

// Type 8: SListBox.
struct LayoutListBoxRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nImage;
    int32_t nCapacity;
    int32_t nVisibleRows;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwColor;
    int32_t nDrawType;
    int32_t bInteractive;
    int32_t nScrollBarPlacement;
    int32_t bMemoMode;
    int32_t nCapImage;
    int32_t nThumbImage;
};
static_assert(sizeof(LayoutListBoxRecord) == 64);
static_assert(offsetof(LayoutListBoxRecord, nScrollBarPlacement) == 48);
static_assert(offsetof(LayoutListBoxRecord, nThumbImage) == 60);

// Type 12: SProgressBar.
struct LayoutProgressBarRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nImage;
    // Passed to the gauge as its two 16-bit values (the value and the maximum).
    int32_t nValue;
    int32_t nMax;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwFillColor;
    uint32_t dwBackgroundColor;
    int32_t nFillMode;
};
static_assert(sizeof(LayoutProgressBarRecord) == 48);
static_assert(offsetof(LayoutProgressBarRecord, nX) == 20);
static_assert(offsetof(LayoutProgressBarRecord, nFillMode) == 44);

// Type 13: SProgressBar2.
struct LayoutProgressBar2Record {
    int32_t nId;
    int32_t nParentId;
    int32_t nImage;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwColor;
};
static_assert(sizeof(LayoutProgressBar2Record) == 32);

// Type 14: SScrollBar (always with the standard thumb).
struct LayoutScrollBarRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nCapImage;
    int32_t nRange;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nOrientation;
    uint32_t dwThumbColor;
    uint32_t dwCapColor;
};
static_assert(sizeof(LayoutScrollBarRecord) == 44);
static_assert(offsetof(LayoutScrollBarRecord, nOrientation) == 32);

// Type 15: SText.
struct LayoutTextRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nImage;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwColor;
    int32_t bHasBackground;
    uint32_t dwBackgroundColor;
    int32_t nStyle;
    int32_t nAlignment;
    char szText[kLayoutTextLength];
};
static_assert(sizeof(LayoutTextRecord) == 176);
static_assert(offsetof(LayoutTextRecord, nAlignment) == 44);
static_assert(offsetof(LayoutTextRecord, szText) == 48);

// Type 16: SEditableText.
struct LayoutEditRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nImage;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    uint32_t dwColor;
    int32_t bHasBackground;
    uint32_t dwBackgroundColor;
    int32_t nStyle;
    int32_t nAlignment;
    int32_t nMaxLength;
    int32_t bPassword;
    char szText[kLayoutTextLength];
};
static_assert(sizeof(LayoutEditRecord) == 184);
static_assert(offsetof(LayoutEditRecord, nMaxLength) == 48);
static_assert(offsetof(LayoutEditRecord, szText) == 56);

// Type 18: S3DObj.
struct Layout3DObjectRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nMeshId;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
};
static_assert(sizeof(Layout3DObjectRecord) == 28);

// Type 19: SGridBox.
struct LayoutGridBoxRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nColumns;
    int32_t nRows;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
};
static_assert(sizeof(LayoutGridBoxRecord) == 32);

// Type 33: SMulitColorText.
struct LayoutColorTextRecord {
    int32_t nId;
    int32_t nParentId;
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nStyle;
    int32_t nAlignment;
    char szText[kLayoutTextLength];
};
static_assert(sizeof(LayoutColorTextRecord) == 160);
static_assert(offsetof(LayoutColorTextRecord, szText) == 32);

// The record size of a control type; 0 for a type the client does not know.
int LayoutRecordSize(int32_t nType);

// The largest record: a buffer of this size holds any of them.
inline constexpr size_t kLayoutRecordMax = sizeof(LayoutButtonRecord);
