// The steps of the in-game interface construction, one per group of windows, in the order the
// scene's InitUI runs them. Each binds its windows into the scene's members and gives them their
// start state; a window the layouts lack is skipped with its children.
#pragma once

#include "field/ui/interface_binding.h"

class JFieldScene;
class JScene;

namespace field_ui {

// The six tooltip panels; a later build replaces those an earlier one made. Released by the
// scene that made them.
void CreateTooltipPanels(const JScene* pOwner, SControlContainer* pContainer);
void ReleaseTooltipPanels(const JScene* pOwner);

// Head-up display and chat windows.
void BuildHud(JFieldScene& scene, const Binder& binder, const Screen& screen);
// Dialogs and service windows.
void BuildDialogs(JFieldScene& scene, const Binder& binder, const Screen& screen);
// The screen-wide Pran panels up to the edition ornament 18757.
void BuildScreenPanels(JFieldScene& scene, const Binder& binder, const Screen& screen);
// After the AB and B layers: battle room, war, territory, item service windows and the status
// windows' builders.
void BuildBattleAndWar(JFieldScene& scene, const Binder& binder, const Screen& screen);
// Windows 115, 24673 and the PIN window 28800.
void BuildLastWindows(JFieldScene& scene, const Binder& binder, const Screen& screen);

// The place of the world map's map area (11924) among its controls, which the AB layer binds.
inline constexpr int kWorldMapArea = 2;

}  // namespace field_ui
