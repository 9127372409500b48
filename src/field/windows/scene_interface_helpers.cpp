// Helpers of the in-game scene that windows, message handlers and the frame update call: the name
// label of a character coming into view, the keep-priority of a spawned object, the nation and
// map-region tests, land changes with their loading picture and notice, the alliance panel, the
// ten-line ticker, the convert-core lookups and the auto-hunting slot test.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/game_clock.h"
#include "base/log.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/item_record.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/shared_rules.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_rules.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "field/core/field_scene.h"
#include "field/messages/spawn_messages.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_switch.h"
#include "platform/system/system.h"
#include "render/colours.h"
#include "render/texture_set.h"
#include "ui/scontrol.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

using field_ui::CurrentScreen;
using field_ui::Place;
using field_ui::Resize;
using field_ui::Screen;
using field_ui::SetText;

namespace {

// Colours are written as ARGB with the alpha in the top byte, so the hostile red with 0xAA is
// partly see-through while green is opaque.
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kHostile = 0xAAFF2200;
constexpr int kNaviGuideNpc = 2638;
constexpr int kRelationHostile = 0;
constexpr int kRelationSameSide = 1;
constexpr int kRelationFriendly = 3;
constexpr int kRelationGuide = 9;
constexpr int kSideTextMark = 507;
constexpr int kMonsterSidesSwitch = 13;
constexpr int kSpecialServerA = 15;
constexpr int kCacheServer = 16;
constexpr int kNationServer = 17;
// This limit is exclusive: TitleGradeColour looks up ids 1 to 25999 only.
constexpr int kTitleItemLimit = 26000;
constexpr int kLastServerGroup = 6;
constexpr int kLastServer = 31;
constexpr int kNationsPerGroup = 5;
constexpr int kRegion59 = 59;
constexpr int kSpecialLand = 100;
constexpr int kReturnLand = 200;
constexpr int kLandNoticeText = 396;
constexpr int kLandTextControl = 11786;
constexpr int kAlliancePanel = 11997;
constexpr int kAllianceText = 12000;
constexpr int kNoAllyText = 276;
constexpr int kTickerFirstText = 28686;
constexpr int kTickerRows = 10;
// Each record is 580 bytes with its text from byte 4 on, which leaves 576 bytes of text.
constexpr int kOverCoreRecordSize = 580;
constexpr int kOverCoreTextOffset = 4;
constexpr int kLoadingPanel = 8199;
constexpr uint32_t kTipColour = 0xFFB7B7B7;
constexpr uint32_t kTipBackground = 0xFF535353;
constexpr int kTipLineCount = 5;
constexpr int kNaviMarkerEffect = 1640;
constexpr int kAutoHuntRefusedText = 2020;

// Land texts and which of the land controls each land shows (1) or hides (0); -1 leaves one.
struct LandPage {
    // For land 0 this id is not read, because AnnounceLand uses the server's own name and its
    // nation there.
    int nText;
    int nAlliance;
    int nControl24576;
    int nControl22864;
    int nControl24624;
};
// The index is the land number. Row 1, for example, shows control 24624 and leaves the other three
// as they were, while row 4 hides all four.
constexpr LandPage kLandPages[5] = {
    {0, 1, 0, 0, 0}, {871, -1, -1, -1, 1}, {872, -1, 0, 0, 0}, {870, -1, -1, -1, 1}, {2004, 0, 0, 0, 0},
};

// Both ends count as inside, so limits passed as high must be the last valid value, not a size.
bool Between(int value, int low, int high) {
    return value >= low && value <= high;
}

// The side of a faction value: 1 for 1..1000, 2 for 1001..2000, else 0.
int Side(int nFaction) {
    return JHuman::SideOf(nFaction);
}

// A world coordinate as the cell that holds it; false for one no int can hold.
bool Cell(float f, int* pOut) {
    // The range is tested before the cast because converting a float that int cannot hold is
    // undefined. The cast cuts toward zero, so -0.5 lands in cell 0, and on failure *pOut keeps
    // its old value.
    if (!std::isfinite(f) || f < -2.0e9f || f > 2.0e9f) return false;
    *pOut = static_cast<int>(f);
    return true;
}

void ShowControl(SControl* pControl, bool bShow) {
    if (pControl != nullptr) pControl->Show(bShow ? 1 : 0);
}

// The nation name of nation 1..5 in a server group 0..6; null outside.
const char* NationName(int nGroup, int nNation) {
    if (!Between(nGroup, 0, kLastServerGroup) || !Between(nNation, 1, kNationsPerGroup)) return nullptr;
    // The table is flat with five names per group: group 2, nation 3 reads index 2 * 5 + 3 - 1 =
    // 12, and the highest index is 34.
    return g_szNationName[nGroup * kNationsPerGroup + nNation - 1];
}

// The spawn record's name, cut at its field's end.
void RecordName(const MSG_SpawnObject& record, char (&out)[sizeof(MSG_SpawnObject::szName) + 1]) {
    // A name that fills the whole field has no terminator of its own, so the buffer is one byte
    // longer and ended by hand.
    std::memcpy(out, record.szName, sizeof(record.szName));
    out[sizeof(record.szName)] = '\0';
}

// The grade colour of a title item; 0 for an item without one of the four title grades.
uint32_t TitleGradeColour(int nItemId) {
    if (!Between(nItemId, 1, kTitleItemLimit - 1)) return 0;
    const ItemRecord* item = game_tables::FindItem(nItemId);
    switch (item != nullptr ? item->cSecondGrade : 0) {
        case 4:
            return 0xFFC0C0C0;
        case 5:
            return 0xFFFFFF00;
        case 6:
            return 0xFFFF8000;
        case 7:
            return 0xFF990099;
        default:
            return 0;
    }
}

// The convert-core row that lists the item among its five members; null when none does.
const uint8_t* ConvertCoreRowOf(int nItemId) {
    // The first matching row wins. The five members are 16-bit values at bytes 2, 4, 6, 8 and 10,
    // copied out with memcpy because the row is raw bytes. An id above 32767 can match none of
    // them.
    for (const ConvertCoreRecord& row : g_ConvertCore) {
        for (int k = 0; k < 5; ++k) {
            int16_t member = 0;
            std::memcpy(&member, row.Data + 2 + 2 * k, sizeof(member));
            if (member == nItemId) return row.Data;
        }
    }
    return nullptr;
}

}  // namespace

// Only the pointer is kept. The control is hidden at once and stays so until SetControlActive(1);
// holding null detaches the switch, after which SetControlActive does nothing.
void ControlSwitch::Hold(SControl* pControl) {
    m_pControl = pControl;
    if (pControl != nullptr) pControl->Show(0);
}

void ControlSwitch::SetControlActive(int bActive) {
    if (m_pControl == nullptr) return;
    m_pControl->Enable(bActive != 0 ? 1 : 0);
    m_pControl->Show(bActive != 0 ? 1 : 0);
}

// Works in three passes: relation and colour, then the label's text, then the title colour. In the
// first pass the blocks run from general to special and each may overwrite the one before, so
// their order decides the result.
void JFieldScene::GetNameColor(JHuman* pHuman, const MSG_SpawnObject& record) {
    if (pHuman == nullptr) return;
    JHuman& h = *pHuman;
    const int own = static_cast<uint8_t>(OwnRecord().cNation);
    const int ownSide = Side(g_sOwnFaction);
    const int server = CurrentChannelIndex;
    const int group = g_nServerGroup;
    // A negative event mode fails the tests below that switch on match rules, so both modes
    // negative means the ordinary nation rules apply.
    const int e1 = m_cEventMode1099;
    const int e2 = m_cEventMode10AA;
    const bool j1 = m_bInEvent1099 != 0;
    const bool j2 = m_bInEvent10AA != 0;
    const bool partyRuns = Between(e1, 0, 5);
    const bool battle = g_bBattle != 0;
    const int id = record.Header.SenderId;
    const int kind = record.byKind;
    const int faction = record.sFaction;
    // Ids fall into three bands: players below kFirstMonsterId, monsters and NPCs from there up to
    // kFirstPranId, and above that prans, whose id is the owner's id plus kFirstPranId.
    const bool player = id < kFirstMonsterId;
    // The nation sits in the top four bits of the word: 0x3012 gives 3. The shift is on a signed
    // value, so a word with its top bit set gives a negative number.
    const int storedNation = static_cast<int16_t>(record.wNationTitle) >> 12;
    int nation = storedNation;
    // On this server these kinds count as the viewer's own nation. The stored value is kept apart
    // because the kind 3 test further down needs it unchanged.
    if (server == kNationServer &&
        (kind == 10 || kind == 12 || kind == 13 || kind == 16 || kind == 17 || kind == 20))
        nation = own;

    // Relation and colour.
    uint32_t colour = kWhite;
    if (id < kFirstPranId) {
        if (h.m_sNpcIndex == kNaviGuideNpc) {
            h.m_byRelation = kRelationGuide;
            // The guide has come into view, so the marker effect is taken off the player's own
            // character and one is requested at the marker's position instead.
            if (m_bNaviMarker == 1 && m_pMyHuman != nullptr) {
                m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
                AddMarkerEffect(m_fMarkerX, m_fMarkerZ);
            }
        } else if (h.m_sNpcIndex != 0) {
            h.m_byRelation = kRelationFriendly;
            colour = kGreen;
        } else if (!player) {
            // The colour follows the signed gap to the viewer: a level 50 monster seen at level 42
            // passes 8.
            colour = GetLevelDiffColour(record.byLevel - OwnRecord().sLevel);
            if (faction != 0 &&
                ((EditionSwitches[kMonsterSidesSwitch] != 0 && !battle && e1 >= 0) || e2 >= 0)) {
                // A monster's faction is compared directly with the side number here: a viewer of
                // faction 1005 is on side 2 and matches a monster whose faction is 2.
                const bool same = faction == ownSide;
                colour = same ? kWhite : kHostile;
                h.m_byRelation = same ? kRelationFriendly : kRelationHostile;
            }
            // These modes come after the side test so that they cancel a hostile result from it.
            if (e1 == 0 || e1 == 4 || e1 == 5 || e2 == 0) {
                h.m_byRelation = kRelationFriendly;
                colour = kWhite;
            }
        }
    }
    // On the excluded servers a player's name keeps the white it started with, unless a later
    // block changes it.
    if (player && server != kCacheServer && !(server == kSpecialServerA && g_nEdition == 2)) {
        if (e1 >= 0 && faction != 0) {
            if (ownSide != Side(faction)) colour = kHostile;
            if (e1 == 0 || e1 == 4 || e1 == 5) colour = kWhite;
        } else if (server != kNationServer) {
            // Someone without a nation, of the same nation or of the allied one gets the
            // character's own colour. A foreigner turns hostile only with a faction that differs
            // from the viewer's; otherwise the name stays white.
            if (own == 0 || nation == 0 || nation == own || nation == g_sAlliedNation)
                colour = h.GetNameColor();
            else if (faction != 0 && faction != g_sOwnFaction)
                colour = kHostile;
        }
    }
    // Both indexes are checked first because they go straight into g_ServerTable.
    if (Between(group, 0, kLastServerGroup) && Between(server, 0, kLastServer)) {
        const int owner = g_ServerTable[group][server].nNation;
        // Kind 10 is friendly when the server's owning nation is the viewer's or its ally, when
        // the viewer has no nation, or on the nation server.
        if (kind == 10 && (own == 0 || own == owner || g_sAlliedNation == owner || server == kNationServer)) {
            h.m_byRelation = kRelationFriendly;
            colour = kGreen;
        }
    }
    if (battle && m_cBattleMode == 2 && player) colour = kWhite;
    // In these modes relation and colour are both replaced, for monsters as well as players. A
    // faction outside 1..2000 belongs to neither side and counts as friendly.
    if (Between(e2, 0, 2)) {
        if (faction <= 0 || faction > 2000) {
            colour = kGreen;
            h.m_byRelation = kRelationFriendly;
        } else if (ownSide == Side(faction)) {
            colour = kWhite;
            h.m_byRelation = kRelationSameSide;
        } else {
            colour = kHostile;
            h.m_byRelation = kRelationHostile;
        }
    }
    if (m_cMapState3C81 == 3 && kind == 3) {
        // The nation as sent is compared, not the one replaced for the nation server.
        if (own == storedNation) {
            h.m_byRelation = kRelationFriendly;
            // A non-zero index marks the object as an NPC, and it is handed to the SetName calls
            // below.
            h.m_sNpcIndex = 1;
            colour = kGreen;
        } else {
            colour = kHostile;
            h.m_byRelation = kRelationHostile;
        }
    }
    // Only the colour changes, not the relation. The region tested is where the viewer stands, not
    // the other player, and it comes last because it scans the rectangle table.
    if ((m_cMapState3C81 == 2 || m_cMapState3C81 == 3) && own != 0 && nation != 0 && own != nation &&
        player && IsInMapRegion59())
        colour = kHostile;

    // The label's text.
    char name[sizeof(record.szName) + 1];
    RecordName(record, name);
    const char* plain = name;
    // Monsters and NPCs prefer the name from the mob table; the name sent in the record remains
    // when the number is 0 or the table has none.
    if (!player && id < kFirstPranId) {
        const char* mob = h.m_sMobNumber != 0 ? BASE_GetMobName(h.m_sMobNumber) : nullptr;
        if (mob != nullptr) plain = mob;
    }
    char text[kStrDefLength] = {};
    const char* label = plain;
    if (player || id >= kFirstPranId) {
        if (((!battle && (j1 || partyRuns)) || Between(e2, 0, 2)) && faction != 0) {
            h.m_NationMark.nImageSet = kSideTextMark;
            const int side = Side(faction);
            if (side != 0) {
                // Faction 7 gives side 1, frame 1 and value 7; faction 1007 gives side 2, frame 0
                // and also value 7. Mode e1 is asked before e2 when the format is chosen.
                h.m_NationMark.nFrame = side == 1 ? 1 : 0;
                const int value = side == 1 ? faction : faction - 1000;
                const int format = e1 >= 0   ? (side == 1 ? 1998 : 1999)
                                   : e2 >= 0 ? (side == 1 ? 2115 : 2116)
                                             : 0;
                if (format != 0) FormatTableText(text, sizeof(text), StrDef(format), value);
                // This edition replaces the side text with the character's name but keeps the mark
                // set above.
                if (g_nEdition == 6) std::snprintf(text, sizeof(text), "%s", name);
            }
            label = text;
        } else if (!player && (j1 || j2)) {
            // A pran takes its label from its owner. With no owner in view the label is null and
            // SetName is skipped; with an owner in a faction outside battle it is text 266;
            // otherwise its own name stays.
            JHuman* owner = FindHumanById(id - kFirstPranId);
            if (owner == nullptr)
                label = nullptr;
            else if (!battle && owner->m_sFaction != 0)
                label = StrDef(266);
        }
    }
    if (label != nullptr) h.SetName(label, colour, h.m_sNpcIndex);

    // The title colour; outside the matches the label is the plain name again.
    const int title = record.sEquip[8];
    // Equipment slot 8 holds the title item. An item without a title grade ends here and leaves
    // the label and colour of the passes above.
    if (title >= 1) {
        const uint32_t grade = TitleGradeColour(title);
        if (grade == 0) return;
        h.m_dwNameColour = grade;
        // During a match the label made above must stay, so only the stored colour changes and the
        // second SetName is left out.
        if (partyRuns || e2 > 0) return;
        h.SetName(plain, grade, h.m_sNpcIndex);
    } else {
        if (!player) return;
        // Zero clears a title colour left from an earlier record of the same player.
        h.m_dwNameColour = 0;
        if (partyRuns || e2 >= 0) return;
        h.SetName(plain, kWhite, h.m_sNpcIndex);
    }
}

// Returns 0 to 4, higher meaning more worth keeping. The first test that matches decides, so the
// order of the tests is the ranking.
int JFieldScene::GetSpawnPriority(const MSG_SpawnObject& record) {
    const int id = record.Header.SenderId;
    // The second comparison catches the player's own pran, whose id is offset by kFirstPranId.
    if (id == OwnCharacterId || id == OwnCharacterId + kFirstPranId) return 4;
    switch (record.byKind) {
        case 2:
        case 3:
        case 6:
        case 7:
        case 9:
        case 10:
        case 11:
        case 16:
        case 17:
        case 21:
        case 23:
        case 24:
        case 27:
        case 28:
            return 3;
        default:
            break;
    }
    // Both bounds are moved inward by one, so the id kFirstMonsterId itself does not qualify.
    if (record.sNpcCode != 0 && Between(id, kFirstMonsterId + 1, kFirstPranId - 1)) return 3;
    if (Between(id, 1, kFirstMonsterId - 1) && (record.bySecondFlags & 0x02) != 0) return 3;
    const int body = record.sEquip[0];
    if (body == 221 || body == 465 || body == 466 || body == 467) return 3;
    if (record.byKind == 1) return 2;
    if (record.byKind == 22 || record.byKind == 25) return 1;
    return 0;
}

// Answers for the player's own character; with none, or with a position no cell can hold, the
// answer is false.
bool JFieldScene::IsInMapRegion59() {
    if (m_pMyHuman == nullptr) return false;
    int x = 0;
    int z = 0;
    if (!Cell(m_pMyHuman->m_fX, &x) || !Cell(m_pMyHuman->m_fZ, &z)) return false;
    for (int i = 0; i < kMapRegionCount; ++i) {
        const MapRect& r = g_MapRegionRect[i];
        // Left and top belong to the rectangle, right and bottom do not, so neighbours sharing an
        // edge never both claim a cell. The first rectangle that holds the cell decides, so an
        // earlier overlapping region hides region 59.
        if (x >= r.nLeft && x < r.nRight && z >= r.nTop && z < r.nBottom) return i == kRegion59;
    }
    return false;
}

// Only players can be friendly here. A missing nation on either side counts as friendly, so
// callers cannot use this to prove that two players share a nation.
bool JFieldScene::IsFriendlyNation(JHuman* pHuman) {
    if (pHuman == nullptr || pHuman->m_nId >= kFirstMonsterId) return false;
    const int own = static_cast<uint8_t>(OwnRecord().cNation);
    const int nation = pHuman->m_cNation;
    if (nation == own) return true;
    if (g_sAlliedNation != 0 && g_sAlliedNation == nation) return true;
    return own == 0 || nation == 0;
}

int JFieldScene::CheckMoveLand(float x, float z) {
    // While a notice time is set the land is neither looked up nor changed. AnnounceLand sets that
    // time, so no second change is announced until it is zero again.
    if (m_dwLandNoticeTime != 0) return m_sLandNumber;
    int cx = 0;
    int cz = 0;
    // A position that fits no cell counts as land 0.
    const int land = Cell(x, &cx) && Cell(z, &cz) ? BASE_GetRegionAt(cx, cz) : 0;
    const int before = m_sLandNumber;
    // Lands from 100 up are entered and left silently, except for 200 back to 0. So 2 to 3 is
    // announced, 2 to 104 and 104 to 2 are not. During either event a change among the lower lands
    // is silent too.
    if (before < kSpecialLand) {
        if (land < kSpecialLand && land != before && m_bInEvent1099 == 0 && m_bInEvent10AA == 0)
            AnnounceLand(land);
    } else if (before == kReturnLand && land == 0) {
        AnnounceLand(0);
    }
    // The number is stored even when nothing was announced, and only after AnnounceLand, which
    // therefore still runs with the old land in m_sLandNumber.
    m_sLandNumber = static_cast<int16_t>(land);
    return land;
}

void JFieldScene::AnnounceLand(int nLand) {
    // Set first because the picture below renders a frame; a CheckMoveLand call during that frame
    // then returns early instead of announcing again.
    m_dwLandNoticeTime = GameTime();
    ShowLandLoadingPicture(nLand);
    // The picture was tried for any number, but texts and controls exist for the five rows of
    // kLandPages only.
    if (!Between(nLand, 0, 4)) return;
    const LandPage& page = kLandPages[nLand];
    SControl* label = ControlById(kLandTextControl);
    char notice[kStrDefLength] = {};
    const int group = g_nServerGroup;
    const int server = CurrentChannelIndex;
    if (nLand == 0) {
        if (Between(group, 0, kLastServerGroup) && Between(server, 0, kLastServer)) {
            const ServerEntry& entry = g_ServerTable[group][server];
            char serverName[sizeof(entry.szName) + 1] = {};
            std::memcpy(serverName, entry.szName, sizeof(entry.szName));
            if (label != nullptr) SetText(label, serverName);
            // Without a nation name the notice stays empty, so the line is logged and no notice
            // appears.
            if (const char* nation = NationName(group, entry.nNation))
                FormatTableText(notice, sizeof(notice), StrDef(kLandNoticeText), nation);
            else
                WriteLog("CheckMoveLand Nation:%d\r\n", entry.nNation - 1);
        }
    } else {
        if (label != nullptr) SetText(label, StrDef(page.nText));
        FormatTableText(notice, sizeof(notice), StrDef(kLandNoticeText), StrDef(page.nText));
    }
    if (notice[0] != '\0' && m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(notice, 0, 0, 3000);
    SelectWorldMapView(nLand);
    const std::pair<int, int> shown[] = {{kAlliancePanel, page.nAlliance},
                                         {24576, page.nControl24576},
                                         {22864, page.nControl22864},
                                         {24624, page.nControl24624}};
    // ShowControl accepts null, so a control that is not loaded is passed over.
    for (const auto& [id, show] : shown) {
        if (show >= 0) ShowControl(ControlById(id), show != 0);
    }
}

void JFieldScene::ShowLandLoadingPicture(int nLand) {
    SControl* panel = m_pLoadingPanel;
    auto* picture = dynamic_cast<SPanel*>(m_pLoadingImage);
    if (panel == nullptr || picture == nullptr || m_pLoadingTipList == nullptr) return;
    // This value closes the picture and brings the interface back. It comes before the event tests
    // so that closing also works during an event.
    if (nLand == -1) {
        panel->Show(0);
        ShowControl(m_pRootWindow, true);
        return;
    }
    if (Between(m_cEventMode1099, 0, 6) || Between(m_cEventMode10AA, 0, 4) || m_bInEvent1099 != 0 ||
        m_bInEvent10AA != 0)
        return;
    const int shownFrame = picture->m_Sprite.nFrame;
    // Land n uses frame n + 1, so land 2 shows frame 3. Coming back from land 4, whose frame is 5,
    // land 0 uses frame 0 instead of 1.
    const int frame = nLand == 0 && shownFrame == 5 ? 0 : nLand + 1;
    if (shownFrame == nLand + 1) {
        panel->Show(0);
        return;
    }
    // A land past the picture's frames has no picture to show.
    const TextureSetFrame* image = ImageFrame(picture->m_Sprite.nImageSet, frame);
    // Sizes of zero are turned away too, since they divide below.
    if (image == nullptr || image->nWidth <= 0 || image->nHeight <= 0) return;
    picture->m_Sprite.nFrame = frame;
    panel->Show(1);
    ShowControl(m_pRootWindow, false);
    const Screen screen = CurrentScreen();
    // The smaller ratio fits the whole picture on screen with its proportions kept: 1024 x 768 on
    // 1280 x 720 gives 0.9375, so 960 x 720, placed at 160, 0.
    const float k = std::min(static_cast<float>(screen.W) / static_cast<float>(image->nWidth),
                             static_cast<float>(screen.H) / static_cast<float>(image->nHeight));
    const int w = static_cast<int>(static_cast<float>(image->nWidth) * k);
    const int h = static_cast<int>(static_cast<float>(image->nHeight) * k);
    Resize(picture, w, h);
    Place(picture, (screen.W - w) / 2, (screen.H - h) / 2);

    SListBox* tips = m_pLoadingTipList;
    tips->Clear();
    // The loaded count is held to the table's size, and with no tips tip stays -1, which avoids a
    // remainder by zero and leaves five blank rows.
    const int count = std::clamp(g_nLoadTipCount, 0, kLoadTipCount);
    const int tip = count > 0 ? platform::Rand() % count : -1;
    for (int i = 0; i < kTipLineCount; ++i) {
        char line[sizeof(g_szLoadTip[0][0]) + 1] = {};
        if (tip >= 0) std::memcpy(line, g_szLoadTip[tip][i], sizeof(g_szLoadTip[tip][i]));
        auto* row = new SListBoxItem(line, kTipColour, 0, 0, 0, 0, 1, kTipBackground, 1, 0);
        if (line[0] != '\0') row->SetStyle(3);
        tips->AddItem(row);
    }
    // Draws at once, so the picture is on screen before the caller goes on with the rest of the
    // land change.
    if (g_pApp != nullptr) g_pApp->RenderFrame();
}

void JFieldScene::UpdateAlliancePanel() {
    SControl* panel = ControlById(kAlliancePanel);
    if (panel == nullptr) return;
    const int own = static_cast<uint8_t>(OwnRecord().cNation);
    // Hidden for a viewer without a nation and on lands 4 and 104; this agrees with row 4 of
    // kLandPages, which hides the same panel.
    if (own < 1 || m_sLandNumber == 4 || m_sLandNumber == 104) {
        panel->Show(0);
        return;
    }
    panel->Show(1);
    if (SControl* text = ControlById(kAllianceText)) {
        // Nation 0 means no ally. A number outside the table gives null as well, and both end in
        // the no-ally text.
        const char* ally = g_sAlliedNation != 0 ? NationName(g_nServerGroup, g_sAlliedNation) : nullptr;
        SetText(text, ally != nullptr ? ally : StrDef(kNoAllyText));
    }
}

// Each call moves the ticker on by one row, whether or not its controls exist.
void JFieldScene::ScrollTickerText() {
    m_wTickerPage = static_cast<int16_t>(m_wTickerPage + 1);
    // Wraps 10 back to 1 and also brings any other value outside 1..10 to 1.
    if (m_wTickerPage < 1 || m_wTickerPage > kTickerRows) m_wTickerPage = 1;
    for (int k = 0; k < kTickerRows; ++k) {
        SControl* line = ControlById(kTickerFirstText + k);
        if (line == nullptr) continue;
        // Rows run from 1 to 10 and record 0 is not used: on page 4 the line k = 8 shows (3 + 8) %
        // 10 + 1 = 2, whose text starts at byte 2 * 580 + 4 = 1164.
        const int row = (m_wTickerPage - 1 + k) % kTickerRows + 1;
        const char* at =
            reinterpret_cast<const char*>(g_OverCoreDesc) + row * kOverCoreRecordSize + kOverCoreTextOffset;
        char text[kOverCoreRecordSize - kOverCoreTextOffset + 1] = {};
        std::memcpy(text, at, kOverCoreRecordSize - kOverCoreTextOffset);
        SetText(line, text);
    }
}

// The group is the 16-bit key in the row's first two bytes; -1 means no row lists the item.
int JFieldScene::GetConvertCoreGroup(int nItemId) {
    const uint8_t* row = ConvertCoreRowOf(nItemId);
    if (row == nullptr) return -1;
    int16_t key = 0;
    std::memcpy(&key, row, sizeof(key));
    return key;
}

int JFieldScene::GetConvertCoreGrade(int nItemId) {
    const uint8_t* row = ConvertCoreRowOf(nItemId);
    // Byte 12 is the first one after the key and the five members.
    return row != nullptr ? row[12] : -1;
}

int JFieldScene::IsAutoHuntSlotItem(int nSlot, int nItemId) {
    const ItemRecord* item = game_tables::FindItem(nItemId);
    const int kind = item != nullptr ? item->sKind : 0;
    // Kinds 29 and 800 fit any slot, 700 only slot 0 and 701 only the others. An unknown item has
    // kind 0 and is refused. Refusing also shows a notice, so this is not a silent test.
    if (kind == 29 || kind == 800 || kind == (nSlot == 0 ? 700 : 701)) return 1;
    ShowNoticeText(kAutoHuntRefusedText);
    return 0;
}
