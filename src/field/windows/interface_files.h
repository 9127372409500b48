// The in-game scene's small record files under "UI\": the window positions, the memos and three
// read-only description tables. Each is a raw little-endian record of fixed size, read and written
// with one block operation, without header, version or checksum; a missing or short file leaves
// what it does not hold as the scene had it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/battle_tables.h"

inline constexpr const char* kWindowPositionFile = "UI\\UIPos.bin";
inline constexpr const char* kDungeonFile = "UI\\Dungeon.bin";
inline constexpr const char* kDevirDescFile = "UI\\DevirDesc.bin";
inline constexpr const char* kBFCamPosFile = "UI\\BFCamPos.bin";
inline constexpr const char* kMemoFileName = "UI\\Memo.bin";

// A position value that stands for the window's default place.
inline constexpr int32_t kDefaultPlace = -1;
// The chat and system lists' size steps.
inline constexpr int kListStepMax = 12;

// "UI\UIPos.bin": forty 32-bit fields. Windows are named by control id; a pair is (x, y).
struct UIPosRecord {
    int32_t nWnd8498[2];      // 0-1
    int32_t nWnd8513[2];      // 2-3
    int32_t nWnd8517[2];      // 4-5
    int32_t nWnd8545[2];      // 6-7
    int32_t nChatListStep;    // 8
    int32_t nSystemListStep;  // 9
    int32_t nWnd11777[2];     // 10-11
    float fScale;             // 12: the one interface and minimap scale
    int32_t nWnd11793[2];     // 13-14
    int32_t nSlider11801;     // 15: window 11793's alpha is 255 minus it
    int32_t nButton11803;     // 16: its pressed state
    int32_t nWnd11921[2];     // 17-18
    int32_t nWnd12304[2];     // 19-20
    int32_t nWnd8577[2];      // 21-22
    int32_t nReserved;        // 23
    int32_t nWnd8545Last[2];  // 24-25: applied after 6-7, so it wins
    int32_t nWnd8256[2];      // 26-27
    int32_t nWnd10576[2];     // 28-29
    int32_t nWnd18304[2];     // 30-31
    int32_t nWnd18618[2];     // 32-33
    int32_t nWnd24624[2];     // 34-35: written, not applied
    int32_t nWnd8523[2];      // 36-37 (window 25360 in the other layout)
    int32_t nWnd25344[2];     // 38-39
};
static_assert(sizeof(UIPosRecord) == 160);
static_assert(offsetof(UIPosRecord, nChatListStep) == 8 * 4);
static_assert(offsetof(UIPosRecord, fScale) == 12 * 4);
static_assert(offsetof(UIPosRecord, nSlider11801) == 15 * 4);
static_assert(offsetof(UIPosRecord, nWnd11921) == 17 * 4);
static_assert(offsetof(UIPosRecord, nReserved) == 23 * 4);
static_assert(offsetof(UIPosRecord, nWnd8545Last) == 24 * 4);
static_assert(offsetof(UIPosRecord, nWnd8523) == 36 * 4);

// The record as the scene starts with it (before the file is read).
UIPosRecord SceneStartWindowPositions();

// "UI\Memo.bin": 512 memos of 192 bytes: colour choice, two values of the memo editor, then five
// lines of 36 bytes (each at most 35 bytes and a terminator).
inline constexpr int kMemoRecordCount = 512;
inline constexpr int kMemoRecordSize = 192;
inline constexpr int kMemoLineOffset = 12;
inline constexpr int kMemoLineCount = 5;
inline constexpr int kMemoLineSize = 36;

// "UI\Dungeon.bin": 56 names of 64 bytes, then 56 descriptions of 1024 bytes (one per dungeon of
// the battle tables). "UI\DevirDesc.bin": five names, five descriptions, five (x, z) places and five
// values, column by column.
inline constexpr int kInterfaceNameSize = 64;
inline constexpr int kInterfaceTextSize = 1024;

// "UI\BFCamPos.bin": 16 camera records of the battlefields.
struct BFCamPoint {
    float fPosition[3];
    float fValues[2];
};
static_assert(sizeof(BFCamPoint) == 20);
inline constexpr int kBFCamPointCount = 12;
// The letters that choose the twelve points, in record order.
inline constexpr const char* kBFCamPointLetters = "abcdefghiojm";
struct BFCamRecord {
    uint8_t byMapKey;
    uint8_t byReserved[3];
    BFCamPoint Points[kBFCamPointCount];
    float fDefaultPoint[3];
    float fDefaultValues[2];
    int32_t nCameraValues[6];
};
static_assert(sizeof(BFCamRecord) == 288);
static_assert(offsetof(BFCamRecord, Points) == 4);
static_assert(offsetof(BFCamRecord, fDefaultPoint) == 244);
static_assert(offsetof(BFCamRecord, fDefaultValues) == 256);
static_assert(offsetof(BFCamRecord, nCameraValues) == 264);
inline constexpr int kBFCamRecordCount = 16;

// An area of the scene's byte-keyed area table: two (x, z) corners.
struct AreaBox {
    int32_t nX1;
    int32_t nZ1;
    int32_t nX2;
    int32_t nZ2;
};

// Reads the start of a file into `out`, at most `size` bytes: the number read, or -1 when the file
// does not open.
long ReadFileStart(std::string_view path, void* out, size_t size);

// The floats of a record read from a file: a value that is not finite becomes 0.
void ClearNonFinite(float* pValues, size_t nCount);
