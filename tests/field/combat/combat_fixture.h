// The scene of the action tests made ready to fight: the own character (id 5) holds a weapon and
// has hit points and mana, and a scripted peer reads what the client sends.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "field/core/field_actions_fixture.h"
#include "frame/object_manager.h"
#include "support/packet_sink.h"

namespace field_combat_test {

using field_core_test::HostileHuman;

class CombatTest : public field_core_test::ActionsTest {
protected:
    static constexpr int kOwnId = 5;
    static constexpr int kWeapon = 1;

    void SetUp() override {
        ActionsTest::SetUp();
        Item(kWeapon, 1);
        Record().Equip[kEquipSlotWeapon].wItemId = kWeapon;
        Record().nHP = Record().nMP = 100;
        own->m_nHP = own->m_nHPMax = 100;
        own->m_sSkinType = 0;
        Advance(10000);  // well past the guards that count from time 0
        sink = std::make_unique<test_support::PacketSink>(app);
    }
    void TearDown() override {
        sink.reset();
        ActionsTest::TearDown();
    }
    // The messages sent since the last call, of one type (0: all of them).
    std::vector<test_support::PeerFrame> Sent(uint16_t type = 0) {
        std::vector<test_support::PeerFrame> frames;
        for (test_support::PeerFrame& frame : sink->Drain()) {
            if (type == 0 || frame.type == type) frames.push_back(std::move(frame));
        }
        return frames;
    }
    template <typename T>
    static T At(const test_support::PeerFrame& frame, size_t offset) {
        T value{};
        if (offset + sizeof(T) <= frame.plain.size())
            std::memcpy(&value, frame.plain.data() + offset, sizeof(T));
        return value;
    }

    std::unique_ptr<test_support::PacketSink> sink;
};

}  // namespace field_combat_test
