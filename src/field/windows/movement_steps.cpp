// Small routines other windows call: the two steps of the point-to-point movement, the start of a
// Pran skill's cooldown and one page of the help window.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/edition.h"
#include "base/game_clock.h"
#include "data/object_manager_state.h"
#include "data/skill_record.h"
#include "field/core/field_scene_ab.h"
#include "field/ui/interface_binding.h"
#include "navigation/path_finding.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "render/text_boundary.h"
#include "ui/scontrol.h"

using field_ui::SetText;

namespace {

// One timer serves ten consecutive skill ids, so a family spans base to base + 99.
constexpr int kPranSkillTimers = 10;
constexpr int kHelpLineWidth = 28;
constexpr int kHelpLineWidthWide = 34;
constexpr int kWideHelpEdition = 4;

// The unit direction of (dx, dz); a zero vector gives zero.
D3DXVECTOR2 UnitDirection(float dx, float dz) {
    const D3DXVECTOR2 v(dx, dz);
    D3DXVECTOR2 unit;
    D3DXVec2Normalize(&unit, &v);
    return unit;
}

// The first id of the own Pran family's ten skills; 0 for no family of them.
int PranSkillBase() {
    // Integer division drops the last digit, so classes 60 to 69 all give family 6. Without an
    // object manager the family is 0, which takes the default case.
    const int family = g_pObjectManager != nullptr ? g_pObjectManager->m_PranRecord.cClass / 10 : 0;
    switch (family) {
        case 6:
            return 5761;
        case 7:
            return 5861;
        case 8:
            return 5961;
        default:
            return 0;
    }
}

}  // namespace

// Puts the next point fStep along the straight line to the goal, or on the goal itself once fStep
// covers what is left, so a step cannot overshoot. The result is the distance before the step:
// with the goal 10 away and fStep 3, the point moves 3 and 10 is returned. Height is written only
// on arrival.
float JFieldSceneAB::StepTowardGoal(float x, float z, float fStep) {
    const float dx = m_fMoveGoalX - x;
    const float dz = m_fMoveGoalZ - z;
    const float d = std::hypot(dx, dz);
    if (fStep < d) {
        const D3DXVECTOR2 unit = UnitDirection(dx, dz);
        m_fNextPoint[0] = x + unit.x * fStep;
        m_fNextPoint[2] = z + unit.y * fStep;
        const int i = m_nPathIndex;
        // The segment from point i to point i + 1 is read below, so i + 1 must stay inside the
        // array. At index 0, or with two points or fewer, the straight step stands as computed.
        if (m_nPathCount > 2 && i != 0 && i >= 0 && i + 1 < static_cast<int>(std::size(m_PathPoints))) {
            LineAxisIntersect(static_cast<int>(m_PathPoints[i][0]), static_cast<int>(m_PathPoints[i][1]),
                              static_cast<int>(m_PathPoints[i + 1][0]),
                              static_cast<int>(m_PathPoints[i + 1][1]), &m_fNextPoint[0], &m_fNextPoint[2]);
        }
    } else {
        m_fNextPoint[0] = m_fMoveGoalX;
        m_fNextPoint[1] = m_fMoveGoalY;
        m_fNextPoint[2] = m_fMoveGoalZ;
    }
    return d;
}

// Direction and distance come from the two follow points alone, running from the second toward the
// first; x and z only give the place the step starts from. The result is the distance between
// those two points.
float JFieldSceneAB::StepTowardFollowPoint(float x, float z, float fStep) {
    const float* start = m_fFollowPoints[0];
    const float* end = m_fFollowPoints[1];
    const float d = std::hypot(start[0] - end[0], start[2] - end[2]);
    if (fStep < d) {
        const D3DXVECTOR2 unit = UnitDirection(start[0] - end[0], start[2] - end[2]);
        m_fNextPoint[0] = x + unit.x * fStep;
        m_fNextPoint[2] = z + unit.y * fStep;
    } else {
        // Copies the whole point, height included, while the branch above leaves the height as it
        // was.
        std::memcpy(m_fNextPoint, start, sizeof(m_fNextPoint));
    }
    return d;
}

int JFieldSceneAB::StartPranSkillCooldown(int nSkillId) {
    const int base = PranSkillBase();
    // Ids below the family's first skill (or without a Pran family) would divide down to timer 0.
    if (base == 0 || nSkillId < base) return 0;
    // With base 5761, id 5783 gives 22 / 10, so timer 2; ids 5781 to 5790 share it.
    const int i = (nSkillId - base) / 10;
    // A nonzero start marks the timer as taken, whatever its end time says, so it must be back at
    // zero before the skill can start it again.
    if (i >= kPranSkillTimers || m_dwPranSkillStart[i] != 0) return 0;
    const SkillRecord* skill = game_tables::FindSkill(nSkillId);
    const DWORD now = GameTime();
    m_dwPranSkillStart[i] = now;
    // A skill without a record gets a cooldown of 0: the end equals the start, yet the timer
    // counts as started and 1 is returned.
    m_dwPranSkillEnd[i] = now + static_cast<DWORD>(skill != nullptr ? skill->nCooldown : 0);
    return 1;
}

void JFieldSceneAB::ShowHelpPage(int nPage) {
    if (nPage < 0 || nPage >= m_nHelpPageCount || nPage >= kHelpPageCount) return;
    m_nHelpPage = nPage;
    const char* text = m_HelpPages[nPage].szBody;
    // The bounded length keeps the scan inside the body even when it fills the array without a
    // terminator.
    const int length = static_cast<int>(strnlen(text, sizeof(m_HelpPages[nPage].szBody)));
    const int width = g_nEdition == kWideHelpEdition ? kHelpLineWidthWide : kHelpLineWidth;
    int at = 0;
    for (SControl* line : m_pHelpLines) {
        // Sized for the wider edition plus a terminator; zero filling ends each row and leaves it
        // empty once the text has run out.
        char row[kHelpLineWidthWide + 1] = {};
        int take = std::min(width, length - at);
        // A full row that may not be cut after its last byte gives that byte to the next row: at
        // width 28 it takes 27, and the next row starts at the 28th byte.
        if (take == width && IsSafeCutAt(text + at, width - 1) == 0) --take;
        if (take > 0) {
            std::memcpy(row, text + at, static_cast<size_t>(take));
            at += take;
        }
        // The offset has already advanced, so a missing line control loses its share of the text
        // and the later lines keep theirs.
        if (line != nullptr) SetText(line, row);
    }
}
