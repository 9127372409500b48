#include "navigation/route_navigator.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/chat_messages.h"
#include "field/windows/control_events.h"
#include "navigation/grid_map.h"
#include "platform/fs/byte_reader.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"
#include "scene/event_translator_state.h"
#include "ui/scontrol.h"
#include "world/jhuman.h"

namespace {

// Puts a whole coordinate inside its cell: from zero up, 100 becomes 100.4 and truncates back to
// 100.
constexpr float kCellInset = 0.4f;
// Also a limit: `NearestInCell` never picks a waypoint at this distance or farther.
constexpr int32_t kNoCandidate = 99999;
constexpr int kMinimapWindow = 11793;
// A cell with this many waypoints or fewer first asks whether the target is reached directly.
constexpr size_t kFewPointsInCell = 2;

#pragma pack(push, 1)
// The records are read from and written to the files as raw bytes, so the order, size and packing
// of the fields are the file format.
struct WaypointRecord {
    int32_t nIndex;
    int32_t nX;
    int32_t nY;
};
// `nNumber` is ignored on loading, and `Save` numbers the links afresh from 1.
struct WaypointLinkRecord {
    int32_t nNumber;
    int32_t nFrom;
    int32_t nTo;
};
#pragma pack(pop)
static_assert(sizeof(WaypointRecord) == 12);
static_assert(sizeof(WaypointLinkRecord) == 12);

// The truncated Euclidean distance between two integer points, in 64-bit so that no file value
// overflows it; clamped to int32.
int32_t TruncatedDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    // Truncation makes a length up to one unit short: a step of (1, 1) counts 1, not 1.41. Route
    // costs are sums of such lengths.
    const double d = std::sqrt(dx * dx + dy * dy);
    return d >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(d);
}

double SquaredDistance(float x0, float y0, float x1, float y1) {
    const double dx = static_cast<double>(x0) - x1;
    const double dy = static_cast<double>(y0) - y1;
    return dx * dx + dy * dy;
}

// The record count of a file's header; every record after it is read while the data lasts.
template <typename Record, typename Take>
void ReadRecords(const uint8_t* pData, size_t nSize, Take take) {
    if (pData == nullptr) return;
    platform::fs::ByteReader reader(pData, nSize);
    int32_t count = 0;
    // The count is only an upper limit: the loop also ends at the first record the reader refuses,
    // and a count below 1 takes nothing.
    if (!reader.Get(count) || count < 1) return;
    Record record{};
    for (int32_t i = 0; i < count && reader.Get(record); ++i) take(record);
}

// The route group of the region holding the point; 0 when no region holds it.
int32_t RouteGroupAt(int32_t x, int32_t y) {
    // The result 0 serves for "no region" as well as for a region whose table entry is 0, and
    // `FindRoute` refuses both.
    const int region = BASE_GetRegionIndexAt(x, y);
    if (region < 0 || region >= kMapRegionCount) return 0;
    return g_nMapRouteGroup[region];
}

// The text form as the bytes of the record form: every decimal number in turn as an int32, up to
// the first word that is no number or does not fit.
std::vector<uint8_t> RecordsFromText(const uint8_t* pData, size_t nSize) {
    std::vector<uint8_t> records;
    if (pData == nullptr) return records;
    // `strtoll` needs a terminating null, which the copy supplies; the file's bytes come with a
    // length instead.
    const std::string copy(reinterpret_cast<const char*>(pData), nSize);
    const char* p = copy.c_str();
    for (;;) {
        char* end = nullptr;
        // `strtoll` sets errno on overflow but does not clear it, so an old ERANGE would end the
        // loop at a good number.
        errno = 0;
        const long long value = std::strtoll(p, &end, 10);
        // No digits left, as at the end of the text, leaves `end` at `p`. The text "1 100 200"
        // gives the numbers 1, 100 and 200, while "10,20" gives 10 and stops at the comma.
        if (end == p || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) break;
        const auto number = static_cast<int32_t>(value);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&number);
        records.insert(records.end(), bytes, bytes + sizeof(number));
        p = end;
    }
    return records;
}

// Both forms carry the count first and then three numbers a record, so the text, read back through
// `RecordsFromText`, yields the same bytes as the binary form.
template <typename Record>
std::vector<uint8_t> RecordFile(const std::vector<Record>& records, bool bAsText) {
    std::vector<uint8_t> out;
    const auto count = static_cast<int32_t>(records.size());
    if (bAsText) {
        std::string text = std::to_string(count) + "\n";
        for (const Record& r : records) {
            // Copying the record into an array lets one loop serve both record types; it relies on
            // each being exactly three int32 fields, in file order.
            int32_t fields[3];
            static_assert(sizeof(fields) == sizeof(Record));
            std::memcpy(fields, &r, sizeof(fields));
            text += std::to_string(fields[0]) + " " + std::to_string(fields[1]) + " " +
                    std::to_string(fields[2]) + "\n";
        }
        out.assign(text.begin(), text.end());
        return out;
    }
    const auto* head = reinterpret_cast<const uint8_t*>(&count);
    out.insert(out.end(), head, head + sizeof(count));
    const auto* body = reinterpret_cast<const uint8_t*>(records.data());
    out.insert(out.end(), body, body + records.size() * sizeof(Record));
    return out;
}

// The bounds allow for truncation toward zero: -2147483648.5 still becomes the lowest int32. On
// failure `*pOut` is left as it was.
bool TruncateFloat(double v, int32_t* pOut) {
    if (!std::isfinite(v) || v <= -2147483649.0 || v >= 2147483648.0) return false;
    *pOut = static_cast<int32_t>(v);
    return true;
}

}  // namespace

// Cells are 256 units wide, with the row in the high byte and the column in the low one: (600,
// 300) is column 2, row 1, so 0x0102. Only the low eight bits of each count, so points 65536 units
// apart share a key, and division toward zero puts -255 to 255 in one column.
uint16_t CellKey(int32_t x, int32_t y) {
    return static_cast<uint16_t>(((y / 256) & 0xFF) << 8 | ((x / 256) & 0xFF));
}

RouteNavigator::RouteNavigator(JFieldSceneAB* pScene) : m_pScene(pScene) {
    LoadBinary();
}

RouteNavigator::~RouteNavigator() {
    Clear();
}

// The route and the cells go before the waypoints they point to.
void RouteNavigator::Clear() {
    Reset();
    m_Cells.clear();
    m_Links.clear();
    m_Waypoints.clear();
}

// Drops the walk but keeps the network and the target coordinates. A failed walk plan can get here
// while a method of this class is still running, so code after a `PlanPath` call must not count on
// `m_pCurrent` or `m_Route` being unchanged.
void RouteNavigator::Reset() {
    m_pCurrent = nullptr;
    m_bActive = false;
    m_OpenList.clear();
    m_Route.clear();
}

// Without the point file the links are not read, as each would be dropped for want of its ends.
// Unlike `Reload`, this reports nothing.
void RouteNavigator::LoadBinary() {
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(kPointFile, bytes)) return;
    LoadPoints(bytes.data(), bytes.size());
    bytes.clear();
    if (!platform::fs::ReadFile(kLinkFile, bytes)) return;
    LoadLinks(bytes.data(), bytes.size());
}

// The old network and any running route go first, so a point file that cannot be read leaves the
// navigator empty. If just the link file fails, the points stay and the totals are still reported.
void RouteNavigator::Reload(bool bFromText) {
    Clear();
    const char* pointFile = bFromText ? kPointTextFile : kPointFile;
    const char* linkFile = bFromText ? kLinkTextFile : kLinkFile;
    char line[160];
    std::vector<uint8_t> bytes;
    if (!platform::fs::ReadFile(pointFile, bytes)) {
        std::snprintf(line, sizeof(line), "Cannot read %s", pointFile);
        StatusLine(line);
        return;
    }
    if (bFromText)
        LoadPointsText(bytes.data(), bytes.size());
    else
        LoadPoints(bytes.data(), bytes.size());
    bytes.clear();
    if (!platform::fs::ReadFile(linkFile, bytes)) {
        std::snprintf(line, sizeof(line), "Cannot read %s", linkFile);
        StatusLine(line);
    } else {
        if (bFromText)
            LoadLinksText(bytes.data(), bytes.size());
        else
            LoadLinks(bytes.data(), bytes.size());
    }
    std::snprintf(line, sizeof(line), "Waypoints %zu, links %zu", m_Waypoints.size(), CountStoredLinks());
    StatusLine(line);
}

void RouteNavigator::LoadPointsText(const uint8_t* pData, size_t nSize) {
    const std::vector<uint8_t> records = RecordsFromText(pData, nSize);
    LoadPoints(records.data(), records.size());
}

void RouteNavigator::LoadLinksText(const uint8_t* pData, size_t nSize) {
    const std::vector<uint8_t> records = RecordsFromText(pData, nSize);
    LoadLinks(records.data(), records.size());
}

// `LoadLinks` stores each link under both ends, so counting the direction from the lower to the
// higher index counts it once. Links 1-2 and 3-3 are stored as 1-2, 2-1, 3-3 and 3-3: the first
// adds 1, and the two loops add 2 / 2.
size_t RouteNavigator::CountStoredLinks() const {
    size_t count = 0;
    for (const auto& [from, links] : m_Links) {
        size_t loops = 0;
        for (const WaypointLink& link : links) {
            if (link.nFrom < link.nTo) ++count;
            if (link.nFrom == link.nTo) ++loops;
        }
        // A link of a waypoint to itself was put in its list once for each direction.
        count += loops / 2;
    }
    return count;
}

// Writes the whole file coordinates, not the inset ones, so loading and saving again does not
// shift a point. Links come out with the lower index first, whichever way round they were read.
bool RouteNavigator::Save(bool bAsText) const {
    std::vector<WaypointRecord> points;
    for (const auto& [index, point] : m_Waypoints) points.push_back({index, point->nFileX, point->nFileY});
    std::vector<WaypointLinkRecord> links;
    for (const auto& [from, list] : m_Links) {
        size_t loops = 0;
        for (const WaypointLink& link : list) {
            // The counter moves only for self-links, so the first of each stored pair is written
            // and the second left out.
            const bool loop = link.nFrom == link.nTo && loops++ % 2 == 0;
            if (link.nFrom < link.nTo || loop)
                links.push_back({static_cast<int32_t>(links.size() + 1), link.nFrom, link.nTo});
        }
    }
    const char* pointFile = bAsText ? kPointTextFile : kPointFile;
    const char* linkFile = bAsText ? kLinkTextFile : kLinkFile;
    char line[160];
    // The contents of both files are built before the first write; the first write that fails ends
    // the save.
    for (const auto& [file, bytes] : {std::pair{pointFile, RecordFile(points, bAsText)},
                                      std::pair{linkFile, RecordFile(links, bAsText)}}) {
        if (!platform::fs::WriteFileReplacing(file, bytes)) {
            std::snprintf(line, sizeof(line), "Cannot write %s", file);
            StatusLine(line);
            return false;
        }
    }
    std::snprintf(line, sizeof(line), "Saved %s and %s", pointFile, linkFile);
    StatusLine(line);
    return true;
}

// Links dropped on loading because an end was unknown do not count, so a waypoint that had only
// such links is listed here.
void RouteNavigator::CheckLinks() const {
    char line[160];
    size_t unlinked = 0;
    for (const auto& [index, point] : m_Waypoints) {
        const auto links = m_Links.find(index);
        if (links != m_Links.end() && !links->second.empty()) continue;
        ++unlinked;
        std::snprintf(line, sizeof(line), "No link: %d (%d, %d)", index, point->nFileX, point->nFileY);
        StatusLine(line);
    }
    std::snprintf(line, sizeof(line), "Link check done: %zu of %zu waypoints without links", unlinked,
                  m_Waypoints.size());
    StatusLine(line);
}

uint8_t RouteNavigator::ToggleLinkDisplay() {
    m_bShowLinks = m_bShowLinks != 0 ? 0 : 1;
    return m_bShowLinks;
}

// Without a scene there is no list to write to, and the text is dropped.
void RouteNavigator::StatusLine(const char* szText) const {
    if (m_pScene != nullptr) AddStatusLine(control_events::ListById(*m_pScene, kChatList), szText);
}

void RouteNavigator::LoadPoints(const uint8_t* pData, size_t nSize) {
    ReadRecords<WaypointRecord>(pData, nSize, [this](const WaypointRecord& r) {
        auto point = std::make_unique<Waypoint>();
        // The inset pair is what the character walks to; the whole pair below serves for cell
        // keys, distances and saving.
        point->x = static_cast<float>(r.nX) + kCellInset;
        point->y = static_cast<float>(r.nY) + kCellInset;
        point->index = r.nIndex;
        point->nFileX = r.nX;
        point->nFileY = r.nY;
        // A later record of the same index takes the entry; the one it replaces leaves its cell
        // with it, so no cell keeps a waypoint that is gone.
        if (auto found = m_Waypoints.find(r.nIndex); found != m_Waypoints.end()) {
            const Waypoint* old = found->second.get();
            std::vector<const Waypoint*>& cell = m_Cells[CellKey(old->nFileX, old->nFileY)];
            std::erase(cell, old);
        }
        // The raw pointer is taken before the move empties `point`. It stays good afterwards,
        // because the map owns the waypoint through a pointer and the object itself does not move.
        m_Cells[CellKey(r.nX, r.nY)].push_back(point.get());
        m_Waypoints[r.nIndex] = std::move(point);
    });
}

// A link with an unknown end is skipped, so calling this before `LoadPoints` would store nothing.
void RouteNavigator::LoadLinks(const uint8_t* pData, size_t nSize) {
    ReadRecords<WaypointLinkRecord>(pData, nSize, [this](const WaypointLinkRecord& r) {
        const auto from = m_Waypoints.find(r.nFrom);
        const auto to = m_Waypoints.find(r.nTo);
        if (from == m_Waypoints.end() || to == m_Waypoints.end()) return;
        const int32_t length = TruncatedDistance(from->second->nFileX, from->second->nFileY,
                                                 to->second->nFileX, to->second->nFileY);
        // Both directions are stored so that the search can follow a link from either end by
        // looking up one list.
        m_Links[r.nFrom].push_back(WaypointLink{r.nFrom, r.nTo, length});
        m_Links[r.nTo].push_back(WaypointLink{r.nTo, r.nFrom, length});
    });
}

// Looks only in the point's own cell, not in its neighbours: from x 255 a waypoint at x 256 is not
// seen, however near. An empty cell gives null, which makes `FindRoute` fail.
const Waypoint* RouteNavigator::NearestInCell(int32_t x, int32_t y) const {
    const auto cell = m_Cells.find(CellKey(x, y));
    if (cell == m_Cells.end()) return nullptr;
    const Waypoint* best = nullptr;
    int32_t best_distance = kNoCandidate;
    for (const Waypoint* point : cell->second) {
        const int32_t d = TruncatedDistance(point->nFileX, point->nFileY, x, y);
        // The strict comparison keeps the earlier waypoint of the list when two are equally far.
        if (d < best_distance) {
            best_distance = d;
            best = point;
        }
    }
    return best;
}

// Fills `m_Route` with the waypoints from start to goal and sets the target. It also asks the
// scene for walk plans on the way, so it is more than a query: the character may already be moving
// when it returns false.
bool RouteNavigator::FindRoute(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t group = RouteGroupAt(x0, y0);
    if (group == 0 || group != RouteGroupAt(x1, y1)) return false;
    m_fTargetX = static_cast<float>(x1) + kCellInset;
    m_fTargetY = static_cast<float>(y1) + kCellInset;

    // Start and goal in one sparse cell: the direct way is asked about first. Its answer does not
    // change the search.
    if (CellKey(x0, y0) == CellKey(x1, y1) && m_pScene != nullptr) {
        const auto cell = m_Cells.find(CellKey(x0, y0));
        if (cell != m_Cells.end() && cell->second.size() <= kFewPointsInCell)
            m_pScene->PlanPath(static_cast<float>(x1), static_cast<float>(y1), true, true);
    }
    const Waypoint* start = NearestInCell(x0, y0);
    if (start == nullptr) return false;
    // The character sets off toward the start waypoint now. A failed plan ends any route (the
    // navigator stays inactive) while the search below goes on.
    if (m_pScene != nullptr) m_pScene->PlanPath(start->x, start->y, false, false);
    const Waypoint* goal = NearestInCell(x1, y1);
    if (goal == nullptr) return false;

    // The open list and the parent links point into this container. A deque keeps its elements in
    // place when it grows at the back; a vector could move them and leave those pointers dangling.
    std::deque<RouteSearchNode> nodes;
    std::map<int32_t, int32_t> lowest;
    const RouteSearchNode* found = nullptr;
    nodes.push_back(RouteSearchNode{start->index, nullptr, 0});
    m_OpenList.push_back(&nodes.back());
    while (!m_OpenList.empty()) {
        const RouteSearchNode* node = m_OpenList.front();
        m_OpenList.pop_front();
        // The queue runs in order of links taken, not of cost, so the first arrival need not be
        // the cheapest and the search goes on. With A-B of length 100 and A-C and C-B of 30 each,
        // B is reached at 100 first and then replaced at 60.
        if (node->nIndex == goal->index) {
            if (found == nullptr || node->nCost < found->nCost) found = node;
            continue;
        }
        const auto recorded = lowest.find(node->nIndex);
        // A waypoint is expanded again only at a strictly lower cost. This ends cycles, including
        // those over links of length 0.
        if (recorded != lowest.end() && node->nCost >= recorded->second) continue;
        lowest[node->nIndex] = node->nCost;
        const auto links = m_Links.find(node->nIndex);
        if (links == m_Links.end()) continue;
        for (const WaypointLink& link : links->second) {
            const int64_t cost = static_cast<int64_t>(node->nCost) + link.nLength;
            // The sum is made in 64 bits, and a path whose cost does not fit the node's int32 is
            // dropped.
            if (cost > INT32_MAX) continue;
            // Lengths are not negative, so a path that already costs as much as the best arrival
            // cannot beat it.
            if (found != nullptr && cost >= found->nCost) continue;
            nodes.push_back(RouteSearchNode{link.nTo, node, static_cast<int32_t>(cost)});
            m_OpenList.push_back(&nodes.back());
        }
    }
    m_OpenList.clear();
    if (found == nullptr) return false;

    m_Route.clear();
    // The parents lead from goal back to start, so pushing at the front puts the start first. When
    // both are the same waypoint, the chain is that one point.
    for (const RouteSearchNode* node = found; node != nullptr; node = node->pParent) {
        const auto point = m_Waypoints.find(node->nIndex);
        if (point != m_Waypoints.end()) m_Route.push_front(point->second.get());
    }
    // If the second waypoint can be planned to from here, the first is dropped, which spares a
    // detour back to it.
    if (m_Route.size() >= 2 && m_pScene != nullptr &&
        m_pScene->PlanPath(m_Route[1]->x, m_Route[1]->y, true, true) != 0)
        m_Route.pop_front();
    return true;
}

void RouteNavigator::StartRoute(int bEnabled, float fromX, float fromZ, float toX, float toZ) {
    Reset();
    // Set before `FindRoute` and not again after it: a failed plan in there switches the navigator
    // off, and setting the flag later would undo that.
    m_bActive = bEnabled != 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const bool points = TruncateToCell(fromX, x0) && TruncateToCell(fromZ, y0) && TruncateToCell(toX, x1) &&
                        TruncateToCell(toZ, y1);
    if (bEnabled == 0 || !points || !FindRoute(x0, y0, x1, y1)) {
        Reset();
        return;
    }
    // `m_pCurrent` stays null here, which `Update` takes as walking to the target itself.
    if (m_Route.empty()) {
        MoveToPoint(static_cast<float>(x1), static_cast<float>(y1));
        return;
    }
    // From here on `m_Route` holds just the waypoints after the current one.
    m_pCurrent = m_Route.front();
    m_Route.pop_front();
    // A failed walk plan resets the navigator under this call: the point is copied first.
    const float x = m_pCurrent->x, y = m_pCurrent->y;
    MoveToPoint(x, y);
}

// `y` is the world's z. The goal fields are also what `MoveGuard` compares the character's
// position with when it has stood still.
void RouteNavigator::MoveToPoint(float x, float y) {
    JFieldSceneAB* scene = m_pScene;
    if (scene == nullptr) return;
    scene->m_fMoveGoalX = x;
    scene->m_fMoveGoalY = 0;
    scene->m_fMoveGoalZ = y;
    // A plan result of 0 is a failure, and the scene is then told to walk to the point without
    // one.
    if (scene->PlanPath(x, y, true, false) == 0) scene->WalkTo(x, y);
    scene->m_wPathMoving = 1;
    scene->m_nKeyMoving = 0;
}

void RouteNavigator::Update(DWORD) {
    if (!m_bActive || m_pScene == nullptr || m_pScene->m_pMyHuman == nullptr) return;
    const JHuman* own = m_pScene->m_pMyHuman;
    const float cx = own->m_fX, cz = own->m_fZ;
    // Without a current waypoint the character is on the last leg, and the route ends once it is
    // near enough to the target.
    if (m_pCurrent == nullptr) {
        if (SquaredDistance(m_fTargetX, m_fTargetY, cx, cz) <= kArrivalSquared) m_bActive = false;
        return;
    }
    // Distances stay squared on both sides, which saves the root in a check made on every update.
    if (SquaredDistance(m_pCurrent->x, m_pCurrent->y, cx, cz) > kArrivalSquared) return;
    if (m_Route.empty()) {
        m_pCurrent = nullptr;
        MoveToPoint(m_fTargetX, m_fTargetY);
        return;
    }
    // The waypoint is kept in a local: `m_pCurrent` may be cleared by a failed plan below, but the
    // waypoint itself lives on in `m_Waypoints`.
    const Waypoint* next = m_Route.front();
    m_Route.pop_front();
    if (next == nullptr) {
        m_bActive = false;
        return;
    }
    m_pCurrent = next;
    if (!m_Route.empty()) {
        MoveToPoint(next->x, next->y);
        return;
    }
    // The last waypoint is skipped when the target is as near and can be walked to.
    const double to_point = SquaredDistance(next->x, next->y, cx, cz);
    // With the last waypoint 60 away and the target 50, 3600 is not below 2500, so a plan to the
    // target is tried and, if it succeeds, the waypoint is left out. When the waypoint is nearer,
    // no plan is asked for.
    const double to_target = SquaredDistance(m_fTargetX, m_fTargetY, cx, cz);
    if (to_point < to_target || m_pScene->PlanPath(m_fTargetX, m_fTargetY, true, true) == 0) {
        MoveToPoint(next->x, next->y);
        return;
    }
    // Null switches `Update` to the arrival check against the target.
    m_pCurrent = nullptr;
    MoveToPoint(m_fTargetX, m_fTargetY);
}

void RouteNavigator::OnMinimapClick(SControl* pControl, int x, int y) {
    if (pControl == nullptr || pControl->m_nId != kMinimapWindow || m_pScene == nullptr) return;
    SControl* picture = m_pScene->MapPicture();
    if (picture == nullptr) return;
    int left = 0, top = 0;
    picture->GetAbsolutePosition(&left, &top);
    const int width = picture->m_sW;
    const int height = picture->m_sH;
    // Refusing an empty picture here also keeps the divisions below from dividing by zero. The
    // right and bottom edges are already outside.
    if (width <= 0 || height <= 0 || x < left || x >= left + width || y < top || y >= top + height) return;
    if (g_pEventTranslator != nullptr && g_pEventTranslator->m_nModifier == kModifierCtrl) return;
    const int region = m_pScene->MapRegion();
    const JHuman* own = m_pScene->m_pMyHuman;
    if (region < 0 || region >= kMapRegionCount || own == nullptr) return;
    const MapRect& r = g_MapRegionRect[region];
    // The picture's vertical axis runs opposite to world z.
    const double span_x = static_cast<double>(static_cast<float>(r.nRight) - static_cast<float>(r.nLeft));
    // For a rectangle with `nTop` 1000 and `nBottom` 1400 on a picture 200 high, a click 50 below
    // the picture's top gives 400 / 200 * 150 = 300, so z is 1300.
    const double span_z = static_cast<double>(static_cast<float>(r.nBottom) - static_cast<float>(r.nTop));
    int32_t dx = 0, dz = 0;
    if (!TruncateFloat(static_cast<float>(span_x / width * (x - left)), &dx) ||
        !TruncateFloat(static_cast<float>(span_z / height * (top + height - y)), &dz))
        return;
    // The sum is made in 64 bits, so that it can be checked against the int32 range before use.
    const int64_t target_x = static_cast<int64_t>(r.nLeft) + dx;
    const int64_t target_z = static_cast<int64_t>(r.nTop) + dz;
    if (target_x < INT32_MIN || target_x > INT32_MAX || target_z < INT32_MIN || target_z > INT32_MAX) return;
    int own_x = 0, own_z = 0;
    if (!TruncateToCell(own->m_fX, own_x) || !TruncateToCell(own->m_fZ, own_z)) return;
    StartRoute(1, static_cast<float>(own_x), static_cast<float>(own_z), static_cast<float>(target_x),
               static_cast<float>(target_z));
}

// The lookup does not create a cell for an unknown key, as indexing the map would.
int RouteNavigator::CountPointsInCell(uint16_t wCellKey) const {
    const auto cell = m_Cells.find(wCellKey);
    return cell == m_Cells.end() ? 0 : static_cast<int>(cell->second.size());
}
