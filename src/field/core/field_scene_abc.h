// The layer that sets up the sprites, the companion-touch tables, the battle-field cameras and
// the battle-room containers.
#pragma once

#include "field/core/field_scene_abcd.h"

class JFieldSceneABC : public JFieldSceneABCD {
public:
    JFieldSceneABC();
    ~JFieldSceneABC() override;

    UISprite m_Sprites[3];
    int32_t m_PranTouchRanges[kPranTouchRangeCount] = {};
    int32_t m_PranTouchValues[kPranTouchValueCount] = {};
    PranTouchRecord m_PranTouchRecords[kPranTouchRecordCount] = {};
    BattleCameraRecord m_BattleCameras[16] = {};
    // The battle-room bookkeeping, all keyed by character id.
    std::set<int32_t> m_BattleRoomSeen;
    std::set<int32_t> m_BattleRoomChanged;
    // The two team rosters: a member's level, points and status byte, and its room slot's marker.
    std::map<int32_t, BattlePartyMember> m_BattleTeams[2];
    std::list<std::pair<int32_t, DWORD>> m_PendingMemberChecks;
    std::map<int32_t, int32_t> m_BattleCameraMembers;
    // Work space of the target-in-front test: 2 x the visible-character limit.
    int16_t* m_pTargetInFrontWork = nullptr;
    int32_t m_nTargetInFrontCount = 0;
};
