// The in-game scene's readers of its memo file and of the three description tables: every read
// stops at the record's size, texts end within their fields and floats that are not finite read
// as 0, whatever the file holds.
#include "field/windows/interface_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "field/core/field_scene_b.h"
#include "platform/fs/path_resolver.h"

namespace {

// The built-in area of map key 40.
constexpr uint8_t kBuiltInAreaKey = 40;
constexpr AreaBox kBuiltInArea = {2110, 3619, 2112, 3676};

// One file read block after block, each block as much as the file still holds.
class BlockFile {
public:
    explicit BlockFile(std::string_view path) : file_(platform::fs::OpenFile(path, "rb")) {}
    ~BlockFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    size_t Read(void* out, size_t size) { return file_ != nullptr ? std::fread(out, 1, size, file_) : 0; }

private:
    std::FILE* file_;
};

// Texts of fixed fields end inside them.
template <size_t N, size_t M>
void TerminateTexts(char (&texts)[N][M]) {
    for (auto& text : texts) text[M - 1] = '\0';
}

}  // namespace

long ReadFileStart(std::string_view path, void* out, size_t size) {
    BlockFile file(path);
    if (!file.IsOpen()) return -1;
    return static_cast<long>(file.Read(out, size));
}

void ClearNonFinite(float* pValues, size_t nCount) {
    for (size_t i = 0; i < nCount; ++i) {
        if (!std::isfinite(pValues[i])) pValues[i] = 0;
    }
}

void JFieldSceneAB::LoadMemo() {
    std::memset(m_Memos, 0, sizeof(m_Memos));
    if (ReadFileStart(kMemoFileName, m_Memos, sizeof(m_Memos)) <= 0) return;
    for (MapMemo& memo : m_Memos) {
        for (char* line : memo.szLines) line[kMemoLineSize - 1] = '\0';
    }
}

void JFieldSceneAB::LoadDungeonTable() {
    std::memset(m_szDungeonNames, 0, sizeof(m_szDungeonNames));
    std::memset(m_szDungeonTexts, 0, sizeof(m_szDungeonTexts));
    BlockFile file(kDungeonFile);
    if (!file.IsOpen()) return;
    file.Read(m_szDungeonNames, sizeof(m_szDungeonNames));
    file.Read(m_szDungeonTexts, sizeof(m_szDungeonTexts));
    TerminateTexts(m_szDungeonNames);
    TerminateTexts(m_szDungeonTexts);
}

void JFieldSceneB::LoadDevirDesc() {
    std::memset(m_szDevirNames, 0, sizeof(m_szDevirNames));
    std::memset(m_szDevirTexts, 0, sizeof(m_szDevirTexts));
    std::memset(m_DevirSpotPos, 0, sizeof(m_DevirSpotPos));
    std::memset(m_nDevirSpotEffectId, 0, sizeof(m_nDevirSpotEffectId));
    std::memset(m_DevirSpotEffects, 0xFF, sizeof(m_DevirSpotEffects));
    std::memset(m_nDevirSpotState, 0, sizeof(m_nDevirSpotState));
    BlockFile file(kDevirDescFile);
    if (!file.IsOpen()) return;
    file.Read(m_szDevirNames, sizeof(m_szDevirNames));
    file.Read(m_szDevirTexts, sizeof(m_szDevirTexts));
    file.Read(m_DevirSpotPos, sizeof(m_DevirSpotPos));
    file.Read(m_nDevirSpotEffectId, sizeof(m_nDevirSpotEffectId));
    TerminateTexts(m_szDevirNames);
    TerminateTexts(m_szDevirTexts);
    ClearNonFinite(&m_DevirSpotPos[0][0], sizeof(m_DevirSpotPos) / sizeof(float));
}

int JFieldSceneB::LoadBFCamPos() {
    std::memset(m_BFCamRecords, 0, sizeof(m_BFCamRecords));
    m_AreaBoxes[kBuiltInAreaKey] = kBuiltInArea;
    if (ReadFileStart(kBFCamPosFile, m_BFCamRecords, sizeof(m_BFCamRecords)) < 0) return 0;
    for (BFCamRecord& record : m_BFCamRecords) {
        for (BFCamPoint& point : record.Points) {
            ClearNonFinite(point.fPosition, 3);
            ClearNonFinite(point.fValues, 2);
        }
        ClearNonFinite(record.fDefaultPoint, 3);
        ClearNonFinite(record.fDefaultValues, 2);
    }
    return 1;
}
