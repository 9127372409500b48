// What the character tests stand on: a game clock on a fake tick, a world scene that is the current
// one (its character-facing hooks recorded), item and mount records a test writes (cleared after),
// and characters that record the effects they start and stop.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/timer_manager.h"
#include "data/item_record.h"
#include "data/mount_tables.h"
#include "data/set_item_record.h"
#include "field/core/field_scene.h"
#include "scene/jscene.h"
#include "support/fakes.h"
#include "support/recording_sound_backend.h"
#include "support/temp_folder.h"
#include "support/writers/sound_writers.h"
#include "world/jhuman.h"
#include "world/mesh_manager.h"

namespace human_test {

// The world scene; which ids are team members and how often the own death was handled.
class WorldScene : public JFieldSceneAB {
public:
    WorldScene() { m_nSceneID = kSceneField; }
    int OnControlEvent(int, int) override { return 0; }
    int IsTeamMember(int nCharacterId) override {
        for (int id : team)
            if (id == nCharacterId) return 1;
        return 0;
    }
    int OnOwnDeath() override {
        ++deaths;
        return 0;
    }
    void OnMessageBoxOk() override { confirmed.push_back(MessageBoxPurpose()); }
    std::vector<int> team;
    int deaths = 0;
    // The purposes the message box was confirmed with.
    std::vector<int> confirmed;
};

// A character that writes down the effects it is asked to start and stop.
class Human : public JHuman {
public:
    explicit Human(int nSkinType = kFreeSkinType) : JHuman(nSkinType) {}
    void AddEffect(int nEffectId, int nDuration = 0, int nDelay = 0, float fPlaceX = 0, float fPlaceZ = 0,
                   JHuman* pTarget = nullptr, int bRegisterOnly = 0, float fScale = 1.0f,
                   HumanEffectSlot* pSlot = nullptr, int bPriority = 0, int nScaleMode = 0) override {
        started.push_back(nEffectId);
        if (pSlot != nullptr) slot_starts.push_back(nEffectId);
        JHuman::AddEffect(nEffectId, nDuration, nDelay, fPlaceX, fPlaceZ, pTarget, bRegisterOnly, fScale,
                          pSlot, bPriority, nScaleMode);
    }
    int StopEffectPart(int nEffectId, int nPart) override {
        if (nPart == 0) removed.push_back(nEffectId);
        return 0;
    }
    void StopPoolEffect(int16_t sHandle) override { stopped.push_back(sHandle); }
    void ShowEquipmentEffects(int bShow) override { shown.push_back(bShow); }

    std::vector<int> started;
    std::vector<int> slot_starts;
    std::vector<int> removed;
    std::vector<int> stopped;
    std::vector<int> shown;
};

// The sound manager over a recording backend, with the listed sounds in a program folder of its own.
struct RecordedSound {
    explicit RecordedSound(const std::vector<test_support::SoundListItem>& items) {
        folder.Write("Sound/soundlist.bin", test_support::SoundListFile(items));
        folder.Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({}));
        FModLink link;
        link.now = [] { return GameTime(); };
        link.sound_volume = [] { return 100; };
        sound = std::make_unique<FModManager>(nullptr, link);
        EXPECT_EQ(sound->LoadSoundLists(), 1);
    }
    // Sounds started so far: every start on a channel raises that channel's serial.
    int Plays() const {
        int n = 0;
        for (const auto& channel : backend.channels) n += channel.serial;
        return n;
    }

    test_support::TempProgramFolder folder;
    test_support::RecordingSoundBackend backend;
    std::unique_ptr<FModManager> sound;
};

class HumanWorld : public ::testing::Test {
protected:
    HumanWorld() {
        clock.SetServerTime(100000);
        g_pCurrentScene.store(&scene);
        for (size_t i = 0; i < std::size(kPlayedKinds); ++i) saved_kinds_[i] = g_SkinKinds[kPlayedKinds[i]];
        ListMotions();
    }
    ~HumanWorld() override {
        for (size_t i = 0; i < std::size(kPlayedKinds); ++i) g_SkinKinds[kPlayedKinds[i]] = saved_kinds_[i];
        g_pCurrentScene.store(nullptr);
        scene.m_pMyHuman = nullptr;
        for (int id : items_) std::memset(&g_ItemList[id], 0, sizeof(ItemRecord));
        for (int index : mounts_) std::memset(&g_Mount[index], 0, sizeof(MountRecord));
        for (int id : sets_) std::memset(&g_SetItem[id], 0, sizeof(SetItemRecord));
    }

    DWORD Now() { return static_cast<DWORD>(clock.GetTime()); }
    void Advance(uint32_t ms) {
        tick.Advance(ms);
        clock.Update();
    }
    // An item record for `id`; cleared when the test ends.
    ItemRecord& Item(int id) {
        items_.push_back(id);
        return g_ItemList[id];
    }
    // A mount record at `index` for the mount item `item_id`, whose model gives skin type `skin`.
    MountRecord& Mount(int index, int item_id, int skin) {
        mounts_.push_back(index);
        Item(item_id).sModel = static_cast<int16_t>(skin + 1);
        g_Mount[index].nItemId = item_id;
        return g_Mount[index];
    }
    SetItemRecord& Set(int id) {
        sets_.push_back(id);
        return g_SetItem[id];
    }
    // A model plays only the motions its skin kind lists: the characters' kinds (3, the companion
    // form 90, the mount 120) and the attached figure's (7) list every motion, ten frames each. A
    // new mesh store clears the kinds, so a test that makes one lists them again.
    static void ListMotions() {
        for (int skin : kPlayedKinds) {
            SkinKind& kind = g_SkinKinds[skin];
            kind.nAniCount = kMaxAnimations;
            for (uint32_t& frames : kind.dwFrameCount) frames = 10;
        }
    }
    // A character built at once with skin type `skin` (ids below 2048 are players).
    static void Build(JHuman& human, int skin, int id = 5) {
        human.m_nId = id;
        human.m_sSkinType = static_cast<int16_t>(skin);
        ASSERT_EQ(human.BuildModel(), 1);
        ASSERT_NE(human.ReadyModel(), nullptr);
    }

    test_support::FakeClock tick{5000};
    TimerManager clock;
    WorldScene scene;

private:
    static constexpr int kPlayedKinds[] = {3, 7, 90, 120};
    SkinKind saved_kinds_[std::size(kPlayedKinds)];
    std::vector<int> items_;
    std::vector<int> mounts_;
    std::vector<int> sets_;
};

}  // namespace human_test
