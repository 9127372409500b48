// Small window operations of the in-game scene's B layer: the item agreement dialog with its
// four-digit keypad and the two requests after it, the timed notice window's close, the ground
// markers of the navigation aid and of the marked region, the ends of the two team events, the
// fishing answer and the event panel. Every step skips a control the layout lacks.
#include <cstdio>
#include <cstring>

#include "base/app_state.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/map_attribute.h"
#include "data/map_tables.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/text_tables.h"
#include "field/core/field_scene_b.h"
#include "field/core/field_scene_rules.h"
#include "field/windows/window_requests.h"
#include "scene/event_translator_state.h"
#include "ui/scontrol_container.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "ui/stext.h"
#include "world/jhuman.h"
#include "world/jskin_mesh.h"

namespace {
constexpr int kCodeDigits = 4;
constexpr int kSpecialChannel = 15;
constexpr int kNaviMarkerEffect = 1640;
constexpr int kRegionMarkEffect = 77;
constexpr int kRegionMarked = 59;
constexpr int kNaviEntryCount = 100;
constexpr int kNaviEntrySize = 76;
constexpr int kServerNameText = 11786;
constexpr int kBannerPanel = 20774;
constexpr int kBannerLine = 20777;
constexpr uint32_t kBannerColour = 0xFFFF4742;
constexpr int kMapAttributeCodeZone = 4;

#pragma pack(push, 1)
struct MSG_CodeRequest {
    MSG_Header Header;
    char Code[kCodeDigits];
    uint8_t bySlot;
    uint8_t Zero[3];
};
struct MSG_ItemRequest {
    MSG_Header Header;
    uint8_t bySlot;
    uint8_t Zero[3];
};
#pragma pack(pop)
static_assert(sizeof(MSG_CodeRequest) == 20);
static_assert(offsetof(MSG_CodeRequest, bySlot) == 16);
static_assert(sizeof(MSG_ItemRequest) == 16);

// A missing control counts as hidden, so a caller may use the pointer right after a true answer.
bool Shown(const SControl* pControl) {
    return pControl != nullptr && pControl->m_bVisible != 0;
}

// The cast gives null both for a null pointer and for a control of another class, so a ControlById
// result can go in untested and one null test covers both cases.
SText* AsText(SControl* pControl) {
    return dynamic_cast<SText*>(pControl);
}

// Items that keep the bag from asking for the agreement item, and refuse the code request.
bool IsGuardedItem(int nItemId, int nKind) {
    return nKind == 401 || nKind == 402 || nItemId == 4528 || nItemId == 4529 || nItemId == 8828;
}

// Left and top inclusive, right and bottom exclusive.
bool InRect(const MapRect& rect, int x, int z) {
    return rect.nLeft <= x && x < rect.nRight && rect.nTop <= z && z < rect.nBottom;
}

int16_t NaviField(int nEntry, int nOffset) {
    // Entry 3 with offset 4 reads the two bytes at 3 * 76 + 4 = 232. The caller must have checked
    // the entry against kNaviEntryCount. Copying the bytes keeps the read valid at an address not
    // aligned for int16_t.
    int16_t value = 0;
    std::memcpy(&value, g_Navi + nEntry * kNaviEntrySize + nOffset, sizeof(value));
    return value;
}

}  // namespace

// ---- the agreement dialog and its keypad ----

void JFieldSceneB::EnterKeypadDigit(int nDigit) {
    if (nDigit < 0 || nDigit > 9) return;
    if (m_nKeypadCount >= kCodeDigits) return;
    m_szKeypadCode[m_nKeypadCount] = static_cast<char>('0' + nDigit);
    ++m_nKeypadCount;
    m_szKeypadCode[m_nKeypadCount] = '\0';
    UpdateMaskedCode();
    if (m_nKeypadCount != kCodeDigits) return;
    if (CheckCodeRequest() == 1) {
        MSG_CodeRequest msg{};
        std::memcpy(msg.Code, m_szKeypadCode, kCodeDigits);
        msg.bySlot = static_cast<uint8_t>(m_nItemDialogSlot);
        SendTypedRecord(msg, kMsgCodeRequest);
    }
    if (m_pKeypadWnd != nullptr) m_pKeypadWnd->Show(0);
}

void JFieldSceneB::ConfirmItemDialog(int nGroup) {
    if (nGroup == 0) {
        if (m_pWnd24665 != nullptr) m_pWnd24665->Show(0);
        ShuffleKeypad();
        m_nKeypadCount = 0;
        std::memset(m_szKeypadCode, 0, sizeof(m_szKeypadCode));
        UpdateMaskedCode();
        if (m_pKeypadWnd != nullptr) {
            m_pKeypadWnd->Show(1);
            if (m_pControlContainer != nullptr) m_pControlContainer->SetFocus(m_pKeypadWnd);
        }
    } else if (nGroup == 2) {
        if (m_pWnd24665 != nullptr) m_pWnd24665->Show(0);
        if (CheckBagForItemRequest() == 1) {
            MSG_ItemRequest msg{};
            msg.bySlot = static_cast<uint8_t>(m_nItemDialogSlot);
            SendTypedRecord(msg, kMsgItemRequest);
        } else {
            ShowNoticeText(1939);
        }
    }
}

int JFieldSceneB::CheckBagForItemRequest() {
    const CharacterRecord* record = g_pCharacterRecord;
    // Without a record nothing speaks against the request and the answer is 1, while
    // CheckCodeRequest answers 0 in the same case.
    if (record == nullptr) return 1;
    for (int page = 0; page < kBagPageCount; ++page) {
        // Slots of a page whose bag item is missing are not looked at. Page 1 covers the slots
        // from kBagPageSize up to 2 * kBagPageSize - 1.
        if (record->BagPage[page].wItemId == 0) continue;
        for (int slot = page * kBagPageSize; slot < (page + 1) * kBagPageSize; ++slot) {
            const int id = record->Bag[slot].wItemId;
            const ItemRecord* item = game_tables::FindItem(id);
            if (item != nullptr && IsGuardedItem(id, item->sKind)) return 0;
        }
    }
    return 1;
}

int JFieldSceneB::CheckCodeRequest() {
    const CharacterRecord* record = g_pCharacterRecord;
    // Returns 1 when the code may be sent. The place, the pran slot and the drawn size are tested
    // before the bag, and the first of them to fail decides which notice appears.
    if (record == nullptr || m_pMyHuman == nullptr) return 0;
    const int x = static_cast<int>(m_pMyHuman->m_fX);
    const int z = static_cast<int>(m_pMyHuman->m_fZ);
    // The position is cut to whole map units, and the attribute of that cell must carry the code
    // zone bit.
    if ((BASE_GetMapAttr(x, z) & kMapAttributeCodeZone) == 0) {
        ShowNoticeText(1938);
        return 0;
    }
    if (record->Equip[kEquipSlotPran].wItemId > 0) {
        ShowNoticeText(1933);
        return 0;
    }
    // A character drawn at any other size than its own cannot ask.
    JSkinMesh* model = m_pMyHuman->m_pSkinModel;
    // The sizes are compared with exactly 1.0, so even a small change refuses. Without a model the
    // human's own scale decides alone.
    bool plain = m_pMyHuman->m_fScale == 1.0f;
    if (model != nullptr) {
        plain = plain && model->m_fShapeScale1 == 1.0f && model->m_fShapeScale2 == 1.0f &&
                model->m_fShapeScale3 == 1.0f && model->m_fShapeScale4 == 1.0f;
        // The check also writes to the model: m_bScaled is set to match the scales just read,
        // whether or not the request goes on.
        model->m_bScaled = plain ? 0 : 1;
    }
    if (!plain) {
        ShowNoticeText(1965);
        return 0;
    }
    int result = 1;
    for (int slot = 0; slot < kBagSlotCount; ++slot) {
        // All slots are scanned here, whatever pages are present, unlike in
        // CheckBagForItemRequest. Ids without an item record, such as those of empty slots, are
        // skipped.
        const int id = record->Bag[slot].wItemId;
        const ItemRecord* item = game_tables::FindItem(id);
        if (item == nullptr) continue;
        const int kind = item->sKind;
        if (kind == 10) {
            ShowNoticeText(1933);
            return 0;
        }
        if (kind == 40) {
            ShowNoticeText(1934);
            return 0;
        }
        if (kind == 71) {
            ShowNoticeText(1935);
            return 0;
        }
        if (IsGuardedItem(id, kind)) {
            ShowNoticeText(1936);
            return 0;
        }
        // This case refuses without leaving the loop, so a later item of a kind tested above can
        // still end the scan with its own notice.
        if (kind == 733 && (item->nLevel == 1 || item->nLevel == 2)) {
            ShowNoticeText(2265);
            result = 0;
        }
    }
    return result;
}

// ---- the timed notice window and the fishing answer ----

void JFieldSceneAB::SendScenePacket12296() {
    if (!Shown(m_pWnd19472)) return;
    if (CurrentChannelIndex != kSpecialChannel && m_nServerMoveChannel != kSpecialChannel) {
        struct {
            MSG_Header Header;
        } msg{};
        SendTypedRecord(msg, kMsgEventTimer);
    }
    m_pWnd19472->Show(0);
    m_dwTimedWindowEnd = 0;
}

void JFieldSceneAB::SendRequest3063(int nValue) {
    MSG_FishingAnswer msg{};
    msg.nValue = nValue;
    SendTypedRecord(msg, kMsgGaugeSkillResult);
}

// ---- the ground markers ----

void JFieldSceneB::UpdateNaviArea() {
    if (m_pMyHuman == nullptr) return;
    const int x = static_cast<int>(m_pMyHuman->m_fPathStartX);
    const int z = static_cast<int>(m_pMyHuman->m_fPathStartZ);
    SControl* button = ControlById(22469);
    // The aid works only inside the first two map regions. Outside both, the button, the window
    // and the marker are taken away, and the chosen entry stays as it is.
    if (!InRect(g_MapRegionRect[1], x, z) && !InRect(g_MapRegionRect[0], x, z)) {
        if (Shown(button)) {
            button->Show(0);
            // The window is closed only together with a button that was still shown, so this
            // happens once on leaving and not on every call.
            if (Shown(m_pNaviWnd)) m_pNaviWnd->Show(0);
        }
        if (m_sNaviEntry >= 0 && m_bNaviMarker == 1) {
            m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
            m_bNaviMarker = 0;
        }
        return;
    }
    if (m_bNaviButtonOn == 1 && button != nullptr && button->m_bVisible == 0) button->Show(1);
    // A negative entry means no goal is chosen. The upper limit keeps NaviField within the table's
    // rows.
    if (m_sNaviEntry < 0 || m_sNaviEntry >= kNaviEntryCount) return;

    const float x1 = NaviField(m_sNaviEntry, 4);
    const float z1 = NaviField(m_sNaviEntry, 6);
    const float x2 = NaviField(m_sNaviEntry, 8);
    const float z2 = NaviField(m_sNaviEntry, 10);
    float goalX = 0;
    float goalZ = 0;
    MapRect arrival{};
    // The entry's rectangle is used only if its first corner is set and the NPC is not listed;
    // otherwise the goal is the position of the NPC named at offset 2.
    if (x1 == 0 || z1 == 0 || m_bNaviNpcListed == 1) {
        const int npc = NaviField(m_sNaviEntry, 2);
        // The NPC positions hold rows 0..2047; any other number names none.
        if (npc < 0 || npc >= kNpcPositionCount) return;
        goalX = static_cast<float>(g_NpcPos[npc].nX);
        goalZ = static_cast<float>(g_NpcPos[npc].nZ);
        // Arrival reaches two units to each side of the NPC: for x = 100 the left is 98 and the
        // exclusive right 103, so 98 to 102 count.
        const int left = g_NpcPos[npc].nX - 2;
        const int top = g_NpcPos[npc].nZ - 2;
        arrival = MapRect{left, top, left + 5, top + 5};
    } else {
        // The first corner holds the larger z and the second the smaller. With x1 = 100, x2 = 110,
        // z1 = 220 and z2 = 200 the area covers x 98 to 112 and z 198 to 222, and the goal is the
        // middle, 105 and 210.
        const int left = static_cast<int>(x1 - 2);
        const int top = static_cast<int>(z2 - 2);
        arrival =
            MapRect{left, top, left + static_cast<int>(x2 - x1) + 5, top + static_cast<int>(z1 - z2) + 5};
        goalX = (x1 + x2) * 0.5f;
        goalZ = (z1 + z2) * 0.5f;
    }
    if (InRect(arrival, x, z)) {
        // Inside the arrival area the marker goes but the entry stays, so walking out again brings
        // the marker back.
        if (m_bNaviMarker == 1) {
            m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
            m_bNaviMarker = 0;
        }
        return;
    }
    // The marker is added once and then left standing; m_bNaviMarker must return to 0 before
    // another goal can get one. The effect is removed first because the region marker uses the
    // same id.
    if (m_bNaviMarker == 0) {
        m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
        AddMarkerEffect(goalX, goalZ);
        m_bNaviMarker = 1;
    }
}

// The own character's ground marker, standing at the point.
void JFieldSceneB::AddMarkerEffect(float x, float z) {
    // Both callers test m_pMyHuman before they get here. The point is also kept in the members.
    m_fMarkerX = x;
    m_fMarkerZ = z;
    m_pMyHuman->AddEffect(kNaviMarkerEffect, 0, 0, x, z, nullptr, 0, 1.0f);
}

void JFieldSceneB::UpdateRegionMarker() {
    if (m_pMyHuman == nullptr) return;
    // The mark lives only in this region and in these two map states; anywhere else the steps at
    // the end clear it.
    if (GetPlayerRegion() == kRegionMarked && (m_cMapState3C81 == 2 || m_cMapState3C81 == 3)) {
        if (m_bRegionMark == 0) {
            m_fRegionMarkX = m_fRegionMarkZ = -1.0f;
            m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
            m_dwRegionMarkHold = 0;
            return;
        }
        // While the mark effect is absent, the marker is rebuilt on every call. Once the effect is
        // found, control falls through to the cleanup below, which also ends the mark.
        if (m_pMyHuman->FindEffect(kRegionMarkEffect) < 0) {
            m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
            const int x = static_cast<int>(m_pMyHuman->m_fPathStartX);
            const int z = static_cast<int>(m_pMyHuman->m_fPathStartZ);
            // The marker is hidden within 12 units of the mark: for a mark at 500 the left is 488
            // and the exclusive right 513, so 488 to 512 count as arrived.
            const int left = static_cast<int>(m_fRegionMarkX - 12);
            const int top = static_cast<int>(m_fRegionMarkZ - 12);
            if (!InRect(MapRect{left, top, left + 25, top + 25}, x, z))
                AddMarkerEffect(m_fRegionMarkX, m_fRegionMarkZ);
            return;
        }
    }
    if (HasEffectSlot(kNaviMarkerEffect)) m_pMyHuman->RemoveEffect(kNaviMarkerEffect);
    m_fRegionMarkX = m_fRegionMarkZ = -1.0f;
    m_bRegionMark = 0;
    m_dwRegionMarkHold = 0;
}

bool JFieldSceneB::HasEffectSlot(int nEffectId) const {
    if (m_pMyHuman == nullptr) return false;
    for (const HumanEffectSlot& slot : m_pMyHuman->m_EffectSlots) {
        // A slot counts only with a start time; an id left in a slot whose time is 0 is treated as
        // gone.
        if (slot.nEffectId == nEffectId && slot.dwStartTime != 0) return true;
    }
    return false;
}

// ---- the team events ----

void JFieldSceneB::ShowServerName() {
    auto* text = AsText(ControlById(kServerNameText));
    // Both numbers index the server table below, so the old text stays when either is out of
    // range.
    if (text == nullptr || g_nServerGroup < 0 || g_nServerGroup >= kServerGroupCount ||
        CurrentChannelIndex < 0 || CurrentChannelIndex >= kServerChannelCount)
        return;
    // One byte longer than the table's field and zeroed, so a name that fills the whole field
    // still ends in a terminator.
    char name[sizeof(ServerEntry::szName) + 1] = {};
    std::memcpy(name, g_ServerTable[g_nServerGroup][CurrentChannelIndex].szName, sizeof(ServerEntry::szName));
    text->SetText(name);
}

void JFieldSceneB::EndTeamEventDisplay() {
    m_dwBannerStart = 0;
    if (SControl* banner = ControlById(kBannerPanel)) {
        // The banner may be a panel or a text; both casts are tried, and the one that doesn't fit
        // does nothing.
        if (auto* panel = dynamic_cast<SPanel*>(banner)) panel->SetColor(kBannerColour);
        if (auto* text = AsText(banner)) text->SetColor(kBannerColour);
        banner->Show(0);
    }
    if (SControl* line = ControlById(kBannerLine)) line->Show(0);
    RefreshGuildInfo();
    RefreshPartyList();
}

void JFieldSceneB::EndEvent10AA() {
    // The mode is reset first, so code that reads it during the target change and the refreshes
    // below finds the event over.
    m_cEventMode10AA = -1;
    if (m_pSelectedTarget != nullptr) SelectTarget(nullptr);
    m_bInEvent10AA = 0;
    m_bEntryWait = 0;
    if (g_pEventTranslator != nullptr) g_pEventTranslator->m_bPranRecordSaved = 0;
    ShowServerName();
    EndTeamEventDisplay();
}

void JFieldSceneB::EndEvent1099() {
    m_cEventMode1099 = -1;
    m_bInEvent1099 = 0;
    ShowServerName();
    // The team is cleared before EndTeamEventDisplay, so the party and guild refreshes there run
    // with the character already out of its team.
    if (m_pMyHuman != nullptr) m_pMyHuman->m_sTeam = 0;
    EndTeamEventDisplay();
}

// ---- the event panel ----

void JFieldSceneB::RefreshEventPanel() {
    SText* texts[3] = {AsText(ControlById(20772)), AsText(ControlById(20773)), AsText(ControlById(20771))};
    constexpr uint32_t kColours[3] = {0xFFADC8FD, 0xFFFF69C2, 0xFFFF69C2};
    for (int i = 0; i < 3; ++i) {
        if (texts[i] == nullptr) continue;
        // All three texts are emptied first, so a value from an earlier refresh can't remain when
        // no branch below writes a new one.
        texts[i]->SetText("");
        texts[i]->SetColor(kColours[i]);
    }
    SText* countdown = texts[2];
    auto* frame = dynamic_cast<SPanel*>(ControlById(20769));
    if (m_pWnd20768 != nullptr) {
        m_pWnd20768->Show(m_nRegionId < 100 ? 1 : 0);
        if (auto* panel = dynamic_cast<SPanel*>(m_pWnd20768)) panel->SetFrame(0);
    }
    if (SControl* bars = ControlById(20801)) bars->Show(1);
    // The full bar is 139 wide and the division drops the fraction: 50 percent gives 6950 / 100 =
    // 69.
    if (auto* bar = dynamic_cast<SPanel*>(ControlById(20802)))
        bar->SetImageSize(static_cast<int16_t>(m_cEventPercent * 139 / 100), 9);
    char text[kStrDefLength * 2];
    if (SText* percent = AsText(ControlById(20807))) {
        std::snprintf(text, sizeof(text), "%d%%", m_cEventPercent);
        percent->SetText(text);
    }
    auto* gauge = dynamic_cast<SProgressBar2*>(ControlById(20770));
    if (gauge != nullptr) {
        gauge->Show(1);
        gauge->SetFrame(0);
        gauge->m_fFraction = 1.0f;
    }

    const int progress = m_nEventProgress;
    // A negative progress writes no text and leaves the gauge full. Otherwise the gauge shows what
    // remains: progress 30 gives 0.7.
    if (progress >= 0 && m_cEventPercent != 100) {
        if (countdown != nullptr) {
            std::snprintf(text, sizeof(text), "%d%%", progress);
            countdown->SetText(text);
        }
        if (gauge != nullptr) gauge->m_fFraction = 1.0f - static_cast<float>(progress) / 100.0f;
    }
    // m_dwEventEndC still holds the duration here. With a running time, no progress and an item
    // set, the item record's sIcon picks the frame and a full or empty gauge; other values leave
    // both alone.
    if (progress == 0 && m_dwEventEndC > 0 && m_nEventItem > 0) {
        // Item ids outside the item table name no item and change nothing.
        const ItemRecord* item = game_tables::FindItem(m_nEventItem);
        const int value = item != nullptr ? item->sIcon : 0;
        if (value == 1) {
            if (frame != nullptr) frame->SetFrame(4);
            if (gauge != nullptr) gauge->m_fFraction = 1.0f;
        } else if (value == 2) {
            if (frame != nullptr) frame->SetFrame(5);
            if (gauge != nullptr) gauge->m_fFraction = 0.0f;
        }
    } else if (frame != nullptr) {
        // Progress 49 gives frame 0, 50 to 99 frame 1 and 100 or more frame 2; a negative progress
        // also gives frame 0.
        frame->SetFrame(progress < 50 ? 0 : progress < 100 ? 1 : 2);
    }

    const DWORD duration = m_dwEventEndC;
    if (duration != 0) {
        // The time replaces a percentage written above, since both use the same control.
        if (countdown != nullptr) {
            if (duration <= 60) {
                FormatTableText(text, sizeof(text), StrDef(1224), static_cast<int>(duration));
            } else {
                // Above 60 seconds the text counts minutes, as whole minutes plus one: 90 seconds
                // gives 2 and 120 gives 3.
                FormatTableText(text, sizeof(text), StrDef(1223), static_cast<int>(duration / 60 + 1));
            }
            countdown->SetText(text);
        }
        // The timers count down to an end time from here on.
        m_dwEventEndC = duration + GameTime() / 1000;
    }
}
