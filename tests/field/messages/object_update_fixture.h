// The spawn fixture's world (real characters' array, zones around (256, 256), own character 5 at
// (300, 300), text n reading "T<n>", the scripted peer reading what the client sends), with a
// floating-text pool and the glyph image it draws from, and a world that records what the update
// handlers ask of the movement, combat, Pran and window code they do not own.
#pragma once

#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

#include "base/game_clock.h"
#include "data/skill_record.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "render/texture_manager.h"
#include "spawn_fixture.h"
#include "support/writers/world_message_writers.h"
#include "ui/smessage_panel.h"

namespace field_messages_test {

struct MoveOrder {
    float x, z;
    int kind;
};
struct HitOrder {
    JHuman* attacker;
    JHuman* target;
    int flag;
};

class UpdateWorld : public SpawnWorld {
public:
    void MovePlayerTo(float x, float z, int nMoveKind) override { moves.push_back({x, z, nMoveKind}); }
    void StopMovement() override { ++stops; }
    void RequestEntityInfo(int nId, int nKind) override { requests.push_back({nId, nKind}); }
    int QueueActionResult(char* pMsg) override {
        uint32_t delay = 0;
        std::memcpy(&delay, pMsg + 24, sizeof(delay));
        offered_delays.push_back(delay);
        return real_queue ? JFieldScene::QueueActionResult(pMsg) : queue_takes;
    }
    void ApplyActionResult(char* pMsg, int nDelayed) override {
        uint16_t size = 0;
        std::memcpy(&size, pMsg, sizeof(size));
        applied.push_back({size, nDelayed});
        uint32_t stamp = 0;
        std::memcpy(&stamp, pMsg + 8, sizeof(stamp));
        applied_stamps.push_back(stamp);
    }
    int QueueHitDamage(JHuman* pAttacker, JHuman* pTarget, int, int, int, short, BYTE, int nFlag,
                       BYTE) override {
        hits.push_back({pAttacker, pTarget, nFlag});
        return 0;
    }
    void SetAttachedPartsMotion(JHuman*, int nMotion) override { parts_motions.push_back(nMotion); }
    void OnItemUseResult(JHuman* pHuman, int nValue) override { item_results.push_back({pHuman, nValue}); }
    void RefreshPranHpMp() override { ++pran_bars; }
    void RefreshHpMpText() override { ++hp_texts; }

    std::vector<MoveOrder> moves;
    int stops = 0;
    std::vector<std::array<int, 2>> requests;
    // The scene's own delayed queue, or a stand-in that takes a result when `queue_takes` is 1.
    bool real_queue = false;
    int queue_takes = 0;
    std::vector<uint32_t> offered_delays;
    // Size and delayed flag of each result applied, and its head's time stamp.
    std::vector<std::array<int, 2>> applied;
    std::vector<uint32_t> applied_stamps;
    std::vector<HitOrder> hits;
    std::vector<int> parts_motions;
    std::vector<std::pair<JHuman*, int>> item_results;
    int pran_bars = 0;
    int hp_texts = 0;
};

class UpdateTest : public SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        update = dynamic_cast<UpdateWorld*>(world);
        ASSERT_NE(update, nullptr);
        update->m_pFloatingTexts = new JFont3Manager;
        // The glyph image of the floating texts: 17 frames.
        TextureSet& glyphs = store->m_TextureSets[kJFont3GlyphSet];
        glyphs.nFrameCount = 17;
        glyphs.pFrames = std::make_unique<TextureSetFrame[]>(17);
        // Panels of image 0 show four frames.
        TextureSet& panels = store->m_TextureSets[0];
        panels.nFrameCount = 4;
        panels.pFrames = std::make_unique<TextureSetFrame[]>(4);
    }
    void TearDown() override {
        std::memset(g_SkillData, 0, sizeof(g_SkillData));
        g_nHealEffect = 0;
        g_bSeated = 0;
        SpawnTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return SpawnTest::MakeScene(state);
        auto* scene = new UpdateWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }

    // A character spawned near the own one (the own character at (300, 300), its first spawn
    // keeping the game clock where it is).
    JHuman* SpawnNear(uint16_t id) {
        test_support::SpawnFields fields = id == kOwnId ? Own() : Near(id);
        fields.time = GameTime();
        Spawn(fields);
        return Find(id);
    }
    // The active floating texts, in pool order.
    std::vector<const JFont3*> FloatingTexts() const {
        std::vector<const JFont3*> texts;
        for (int i = 0; i < kJFont3PoolSize; ++i) {
            const JFont3& text = update->m_pFloatingTexts->m_pFonts[i];
            if (text.bActive != 0) texts.push_back(&text);
        }
        return texts;
    }
    static std::vector<int> Digits(const JFont3& text) {
        std::vector<int> digits;
        for (int i = 0; i < text.nGlyphCount; ++i) digits.push_back(text.aGlyphs[i].nFrame);
        return digits;
    }
    static SkillRecord& Skill(int id) { return g_SkillData[id]; }
    std::string Notice() { return world->m_pNoticePanel->m_pPlainRows[0]->GetText(); }

    UpdateWorld* update = nullptr;
};

}  // namespace field_messages_test
