// Stand-ins for the character's own operations that the character container and the effect pool
// call, until the character's work builds them: construction of the labels and marks, the two-step
// model load without a model, and stopping the effects of the handle tables. The code that builds
// the character replaces these definitions and deletes this file.
#include "data/item_record.h"
#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "world/jhuman.h"

namespace {

constexpr int16_t kLabelWidth = 110;
constexpr int16_t kLabelHeight = 16;
constexpr int kLabelStyle = 9;

}  // namespace

JHuman::JHuman()
    : m_NameLabel(-1, nullptr, 0x88FFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, 0x88000000, kLabelStyle, 0),
      m_GuildLabel(-1, nullptr, 0xAAFFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, 0x88000000, kLabelStyle, 0),
      m_TitleLabel(-1, nullptr, 0x88FFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, 0x88000000, kLabelStyle, 0),
      m_BalloonLines{
          {-1, nullptr, 0xFFFFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, 0x88000000, kLabelStyle, 0},
          {-1, nullptr, 0xFFFFFFFF, 0, 0, kLabelWidth, kLabelHeight, 1, 0x88000000, kLabelStyle, 0}} {
    m_nType = kCharacterType;
    for (auto& point : m_sEffectHandles) {
        for (int16_t& handle : point) handle = -1;
    }
    for (auto& point : m_sSecondEffectHandles) {
        for (int16_t& handle : point) handle = -1;
    }
    m_RadarMark.Init(14, 187, 0, 0, 15, 15, 0xFFFFFFFF);
    m_RadarMark.nFrame = 1;
    m_HpBar.Init(6, 9, 0, 0, 0, 22, 0xAAFF2200);
    m_GuildMarkSprite.Init(6, 84, 0, 0, 20, 20, 0xFFFFFFFF);
    m_RedMark.Init(6, 116, 0, 0, 23, 19, 0xFFFF0000);
    m_NationMark.Init(6, 254, 0, 0, 32, 22, 0xFFFFFFFF);
    m_OwnerMark.Init(6, 609, 0, 0, 32, 32, 0xFFFFFFFF);
}

int JHuman::Update(DWORD) {
    if (m_cLoadState == 1 && m_sSkinType >= 0) {
        m_cLoadState = 0;
        m_bShown = 1;
    }
    return 1;
}

void JHuman::FinishModelLoad() {
    if (m_sSkinType != -2 || m_cLoadState != 2) return;
    m_cLoadState = 1;
    // The body's skin type is its row 0 item's model index minus 1 (0 without one).
    const ItemRecord* body = m_sEquip[0] > 0 ? game_tables::FindItem(m_sEquip[0]) : nullptr;
    const int skin = body != nullptr ? body->sModel - 1 : 0;
    m_bShown = 0;
    m_sSkinType = static_cast<int16_t>(skin >= 0 && skin < 160 ? skin : 0);
}

void JHuman::ResetEffects() {
    EffectManager* effects = g_pEffectManager;
    for (int point = 0; point < kHumanEffectPoints; ++point) {
        for (int16_t& handle : m_sEffectHandles[point]) {
            const int16_t held = handle;
            handle = -1;
            if (effects != nullptr && held > 0) EffectManager::StopEffect(effects->GetEffect(held));
        }
        for (int16_t& handle : m_sSecondEffectHandles[point]) {
            const int16_t held = handle;
            handle = -1;
            if (effects != nullptr && held > 0) EffectManager::StopEffect(effects->GetEffect(held));
        }
    }
}

uint32_t JHuman::GetNameColor() const {
    switch (m_byNameState) {
        case 3:
            return 0xFFFF8888;
        case 4:
            return 0xFF000000;
        case 1:
        case 2:
            return 0xFFAA8866;
        default:
            return 0xFFFFFFFF;
    }
}
