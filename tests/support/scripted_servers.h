// The servers a player meets, scripted on loopback: the login server (port 8831) that takes the
// account message and answers it, the game server (port 8822) that checks the game login against
// the session and key the login server gave, lists the characters, answers the enter-world request
// with the record and then serves the world, and the channel-list service over HTTPS. Both TCP
// servers are a scripted peer each, reading and answering on the peer's own thread; every message
// the client sends them is held against what it may send (the in-game catalogue on the game
// connection, the account message's own sizes on the login connection).
//
// In the world the test's frames run on the client's thread, which must not block on the server:
// the game server then sends what the test queues, in order, and keeps what the client sends for
// the test to look at between frames.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/scripted_peer.h"
#include "support/writers/login_message_writers.h"

namespace test_support {

class HttpTestServer;

// The message scramble table the client loaded from its settings, for servers that talk to it.
ScrambleTable ClientScrambleTable();

// A server given no listen port takes any free one and has the client's port sent to it (tests in
// the client's process); one given a port listens there for clients of other processes.
class ScriptedLoginServer {
public:
    explicit ScriptedLoginServer(const ScrambleTable& table, PeerAddress listen = {});
    ~ScriptedLoginServer();
    bool Listening() const { return peer_.Listening(); }

    // The answer to the account message; with `answer.queue` set the server waits for the queue
    // question (134) and passes it.
    AccountLoginResultFields answer;

    // Accepts one connection on the peer's thread and answers it; Join waits for the end.
    void Start();
    void Join();

    // Read after Join.
    std::optional<PeerFrame> account_frame;
    std::optional<AccountLogin> account;
    bool queue_asked = false;
    // Messages of a type or size the client never sends to the login server.
    std::vector<std::string> flags;

private:
    void Serve(ScriptedPeer& peer);
    ScriptedPeer peer_;
};

class ScriptedGameServer {
public:
    explicit ScriptedGameServer(const ScrambleTable& table, PeerAddress listen = {});
    ~ScriptedGameServer();
    bool Listening() const { return peer_.Listening(); }

    // The game login must carry the login server's session and key; else the server refuses it
    // with 6156 and `refusal`.
    int32_t session = 5;
    uint32_t key = 0x4B4B4B4B;
    int32_t refusal = 0;
    // The character list (slot 0 "Hazel" at first) and the enter-world data: its record is built
    // from `record` when it holds none.
    CharacterListFields list;
    EnterWorldDataFields enter;
    CharacterRecordFields record;

    // How long the server waits for the player to enter the world once the list went out.
    int player_wait_ms = 400000;
    // When set, the record the world is entered with for the slot the player chose (else `record`);
    // called on the server's thread.
    std::function<CharacterRecordFields(int slot)> record_of_slot;

    // Accepts one connection on the peer's thread and plays the sign-in; Stop ends the serving.
    void Start();
    void Stop();
    // The serving of the last Start has ended (the client left, or a wait ran out).
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    // Forgets the last connection (what was received, queued and read) for the next Start.
    void Restart();

    // The character list went out to a game login that held.
    bool Listed() const { return listed_.load(std::memory_order_acquire); }
    // The world: set once the enter-world data went out.
    bool InWorld() const { return in_world_.load(std::memory_order_acquire); }
    // Sent in order by the server's thread (any thread may queue).
    void Send(std::vector<uint8_t> message);
    // Messages queued and not yet written to the connection.
    size_t Unsent() const;
    // Everything the client sent after its enter-world request.
    std::vector<PeerFrame> Received() const;
    // What the client sent between its game login and its enter-world request (the world scene is
    // built ahead of time and may send while the player still chooses).
    std::vector<PeerFrame> ReceivedAhead() const;
    size_t CountReceived(uint16_t type) const;
    // Takes out what the client sent in the world since the last take (Received no longer holds it).
    std::vector<PeerFrame> TakeReceived();
    // The client closed or reset the game connection.
    bool ClientClosed() const { return client_closed_.load(std::memory_order_acquire); }
    std::vector<std::string> CatalogueFlags() const;

    // Read once InWorld (or after Stop).
    std::optional<GameLogin> game_login;
    std::optional<EnterWorldRequest> enter_request;
    std::string error;

private:
    void Serve(ScriptedPeer& peer);
    // Reads one message when one comes within `wait_ms`; false when the connection ended.
    bool ReadOne(ScriptedPeer& peer, int wait_ms, std::optional<PeerFrame>& frame);
    bool Write(ScriptedPeer& peer, const std::vector<uint8_t>& message);

    ScriptedPeer peer_;
    uint8_t next_key_ = 1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> in_world_{false};
    std::atomic<bool> client_closed_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> listed_{false};
    mutable std::mutex mutex_;
    std::deque<std::vector<uint8_t>> outbox_;
    size_t writing_ = 0;
    std::vector<PeerFrame> received_;
    std::vector<PeerFrame> ahead_;
};

// The two servers of one sign-in, with the ports of the client redirected to them. They listen
// only once the player is about to connect (loading takes a while): hand Start to the login
// player's steps.
struct SignInServers {
    explicit SignInServers(const ScrambleTable& table);
    // Step 0 starts the login server, step 2 the game server.
    void Start(int login_step);
    void Stop();
    ScriptedLoginServer login;
    ScriptedGameServer game;
};

// What the two servers must have been sent when the launcher's `account_name` reached character
// selection: the account in the hand-off form, then the game login with the session and key the
// login server gave; and the character list taken.
void ExpectHandOffSignIn(const SignInServers& servers, const char* account_name);

// The channel-list service: an HTTPS test server that answers every query with `reply`, made the
// client's channel-list endpoint (its port and certificate authority) while it lives.
class ChannelListService {
public:
    explicit ChannelListService(const std::string& reply);
    ~ChannelListService();
    bool Ok() const;
    size_t Queries() const;

private:
    std::unique_ptr<HttpTestServer> server_;
    int saved_port_ = 0;
};

}  // namespace test_support
