// A player's whole way into the world, for the tests that play in it: the sample program folder
// written as run.sh writes it (edition 6, servers on this machine), the client's real start-up and
// main loop on the SDL offscreen window with the GL device, the scripted login and game servers on
// loopback and the channel-list service over HTTPS. The player signs in with the launcher's two
// words, clicks the server, the channel group and the channel, picks the listed character, types
// its PIN and enters scene 30005 with the server's record; the test then steps frame by frame in
// the world, pushing SDL input, queueing the game server's messages and reading what it received.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/win/win_types.h"
#include "scene/sel_char_scene.h"
#include "support/gfx_devices.h"
#include "support/screen_picture.h"
#include "support/scripted_servers.h"
#include "support/sdl_input.h"
#include "support/temp_folder.h"
#include "support/writers/login_message_writers.h"
#include "support/writers/world_message_writers.h"

#include "frame/startup.h"

class JFieldScene;
class JHuman;
class SControl;

namespace test_support {

// The world's interface pass drawn at once over the cleared back buffer and read back: between two
// frames of the loop the presented picture is gone, so a step that looks at the interface draws it
// itself (the frame that follows draws its own).
TargetImage DrawInterfaceNow(JFieldScene& world);
// How many pixels of the control's rectangle differ between the two pictures (0 for pictures of
// different sizes).
int ChangedPixelsInside(const TargetImage& before, const TargetImage& after, SControl* pControl);
// The mean colour of the `size` x `size` pixels from (x, y) of an interface picture (the part of
// them inside it; black for none).
Rgb MeanColourAt(const TargetImage& image, int x, int y, int size);

// A shown control of the tree below `pControl`, other than `pRoot` and unnamed ones, lies at the
// window point (x, y): where the player clicks there, the interface takes the click.
bool CoveredByControl(const SControl* pControl, const SControl* pRoot, int x, int y);

// Puts back what a run of the client's start-up changed: the loaders' flags, the scene factory,
// options, styles, settings, the message queue, the code page, the launcher and login words, the
// tables start-up read and the edition.
void ResetStartupGlobals();

// The real start-up with a guard that closes the window should the road stop halfway.
class GuardedStartup : public StartupServices {
public:
    explicit GuardedStartup(uint32_t give_up_ms) : give_up_ms_(give_up_ms) {}
    int RunApp(VeylApp& app) override;
    int final_state = 0;

private:
    uint32_t give_up_ms_;
};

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
    // Told the number of slots whose model stood with its name at the first frame.
    int* slots_shown = nullptr;
    // The player first opens the creation view and leaves it again by its back button.
    bool visit_creation = false;

private:
    void Press(int id);
    // The window point of the first character's model (half a unit above its feet), kept clear of
    // the bottom bar, where the scene takes no model clicks.
    POINT ModelPoint();
    int step_ = 0;
    int creation_step_ = 0;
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
    // Runs the client from start-up until the step closes it or `give_up_ms` passed (a bound for a
    // loaded machine, far above what a session takes); true when the
    // world built ahead of time was entered.
    bool Run(WorldStep step, uint32_t give_up_ms = 400000);
    // Called in every world frame once the scene has drawn its world (before the effects, the
    // floating texts and the interface), for reading the picture back.
    std::function<void(JFieldScene& world)> on_render;
    // Called in every world frame once the floating texts are drawn (before the characters' labels
    // and the interface), for reading them back.
    std::function<void(JFieldScene& world)> on_texts;
    // Called in every world frame once the characters' labels are drawn (before the interface).
    std::function<void(JFieldScene& world)> on_labels;

    // The program folder the client runs in (a test may change its files before Run).
    const TempProgramFolder& Folder() const { return folder_; }
    // Sets one option of the folder's "config.txt" before Run; false when the file lacks it.
    bool SetOption(const std::string& key, int value);

    // The servers: what they answer may be changed before Run; in the world the game server sends
    // what the test queues.
    ScriptedLoginServer& Login() { return servers_->login; }
    ScriptedGameServer& Game() { return servers_->game; }
    const SignInServers& Servers() const { return *servers_; }
    // What the game server received from the client once it answered the enter-world request, and
    // before that request (after the game login): what the world sent while it was built ahead of
    // time.
    std::vector<PeerFrame> Received() const { return servers_->game.Received(); }
    std::vector<PeerFrame> ReceivedAhead() const { return servers_->game.ReceivedAhead(); }
    // The channel-list service's reply (the populations the channel list shows).
    std::string channel_reply = ChannelListReply({37});
    size_t channel_queries = 0;
    // The game server sends this message (the body after the 12-byte head, with the options' sender
    // and time stamp) as soon as its thread comes to it, once the world is entered; any thread may
    // ask.
    void SendToClient(uint16_t type, const std::vector<uint8_t>& body, FrameOptions options = {});
    // A player character of the spawn's fields (id, name, first item) appears two steps beside the
    // own character, as its own spawn message (0x3049) from its own id.
    void SpawnBesideOwn(const JHuman& own, SpawnFields fields);

    // The record the server enters the world with (the test may change it before Run); the
    // character list's slot 0 is named after it.
    CharacterRecordFields record;
    bool ok = false;
    int final_state = 0;
    // The login player's view of the channel list when it chose.
    int listed_population = -9999;
    int slots_shown = -1;

private:
    TempProgramFolder folder_;
    std::unique_ptr<SignInServers> servers_;
};

}  // namespace test_support
