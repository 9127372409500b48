// The route navigator: long walks over a hand-made network of waypoints. A start (a minimap click
// or the world map's navigation list) picks the waypoint nearest the character and the one nearest
// the target, finds the cheapest chain of links between them, and walks the character from
// waypoint to waypoint through the scene's walk-to-point routine and at last to the target. The
// in-game scene owns exactly one and steps it once a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/win/win_types.h"

class JFieldSceneAB;
class SControl;

// One point of the network; x and y are world x and z, 0.4 into the cell of the file's point.
struct Waypoint {
    float x = 0;
    float y = 0;
    int32_t index = 0;
    // The file's whole-unit point: distances and cells are taken from it.
    int32_t nFileX = 0;
    int32_t nFileY = 0;
};

// The key of the 256 x 256 world cell holding an integer point: z cell in the high byte, x cell in
// the low byte (divisions truncate toward zero).
uint16_t CellKey(int32_t x, int32_t y);

// A link as the search walks it, from one waypoint to another; length is the truncated distance.
struct WaypointLink {
    int32_t nFrom = 0;
    int32_t nTo = 0;
    int32_t nLength = 0;
};

// Exists only during one search.
struct RouteSearchNode {
    int32_t nIndex = 0;
    const RouteSearchNode* pParent = nullptr;
    int32_t nCost = 0;
};

class RouteNavigator {
public:
    static constexpr const char* kPointFile = "UI\\YPoint.dat";
    static constexpr const char* kLinkFile = "UI\\YPointL.dat";
    // The same network as text, for editing by hand: the count, then one record of three decimal
    // numbers a line, as in the record files.
    static constexpr const char* kPointTextFile = "UI\\YPoint.txt";
    static constexpr const char* kLinkTextFile = "UI\\YPointL.txt";
    // Arrival counts from this squared distance.
    static constexpr float kArrivalSquared = 1.5f;

    // Loads the two waypoint files of the program folder.
    explicit RouteNavigator(JFieldSceneAB* pScene = nullptr);
    virtual ~RouteNavigator();
    RouteNavigator(const RouteNavigator&) = delete;
    RouteNavigator& operator=(const RouteNavigator&) = delete;

    void LoadBinary();
    // The two files' bytes: each record is read while the data holds it, whatever the count says.
    // A link naming a waypoint not loaded is skipped.
    void LoadPoints(const uint8_t* pData, size_t nSize);
    void LoadLinks(const uint8_t* pData, size_t nSize);
    // The same from the text form: decimal numbers up to the first word that is none.
    void LoadPointsText(const uint8_t* pData, size_t nSize);
    void LoadLinksText(const uint8_t* pData, size_t nSize);
    // Forgets the whole network and the route.
    void Clear();
    // Forgets the network and loads it again from the text files or the record files, with
    // status lines in the chat list.
    void Reload(bool bFromText);
    // Writes the network as text or as records; each file appears whole or not at all.
    bool Save(bool bAsText) const;
    // Lists the waypoints without links as status lines, then a closing line.
    void CheckLinks() const;
    // The link display flag; returns its new state.
    uint8_t ToggleLinkDisplay();
    uint8_t ShowsLinks() const { return m_bShowLinks; }
    // The links as stored, each once.
    size_t CountStoredLinks() const;
    // No route: no current waypoint, inactive, nothing left to visit.
    void Reset();

    // Once a frame with the frame time in ms, before the move guard's step.
    virtual void Update(DWORD dwTime);
    // Enabled flag, then the route's start and end in world x and z (truncated to whole units);
    // not enabled stops the navigator.
    virtual void StartRoute(int bEnabled, float fromX, float fromZ, float toX, float toZ);
    // Fills the route and the target; false when the points lie in different region groups (or in
    // none), or no waypoint or chain of links serves them.
    bool FindRoute(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Walks the character to one point (the direct walk when no path is found).
    void MoveToPoint(float x, float y);
    // A left press at screen (x, y) on a clickable picture control; acts only for the minimap
    // window, inside its region picture, without Ctrl.
    void OnMinimapClick(SControl* pControl, int x, int y);
    // The number of waypoints in the cell of that key; 0 for a cell without any.
    virtual int CountPointsInCell(uint16_t wCellKey) const;

    bool IsActive() const { return m_bActive; }
    const Waypoint* CurrentWaypoint() const { return m_pCurrent; }
    const std::deque<const Waypoint*>& Route() const { return m_Route; }
    const std::map<int32_t, std::vector<WaypointLink>>& Links() const { return m_Links; }
    float TargetX() const { return m_fTargetX; }
    float TargetY() const { return m_fTargetY; }

private:
    // The waypoint of the cell of (x, y) nearest to it (truncated distance below 99999, the first
    // of equally near ones); null when the cell has none.
    const Waypoint* NearestInCell(int32_t x, int32_t y) const;
    void StatusLine(const char* szText) const;

    JFieldSceneAB* m_pScene = nullptr;
    std::map<int32_t, std::unique_ptr<Waypoint>> m_Waypoints;
    std::map<uint16_t, std::vector<const Waypoint*>> m_Cells;
    std::map<int32_t, std::vector<WaypointLink>> m_Links;
    std::deque<const Waypoint*> m_Route;
    bool m_bActive = false;
    std::deque<const RouteSearchNode*> m_OpenList;
    const Waypoint* m_pCurrent = nullptr;
    float m_fTargetX = 0;
    float m_fTargetY = 0;
    uint8_t m_bShowLinks = 0;
};
