// The texture container ".jit": a 4-byte tag ('J', any byte, the body version, the DXT FourCC's
// last character) and a body, either a TGA file without the last 18 bytes of its footer ('2') or
// the top-level DXT blocks of a DDS file with the header replaced by width and height ('3', and
// '4' for DXT1 of any size). The reader puts the cut bytes back and hands the whole image to the
// D3DX decoder with the parameters of the texture table that asked.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/d3d9.h"

// The DDS header and TGA signature put in front of, and after, the bodies.
struct JitTemplates {
    uint8_t DdsHeader[128];
    uint8_t TgaSignature[18];

    JitTemplates();
};

inline constexpr size_t kJitTagBytes = 4;
inline constexpr size_t kJitDxtPrefixBytes = 12;

// The texture tables; each decodes with its own parameters.
enum class JitTable { kUI, kEffect, kModel, kTile, kBlank };

enum class JitBody {
    kNotJit,   // the first byte is not 'J' (or the file is shorter than its tag)
    kUnknown,  // a 'J' file of a version the reader does not know
    kTga,      // '2'
    kDxt,      // '3'
    kDxt1,     // '4'
};

// A file turned into the image the decoder reads.
struct JitImage {
    JitBody body = JitBody::kNotJit;
    // The complete image file: the TGA with its signature, or the DDS with its header.
    std::vector<uint8_t> bytes;
    // '2': the format the TGA's pixel depth asks for (32 -> A8R8G8B8, else X8R8G8B8).
    D3DFORMAT tga_format = D3DFMT_X8R8G8B8;
    // '3' and '4': the stored size.
    UINT width = 0;
    UINT height = 0;
};

// Reads the tag and rebuilds the image. False, with `out.body` telling why, for a file that is not
// a '2', '3' or '4' body or whose DXT body is shorter than its width and height fields.
bool ParseJit(std::span<const uint8_t> file, const JitTemplates& templates, JitImage& out);

// How a load ended, in the terms the texture store records in its name records.
enum class JitLoadResult {
    kNotOpened,  // the file cannot be opened
    kDecoded,    // the texture was made
    kFailed,     // a DXT body, a BMP or named file, or the buffer failed
    kUndecided,  // a TGA or DXT1-any-size body failed, or a tag or version the table does not know
};

// Loads `name` for `table` and makes the texture in the managed pool. `force_r5g6b5` makes a TGA
// body R5G6B5 whatever its depth (one effect texture asks for it). The UI table also takes BMP
// files and any image file the decoder reads by name.
JitLoadResult LoadJitTexture(IDirect3DDevice9* device, const char* name, JitTable table,
                             const JitTemplates& templates, bool force_r5g6b5, IDirect3DTexture9** texture);

// Decodes an already read file for `table` (the step after opening). For the UI table a file that
// is not a '2', '3' or '4' body is decoded as BMP from its first byte when it starts with "BM",
// else by `name`.
JitLoadResult DecodeJitFile(IDirect3DDevice9* device, std::span<const uint8_t> file, const char* name,
                            JitTable table, const JitTemplates& templates, bool force_r5g6b5,
                            IDirect3DTexture9** texture);
