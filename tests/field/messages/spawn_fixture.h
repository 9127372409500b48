// The world scene entered through the scene manager with its real characters' array, the nine
// zones around (256, 256) loaded, the own character 5 at (300, 300), a text table whose text n
// reads "T<n>", and a game connection to a scripted peer that reads what the client sends. The
// scene records what the spawn and removal ask of the windows, buffs and camera it does not own.
#pragma once

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/msg_header.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "effect/effect_manager.h"
#include "environment/jground.h"
#include "field/core/field_core_fixture.h"
#include "field/core/field_scene.h"
#include "field/messages/spawn_messages.h"
#include "frame/object_manager.h"
#include "support/packet_sink.h"
#include "support/writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol_container.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"

namespace field_messages_test {

// The real array, full on request.
class SpawnHumans : public JHumanContainer {
public:
    int FindFreeSlot(float x, float z) override { return full ? -1 : JHumanContainer::FindFreeSlot(x, z); }
    bool full = false;
};

class SpawnWorld : public JFieldScene {
public:
    int GetSpawnPriority(const MSG_SpawnObject&) override { return priority; }
    int CheckMoveLand(float, float) override { return region; }
    bool CharacterLoaderRunning() override { return loader_running; }
    // Records every buff record and applies it as the scene does.
    void ApplyBuffRecord(char* pRecord, int bNew) override {
        buff_records.emplace_back(pRecord, pRecord + 372);
        buff_new.push_back(bNew);
        JFieldScene::ApplyBuffRecord(pRecord, bNew);
    }
    void RefreshPartyRowColours() override { ++party_rows; }
    void RefreshTimeTexts() override { ++time_texts; }
    void SetPranPortraitImages(int nImage, int nItem, int nValue) override {
        portraits.push_back({nImage, nItem, nValue});
    }

    int priority = 1;
    int region = 0;
    bool loader_running = false;
    std::vector<std::vector<char>> buff_records;
    std::vector<int> buff_new;
    int party_rows = 0;
    int time_texts = 0;
    std::vector<std::array<int, 3>> portraits;
};

class SpawnTest : public field_core_test::FieldCoreTest {
protected:
    static constexpr uint16_t kOwnId = 5;

    void SetUp() override {
        FieldCoreTest::SetUp();
        for (int n = 0; n < kStrDefCount; ++n) std::snprintf(StrDefTable[n], kStrDefLength, "T%d", n);
        OwnCharacterId = kOwnId;
        CurrentChannelIndex = 0;
        world = dynamic_cast<SpawnWorld*>(&Enter());
        ASSERT_NE(world, nullptr);
        humans = dynamic_cast<SpawnHumans*>(world->m_pHumanContainer);
        ASSERT_NE(humans, nullptr);
        ASSERT_NE(world->m_pMyHuman, nullptr);
        own = world->m_pMyHuman;
        own->m_nId = kOwnId;
        own->SetPositionNow(300, 300);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (world->m_pGround[r][c] == nullptr) world->m_pGround[r][c] = new JGround;
                world->m_pGround[r][c]->m_nZoneX = c;
                world->m_pGround[r][c]->m_nZoneZ = r;
            }
        }
        if (g_pMeshManager != nullptr) g_pMeshManager->ClearSpawnRecords();
        sink = std::make_unique<test_support::PacketSink>(app);
        ASSERT_TRUE(sink->Connected());
    }
    void TearDown() override {
        sink.reset();
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_szNationName, 0, sizeof(g_szNationName));
        g_bBattleRunning = 0;
        g_nEdition = 0;
        g_sOwnFaction = 0;
        CurrentChannelIndex = 0;
        FieldCoreTest::TearDown();
    }
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return FieldCoreTest::MakeScene(state);
        auto* scene = new SpawnWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }

    // The message as the road hands it to the scene: a zeroed 20000-byte copy.
    int Deliver(const std::vector<uint8_t>& bytes) {
        buffer.fill(0);
        std::memcpy(buffer.data(), bytes.data(), std::min(bytes.size(), buffer.size()));
        uint16_t type = 0;
        std::memcpy(&type, bytes.data() + 6, sizeof(type));
        return app.m_pObjectManager->DispatchPacket(type, buffer.data());
    }
    void Spawn(const test_support::SpawnFields& fields) { Deliver(test_support::SpawnObjectMessage(fields)); }
    void Remove(uint16_t id, int32_t kind) { Deliver(test_support::RemoveObjectMessage(id, kind)); }
    // A character near the own one.
    static test_support::SpawnFields Near(uint16_t id) {
        test_support::SpawnFields fields;
        fields.id = id;
        fields.x = 310;
        fields.z = 320;
        fields.items[0] = 11;
        return fields;
    }
    // The own character's spawn at (300, 300).
    static test_support::SpawnFields Own() {
        test_support::SpawnFields fields = Near(kOwnId);
        fields.x = fields.z = 300;
        return fields;
    }
    JHuman* Find(int id) { return world->FindHumanById(id); }
    template <typename T>
    T* AddControl(T* control, int id) {
        control->m_nId = id;
        world->m_pControlContainer->AddControl(control);
        return control;
    }
    static SPanel* NewPanel() { return new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0); }
    static SText* NewText() { return new SText(0, "", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0); }
    // The types the client sent since the last call.
    std::vector<uint16_t> SentTypes() {
        std::vector<uint16_t> types;
        for (const test_support::PeerFrame& frame : sink->Drain()) types.push_back(frame.type);
        return types;
    }
    static bool HasEffect(const JHuman& human, int id) {
        for (const HumanEffectSlot& slot : human.m_EffectSlots) {
            if (slot.nEffectId == id && slot.dwStartTime != 0) return true;
        }
        return false;
    }

    SpawnWorld* world = nullptr;
    SpawnHumans* humans = nullptr;
    JHuman* own = nullptr;
    std::unique_ptr<test_support::PacketSink> sink;
    std::array<char, MAX_MESSAGE_SIZE> buffer{};
};

}  // namespace field_messages_test
