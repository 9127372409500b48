// The effect store's table readers. Every table is zero-filled first; a reader reads at most its
// table's size, and a shorter file leaves the rest zero, except the three tables that must have
// their exact size (contain records, effect definitions, set-item effects).
#include <cstring>
#include <string_view>

#include "base/log.h"
#include "data/table_file.h"
#include "effect/effect_manager.h"
#include "platform/fs/path_resolver.h"

namespace {

using table_io::Clear;

// Reads a table whose file may be shorter; 1 when the file opened.
template <typename T>
int ReadTable(std::string_view path, T& table, const char* szError = nullptr) {
    if (table_io::ReadTable(path, table, Clear::kYes)) return 1;
    if (szError != nullptr) DebugTrace("%s", szError);
    return 0;
}

// Reads a table whose file must have exactly the table's size; the table stays zero otherwise.
template <typename T>
int ReadExactTable(std::string_view path, T& table, const char* szMissing, const char* szSize) {
    std::memset(&table, 0, sizeof(T));
    table_io::TableFile file(path);
    if (!file.IsOpen()) {
        if (szMissing != nullptr) DebugTrace("%s", szMissing);
        return 0;
    }
    if (file.Size() != static_cast<int64_t>(sizeof(T))) {
        DebugTrace("%s", szSize);
        return 0;
    }
    if (file.Read(&table, sizeof(T)) != sizeof(T)) {
        std::memset(&table, 0, sizeof(T));
        return 0;
    }
    return 1;
}

// The tables the loading cannot go on without say which one failed.
int Required(int read, const char* path) {
    if (!read)
        ReportFatal("%s: %s, the effect tables failed and the loading ends", path, FileFailureWords(path));
    return read;
}

template <typename T>
int RequiredTable(const char* path, T& table, const char* szError = nullptr) {
    return Required(ReadTable(path, table, szError), path);
}

}  // namespace

void EffectManager::LoadConstructorTables() {
    EffectTables& t = *m_pTables;
    ReadTable("Effect/WeaponEff.bin", t.WeaponGlowColour);
    ReadTable("Effect/WeaponEff2.bin", t.WeaponGlowEffect);
    ReadTable("UI\\SetColor.bin", t.PartColour);
    ReadExactTable("Effect/SetitemEffect.bin", t.SetItemEffect, nullptr,
                   "Cannot Init SetitemEffect : Size Error \r\n");
}

int EffectManager::LoadSwing() {
    return RequiredTable("Effect\\Swing.bin", m_pTables->Swing);
}

int EffectManager::LoadBillEffect() {
    return RequiredTable("Effect\\BillEffect.bin", m_pTables->BillEffect, "Error Init BillBoard Effect \n");
}

int EffectManager::LoadPartEffect() {
    return RequiredTable("Effect\\PartEffect.bin", m_pTables->PartEffect, "Error Init Particle Effect \n");
}

int EffectManager::LoadMeshEffect() {
    return RequiredTable("Effect\\MeshEffects.bin", m_pTables->MeshEffect, "Error Init Mesh Effect \n");
}

int EffectManager::LoadSkinEffect() {
    return RequiredTable("Effect\\SkinEffect.bin", m_pTables->SkinEffect, "Error Init Skin Effect \n");
}

int EffectManager::LoadTailEffect() {
    return RequiredTable("Effect\\TailEffect.bin", m_pTables->TailEffect, "Error Init Tail Effect \n");
}

int EffectManager::LoadDecalEffect() {
    return RequiredTable("Effect\\DecalEffect.bin", m_pTables->DecalEffect, "Error Init Decal Effect \n");
}

int EffectManager::LoadContainEffect() {
    constexpr const char* kPath = "Effect\\ContainEffect.bin";
    return Required(ReadExactTable(kPath, m_pTables->ContainEffect, "Error Init Container Effect \n",
                                   "Cannot Init ContainEffect : Size Error \r\n"),
                    kPath);
}

int EffectManager::LoadSkillEffect() {
    EffectDefinition(&definitions)[kSkillEffectCount] = m_pTables->SkillEffect;
    constexpr const char* kPath = "Effect\\SkillEffect.bin";
    const int read = ReadExactTable(kPath, definitions, "Error Init Skill Effect \n",
                                    "Cannot read SkillEffect file : Size Error \r\n");
    // A definition without data attaches nowhere.
    if (!read) {
        for (EffectDefinition& d : definitions) {
            for (int i = 0; i < kEffectParts; ++i)
                d.byAttachPoint[i] = d.bySecondAttachPoint[i] = kAttachNone;
        }
    }
    return Required(read, kPath);
}

int EffectManager::LoadMobEffect() {
    return ReadTable("Effect\\MobEffect.bin", m_pTables->MobEffect);
}

int EffectManager::LoadEffects() {
    return ReadTable("Effect\\Effects.bin", m_pTables->Effects);
}
