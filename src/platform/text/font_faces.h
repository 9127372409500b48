// Inside the GDI text module: the FreeType library, the private font files and the way a face
// name becomes a font file. Callers hold the module's lock (FaceLock) around every call.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text::detail {

std::mutex& FaceLock();

// Null when FreeType cannot start.
FT_Library Library();

struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;  // UTF-8
    bool bold = false;   // the face's own design weight is bold
    bool private_file = false;
};

int AddPrivateFontFile(std::string_view game_path);
bool RemovePrivateFontFile(std::string_view game_path);

// The face for a (UTF-8) family name and GDI weight: a private face of that family, a fontconfig
// face of that family, a fallback face, or any face fontconfig offers. False when there is none.
bool ResolveFace(std::string_view family, int weight, FaceFile& out);

// The fallback faces in their order of preference (those fontconfig can find), for characters the
// chosen face lacks.
const std::vector<FaceFile>& FallbackFaces();

// Weight class of an opened face (OS/2 table, else 700 for a face styled bold, else 400).
int FaceWeight(FT_Face face);

}  // namespace platform::text::detail
