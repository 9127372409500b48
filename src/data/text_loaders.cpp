#include "data/text_loaders.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/log.h"
#include "data/table_file.h"
#include "platform/fs/path_resolver.h"

int32_t g_nNQTCount;
int16_t* g_pNQT;
int16_t g_nNMGroupCount;
NMGroup* g_pNMGroups;
AniSoundBlock g_AniSound[kAniSoundBlockCount];
int32_t g_nMHelperCount;
MHelperItem** g_ppMHelper;
int32_t* g_pnMHelperLength;

namespace {

struct NQTStorage {
    std::vector<int16_t> kinds;
};
NQTStorage& NQT() {
    static NQTStorage storage;
    return storage;
}

// `groups` points into `pointers`, which points into `lines`, so the three must live and die
// together. Moving the vectors keeps their heap blocks, and with them these addresses.
struct NMStorage {
    std::vector<NMGroup> groups;
    std::vector<std::vector<char*>> pointers;
    std::vector<std::vector<char>> lines;
};
NMStorage& NM() {
    static NMStorage storage;
    return storage;
}

// Lines of no bytes take nothing from the file, so the file's size cannot bound their number:
// every group of them shares this one table of empty lines instead of owning its own.
char** EmptyLines() {
    static char empty[1] = {};
    // INT16_MAX entries suffice for any group, since BASE_LoadNM refuses larger line counts. Every
    // entry is the same single zero byte, so a write through one would show in all of them.
    static std::vector<char*> lines(INT16_MAX, empty);
    return lines.data();
}

struct MHelperStorage {
    std::vector<std::vector<MHelperItem>> lists;
    std::vector<MHelperItem*> pointers;
    std::vector<int32_t> lengths;
};
MHelperStorage& MHelper() {
    static MHelperStorage storage;
    return storage;
}

// Bytes of the file not read yet.
int64_t Remaining(table_io::TableFile& file, int64_t size) {
    // A failed ftell counts as nothing left, which makes the callers refuse any count above 0.
    long here = std::ftell(file.Handle());
    return here < 0 ? 0 : size - here;
}

template <typename T>
bool ReadValue(table_io::TableFile& file, T& value) {
    // A partial read is a failure, so a file that ends inside a count is refused.
    return file.Read(&value, sizeof(value)) == sizeof(value);
}

}  // namespace

void BASE_FreeNQT() {
    NQT().kinds = {};
    g_pNQT = nullptr;
    g_nNQTCount = 0;
}

void BASE_FreeNM() {
    NM() = {};
    g_pNMGroups = nullptr;
    g_nNMGroupCount = 0;
}

void BASE_FreeMHelper() {
    MHelper() = {};
    g_ppMHelper = nullptr;
    g_pnMHelperLength = nullptr;
    g_nMHelperCount = 0;
}

int BASE_LoadNQT() {
    BASE_FreeNQT();
    table_io::TableFile file("UI\\NQT.bin");
    if (!file.IsOpen()) return 0;
    int64_t size = file.Size();
    int32_t count = 0;
    // The product is formed in 64 bits, where a large count cannot wrap to a small size. A count
    // of 3 needs 6 more bytes after the count itself.
    if (!ReadValue(file, count) || count < 0 || int64_t{count} * 2 > Remaining(file, size)) {
        DebugTrace("UI\\NQT.bin: count %d does not fit the file\r\n", count);
        return 0;
    }
    auto& kinds = NQT().kinds;
    kinds.assign(static_cast<size_t>(count), 0);
    file.Read(kinds.data(), kinds.size() * sizeof(int16_t));
    // An empty table is still a successful load: the pointer is null, the count 0 and the result
    // 1.
    g_pNQT = kinds.empty() ? nullptr : kinds.data();
    g_nNQTCount = count;
    return 1;
}

int BASE_LoadNM() {
    BASE_FreeNM();
    table_io::TableFile file("UI\\NM.bin");
    if (!file.IsOpen()) return 0;
    int64_t size = file.Size();
    // Filled apart from the live storage and moved there only when all groups were accepted.
    NMStorage loaded;
    int16_t group_count = 0;
    bool ok = ReadValue(file, group_count) && group_count >= 0;
    for (int g = 0; ok && g < group_count; ++g) {
        int32_t n = 0, s = 0;
        ok = ReadValue(file, n) && ReadValue(file, s);
        // Each count must fit its 16-bit copy, and the lines must be in the file: that bounds
        // every allocation by the file's size.
        ok = ok && n >= 0 && s >= 0 && n <= INT16_MAX && s <= INT16_MAX &&
             int64_t{n} * s <= Remaining(file, size);
        if (!ok) break;
        // With a size of 0 the check above lets any line count through, so nothing is allocated
        // here for such a group.
        const size_t owned = s > 0 ? static_cast<size_t>(n) : 0;
        // Each line gets one byte more than the file holds, and the zero fill makes it the
        // terminator. With n = 2 and s = 3 the block has 8 bytes, the lines start at 0 and 4, and
        // bytes 3 and 7 stay 0.
        std::vector<char> lines(owned * (s + 1), 0);
        std::vector<char*> pointers(owned);
        for (size_t i = 0; i < owned; ++i) {
            pointers[i] = lines.data() + i * static_cast<size_t>(s + 1);
            file.Read(pointers[i], static_cast<size_t>(s));
        }
        // The line pointer stays null until the groups are in their final storage. The casts lose
        // nothing, as both counts were held to INT16_MAX.
        loaded.groups.push_back({static_cast<int16_t>(n), static_cast<int16_t>(s), nullptr});
        loaded.lines.push_back(std::move(lines));
        loaded.pointers.push_back(std::move(pointers));
    }
    if (!ok) {
        DebugTrace("UI\\NM.bin: a count does not fit the file\r\n");
        return 0;
    }
    NMStorage& storage = NM();
    storage = std::move(loaded);
    for (size_t g = 0; g < storage.groups.size(); ++g) {
        NMGroup& group = storage.groups[g];
        // A group without lines keeps a null ppLines, so nLines must be looked at first.
        if (group.nLines == 0) continue;
        group.ppLines = group.nSize == 0 ? EmptyLines() : storage.pointers[g].data();
    }
    g_pNMGroups = storage.groups.empty() ? nullptr : storage.groups.data();
    g_nNMGroupCount = group_count;
    return 1;
}

int BASE_LoadMHelper() {
    BASE_FreeMHelper();
    table_io::TableFile file("UI\\MHelper.bin");
    if (!file.IsOpen()) return 0;
    int64_t size = file.Size();
    MHelperStorage loaded;
    int32_t count = 0;
    // Each list begins with its own 4-byte length, so even `count` empty lists need count * 4
    // bytes.
    bool ok = ReadValue(file, count) && count >= 0 && int64_t{count} * 4 <= Remaining(file, size);
    for (int32_t i = 0; ok && i < count; ++i) {
        int32_t length = 0;
        ok = ReadValue(file, length) && length >= 0 &&
             int64_t{length} * int64_t{sizeof(MHelperItem)} <= Remaining(file, size);
        if (!ok) break;
        std::vector<MHelperItem> items(static_cast<size_t>(length));
        file.Read(items.data(), items.size() * sizeof(MHelperItem));
        loaded.lists.push_back(std::move(items));
        loaded.lengths.push_back(length);
    }
    if (!ok) return 0;
    MHelperStorage& storage = MHelper();
    storage = std::move(loaded);
    // An empty list still gets an entry, a null one, so that index i means the same list in the
    // pointers and in the lengths.
    for (auto& list : storage.lists) storage.pointers.push_back(list.empty() ? nullptr : list.data());
    g_ppMHelper = storage.pointers.empty() ? nullptr : storage.pointers.data();
    g_pnMHelperLength = storage.lengths.empty() ? nullptr : storage.lengths.data();
    g_nMHelperCount = count;
    return 1;
}

namespace {

// Parses "name a b c": a word, then three decimal numbers, each clamped to 32 bits.
bool ParseAniSoundLine(const char* line, int32_t& a, int32_t& b, int32_t& c) {
    // "walk 3 5 7" gives 3, 5 and 7. The first word is skipped whatever it holds, and text after
    // the third number is ignored.
    const char* p = line;
    while (*p != 0 && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == 0) return false;
    while (*p != 0 && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    int32_t* values[3] = {&a, &b, &c};
    for (int32_t* value : values) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        // strtol leaves `end` at its start when it finds no number, so a line with fewer than
        // three is refused. Outputs may be partly set by then.
        if (end == p) return false;
        *value = static_cast<int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
        p = end;
    }
    return true;
}

}  // namespace

void BASE_LoadAniSound() {
    std::FILE* file = platform::fs::OpenFile("AniSound2.txt", "r");
    // Without the file the array keeps its present contents.
    if (file == nullptr) return;
    char line[1024];
    bool reading = true;
    for (int k = 0; reading && k < kAniSoundBlockCount; ++k) {
        if (std::fgets(line, sizeof(line), file) == nullptr) break;  // the block's name, dropped
        AniSoundBlock& block = g_AniSound[k];
        for (int j = 0; j < 48; ++j) {
            int32_t a, b, c;
            // One short or malformed line ends the whole load, not just this block, because the
            // flag also stops the outer loop. The numbers are parsed into locals first, so a bad
            // line changes no entry.
            if (std::fgets(line, sizeof(line), file) == nullptr || !ParseAniSoundLine(line, a, b, c)) {
                reading = false;
                break;
            }
            block.nA[j] = a;
            block.nB[j] = b;
            block.nC[j] = c;
        }
    }
    std::fclose(file);
}
