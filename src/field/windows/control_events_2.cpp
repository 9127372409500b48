// The second stage of the world scene's control events: the chat rows, the trade and exchange
// windows, the skill trainers, the party window, the options window, the world map and its memos,
// the item-process window, the Pran and colouring windows and the party matching. Every other pair
// goes on to the third stage; the answer is then 1.
#include <cstdint>

#include "data/item_instance.h"
#include "data/item_record.h"
#include "field/core/field_scene_ab.h"
#include "field/windows/control_events.h"
#include "ui/sgrid_box.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;
using R = Row<S>;

// Number of cells the offer handler accepts. It turns away a cell of 10 or more before it indexes
// m_PartnerTradeItems, so the last cell that can be used is 9.
constexpr int kTradeItems = 10;
// Value of a record's sKind that leads to panel 24656 instead of a request. It is compared with
// the item table's record, not with the item's own id.
constexpr int kDetailItemKind = 71;

// A right click on a cell of the trade partner's offer: a detail panel for some items, the item-use
// answer for others.
void UsePartnerTradeItem(S& s, int, int nCell) {
    // The row is bound to 9732 alone, so the id argument is left unnamed and the grid is looked up
    // again here. The kind test has to come before the static_cast below: that cast checks nothing
    // at run time, and a control of another kind would be read as if it had a grid's fields.
    SControl* grid = s.ControlById(9732);
    if (grid == nullptr || grid->m_nKind != kControlKindGridBox) return;
    // The code argument carries the cell and says nothing about the mouse button, so the button is
    // taken from the action the grid recorded last. Anything other than a right press ends here
    // with no panel and no request.
    if (static_cast<SGridBox*>(grid)->m_nLastAction != kGridRightDown) return;
    // Guards the array access that follows: -1 and 10 return, 0 and 9 go through.
    if (nCell < 0 || nCell >= kTradeItems) return;
    const ItemInstance& item = s.m_PartnerTradeItems[nCell];
    // The table lookup can come back null, and the record is read just below, so an item id
    // without a record ends the click with nothing shown or sent.
    const ItemRecord* record = game_tables::FindItem(item.wItemId);
    if (record == nullptr) return;
    if (record->sKind == kDetailItemKind) {
        if (SControl* panel = s.ControlById(24656)) {
            // The panel is moved to the cursor first and shown afterwards, so it does not appear
            // for a moment where it stood the last time. The scene's cursor coordinates are
            // narrowed to 16 bits for the call.
            panel->SetPosition(static_cast<int16_t>(s.m_nCursorX), static_cast<int16_t>(s.m_nCursorY));
            panel->Show(1);
        }
        // This return stands outside the panel check on purpose of the flow: an item of the detail
        // kind never reaches the request below, even when control 24656 does not exist.
        return;
    }
    // Reached only by items with a record of some other kind. The cell index travels with the
    // item, and g_sPendingPranId is a global rather than a field of the scene, so the request
    // carries whatever value it holds at the moment of the click.
    SendItemRowRequest(item, nCell, 11, g_sPendingPranId);
}

// The item-process window's slot takes a drop by the window's mode.
int DropOnProcessSlot(S& s, int nId, int) {
    // Controls 13111 and 13112 share this handler, and the id is passed on so that the called
    // method can tell which of the two slots was hit. The mode is read afresh on each event, so
    // the same slot leads to a different method once m_nProcessMode changes. The answer is the one
    // the chosen method gives.
    if (s.m_nProcessMode == 11) return s.OnSocketSlotDrop(nId);
    if (s.m_nProcessMode == 13) return s.OnOptionSlotDrop(nId);
    // The fallback for every mode other than 11 and 13. A new mode that uses these slots needs its
    // own test above, or its drops will be handled as option transfer items.
    return s.PlaceOptionTransferItem(nId);
}

// Returns nothing and is therefore bound as a One row, unlike the int handlers of the Own rows.
// Neither the id nor the code is used, so any event that the row lets through opens the mailbox
// and then hides control 13393.
void OpenMailboxFromMenu(S& s, int, int) {
    s.OpenMailbox();
    Hide(s, 13393);
}

// A row binds one control id, or a range with both ends included, to a function. Own rows take
// functions that return an int, One rows take void ones. Where a range selects an index, the
// lambda subtracts the first id: 11014 in the range from 11012 gives SelectTerritoryPage(2). Both
// numbers must change together, or each index shifts. The lambdas capture nothing and get the
// scene as an argument. Rows 13127 and 13129 answer 0 in process mode 12 without placing an item,
// while the other modes go to PlaceJoinItem.
constexpr R kRows[] = {
    R::Own(8224, [](S& s, int, int code) { return s.OnChatRowClick(code); }),
    R::One(8342, [](S& s, int, int) { s.CancelTimedAction(); }),
    R::Own(8509, [](S& s, int, int) { return s.TargetSelf(); }),
    R::Own(8585, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(8592, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(9226, [](S& s, int, int) { return s.AskStorageMoney(); }),
    R::One(9732, UsePartnerTradeItem),
    R::Own(9733, [](S& s, int, int code) { return s.RequestOwnTradeItemDetail(code); }),
    R::Own(9738, [](S& s, int, int) { return s.AskTradeRequest(); }),
    R::Own(9739, [](S& s, int, int) { return s.AcceptTrade(); }),
    R::Own(9743, [](S& s, int, int) { return s.AskTradeMoney(); }),
    R::Own(9744, [](S& s, int, int) { return s.ToggleTradeLock(); }),
    R::Own(9812, [](S& s, int, int code) { return s.OnOfferGridCell(code); }),
    R::Own(9813, [](S& s, int, int) { return s.OpenPersonalShop(); }),
    R::Own(9827, [](S& s, int, int) { return s.CancelWindow9825(); }),
    R::Own(9843, [](S& s, int, int) { return s.CancelWindow9841(); }),
    R::Own(9844, [](S& s, int, int code) { return s.OnShopBrowseRow(code); }),
    R::Own(10244, 10247, [](S& s, int, int code) { return s.AskLearnSkill(code); }),
    R::Own(10515, 10521, [](S& s, int, int code) { return s.AskLearnSkill(code); }),
    R::Own(10820, [](S& s, int, int) { return s.OpenGuildWithdrawDialog(); }),
    R::Own(11012, 11016, [](S& s, int id, int) { return s.SelectTerritoryPage(id - 11012); }),
    R::Own(11269, 11272, [](S& s, int id, int code) { return s.OnGroupMemberRow(id - 11269, code); }),
    R::Own(11281, [](S& s, int, int) { return s.AskPanelTextB(); }),
    R::Own(11283, [](S& s, int, int) { return s.OnPartyButton11283(); }),
    R::Own(11284, [](S& s, int, int) { return s.ConfirmPartyLeaderAction(); }),
    R::Own(11285, [](S& s, int, int) { return s.OnPartyButton11285(); }),
    R::Own(11286, [](S& s, int, int) { return s.OnPartyButton11286(); }),
    R::Own(11287, [](S& s, int, int) { return s.OnPartyButton11287(0); }),
    R::Own(11288, [](S& s, int, int) { return s.OnPartyButton11287(-1); }),
    R::Own(11289, [](S& s, int, int) { return s.OnPartyButton11287(1); }),
    R::Own(11290, [](S& s, int, int) { return s.OnPartyButton11290(); }),
    R::Own(11297, [](S& s, int, int) { return s.OnPartyFrameDockButton(); }),
    R::Own(11298, [](S& s, int, int) { return s.TogglePartyWindow(); }),
    R::Own(11508, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(11509, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(11513, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(11514, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(11518, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(11519, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(11529, 11600, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(11603, 11650, [](S& s, int id, int code) { return s.OnOptionsChoice(id, code); }),
    R::Own(11652, [](S& s, int id, int code) { return s.OnOptionsSlider(id, code); }),
    R::Own(11655, [](S& s, int id, int code) { return s.OnOptionsSlider(id, code); }),
    R::Own(11659, [](S& s, int id, int code) { return s.OnOptionsChoice(id, code); }),
    R::Own(11661, [](S& s, int id, int code) { return s.OnOptionsChoice(id, code); }),
    R::Own(11729, 11740, [](S& s, int id, int code) { return s.ShowHelpTooltip(id); }),
    R::Own(11756, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(11758, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(11769, 11771, [](S& s, int id, int) { return s.OnOptionsButton(id); }),
    R::Own(11772,
           [](S& s, int, int) {
               // Written as a block because an Own row needs an int back: the positions are reset
               // first, and the row then gives a fixed answer that does not depend on the call.
               s.SetDefaultWindowPositions();
               return 1;
           }),
    R::Own(11796, [](S& s, int, int code) { return s.OnWorldMapClick(code); }),
    R::Own(11801, [](S& s, int, int code) { return s.OnWindow8577Button11801(code); }),
    R::Own(11803, [](S& s, int, int) { return s.ToggleMapCheck11803(); }),
    R::Own(11805, [](S& s, int, int) { return s.SetMemoPlaceMode(); }),
    R::Own(11814, [](S& s, int, int) { return s.SaveMemoEntry(); }),
    R::Own(11815, [](S& s, int, int) { return s.HideMemoEditor(); }),
    R::Own(11816, 11822, [](S& s, int id, int) { return s.SelectMemoType(id - 11816); }),
    R::Own(11826, [](S& s, int, int) { return s.EditMemo(); }),
    R::Own(11827, [](S& s, int, int) { return s.AskDeleteMemo(); }),
    R::Own(11847, [](S& s, int, int code) { return s.SendMinimapMarker(code); }),
    R::Own(11928, [](S& s, int, int) { return s.ToggleWorldMapNationList(); }),
    R::Own(11930, [](S& s, int, int code) { return s.SelectWorldMapNation(code); }),
    R::Own(11933, [](S& s, int, int) { return s.ToggleWorldMapViewList(); }),
    R::Own(11935, [](S& s, int, int code) { return s.SelectWorldMapView(code); }),
    R::Own(11936, [](S& s, int, int) { return s.OnWorldMapDevirButton(); }),
    R::Own(11937, 11948, [](S& s, int id, int) { return s.OnWorldMapMarker(id - 11937); }),
    R::Own(12547, [](S& s, int id, int) { return s.RunPlayerMenuOption(id); }),
    R::Own(13065, [](S& s, int, int) { return s.StopItemProcess(); }),
    R::Own(13079, [](S& s, int id, int) { return s.PlaceReinforceItem(id); }),
    R::Own(13080, [](S& s, int id, int) { return s.PlaceReinforceItem(id); }),
    R::Own(13085, [](S& s, int, int) { return s.AskReinforce(); }),
    R::Own(13090, [](S& s, int id, int) { return s.PlaceReinforceItem(id); }),
    R::Own(13111, 13112, DropOnProcessSlot),
    R::Own(13117, [](S& s, int, int) { return s.ConfirmOptionTransfer(); }),
    R::Own(13127, [](S& s, int id, int) { return s.m_nProcessMode != 12 ? s.PlaceJoinItem(id) : 0; }),
    R::Own(13129, [](S& s, int id, int) { return s.m_nProcessMode != 12 ? s.PlaceJoinItem(id) : 0; }),
    R::Own(13133, [](S& s, int, int) { return s.AskJoin(); }),
    R::Own(13143, [](S& s, int, int) { return s.PlaceLevelReduceItem(); }),
    R::Own(13149, [](S& s, int, int) { return s.ConfirmLevelReduce(); }),
    R::Own(13160, 13162, [](S& s, int id, int) { return s.ToggleCraftDropDown(id); }),
    R::Own(13163, [](S& s, int, int code) { return s.SelectCraftCategory(code); }),
    R::Own(13164, [](S& s, int, int code) { return s.SelectCraftGroup(code); }),
    R::Own(13165, [](S& s, int, int code) { return s.SelectCraftSub(code); }),
    R::Own(13166, 13168, [](S& s, int id, int code) { return s.SelectCraftEntry(id - 13166, code); }),
    R::Own(13169, [](S& s, int id, int) { return s.TurnCraftPage(id); }),
    R::Own(13170, [](S& s, int id, int) { return s.TurnCraftPage(id); }),
    R::Own(13179, [](S& s, int id, int) { return s.TurnCraftMaterialPage(id); }),
    R::Own(13180, [](S& s, int id, int) { return s.TurnCraftMaterialPage(id); }),
    R::Own(13182, [](S& s, int, int) { return s.OrderCraftItem(); }),
    R::Own(13188, 13190, [](S& s, int id, int) { return s.OnItemWindowButton13188(id); }),
    R::Own(13212, [](S& s, int id, int) { return s.TurnRecipeMaterialPage(id); }),
    R::Own(13213, [](S& s, int id, int) { return s.TurnRecipeMaterialPage(id); }),
    R::Own(13215, [](S& s, int, int) { return s.AskRecipeMake(); }),
    R::Own(13239, [](S& s, int, int) { return s.ConfirmWorkWindow13233(); }),
    R::Own(13240, [](S& s, int, int) { return s.DropOnWorkWindow13233(); }),
    R::Own(14336, [](S& s, int, int) { return s.AskPanelTextA(); }),
    R::Own(14362, [](S& s, int id, int) { return s.StepHelpPage(id); }),
    R::Own(14363, [](S& s, int id, int) { return s.StepHelpPage(id); }),
    R::Own(14594, [](S& s, int, int code) { return s.OnChannelRow(code); }),
    R::Own(14595, [](S& s, int, int) { return s.OnChannelMoveButton(); }),
    R::Own(14936, [](S& s, int id, int) { return s.OnPranHairPage(id); }),
    R::Own(14937, [](S& s, int id, int) { return s.OnPranHairPage(id); }),
    R::Own(14939, [](S& s, int, int code) { return s.OnPranHairSelect(code); }),
    R::Own(14942, [](S& s, int, int) { return s.OnPranHairBuy(); }),
    R::Own(15363, [](S& s, int, int) { return s.OnDungeonCloseButton(); }),
    R::Own(15364, [](S& s, int, int) { return s.AnswerDungeonEntry(0); }),
    R::Own(15365, [](S& s, int, int) { return s.AnswerDungeonEntry(-1); }),
    R::Own(15380, [](S& s, int, int) { return s.RestoreDungeonWindow(); }),
    R::Own(15383, 15386, [](S& s, int id, int) { return s.OnDungeonDifficultyTab(id); }),
    R::Own(15387, [](S& s, int, int) { return s.TogglePartyMatchWindow(); }),
    R::Own(15667, [](S& s, int id, int) { return s.SwitchNationMapView(id); }),
    R::Own(15695, [](S& s, int id, int) { return s.SwitchNationMapView(id); }),
    R::Own(15722, [](S& s, int, int code) { return s.SetNationMapAlpha(code); }),
    R::One(15731, 15733, [](S& s, int id, int) { s.SelectSiegeTab(id); }),
    R::One(15738, 15747, [](S& s, int id, int) { s.SelectSiegeSlot(id); }),
    R::Own(15755, [](S& s, int, int) { return s.OpenSiegeProduction(); }),
    R::Own(15756, [](S& s, int id, int) { return s.AskSiegeUpgrade(id); }),
    R::Own(15757, [](S& s, int id, int) { return s.AskSiegeUpgrade(id); }),
    R::Own(15758, [](S& s, int id, int) { return s.SetSiegePostPosition(id); }),
    R::Own(15759, [](S& s, int id, int) { return s.SetSiegePostPosition(id); }),
    R::One(15763, 15769, [](S& s, int id, int) { s.SelectSiegeEntry(id); }),
    R::Own(15778, [](S& s, int id, int) { return s.SetSiegeEntryChoice(id); }),
    R::Own(15779, [](S& s, int, int) { return s.OpenSiegeEntryProduction(); }),
    R::Own(15780, [](S& s, int id, int) { return s.SetSiegeEntryChoice(id); }),
    R::Own(15781, [](S& s, int id, int) { return s.AskSiegeUpgrade(id); }),
    R::Own(15782, [](S& s, int id, int) { return s.AskSiegeUpgrade(id); }),
    R::Own(15791, [](S& s, int id, int) { return s.StepSiegeProductionRow(id); }),
    R::Own(15792, [](S& s, int id, int) { return s.StepSiegeProductionRow(id); }),
    R::Own(15822, [](S& s, int id, int) { return s.StepSiegeMaterialPage(id); }),
    R::Own(15823, [](S& s, int id, int) { return s.StepSiegeMaterialPage(id); }),
    R::Own(15825, [](S& s, int, int) { return s.ConfirmSiegeProduction(); }),
    R::One(15828, 15830, [](S& s, int id, int) { s.SelectSiegeItem(id); }),
    R::Own(15840, [](S& s, int id, int) { return s.AskSiegeUpgrade(id); }),
    R::Own(15841, [](S& s, int id, int) { return s.AskSiegeUpgrade(id); }),
    R::Own(16066, [](S& s, int id, int) { return s.RunPlayerMenuOption(id); }),
    R::Own(16135, [](S& s, int, int) { return s.TogglePartyExpDropDown(); }),
    R::Own(16136, [](S& s, int, int code) { return s.OnPartyExpModePicked(code); }),
    R::Own(16140, [](S& s, int, int) { return s.TogglePartyItemDropDown(); }),
    R::Own(16141, [](S& s, int, int code) { return s.OnPartyItemModePicked(code); }),
    R::Own(16143, [](S& s, int, int) { return s.OnPartySettingsApply(); }),
    R::Own(16144, [](S& s, int, int) { return s.OnPartySettingsCancel(); }),
    R::Own(16148, [](S& s, int, int) { return s.OnControl16148(); }),
    R::One(17296, OpenMailboxFromMenu),
    R::One(19649, [](S& s, int id, int) { s.ToggleWindow19649(id); }),
    R::Own(22578, [](S& s, int, int code) { return s.OnHelpTreeRow(code); }),
    R::Own(24978, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(24980, [](S& s, int id, int) { return s.HandleGamePageButton(id); }),
    R::Own(25440, [](S& s, int id, int code) { return s.ShowHelpTooltip(id); }),
    R::Own(25443, [](S& s, int id, int code) { return s.OnOptionsChoice(id, code); }),
    R::Own(25445, [](S& s, int id, int code) { return s.OnOptionsChoice(id, code); }),
    R::Own(26120, [](S& s, int, int) { return s.DropOnWorkWindow26113(); }),
    R::Own(26130, [](S& s, int, int) { return s.ConfirmWorkWindow26113(); }),
    R::Own(26421, [](S& s, int, int) { return s.PlaceTypeChangeItem(); }),
    R::Own(26423, [](S& s, int, int) { return s.ChooseTypeChangeGroup(1); }),
    R::Own(26424, [](S& s, int, int) { return s.ChooseTypeChangeGroup(0); }),
    R::Own(26425, [](S& s, int, int) { return s.ChooseTypeChangeGroup(2); }),
    R::Own(26429, [](S& s, int, int) { return s.AskTypeChange(); }),
    R::Own(26603, [](S& s, int, int) { return s.ToggleWindow26576(); }),
    R::Own(29592, [](S& s, int, int) { return s.OpenDepositDialog(); }),
    R::Own(29605, [](S& s, int, int) { return s.AskRepairList(); }),
    R::One(29606, [](S& s, int, int) { s.CloseRepairWindow(); }),
};

}  // namespace

// Tries this stage's table first and returns a matching row's answer unchanged, which may be 0, as
// for 13127 in process mode 12. A pair without a matching row moves on to DispatchEvent3. A
// control id handled by a row here therefore does not reach the later stages for that event, so
// adding a row to this table takes the event away from a row for the same pair further down.
int JFieldSceneAB::DispatchEvent2(int nControlId, int nEventCode) {
    int result = 0;
    // RunRow reports through its return value whether a row took the pair, and through the pointer
    // what that row answered. The two must be kept apart: a row that answered 0 still counts as
    // handled and must not fall through to the third stage.
    if (RunRow(kRows, *this, nControlId, nEventCode, &result)) return result;
    // The third stage's answer is dropped, so a 0 given by one of its rows becomes 1 for the
    // caller of this method. A control whose 0 has to reach that caller must have its row in this
    // table, not in a later one.
    DispatchEvent3(nControlId, nEventCode);
    return 1;
}

// The table is local to this source file, so this is how other code learns which pairs the stage
// claims. The keys are built from the same rows that the dispatch runs through, so a row added or
// removed above shows up here with no second list to maintain.
std::vector<RowKey> control_events::Stage2Keys() {
    return KeysOf(kRows);
}
