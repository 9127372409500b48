// Service windows the server opens (0x3010) and closes (0x3048) by their window kind, and the two
// NPC messages that begin most of these exchanges: the NPC talk (0x100E), which turns the view to
// the NPC in the cinematic letterbox, and the NPC menu (0x1006), the trainer's and the shop's lists.
#include "field/messages/service_window_messages.h"
#include "field/messages/message_sending.h"

#include <cmath>
#include <cstring>

#include "base/edition.h"
#include "base/fmod_manager.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/object_manager_state.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/messages/item_cells.h"
#include "field/messages/message_support.h"
#include "field/windows/follow_target.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "scene/jscene.h"
#include "ui/item_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/tooltip_panels.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"

// Read by both the open and the close handler for kind 7, so it must keep one value from a
// window's opening to its closing. If it changed in between, the close would hide the panes of the
// other variant and leave the open one on screen.
uint8_t g_byProcessWindowOption = 0;

namespace {

using namespace field_controls;

constexpr int kInventory = 29585;
constexpr int kProcessWindow = 13057;
constexpr int kChannelList = 14593;
constexpr int kRepairConfirmId = 29605;
constexpr int kAreaKindChannelThree = 24;
constexpr int kAuctionWindow = 17153;
constexpr int kPranBlockedText = 1967;
constexpr int kTalkRefusedText = 1011;
constexpr int kNpcItemGrid = 29599;
constexpr int kNpcItemWindow = 29597;
constexpr int kNpcSkillWindow = 10241;
constexpr int kSkillTrainerWindow = 9985;
constexpr int kSpecialSkillWindow = 10017;
constexpr int kSpecialSkillTabs[] = {10018, 10019, 10020, 10021};
constexpr int kHiddenBesideTrainer = 19200;
constexpr int kChannelListLand = 4;
constexpr int kTalkMotion = 61;
constexpr int kHudRoot = 8192;
constexpr int kBottomBar = 12033;
constexpr int kTopBar = 12057;
constexpr int kCaptionPages[] = {12046, 12047};
constexpr int kTalkHidden[] = {12038, 12063, 12064, 12065, 12066, 12067};
// Three quarters of a full turn in radians; TurnViewToNpc subtracts the NPC's facing from it to
// get the camera yaw.
constexpr float kFacingYawBase = 4.712389f;

// The pane of the item-processing window by window kind (41 shares mode 1's).
struct ProcessKind {
    int nKind;
    int nPane;
};
// Searched by the close handler for kinds 5, 6, 8 and 41. Kinds 6 and 41 name the same pane, so
// closing either hides 13105.
constexpr ProcessKind kProcessKinds[] = {{5, 13073}, {6, 13105}, {7, 13121}, {8, 13137}, {41, 13105}};

// The cached pointer wins; the lookup by id covers the time when it is not set. The result can
// still be null, so callers must test it or pass it to a helper that does.
SControl* Inventory(JFieldSceneAB& scene) {
    return scene.m_pInventoryWnd != nullptr ? scene.m_pInventoryWnd : Find(scene, kInventory);
}

void SetActive(JFieldSceneAB& scene, SControl* pWindow) {
    if (scene.m_pControlContainer != nullptr) scene.m_pControlContainer->m_pActiveWindow = pWindow;
}

// The cast gives null both for a missing control and for one that is not a grid, and either is
// passed over.
void ClearGrid(SControl* pControl) {
    if (auto* grid = dynamic_cast<SGridBox*>(pControl)) grid->Clear();
}

// Centred on the screen together with the inventory at its right edge; made the active window.
void PlaceBesideInventory(JFieldSceneAB& scene, SControl* pWindow) {
    if (pWindow == nullptr) return;
    SControl* inventory = Inventory(scene);
    const int inventoryWidth = inventory != nullptr ? inventory->m_sW : 0;
    // The two windows are centred as one block. On a 1024 wide screen with an inventory of 300 and
    // a window of 400, x is (1024 - 300 - 400) / 2 = 162, the inventory starts at 562 and ends at
    // 862, and 162 pixels stay free on both sides. Without an inventory its width counts as 0 and
    // the window is centred alone.
    const auto x = static_cast<int16_t>((BackBufferWidth() - inventoryWidth - pWindow->m_sW) / 2);
    const auto y = static_cast<int16_t>((BackBufferHeight() - pWindow->m_sH) / 2);
    pWindow->SetPosition(x, y);
    pWindow->Show(1);
    if (inventory != nullptr) {
        // The inventory takes the window's y, not one from its own height, so the top edges line
        // up even when the heights differ.
        inventory->SetPosition(static_cast<int16_t>(x + pWindow->m_sW), y);
        inventory->Show(1);
    }
    SetActive(scene, pWindow);
}

// What every item-processing kind's close shares after its own hiding.
void CloseProcessing(JFieldSceneAB& scene, bool bHideWindow) {
    if (bHideWindow) Show(Find(scene, kProcessWindow), false);
    scene.ResetProcessState();
    Show(Find(scene, 13066), false);
    // The gauge is emptied by taking its width to 0; its height is kept so that it can grow again
    // from the same bar.
    if (SControl* gauge = Find(scene, 13062)) gauge->SetSize(0, gauge->m_sH);
    ClearGrid(Find(scene, 13090));
}

void HideIfShown(SControl* pControl) {
    if (Shown(pControl)) pControl->Show(0);
}

// Kind 9: the channel list's value by the own position's area kind and minimap region.
int ChannelListValue(JFieldSceneAB& scene) {
    // The land number is tested before the region, so land 24 gives 3 whatever the region is.
    // Elsewhere region 7 gives 23, and a region without a case gives 1.
    if (scene.m_sLandNumber == kAreaKindChannelThree) return 3;
    switch (scene.GetPlayerRegion()) {
        case 3:
            return 22;
        case 7:
            return 23;
        case 14:
            return 24;
        default:
            return 1;
    }
}

bool HasOwnNation(int nNation) {
    return nNation > 0;
}

// The cast keeps the result within 0 to 255, so it cannot be taken for the -1 of
// CurrentServerNation. 0 stands for no nation and is also the answer without an object manager.
int OwnNation() {
    return g_pObjectManager != nullptr ? static_cast<uint8_t>(g_pObjectManager->m_CharacterRecord.cNation)
                                       : 0;
}

}  // namespace

int CurrentServerNation() {
    // Both indices are checked before the table is read. Callers have to tell -1 (no such server)
    // from 0 (a server no nation owns).
    if (g_nServerGroup < 0 || g_nServerGroup >= kServerGroupCount || CurrentChannelIndex < 0 ||
        CurrentChannelIndex >= kServerChannelCount)
        return -1;
    return g_ServerTable[g_nServerGroup][CurrentChannelIndex].nNation;
}

void RefreshNationViews(JFieldSceneAB& scene) {
    const int nation = CurrentServerNation();
    // The test for a nation above 0 keeps a player without a nation from matching a server without
    // an owner, 0 against 0. The own nation is tested first, so the ally's branch runs only when
    // it fails.
    if (nation > 0 && nation == scene.OwnRecord().cNation)
        scene.RefreshSlotList25(0);
    else if (g_sAlliedNation != 0 && nation == g_sAlliedNation)
        scene.LayoutBuffIcons();
}

// Run by the open, talk and menu handlers once their message has passed the length check, before
// they look at its contents. Following therefore ends even for a window kind that opens nothing.
void JFieldScene::StopFollowingForService() {
    if (m_pFollowTarget != nullptr) m_pFollowTarget->Set(nullptr, 0, 1.0f, 2.0f);
}

// Two switches run in turn: the first takes the item-processing kinds and returns, the second
// takes the rest. A kind found in neither has no effect beyond ending the following. A new kind
// needs its counterpart in OnPacketCloseWindow, or the server cannot close what it opened.
void JFieldScene::OnPacketOpenWindow(char* pMsg) {
    const auto msg = ReadMessage<CloseWindowNoticeMessage>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    StopFollowingForService();
    const int kind = msg.nWindowKind;
    switch (kind) {
        // Kinds 5 to 8 open the processing window through its mode switches; 41 is mode 1's
        // window under a mode of its own.
        case 5:
            SetItemProcessMode0();
            return;
        case 6:
            SetItemProcessMode1();
            return;
        case 7:
            if (g_byProcessWindowOption != 0)
                OpenWorkWindow21841();
            else
                SetItemProcessMode2();
            return;
        case 8:
            SetItemProcessMode3();
            return;
        case 41:
            SetItemProcessMode1();
            // Has to come after the call, since a mode stored by SetItemProcessMode1 would
            // otherwise replace it.
            m_nProcessMode = 24;
            return;
        default:
            break;
    }
    switch (kind) {
        case 1:
            if (m_pWnd9217 != nullptr) PlaceBesideInventory(*this, m_pWnd9217);
            return;
        case 2:
            RefreshPranSlotsWindow();
            Show(Find(*this, 14849), true);
            return;
        case 4:
            ShowItemWindow13153(1);
            return;
        case 9: {
            // The value is handed to ToggleChannelList as computed. On land kind 4 the member is
            // then set to 19, so there the stored kind differs from the one the list was toggled
            // with; moving that line up would not change the argument.
            const int value = ChannelListValue(*this);
            m_nChannelListKind = value;
            ToggleChannelList(value);
            if (m_wLandKind == kChannelListLand) m_nChannelListKind = 19;
            return;
        }
        case 12:
            SetPranInteractionMode(3);
            return;
        case 13:
            Show(Find(*this, 15728), true);
            return;
        case 14:
            OpenWindow8449();
            return;
        case 15:
            ShowRepairAllQuote();
            return;
        case 17:
            OpenItemWorkWindow(0, -1);
            return;
        case 23:
            OpenProcessingWindow(0);
            return;
        case 24:
            OpenProcessingWindow(1);
            return;
        case 35:
            OpenProcessingWindowMode13();
            return;
        case 18:
            // A window already shown is not opened again. On another nation's server the request
            // is dropped without a notice to the player.
            if (!Shown(Find(*this, kAuctionWindow)) && MayUseOwnNationService()) OpenAuctionWindow();
            return;
        case 19:
            Show(Find(*this, 15649), true);
            SetActive(*this, Find(*this, 15649));
            return;
        case 21:
            // The seat is given up before the room window opens; the message goes out even if that
            // window is already shown.
            if (g_bSeated != 0) SendLeaveSeated();
            if (!Shown(Find(*this, 17665))) OpenBattleRoomWindow();
            return;
        case 26:
            Show(Find(*this, 18945), true);
            // The records of an earlier visit are zeroed before the first tab is selected, so that
            // the tab does not start from old sales.
            if (g_pObjectManager != nullptr)
                std::memset(g_pObjectManager->m_PersonalShop.SaleRecords, 0,
                            sizeof(g_pObjectManager->m_PersonalShop.SaleRecords));
            SelectSaleMarketTab(0);
            return;
        case 33:
            OpenServiceWindow();
            return;
        case 34:
            // While the interaction is blocked the window stays shut. The server is sent a close
            // notice for the same kind, so it does not go on counting the window as open, and the
            // player gets a notice for the reason.
            if (m_bPranInteractionBlocked == 0) {
                SetPranInteractionMode(4);
                return;
            }
            SendCloseNotice(34);
            if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(StrDef(kPranBlockedText), 0, 0, 3000);
            return;
        case 38:
            // Placing comes first and does nothing for a null window; the open call that follows
            // runs in either case. Kinds 40 and 42 keep the same order.
            PlaceBesideInventory(*this, m_pItemWnd28673);
            OpenOverCoreWindow();
            return;
        case 39:
            OpenChoiceWindow();
            return;
        case 40:
            PlaceBesideInventory(*this, m_pItemWnd28999);
            OpenWindow28999();
            return;
        case 42:
            PlaceBesideInventory(*this, m_pItemWnd29024);
            OpenWindow29024();
            return;
        default:
            return;
    }
}

// The counterpart of OnPacketOpenWindow. Cases that break go on to the shared end, which takes the
// tooltip down and clears the active window; this holds for unknown kinds too. A case that returns
// instead skips both steps.
void JFieldScene::OnPacketCloseWindow(char* pMsg) {
    const auto msg = ReadMessage<CloseWindowNoticeMessage>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    const int kind = msg.nWindowKind;
    switch (kind) {
        case 1:
            HideIfShown(m_pWnd9217);
            break;
        case 2:
            HideIfShown(Find(*this, 14849));
            break;
        case 4:
            Show(Find(*this, 13153), false);
            CloseProcessing(*this, true);
            break;
        case 5:
        case 6:
        case 8:
        case 41:
            for (const ProcessKind& entry : kProcessKinds) {
                if (entry.nKind == kind) Show(Find(*this, entry.nPane), false);
            }
            CloseProcessing(*this, true);
            break;
        case 7:
            // Must choose the same branch as the open handler did. With the option set, windows
            // 21841 and 21873 are hidden here and CloseProcessing is told to leave 13057 alone;
            // the process state is reset in both branches.
            if (g_byProcessWindowOption != 0) {
                Show(Find(*this, 21841), false);
                Show(Find(*this, 21873), false);
                CloseProcessing(*this, false);
            } else {
                Show(Find(*this, 13121), false);
                CloseProcessing(*this, true);
            }
            break;
        case 9:
            Show(Find(*this, kChannelList), false);
            break;
        case 10:
            Show(m_pWnd10833, false);
            // The answer to the server depends only on the silent flag, not on whether the window
            // was shown, so a second close message is answered again.
            if (m_bWnd10833Silent == 0) SendHeaderOnly(kMsgGuildStorageClosed);
            break;
        case 11:
            Show(Find(*this, 15361), false);
            break;
        case 12:
            HidePranPanel();
            break;
        case 13:
            Show(Find(*this, 15728), false);
            break;
        case 14:
            // A false result ends the handler at once, so the tooltip and the active window stay
            // as they were.
            if (!CloseRepairSetByServer()) return;
            break;
        case 15:
            HideConfirmPanel(kRepairConfirmId);
            break;
        case 16:
            // The toggle is reached only while the inventory is shown, which makes it act as a
            // close. Called on a hidden inventory it would bring the window up.
            if (Shown(Inventory(*this)))
                ToggleInventoryWindow();
            else
                CloseWindow11953();
            break;
        case 17:
            OpenItemWorkWindow(0, -1);
            m_nProcessSlot[0] = m_nProcessSlot[1] = m_nProcessSlot[2] = -1;
            Show(Find(*this, 13233), false);
            break;
        case 18:
            Show(Find(*this, kAuctionWindow), false);
            break;
        case 19:
            Show(Find(*this, 15649), false);
            break;
        case 20:
            Show(Find(*this, 17825), false);
            if (auto* list = dynamic_cast<SListBox*>(Find(*this, 17833))) list->Clear();
            SetActive(*this, nullptr);
            m_bWnd17825Open = 0;
            break;
        case 21:
            Show(Find(*this, 17665), false);
            break;
        case 22:
            // Four windows belong to this kind, and the inventory goes with them. Each is touched
            // only if it is shown.
            for (int id : {17969, 18022, 17999, 17990}) HideIfShown(Find(*this, id));
            HideIfShown(Inventory(*this));
            break;
        case 23:
        case 35:
            Show(Find(*this, kProcessWindow), false);
            Show(Find(*this, 13105), false);
            CloseProcessing(*this, true);
            break;
        case 24:
            Show(Find(*this, kProcessWindow), false);
            Show(Find(*this, 13121), false);
            HideIfShown(Find(*this, 19488));
            CloseProcessing(*this, true);
            break;
        case 26:
            Show(Find(*this, 18945), false);
            Show(Find(*this, kAuctionWindow), false);
            break;
        case 27:
            Show(Find(*this, 11793), false);
            break;
        case 28:
            Show(Find(*this, kNpcItemWindow), false);
            break;
        case 29:
        case 30:
            Show(Find(*this, kNpcSkillWindow), false);
            break;
        case 33:
            // The confirm panel is hidden only when the service window was really open; otherwise
            // a question put up by another window would vanish with it.
            if (SControl* window = Find(*this, 19713); Shown(window)) {
                window->Show(0);
                HideConfirmPanel(-1);
            }
            break;
        case 34:
            for (int id : {20224, 20229, 20285}) Show(Find(*this, id), false);
            break;
        case 37:
            Show(Find(*this, 26548), false);
            m_bWnd26548Open = 0;
            break;
        case 38:
            Show(m_pItemWnd28673, false);
            // Slot -1 means no item is chosen, since 0 is a slot number like the others. The
            // value, the slot and the inventory marks are reset together so that the next opening
            // starts without a choice.
            m_wItemWnd28673Value = 0;
            m_wItemWnd28673Slot = -1;
            ClearInventoryMarks(-1);
            break;
        case 39:
            Show(Find(*this, 28870), false);
            break;
        default:
            break;
    }
    g_bTooltipShown = 0;
    SetActive(*this, nullptr);
}

// ---- NPC talk ----

void JFieldScene::OnPacketNpcTalk(char* pMsg) {
    const auto msg = ReadMessage<MSG_NpcTalk>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    StopFollowingForService();
    // Stored before the checks below, so the id is kept even when the talk is refused or the NPC
    // is not found.
    m_nTalkNpcId = msg.nPartnerId;
    ClearDialogueChoiceState();
    SetActive(*this, nullptr);
    // Ids below the first monster id get no cinematic; the player is only brought to a stop.
    if (msg.nPartnerId < kFirstMonsterId) {
        StopMovement();
        return;
    }
    JHuman* npc = FindHumanById(msg.nPartnerId);
    // An NPC that is not in the scene is replaced by the own character, so the view still has
    // something to turn to.
    if (npc == nullptr) npc = m_pMyHuman;
    if (npc == nullptr) return;
    if (TalkRefusedByNation(*npc)) {
        if (m_pNoticePanel != nullptr) m_pNoticePanel->ShowNotice(StrDef(kTalkRefusedText), 0, 0, 3000);
        return;
    }
    TurnViewToNpc(*npc);
    if (npc->m_cKind != 28 && npc->m_cKind != 35) npc->SetMotion(kTalkMotion);

    // The HUD root goes first and the two bars are shown after it, so that only the letterbox
    // remains of the interface.
    Show(Find(*this, kHudRoot), false);
    SControl* bottom = Find(*this, kBottomBar);
    SControl* top = Find(*this, kTopBar);
    Show(bottom, true);
    Show(top, true);
    for (int id : kCaptionPages) {
        if (SControl* page = Find(*this, id)) page->SetPosition(0, 0);
    }
    if (m_pMyHuman != nullptr) m_pMyHuman->SetMount(3, 0);
    for (int id : kTalkHidden) Show(Find(*this, id), false);
    // The flag and the start time are set together, before the bars are moved to their starting
    // places.
    g_bCinematic = 1;
    m_dwLetterboxStart = GameTime();
    // Both bars start outside the screen. With bars 100 high on a 768 high screen, the top one
    // goes to y -100, just above the edge, and the bottom one to 868, a full bar height below it.
    if (top != nullptr) top->SetPosition(0, static_cast<int16_t>(-top->m_sH));
    if (bottom != nullptr) bottom->SetPosition(0, static_cast<int16_t>(BackBufferHeight() + bottom->m_sH));

    if (m_pHumanContainer != nullptr) m_pHumanContainer->ShowEquipmentEffectsAll(0);
    SelectTarget(nullptr);
    StopMovement();
}

// An invalid server refuses everyone, even a player without a nation, who is otherwise let in
// everywhere. With own nation 2 and ally 3, servers of 2 and 3 pass and one of 4 does not.
bool JFieldScene::MayUseOwnNationService() const {
    const int owner = CurrentServerNation();
    if (owner < 0) return false;
    const int own = OwnNation();
    return own == 0 || owner == own || owner == g_sAlliedNation;
}

// Works by exceptions: each test that finds a reason to allow the talk returns false, and only
// what is left is refused. For example, in edition 1 on land kind 10, own nation 2, server owner 3
// and no ally, an NPC with index 50 and kind 1 refuses. A new exemption goes before the last line.
bool JFieldScene::TalkRefusedByNation(const JHuman& npc) const {
    if (g_nEdition != 1 && g_nEdition != 3 && g_nEdition != 5) return false;
    for (int land : {1, 2, 3, 101, 102, 103}) {
        if (m_wLandKind == land) return false;
    }
    const int owner = CurrentServerNation();
    const int own = OwnNation();
    // Refusal needs a nation on both sides. An unowned or invalid server and a player without a
    // nation leave here.
    if (owner <= 0 || !HasOwnNation(own) || own == owner) return false;
    if (g_sAlliedNation > 0 && g_sAlliedNation == owner) return false;
    for (int code : {0, 82, 196, 197, 484, 485, 486, 492, 493, 1013}) {
        if (npc.m_sNpcIndex == code) return false;
    }
    for (int kind : {7, 28, 35, 90, 91}) {
        if (npc.m_cKind == kind) return false;
    }
    return true;
}

void JFieldScene::TurnViewToNpc(JHuman& npc) {
    const bool riding = m_pMyHuman != nullptr && m_pMyHuman->RiddenMount() != nullptr;
    // The smaller angle brings the NPC closer; a rider gets the wider one. It is set before the
    // camera is looked up, so it changes even without a camera.
    g_fFieldOfView = riding ? 0.38f : 0.28f;
    JCamera* camera = g_pObjectManager != nullptr ? g_pObjectManager->m_pCamera : nullptr;
    if (camera == nullptr) return;
    // Has to precede the changes below, or the saved state would already hold the talk view.
    camera->SaveState(1);
    float extra = 0;
    if (npc.m_cVehicleKey == 0 || npc.m_byMoveMode == 0) {
        // The former target's height is read before m_pTarget is replaced; afterwards the cast
        // would find the NPC itself. An NPC with both a vehicle key and a move mode gets no extra
        // distance.
        if (auto* previous = dynamic_cast<JHuman*>(camera->m_pTarget)) extra = 2.5f * previous->BodyHeight();
    }
    camera->m_pTarget = &npc;
    // With an NPC 2.0 high and a former target 2.0 high, extra is 5.0 and the distance 2.0 + 5.0 +
    // 0.8 = 7.8.
    camera->m_fDistance = npc.BodyHeight() + extra + 0.8f;
    camera->m_fPitch = 0;
    // One NPC look, known by its kind and two equipment values, is seen from the opposite side:
    // half a turn is added to the yaw, and the height offset is positive instead of negative.
    const bool turned = npc.m_cKind == 15 && npc.m_sEquip[0] == 262 && npc.m_sEquip[1] == 5722;
    camera->m_fHeightOffset = (turned ? 0.2f : -0.3f) * npc.BodyHeight();
    camera->m_fYaw = kFacingYawBase - npc.m_fFacing + (turned ? kPi : 0.0f);
}

// ---- NPC menu ----

void JFieldScene::OnPacketNpcMenu(char* pMsg) {
    const auto msg = ReadMessage<MSG_NpcMenu>(pMsg);
    if (!Reaches(msg.Header, sizeof(msg))) return;
    StopFollowingForService();
    m_nTalkNpcId = msg.sNpcId;
    // Only the low byte is kept, while the switch tests the full 16 bits. A kind of 0x010C is
    // stored as 12 but matches no case.
    m_cNpcMenuKind = static_cast<uint8_t>(msg.wMenuKind & 0xFF);
    switch (msg.wMenuKind) {
        case kNpcMenuItems: {
            // The member list is filled before the grid, because the cells are made from it and
            // not from the message. All 40 entries are written, so no id of the previous shop
            // survives in an empty place.
            for (int i = 0; i < kNpcMenuEntries; ++i)
                m_NpcItemList[i].wItemId = static_cast<uint16_t>(msg.sEntries[i]);
            auto* grid = dynamic_cast<SGridBox*>(Find(*this, kNpcItemGrid));
            if (grid == nullptr) return;
            grid->Clear();
            // Five cells to a row: entry 7 goes to column 2, row 1, and the 40 entries fill eight
            // rows. Entries of 0 or less leave their cell empty without moving the later ones up.
            for (int i = 0; i < kNpcMenuEntries; ++i) {
                if (msg.sEntries[i] > 0)
                    item_cells::PutItemCell(grid, i % 5, i / 5, m_NpcItemList, i, kContainerShopList);
            }
            Show(Find(*this, kNpcItemWindow), true);
            // A shop opens in buying mode.
            m_nShopMode = 1;
            SControl* inventory = Inventory(*this);
            Show(inventory, true);
            SetActive(*this, inventory);
            return;
        }
        case kNpcMenuTrainer:
        case kNpcMenuSpecial: {
            SControl* skills = Find(*this, kNpcSkillWindow);
            if (skills == nullptr) return;
            // Stored before the refresh calls, which take no arguments and so can reach the
            // entries only through the scene.
            std::memcpy(m_NpcMenuRecord, pMsg, sizeof(m_NpcMenuRecord));
            const bool trainer = msg.wMenuKind == kNpcMenuTrainer;
            SControl* window = Find(*this, trainer ? kSkillTrainerWindow : kSpecialSkillWindow);
            if (trainer) {
                RefreshSkillTrainerList();
            } else {
                RefreshSpecialSkillWindow();
                for (int id : kSpecialSkillTabs) {
                    if (auto* tab = dynamic_cast<SButton*>(Find(*this, id))) tab->SetSelected(0);
                }
            }
            skills->Show(1);
            Show(window, true);
            Show(Find(*this, kHiddenBesideTrainer), false);
            // Trainer and special window share the place beside the skill window, so opening one
            // hides the other.
            Show(Find(*this, trainer ? kSpecialSkillWindow : kSkillTrainerWindow), false);
            if (window != nullptr) {
                // The two windows meet at the middle of the screen. At a width of 1024 the
                // trainer's left edge is at 512, and a skill window 300 wide starts at 212. Both
                // use the y centred for the right-hand window.
                const auto x = static_cast<int16_t>(BackBufferWidth() / 2);
                const auto y = static_cast<int16_t>((BackBufferHeight() - window->m_sH) / 2);
                window->SetPosition(x, y);
                skills->SetPosition(static_cast<int16_t>(x - skills->m_sW), y);
            }
            SetActive(*this, window);
            return;
        }
        case kNpcMenuStored:
            // This kind only keeps the record for later; no window is opened or changed.
            std::memcpy(m_NpcMenuStoredRecord, pMsg, sizeof(m_NpcMenuStoredRecord));
            return;
        default:
            return;
    }
}
