// The item fixture's world (own character 5 at (300, 300), text n reading "T<n>", the scripted peer
// reading what the client sends) for the quest, result, prompt and small-value handlers: the system
// list 8221, a sound manager with the sounds these handlers play, scripted clocks, and the seams of
// the windows they do not own recorded as "Name(arguments)" lines. With `route_results` set the
// three item result displays are recorded instead of drawn.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/timer_manager.h"
#include "item_fixture.h"
#include "support/fakes.h"
#include "support/recording_sound_backend.h"
#include "support/writers/sound_writers.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"

namespace field_messages_test {

// Stands in for the field scene so that a test can deliver a server message and read back what the
// handler did. The overrides append to the inherited `calls` log, which tests empty through
// `items->TakeCalls()`. SmallMessageTest gets this scene into the base fixture through MakeScene,
// then adds the system list and a sound manager fed from files it writes itself. Base set-up has
// to run first, because `world` and the timer manager come from it. Tests then move the clock,
// deliver messages and compare rows, voices, sent frames and recorded calls.
class SmallWorld : public ItemWorld {
public:
    int UpdateNaviMarker() override {
        calls.push_back("UpdateNaviMarker()");
        return 0;
    }
    void RefreshQuestList(int n) override { calls.push_back("RefreshQuestList(" + std::to_string(n) + ")"); }
    void OnOptionChangeResultA(char*) override { calls.push_back("OptionChangeA"); }
    void OnOptionChangeResultB(char*) override { calls.push_back("OptionChangeB"); }
    void OnOptionChangeResultC(char*) override { calls.push_back("OptionChangeC"); }
    void OnOptionChangeResultD(char*) override { calls.push_back("OptionChangeD"); }
    void OnOptionChangeResultE(char*) override { calls.push_back("OptionChangeE"); }
    void OnOptionChangeResultF(char*) override { calls.push_back("OptionChangeF"); }
    void OnOptionChangeResultG(char*) override { calls.push_back("OptionChangeG"); }
    void OnOptionChangeResultH(char*) override { calls.push_back("OptionChangeH"); }
    void OnItemRequestResult(char*) override { calls.push_back("ItemRequestResult"); }
    // The fallback names JFieldScene, so it runs the real handler directly and passes over any
    // version in ItemWorld. The recorded line is the bare name, without parentheses or the
    // message.
    void OnItemResultNotice(char* p) override {
        if (!Routed("ItemResultNotice")) JFieldScene::OnItemResultNotice(p);
    }
    void OnItemResultOffer(char* p) override {
        if (!Routed("ItemResultOffer")) JFieldScene::OnItemResultOffer(p);
    }
    void OnItemResultWindow(char* p) override {
        if (!Routed("ItemResultWindow")) JFieldScene::OnItemResultWindow(p);
    }
    void SetStatusPanelType(int n) override {
        calls.push_back("SetStatusPanelType(" + std::to_string(n) + ")");
    }
    void SetStatusPanelNumbers(int a, int b, int c, int d, int e) override {
        calls.push_back("SetStatusPanelNumbers(" + Join({a, b, c, d, e}) + ")");
    }
    void SetProgressValues(int a, int b, int c, int d, int e) override {
        calls.push_back("SetProgressValues(" + Join({a, b, c, d, e}) + ")");
    }
    void ShowServerPanel(int n) override { calls.push_back("ShowServerPanel(" + std::to_string(n) + ")"); }
    // Reports success without opening a window, so the calling code carries on as if the window
    // were there.
    int OpenBattleRoomWindow() override {
        calls.push_back("OpenBattleRoomWindow()");
        return 1;
    }
    void RefreshDungeonTimeList() override { calls.push_back("RefreshDungeonTimeList()"); }
    int OnEscapeKey() override {
        calls.push_back("OnEscapeKey()");
        return 1;
    }

    bool route_results = false;

private:
    // The separator goes in front of a value once the string has content, so {1, 2, 3} gives "1,
    // 2, 3" and an empty list gives an empty string.
    static std::string Join(std::initializer_list<int> values) {
        std::string s;
        for (int v : values) s += (s.empty() ? "" : ", ") + std::to_string(v);
        return s;
    }
    // The result tells the caller whether the call was recorded and the real display must be
    // skipped.
    bool Routed(const char* szName) {
        if (route_results) calls.push_back(szName);
        return route_results;
    }
};

class SmallMessageTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        // The base set-up has built the scene through MakeScene by now. The cast yields null if
        // that scene is of another type, and the assertion then ends the set-up before `small` is
        // used.
        small = dynamic_cast<SmallWorld*>(world);
        ASSERT_NE(small, nullptr);
        system_list = AddControl(new SListBox(-1, 128, 5, 0, 0, 330, 100, 0, 6, 0, 0, 0, -1, -1), 8221);
        world->m_pSystemMessageList = system_list;
        std::vector<test_support::SoundListItem> sounds;
        // Id 5 becomes the entry "Sound\s5.wav". Both list files must be written before
        // LoadSoundLists runs below.
        for (int id : kSounds) sounds.push_back({id, "Sound\\s" + std::to_string(id) + ".wav", 10.0f});
        Write("Sound/soundlist.bin", test_support::SoundListFile(sounds));
        Write("Sound/EnvIndex.bin", test_support::EnvIndexFile({}));
        FModLink link;
        link.now = [] { return GameTime(); };
        link.sound_volume = [] { return 100; };
        sound = std::make_unique<FModManager>(nullptr, link);
        ASSERT_EQ(sound->LoadSoundLists(), 1);
        ASSERT_NE(g_pTimerManager, nullptr);
        SetGameTime(4000);
        // Drops whatever the set-up itself recorded, so exact comparisons in a test see that
        // test's calls alone.
        items->TakeCalls();
    }
    void TearDown() override {
        // The sound manager goes while the base fixture's world still stands, the reverse of the
        // order in which they were made.
        sound.reset();
        ItemTest::TearDown();
    }
    // Replaces the scene for the field state and leaves other states to the base fixture. The
    // container the scene came with is deleted before its pointer is overwritten, as it would leak
    // otherwise.
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return ItemTest::MakeScene(state);
        auto* scene = new SmallWorld;
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = new SpawnHumans;
        return scene;
    }

    // How many flat (two-dimensional) voices play the sound.
    int FlatSounds(int id) const {
        // Counts slots, not distinct sounds: an id playing in two slots gives 2, and one that is
        // not playing gives 0.
        return static_cast<int>(std::count_if(std::begin(sound->m_FlatSlots), std::end(sound->m_FlatSlots),
                                              [id](const FModFlatSlot& s) { return s.nSoundIndex == id; }));
    }
    std::vector<std::string> SystemRows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < system_list->m_sCount; ++i) rows.push_back(system_list->m_pRows[i]->GetText());
        return rows;
    }
    // The index is not checked, so `i` must be below the list's row count.
    uint32_t SystemRowColour(int i) const { return system_list->m_pRows[i]->m_TextSprite.dwColor; }
    // The game clock stands at `ms` until set again.
    static void SetGameTime(int ms) { g_pTimerManager->m_nCurrentTime = ms; }
    // The frames the client sent since the last call.
    std::vector<test_support::PeerFrame> Sent() { return sink->Drain(); }

    // The sounds the handlers play, and more for the Pran voices.
    static constexpr int kSounds[] = {5, 51, 52, 53, 65, 113, 201, 202, 301};

    // The same object as `world`, typed for access to `route_results`; the fixture does not delete
    // it through this pointer.
    SmallWorld* small = nullptr;
    SListBox* system_list = nullptr;
    test_support::RecordingSoundBackend backend;
    std::unique_ptr<FModManager> sound;
};

}  // namespace field_messages_test
