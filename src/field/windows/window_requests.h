// The requests the in-game windows send, one packed record per message type (and per size where a
// type goes out in two sizes), with the offsets the server reads asserted. Requests of one or two
// plain 32-bit values use MSG_OneValue and MSG_TwoValues (base/shared_requests.h); header-only
// requests go through SendHeaderOnly. Every record is zeroed before it is filled (`MSG_X msg{};`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/msg_header.h"
#include "base/shared_requests.h"
#include "data/item_instance.h"
#include "field/messages/message_sending.h"
#include "field/messages/vehicle_zone_messages.h"

namespace window_requests {

// A text into a fixed field: at most the field's bytes, the rest left as it was (zero in a fresh
// record); a text that fills the field has no terminator, as the server reads it.
template <size_t N>
void PutText(char (&field)[N], const char* szText) {
    if (szText != nullptr) std::memcpy(field, szText, strnlen(szText, N));
}

// A request of one 32-bit value, and of two, with the own id as sender.
inline void SendValue(uint16_t wType, int32_t nValue) {
    MSG_OneValue msg{};
    msg.nValue = nValue;
    SendTypedRecord(msg, wType);
}
inline void SendValues(uint16_t wType, int32_t nFirst, int32_t nSecond) {
    MSG_TwoValues msg{};
    msg.nValue[0] = nFirst;
    msg.nValue[1] = nSecond;
    SendTypedRecord(msg, wType);
}

}  // namespace window_requests

#pragma pack(push, 1)

// ---- the message box's purposes and the amount dialog ----

// A shop purchase (the purpose's own type): the talking NPC, the shop row and the count.
struct MSG_ShopPurchase {
    MSG_Header Header;
    int32_t nNpcId;
    int32_t nRow;
    int32_t nCount;
};

// 0x3C22: the chosen selection bytes and the own guild.
struct MSG_GuildValuesRequest {
    MSG_Header Header;
    uint8_t bySelection[4];
    int16_t sGuildId;
    uint8_t Unused18[2];
};

// 0x3C2B: a siege order (kind, choice, step and the value).
struct MSG_SiegeRequest {
    MSG_Header Header;
    int32_t nKind;
    int32_t nChoice;
    int32_t nStep;
    int32_t nValue;
};

// 0x301B: an entry of another player's shop bought, with the price and item the window shows.
struct MSG_OfferPurchase {
    MSG_Header Header;
    int32_t nSellerId;
    int32_t nEntry;
    uint8_t Unused20[4];
    int64_t llPrice;
    int16_t sSlot;
    uint8_t Unused34[2];
    ItemInstance Item;
};

// 0x304A: the chosen teleport row.
struct MSG_ZonePairRequest {
    MSG_Header Header;
    int32_t nRow;
    uint8_t Unused16[8];
};

// 0x2445: an auction listing bought, with the search the window stands on.
struct MSG_AuctionPurchase {
    MSG_Header Header;
    int16_t sListing;
    uint8_t byCategory;
    uint8_t byLevelLow;
    uint8_t byLevelHigh;
    uint8_t bySubCategory;
    int16_t sPage;
    uint8_t Unused20[4];
};

// 0x30A4: the synthesis window's six slots.
struct MSG_WindowResult {
    MSG_Header Header;
    int32_t nSlots[6];
};

// 0x3045: a text index, with the text typed for it (empty from the asking box).
struct MSG_TextIndex {
    MSG_Header Header;
    int32_t nIndex;
    char szText[16];
};

// 0x3041: the answer to a prompt; the kept prompt goes back whole with the answer written over it.
struct MSG_ConfirmPromptAnswer {
    MSG_Header Header;
    int32_t nAnswer;
    uint8_t Unused16[8];
    char szText[20];
    uint8_t Unused44[4];
};

// 0x3F16: the mail's addressee.
struct MSG_MailSendRequest {
    MSG_Header Header;
    char szName[16];
    uint8_t Unused28[8];
};

// 0x3F1A: an attachment of the mail with those keys taken.
struct MSG_MailAttachmentTaken {
    MSG_Header Header;
    uint8_t Unused12[4];
    int32_t nKey[2];
    uint8_t byAttachment;
    uint8_t Unused25[7];
};

// 0x3F18: an action on the mail with those keys, at its position in the list.
struct MSG_MailViewRequest {
    MSG_Header Header;
    uint8_t Unused12[4];
    int32_t nKey[2];
    uint8_t Unused24[4];
    uint8_t byPosition;
    uint8_t byAction;
    uint8_t Unused30[2];
};

// 0x305A: the verification text.
struct MSG_VerificationAnswer {
    MSG_Header Header;
    char szText[10];
    uint8_t Unused22[6];
};

// 0x3095: the chosen opponent, by id or (id 0) by name.
struct MSG_MatchOpponentRequest {
    MSG_Header Header;
    int32_t nPlayerId;
    char szName[16];
};

// 0x3C59: money of an account.
struct MSG_MoneyAccount {
    MSG_Header Header;
    int32_t nAccount;
    int64_t llAmount;
};

// 0x3033: part of a stack split off.
struct MSG_SplitStack {
    MSG_Header Header;
    int32_t nSlot;
    int32_t nCount;
    int32_t nContainer;
};

// 0x2F02: the Pran's new name.
struct MSG_PranNameRequest {
    MSG_Header Header;
    int32_t nValue;
    char szName[16];
    uint8_t Unused32[4];
};

// 0x3C20: the guild's three notice lines.
struct MSG_GuildRecord {
    MSG_Header Header;
    char szNotices[3][36];
    uint8_t Unused120[4];
};

// 0x3072: the invitation answer; its 16-bit answer lies over the last two bytes of the text field.
struct MSG_ChatInvitation {
    MSG_Header Header;
    uint8_t Unused12[4];
    char szText[14];
    int16_t sAnswer;
};

// 0x3C12: one messenger note.
struct MSG_MessengerNote {
    MSG_Header Header;
    int32_t nIndex;
    char szText[20];
};

// 0x3C21: the guild notice.
struct MSG_GuildNotice {
    MSG_Header Header;
    char szText[40];
    uint8_t Unused52[4];
};

// ---- the auction window, the premium shop ----

struct MSG_AuctionSearchRequest {
    MSG_Header Header;
    uint8_t byCategory;
    uint8_t byClass;
    uint8_t bySubCategory;
    uint8_t byLevelLow;
    uint8_t byLevelHigh;
    uint8_t byUsable;
    int16_t sPage;
};

struct MSG_AuctionRegister {
    MSG_Header Header;
    uint8_t Unused12[4];
    int64_t llPrice;
    int16_t sDuration;
    int16_t sItemSlot;
    uint8_t Unused28[4];
};

// An item code typed into the code window, with the window's code type.
struct MSG_ItemCode {
    MSG_Header Header;
    int16_t sType;
    uint8_t Unused14[2];
    char szCode[22];
    uint8_t Unused38[2];
};

// ---- the battle-room window ----

struct MSG_CreateRoom {
    MSG_Header Header;
    char szName[34];
    uint8_t byMode;
    uint8_t bySize;
    uint8_t byTime;
    uint8_t byMap;
    uint8_t byGoal;
    uint8_t byExtra;
    char Password[4];
    uint8_t Unused56;
    uint8_t byLocked;
    uint8_t byOptions[3];  // the first, third and second option boxes
    uint8_t Unused61[3];
};

struct MSG_ApplySettings {
    MSG_Header Header;
    uint32_t dwRoomSlot;
    char szName[34];
    uint8_t byTime;
    uint8_t byMap;
    uint8_t byGoal;
    uint8_t byExtra;
    uint8_t byOption;
    uint8_t Unused55;
};

// The own ready flag as the client sends it (the server's answer is MSG_BattleRoomReady).
struct MSG_BattleRoomReadyRequest {
    MSG_Header Header;
    uint32_t dwRoomSlot;
    int32_t nReady;  // the flag asked for: 1 ready, 0 not
};

// ---- the event and matching windows ----

struct MSG_MatchEntryRequest {
    MSG_Header Header;
    int32_t nAnswer;
    uint8_t Unused16[8];
};

struct MSG_MatchEntryOpened {
    MSG_Header Header;
    int32_t nAccepted;
    uint8_t Unused16[4];
};

// The stat-point panel's confirmation.
struct MSG_PendingConfirm {
    MSG_Header Header;
    int32_t nStat;
    int32_t nAmount;
};

// The exchange event window's entry (its slot exchange is MSG_ExchangeSlot, 32 bytes).
struct MSG_EventEntryRequest {
    MSG_Header Header;
    int32_t nKind;
    int32_t nValue;
    uint8_t Unused20[4];
};

struct MSG_PartyMatchSettingsRequest {
    MSG_Header Header;
    uint8_t byChoices[3];  // the first one counts from 1
    uint8_t Unused15;
};

struct MSG_PartyMatchList {
    MSG_Header Header;
    uint8_t byPage;
    uint8_t byChoices[3];  // the first one counts from 1
};

// ---- small requests and routines ----

struct MSG_EntityInfoRequest {
    MSG_Header Header;
    int32_t nId;
    int32_t nKind;
};

// A row of the siege colour table as it stands.
struct MSG_ColourRecord {
    MSG_Header Header;
    uint8_t Row[24];
    uint8_t Unused36[24];
};

struct MSG_ChatRoomInvite {
    MSG_Header Header;
    int32_t nRoom;
    int32_t nFriendIds[12];  // the checked friends, then zeros
};

// ---- the timed actions ----

struct MSG_CraftWork {
    MSG_Header Header;
    int32_t nItem;
    int32_t nAmount;
    int32_t nCode;
};

struct MSG_TimedPromptAnswer {
    MSG_Header Header;
    int32_t nValue;
    uint8_t Unused16[8];
};

struct MSG_Identify {
    MSG_Header Header;
    int32_t nValues[2];
    int32_t nChoice;
};

// ---- the control stages and small windows ----

// An amount of money.
struct MSG_MoneyAmount {
    MSG_Header Header;
    uint8_t Unused12[4];
    int64_t llAmount;
};

// The event appearance: a bag item into a service slot, its group and cell.
struct MSG_MountChange {
    MSG_Header Header;
    int16_t sBagSlot;
    int16_t sServiceSlot;
    int16_t sGroup;
    int16_t sCell;
};

// A challenge: the player by id, or (id 0) by name.
struct MSG_InfoQuery {
    MSG_Header Header;
    int32_t nId;
    char szName[16];
};

struct MSG_Sort {
    MSG_Header Header;
    uint8_t byFirst;
    uint8_t bySecond;
    uint8_t byCell;
    uint8_t byPranBag;
};

// The event reward slot's request.
struct MSG_Ready {
    MSG_Header Header;
    int32_t nZero;
};

struct MSG_PendingAnswer {
    MSG_Header Header;
    uint8_t byAnswer;
    uint8_t Unused13[3];
};

// The gauge skill's result.
struct MSG_FishingAnswer {
    MSG_Header Header;
    int32_t nValue;
};

struct MSG_PartyMatchRegister {
    MSG_Header Header;
    uint8_t byPurpose;
    uint8_t byDetail;
    uint8_t byBand;
    uint8_t byZero;
};

struct MSG_PartyMatchJoin {
    MSG_Header Header;
    int16_t sParty;
    uint8_t Unused14[2];
};

struct MSG_CashPoints {
    MSG_Header Header;
    int32_t nZero;
    uint8_t Unused16[8];
};

// The switches request: the nation options' mask.
struct MSG_NationOptions {
    MSG_Header Header;
    int32_t nMask;
};

struct MSG_RelicRequest {
    MSG_Header Header;
    int32_t nRelicValue;
    int32_t nEntry;
};

struct MSG_GuildName {
    MSG_Header Header;
    int32_t nTarget;
    char szName[16];
};

// The exchange event's slot exchange (the entry itself is MSG_EventEntryRequest, 24 bytes).
struct MSG_ExchangeSlot {
    MSG_Header Header;
    int32_t nKind;
    uint8_t Unused16[8];
    int32_t nRow;
    int32_t nSlot;
};

// The puzzle exchange's 24-byte form.
struct MSG_PuzzleExchange {
    MSG_Header Header;
    int32_t nSubKind;
    int32_t nKey;
    int32_t nCount;
};

struct MSG_KeypadAnswer {
    MSG_Header Header;
    int32_t nItemValue;
    uint8_t byAnswer;
    uint8_t Unused[3];
};

#pragma pack(pop)

static_assert(sizeof(MSG_ShopPurchase) == 24);
static_assert(offsetof(MSG_ShopPurchase, nNpcId) == 12);
static_assert(offsetof(MSG_ShopPurchase, nRow) == 16);
static_assert(offsetof(MSG_ShopPurchase, nCount) == 20);
static_assert(sizeof(MSG_GuildValuesRequest) == 20);
static_assert(offsetof(MSG_GuildValuesRequest, bySelection) == 12);
static_assert(offsetof(MSG_GuildValuesRequest, sGuildId) == 16);
static_assert(sizeof(MSG_SiegeRequest) == 28);
static_assert(offsetof(MSG_SiegeRequest, nKind) == 12);
static_assert(offsetof(MSG_SiegeRequest, nChoice) == 16);
static_assert(offsetof(MSG_SiegeRequest, nStep) == 20);
static_assert(offsetof(MSG_SiegeRequest, nValue) == 24);
static_assert(sizeof(MSG_OfferPurchase) == 56);
static_assert(offsetof(MSG_OfferPurchase, nSellerId) == 12);
static_assert(offsetof(MSG_OfferPurchase, nEntry) == 16);
static_assert(offsetof(MSG_OfferPurchase, llPrice) == 24);
static_assert(offsetof(MSG_OfferPurchase, sSlot) == 32);
static_assert(offsetof(MSG_OfferPurchase, Item) == 36);
static_assert(sizeof(MSG_ZonePairRequest) == 24);
static_assert(offsetof(MSG_ZonePairRequest, nRow) == 12);
static_assert(sizeof(MSG_AuctionPurchase) == 24);
static_assert(offsetof(MSG_AuctionPurchase, sListing) == 12);
static_assert(offsetof(MSG_AuctionPurchase, byCategory) == 14);
static_assert(offsetof(MSG_AuctionPurchase, byLevelLow) == 15);
static_assert(offsetof(MSG_AuctionPurchase, byLevelHigh) == 16);
static_assert(offsetof(MSG_AuctionPurchase, bySubCategory) == 17);
static_assert(offsetof(MSG_AuctionPurchase, sPage) == 18);
static_assert(sizeof(MSG_WindowResult) == 36);
static_assert(offsetof(MSG_WindowResult, nSlots) == 12);
static_assert(sizeof(MSG_TextIndex) == 32);
static_assert(offsetof(MSG_TextIndex, nIndex) == 12);
static_assert(offsetof(MSG_TextIndex, szText) == 16);
static_assert(sizeof(MSG_ConfirmPromptAnswer) == 48);
static_assert(offsetof(MSG_ConfirmPromptAnswer, nAnswer) == 12);
static_assert(offsetof(MSG_ConfirmPromptAnswer, szText) == 24);
static_assert(sizeof(MSG_MailSendRequest) == 36);
static_assert(offsetof(MSG_MailSendRequest, szName) == 12);
static_assert(sizeof(MSG_MailAttachmentTaken) == 32);
static_assert(offsetof(MSG_MailAttachmentTaken, nKey) == 16);
static_assert(offsetof(MSG_MailAttachmentTaken, byAttachment) == 24);
static_assert(sizeof(MSG_MailViewRequest) == 32);
static_assert(offsetof(MSG_MailViewRequest, nKey) == 16);
static_assert(offsetof(MSG_MailViewRequest, byPosition) == 28);
static_assert(offsetof(MSG_MailViewRequest, byAction) == 29);
static_assert(sizeof(MSG_VerificationAnswer) == 28);
static_assert(offsetof(MSG_VerificationAnswer, szText) == 12);
static_assert(sizeof(MSG_MatchOpponentRequest) == 32);
static_assert(offsetof(MSG_MatchOpponentRequest, nPlayerId) == 12);
static_assert(offsetof(MSG_MatchOpponentRequest, szName) == 16);
static_assert(sizeof(MSG_MoneyAccount) == 24);
static_assert(offsetof(MSG_MoneyAccount, nAccount) == 12);
static_assert(offsetof(MSG_MoneyAccount, llAmount) == 16);
static_assert(sizeof(MSG_SplitStack) == 24);
static_assert(offsetof(MSG_SplitStack, nSlot) == 12);
static_assert(offsetof(MSG_SplitStack, nCount) == 16);
static_assert(offsetof(MSG_SplitStack, nContainer) == 20);
static_assert(sizeof(MSG_PranNameRequest) == 36);
static_assert(offsetof(MSG_PranNameRequest, nValue) == 12);
static_assert(offsetof(MSG_PranNameRequest, szName) == 16);
static_assert(sizeof(MSG_GuildRecord) == 124);
static_assert(offsetof(MSG_GuildRecord, szNotices) == 12);
static_assert(sizeof(MSG_ChatInvitation) == 32);
static_assert(offsetof(MSG_ChatInvitation, szText) == 16);
static_assert(offsetof(MSG_ChatInvitation, sAnswer) == 30);
static_assert(sizeof(MSG_MessengerNote) == 36);
static_assert(offsetof(MSG_MessengerNote, nIndex) == 12);
static_assert(offsetof(MSG_MessengerNote, szText) == 16);
static_assert(sizeof(MSG_GuildNotice) == 56);
static_assert(offsetof(MSG_GuildNotice, szText) == 12);
static_assert(sizeof(MSG_AuctionSearchRequest) == 20);
static_assert(offsetof(MSG_AuctionSearchRequest, byCategory) == 12);
static_assert(offsetof(MSG_AuctionSearchRequest, byClass) == 13);
static_assert(offsetof(MSG_AuctionSearchRequest, bySubCategory) == 14);
static_assert(offsetof(MSG_AuctionSearchRequest, byLevelLow) == 15);
static_assert(offsetof(MSG_AuctionSearchRequest, byLevelHigh) == 16);
static_assert(offsetof(MSG_AuctionSearchRequest, byUsable) == 17);
static_assert(offsetof(MSG_AuctionSearchRequest, sPage) == 18);
static_assert(sizeof(MSG_AuctionRegister) == 32);
static_assert(offsetof(MSG_AuctionRegister, llPrice) == 16);
static_assert(offsetof(MSG_AuctionRegister, sDuration) == 24);
static_assert(offsetof(MSG_AuctionRegister, sItemSlot) == 26);
static_assert(sizeof(MSG_ItemCode) == 40);
static_assert(offsetof(MSG_ItemCode, sType) == 12);
static_assert(offsetof(MSG_ItemCode, szCode) == 16);
static_assert(sizeof(MSG_CreateRoom) == 64);
static_assert(offsetof(MSG_CreateRoom, szName) == 12);
static_assert(offsetof(MSG_CreateRoom, byMode) == 46);
static_assert(offsetof(MSG_CreateRoom, bySize) == 47);
static_assert(offsetof(MSG_CreateRoom, byTime) == 48);
static_assert(offsetof(MSG_CreateRoom, byMap) == 49);
static_assert(offsetof(MSG_CreateRoom, byGoal) == 50);
static_assert(offsetof(MSG_CreateRoom, byExtra) == 51);
static_assert(offsetof(MSG_CreateRoom, Password) == 52);
static_assert(offsetof(MSG_CreateRoom, byLocked) == 57);
static_assert(offsetof(MSG_CreateRoom, byOptions) == 58);
static_assert(sizeof(MSG_ApplySettings) == 56);
static_assert(offsetof(MSG_ApplySettings, dwRoomSlot) == 12);
static_assert(offsetof(MSG_ApplySettings, szName) == 16);
static_assert(offsetof(MSG_ApplySettings, byTime) == 50);
static_assert(offsetof(MSG_ApplySettings, byMap) == 51);
static_assert(offsetof(MSG_ApplySettings, byGoal) == 52);
static_assert(offsetof(MSG_ApplySettings, byExtra) == 53);
static_assert(offsetof(MSG_ApplySettings, byOption) == 54);
static_assert(sizeof(MSG_BattleRoomReadyRequest) == 20);
static_assert(offsetof(MSG_BattleRoomReadyRequest, dwRoomSlot) == 12);
static_assert(offsetof(MSG_BattleRoomReadyRequest, nReady) == 16);
static_assert(sizeof(MSG_MatchEntryRequest) == 24);
static_assert(offsetof(MSG_MatchEntryRequest, nAnswer) == 12);
static_assert(sizeof(MSG_MatchEntryOpened) == 20);
static_assert(offsetof(MSG_MatchEntryOpened, nAccepted) == 12);
static_assert(sizeof(MSG_PendingConfirm) == 20);
static_assert(offsetof(MSG_PendingConfirm, nStat) == 12);
static_assert(offsetof(MSG_PendingConfirm, nAmount) == 16);
static_assert(sizeof(MSG_EventEntryRequest) == 24);
static_assert(offsetof(MSG_EventEntryRequest, nKind) == 12);
static_assert(offsetof(MSG_EventEntryRequest, nValue) == 16);
static_assert(sizeof(MSG_PartyMatchSettingsRequest) == 16);
static_assert(offsetof(MSG_PartyMatchSettingsRequest, byChoices) == 12);
static_assert(sizeof(MSG_PartyMatchList) == 16);
static_assert(offsetof(MSG_PartyMatchList, byPage) == 12);
static_assert(offsetof(MSG_PartyMatchList, byChoices) == 13);
static_assert(sizeof(MSG_EntityInfoRequest) == 20);
static_assert(offsetof(MSG_EntityInfoRequest, nId) == 12);
static_assert(offsetof(MSG_EntityInfoRequest, nKind) == 16);
static_assert(sizeof(MSG_ColourRecord) == 60);
static_assert(offsetof(MSG_ColourRecord, Row) == 12);
static_assert(sizeof(MSG_ChatRoomInvite) == 64);
static_assert(offsetof(MSG_ChatRoomInvite, nRoom) == 12);
static_assert(offsetof(MSG_ChatRoomInvite, nFriendIds) == 16);
static_assert(sizeof(MSG_CraftWork) == 24);
static_assert(offsetof(MSG_CraftWork, nItem) == 12);
static_assert(offsetof(MSG_CraftWork, nAmount) == 16);
static_assert(offsetof(MSG_CraftWork, nCode) == 20);
static_assert(sizeof(MSG_TimedPromptAnswer) == 24);
static_assert(offsetof(MSG_TimedPromptAnswer, nValue) == 12);
static_assert(sizeof(MSG_Identify) == 24);
static_assert(offsetof(MSG_Identify, nValues) == 12);
static_assert(offsetof(MSG_Identify, nChoice) == 20);
static_assert(sizeof(MSG_MoneyAmount) == 24);
static_assert(offsetof(MSG_MoneyAmount, llAmount) == 16);
static_assert(sizeof(MSG_MountChange) == 20);
static_assert(offsetof(MSG_MountChange, sBagSlot) == 12);
static_assert(offsetof(MSG_MountChange, sServiceSlot) == 14);
static_assert(offsetof(MSG_MountChange, sGroup) == 16);
static_assert(offsetof(MSG_MountChange, sCell) == 18);
static_assert(sizeof(MSG_InfoQuery) == 32);
static_assert(offsetof(MSG_InfoQuery, nId) == 12);
static_assert(offsetof(MSG_InfoQuery, szName) == 16);
static_assert(sizeof(MSG_Sort) == 16);
static_assert(offsetof(MSG_Sort, byFirst) == 12);
static_assert(offsetof(MSG_Sort, bySecond) == 13);
static_assert(offsetof(MSG_Sort, byCell) == 14);
static_assert(offsetof(MSG_Sort, byPranBag) == 15);
static_assert(sizeof(MSG_Ready) == 16);
static_assert(offsetof(MSG_Ready, nZero) == 12);
static_assert(sizeof(MSG_PendingAnswer) == 16);
static_assert(offsetof(MSG_PendingAnswer, byAnswer) == 12);
static_assert(sizeof(MSG_FishingAnswer) == 16);
static_assert(offsetof(MSG_FishingAnswer, nValue) == 12);
static_assert(sizeof(MSG_PartyMatchRegister) == 16);
static_assert(offsetof(MSG_PartyMatchRegister, byPurpose) == 12);
static_assert(offsetof(MSG_PartyMatchRegister, byDetail) == 13);
static_assert(offsetof(MSG_PartyMatchRegister, byBand) == 14);
static_assert(offsetof(MSG_PartyMatchRegister, byZero) == 15);
static_assert(sizeof(MSG_PartyMatchJoin) == 16);
static_assert(offsetof(MSG_PartyMatchJoin, sParty) == 12);
static_assert(sizeof(MSG_CashPoints) == 24);
static_assert(offsetof(MSG_CashPoints, nZero) == 12);
static_assert(sizeof(MSG_NationOptions) == 16);
static_assert(offsetof(MSG_NationOptions, nMask) == 12);
static_assert(sizeof(MSG_RelicRequest) == 20);
static_assert(offsetof(MSG_RelicRequest, nRelicValue) == 12);
static_assert(offsetof(MSG_RelicRequest, nEntry) == 16);
static_assert(sizeof(MSG_GuildName) == 32);
static_assert(offsetof(MSG_GuildName, nTarget) == 12);
static_assert(offsetof(MSG_GuildName, szName) == 16);
static_assert(sizeof(MSG_ExchangeSlot) == 32);
static_assert(offsetof(MSG_ExchangeSlot, nKind) == 12);
static_assert(offsetof(MSG_ExchangeSlot, nRow) == 24);
static_assert(offsetof(MSG_ExchangeSlot, nSlot) == 28);
static_assert(sizeof(MSG_PuzzleExchange) == 24);
static_assert(offsetof(MSG_PuzzleExchange, nSubKind) == 12);
static_assert(offsetof(MSG_PuzzleExchange, nKey) == 16);
static_assert(offsetof(MSG_PuzzleExchange, nCount) == 20);
static_assert(sizeof(MSG_KeypadAnswer) == 20);
static_assert(offsetof(MSG_KeypadAnswer, nItemValue) == 12);
static_assert(offsetof(MSG_KeypadAnswer, byAnswer) == 16);
