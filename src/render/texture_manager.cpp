#include "render/texture_manager.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/edition.h"
#include "base/log.h"
#include "base/timer_manager.h"
#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"
#include "render/render_answers.h"

TextureManager* g_pTextureManager = nullptr;

namespace {

// UI slot that GetUITexture pins when its name is a minimap's, so idle eviction passes over it.
constexpr int kMinimapSlot = 33;
constexpr int kGuildMarkSlot = 104;
// The range is inclusive: 51 to 89 are 39 slots, renamed and released together by
// ApplyPranFaceOption.
constexpr int kPranFaceFirst = 51;
constexpr int kPranFaceLast = 89;
// This one effect slot is loaded with the forced R5G6B5 flag, from whichever of the two effect
// lists supplies it.
constexpr int kEffectR5G6B5Slot = 16;

// The time is cut to 32 bits and wraps, so use times may be compared by unsigned difference but
// not by order. Without a timer manager it is 0, which is why the eviction passes leave early in
// that case.
uint32_t Now() {
    return g_pTimerManager != nullptr ? static_cast<uint32_t>(g_pTimerManager->GetTime()) : 0;
}

int MemoryClass() {
    return g_pRenderApp != nullptr ? g_pRenderApp->MemoryClass() : 0;
}

// Unsigned subtraction gives the right age across a wrap of the clock: a last use of 0xFFFFFFF0
// and a now of 5 give 21, not a negative number. An age exactly equal to the limit does not count
// as idle.
bool IsIdle(uint32_t now, uint32_t last_use) {
    return now - last_use > kTextureIdleMs;
}

// True when the record's name, after its first `skip` characters, begins with `prefix`.
bool NameContinuesWith(const TextureNameRecord& record, size_t skip, const char* prefix) {
    // The length is tested first so that memcmp compares characters of the name itself: with skip
    // 3 and "newminimap" the name needs at least 13 characters. strnlen keeps the scan inside the
    // record even if no terminator is there.
    size_t length = strnlen(record.szName, sizeof record.szName);
    size_t prefix_length = std::strlen(prefix);
    return length >= skip + prefix_length && std::memcmp(record.szName + skip, prefix, prefix_length) == 0;
}

// Reads up to `count` records from a list file in one block. The status and use-time bytes stay
// as the file has them; a name without its terminator is cut at the record's last name byte.
// `exact_bytes` > 0 refuses a file of another size (`size_error` tells which).
bool ReadNameList(const char* path, TextureNameRecord* records, size_t count, size_t exact_bytes,
                  bool* size_error) {
    // Cleared before the open, so a false result with this flag still false means the file could
    // not be opened.
    if (size_error) *size_error = false;
    std::FILE* f = platform::fs::OpenFile(path, "rb");
    if (f == nullptr) return false;
    if (exact_bytes > 0) {
        long size = -1;
        // Measuring leaves the position at the end of the file; the seek back to the start is part
        // of the check because the block read below begins wherever the position is.
        if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        if (size < 0 || static_cast<size_t>(size) != exact_bytes || std::fseek(f, 0, SEEK_SET) != 0) {
            std::fclose(f);
            if (size_error) *size_error = true;
            return false;
        }
    }
    // One block; a short file leaves the bytes after its end as they were.
    std::fread(records, 1, count * sizeof(TextureNameRecord), f);
    std::fclose(f);
    // FindName runs strcmp on these names, so each one must end inside its own record. Records
    // that a short file did not reach are covered as well.
    for (size_t i = 0; i < count; ++i) records[i].szName[sizeof records[i].szName - 1] = '\0';
    return true;
}

// A linear, case-sensitive search. With duplicate names the lowest index wins; a null name or no
// match gives -1.
int FindName(const TextureNameRecord* records, int count, const char* name) {
    if (name == nullptr) return -1;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(records[i].szName, name) == 0) return i;
    }
    return -1;
}

// make_unique for arrays value-initializes, so texture slots start as null and records as zero.
// The fetches rely on this, since a null slot is their sign that a load is needed.
template <typename T>
std::unique_ptr<T[]> Cleared(size_t count) {
    return std::make_unique<T[]>(count);
}

}  // namespace

TextureManager::TextureManager(IDirect3DDevice9* pDevice)
    : m_pDevice(pDevice),
      m_UITextureName(Cleared<TextureNameRecord>(kUITextureCount)),
      m_EffectTextureName(Cleared<TextureNameRecord>(kEffectTextureCount)),
      m_EffectSTextureName(Cleared<TextureNameRecord>(kEffectTextureCount)),
      m_MeshTextureName(Cleared<TextureNameRecord>(kMeshTextureCount)),
      m_TileTextureName(Cleared<TextureNameRecord>(kTileTextureCount)),
      m_MTileTextureName(Cleared<TextureNameRecord>(kTileTextureCount)),
      m_TTileTextureName(Cleared<TextureNameRecord>(kTTileTextureCount)),
      m_pUITexture(Cleared<IDirect3DTexture9*>(kUITextureCount)),
      m_pEffectTexture(Cleared<IDirect3DTexture9*>(kEffectTextureCount)),
      m_pMeshTexture(Cleared<IDirect3DTexture9*>(kMeshTextureCount)),
      m_pTileTexture(Cleared<IDirect3DTexture9*>(kTileTextureCount)),
      m_pMTileTexture(Cleared<IDirect3DTexture9*>(kTileTextureCount)),
      m_pTTileTexture(Cleared<IDirect3DTexture9*>(kTTileTextureCount)) {
    // The manager holds its own device reference, returned at the end of the destructor, because
    // it loads textures for as long as it lives.
    if (m_pDevice != nullptr) m_pDevice->AddRef();
    g_pTextureManager = this;
}

TextureManager::~TextureManager() {
    auto release_all = [](std::unique_ptr<IDirect3DTexture9*[]>& slots, int count) {
        for (int i = 0; i < count; ++i) ReleaseSlot(slots[i]);
    };
    release_all(m_pUITexture, kUITextureCount);
    release_all(m_pEffectTexture, kEffectTextureCount);
    release_all(m_pMeshTexture, kMeshTextureCount);
    release_all(m_pTileTexture, kTileTextureCount);
    release_all(m_pMTileTexture, kTileTextureCount);
    release_all(m_pTTileTexture, kTTileTextureCount);
    // The shared blank texture and the render targets lie outside the slot tables and are released
    // separately. The device reference goes after them, once the textures held here have been
    // given up.
    ReleaseSlot(m_pBlankTexture);
    ReleaseRenderTargets();
    if (m_pDevice != nullptr) m_pDevice->Release();
    // Cleared only if it still points here, so destroying an older manager does not unset a newer
    // one that has registered itself since.
    if (g_pTextureManager == this) g_pTextureManager = nullptr;
}

// A fixed pool of mutexes serves the slots of every table. Neighbouring slots of one table land 7
// apart before the modulo, and the table number shifts the result so equal indexes of different
// tables tend to differ. Unrelated slots can still share a mutex, and std::mutex is not recursive,
// so code that holds one slot's lock must not ask for another slot's or call a fetch.
std::mutex& TextureManager::SlotLock(Table table, int i) {
    return m_SlotLocks[(static_cast<unsigned>(i) * 7u + static_cast<unsigned>(table)) % kSlotLocks];
}

// Nulling the slot after the release is what makes the next fetch load again, and it makes a
// second call harmless.
void TextureManager::ReleaseSlot(IDirect3DTexture9*& slot) {
    if (slot != nullptr) {
        slot->Release();
        slot = nullptr;
    }
}

// Only stores the two values; no target is created or rebuilt here.
void TextureManager::SetRenderTargetSettings(int nTargetEdge, int nMultiSampleType) {
    m_nTargetEdge = nTargetEdge;
    m_nMultiSampleType = nMultiSampleType;
}

namespace {

// The store cannot work without its lists: the start ends, and says which list failed.
bool ListFailed(const char* file, const char* list) {
    ReportFatal("%s: %s, the %s failed and the start ends", file, FileFailureWords(file), list);
    return false;
}

}  // namespace

// Runs the start steps in order and stops at the first failure, which is traced, reported as fatal
// and returned as false. What earlier steps built stays in place until the destructor.
bool TextureManager::Init() {
    if (!ReadUITextureList()) {
        DebugTrace("Error in Init UI Texture\r\n");
        return ListFailed(kUITextureList, "interface texture list");
    }
    // The result is ignored because the option is optional: without its file the names stay as the
    // list gave them.
    if (g_nEdition == 1) ApplyPranFaceOption();
    if (!LoadTextureSets()) {
        DebugTrace("Error in Init UI Texture Set\r\n");
        return ListFailed(kTextureSetFile, "interface image table");
    }
    if (!ReadEffectTextureLists()) {
        DebugTrace("Error in Init Effect Texture\r\n");
        // ReadEffectTextureLists reads up to two files and leaves the name of the one it was
        // working on, so the message names the right file.
        return ListFailed(m_szFailedList != nullptr ? m_szFailedList : kEffectTextureList,
                          "effect texture list");
    }
    if (!ReadMeshTextureList()) {
        DebugTrace("Error in Init Model Texture\r\n");
        return ListFailed(kMeshTextureList, "model texture list");
    }
    if (!BuildTileNames()) {
        DebugTrace("Error in Init Environment Texture\r\n");
        ReportFatal("The terrain texture names cannot be built: the start ends");
        return false;
    }
    if (!CreateRenderTargets()) {
        DebugTrace("Error in Init Render Target Texture\r\n");
        ReportFatal("The render target textures cannot be made: the start ends");
        return false;
    }
    return true;
}

bool TextureManager::ReadUITextureList() {
    // A size of 0 turns the size check off, so a list shorter than the table is accepted and the
    // remaining records keep their zeroed start state.
    if (!ReadNameList(kUITextureList, m_UITextureName.get(), kUITextureCount, 0, nullptr)) {
        DebugTrace("Cannot Init UI Texture List \r\n");
        return false;
    }
    return true;
}

bool TextureManager::ReadEffectTextureLists() {
    constexpr size_t kBytes = kEffectTextureCount * sizeof(TextureNameRecord);
    bool size_error = false;
    m_szFailedList = kEffectTextureList;
    // Edition 3 takes the main list at any size and does not read the small list, whose names
    // therefore stay empty.
    if (g_nEdition == 3) {
        if (!ReadNameList(kEffectTextureList, m_EffectTextureName.get(), kEffectTextureCount, 0, nullptr)) {
            DebugTrace("Cannot Init Effect Texture List\r\n");
            return false;
        }
        return true;
    }
    if (!ReadNameList(kEffectTextureList, m_EffectTextureName.get(), kEffectTextureCount, kBytes,
                      &size_error)) {
        DebugTrace(size_error ? "Cannot Init Effect Texture List : Size Error \r\n"
                              : "Cannot Init Effect Texture List\r\n");
        return false;
    }
    // Moved on before the second read, so that a failure from here on is reported against the
    // small list.
    m_szFailedList = kEffectSTextureList;
    if (!ReadNameList(kEffectSTextureList, m_EffectSTextureName.get(), kEffectTextureCount, kBytes,
                      &size_error)) {
        DebugTrace(size_error ? "Cannot Init Effect Small Texture List : Size Error \r\n"
                              : "Cannot Init Effect Small Texture List\r\n");
        return false;
    }
    return true;
}

// The file must be exactly as large as the full table; a shorter or longer one is refused before
// any record is changed.
bool TextureManager::ReadMeshTextureList() {
    constexpr size_t kBytes = kMeshTextureCount * sizeof(TextureNameRecord);
    bool size_error = false;
    if (!ReadNameList(kMeshTextureList, m_MeshTextureName.get(), kMeshTextureCount, kBytes, &size_error)) {
        DebugTrace(size_error ? "Cannot Init Model Texture List : Size Error \r\n"
                              : "Cannot Init Model Texture List\r\n");
        return false;
    }
    return true;
}

bool TextureManager::LoadTextureSets() {
    return LoadTextureSetFile(kTextureSetFile, m_TextureSets, g_nEdition);
}

TextureSet* TextureManager::GetTextureSet(int i) {
    if (i < 0 || i >= kTextureSetCount) return nullptr;
    return &m_TextureSets[i];
}

// ---- loaders ----

void TextureManager::LoadUITexture(int i) {
    TextureNameRecord& record = m_UITextureName[i];
    IDirect3DTexture9* texture = nullptr;
    switch (LoadJitTexture(m_pDevice, record.szName, JitTable::kUI, m_JitTemplates, false, &texture)) {
        case JitLoadResult::kNotOpened:
        case JitLoadResult::kFailed:
            record.byStatus = kTextureFailed;
            break;
        case JitLoadResult::kDecoded:
            record.byStatus = kTextureReady;
            m_pUITexture[i] = texture;
            break;
        case JitLoadResult::kUndecided:
            record.byStatus = kTextureLoading;
            break;
    }
}

// Returns which list supplied the texture: 1 for the main list, 2 for the small one, 0 when
// nothing was decoded. As in the other loaders, the slot must be locked and empty.
int TextureManager::LoadEffectTexture(int i) {
    const bool force_r5g6b5 = i == kEffectR5G6B5Slot;
    IDirect3DTexture9* texture = nullptr;
    TextureNameRecord* record = &m_EffectTextureName[i];
    int used = 1;
    JitLoadResult result = JitLoadResult::kNotOpened;
    // Memory class 0 tries the small texture first. Only a file that cannot be opened leads on to
    // the main list; a small file that opens but fails to decode is final for this call, and the
    // failure is recorded on the small record.
    if (MemoryClass() == 0) {
        result = LoadJitTexture(m_pDevice, m_EffectSTextureName[i].szName, JitTable::kEffect, m_JitTemplates,
                                force_r5g6b5, &texture);
        if (result != JitLoadResult::kNotOpened) {
            record = &m_EffectSTextureName[i];
            used = 2;
        }
    }
    // Reached with kNotOpened in two cases: the small file is not there, or the memory class is
    // above 0 and it was not tried. In both, record still points at the main list.
    if (result == JitLoadResult::kNotOpened) {
        result = LoadJitTexture(m_pDevice, record->szName, JitTable::kEffect, m_JitTemplates, force_r5g6b5,
                                &texture);
    }
    switch (result) {
        case JitLoadResult::kNotOpened:
        case JitLoadResult::kFailed:
            record->byStatus = kTextureFailed;
            return 0;
        case JitLoadResult::kDecoded:
            record->byStatus = kTextureReady;
            m_pEffectTexture[i] = texture;
            return used;
        case JitLoadResult::kUndecided:
            record->byStatus = kTextureLoading;
            return 0;
    }
    return 0;
}

// Same contract as LoadUITexture. The loading status has a different effect here: GetMeshTexture
// refuses only failed records, so an undecided mesh texture is tried again at the next fetch.
void TextureManager::LoadMeshTexture(int i) {
    TextureNameRecord& record = m_MeshTextureName[i];
    IDirect3DTexture9* texture = nullptr;
    switch (LoadJitTexture(m_pDevice, record.szName, JitTable::kModel, m_JitTemplates, false, &texture)) {
        case JitLoadResult::kNotOpened:
        case JitLoadResult::kFailed:
            record.byStatus = kTextureFailed;
            break;
        case JitLoadResult::kDecoded:
            record.byStatus = kTextureReady;
            m_pMeshTexture[i] = texture;
            break;
        case JitLoadResult::kUndecided:
            record.byStatus = kTextureLoading;
            break;
    }
}

namespace {

// The terrain loaders change the status only to record a failure that will not go away.
void LoadTerrainSlot(IDirect3DDevice9* device, const JitTemplates& templates, TextureNameRecord& record,
                     IDirect3DTexture9*& slot) {
    IDirect3DTexture9* texture = nullptr;
    switch (LoadJitTexture(device, record.szName, JitTable::kTile, templates, false, &texture)) {
        case JitLoadResult::kNotOpened:
        case JitLoadResult::kFailed:
            record.byStatus = kTextureFailed;
            break;
        case JitLoadResult::kDecoded:
            slot = texture;
            break;
        // The record stays ready and the slot null, which is exactly the state in which
        // FetchTerrainTexture loads, so the next fetch tries again.
        case JitLoadResult::kUndecided:
            break;
    }
}

}  // namespace

void TextureManager::LoadTileTexture(int i) {
    LoadTerrainSlot(m_pDevice, m_JitTemplates, m_TileTextureName[i], m_pTileTexture[i]);
}

void TextureManager::LoadMTileTexture(int i) {
    LoadTerrainSlot(m_pDevice, m_JitTemplates, m_MTileTextureName[i], m_pMTileTexture[i]);
}

void TextureManager::LoadTTileTexture(int i) {
    LoadTerrainSlot(m_pDevice, m_JitTemplates, m_TTileTextureName[i], m_pTTileTexture[i]);
}

// ---- fetches ----

IDirect3DTexture9* TextureManager::GetUITexture(int i) {
    if (i < 0 || i >= kUITextureCount) return nullptr;
    std::lock_guard lock(SlotLock(Table::kUI, i));
    TextureNameRecord& record = m_UITextureName[i];
    // Pinned records must pass as well, since a pinned texture is still fetched on every use; any
    // other status, such as failed or loading, gives null without touching the disk.
    if (record.byStatus != kTextureReady && record.byStatus != kTexturePinned) return nullptr;
    if (m_pUITexture[i] == nullptr) LoadUITexture(i);
    record.dwLastUse = Now();
    // Three characters are skipped for the folder part, so "UI\newminimap.jit" in slot 33 matches.
    // Pinning keeps the slot out of EvictIdleTextures however long it goes unused.
    if ((i == kMinimapSlot && NameContinuesWith(record, 3, "newminimap")) || record.szName[0] == '\0') {
        record.byStatus = kTexturePinned;
    }
    return m_pUITexture[i];
}

IDirect3DTexture9* TextureManager::GetEffectTexture(int i) {
    if (i < 0 || i >= kEffectTextureCount) return nullptr;
    std::lock_guard lock(SlotLock(Table::kEffect, i));
    TextureNameRecord& main = m_EffectTextureName[i];
    TextureNameRecord& small = m_EffectSTextureName[i];
    // From memory class 1 up, only the main list counts: its status decides and its use time is
    // stamped at each fetch.
    if (MemoryClass() >= 1) {
        if (main.byStatus != kTextureReady) return nullptr;
        if (m_pEffectTexture[i] == nullptr) LoadEffectTexture(i);
        main.dwLastUse = Now();
        return m_pEffectTexture[i];
    }
    // In class 0 either list may supply the texture, so the fetch gives up only when neither
    // record is ready.
    if (small.byStatus != kTextureReady && main.byStatus != kTextureReady) return nullptr;
    if (m_pEffectTexture[i] == nullptr) {
        // The list number returned by the load picks the record whose use time is stamped; 0
        // stamps neither.
        int used = LoadEffectTexture(i);
        if (used == 1) main.dwLastUse = Now();
        if (used == 2) small.dwLastUse = Now();
    }
    return m_pEffectTexture[i];
}

IDirect3DTexture9* TextureManager::GetMeshTexture(int i) {
    if (i < 0 || i >= kMeshTextureCount) return nullptr;
    std::lock_guard lock(SlotLock(Table::kMesh, i));
    TextureNameRecord& record = m_MeshTextureName[i];
    // Only failure blocks a mesh fetch. Demanding the ready status, as the UI fetch does, would
    // refuse character textures, whose status is changed two lines further down.
    if (record.byStatus == kTextureFailed) return nullptr;
    if (m_pMeshTexture[i] == nullptr) LoadMeshTexture(i);
    // Names with "ch" after their first eight characters are marked as character textures, which
    // EvictIdleTextures leaves loaded.
    if (NameContinuesWith(record, 8, "ch")) record.byStatus = kTextureCharacter;
    record.dwLastUse = Now();
    return m_pMeshTexture[i];
}

// Common body of the three terrain fetches. The table number, records, slots and loader must
// belong together: the lock is chosen from the table number, and the loader, a member function
// pointer, fills the same slot that is returned. The loader runs under that lock and takes none
// itself.
IDirect3DTexture9* TextureManager::FetchTerrainTexture(Table table, int i, int nCount,
                                                       TextureNameRecord* records, IDirect3DTexture9** slots,
                                                       void (TextureManager::*load)(int)) {
    if (i < 0 || i >= nCount) return nullptr;
    std::lock_guard lock(SlotLock(table, i));
    TextureNameRecord& record = records[i];
    if (record.byStatus != kTextureReady) return nullptr;
    if (slots[i] == nullptr) (this->*load)(i);
    record.dwLastUse = Now();
    return slots[i];
}

IDirect3DTexture9* TextureManager::GetTileTexture(int i) {
    return FetchTerrainTexture(Table::kTile, i, kTileTextureCount, m_TileTextureName.get(),
                               m_pTileTexture.get(), &TextureManager::LoadTileTexture);
}

IDirect3DTexture9* TextureManager::GetMTileTexture(int i) {
    return FetchTerrainTexture(Table::kMTile, i, kTileTextureCount, m_MTileTextureName.get(),
                               m_pMTileTexture.get(), &TextureManager::LoadMTileTexture);
}

IDirect3DTexture9* TextureManager::GetTTileTexture(int i) {
    return FetchTerrainTexture(Table::kTTile, i, kTTileTextureCount, m_TTileTextureName.get(),
                               m_pTTileTexture.get(), &TextureManager::LoadTTileTexture);
}

// ---- lookups ----

int TextureManager::FindEffectTexture(const char* szName) {
    return FindName(m_EffectTextureName.get(), kEffectTextureCount, szName);
}

int TextureManager::FindEffectSTexture(const char* szName) {
    return FindName(m_EffectSTextureName.get(), kEffectTextureCount, szName);
}

// Copies the name and status byte out without loading anything. On true both outputs are written
// without a null check, so both must be real objects; on false they are left untouched.
bool TextureManager::GetMeshTextureEntry(int i, std::string* pName, uint8_t* pFlag) const {
    if (i < 0 || i >= kMeshTextureCount || m_MeshTextureName == nullptr) return false;
    const TextureNameRecord& record = m_MeshTextureName[static_cast<size_t>(i)];
    pName->assign(record.szName, strnlen(record.szName, sizeof(record.szName)));
    *pFlag = record.byStatus;
    return true;
}

// Finds the exact name, or else the nearest substitute in the list, by changing digits in the ten
// characters before the extension. The fallback order is: a rewritten c[3] with c[4] and c[5]
// counted down, then the original name with c[6] and c[7] counted down, then the lowest variants.
// The first hit is returned, -1 if none. Each try scans the whole table, so a miss is costly.
int TextureManager::FindMeshTexture(const char* szName) {
    if (szName == nullptr) return -1;
    const TextureNameRecord* records = m_MeshTextureName.get();
    int found = FindName(records, kMeshTextureCount, szName);
    if (found >= 0) return found;

    const size_t length = std::strlen(szName);
    // Ten characters plus a four-character extension make 14; anything shorter would put the stem
    // before the start of the string.
    if (length < 14) return -1;
    // c0..c9: the ten characters before the four of the extension.
    const size_t stem = length - 14;
    std::string copy(szName);
    char* c = copy.data() + stem;
    auto is = [&](int at, char value) { return c[at] == value; };
    // strchr also finds the terminating zero of the value list, so a zero character has to be
    // ruled out separately.
    auto in = [&](int at, const char* values) { return std::strchr(values, c[at]) != nullptr && c[at] != 0; };

    // These rules redirect some name groups to another c[3] before the countdown. "pr02080301.jit"
    // becomes "pr01080301.jit", and "pr03060101.jit" becomes "pr02060101.jit". They run in
    // sequence on the same copy, so a new rule must not match what an earlier one has just
    // produced.
    if (is(0, 'c') && is(1, 'h') && is(2, '0') && is(4, '0') && is(5, '3') && is(6, '9') && is(7, '8'))
        c[3] = '1';
    if (is(0, 'f') && is(1, 'l') && is(2, '0') && in(3, "45678")) c[3] = '3';
    if (is(0, 'p') && is(1, 'r') && is(2, '0') && is(3, '2') && is(4, '0') && in(5, "578")) c[3] = '1';
    if (is(0, 'p') && is(1, 'r') && is(2, '0') && is(3, '3') && is(4, '0') && in(5, "578")) c[3] = '1';
    if (is(0, 'p') && is(1, 'r') && is(2, '0') && is(3, '3') && is(4, '0') && is(5, '6')) c[3] = '2';
    if (is(0, 'p') && is(1, 'r') && is(2, '0') && is(3, '2') && is(4, '1') && is(5, '0')) c[3] = '1';

    // With c[4] at '0', c[5] is counted down to '1'. The first try keeps the digit as it is,
    // because a rule above may have changed c[3]: "pr01080301.jit" is tried first, then
    // "pr01070301.jit", down to "pr01010301.jit".
    if (c[4] == '0') {
        for (char d = c[5]; d > '0'; --d) {
            c[5] = d;
            found = FindName(records, kMeshTextureCount, copy.c_str());
            if (found >= 0) return found;
        }
    }
    // For names whose c[4] is not '0' there was no countdown, so they go straight to "01":
    // "ch01120301.jit" is tried as "ch01010301.jit".
    c[4] = '0';
    c[5] = '1';
    found = FindName(records, kMeshTextureCount, copy.c_str());
    if (found >= 0) return found;

    // The second round starts from the requested name again, dropping both the c[3] rewrite and
    // the c[4] and c[5] changes. Assigning may move the buffer, so c is taken anew.
    copy = szName;
    c = copy.data() + stem;
    int n = 0;
    // Reads at most two digits and stops at the first non-digit. With no digit n stays 0 and the
    // countdown below is skipped.
    for (int at = 6; at < 8 && c[at] >= '0' && c[at] <= '9'; ++at) n = n * 10 + (c[at] - '0');
    // Starts at n - 1 because n itself was covered by the exact search. "ch01050301.jit" has n =
    // 3, so "ch01050201.jit" and then "ch01050101.jit" are tried.
    for (int m = n - 1; m >= 1; --m) {
        c[6] = static_cast<char>('0' + m / 10);
        c[7] = static_cast<char>('0' + m % 10);
        found = FindName(records, kMeshTextureCount, copy.c_str());
        if (found >= 0) return found;
    }
    // Last try: c[6] and c[7] keep what the countdown left, "01" if it ran and the original
    // characters if not. The example above ends with "ch01010101.jit".
    c[4] = '0';
    c[5] = '1';
    return FindName(records, kMeshTextureCount, copy.c_str());
}

// ---- other operations ----

void TextureManager::ReleaseUITexture(int i) {
    if (i < 0 || i >= kUITextureCount) return;
    std::lock_guard lock(SlotLock(Table::kUI, i));
    ReleaseSlot(m_pUITexture[i]);
}

void TextureManager::LoadGuildMark(int n) {
    {
        // The lock is confined to this block because GetUITexture below takes the same mutex, and
        // locking it twice in one thread would hang.
        std::lock_guard lock(SlotLock(Table::kUI, kGuildMarkSlot));
        ReleaseSlot(m_pUITexture[kGuildMarkSlot]);
        TextureNameRecord& record = m_UITextureName[kGuildMarkSlot];
        // Set back to ready so that an earlier failed mark does not keep the new one from loading.
        record.byStatus = kTextureReady;
        // File numbers start at 1 while n starts at 0: n = 0 gives "UI\GuildMarkWorld1.tga", or
        // the .jit name in edition 1.
        std::snprintf(record.szName, sizeof record.szName,
                      g_nEdition == 1 ? "UI\\GuildMarkWorld%d.jit" : "UI\\GuildMarkWorld%d.tga", n + 1);
    }
    // Fetched only for its side effect, so the new mark is loaded now instead of at its first use.
    GetUITexture(kGuildMarkSlot);
}

int TextureManager::ApplyPranFaceOption() {
    if (g_nEdition != 1) return 0;
    std::FILE* f = platform::fs::OpenFile(kPranFaceFile, "r");
    if (f == nullptr) return 0;
    int flag = 0;
    // A file without a readable number keeps the previous setting.
    if (std::fscanf(f, "%d", &flag) == 1) m_nPranFace = flag;
    std::fclose(f);

    AllSlotsLock all(*this);
    // Reading the list again brings back the original names, so a flag that has gone from 1 to
    // another value undoes the rename. It also replaces the status and use time of the other UI
    // records the file covers.
    ReadNameList(kUITextureList, m_UITextureName.get(), kUITextureCount, 0, nullptr);
    for (int i = kPranFaceFirst; i <= kPranFaceLast; ++i) {
        TextureNameRecord& record = m_UITextureName[i];
        // Replaces the first character after the folder part: "UI\abc.jit" becomes "UI\jbc.jit".
        // Names of three characters or fewer have nothing there to replace.
        if (m_nPranFace == 1 && strnlen(record.szName, sizeof record.szName) > 3) record.szName[3] = 'j';
        // Released whether or not the name changed, so the next fetch loads what the record now
        // names. ReleaseSlot is used directly because ReleaseUITexture would lock the slot itself.
        ReleaseSlot(m_pUITexture[i]);
    }
    return 1;
}

void TextureManager::PreloadCharacterTextures() {
    for (int i = 0; i < kMeshTextureCount; ++i) {
        // Locked per slot and not for the whole pass, so fetches from other threads can get in
        // between two loads.
        std::lock_guard lock(SlotLock(Table::kMesh, i));
        TextureNameRecord& record = m_MeshTextureName[i];
        if (!NameContinuesWith(record, 8, "ch0") || record.byStatus == kTextureFailed) continue;
        if (m_pMeshTexture[i] == nullptr) LoadMeshTexture(i);
        record.byStatus = kTextureCharacter;
        // A use time of 0 is a second mark that EvictIdleTextures honours for mesh textures, next
        // to the character status.
        record.dwLastUse = 0;
    }
}

void TextureManager::EvictIdleTextures() {
    // Without a timer Now() is 0, and 0 minus a last use of 5000 wraps to 4294962296, which would
    // make recently used textures look idle.
    if (g_pTimerManager == nullptr) return;
    const uint32_t now = Now();
    for (int i = 0; i < kUITextureCount; ++i) {
        std::lock_guard lock(SlotLock(Table::kUI, i));
        const TextureNameRecord& record = m_UITextureName[i];
        if (m_pUITexture[i] == nullptr || record.byStatus == kTextureLoading ||
            record.byStatus == kTexturePinned)
            continue;
        if (IsIdle(now, record.dwLastUse)) ReleaseSlot(m_pUITexture[i]);
    }
    for (int i = 0; i < kMeshTextureCount; ++i) {
        std::lock_guard lock(SlotLock(Table::kMesh, i));
        TextureNameRecord& record = m_MeshTextureName[i];
        if (m_pMeshTexture[i] == nullptr || record.byStatus == kTextureCharacter ||
            record.byStatus == kTextureLoading || record.dwLastUse == 0)
            continue;
        if (IsIdle(now, record.dwLastUse)) {
            // Back to ready together with the release, so the record matches its empty slot and
            // the next fetch loads it.
            record.byStatus = kTextureReady;
            ReleaseSlot(m_pMeshTexture[i]);
        }
    }
    // The two effect lists share their slots: a texture goes when either of its use times is idle.
    for (const TextureNameRecord* records : {m_EffectTextureName.get(), m_EffectSTextureName.get()}) {
        for (int i = 0; i < kEffectTextureCount; ++i) {
            std::lock_guard lock(SlotLock(Table::kEffect, i));
            if (m_pEffectTexture[i] == nullptr || records[i].byStatus == kTextureLoading) continue;
            if (IsIdle(now, records[i].dwLastUse)) ReleaseSlot(m_pEffectTexture[i]);
        }
    }
}

void TextureManager::EvictIdleTileTextures() {
    if (g_pTimerManager == nullptr) return;
    const uint32_t now = Now();
    // One row per terrain table, so a single loop serves all three. The table number must be the
    // one the fetch uses, or eviction and fetch would lock different mutexes for the same slot.
    struct TileTable {
        Table table;
        TextureNameRecord* records;
        IDirect3DTexture9** slots;
        int count;
    };
    const TileTable tables[] = {
        {Table::kTile, m_TileTextureName.get(), m_pTileTexture.get(), kTileTextureCount},
        {Table::kMTile, m_MTileTextureName.get(), m_pMTileTexture.get(), kTileTextureCount},
        {Table::kTTile, m_TTileTextureName.get(), m_pTTileTexture.get(), kTTileTextureCount},
    };
    for (const TileTable& t : tables) {
        for (int i = 0; i < t.count; ++i) {
            std::lock_guard lock(SlotLock(t.table, i));
            // The status is not changed: a loaded terrain slot has a ready record, so a later
            // fetch loads it again.
            if (t.slots[i] != nullptr && IsIdle(now, t.records[i].dwLastUse)) ReleaseSlot(t.slots[i]);
        }
    }
}

void ReleaseIdleTextures() {
    const bool zone_load_pending = g_pRenderScene != nullptr && g_pRenderScene->ZoneLoadPending();
    if (g_pTextureManager != nullptr && !zone_load_pending) {
        g_pTextureManager->EvictIdleTextures();
        g_pTextureManager->EvictIdleTileTextures();
    }
}

// Besides reporting physical memory this also triggers an idle release, so calling it can free
// textures. The output pointer may be null, and the result is 1 in either case.
int GetTotalMemoryKB(int* pnTotalKB) {
    if (pnTotalKB != nullptr) *pnTotalKB = static_cast<int>(platform::GetTotalPhysicalMemoryKB());
    ReleaseIdleTextures();
    return 1;
}
