// The closers of the service windows, shared by the scene's full close and the close after a
// stage result: the same windows in the same order.
#pragma once

class JFieldSceneAB;

namespace field_closers {

// 29597, the item service window, 9217, 10833, the trade, 9809, 9825, 9841, the repair window,
// 11953 and 17297.
void CloseServiceWindows(JFieldSceneAB& scene);

}  // namespace field_closers
