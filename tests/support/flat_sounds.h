// A sound manager whose sound list holds the given flat sounds, over the recording backend: a test
// counts the voices of a sound the scene plays and stops them between cases. Installed as the
// program's sound manager while alive.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "support/recording_sound_backend.h"
#include "support/writers/sound_writers.h"

namespace test_support {

class FlatSounds {
public:
    // `write` puts a file into the program folder (path, bytes).
    template <typename Write>
    FlatSounds(Write write, std::initializer_list<int> ids) : ids_(ids) {
        std::vector<SoundListItem> list;
        for (int id : ids_) list.push_back({id, "Sound\\s" + std::to_string(id) + ".wav", 10.0f});
        write("Sound/soundlist.bin", SoundListFile(list));
        write("Sound/EnvIndex.bin", EnvIndexFile({}));
        FModLink link;
        link.now = [] { return GameTime(); };
        link.sound_volume = [] { return 100; };
        manager = std::make_unique<FModManager>(nullptr, link);
        manager->LoadSoundLists();
    }
    int Playing(int id) const {
        return static_cast<int>(std::count_if(std::begin(manager->m_FlatSlots),
                                              std::end(manager->m_FlatSlots),
                                              [id](const FModFlatSlot& s) { return s.nSoundIndex == id; }));
    }
    void StopAll() {
        for (int id : ids_) manager->StopSound(id);
    }

    RecordingSoundBackend backend;
    std::unique_ptr<FModManager> manager;

private:
    std::vector<int> ids_;
};

}  // namespace test_support
