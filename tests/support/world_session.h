// A player's whole way into the world, for the tests that play in it: the sample program folder
// written as run.sh writes it (edition 6, servers on this machine), the client's real start-up and
// main loop on the SDL offscreen window with the GL device, scripted login and game servers on
// loopback. The player signs in with the launcher's two words, clicks the server and channel,
// picks the listed character, types its PIN and enters scene 30005 with the server's record; the
// test then steps frame by frame in the world, pushing SDL input and reading what the game server
// received.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "data/character_record.h"
#include "platform/win/win_types.h"
#include "support/scripted_peer.h"
#include "support/temp_folder.h"

#include "scene/sel_char_scene.h"

class JFieldScene;

namespace test_support {

// SDL input as the window's event queue gets it from a player: keys by SDL scancode, the mouse at
// window coordinates (button 1 the left one).
namespace sdl_input {
void Key(int nScancode, bool bDown);
void Button(int x, int y, bool bDown, int nButton = 1);
void Move(int x, int y);
}  // namespace sdl_input

// Puts back what a run of the client's start-up changed: the loaders' flags, the scene factory,
// options, styles, settings, the message queue, the code page, the launcher and login words, the
// tables start-up read and the edition.
void ResetStartupGlobals();

// The selection with a player's hand on the mouse: once the camera has come to rest it moves the
// cursor onto the first character's model where the camera shows it and, once the scene's pick has
// taken the model, clicks there; then the start button, then the PIN's digits wherever the
// shuffled keypad put them.
class PinSelectPlayer : public JSelCharScene {
public:
    static constexpr const char* kPin = "1357";
    // `pPicked`, when given, is set once the scene's pick took the model and the click went there.
    explicit PinSelectPlayer(bool* pPicked = nullptr) : picked_(pPicked) {}
    int FrameMove(DWORD dwTime) override;

private:
    void Press(int id);
    // The window point of the first character's model (half a unit above its feet), kept clear of
    // the bottom bar, where the scene takes no model clicks.
    POINT ModelPoint();
    int step_ = 0;
    DWORD first_frame_ = 0;
    int waited_ = 0;
    bool* picked_ = nullptr;
};

class WorldSession {
public:
    static constexpr uint16_t kOwnId = 99;
    static constexpr uint32_t kEnterTime = 7'000'000;

    // Writes the program folder with the sample-data maker (the test binaries know its path as
    // VEYL_SAMPLE_DATA_EXE) and loads what the client's entry loads before start-up; `ok` tells
    // whether that worked.
    explicit WorldSession(const char* szSampleDataExe);
    ~WorldSession();
    WorldSession(const WorldSession&) = delete;
    WorldSession& operator=(const WorldSession&) = delete;

    // The world's frames: called after each frame update of the entered world with the scene and
    // the frame's game time; answering false closes the client.
    using WorldStep = std::function<bool(JFieldScene& world, DWORD now)>;
    // Runs the client from start-up until the step closes it or `give_up_ms` passed; true when the
    // world built ahead of time was entered.
    bool Run(WorldStep step, uint32_t give_up_ms = 150000);

    // The program folder the client runs in (a test may change its files before Run).
    const TempProgramFolder& Folder() const { return folder_; }

    // What the game server received from the client once it answered the enter-world request.
    std::vector<PeerFrame> Received();

    // The character the server lists and the record it enters the world with (the test may change
    // both before Run).
    std::unique_ptr<CharacterRecord> record;
    bool ok = false;
    int final_state = 0;

private:
    void ServeLogin(ScriptedPeer& peer);
    void ServeGame(ScriptedPeer& peer);

    TempProgramFolder folder_;
    std::unique_ptr<ScriptedPeer> login_;
    std::unique_ptr<ScriptedPeer> game_;
    std::mutex mutex_;
    std::vector<PeerFrame> received_;
    std::atomic<bool> closing_{false};
};

}  // namespace test_support
