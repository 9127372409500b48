// The small-message world (own character 5 at (300, 300), text n reading "T<n>", sounds, the
// system list, a game clock the test sets) for the zone event's messages: the effects started at
// places of the world recorded as (effect, x, z), a stance table of the test's own, and the event
// tables ("UI\ETS*.bin") written by the test and read by their loaders.
#pragma once

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/table_readers.h"
#include "data/ui_tables.h"
#include "platform/system/system.h"
#include "render/texture_manager.h"
#include "small_message_fixture.h"
#include "support/writers/message_writers.h"
#include "ui/sprogress_bar.h"

namespace field_messages_test {

// The default comparison matches the floats exactly, so it suits effects placed at a known point
// such as (575, 300, 300); scattered ones have to be checked against a range.
struct PlacedEffect {
    uint32_t effect;
    float x;
    float z;
    bool operator==(const PlacedEffect&) const = default;
};

// Effects and cast stops are only recorded, while the slot list and buff icon calls are noted
// first and then passed to JFieldScene, so a test can check their real results as well.
class EventWorld : public SmallWorld {
public:
    // Both lists grow together: start_times[i] belongs to placed[i]. A test that clears only one
    // of them loses that pairing.
    void PlayEffectAt(EffectPlacement placement) override {
        placed.push_back({placement.dwEffect, placement.x, placement.z});
        start_times.push_back(placement.dwStartTime);
    }
    const int16_t* StanceEffects(int nStance) const override {
        return nStance == 3 ? stance3 : JFieldScene::StanceEffects(nStance);
    }
    void StopSkillCast(int bSend) override {
        calls.push_back("StopSkillCast(" + std::to_string(bSend) + ")");
    }
    void RefreshSlotList25(int nMode) override {
        calls.push_back("RefreshSlotList25(" + std::to_string(nMode) + ")");
        JFieldScene::RefreshSlotList25(nMode);
    }
    void LayoutBuffIcons() override {
        calls.push_back("LayoutBuffIcons()");
        JFieldScene::LayoutBuffIcons();
    }

    std::vector<PlacedEffect> placed;
    std::vector<DWORD> start_times;
    // Entries left out are zero, so stance 3 has non-zero entries at indexes 0, 1 and 4 only.
    int16_t stance3[kStanceEffectCount] = {901, 902, 0, 0, 905};
};

class EventTest : public SmallMessageTest {
protected:
    void SetUp() override {
        SmallMessageTest::SetUp();
        // The cast relies on MakeScene below having supplied the world, so it must follow the base
        // SetUp. If the assertion fails, the set-up ends and the test body is not run.
        event = dynamic_cast<EventWorld*>(world);
        ASSERT_NE(event, nullptr);
        // Panels of image 0 show ten frames.
        TextureSet& panels = store->m_TextureSets[0];
        panels.nFrameCount = 10;
        panels.pFrames = std::make_unique<TextureSetFrame[]>(10);
    }
    void TearDown() override {
        // The event tables are global and a test's loaders fill them; without clearing, its texts
        // and marker types would still be there for the next test. The generator is reseeded
        // because tests set their own seed.
        std::memset(g_ETSMsg, 0, sizeof(g_ETSMsg));
        std::memset(g_ETSSetting, 0, sizeof(g_ETSSetting));
        std::memset(g_ETSSCMsg, 0, sizeof(g_ETSSCMsg));
        std::memset(g_ETSStage2Obj, 0, sizeof(g_ETSStage2Obj));
        platform::SRand(1);
        SmallMessageTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return SmallMessageTest::MakeScene(state);
        auto* scene = new EventWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }

    // One record of "UI\ETSMsg.bin": colour, delay in seconds, stage, two texts.
    struct StageRecord {
        uint32_t colour;
        int16_t delay;
        int8_t stage;
        std::string first, second;
    };
    // The buffers hold nine records of 200 bytes and five titles of 256 bytes, and callers must
    // stay within that. Texts are copied without a terminator and end at the zero fill, which
    // leaves 95 characters for either text of a record and 63 for a title.
    void WriteStageTables(const std::vector<StageRecord>& records, const std::vector<std::string>& titles) {
        std::vector<uint8_t> msg(1800), setting(1280);
        for (size_t i = 0; i < records.size(); ++i) {
            uint8_t* at = msg.data() + 200 * i;
            std::memcpy(at, &records[i].colour, 4);
            std::memcpy(at + 4, &records[i].delay, 2);
            at[6] = static_cast<uint8_t>(records[i].stage);
            std::memcpy(at + 8, records[i].first.data(), records[i].first.size());
            std::memcpy(at + 104, records[i].second.data(), records[i].second.size());
        }
        for (size_t s = 0; s < titles.size(); ++s) {
            uint8_t* at = setting.data() + 256 * s;
            const std::string texts[3] = {titles[s], titles[s] + "-a", titles[s] + "-b"};
            std::memcpy(at, texts[0].data(), texts[0].size());
            std::memcpy(at + 64, texts[1].data(), texts[1].size());
            std::memcpy(at + 160, texts[2].data(), texts[2].size());
        }
        Write("UI/ETSMsg.bin", msg);
        Write("UI/ETSSetting.bin", setting);
        // Loading at once puts the written files into the global tables. A failed ASSERT leaves
        // only this helper, and the test goes on.
        ASSERT_EQ(BASE_LoadETSMsg(), 1);
        ASSERT_EQ(BASE_LoadETSSetting(), 1);
    }
    // "UI\ETSStage2Obj.bin" with (half side, seconds) for the marker types 1, 2, ...
    void WriteMarkerTable(const std::vector<std::pair<int8_t, uint8_t>>& types) {
        // Two bytes per type, with pair t describing marker type t + 1: the second pair, for type
        // 2, sits at bytes 2 and 3.
        std::vector<uint8_t> table(700);
        for (size_t t = 0; t < types.size(); ++t) {
            table[2 * t] = static_cast<uint8_t>(types[t].first);
            table[2 * t + 1] = types[t].second;
        }
        Write("UI/ETSStage2Obj.bin", table);
        ASSERT_EQ(BASE_LoadETSStage2Obj(), 1);
    }
    // "UI\ETSSCMsg.bin" rows of (lowest level, highest level, length, name).
    void WriteLevelTable(const std::vector<std::tuple<uint8_t, uint8_t, int16_t, std::string>>& rows) {
        // Six rows of 64 bytes; the name starts at byte 4 and so has room for 59 characters before
        // its terminator.
        std::vector<uint8_t> table(384);
        for (size_t r = 0; r < rows.size(); ++r) {
            uint8_t* at = table.data() + 64 * r;
            at[0] = std::get<0>(rows[r]);
            at[1] = std::get<1>(rows[r]);
            const int16_t length = std::get<2>(rows[r]);
            std::memcpy(at + 2, &length, 2);
            const std::string& name = std::get<3>(rows[r]);
            std::memcpy(at + 4, name.data(), name.size());
        }
        Write("UI/ETSSCMsg.bin", table);
        ASSERT_EQ(BASE_LoadETSSCMsg(), 1);
    }

    static std::vector<uint8_t> Msg(uint16_t type, std::vector<int32_t> values = {}, uint16_t sender = 0) {
        return test_support::Int32Message(type, values, sender);
    }
    // The type of value sets how many bytes are written, which is why callers pass uint8_t{0} or
    // int16_t{4001} rather than a plain number.
    template <typename T>
    static std::vector<uint8_t> At(std::vector<uint8_t> m, size_t offset, T value) {
        return test_support::Patched(std::move(m), offset, value);
    }
    SPanel* Panel(int id, bool shown = false) {
        SPanel* panel = AddControl(NewPanel(), id);
        panel->Show(shown ? 1 : 0);
        return panel;
    }
    int Frame(int id) { return dynamic_cast<SPanel*>(world->ControlById(id))->m_Sprite.nFrame; }

    EventWorld* event = nullptr;
};

}  // namespace field_messages_test
