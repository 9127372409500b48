/*
 * Turns a family name and weight into a font file, face index and bold flag. Private files are
 * read with FreeType and kept in one process-wide list, each face with all its names, and a lookup
 * goes through that list before fontconfig is asked. Since fontconfig answers nearly any request
 * with some font, its match counts for a name only when one of the match's own families equals
 * that name. The list and the shared FreeType library have no locking here, so the caller's hold
 * on FaceLock protects both.
 */
#include "platform/text/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/fs/path_resolver.h"

namespace platform::text::detail {
namespace {

struct PrivateFace {
    FaceFile file;
    std::vector<std::string> names;  // every family name the face carries, UTF-8
};

// One loaded file. The count is the number of adds not yet undone by a removal, and the entry is
// erased when it reaches zero. Files without a usable face are not stored, so faces is not empty
// here.
struct PrivateFile {
    std::string path;
    int count = 0;
    std::vector<PrivateFace> faces;
};

// A push_back or erase here can move the faces, so a pointer into the list is good only until the
// next add or removal. ResolveFace copies the FaceFile out for that reason.
std::vector<PrivateFile>& PrivateFiles() {
    static std::vector<PrivateFile> files;
    return files;
}

// Compares byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which UTF-8 bytes above 0x7F would be where char is signed.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Picks the length by range and spreads the bits over it, six to each continuation byte. U+3042
// takes the three-byte branch and gives E3 81 82.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Name-table strings: UTF-16BE on the Windows and Unicode platforms, single bytes on the Mac one.
std::string NameToUtf8(const FT_SfntName& name) {
    std::string out;
    if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
        // The i + 1 bound drops an odd last byte instead of reading past the string, which is
        // counted by string_len and has no terminator.
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
            uint32_t unit = (name.string[i] << 8) | name.string[i + 1];
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < name.string_len) {
                uint32_t low = (name.string[i + 2] << 8) | name.string[i + 3];
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // A surrogate pair carries ten bits in each half: D83D DE00 gives 0x10000 +
                    // (0x3D << 10) + 0x200 = 0x1F600. The extra step of two skips the low half.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            AppendUtf8(out, unit);
        }
    } else {
        for (FT_UInt i = 0; i < name.string_len; ++i) {
            // Bytes from 0x80 up depend on a Mac encoding that is not decoded, so they are left
            // out. A name made only of such bytes comes out empty and FamilyNames discards it.
            if (name.string[i] < 0x80) out += static_cast<char>(name.string[i]);
        }
    }
    return out;
}

// FreeType's own family name goes first, because AddPrivateFontFile reports the first entry as the
// face's family. The name table then adds localised and typographic names, so that a face can be
// found under any of them.
std::vector<std::string> FamilyNames(FT_Face face) {
    std::vector<std::string> names;
    if (face->family_name) names.emplace_back(face->family_name);
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
        if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY) continue;
        std::string utf8 = NameToUtf8(name);
        if (!utf8.empty() && std::find(names.begin(), names.end(), utf8) == names.end())
            names.push_back(utf8);
    }
    return names;
}

bool FontconfigReady() {
    // fontconfig's own state is let go at exit, so leak checkers see nothing of it.
    static const bool ready = [] {
        // The result is kept in the static, so a failed start is not tried again and later matches
        // fail at once.
        if (FcInit() != FcTrue) return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    return ready;
}

// fontconfig's best match for a family and weight, with every family name of the match.
bool MatchFontconfig(std::string_view family, int weight, FaceFile& out, std::vector<std::string>& names) {
    if (!FontconfigReady()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    std::string family_z(family);
    // With no family in the pattern, fontconfig's defaults decide, which is how an empty face name
    // still gets a font.
    if (!family_z.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_z.c_str()));
    // Zero or a negative weight means no preference and becomes 400. The rest is clamped to the
    // OpenType range before conversion to fontconfig's own scale.
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        FcWeightFromOpenType(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects both substitutions to have been applied to the pattern, so they come
    // before it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        out = FaceFile{};
        out.path = reinterpret_cast<const char*>(file);
        int index = 0;
        // The low 16 bits are the face index; the high bits select a named instance of a variable
        // font. 0x00020001 becomes face 1.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index & 0xFFFF;
        int fc_weight = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &fc_weight) == FcResultMatch)
            out.bold = fc_weight >= FC_WEIGHT_DEMIBOLD;
        names.clear();
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            // The string belongs to the match pattern, so it is copied before the pattern is
            // destroyed below.
            names.emplace_back(reinterpret_cast<const char*>(name));
        }
        if (!names.empty()) out.family = names.front();
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}

// Rejects the substitute fontconfig returns for an unknown family. By then out may already hold
// that substitute, so callers may use it only when the result is true.
bool MatchFamilyExactly(std::string_view family, int weight, FaceFile& out) {
    std::vector<std::string> names;
    if (!MatchFontconfig(family, weight, out, names)) return false;
    for (const auto& name : names) {
        if (SameName(name, family)) {
            out.family = name;
            return true;
        }
    }
    return false;
}

constexpr const char* kFallbackFamilies[] = {"Noto Sans CJK JP", "DejaVu Sans"};

}  // namespace

std::mutex& FaceLock() {
    static std::mutex lock;
    return lock;
}

// A failed start is remembered as null for the whole run, and callers check for it.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return static_cast<FT_Library>(nullptr);
        return lib;
    }();
    return library;
}

int FaceWeight(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. A weight class of zero is treated
    // as unset and leaves the decision to the style flag.
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass > 0) return os2->usWeightClass;
    return (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
}

int AddPrivateFontFile(std::string_view game_path) {
    auto resolved = fs::Resolve(game_path);
    FT_Library library = Library();
    if (!resolved || !library) return 0;
    std::string path = resolved->string();
    auto& files = PrivateFiles();
    for (auto& file : files) {
        // The resolved path identifies the file, so two game paths that resolve alike share one
        // entry and one count.
        if (file.path == path) {
            ++file.count;
            return static_cast<int>(file.faces.size());
        }
    }
    // Face 0 is opened only to learn how many faces the file holds, with at most 64 of them looked
    // at.
    FT_Face probe = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &probe) != 0) return 0;
    long face_count = std::clamp<long>(probe->num_faces, 1, 64);
    FT_Done_Face(probe);
    PrivateFile file;
    file.path = path;
    file.count = 1;
    for (long index = 0; index < face_count; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0) continue;
        PrivateFace entry;
        entry.file.path = path;
        entry.file.index = static_cast<int>(index);
        entry.file.private_file = true;
        entry.file.bold = FaceWeight(face) >= 600;
        entry.names = FamilyNames(face);
        entry.file.family = entry.names.empty() ? std::string() : entry.names.front();
        FT_Done_Face(face);
        if (!entry.names.empty()) file.faces.push_back(std::move(entry));
    }
    if (file.faces.empty()) return 0;
    int added = static_cast<int>(file.faces.size());
    files.push_back(std::move(file));
    return added;
}

// Fonts already created keep their own copy of the FaceFile and their own open face, so forgetting
// the file affects later lookups only.
bool RemovePrivateFontFile(std::string_view game_path) {
    auto resolved = fs::Resolve(game_path);
    if (!resolved) return false;
    auto& files = PrivateFiles();
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->path != resolved->string()) continue;
        // The erase invalidates the iterator, so the loop must not go on after it.
        if (--it->count == 0) files.erase(it);
        return true;
    }
    return false;
}

bool ResolveFace(std::string_view family, int weight, FaceFile& out) {
    const bool want_bold = weight >= 600;
    if (!family.empty()) {
        const PrivateFace* best = nullptr;
        for (const auto& file : PrivateFiles()) {
            for (const auto& face : file.faces) {
                bool named = std::any_of(face.names.begin(), face.names.end(),
                                         [&](const std::string& name) { return SameName(name, family); });
                if (!named) continue;
                // The first named face is taken, and gives way only to one whose boldness fits the
                // request when its own does not. Asked for 700 with a regular and then a bold face
                // listed, the bold one wins.
                if (!best || (face.file.bold == want_bold && best->file.bold != want_bold)) best = &face;
            }
        }
        if (best) {
            out = best->file;
            return true;
        }
        if (MatchFamilyExactly(family, weight, out)) return true;
    }
    for (const char* fallback : kFallbackFamilies) {
        if (MatchFamilyExactly(fallback, weight, out)) return true;
    }
    // Last resort: the original request again, this time accepting whatever family fontconfig
    // offers.
    std::vector<std::string> names;
    return MatchFontconfig(family, weight, out, names);
}

// Built once at regular weight, so a font installed later is not noticed. OpenFallbacks makes up
// for heavier weights with synthetic bold.
const std::vector<FaceFile>& FallbackFaces() {
    static const std::vector<FaceFile> faces = [] {
        std::vector<FaceFile> found;
        for (const char* fallback : kFallbackFamilies) {
            FaceFile face;
            if (MatchFamilyExactly(fallback, 400, face)) found.push_back(face);
        }
        return found;
    }();
    return faces;
}

}  // namespace platform::text::detail
