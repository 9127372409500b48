// The client in the world scene on its real window and render device, over nine flat zones around
// the own character 7 ("Wren" at (384, 384)), connected over real loopback TCP to the scripted
// server, which spawns characters with the real framing.
#pragma once

#include <gmock/gmock.h>

#include <cstring>

#include "base/cpsock.h"
#include "data/zone_checksum.h"
#include "field/core/field_window_fixture.h"
#include "frame/veyl_app.h"
#include "platform/net/winsock.h"
#include "support/loopback.h"
#include "support/scripted_peer.h"
#include "support/writers/world_message_writers.h"
#include "support/writers/zone_window_writers.h"
#include "support/writers/zone_writers.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

namespace field_messages_test {

class LoopbackWorld : public field_core_test::FieldWindowTest {
protected:
    static constexpr uint16_t kOwn = 7;
    static constexpr uint32_t kServerTime = 2000000;

    void SetUp() override {
        FieldWindowTest::SetUp();
        open_before = platform::net::OpenSocketCount();
        SetMessageScrambleTable(test_support::TestScrambleTable().data());
        g_hSocketWindow = app.m_hWnd;
        peer.Redirect(kGameServerPort);
        app.m_pSock = new CPSock;
        app.m_pSock->Init(262144);
        for (int z = 0; z <= 2; ++z) {
            for (int x = 0; x <= 2; ++x)
                ASSERT_TRUE(
                    test_support::WriteFlatZone(folder.Path(), 0, x, z, [](float, float) { return 0.0f; }));
        }
        ASSERT_TRUE(Write("Env/ZoneConnect01.bin",
                          test_support::ZoneConnectFile(test_support::LinkedBlock(0, 0, 2, 2))));
        ASSERT_TRUE(test_support::WriteZoneCheckSums(folder.Path(), 0));
        ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
    }
    void TearDown() override {
        if (app.m_pSock != nullptr) app.m_pSock->CloseSocket();
        g_hSocketWindow = nullptr;
        EXPECT_EQ(platform::net::OpenSocketCount(), open_before) << "a socket was left open";
        FieldWindowTest::TearDown();
    }
    // The world scene with its real characters' array.
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return FieldCoreTest::MakeScene(state);
        return NewWorld();
    }
    virtual JFieldScene* NewWorld() { return new JFieldScene; }

    // The own character's record, the connection and the peer's greeting.
    void Connect() {
        OwnCharacterId = kOwn;
        Record().sSavedX = 384;
        Record().sSavedZ = 384;
        std::strcpy(Record().szName, "Wren");
        // Not a first entry: a character without experience would play the intro, which hides
        // the interface.
        Record().llExp = 1;
        ASSERT_EQ(app.ConnectGameServer("127.0.0.1"), 1);
        ASSERT_TRUE(peer.Accept()) << peer.last_error;
        ASSERT_TRUE(peer.ExpectGreeting()) << peer.last_error;
    }
    // The own character's spawn record; the others' start from it.
    static test_support::SpawnFields OwnSpawn() {
        test_support::SpawnFields own;
        own.id = kOwn;
        own.time = kServerTime;
        own.name = "Wren";
        own.x = own.z = 384;
        own.items[0] = 11;
        return own;
    }
    // The server spawns the characters in order (stamped with the server time) and the client has
    // taken the last.
    void SpawnAll(std::initializer_list<const test_support::SpawnFields*> characters) {
        for (const test_support::SpawnFields* fields : characters) {
            ASSERT_TRUE(peer.SendFrame(0x3049, test_support::SpawnObjectBody(*fields),
                                       {.time_stamp = kServerTime, .sender_id = fields->id}))
                << peer.last_error;
        }
        const uint16_t last = (*(characters.end() - 1))->id;
        ASSERT_TRUE(test_support::PumpMessagesUntil([&] { return Find(last) != nullptr; }));
    }
    JHuman* Find(int id) { return World().FindHumanById(id); }

    test_support::ScriptedPeer peer;
    int open_before = 0;
};

}  // namespace field_messages_test
