// The windows' own timers, advanced once a frame: the item and board roulettes, the deferred guild
// list, the zone countdown, the nation-war end banner, the blinking buttons, the sliding bottom
// panel, the cast bar, the 180-second countdown and the refine and service reels.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/app_state.h"
#include "base/fmod_manager.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/refining_records.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene_b.h"
#include "field/ui/interface_binding.h"
#include "field/windows/hud_text.h"
#include "render/render_device.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"

namespace {
void FinishRefineReels(JFieldSceneAB& scene);
}  // namespace

namespace {

using S = JFieldSceneAB;

constexpr DWORD kTickPeriod = 80;
constexpr int kFirstStep = 3;
constexpr int kLastStep = 15;
// The top glow level. Each level adds 0x0F to the alpha byte, so the strongest is 0x4B.
constexpr int kMostGlow = 5;
constexpr int kHiddenRows = 5;
constexpr int kBigRow = 2;
constexpr int kBigRowSize = 44;
constexpr int kRowSize = 28;
constexpr int kRouletteSound = 2240;

constexpr DWORD kGuildListDelay = 5000;
// In seconds, unlike the neighbouring delays, which are in milliseconds.
constexpr DWORD kWarBannerLead = 120;
constexpr DWORD kBannerFullStrength = 5000;
constexpr D3DCOLOR kBannerWhite = 0xFFFFFF;
constexpr DWORD kBlinkPeriod = 1000;
constexpr DWORD kSlideMs = 1000;
// The upper letterbox bar among the cinematic parts (12057).
constexpr int kCinemaTopBar = 5;

// The full width of both the cast bar and the 180-second countdown bar.
constexpr int kCastBarWidth = 210;
constexpr int kCastBarHeight = 18;
constexpr int kLastCastSkill = 11999;
constexpr DWORD kCastFailureShown = 2000;
constexpr int kCountdownSeconds = 180;

// The length of one turn in the reel picture's source offset; offsets wrap at this value.
constexpr int kReelTurn = 460;
constexpr int kSoundReelStop = 54;
constexpr int kSoundReelSpin = 53;
constexpr int kSoundRefineDone = 57;
constexpr int kSoundRefineFailed = 55;
constexpr int kTopUpgrade = 14;
constexpr int kStoneNameFirst = 20445;

// Window 28999's parts as the interface binds them: reels 29005-29007, slots 29009-29011, the
// result grid 29012, the cost text 29015 and the name text 29016.
constexpr int kFirstReel = 0;
constexpr int kFirstSlotGrid = 3;
constexpr int kResultGrid = 6;
constexpr int kCostText = 7;
constexpr int kNameText = 8;

void PlayFlatSound(int nSound) {
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(nSound, 0, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                  kFlatSoundCoordinate);
}

void StopSound(int nSound) {
    if (g_pFModManager != nullptr) g_pFModManager->StopSound(nSound);
}

// The unsigned difference is read as signed, so the answer holds when the millisecond clock wraps:
// an end of 0x10 seen from 0xFFFFFFF0 is 32 ms ahead. It works for times less than about 24.8 days
// apart.
bool Ahead(DWORD dwEnd, DWORD dwNow) {
    return static_cast<int32_t>(dwEnd - dwNow) > 0;
}

// The controls one roulette drives besides its list (null where it has none).
struct RouletteParts {
    SListBox* pList;
    SControl* pDigits;
    SControl* pGlow[2];
    SControl* pFrames[2];
};

void SetPanelFrame(SControl* pControl, int nFrame) {
    field_ui::SetFrame(pControl, nFrame);
}

// One tick of the strip: the next row comes to the top, the middle row shows large and the glow
// takes its step.
void TickRoulette(S::RouletteTimer& roulette, const RouletteParts& parts, DWORD d) {
    if (SListBox* list = parts.pList) {
        int top = list->m_nTopIndex + 1;
        // Wraps five rows before the end: with 20 rows the top runs from 0 to 14 and then returns
        // to 0. A list of five rows or fewer stays at 0.
        if (top >= list->m_sCount - kHiddenRows) top = 0;
        list->SetTopIndex(top);
        // Near the end of a short list fewer rows remain than fit, so the loop stops at the last
        // existing one.
        const int visible = std::min<int>(list->m_nVisibleRows, list->m_sCount - list->m_nTopIndex);
        for (int k = 0; k < visible; ++k) {
            SListBoxItem* row = list->GetItem(list->m_nTopIndex + k);
            if (row == nullptr) continue;
            // Sizes are set again for each visible row on each tick, because the row that was
            // large a tick ago has moved up and must shrink back.
            const int16_t size = k == kBigRow ? kBigRowSize : kRowSize;
            row->SetSize(size, size);
        }
    }
    // The step is raised in StepRoulette without a bound, so it is brought back here before being
    // used as a frame number: 16 becomes 3.
    if (roulette.nStep > kLastStep) roulette.nStep = kFirstStep;
    // The level goes into the alpha byte over white: level 3 gives 0x2DFFFFFF, level 0 gives
    // 0x00FFFFFF.
    const uint32_t glow = static_cast<uint32_t>(roulette.nGlow) * 0x0F000000u | 0x00FFFFFFu;
    for (SControl* panel : parts.pGlow) field_ui::SetColour(panel, glow);
    SetPanelFrame(parts.pFrames[0], roulette.nStep);
    if (roulette.bSecondFrame != 0) SetPanelFrame(parts.pFrames[1], roulette.nStep);
    if (SControl* digits = parts.pDigits) {
        // The digits shrink a little with each tick. StepRoulette puts them back to 82x82 at (258,
        // 41) when the next second begins, so the shrinking doesn't build up.
        digits->SetSize(static_cast<int16_t>(digits->m_sW - 2), static_cast<int16_t>(digits->m_sH - 2));
        digits->SetPosition(static_cast<int16_t>(digits->m_sX + 1), static_cast<int16_t>(digits->m_sY + 2));
    }
    roulette.nGlow =
        d % 1000 < 500 ? std::min(roulette.nGlow + 1, kMostGlow) : std::max(roulette.nGlow - 1, 0);
}

// A roulette's frame: ticks while the strip turns, and a second counted down each second; true
// once, when its time is up.
bool StepRoulette(S::RouletteTimer& roulette, const RouletteParts& parts, DWORD dwNow) {
    // A start of 0 means the roulette is idle.
    if (roulette.dwStart == 0) return false;
    const DWORD d = dwNow - roulette.dwStart;
    // The first nTickWidth milliseconds of each 80 ms period count as the tick. With a width of
    // 30, d from 0 to 29 is inside and 30 to 79 outside. The bTick flag lets several frames inside
    // one period cause only one tick; periods that fall between two frames are not made up for.
    const bool inWindow =
        roulette.nTickWidth > 0 && static_cast<int32_t>(d % kTickPeriod) < roulette.nTickWidth;
    if (inWindow && roulette.bTick == 0) {
        roulette.bTick = 1;
        TickRoulette(roulette, parts, d);
    } else if (!inWindow && roulette.bTick != 0) {
        roulette.bTick = 0;
        ++roulette.nStep;
    }
    if (d <= 1000) return false;
    if (roulette.nSecondsLeft > 0) {
        // Moved on by a whole second and not set to the current time, so the remainder carries
        // over: at d 1016 the next second starts with 16 ms already gone. With 3 seconds left at
        // the start, the number falls to 0 after three seconds and the roulette ends after a
        // fourth.
        roulette.dwStart += 1000;
        --roulette.nSecondsLeft;
        if (SControl* digits = parts.pDigits) {
            digits->SetPosition(258, 41);
            digits->SetSize(82, 82);
            SetPanelFrame(digits, roulette.nSecondsLeft);
        }
        PlayFlatSound(kRouletteSound);
        return false;
    }
    // Cleared before returning true, so the caller shows the result once.
    roulette.dwStart = 0;
    return true;
}

// The reels of a set turn until they pass their stop values; true once all three stand.
bool StepReels(SControl* const* pReels, const int32_t* pStops, uint8_t* pStopped, DWORD t) {
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        // The stop value serves twice: as the time after which the reel stands, and, wrapped to
        // one turn, as the offset it stands at. A stop of 2000 rests at 160.
        const auto stop = static_cast<DWORD>(pStops[i]);
        auto* reel = dynamic_cast<SPanel*>(pReels[i]);
        // The reels turn at different speeds, the first fastest: at t 1000 their offsets are 400,
        // 300 and 200.
        DWORD offset = ((static_cast<DWORD>(4 - i) * t) / 10) % kReelTurn;
        if (t > stop) {
            offset = stop % kReelTurn;
            // The flag keeps the stop sound to once per reel and run. The caller has to clear the
            // flags before the next run, or that run would stop silently.
            if (pStopped[i] == 0) {
                pStopped[i] = 1;
                PlayFlatSound(kSoundReelStop);
            }
        } else {
            all = false;
        }
        // A control that is missing or no panel still takes part in the timing above; only the
        // drawing is skipped.
        if (reel != nullptr) reel->m_Sprite.fSrcOffsetY = static_cast<float>(offset);
    }
    return all;
}

}  // namespace

void JFieldSceneB::UpdateWindowTimers(DWORD dwTime) {
    const RouletteParts itemParts{m_pWnd26548Strip, nullptr, {}, {}};
    if (StepRoulette(m_ItemRoulette, itemParts, dwTime)) ShowPrisonDrawResult();
    const RouletteParts boardParts{m_pBoardStrip,
                                   m_pBoardControls[1],  // 19746
                                   {ControlById(19748), ControlById(19749)},
                                   {ControlById(19743), ControlById(19741)}};
    if (StepRoulette(m_BoardRoulette, boardParts, dwTime)) OnBoardTryResult();

    if (m_dwGuildListTimer != 0 && dwTime - m_dwGuildListTimer >= kGuildListDelay) {
        RefreshGuildMemberList();
        m_dwGuildListTimer = 0;
    }
    if (m_dwZoneCountdownEnd != 0 && Ahead(m_dwZoneCountdownEnd, dwTime)) {
        const hud_text::RemainingTime left = hud_text::SplitRemaining(m_dwZoneCountdownEnd - dwTime, false);
        char text[kStrDefLength * 2];
        std::snprintf(text, sizeof(text), "%d %s ", left.nValue, StrDef(left.nUnitText));
        field_ui::SetText(m_pControl15696, text);
        if (auto* button = dynamic_cast<SButton*>(m_pControl15695)) button->SetText(text);
    }
    if (m_dwNationWarEnd != 0 && Ahead(m_dwNationWarEnd, dwTime)) {
        const DWORD s = (m_dwNationWarEnd - dwTime) / 1000;
        if (s >= 1 && s <= kWarBannerLead) {
            FormatTableText(m_szWarBannerText, sizeof(m_szWarBannerText), StrDef(331),
                            static_cast<int32_t>(s));
            g_pBannerText = m_szWarBannerText;
            g_dwBannerTime = dwTime - kBannerFullStrength;
            if (g_pRenderDevice != nullptr && g_pRenderDevice->m_pLabelFont != nullptr)
                g_pRenderDevice->m_pLabelFont->SetText(m_szWarBannerText, kBannerWhite);
        }
    }

    SControl* const blinkers[8][2] = {
        {m_pBottomBarControls[9], nullptr},       // 11790
        {m_pHudButtons[2], m_pMenuItems4226[0]},  // 4103 and 4226
        {m_pFriendRowButtons[0], nullptr},        // 14146 to 14151
        {m_pFriendRowButtons[1], nullptr},       {m_pFriendRowButtons[2], nullptr},
        {m_pFriendRowButtons[3], nullptr},       {m_pFriendRowButtons[4], nullptr},
        {m_pFriendRowButtons[5], nullptr},
    };
    for (int k = 0; k < 8; ++k) {
        if (m_dwBlinkStarts[k] == 0) continue;
        const uint8_t on = (dwTime - m_dwBlinkStarts[k]) % kBlinkPeriod < kBlinkPeriod / 2 ? 1 : 0;
        for (SControl* button : blinkers[k])
            if (button != nullptr) button->SetUserFlag(on);
    }

    // The letterbox bars slide in over a second: the lower one rises from the bottom edge, the
    // upper one comes down from above the top.
    if (m_dwLetterboxStart != 0 && field_ui::Shown(m_pCinemaWnd)) {
        const float f = std::min(1.0f, static_cast<float>(dwTime - m_dwLetterboxStart) / kSlideMs);
        const int h = m_pCinemaWnd->m_sH;
        const int screenHeight = field_ui::CurrentScreen().H;
        m_pCinemaWnd->SetPosition(
            0, static_cast<int16_t>(screenHeight - static_cast<int>(static_cast<float>(h) * f)));
        if (SControl* top = m_pCinemaParts[kCinemaTopBar]) {
            const int topHeight = top->m_sH;
            top->SetPosition(
                0, static_cast<int16_t>(static_cast<int>(static_cast<float>(topHeight) * f) - topHeight));
        }
    }

    SControl* castPanel = m_pSpellBarControls[0];  // 8578
    SControl* castBar = m_pSpellBarControls[1];    // 8579
    const SkillRecord* cast =
        m_dwCastStartTime != 0 && m_nCastingSkill >= 1 && m_nCastingSkill <= kLastCastSkill
            ? game_tables::FindSkill(m_nCastingSkill)
            : nullptr;
    if (cast != nullptr && cast->nCastTime > 0) {
        const DWORD total = static_cast<DWORD>(cast->nCastTime);
        const DWORD elapsed = dwTime - m_dwCastStartTime;
        const float f = std::min(1.0f, static_cast<float>(elapsed) / static_cast<float>(total));
        const double left = elapsed < total ? static_cast<double>(total - elapsed) * 0.001 : 0.0;
        char text[kStrDefLength * 2];
        std::snprintf(text, sizeof(text), "%4.1f%s", left, StrDef(78));
        field_ui::SetText(m_pSpellBarControls[2], text);  // 8581
        field_ui::Show(castPanel, 1);
        if (castBar != nullptr)
            castBar->SetSize(static_cast<int16_t>(kCastBarWidth - (1.0f - f) * kCastBarWidth),
                             kCastBarHeight);
    } else if (m_dwCastCaptionTime != 0) {
        field_ui::SetText(m_pSpellBarControls[2], " ");
        if (castBar != nullptr) castBar->SetSize(0, kCastBarHeight);
        field_ui::Show(castPanel, 1);
        if (dwTime - m_dwCastCaptionTime > kCastFailureShown) m_dwCastCaptionTime = 0;
    } else {
        field_ui::Hide(castPanel);
    }

    if (m_dwCountdown180End != 0 && m_byCountdown180State < 2) {
        // Signed, so that an end that has passed clears the countdown.
        const int64_t r = static_cast<int64_t>(m_dwCountdown180End) - dwTime / 1000;
        if (r <= 0) m_dwCountdown180End = 0;
        const float f = std::min(1.0f, static_cast<float>(r) / kCountdownSeconds);
        if (f < 0 || r <= 0) {
            m_byBattleCountdownResult = 255;
            field_ui::Hide(m_pWnd18645);
        } else {
            char text[kStrDefLength * 2];
            if (r > 60)
                std::snprintf(text, sizeof(text), "%d%s", static_cast<int>(r / 60), StrDef(79));
            else
                std::snprintf(text, sizeof(text), "%d%s", static_cast<int>(r), StrDef(78));
            field_ui::SetText(m_pWnd18645Controls[1], text);  // 18648
            if (SControl* bar = m_pWnd18645Controls[2])       // 18649
                bar->SetSize(static_cast<int16_t>(f * kCastBarWidth), kCastBarHeight);
        }
        if (m_dwCountdown180End == 0 && m_byCountdown180State == 1) m_byCountdown180State = 0;
    }

    if (m_dwItemWnd28999ResultTime != 0) {
        const DWORD t = (dwTime - m_dwItemWnd28999ResultTime) * 2;
        if (StepReels(&m_pItemWnd28999Controls[kFirstReel], m_nRefineReelStops, m_bRefineReelStopped, t)) {
            StopSound(kSoundReelSpin);
            m_dwItemWnd28999ResultTime = 0;
            std::fill(std::begin(m_bRefineReelStopped), std::end(m_bRefineReelStopped), 0);
            FinishRefineReels(*this);
        }
    }
    if (m_dwServiceReelStart != 0) {
        if (StepReels(m_pItemProcessTriple, m_nServiceReelStops, m_bServiceReelStopped,
                      dwTime - m_dwServiceReelStart)) {
            // The reels stand: the service window takes its next try (the start clears, so the
            // reset runs once).
            m_dwServiceReelStart = 0;
            std::fill(std::begin(m_bServiceReelStopped), std::end(m_bServiceReelStopped), 0);
            ResetServiceWindow();
        }
    }
}

namespace {

void FinishRefineReels(JFieldSceneAB& scene) {
    const int code = scene.m_nRefineResult;
    const bool success = code == 0 || code == 1;
    PlayFlatSound(success ? kSoundRefineDone : kSoundRefineFailed);
    scene.ShowNoticeText(code == 0 ? 2295 : code == 1 ? 2294 : 2293);
    SControl** controls = scene.m_pItemWnd28999Controls;
    int32_t* slots = scene.m_nItemWnd28999Slots;
    const CharacterRecord& own = scene.OwnRecord();
    auto holds = [&](int nSlot) {
        if (nSlot == -1) return true;
        return nSlot >= 0 && nSlot < kBagSlotCount && own.Bag[nSlot].wItemId != 0 &&
               own.Bag[nSlot].wCount > 0;
    };
    const bool itemHeld = slots[0] >= 0 && slots[0] < kBagSlotCount && own.Bag[slots[0]].wItemId != 0;
    const ItemRecord* item = itemHeld ? game_tables::FindItem(own.Bag[slots[0]].wItemId) : nullptr;
    const bool materials = holds(slots[1]) && holds(slots[2]) && item != nullptr;
    const bool refresh = code != 0 && materials && (code == 1 || item->nField444 < kTopUpgrade);
    if (!refresh) {
        scene.ClearInventoryHighlight();
        for (int k = 0; k < 3; ++k) {
            field_ui::ClearGrid(controls[kFirstSlotGrid + k]);
            slots[k] = -1;
        }
        if (!success) field_ui::ClearGrid(controls[kResultGrid]);
        field_ui::SetText(controls[kCostText], " ");
        field_ui::SetText(controls[kNameText], " ");
        return;
    }
    scene.ShowReelSlots(code == 1 ? 0 : 1);
    char text[kStrDefLength * 2];
    if (const StoneReinforceEntry* entry = game_tables::FindStoneReinforce(item->nLevel, item->nField444)) {
        std::snprintf(text, sizeof(text), "%d", static_cast<int32_t>(entry->dwMoney));
        field_ui::SetText(controls[kCostText], text);
    }
    const ItemRecord* stone = game_tables::FindItem(kStoneNameFirst + item->cSecondGrade);
    char count[kStrDefLength * 2];
    FormatTableText(count, sizeof(count), StrDef(933), 1);
    char name[sizeof(count) + sizeof(ItemRecord::szName) + 1];
    std::snprintf(name, sizeof(name), "%s%s", stone != nullptr ? stone->szName : "", count);
    field_ui::SetText(controls[kNameText], name);
}

}  // namespace
