// veyl-sample-server [--address 127.X.Y.Z] [--log FILE] [--still] FOLDER: the login server and the
// game server of the sample world on a loopback address, for trying and testing the client. Any
// account signs in; the game server lists three characters and serves the sample world to one
// player at a time, for as many sign-ins as come, until SIGINT or SIGTERM. Every message the
// client sends is held against the client's message catalogue, and what does not fit is logged.
// FOLDER is the sample program folder: its deploy.ini holds the message scramble table.
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/cpsock.h"
#include "frame/veyl_app.h"
#include "platform/system/settings_file.h"
#include "sample_world.h"
#include "scene/login_messages.h"
#include "support/scripted_servers.h"

namespace {

constexpr const char* kUsage =
    "usage: veyl-sample-server [--address 127.X.Y.Z] [--log FILE] [--still] FOLDER\n"
    "  FOLDER     the sample program folder (its deploy.ini holds the message scramble table)\n"
    "  --address  the loopback address to listen on (127.0.0.1 when not given)\n"
    "  --log      write what happens to FILE instead of the standard output\n"
    "  --still    the monsters and the other player hold their places\n";

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

struct Arguments {
    uint32_t host = 0x7F000001;
    std::string folder;
    std::string log;
    bool still = false;
};

// Only addresses of the loopback range: the sample server never listens where another machine
// could reach it.
bool ParseLoopback(const char* text, uint32_t& host) {
    unsigned part[4] = {};
    int used = 0;
    if (std::strlen(text) >= 16 ||
        std::sscanf(text, "%3u.%3u.%3u.%3u%n", &part[0], &part[1], &part[2], &part[3], &used) != 4 ||
        text[used] != '\0' || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    host = 0;
    for (unsigned p : part) {
        if (p > 255) return false;
        host = host << 8 | p;
    }
    return (host >> 24) == 127;
}

int ParseArguments(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((arg == "--address" || arg == "--log") && i + 1 >= argc) {
            std::fprintf(stderr, "veyl-sample-server: %s needs a value\n%s", argv[i], kUsage);
            return 2;
        }
        if (arg == "--address") {
            if (!ParseLoopback(argv[++i], out.host)) {
                std::fprintf(stderr, "veyl-sample-server: %s is not a loopback address (127.X.Y.Z)\n",
                             argv[i]);
                return 2;
            }
        } else if (arg == "--log") {
            out.log = argv[++i];
        } else if (arg == "--still") {
            out.still = true;
        } else if (arg.starts_with("-") || !out.folder.empty()) {
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            out.folder = argv[i];
        }
    }
    if (out.folder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return -1;
}

// The table from the folder's deployment settings, as the client reads it.
bool ReadScrambleTable(const std::string& folder, test_support::ScrambleTable& table) {
    std::ifstream in(folder + "/deploy.ini", std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "veyl-sample-server: cannot read %s/deploy.ini\n", folder.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    platform::SettingsFile settings;
    settings.Parse(text.str());
    std::vector<uint8_t> bytes;
    if (!settings.GetHex(kMessageScrambleTableKey, bytes, table.size())) {
        std::fprintf(stderr, "veyl-sample-server: %s/deploy.ini has no %d-byte %s\n", folder.c_str(),
                     SCRAMBLE_TABLE_SIZE, kMessageScrambleTableKey);
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), table.begin());
    return true;
}

class Log {
public:
    explicit Log(const std::string& path) {
        if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
    }
    ~Log() {
        if (file_ != nullptr) std::fclose(file_);
    }
    bool Ok() const { return file_ != nullptr; }
    void Line(const std::string& text) {
        std::lock_guard lock(mutex_);
        std::FILE* out = file_ != nullptr ? file_ : stdout;
        std::fprintf(out, "sample-server: %s\n", text.c_str());
        std::fflush(out);
    }

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string AddressText(uint32_t host) {
    return std::to_string(host >> 24) + "." + std::to_string((host >> 16) & 0xFF) + "." +
           std::to_string((host >> 8) & 0xFF) + "." + std::to_string(host & 0xFF);
}

// The login server: one sign-in after another, each answered as accepted.
void ServeLogins(test_support::ScriptedLoginServer& login, Log& log) {
    size_t flags_logged = 0;
    while (!g_stop) {
        login.account.reset();
        login.Start();
        login.Join();
        if (login.account) log.Line("signed-in account=" + login.account->account);
        for (; flags_logged < login.flags.size(); ++flags_logged)
            log.Line("refused-message " + login.flags[flags_logged]);
    }
}

// The game server: a sign-in, the character list, the world, again for the next player.
void ServeGames(test_support::ScriptedGameServer& game, const sample_server::WorldOptions& options,
                Log& log) {
    game.list = sample_server::SampleWorld::CharacterList();
    game.record_of_slot = [](int slot) { return sample_server::SampleWorld::Record(slot); };
    game.enter.own_id = sample_server::kOwnId;
    // A player may take a while to choose.
    game.player_wait_ms = 6 * 60 * 60 * 1000;
    // The peer keeps its catalogue's findings across sign-ins.
    size_t flags_logged = 0;
    while (!g_stop) {
        game.Restart();
        game.Start();
        sample_server::SampleWorld world(
            options, [&game](std::vector<uint8_t> message) { game.Send(std::move(message)); },
            [&log](const std::string& line) { log.Line(line); });
        bool entered = false;
        bool listed = false;
        while (!g_stop && !game.Finished()) {
            const uint32_t now = NowMs();
            if (!listed && game.Listed()) {
                listed = true;
                log.Line("listed-characters");
            }
            if (!entered && game.InWorld() && game.enter_request) {
                world.Enter(game.enter_request->slot, now);
                entered = true;
            }
            if (entered) {
                for (const test_support::PeerFrame& frame : game.TakeReceived()) world.Take(frame, now);
                world.Tick(now);
            }
            const std::vector<std::string> flags = game.CatalogueFlags();
            for (; flags_logged < flags.size(); ++flags_logged)
                log.Line("refused-message " + flags[flags_logged]);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        game.Stop();
        if (listed) log.Line(entered ? "left-world" : "left-selection");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (const int code = ParseArguments(argc, argv, args); code >= 0) return code;
    test_support::ScrambleTable table{};
    if (!ReadScrambleTable(args.folder, table)) return 1;
    Log log(args.log);
    if (!args.log.empty() && !log.Ok()) {
        std::fprintf(stderr, "veyl-sample-server: cannot write %s\n", args.log.c_str());
        return 1;
    }

    test_support::ScriptedLoginServer login(table, {args.host, static_cast<uint16_t>(kLoginServerPort)});
    test_support::ScriptedGameServer game(table, {args.host, static_cast<uint16_t>(kGameServerPort)});
    if (!login.Listening() || !game.Listening()) {
        std::fprintf(
            stderr,
            "veyl-sample-server: cannot listen on %s ports %d and %d (is another server running there?)\n",
            AddressText(args.host).c_str(), kLoginServerPort, kGameServerPort);
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    log.Line("listening address=" + AddressText(args.host) + " login=" + std::to_string(kLoginServerPort) +
             " game=" + std::to_string(kGameServerPort));

    std::thread logins([&] { ServeLogins(login, log); });
    sample_server::WorldOptions options;
    options.still = args.still;
    ServeGames(game, options, log);
    logins.join();
    log.Line("stopped");
    return 0;
}
