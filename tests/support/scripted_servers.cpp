#include "support/scripted_servers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/cpsock.h"
#include "base/login_state.h"
#include "frame/veyl_app.h"
#include "scene/login_messages.h"
#include "scene/login_scene.h"

namespace test_support {
namespace {

constexpr int kPollMs = 5;

std::string Flag(const char* what, uint16_t type, uint16_t size) {
    char line[112];
    std::snprintf(line, sizeof(line), "%s: type %u of %u bytes", what, type, size);
    return line;
}

}  // namespace

// Copies the client's own table, so that messages scrambled on one side can be read on the other.
ScrambleTable ClientScrambleTable() {
    ScrambleTable table{};
    std::memcpy(table.data(), GetMessageScrambleTable(), table.size());
    return table;
}

ScriptedLoginServer::ScriptedLoginServer(const ScrambleTable& table, PeerAddress listen)
    : peer_(table, listen) {
    // Only a peer on a system-chosen port needs the client's fixed port redirected to it; with a
    // given port the client is expected to connect there itself.
    if (listen.port == 0) peer_.Redirect(kLoginServerPort);
}

ScriptedLoginServer::~ScriptedLoginServer() {
    Join();
}

void ScriptedLoginServer::Start() {
    peer_.Run([this](ScriptedPeer& peer) { Serve(peer); });
}

void ScriptedLoginServer::Join() {
    peer_.Join();
}

// Returns early when a connection, greeting or message fails to come. A message of the wrong type
// or size is flagged but still answered, so the client can go on. The results are written without
// a lock, so a test should read them after Join.
void ScriptedLoginServer::Serve(ScriptedPeer& peer) {
    if (!peer.Accept() || !peer.ExpectGreeting()) return;
    account_frame = peer.ReadFrame();
    if (!account_frame) return;
    if (account_frame->type != login_type::kAccountLogin || account_frame->size != kAccountLoginSize)
        flags.push_back(Flag("not the account message", account_frame->type, account_frame->size));
    account = ReadAccountLogin(account_frame->plain);
    peer.SendMessage(AccountLoginResultMessage(answer));
    if (answer.queue == 0) return;
    // The client asks on a new connection once the player has answered the queue's question.
    if (!peer.Accept() || !peer.ExpectGreeting()) return;
    const std::optional<PeerFrame> question = peer.ReadFrame();
    if (!question) return;
    if (question->type != login_type::kLoginQueue || question->size != kLoginQueueRequestSize)
        flags.push_back(Flag("not the queue question", question->type, question->size));
    queue_asked = true;
    peer.SendMessage(LoginQueueMessage(), 2);
}

ScriptedGameServer::ScriptedGameServer(const ScrambleTable& table, PeerAddress listen)
    : peer_(table, listen) {
    if (listen.port == 0) peer_.Redirect(kGameServerPort);
    peer_.CheckAgainstCatalogue();
    list.slots[0].name = record.name;
}

ScriptedGameServer::~ScriptedGameServer() {
    Stop();
}

void ScriptedGameServer::Start() {
    // Both flags are cleared before the thread exists, so the new script cannot see an old stop
    // request and its finish cannot be overwritten.
    stop_ = false;
    finished_ = false;
    peer_.Run([this](ScriptedPeer& peer) {
        Serve(peer);
        // The release store comes last, so a thread that reads true with acquire order also sees
        // what Serve wrote.
        finished_.store(true, std::memory_order_release);
    });
}

// Clears the last run's state; Start launches the next one. The join sets no stop request, so the
// old script must end by itself, for instance because the client closed. It also has to come
// before the lock: Serve takes the same mutex, and joining while holding it would deadlock.
void ScriptedGameServer::Restart() {
    peer_.Join();
    std::lock_guard<std::mutex> lock(mutex_);
    outbox_.clear();
    writing_ = 0;
    received_.clear();
    ahead_.clear();
    in_world_ = false;
    listed_ = false;
    client_closed_ = false;
    game_login.reset();
    enter_request.reset();
    error.clear();
}

// The loops in Serve look at stop_ between short waits, but a script still waiting in Accept is
// not interrupted, so this can take up to that timeout.
void ScriptedGameServer::Stop() {
    stop_ = true;
    peer_.Join();
}

// May be called before the client is in the world: the message stays in the outbox until the
// script reaches its world loop.
void ScriptedGameServer::Send(std::vector<uint8_t> message) {
    std::lock_guard<std::mutex> lock(mutex_);
    outbox_.push_back(std::move(message));
}

size_t ScriptedGameServer::Unsent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts the batch being written as well as the outbox. With three messages taken and one
    // written, this is 0 + 2. Zero means handed to the socket, not read by the client.
    return outbox_.size() + writing_;
}

std::vector<PeerFrame> ScriptedGameServer::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<PeerFrame> ScriptedGameServer::TakeReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<PeerFrame> taken = std::move(received_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    received_.clear();
    return taken;
}

std::vector<PeerFrame> ScriptedGameServer::ReceivedAhead() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ahead_;
}

size_t ScriptedGameServer::CountReceived(uint16_t type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(std::count_if(received_.begin(), received_.end(),
                                             [type](const PeerFrame& f) { return f.type == type; }));
}

std::vector<std::string> ScriptedGameServer::CatalogueFlags() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return peer_.catalogue_flags;
}

bool ScriptedGameServer::Write(ScriptedPeer& peer, const std::vector<uint8_t>& message) {
    // Two messages in a row never carry the same key byte, as on a real server.
    next_key_ = static_cast<uint8_t>(next_key_ + 1);
    if (peer.SendMessage(message, next_key_)) return true;
    error = peer.last_error;
    return false;
}

// There are three outcomes: true with a frame, true with an empty frame when nothing came within
// wait_ms, and false when reading failed and the script should end.
bool ScriptedGameServer::ReadOne(ScriptedPeer& peer, int wait_ms, std::optional<PeerFrame>& frame) {
    frame.reset();
    if (!peer.WaitReadable(wait_ms)) return true;
    std::optional<PeerFrame> read;
    {
        // The catalogue's flags are read by the test's thread.
        std::lock_guard<std::mutex> lock(mutex_);
        read = peer.ReadFrame();
    }
    if (!read) {
        error = peer.last_error;
        client_closed_ = true;
        return false;
    }
    frame = std::move(read);
    return true;
}

void ScriptedGameServer::Serve(ScriptedPeer& peer) {
    if (!peer.Accept() || !peer.ExpectGreeting()) {
        error = peer.last_error;
        return;
    }
    std::optional<PeerFrame> frame;
    // The game login comes at once after the connect.
    for (int waited = 0; !frame && waited < kPeerTimeoutMs && !stop_; waited += 50) {
        if (!ReadOne(peer, 50, frame)) return;
    }
    if (!frame) return;
    game_login = ReadGameLogin(frame->plain);
    // A login of another type, or with the wrong session or key, gets the refusal and ends the
    // script, so listed_ and in_world_ stay false.
    if (frame->type != login_type::kGameLogin || game_login->session != session || game_login->key != key) {
        Write(peer, GameLoginRefusedMessage(refusal));
        return;
    }
    if (!Write(peer, CharacterListMessage(list))) return;
    listed_.store(true, std::memory_order_release);

    // The player picks a character and enters.
    frame.reset();
    for (int waited = 0; waited < player_wait_ms && !stop_; waited += 50) {
        if (!ReadOne(peer, 50, frame)) return;
        if (frame && frame->type == login_type::kEnterWorld) break;
        if (frame) {
            std::lock_guard<std::mutex> lock(mutex_);
            ahead_.push_back(std::move(*frame));
        }
        // Emptied after each slice, so a frame left after the loop can only be the enter request.
        frame.reset();
    }
    if (!frame) return;
    enter_request = ReadEnterWorldRequest(frame->plain);
    EnterWorldDataFields data = enter;
    // A record set in enter wins; then the one record_of_slot gives for the chosen slot; then the
    // server's own record.
    if (data.record.empty())
        data.record = CharacterRecordBytes(record_of_slot ? record_of_slot(enter_request->slot) : record);
    if (!Write(peer, EnterWorldAnswerMessage(1)) || !Write(peer, EnterWorldDataMessage(data))) return;
    in_world_.store(true, std::memory_order_release);

    // The world: what the test queued goes out in order; what the client sends is kept.
    while (!stop_) {
        std::vector<std::vector<uint8_t>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The messages are moved out under the lock and written without it, so Send does not
            // wait on the socket. writing_ is set in the same locked step, or Unsent could briefly
            // report 0 with messages still to go.
            batch.assign(std::make_move_iterator(outbox_.begin()), std::make_move_iterator(outbox_.end()));
            outbox_.clear();
            writing_ = batch.size();
        }
        for (const std::vector<uint8_t>& message : batch) {
            if (!Write(peer, message)) {
                client_closed_ = true;
                return;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            --writing_;
        }
        // While messages are going out, the client's few are read between batches.
        if (!ReadOne(peer, batch.empty() ? kPollMs : 0, frame)) return;
        if (frame) {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(std::move(*frame));
        }
    }
}

SignInServers::SignInServers(const ScrambleTable& table) : login(table), game(table) {}

// Step 0 starts the login script and step 2 the game script; other values start nothing, so a
// caller can pass each step it goes through.
void SignInServers::Start(int login_step) {
    if (login_step == 0) login.Start();
    if (login_step == 2) game.Start();
}

void SignInServers::Stop() {
    // The login script has no stop flag; this waits until it finishes or one of its bounded waits
    // runs out.
    login.Join();
    game.Stop();
}

}  // namespace test_support
