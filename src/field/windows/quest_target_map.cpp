// The quest information list (the names of the chosen quest's targets) and the location map of
// a target: the world-map region that holds it, its picture with markers on the target's points,
// the region's name and description, and buttons for further regions holding it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/edition.h"
#include "data/map_tables.h"
#include "data/quest_record.h"
#include "data/shared_rules.h"
#include "data/strdef_table.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/social/quest_slots.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/region_map.h"
#include "render/texture_set.h"
#include "ui/quest_rows.h"
#include "ui/row_parts.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace {

using S = JFieldSceneAB;
using region_map::InRect;
using region_map::MapToPicture;
using region_map::PlaceMarker;
using region_map::ResetMarker;

// Size of one entry in the monster name table. Buffers for a name are declared one byte longer, so
// a name that fills its whole field still leaves room for a terminator.
constexpr int kMobNameBytes = sizeof(g_szMonsterName[0]);
// Cap on the rows of a single WrapRows call, not of a whole list: one long target name may take up
// to 16 rows, and so may a region's description.
constexpr int kMaxRows = 16;
constexpr int kRowHeight = 16;
constexpr uint32_t kRowColour = 0xFFFFFFFF;
constexpr uint32_t kRowBackground = 0xFF535353;
constexpr uint32_t kDescriptionColour = 0xFFBBBBBB;
constexpr int kDescriptionWidth = 170;
constexpr int kTextNoTarget = 1535;
constexpr int kTextNotListed = 1536;
constexpr int kTitleMarkerTexts[] = {800, 1709, 1710, 721, 1711};
constexpr int kKindMonster = 1;
constexpr int kKindMonsterToo = 31;
constexpr int kKindGather = 2;
// SearchTarget walks the monster groups and the object records with one shared index, so the
// object table may be read only while that index is below kObjPosRecords.
constexpr int kMobPosGroups = 4096;
constexpr int kMobPosPoints = 50;
constexpr int kObjPosRecords = 512;
constexpr int kMaxFound = 10;
constexpr int kRegionButtons = 5;
constexpr int kMarkerSize = 18;
constexpr int kMarkerHalf = 9;
constexpr int kObjectMarkers = 10;
constexpr int kPositionMarkers = 50;
// Window 11793's controls as the interface binds them from 11794 on.
constexpr int kRegionNameText = 0;     // 11794
constexpr int kRegionPicture = 2;      // 11796
constexpr int kRegionDescription = 5;  // 11799
constexpr int kTitleText = 0;          // 19648 of the quest information controls
// A picture this wide takes its description in the wide rows.
constexpr int kWidePicture = 768;
// The region pictures, one frame per region.
constexpr int kRegionImages = 91;
// The region picker's rows a pick may name.
constexpr int kGuideRows = 100;

// Regions the target search passes over: 24 and 30 are searched, 25 to 29 are not. PickGuideEntry
// does not ask this, so a guide row can still open one of them.
bool IsExcludedRegion(int r) {
    return r == 2 || r == 12 || r == 16 || (r >= 25 && r <= 29) || (r >= 39 && r <= 54);
}

// A point counts as an empty slot as soon as one coordinate is zero, so (0, 500) is passed over
// just like (0, 0).
bool Used(const MapPoint& p) {
    return p.nX != 0 && p.nZ != 0;
}

// The first region outside the excluded ones that holds the point; -1 none.
int SearchRegion(const MapPoint& p) {
    // Where rectangles overlap, the lowest region index wins.
    for (int r = 0; r < kMapRegionCount; ++r) {
        if (!IsExcludedRegion(r) && InRect(g_MapRegionRect[r], p)) return r;
    }
    return -1;
}

// Cuts the text into rows of at most `nWidth` bytes, a row one byte shorter where the cut would
// split a double-byte character, and hands each row to `add`; at most `nMaxRows` rows.
template <class Add>
int WrapRows(const char* szText, int nWidth, int nMaxRows, Add add) {
    if (szText == nullptr || nWidth < 1) return 0;
    const int length = static_cast<int>(std::strlen(szText));
    int at = 0;
    int rows = 0;
    char row[kStrDefLength + 1];
    // The cap keeps a row and its terminator inside the buffer, whatever width the caller asks
    // for.
    const int width = std::min(nWidth, kStrDefLength);
    while (at < length && rows < nMaxRows) {
        // With a width of 4, ten single-byte characters become rows of 4, 4 and 2 bytes. If byte 4
        // is the second half of a double-byte character, the first row takes 3 bytes and the
        // character moves whole to the next row.
        int n = std::min(width, length - at);
        if (at + n < length && !IsCharBoundary(szText, at + n)) --n;
        // A row of one byte that would split a character takes the whole character.
        if (n < 1) n = std::min(2, length - at);
        // At least one byte is taken on each pass, so the loop moves on even with a width of 1.
        std::memcpy(row, szText + at, static_cast<size_t>(n));
        row[n] = '\0';
        add(row);
        at += n;
        ++rows;
    }
    // Text left over after nMaxRows rows is dropped. A count of 0 tells AddGatherRows that the
    // name gave no row.
    return rows;
}

// Each piece of a wrapped name carries the same id, so a click on any of its rows picks the same
// target.
int AddTargetRows(SListBox* pList, const char* szText, int nWidth, int nId) {
    return WrapRows(szText, nWidth, kMaxRows, [&](const char* szRow) {
        pList->AddItem(new SListBoxQuestInfoItem(nId, szRow, kRowColour, 0, 0, pList->m_sW, kRowHeight, 0,
                                                 kRowBackground, 0, kAlignLeft));
    });
}

void AddOneRow(SListBox* pList, const char* szText, int nId) {
    pList->AddItem(new SListBoxQuestInfoItem(nId, szText, kRowColour, 0, 0, pList->m_sW, kRowHeight, 0,
                                             kRowBackground, 0, kAlignLeft));
}

// A monster's name, copied within its field; empty for an id outside the table.
void MobName(int nId, char* szOut, size_t nSize) {
    // Emptied first, so an unknown id leaves a valid empty string, which WrapRows turns into no
    // rows.
    szOut[0] = '\0';
    const char* name = BASE_GetMobName(nId);
    if (name != nullptr) CopyField(szOut, nSize, name, kMobNameBytes);
}

bool ListHolds(SListBox* pList, int nId) {
    for (int i = 0; i < pList->m_sCount; ++i) {
        // Rows of another type fail the cast and count as not matching.
        if (const auto* row = dynamic_cast<const SListBoxQuestInfoItem*>(pList->GetItem(i));
            row && row->m_sValue == nId)
            return true;
    }
    return false;
}

// The decimal id an object position record names itself by; 0 for a text without terminator.
int ObjPosOwnId(const ObjPosRecord& record) {
    const char* text = reinterpret_cast<const char*>(&record) + 7;
    // The id text takes 9 bytes from offset 7 of the record. Finding a terminator within them
    // first keeps strtol from reading past the field.
    if (std::memchr(text, '\0', 9) == nullptr) return 0;
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

bool TitleIsListed(const char* szTitle) {
    // A title without a leading bracket passes at once; a bracketed one must contain one of the
    // marker texts somewhere.
    if (szTitle[0] != '[') return true;
    for (int text : kTitleMarkerTexts) {
        const char* marker = StrDef(text);
        // An empty marker has to be skipped: strstr finds an empty string in any title, so every
        // bracketed title would pass.
        if (marker[0] != '\0' && std::strstr(szTitle, marker) != nullptr) return true;
    }
    return false;
}

// The rows of kind 2: the quest's drop ids, then the object records that belong to one of the
// quest's characters; false when no row was made.
bool AddGatherRows(SListBox* pList, const QuestRecord& quest, int nWidth) {
    bool any = false;
    char name[kMobNameBytes + 1];
    for (const QuestEntry& drop : quest.Drop) {
        const int id = drop.nValue3;
        // The whole list is searched, so a drop that an earlier objective has already listed is
        // not repeated.
        if (ListHolds(pList, id)) continue;
        MobName(id, name, sizeof(name));
        if (name[0] == '\0') continue;
        // The call stands left of the ||, so it runs for each drop. With `any` first, nothing
        // would be added after the first success.
        any = AddTargetRows(pList, name, nWidth, id) > 0 || any;
    }
    // Each record adds at most one id, so the array is large enough as long as g_ObjPos holds no
    // more than kObjPosRecords records.
    int added[kObjPosRecords];
    int addedCount = 0;
    for (const ObjPosRecord& record : g_ObjPos) {
        bool belongs = false;
        // A record belongs when one of its owner ids equals the item id of a Clear entry. Zero
        // marks an empty slot on both sides and must not match, or two empty slots would tie any
        // record to the quest.
        for (int k = 0; k < kObjPosIds && !belongs; ++k) {
            const int32_t owner = ObjPosId(record, k);
            for (const QuestEntry& clear : quest.Clear)
                belongs = belongs || (owner != 0 && clear.Item.wItemId != 0 && owner == clear.Item.wItemId);
        }
        if (!belongs) continue;
        const int id = ObjPosOwnId(record);
        // Several records can name the same id; the first one makes the rows. Only ids from object
        // records are compared here, not the drop rows above.
        if (std::find(added, added + addedCount, id) != added + addedCount) continue;
        added[addedCount++] = id;
        MobName(id, name, sizeof(name));
        any = AddTargetRows(pList, name, nWidth, id) > 0 || any;
    }
    return any;
}

// The limit is in bytes, as WrapRows counts them, not in pixels or characters. ShowTargetLocation
// uses it for descriptions beside pictures narrower than kWidePicture.
int RowWidthLimit() {
    switch (g_nEdition) {
        case 0:
            return 34;
        case 4:
            return 32;
        case 6:
            return 40;
        default:
            return 33;
    }
}

void ShowRegionButtons(S& s) {
    // A single location needs no buttons, since the map already shows it.
    if (s.m_nTargetLocationCount < 2) return;
    // Up to kMaxFound locations can be found, but only the first five slots have a button.
    // Unfilled slots and merged entries hold region -1 and are skipped.
    for (int i = 0; i < kRegionButtons; ++i) {
        const int region = s.m_TargetLocations[i].nRegion;
        SControl* button = s.m_pQuestLocationButtons[i];
        if (region < 0 || region >= kMapRegionCount || button == nullptr) continue;
        char name[sizeof(g_szMapRegionName[0]) + 1];
        CopyField(name, sizeof(name), g_szMapRegionName[region], sizeof(g_szMapRegionName[region]));
        field_ui::SetText(button, name);
        button->Show(1);
    }
    // The first button starts selected because the map opens on entry 0.
    if (auto* first = dynamic_cast<SButton*>(s.m_pQuestLocationButtons[0])) first->SetSelected(1);
}

void SearchTarget(S& s, int nId) {
    s.m_nTargetLocationCount = 0;
    s.m_bTargetFromMonsters = 0;
    // Region -1 marks an entry as empty. Without this reset, regions of the previous target could
    // come back as buttons.
    for (auto& entry : s.m_TargetLocations) entry = S::TargetLocation{0, -1, 0, {}};
    int& count = s.m_nTargetLocationCount;
    for (int k = 0; k < kMobPosGroups; ++k) {
        const MobPosRecord& mob = g_MobPos[k];
        if (mob.nMonsterId == nId) {
            s.m_bTargetFromMonsters = 1;
            // One monster group can give several entries, one for each region holding some of its
            // points: with 3 points in region 5 and 7 in region 8, group k gives {k, 5, 3} and {k,
            // 8, 7}.
            for (int r = 0; r < kMapRegionCount; ++r) {
                if (IsExcludedRegion(r)) continue;
                int inside = 0;
                for (const MapPoint& p : mob.Pos) inside += Used(p) && InRect(g_MapRegionRect[r], p) ? 1 : 0;
                if (inside == 0 || count >= kMaxFound) continue;
                // Only the entry added last is compared: two groups that both lie in region 5
                // alone give one entry, while two groups that each cover 5 and 8 give 5, 8, 5, 8.
                if (count > 0 && s.m_TargetLocations[count - 1].nRegion == r) continue;
                s.m_TargetLocations[count++] = S::TargetLocation{k, r, inside, {}};
            }
        } else if (s.m_bTargetFromMonsters == 0 && count < kMaxFound && k < kObjPosRecords &&
                   ObjPosIdTextIs(g_ObjPos[k], nId)) {
            // Once a monster group has matched, no further object records are taken. An object
            // entry keeps its own copy of the points, which MergeObjectEntries then extends; a
            // monster entry keeps just the index of its group.
            S::TargetLocation& entry = s.m_TargetLocations[count++];
            entry.nIndex = k;
            std::memcpy(entry.Points, g_ObjPos[k].Pos, sizeof(entry.Points));
            // The first point alone decides the region; the result is -1 when no searched region
            // holds it.
            entry.nRegion = SearchRegion(entry.Points[0]);
            entry.nCount = ObjPosPointCount(g_ObjPos[k]);
        }
    }
}

// Object entries of entry 0's region join it: their first point becomes its point i.
void MergeObjectEntries(S& s) {
    S::TargetLocation* entries = s.m_TargetLocations;
    // Monster entries are left alone because their points are read from g_MobPos, not from the
    // entry.
    if (s.m_bTargetFromMonsters != 0 || s.m_nTargetLocationCount == 0 || entries[0].nRegion < 0) return;
    for (int i = 1; i < s.m_nTargetLocationCount; ++i) {
        if (entries[i].nRegion != entries[0].nRegion) continue;
        entries[0].Points[i] = entries[i].Points[0];
        // Three one-point records in the same region become one entry with points 0, 1 and 2 and a
        // count of 3, which PlaceObjectMarkers draws as three markers.
        entries[0].nCount += entries[i].nCount;
        // The emptied entry gets no button. The location count is not lowered, so later entries
        // keep their places.
        entries[i] = S::TargetLocation{0, -1, 0, {}};
    }
}

void PlaceMonsterMarkers(S& s, int nId, int r, int nFrame) {
    // A listed NPC gets no position markers here; its id is only kept in m_nTargetNpc, which
    // ShowTargetLocation has set to 0 beforehand.
    if (BASE_IsNpcListed(nId)) {
        s.m_nTargetNpc = nId;
        return;
    }
    const MobPosRecord& mob = g_MobPos[s.m_TargetLocations[0].nIndex];
    int next = 0;
    for (const MapPoint& p : mob.Pos) {
        if (!Used(p) || !InRect(g_MapRegionRect[r], p)) continue;
        // A marker at (0, 0) counts as free, which is where ResetMarker puts it. When the markers
        // were not reset first, the new ones fill free places behind those already set: with 0 to
        // 2 taken, the next point gets marker 3.
        while (next < kPositionMarkers &&
               (s.m_pQuestInfoMarkers[next] == nullptr || s.m_pQuestInfoMarkers[next]->m_sX != 0 ||
                s.m_pQuestInfoMarkers[next]->m_sY != 0))
            ++next;
        if (next >= kPositionMarkers) return;
        int x = 0, y = 0;
        // The conversion fails only for a rectangle of no size, which would fail for each further
        // point too, so the loop ends.
        if (!MapToPicture(g_MapRegionRect[r], p, s.m_nTargetPictureW, s.m_nTargetPictureH, &x, &y)) return;
        PlaceMarker(s.m_pQuestInfoMarkers[next++], x, y, nFrame);
    }
}

void PlaceObjectMarkers(S& s, int r) {
    const S::TargetLocation& entry = s.m_TargetLocations[0];
    const MapRect& rect = g_MapRegionRect[r];
    const int w = s.m_nTargetPictureW, h = s.m_nTargetPictureH;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!MapToPicture(rect, entry.Points[0], w, h, &x0, &y0)) return;
    // Two points are opposite corners of an area, drawn as one stretched control: picture points
    // (40, 90) and (100, 50) give position (40, 50) and size 60 x 40. Minimum and absolute
    // difference make the order of the corners irrelevant.
    if (entry.nCount == 2) {
        if (!MapToPicture(rect, entry.Points[1], w, h, &x1, &y1)) return;
        SControl* span = s.m_pQuestInfoPoints[0];
        if (span == nullptr) return;
        span->SetPosition(static_cast<int16_t>(std::min(x0, x1)), static_cast<int16_t>(std::min(y0, y1)));
        span->SetSize(static_cast<int16_t>(std::abs(x1 - x0)), static_cast<int16_t>(std::abs(y1 - y0)));
        span->Show(1);
        return;
    }
    if (entry.nCount < 2) {
        PlaceMarker(s.m_pQuestInfoPoints[0], x0, y0, 0);
        return;
    }
    // At most nine markers are placed, even when the merged count is higher.
    for (int k = 0; k < std::min(entry.nCount, kObjectMarkers - 1); ++k) {
        if (!MapToPicture(rect, entry.Points[k], w, h, &x0, &y0)) return;
        PlaceMarker(s.m_pQuestInfoPoints[k], x0, y0, 0);
    }
}

}  // namespace

namespace region_map {

// Left and top belong to the rectangle, right and bottom do not, so a point on the border between
// two adjoining regions lies in just one of them.
bool InRect(const MapRect& r, const MapPoint& p) {
    return p.nX >= r.nLeft && p.nX < r.nRight && p.nZ >= r.nTop && p.nZ < r.nBottom;
}

// Where a world point falls on the region's picture; false for a rectangle of no size.
bool MapToPicture(const MapRect& r, const MapPoint& p, int nW, int nH, int* pX, int* pY) {
    // The 64-bit type keeps differences and products from overflowing. The vertical axis is turned
    // over, as larger Z lies nearer the top of the picture: for a region from 0 to 1000 both ways
    // and a 500 x 400 picture, (250, 250) falls on x = 250 * 500 / 1000 = 125 and y = 400 - 100 =
    // 300.
    const int64_t w = static_cast<int64_t>(r.nRight) - r.nLeft;
    const int64_t h = static_cast<int64_t>(r.nBottom) - r.nTop;
    if (w <= 0 || h <= 0) return false;
    *pX = static_cast<int>((static_cast<int64_t>(p.nX) - r.nLeft) * nW / w);
    *pY = static_cast<int>(nH - (static_cast<int64_t>(p.nZ) - r.nTop) * nH / h);
    return true;
}

// The region picture's frame is the region index and a marker's frame its kind, whatever the
// image set holds.
void ShowFrame(SControl* pControl, int nFrame) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->m_Sprite.nFrame = nFrame;
}

void PlaceMarker(SControl* pMarker, int x, int y, int nFrame) {
    if (pMarker == nullptr) return;
    // The point is centred across the marker but lies on its top edge: (100, 60) places it at (91,
    // 60).
    pMarker->SetPosition(static_cast<int16_t>(x - kMarkerHalf), static_cast<int16_t>(y));
    pMarker->SetSize(kMarkerSize, kMarkerSize);
    ShowFrame(pMarker, nFrame);
    pMarker->Show(1);
}

void ResetMarker(SControl* pMarker) {
    if (pMarker == nullptr) return;
    pMarker->Show(0);
    // The position matters as much as the hiding: PlaceMonsterMarkers takes only markers at (0,
    // 0).
    pMarker->SetPosition(0, 0);
}

// The picture's size: the region's frame of the picture's image set, else the panel's own.
void PictureSize(SControl* pPicture, int nRegion, int* pW, int* pH) {
    *pW = pPicture != nullptr ? pPicture->m_sW : 0;
    *pH = pPicture != nullptr ? pPicture->m_sH : 0;
    auto* panel = dynamic_cast<SPanel*>(pPicture);
    const TextureSetFrame* frame =
        panel != nullptr ? ImageFrame(panel->m_Sprite.nImageSet, nRegion) : nullptr;
    if (frame == nullptr) return;
    *pW = frame->nWidth;
    *pH = frame->nHeight;
}

void ShowRegion(S& s, int r, int nWidth, int nWideWidth) {
    SControl** controls = s.m_pMiniMapButtons;
    char name[sizeof(g_szMapRegionName[0]) + 1];
    CopyField(name, sizeof(name), g_szMapRegionName[r], sizeof(g_szMapRegionName[r]));
    SControl* picture = controls[kRegionPicture];
    int w = 0, h = 0;
    PictureSize(picture, r, &w, &h);
    // The marker functions scale world points with this stored size, so ShowRegion has to run
    // before they do.
    s.m_nTargetPictureW = w;
    s.m_nTargetPictureH = h;
    s.m_nTargetRegion = r;
    if (picture != nullptr) {
        ShowFrame(picture, r);
        picture->SetSize(static_cast<int16_t>(w), static_cast<int16_t>(h));
    }
    field_ui::SetText(controls[kRegionNameText], name);
    // The width is chosen by the picture: at 767 pixels the description wraps at nWidth, at 768 at
    // nWideWidth.
    ShowDescription(s, r, w >= kWidePicture ? nWideWidth : nWidth);
    field_ui::SetText(s.m_pQuestInfoListControls[kTitleText], name);
}

void ShowDescription(S& s, int r, int nWidth) {
    auto* list = dynamic_cast<SListBox*>(s.m_pMiniMapButtons[kRegionDescription]);
    // Checked before the list is cleared, so a bad region leaves the previous description
    // standing.
    if (list == nullptr || r < 0 || r >= kMapRegionCount) return;
    list->Clear();
    char description[sizeof(g_szMapRegionDesc[0]) + 1];
    CopyField(description, sizeof(description), g_szMapRegionDesc[r], sizeof(g_szMapRegionDesc[r]));
    WrapRows(description, nWidth, kMaxRows, [&](const char* szRow) {
        list->AddItem(new SListBoxItem(szRow, kDescriptionColour, 0, 0, kDescriptionWidth, kRowHeight, 0,
                                       kRowBackground, 0, kAlignLeft));
    });
}

}  // namespace region_map

int JFieldSceneAB::BuildQuestInfoList(int nWidth) {
    auto* list = dynamic_cast<SListBox*>(m_pQuestInfoWndList);
    if (list == nullptr) return 0;
    // Cleared before the quest is looked up, so a failed build leaves an empty list rather than
    // the rows of another quest.
    list->Clear();
    const int chosen = m_nSelectedQuestId;
    QuestProgress entry{};
    bool found = false;
    // The loop stops on the match, so `entry` still holds the chosen quest's progress, whose
    // targets and kinds are read below. An empty slot has quest id 0 and cannot match.
    for (int k = 0; k < quest_slots::kSlots && !found; ++k) {
        entry = quest_slots::Read(*this, k);
        found = entry.sQuestId != 0 && entry.sQuestId == chosen;
    }
    const QuestRecord* quest = found ? quest_slots::Quest(chosen) : nullptr;
    if (quest == nullptr) return 0;
    char title[sizeof(quest->szTitle) + 1];
    CopyField(title, sizeof(title), quest->szTitle, sizeof(quest->szTitle));
    if (!TitleIsListed(title)) {
        control_events::ShowSecondMessageBox(*this, kTextNotListed, 0);
        return 0;
    }
    bool gathered = false;
    char name[kMobNameBytes + 1];
    for (int k = 0; k < kQuestObjectiveCount; ++k) {
        const int id = entry.sTarget[k];
        const int kind = entry.byKind[k];
        // An objective slot the quest does not use is no target.
        if (kind == 0 && id == 0 && k > 0) continue;
        // An empty first objective puts the no-target text in the list. At a width of 33, a text
        // of up to 32 bytes ends the list there; a longer one lets the remaining objectives
        // follow.
        if (id == 0 && k == 0) {
            const char* none = StrDef(kTextNoTarget);
            AddOneRow(list, none, 0);
            if (static_cast<int>(std::strlen(none)) < nWidth) break;
            continue;
        }
        if (kind == kKindMonster || kind == kKindMonsterToo) {
            MobName(id, name, sizeof(name));
            AddTargetRows(list, name, nWidth, id);
        } else if (kind == kKindGather) {
            // The gather rows come from the quest's whole drop and Clear lists, not from this
            // objective, so a second objective of this kind would add nothing new.
            if (gathered) continue;
            gathered = true;
            if (!AddGatherRows(list, *quest, nWidth)) {
                control_events::ShowSecondMessageBox(*this, kTextNotListed, 0);
                // Rows made by earlier objectives still count as a successful build.
                return list->m_sCount > 0 ? 1 : 0;
            }
        } else {
            // The row keeps the objective's id although it shows only the no-target text.
            AddOneRow(list, StrDef(kTextNoTarget), id);
        }
    }
    return 1;
}

int JFieldSceneAB::ShowTargetLocation(int nId, int nMode) {
    // Mode 0 starts with no markers. Any other mode keeps those already placed and adds monster
    // markers with frame 1 instead of 0.
    if (nMode == 0) {
        for (SControl* marker : m_pQuestInfoMarkers) ResetMarker(marker);
        for (SControl* marker : m_pQuestInfoPoints) ResetMarker(marker);
    }
    m_nTargetNpc = 0;
    // The search refills the entries, then the merge may extend entry 0, so both must finish
    // before the first entry is read.
    SearchTarget(*this, nId);
    MergeObjectEntries(*this);

    const TargetLocation& first = m_TargetLocations[0];
    const int r = first.nRegion;
    const bool monsters = m_bTargetFromMonsters != 0;
    if (m_nTargetLocationCount == 0 || r < 0 || r >= kMapRegionCount) {
        control_events::ShowSecondMessageBox(*this, kTextNoTarget, 0);
        return 0;
    }
    bool inside = false;
    if (monsters) {
        for (const MapPoint& p : g_MobPos[first.nIndex].Pos)
            inside = inside || (Used(p) && InRect(g_MapRegionRect[r], p));
        // Monster positions outside the region end the call without a message, while the object
        // case below shows one.
        if (!inside) return 0;
    } else if (!InRect(g_MapRegionRect[r], first.Points[0])) {
        control_events::ShowSecondMessageBox(*this, kTextNoTarget, 0);
        return 0;
    }
    m_nTargetRegion = r;
    m_bMapSearchShown = 1;
    ShowRegionButtons(*this);
    // Must come before the markers are placed, since it stores the picture size they are scaled
    // to. 100 is the row width in bytes for wide pictures.
    region_map::ShowRegion(*this, r, RowWidthLimit(), 100);
    if (monsters)
        PlaceMonsterMarkers(*this, nId, r, nMode != 0 ? 1 : 0);
    else
        PlaceObjectMarkers(*this, r);
    return 1;
}

int JFieldSceneAB::PickQuestInfoRow(int, int nRow, int) {
    auto* list = dynamic_cast<SListBox*>(m_pQuestInfoWndList);
    // Acts only while the list reports the left-button-down state; other list events leave the map
    // and the rows alone.
    if (list == nullptr || list->m_nButtonState != control_events::kListLeftDown) return 0;
    const auto* row = dynamic_cast<const SListBoxQuestInfoItem*>(list->GetItem(nRow));
    if (row == nullptr) return 0;
    // A new pick starts the location map afresh: no entry found, no point kept.
    for (TargetLocation& entry : m_TargetLocations) entry = TargetLocation{0, -1, 0, {}};
    m_nTargetLocationCount = 0;
    // The id is copied out now because the rebuild at the end clears the rows.
    m_nQuestInfoValues[1] = row->m_sValue;
    for (SControl* marker : m_pQuestInfoMarkers) {
        field_ui::SetSelected(marker, 0);
        field_ui::Hide(marker);
    }
    for (SControl* marker : m_pQuestInfoPoints) {
        field_ui::SetSelected(marker, 0);
        field_ui::Hide(marker);
    }
    // These buttons belong to the previous target's regions; ShowRegionButtons shows them again
    // when the next search finds at least two locations.
    region_map::HideLocationButtons(*this);
    // The rows go: the row read above is not touched after this.
    BuildQuestInfoList(region_map::LineWidth());
    return 1;
}

int JFieldSceneAB::PickGuideEntry(int, int nRow) {
    SListBox* list = m_pQuestInfoList;
    if (list == nullptr || nRow < 0 || nRow >= kGuideRows) return 0;
    const SListBoxItem* row = list->GetItem(nRow);
    if (row == nullptr) return 0;
    const int r = row->m_nValue;
    // A guide row's value is a region index, checked here because it indexes the name table
    // directly below.
    if (r < 0 || r >= kMapRegionCount) return 0;
    char title[sizeof(g_szMapRegionName[0]) + 1];
    CopyField(title, sizeof(title), g_szMapRegionName[r], sizeof(g_szMapRegionName[r]));
    field_ui::SetText(m_pQuestInfoListControls[kTitleText], title);
    SControl* picture = m_pMiniMapButtons[kRegionPicture];
    // The image set comes first, as PictureSize looks up the region's frame in the set the panel
    // holds.
    if (auto* panel = dynamic_cast<SPanel*>(picture)) panel->SetImage(kRegionImages);
    region_map::ShowFrame(picture, r);
    int w = 0, h = 0;
    region_map::PictureSize(picture, r, &w, &h);
    if (picture != nullptr) picture->SetSize(static_cast<int16_t>(w), static_cast<int16_t>(h));
    // The description wraps by the size just measured. Unlike ShowRegion, this path does not
    // update m_nTargetRegion or the stored picture size.
    region_map::ShowDescription(
        *this, r, w >= kWidePicture ? region_map::WideLineWidth(true) : region_map::LineWidth());
    // The picker closes only after a valid pick; the early returns above leave it as it was.
    field_ui::Hide(list);
    return 1;
}
