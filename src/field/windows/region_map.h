// What the location map of a quest target and the minimap window share: the region picture with
// its name and description, and the markers placed on it.
#pragma once

#include "data/map_tables.h"

class JFieldSceneAB;
class SControl;

namespace region_map {

// Left and top edges inside, right and bottom outside.
bool InRect(const MapRect& r, const MapPoint& p);
// Where a world point falls on a picture of w x h pixels; false for a rectangle of no size.
bool MapToPicture(const MapRect& r, const MapPoint& p, int nW, int nH, int* pX, int* pY);
// The region picture's frame is the region index and a marker's frame its kind.
void ShowFrame(SControl* pControl, int nFrame);
// An 18 x 18 marker at (x - 9, y), shown.
void PlaceMarker(SControl* pMarker, int x, int y, int nFrame);
// Hidden, at (0, 0).
void ResetMarker(SControl* pMarker);
// The picture's size: the region's frame of the picture's image set, else the panel's own.
void PictureSize(SControl* pPicture, int nRegion, int* pW, int* pH);
// The picture shows region r at its size (kept as the scene's picture size); the name texts
// 11794 and 19648 take its name and the description list its description in rows of `nWidth`
// bytes (`nWideWidth` for a picture 768 wide).
void ShowRegion(JFieldSceneAB& s, int r, int nWidth, int nWideWidth);
// The description list 11799 takes region r's description in rows of `nWidth` bytes (at most 16).
void ShowDescription(JFieldSceneAB& s, int r, int nWidth);
// The five location buttons, unchecked and hidden.
void HideLocationButtons(JFieldSceneAB& s);

// The first region holding the point, where region 10 does not count inside rectangle 7, 11 not
// inside 10, 18 not inside 19..22, 35 not inside 34 and 36 not inside 35; -1 none.
int RegionWithExclusions(int x, int z);
// The description's row width by edition, and for a picture 768 wide or wider (85 in edition 4,
// and in edition 5 for the quest view).
int LineWidth();
int WideLineWidth(bool bQuestView);
// The open (0x3010) or close (0x3048) notice of window kind 27, while the own character's
// window-notice flag asks for it.
void SendWindowNotice(const JFieldSceneAB& s, bool bOpened);
// The cursor in the window's client pixels.
void CursorPosition(int* pX, int* pY);

}  // namespace region_map
