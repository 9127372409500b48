// What the battle-room window's two files share: its control ids, the room header's bytes, the
// battle table rows of a mode and the form's selector rows. Private to battle_room_window.cpp and
// battle_room_controls.cpp.
#pragma once

#include <cstdint>

class JFieldScene;
class SListBox;
struct BattlefieldRecord;

namespace battle_room {

inline constexpr int kWindow = 17665;
inline constexpr int kEntryMenu = 17841;
inline constexpr int kSystemList = 8221;
inline constexpr int kFirstGridList = 17751;
inline constexpr int kGridRows = 8;
inline constexpr int kGridColumns = 6;
inline constexpr int kSlots = 48;
inline constexpr int kSelectorLists = 0x1000030;
inline constexpr int kSelectorCount = 6;
inline constexpr int kOfferedModeRows = 4;
// The battle maps' ids start here; a map's picture frame is its id less this.
inline constexpr int kLowestMapId = 38;

// Room header bytes past those the messages name.
inline constexpr int kRoomTimeByte = 36;
inline constexpr int kRoomMapByte = 39;
inline constexpr int kRoomMasterByte = 40;
inline constexpr int kRoomLockedByte = 41;
inline constexpr int kRoomPasswordByte = 42;
inline constexpr int kRoomExtraByte = 47;
inline constexpr int kRoomNameBytes = 34;
inline constexpr int kPasswordLength = 4;
// A slot record's name (the rest of the record follows it).
inline constexpr int kSlotNameBytes = 17;

// The battle table row whose mode id is the mode (row 0 when none is).
const BattlefieldRecord& ModeRow(int nMode);
// The selector's list (k = 0 mode, 1 map, 2 team size, 3 time, 4 goal, 5 extra), null when the
// layout lacks it.
SListBox* SelectorList(JFieldScene& scene, int k);
// The selector's text field shows its list's chosen row (row 0 when the choice is outside it).
void ShowSelectedText(JFieldScene& scene, int k);

}  // namespace battle_room
