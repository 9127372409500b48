// A world scene without a window, for the fuzz targets and benchmarks that drive it as the client
// does: the scene manager in scene 30005 (loader threads off), the game clock on a tick the caller
// moves, the render device on a recording device, the nine zones around the own character standing
// as tiles without terrain, the own character there and three others brought into view by their
// spawns: a player, a monster and an NPC. A message goes in as the message road hands it on: a
// zeroed copy of the largest message size holding what arrived, its size field the arrived length.
// The program folder must be set before; one world lives per process.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gfx/d3d9.h"
#include "platform/win/win_types.h"

class JFieldScene;

namespace test_support {

class HeadlessWorld {
public:
    static constexpr uint16_t kOwnId = 5;
    static constexpr uint16_t kPlayerId = 30;
    static constexpr uint16_t kMonsterId = 3000;
    static constexpr uint16_t kNpcId = 2100;
    // The own character's spot: zone (1, 1) of the nine around it.
    static constexpr float kOwnX = 300;
    static constexpr float kOwnZ = 300;

    // The render device draws on `pDevice` (a recording device), which the world takes.
    explicit HeadlessWorld(IDirect3DDevice9* pDevice);
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    JFieldScene& Scene() const;
    // Delivers one message (head first; shorter than a head is padded) through the road's copy.
    void Deliver(std::span<const uint8_t> message);
    // Moves the clock on by `ms` and runs one frame of the scene (its update and its drawing);
    // returns the frame's game time.
    DWORD Step(uint32_t ms);
    DWORD Now() const;

private:
    struct Parts;
    Parts* parts_;
};

}  // namespace test_support
