// The scene message box's buttons: the first runs the purpose the opener gave the box, usually one
// request to the server with the box's two values (A the box's value, B its second value); the
// second answers the few purposes that send a refusal; the third sends its own request whatever
// the purpose. Purposes the table does not know do nothing.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/game_clock.h"
#include "base/login_state.h"
#include "data/character_record.h"
#include "data/crafting_records.h"
#include "data/crafting_rules.h"
#include "data/inventory.h"
#include "data/item_record.h"
#include "data/item_values.h"
#include "data/object_manager_state.h"
#include "data/shared_rules.h"
#include "data/social_records.h"
#include "data/strdef_table.h"
#include "data/text_format.h"
#include "data/trade_entries.h"
#include "field/combat/quick_slot_messages.h"
#include "field/core/field_scene.h"
#include "field/core/field_scene_rules.h"
#include "field/items/item_use_messages.h"
#include "field/messages/hotkey_party_messages.h"
#include "field/messages/item_messages.h"
#include "field/messages/message_sending.h"
#include "field/ui/interface_binding.h"
#include "field/windows/control_events.h"
#include "field/windows/window_requests.h"
#include "render/colours.h"
#include "scene/event_translator_state.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"
#include "world/jhuman.h"

using namespace control_events;

namespace {

using S = JFieldSceneAB;

constexpr uint32_t kPriceColour = 0xFFAAFFAA;
// The cost must exceed this; a purchase of exactly 1000000 goes out without a question.
constexpr int64_t kConfirmedCostLimit = 1000000;
// The second question opened by ShopPurchase carries this purpose, and its case sends the purchase
// without reckoning the cost again.
constexpr int kPurposeShopConfirm = 7;
// Serves both as the box purpose and as the message type in SendShopPurchase, so changing it
// changes what is sent.
constexpr int kPurposeShopPurchase = 12307;
constexpr int kBagSlots = kBagSlotCount;
constexpr int kLastPlayerId = 2047;
constexpr int kOfferEntryCount = 10;
constexpr int kCameraEndOnPran = 3;

// Both ends are included, so index checks pass the count minus one.
bool InRange(int nValue, int nFirst, int nLast) {
    return nValue >= nFirst && nValue <= nLast;
}

// A 16-byte request with one 32-bit value.
void SendValue(int nType, int32_t nValue) {
    window_requests::SendValue(static_cast<uint16_t>(nType), nValue);
}
// A 20-byte request with two.
void SendTwo(int nType, int32_t nFirst, int32_t nSecond) {
    window_requests::SendValues(static_cast<uint16_t>(nType), nFirst, nSecond);
}
void SendBare(int nType) {
    SendHeaderOnly(static_cast<uint16_t>(nType));
}

void SendShopPurchase(S& s, int nA, int nB) {
    MSG_ShopPurchase msg{};
    msg.nNpcId = s.m_nTalkNpcId;
    msg.nRow = nA;
    msg.nCount = nB;
    SendTypedRecord(msg, kPurposeShopPurchase);
}

// Edition 1 asks again for a money purchase that costs more than a million; the cost is
// reckoned in 64 bits, so a large count cannot wrap below the limit.
bool ShopPurchaseNeedsConfirmation(S& s, int nA, int nB, int64_t* pCost) {
    // On a false result *pCost may be left unset; ShopPurchase reads it just after a true one.
    if (g_nEdition != 1) return false;
    const ItemRecord* item = game_tables::FindItem(s.ShopRowItem(nA));
    // An item missing from the table raises no question, and the purchase request goes out as it
    // is.
    if (item == nullptr) return false;
    // A point price counts when neither part is negative and at least one is not zero; an exchange
    // needs both an item and a count. Neither kind is a money purchase, so both skip the question.
    const bool pointPrice = item->nPointPrice >= 0 && item->nSecondPointPrice >= 0 &&
                            (item->nPointPrice != 0 || item->nSecondPointPrice != 0);
    const bool exchange = item->sTradeItem > 0 && item->sTradeCount > 0;
    if (pointPrice || exchange) return false;
    int rate = 0;
    // The tax is added to the price of one piece before multiplying: a price of 30000 with a tax
    // of 1500 makes 1260000 for 40 pieces, which asks, and 976500 for 31, which does not.
    const int64_t tax = BASE_CalcTax(&s.OwnRecord(), item->nBuyPrice, s.m_nTaxNation, s.m_nTaxRates[0],
                                     s.m_nTaxRates[1], &rate, CurrentChannelIndex);
    *pCost = (int64_t{item->nBuyPrice} + tax) * nB;
    return *pCost > kConfirmedCostLimit;
}

// Either sends at once or reopens the scene's box with purpose 7 and the same A and B, so that its
// first button sends the purchase.
void ShopPurchase(S& s, int nA, int nB) {
    int64_t cost = 0;
    if (!ShopPurchaseNeedsConfirmation(s, nA, nB, &cost)) {
        SendShopPurchase(s, nA, nB);
        return;
    }
    char digits[32];
    char grouped[48];
    std::snprintf(digits, sizeof(digits), "%" PRId64, cost);
    // If the grouping fails, the plain digits are shown, so grouped holds valid text either way.
    if (!FormatThousands(digits, grouped, sizeof(grouped)))
        std::snprintf(grouped, sizeof(grouped), "%s", digits);
    char line[kStrDefLength * 2];
    std::snprintf(line, sizeof(line), "%s : %s", StrDef(37), grouped);
    OpenMessageBox(s, kPurposeShopConfirm, StrDef(1809), StrDef(1810), kWhite, line, kPriceColour);
    if (s.m_pMessageBox == nullptr) return;
    // OnMessageBoxOk reads A from the box and B from the scene, so the two halves must be stored
    // together; B left over from an earlier box would be taken as the count.
    s.m_pMessageBox->m_nValue = nA;
    s.m_nMessageBoxValue2 = nB;
}

// Item use from the bag (purpose 12317): an item that costs more money than is held is refused,
// an item with a wait starts its timed action, any other goes to the server.
void UseBagItem(S& s, int nA, int nB) {
    // B is the bag slot and is used as an index right below, so a slot outside the bag ends the
    // call without a notice.
    if (!InRange(nB, 0, kBagSlots - 1)) return;
    const ItemRecord* item = game_tables::FindItem(s.OwnRecord().Bag[nB].wItemId);
    if (item != nullptr && (item->sKind == 705 || item->sKind == 714) && item->nField444 > 0 &&
        item->nField444 > s.OwnRecord().llMoney) {
        s.ShowNoticeText(1377);
        return;
    }
    // The timed action gets the same purpose number and both values. An item missing from the
    // table passes both tests and goes to the server.
    if (item != nullptr && item->nField448 == 1) {
        s.StartTimedAction(12317, 3000, nA, nB);
    } else {
        SendUseItem(nA, nB, 0);
    }
    // Stamped for a started wait and for a sent request alike, but not after a refusal, which has
    // returned by then.
    s.m_dwItemUseTime = GameTime();
}

// Repair (purpose 29605): B 0 repairs with the values the record holds; else the pending bag item
// goes to the pending target.
void Repair(S& s, int nA, int nB) {
    if (nB == 0) {
        // The repair window's list: its ten slots and their containers.
        MSG_RepairResult msg{};
        msg.nMode = nA;
        if (g_pObjectManager != nullptr) {
            static_assert(sizeof(msg.bySlot) == sizeof(g_pObjectManager->m_RepairSlots));
            static_assert(sizeof(msg.byContainer) == sizeof(g_pObjectManager->m_RepairContainers));
            std::memcpy(msg.bySlot, g_pObjectManager->m_RepairSlots, sizeof(msg.bySlot));
            std::memcpy(msg.byContainer, g_pObjectManager->m_RepairContainers, sizeof(msg.byContainer));
        }
        SendTypedRecord(msg, kMsgRepairResult);
        s.SendCloseNotice(15);
        ClearFocus(s);
        return;
    }
    const int slot = s.m_nPendingRepairSlot;
    const int target = s.m_nPendingRepairTarget;
    if (InRange(slot, 0, kBagSlots - 1) && target >= 0) {
        const int kind = field_rules::ItemKind(s.OwnRecord().Bag[slot].wItemId);
        if (kind == 9) {
            s.ShowNoticeText(928);
        } else if (s.m_bRepairRestricted != 0 && !InRange(kind, 707, 709)) {
            s.ShowNoticeText(913);
        } else {
            SendUseItem(kUseRepairItem, slot, target);
        }
        s.m_nPendingRepairSlot = s.m_nPendingRepairTarget = -1;
    }
    ClearFocus(s);
}

// The leave purposes: the countdown starts; the scene core ends it as the mode says.
void Leave(S& s, int nMode) {
    // The mode is 1 for purpose 12804, 0 for 12805 and 2 for kPurposeExitGame.
    s.m_nExitKind = nMode;
    s.m_dwExitCountdownStart = field_rules::RunningTime(GameTime());
}

// A name request with the scene's name field: 16-bit answer, 16-bit A, the name; the field empties.
void SendNamed(S& s, int nType, int nAnswer, int nA) {
    MSG_NamedAnswer msg{};
    msg.sAnswer = static_cast<int16_t>(nAnswer);
    msg.sValue = static_cast<int16_t>(nA);
    window_requests::PutText(msg.szName, s.m_szNameField);
    SendTypedRecord(msg, static_cast<uint16_t>(nType));
    std::memset(s.m_szNameField, 0, sizeof(s.m_szNameField));
}

void SendSelectionBytes(S& s) {
    MSG_GuildValuesRequest msg{};
    static_assert(sizeof(msg.bySelection) == sizeof(s.m_SelectionBytes));
    std::memcpy(msg.bySelection, s.m_SelectionBytes, sizeof(msg.bySelection));
    msg.sGuildId = s.OwnRecord().sGuildId;
    SendTypedRecord(msg, kMsgGuildValues);
}

// The kept prompt goes back as received, with the own id and the answer; it is forgotten either way.
void AnswerPrompt(S& s, bool bSend) {
    if (bSend && s.m_bPromptKept != 0) {
        MSG_ConfirmPromptAnswer msg{};
        static_assert(sizeof(msg) == sizeof(s.m_KeptPrompt));
        std::memcpy(&msg, s.m_KeptPrompt, sizeof(msg));
        msg.Header = {};
        msg.nAnswer = 2;
        SendTypedRecord(msg, kMsgConfirmPrompt);
    }
    std::memset(s.m_KeptPrompt, 0, sizeof(s.m_KeptPrompt));
    s.m_bPromptKept = 0;
}

constexpr int kMailEntries = 32;

// The mail whose keys are the pending keys (32 when none has them).
int PendingMailIndex(S& s) {
    // The first eight bytes of a mail are its two keys, and both must match; memcpy reads them
    // without relying on the alignment of the mail's bytes.
    for (int i = 0; i < kMailEntries; ++i) {
        int32_t keys[2];
        std::memcpy(keys, s.m_Mails[i], sizeof(keys));
        if (keys[0] == s.m_nPendingMailKeys[0] && keys[1] == s.m_nPendingMailKeys[1]) return i;
    }
    // One past the last index means not found; purpose 17360 tests for it before deleting.
    return kMailEntries;
}

// Runs after either button of purposes 14165 and 14166. The -1 fails their range check, so a later
// answer cannot reach the old friend entry.
void ForgetFriendEntry(S& s) {
    Hide(s, 14161);
    s.m_nKeptFriendEntry = -1;
}

// The colour window's answers: which choice, and 2 for the first button of a pair, 3 for the second.
void SendColourChoice(S& s, int nPurpose, int nA) {
    int32_t kind = 0;
    int32_t choice = 0;
    int32_t step = 2;
    switch (nPurpose) {
        case 15757:
            step = 3;
            [[fallthrough]];
        case 15756:
            choice = s.m_nColourChoices[0];
            kind = 2;
            if (InRange(choice, 5, 9)) {
                kind = 1;
                choice -= 5;
            }
            break;
        case 15782:
            step = 3;
            [[fallthrough]];
        case 15781:
            kind = 4;
            choice = s.m_nColourChoices[1];
            break;
        case 15841:
            step = 3;
            [[fallthrough]];
        default:
            kind = 3;
            choice = s.m_nColourChoices[2];
            break;
    }
    MSG_SiegeRequest msg{};
    msg.nKind = kind;
    msg.nChoice = choice;
    msg.nStep = step;
    msg.nValue = nA;
    SendTypedRecord(msg, kMsgSiegeValue);
}

// The room takes bits 0 to 5 and the entry bits 6 to 11: room 3 with entry 5 gives 3 + 5 * 64 =
// 323. Values above 63 lose their higher bits.
int32_t RoomCode(int nRoomValue, int nEntryValue) {
    return (nRoomValue & 0x3F) | ((nEntryValue & 0x3F) << 6);
}

// The entry of the other player's priced offer the box asked about: the seller and the entry's
// 32 bytes (price, bag slot, item) as the offer showed them.
void BuyOfferEntry(S& s, int nEntry) {
    const int seller = s.m_nWnd9841Value;
    if (!InRange(seller, 1, kLastPlayerId) || !InRange(nEntry, 0, kOfferEntryCount - 1)) return;
    MSG_OfferPurchase msg{};
    msg.nSellerId = seller;
    msg.nEntry = nEntry;
    msg.llPrice = s.m_llOfferPrices[nEntry];
    msg.sSlot = s.m_sOfferSlots[nEntry];
    msg.Item = s.m_OfferItems[nEntry];
    SendTypedRecord(msg, kMsgRequest301B);
}

// The skill reset went out: the own skill hot-key set empties and the bars show it.
void ClearOwnSkillSet(S& s) {
    if (EventTranslatorState* keys = g_pEventTranslator) {
        char name[sizeof(CharacterRecord::szName) + 1] = {};
        std::memcpy(name, s.OwnRecord().szName, sizeof(CharacterRecord::szName));
        keys->ClearSkillSet(name);
        g_bHotKeysChanged = 1;
    }
    s.RefreshHotKeyBars(-3);
}

// The Pran's new hair: paid for from the money held; the Pran leaves the interaction mode, its
// panel closes and the change runs as a timed action under its own camera path.
void ChangePranHair(S& s, int nItem) {
    // Numbers from 26000 up are not looked up and end the call like an unknown item.
    const ItemRecord* item = nItem < 26000 ? game_tables::FindItem(nItem) : nullptr;
    if (item == nullptr) return;
    // Tested before anything is changed, so a refusal leaves the interaction mode and the panel as
    // they were.
    if (int64_t{item->nBuyPrice} > s.OwnRecord().llMoney) {
        s.ShowNoticeText(913);
        return;
    }
    s.SetPranInteractionMode(0);
    s.ShowPranPanel(0);
    // The item number is handed on with the timed action, which reuses purpose 14942; no request
    // is built here.
    s.StartTimedAction(14942, 10000, nItem, 0);
    s.LoadCameraPath("UI\\PranHairCamAction");
    s.StartCameraPath(kCameraEndOnPran);
    if (s.m_pOwnPran != nullptr) s.m_pOwnPran->AddEffect(132);
}

// The siege production order of the panel's mode and row.
void OrderSiegeProduction(S& s) {
    const bool second = s.m_nSiegeProductionMode != 0;
    MSG_SiegeRequest msg{};
    msg.nKind = second ? 4 : 2;
    msg.nChoice = s.m_nColourChoices[second ? 1 : 0];
    msg.nStep = 1;
    msg.nValue = s.m_nSiegeProductionMode * 10 + s.m_nSiegeProductionRow;
    SendTypedRecord(msg, kMsgSiegeValue);
    Hide(s, 15784);
    field_ui::Centre(s.ControlById(15728), field_ui::CurrentScreen());
}

// The teleport list's answers: saving the place of the kept row, or travelling with its skill.
void SaveTeleportRow(S& s) {
    if (s.m_sLandNumber != 0) {
        s.ShowNoticeText(1011);
    } else {
        MSG_ZonePairRequest msg{};
        msg.nRow = s.m_nTeleportRow;
        SendTypedRecord(msg, kMsgZonePair);
    }
    Hide(s, 16385);
}

// The skill is aimed at the own character's position, so it is skipped while there is no own
// character; the list closes regardless.
void TravelWithTeleportSkill(S& s) {
    if (s.m_pMyHuman != nullptr)
        s.UseSkill(s.m_nTeleportSkill, OwnCharacterId, s.m_pMyHuman->m_fX, s.m_pMyHuman->m_fZ, 0);
    Hide(s, 16385);
    SControl* money = s.m_pControl10642;
    // The input is emptied and hidden, and the focus released, just when it is showing, so an
    // input typed into elsewhere keeps its focus.
    if (money != nullptr && money->m_bVisible != 0) {
        SetTextOf(s, 10642, "");
        money->Show(0);
        ClearFocus(s);
    }
}

// The auction listing bought, with the search the window stands on so the server can send the
// page again.
void BuyAuctionListing(S& s, int nListing) {
    MSG_AuctionPurchase msg{};
    msg.sListing = static_cast<int16_t>(nListing);
    msg.byCategory = static_cast<uint8_t>(s.m_nAuctionCategory);
    msg.byLevelLow = static_cast<uint8_t>(s.m_nAuctionLevels[0]);
    msg.byLevelHigh = static_cast<uint8_t>(s.m_nAuctionLevels[1]);
    msg.bySubCategory = static_cast<uint8_t>(s.m_nAuctionSubCategory);
    msg.sPage = static_cast<int16_t>(s.m_nAuctionPage);
    SendTypedRecord(msg, kMsgRequest2445);
}

// The board event's prize needs a free bag place; without one the second box says so.
bool BagHasRoom(S& s) {
    // This is more than a test: on a full bag it opens the second box, leaving the box being
    // answered and its values alone. Call it just where that message is wanted.
    if (BASE_CountEmptyInvenSlots(&s.OwnRecord()) > 0) return true;
    if (SMessageBox* box = s.m_pMessageBox2) {
        box->ShowMessage(StrDef(1566), 0, StrDef(1573), kWhite, StrDef(1574), kWhite, StrDef(1575), kWhite,
                         nullptr, 0);
        box->Show(1);
    }
    return false;
}

void RefocusBoardWindow(S& s) {
    SControl* window = s.m_pPendingBoardWindow;
    if (window != nullptr && window->m_bVisible != 0) Focus(s, window);
}

void TakeBoardChoice(S& s) {
    if (BagHasRoom(s)) {
        // With no choice kept the request carries 3. On a full bag neither the request nor the
        // reset happens, so the choice is still there for another try.
        SendValue(0x2022, s.m_nPendingBoardChoice >= 0 ? s.m_nPendingBoardChoice : 3);
        s.m_nPendingBoardChoice = -1;
    }
    RefocusBoardWindow(s);
}

void DeclineBoard(S& s) {
    // The event mode is tested first, so the full-bag message appears in mode 1 alone. In another
    // mode, or with a full bag, window 19713 is not hidden.
    if (s.m_cEventMode1099 == 1 && BagHasRoom(s)) {
        SendBare(0x2023);
        s.SendCloseNotice(33);
        Hide(s, 19713);
    }
    RefocusBoardWindow(s);
}

// The item-work windows' slots as the reel and synthesis requests carry them.
void SendReel(S& s) {
    const int32_t* slots = s.m_nItemWnd28999Slots;
    MSG_OptionChange msg{};
    msg.nMode = 23;
    for (int k = 0; k < 3; ++k) msg.nSlot[k] = slots[k];
    SendTypedRecord(msg, kMsgOptionChange);
}

void SendSynthesis(S& s) {
    MSG_WindowResult msg{};
    for (int i = 0; i < 6; ++i) msg.nSlots[i] = s.m_nItemWnd29024Slots[i];
    SendTypedRecord(msg, kMsgWindowResult);
}

}  // namespace

// Returns 0 without a box, a number that RunMessageBoxPurpose has no case for.
int JFieldSceneAB::MessageBoxPurpose() const {
    return m_pMessageBox != nullptr ? m_pMessageBox->m_nPurpose : 0;
}

void JFieldSceneAB::SetMessageBoxPurpose(int nPurpose) {
    if (m_pMessageBox != nullptr) m_pMessageBox->SetPurpose(nPurpose);
}

int JFieldSceneAB::RunMessageBoxPurpose(int nPurpose, int nA, int nB) {
    S& s = *this;
    switch (nPurpose) {
        case 5:
            ConfirmRevive();
            return 1;
        case 6:
            StartTimedAction(6, 20000, 0, 0);
            m_dwTimedActionStart = field_rules::RunningTime(GameTime());
            return 1;
        case kPurposeShopConfirm:
            SendShopPurchase(s, nA, nB);
            return 1;
        case 711:
            ShowQuestPreviewPanel(0);
            UseInventoryItem(nA, 1);
            return 1;
        case 712:
            UseInventoryItem(nA, 1);
            return 1;
        case 4132:
            if (m_bBoxPending == 0) StartPeriodicQuery();
            return 1;
        case 4142:
            if (nB != 0) {
                OpenAmountDialog(15921, 711, 710, 16, 0);
                m_AmountDialog.nArg1 = nA;
                FocusId(s, 8324);
            } else {
                MSG_TextIndex msg{};
                msg.nIndex = nA;
                SendTypedRecord(msg, kMsgTextIndex);
            }
            return 1;
        case 9738:
            SendTwo(0x3016, g_sPendingPranId, 1);
            return 1;
        case 9844:
            BuyOfferEntry(s, nA);
            return 1;
        case 10244:
        case 10515:
            SendTwo(0x301C, nA, m_nTalkNpcId);
            m_nKeptLearnSkill = nA;
            return 1;
        case 10252:
        case 10529:
            SendValue(0x302A, nA);
            ClearOwnSkillSet(s);
            return 1;
        case 10803:
            SendExpelAlly();
            return 1;
        case 10804:
            SendLeaveAlliance();
            return 1;
        case 10809:
            std::memset(m_szBoxText, 0, sizeof(m_szBoxText));
            SendBare(0x247D);
            return 1;
        case 10814:
            SendValue(0x3C2D, nA);
            return 1;
        case 10815:
            SendBare(0x3C1C);
            return 1;
        case 10817:
            SendValue(0x2419, nA);
            return 1;
        case 10868:
            // The rank chosen for a member: the box keeps the rank and the member's record.
            if (InRange(nB, 0, kGuildMemberCount - 1) && InRange(nA, 0, 3))
                SendTwo(0x3C1D, m_GuildMembers[nB].nId, nA);
            return 1;
        case 10926:
            for (uint8_t& byte : m_SelectionBytes) {
                for (int bit = 0; bit < 8; ++bit) BASE_ClearBit(&byte, bit);
            }
            SendSelectionBytes(s);
            return 1;
        case 10955:
            SendSelectionBytes(s);
            return 1;
        case 11118:
            SendTerritoryUpgradePlan();
            return 1;
        case 11281:
            SendValue(0x3023, 1);
            return 1;
        case 11283:
            LeaveParty();
            return 1;
        case 11284:
            if (m_wPartyLeader == OwnCharacterId) SendValue(0x3025, OwnCharacterId);
            return 1;
        case 11285:
            SendValue(0x3024, nA);
            return 1;
        case 11286:
            SendValue(0x304B, m_nChosenPlayer);
            ResetPartyMatchState();
            return 1;
        case 11289:
            SendValue(0x3044, nA);
            return 1;
        case 11290:
            SendValue(0x2007, m_nChosenPlayer);
            return 1;
        case 11827:
            SaveMemo(nA);
            return 1;
        case 12302:
            SendValue(0x302F, nA);
            return 1;
        case 12375:
            // The chosen reward: its column among the offered items.
            SendTwo(0x3030, m_nPendingRewardQuest, nA);
            m_nPendingRewardQuest = -1;
            Hide(s, 12369);
            if (SButton* choice = ButtonById(s, 12303)) choice->SetTextColor(0xFFAAAAAA);
            return 1;
        case kPurposeShopPurchase:
            ShopPurchase(s, nA, nB);
            return 1;
        case 12308:
            SendTwo(0x3014, m_nTalkNpcId, nA);
            return 1;
        case 12317:
            UseBagItem(s, nA, nB);
            return 1;
        case 12348:
            SendValue(0x303C, 1);
            return 1;
        case 12353:
            AnswerPrompt(s, true);
            return 1;
        case 12385:
        case 29628:
            SendValue(0x3061, nA);
            if (IsControlShown(22433)) FocusId(s, 22433);
            return 1;
        case 12402:
            SendNamed(s, 0x2473, 1, nA);
            return 1;
        case 12546:
            SendValue(0x3015, m_nChosenPlayer);
            g_sPendingPranId = static_cast<int16_t>(m_nChosenPlayer & 0xFFFF);
            return 1;
        case 12547: {
            MSG_PartyInvite msg{};
            msg.nInviterId = m_nChosenPlayer;
            if (m_nChosenPlayer == 0) window_requests::PutText(msg.szLabel, m_szNameField);
            SendTypedRecord(msg, kMsgPartyInvite);
            return 1;
        }
        case 12548:
            SendValue(0x3042, m_nChosenPlayer);
            return 1;
        case 12549:
            SendValue(0x3C7B, m_nChosenPlayer);
            return 1;
        case 12552:
            Hide(s, 17489);
            if (IsControlShown(17409)) {
                FocusId(s, 17409);
            } else {
                TogglePremiumShop();
            }
            return 1;
        case 12804:
            Leave(s, 1);
            return 1;
        case 12805:
            Leave(s, 0);
            return 1;
        case kPurposeExitGame:
            Leave(s, 2);
            return 1;
        case 13085:
        case 13117:
        case 13149:
            Hide(s, nPurpose);
            Show(s, 13066);
            Show(s, 13062);
            ConfirmOptionChange();
            return 1;
        case 13133:
            if (g_nEdition == 6) {
                Hide(s, 13133);
                Show(s, 13066);
                Show(s, 13062);
            }
            ConfirmOptionChange();
            return 1;
        case 13182:
            ConfirmCraftOrder();
            return 1;
        case 13215:
            StartRecipeCraft();
            return 1;
        case 14165:
        case 14166:
            if (InRange(m_nKeptFriendEntry, 0, kFriendEntryCount - 1)) {
                const int32_t id = m_Friends[m_nKeptFriendEntry].nId;
                if (nPurpose == 14165) {
                    SendValue(0x3C74, id);
                } else {
                    SendTwo(0x3C4B, 0, id);
                }
            }
            ForgetFriendEntry(s);
            return 1;
        case 14167:
            // A name taken off the block list; the list is written again at once.
            if (InRange(nA, 0, kNameSlotCount - 1) && g_pObjectManager != nullptr) {
                std::memset(g_pObjectManager->m_szNameSlot[nA], 0,
                            sizeof(g_pObjectManager->m_szNameSlot[nA]));
                g_pObjectManager->m_nNameSlotTime[nA] = 0;
                RebuildBlockList();
                SaveBlockList();
            }
            return 1;
        case 14860:
            SendValue(0x2C08, nA);
            return 1;
        case 14942:
            ChangePranHair(s, nA);
            return 1;
        case 15458:
            SendValue(0x3C62, nA);
            return 1;
        case 15756:
        case 15757:
        case 15781:
        case 15782:
        case 15840:
        case 15841:
            SendColourChoice(s, nPurpose, nA);
            return 1;
        case 15825:
            OrderSiegeProduction(s);
            return 1;
        case 16069:
            SendValue(0x2005, m_nChosenPlayer);
            return 1;
        case 16070:
            SendValue(0x3046, m_nChosenPlayer);
            return 1;
        case 16148:
            SendTwo(0x3043, 1, m_nPendingAnswerId);
            return 1;
        case 16390:
            SaveTeleportRow(s);
            return 1;
        case 16391:
            TravelWithTeleportSkill(s);
            return 1;
        case 17220:
            BuyAuctionListing(s, nA);
            return 1;
        case 17253:
            SendAuctionRegister();
            return 1;
        case 17254:
            SendValue(0x2443, nA);
            return 1;
        case 17266:
            SendValue(0x244A, nA);
            return 1;
        case 17269:
            SendBare(0x3C44);
            return 1;
        case 17311:
            SendMailDelete(-1);
            return 1;
        case 17328: {
            char name[17] = {};
            std::snprintf(name, sizeof(name), "%s", TextOf(s, 17317));
            MSG_MailSendRequest msg{};
            window_requests::PutText(msg.szName, name);
            SendTypedRecord(msg, kMsgMailSendResult);
            ClearFocus(s);
            return 1;
        }
        case 17356:
            if (InRange(nA, 0, 4)) {
                MSG_MailAttachmentTaken msg{};
                msg.nKey[0] = m_nPendingMailKeys[0];
                msg.nKey[1] = m_nPendingMailKeys[1];
                msg.byAttachment = static_cast<uint8_t>(nA);
                SendTypedRecord(msg, kMsgMailAttachmentTaken);
            }
            return 1;
        case 17360: {
            const int index = PendingMailIndex(s);
            if (index < kMailEntries) SendMailDelete(index);
            return 1;
        }
        case 17362: {
            MSG_MailViewRequest msg{};
            msg.nKey[0] = m_nPendingMailKeys[0];
            msg.nKey[1] = m_nPendingMailKeys[1];
            msg.byPosition = static_cast<uint8_t>(PendingMailIndex(s));
            msg.byAction = 2;
            SendTypedRecord(msg, kMsgMailView);
            return 1;
        }
        case 17359:
            SendMailTakeMoney();
            return 1;
        case 17427: {
            const DWORD now = GameTime();
            if (m_dwCashPurchaseTime != 0 && now - m_dwCashPurchaseTime < 1000) return 1;
            SendValue(0x2009, nA);
            m_dwCashPurchaseTime = field_rules::RunningTime(now);
            return 1;
        }
        case 17442:
            TakePackageEntry(nA);
            return 1;
        case 17447:
            OpenChargePage();
            return 1;
        case 17492: {
            MSG_NamedAnswer msg{};
            msg.sAnswer = static_cast<int16_t>(nA);
            msg.sValue = static_cast<int16_t>(nB);
            window_requests::PutText(msg.szName, m_szNameField);
            SendTypedRecord(msg, kMsgRequest3056);
            return 1;
        }
        case 17751:
            SendTwo(0x2012, RoomCode(m_nRoomValue, m_nSelectedRoomEntryValue), nA);
            return 1;
        case 17755:
            // The opener kept entry A's slot number beside the room's.
            SendValue(0x2015, RoomCode(m_nRoomValue, m_nSelectedRoomEntryValue));
            return 1;
        case 17805:
            if (auto* world = dynamic_cast<JFieldScene*>(this)) world->OnControl17805();
            return 1;
        case 17818:
            SendBare(0x3054);
            return 1;
        case 18031:
            SendTwo(0x2463, nA, nB);
            return 1;
        case 18409: {
            char text[11] = {};
            std::snprintf(text, sizeof(text), "%s", TextOf(s, 18408));
            MSG_VerificationAnswer msg{};
            window_requests::PutText(msg.szText, text);
            SendTypedRecord(msg, kMsgVerificationPrompt);
            Hide(s, 18401);
            SetTextOf(s, 18408, "");
            return 1;
        }
        case 19016:
            SendSaleEntryRequest(0x3F0C, nA);
            return 1;
        case 19045:
            SendSaleRegister();
            return 1;
        case 19046:
            SendSaleEntryRequest(0x3F10, nA);
            return 1;
        case 19736:
            TakeBoardChoice(s);
            return 1;
        case 20192: {
            const int slot = m_nItemUseSlot;
            if (!InRange(slot, 0, kBagSlots - 1)) return 1;
            const int item = OwnRecord().Bag[slot].wItemId;
            const int kind = field_rules::ItemKind(item);
            const bool pageItem = kind == field_rules::kBagPageKind ||
                                  kind == field_rules::kStoragePageKind ||
                                  kind == field_rules::kPranBagPageKind;
            if (!pageItem || CheckItemUsable(item) != 0) SendValue(0x2024, slot);
            return 1;
        }
        case 21760:
            SendBare(0x3060);
            return 1;
        case 25104: {
            MSG_MatchOpponentRequest msg{};
            msg.nPlayerId = m_nChosenPlayer;
            window_requests::PutText(msg.szName, m_szNameField);
            SendTypedRecord(msg, kMsgMatchOpponent);
            return 1;
        }
        case 25105:
            SendValue(0x3096, 1);
            return 1;
        case 25861:
            UseListChoiceA();
            return 1;
        case 26119:
            StartWorkWindow26113();
            return 1;
        case 26431:
            SendTypeChange();
            return 1;
        case 26446:
            SendEntryAccept();
            return 1;
        case 26447:
            SendEntryDecline(StrDef(2099));
            return 1;
        case 26546:
            StartOptionChange(1);
            return 1;
        case 26976:
            StartOptionChange(2);
            return 1;
        case 26927:
            StartOptionChange(3);
            return 1;
        case 26547:
            StartOptionChange(4);
            return 1;
        case 26977:
            StartOptionChange(5);
            return 1;
        case 26928:
            StartOptionChange(6);
            return 1;
        case 29584:
            StartOptionChange(7);
            return 1;
        case 29583:
            StartOptionChange(8);
            return 1;
        case 26562:
            ClosePrisonDraw();
            return 1;
        case 29021:
            SendReel(s);
            return 1;
        case 29049:
            SendSynthesis(s);
            return 1;
        case 29524:
            SendTwo(0x3F34, 7, nA);
            return 1;
        case 29588:
            SendTwo(0x302C, nA, nB);
            return 1;
        case 29605:
            Repair(s, nA, nB);
            return 1;
        case 29629:
            UseQuestionedItem();
            return 1;
        case 29636:
            UseListChoiceB();
            return 1;
        case 29639:
            SendTwo(0x2401, nA, nB);
            return 1;
        default:
            return 0;
    }
}

void JFieldSceneAB::OnMessageBoxOk() {
    if (m_pMessageBox == nullptr) return;
    // Purpose and values are copied before the action runs, because the action may reopen the same
    // box. After ShopPurchase asks again, for example, the box holds purpose 7, while the tests
    // below must still see the purpose that was answered.
    const int purpose = m_pMessageBox->m_nPurpose;
    const int a = m_pMessageBox->m_nValue;
    const int b = m_nMessageBoxValue2;
    RunMessageBoxPurpose(purpose, a, b);
    if (purpose == 29637 || purpose == 29641) m_pMessageBox->Show(0);
    // These two purposes use A and B as the item-use values directly, without the money and wait
    // tests of UseBagItem.
    if (purpose == 29638 || purpose == 29648) SendUseItem(a, b, 0);
    // The field scene's own step comes last, after the purpose has run, and is called for purposes
    // the table does not know as well.
    if (m_nSceneID == kSceneField) {
        if (auto* world = dynamic_cast<JFieldSceneB*>(this)) world->OnMessageBoxOkStep();
    }
}

int JFieldSceneB::OnMessageBoxCancel() {
    if (m_pMessageBox == nullptr) return 1;
    const int a = m_pMessageBox->m_nValue;
    const int b = m_nMessageBoxValue2;
    switch (m_pMessageBox->m_nPurpose) {
        case 711:
            ShowQuestPreviewPanel(0);
            break;
        case 9738:
            SendTwo(0x3016, g_sPendingPranId, 0);
            g_sPendingPranId = 0;
            break;
        case 10809:
            std::memset(m_szBoxText, 0, sizeof(m_szBoxText));
            SendBare(0x3C7E);
            break;
        case 11281:
            SendValue(0x3023, 0);
            break;
        case 12348:
            SendValue(0x303C, 0);
            break;
        case 12353:
            AnswerPrompt(*this, false);
            break;
        case 12402:
            SendNamed(*this, 0x2473, 0, a);
            break;
        case 14165:
        case 14166:
            ForgetFriendEntry(*this);
            break;
        case 16148:
            SendTwo(0x3043, 0, m_nPendingAnswerId);
            break;
        case 17328:
            for (int id : {17317, 17319, 17325}) {
                if (SControl* input = ControlById(id)) input->Enable(1);
            }
            break;
        case 19736:
            RefocusBoardWindow(*this);
            break;
        case 19752:
            DeclineBoard(*this);
            break;
        case 25105:
            SendValue(0x3096, 0);
            break;
        case 29605:
            if (a == 1 && b == 0) SendCloseNotice(15);
            break;
        case 29638:
        case 29648:
            m_pMessageBox->Show(0);
            break;
        default:
            break;
    }
    return 1;
}

int JFieldSceneB::OnMessageBoxThirdButton() {
    if (m_pMessageBox == nullptr) return 0;
    const int a = m_pMessageBox->m_nValue;
    if (a < 1) return 0;
    SendTwo(0x30A6, a, m_bTitleChoiceCaption == 1 ? 0 : 1);
    return 1;
}
