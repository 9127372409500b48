#include "base/outgoing_messages.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>

#include "base/log.h"

namespace {

// Ordered by type; the stored-type row last.
constexpr OutgoingMessageRow kOutgoing[] = {
    {kMsgIdentify, "", {24}, "timed action completion and window countdowns", false},
    {kMsgTimeQuery, "TimeQuery", {16}, "chat input and chat commands", false},
    {kMsgRequest2005, "", {16}, "scene message box and its purposes", false},
    {kMsgRequest2007, "", {16}, "scene message box and its purposes", false},
    {kMsgChoice, "Choice", {16}, "event entry, answer and observer requests", false},
    {kMsgRequest2009,
     "",
     {16},
     "scene message box and its purposes; scenes, login and character selection",
     false},
    {kMsgPremiumShop,
     "",
     {12},
     "in-game scene core; small requests, party target selection and the price slot",
     false},
    {kMsgBattleRoomPage, "", {16}, "battle-room window; battle room and battle messages", false},
    {kMsgCreateRoom, "", {64}, "battle-room window", false},
    {kMsgJoinRoom, "", {24}, "battle-room window", false},
    {kMsgLeaveRoom, "", {16}, "battle-room window", false},
    {kMsgStartBattle, "", {16}, "battle-room window", false},
    {kMsgApplySettings, "", {56}, "battle-room window", false},
    {kMsgRequest2012, "", {20}, "scene message box and its purposes", false},
    {kMsgPendingConfirm, "PendingConfirm", {20}, "event entry, answer and observer requests", false},
    {kMsgRequest2015, "", {16}, "scene message box and its purposes", false},
    {kMsgRequest2016, "", {136}, "scenes, login and character selection", false},
    {kMsgRequest2017, "", {12}, "scenes, login and character selection", false},
    {kMsgMountSkill,
     "MountSkill",
     {16},
     "skill learning, skill points, mount skills, actions and emotes",
     false},
    {kMsgRequest2019, "", {12}, "scenes, login and character selection", false},
    {kMsgRequest201A, "", {20}, "scenes, login and character selection", false},
    {kMsgUseSkillItem, "", {16}, "combat, skills and Pran; items and trade", false},
    {kMsgGuildName,
     "",
     {32},
     "hot-key settings window, quit and web pages; control-event routing of the later stages",
     false},
    {kMsgItemWork, "", {20}, "items and trade", false},
    {kMsgServiceChoice, "", {16}, "scene message box and its purposes; quests, social and guild", false},
    {kMsgServiceDraw, "", {12}, "scene message box and its purposes; quests, social and guild", false},
    {kMsgRequest2024, "", {16}, "scene message box and its purposes", false},
    {kMsgRequest2025, "", {12}, "in-game scene core", false},
    {kMsgGiftTaken, "", {12}, "small requests, party target selection and the price slot", false},
    {kMsgRequest202A, "", {20}, "scenes, login and character selection", false},
    {kMsgPuzzleStop, "", {16}, "puzzle board window", false},
    {kMsgChallenge, "", {32}, "quests, social and guild; in-game scene core", false},
    {kMsgItemChat, "ItemChat", {160}, "window toggles, shop slot clicks and item chat", false},
    {kMsgSort, "", {16}, "in-game scene core", false},
    {kMsgEventDeathRevive, "", {12}, "in-game scene core", false},
    {kMsgServerOption, "", {16}, "combat, skills and Pran", false},
    {kMsgEventRevive, "", {12}, "in-game scene core", false},
    {kMsgItemWindowTimer, "ItemWindowTimer", {20}, "items and trade", false},
    {kMsgPrisonDrawKeep, "", {28}, "items and trade", false},
    {kMsgChoiceAnswer, "", {16}, "war status panel and timed panels", false},
    {kMsgRegionRevive, "", {12}, "in-game scene core", false},
    {kMsgNotice2349, "", {20}, "scene message box and its purposes", false},
    {kMsgDeleteRequest, "", {28}, "scenes, login and character selection", false},
    {kMsgRequest2413, "", {12}, "quests, social and guild", false},
    {kMsgRequest2415, "", {16}, "quests, social and guild", false},
    {kMsgRequest2416, "", {12}, "quests, social and guild", false},
    {kMsgRequest2417, "", {16}, "quests, social and guild", false},
    {kMsgRequest2419, "", {16}, "scene message box and its purposes", false},
    {kMsgChatRoomInvite, "ChatRoomInvite", {64}, "small window routines", false},
    {kMsgRequest243C, "", {16}, "scenes, login and character selection", false},
    {kMsgRequest243F, "", {16}, "scenes, login and character selection", false},
    {kMsgAuctionRegister, "AuctionRegister", {32}, "auction window", false},
    {kMsgRequest2443, "", {16}, "scene message box and its purposes", false},
    {kMsgRequest2445, "", {24}, "scene message box and its purposes", false},
    {kMsgAuctionSearchRequest, "AuctionSearch", {20}, "auction window", false},
    {kMsgAuctionRequest, "AuctionRequest", {16}, "items and trade", false},
    {kMsgRequest244A, "", {16}, "scene message box and its purposes", false},
    {kMsgUpgradePlan, "", {16}, "quests, social and guild", false},
    {kMsgRelicRequest,
     "",
     {20},
     "hot-key settings window, quit and web pages; control-event routing of the later stages",
     false},
    {kMsgRequest244F, "", {16}, "scenes, login and character selection", false},
    {kMsgRequest2450, "", {16}, "scenes, login and character selection", false},
    {kMsgMoneyAmount, "", {24}, "control-event dispatch of the in-game scene", false},
    {kMsgRequest2463, "", {20}, "scene message box and its purposes", false},
    {kMsgBackToSelection, "", {12}, "in-game scene core", false},
    {kMsgRequest2473, "", {32}, "scene message box and its purposes", false},
    {kMsgRequest247D, "", {12}, "scene message box and its purposes", false},
    {kMsgGameLogin, "", {96, 1120}, "scenes, login and character selection", false},
    {kMsgRequest2C08, "", {16}, "scene message box and its purposes", false},
    {kMsgRangeSettings, "", {16}, "combat, skills and Pran", false},
    {kMsgExchangeMove, "ExchangeMove", {24}, "item slot references and item moves between windows", false},
    {kMsgDeleteCharacter, "", {56}, "scenes, login and character selection", false},
    {kMsgPranName, "PranName", {36}, "amount dialog", false},
    {kMsgCreateCharacter, "", {56}, "scenes, login and character selection", false},
    {kMsgItemCode, "ItemCode", {40}, "premium shop and item-code windows", false},
    {kMsgRevive,
     "",
     {12},
     "war status panel and timed panels; combat, skills and Pran; timed action completion and window "
     "countdowns",
     false},
    {kMsgMotion,
     "Motion",
     {20},
     "in-game scene core; chat input and chat commands; combat, skills and Pran; skill learning, skill "
     "points, mount skills, actions and emotes",
     false},
    {kMsgObjectRotate, "ObjectRotate", {16}, "in-game scene core; per-frame head-up display", false},
    {kMsgEntityInfoRequest,
     "EntityInfoRequest",
     {20},
     "small requests, party target selection and the price slot",
     false},
    {kMsgObjectMode, "ToggleCharacterStateRequest", {16}, "quests, social and guild", false},
    {kMsgEventTimer, "EventTimer", {12}, "in-game scene core", false},
    {kMsgNpcChoice, "", {24}, "in-game scene core; escape chain; quests, social and guild", false},
    {kMsgOpenWindow, "OpenWindow", {16}, "items and trade", false},
    {kMsgShopPurchase, "ShopPurchase", {24}, "timed action completion and window countdowns", false},
    {kMsgRequest3014, "", {20}, "scene message box and its purposes", false},
    {kMsgRequestFrom, "RequestFrom", {16}, "scene message box and its purposes", false},
    {kMsgRequestName, "RequestName", {20}, "scene message box and its purposes", false},
    {kMsgTradeContents, "TradeContents", {240}, "amount dialog; items and trade", false},
    {kMsgTradeEnd, "TradeEnd", {16}, "in-game scene core", false},
    {kMsgTradeOffer, "TradeOffer", {368}, "personal shops", false},
    {kMsgNpcActionRequest, "NpcActionRequest", {16}, "small window routines", false},
    {kMsgRequest301B, "", {56}, "scene message box and its purposes", false},
    {kMsgRequest301C, "", {20}, "scene message box and its purposes", false},
    {kMsgUseItem,
     "UseItem",
     {24},
     "destination choice lists for item use; scene message box and its purposes; combat, skills and Pran; "
     "timed action completion and window countdowns; items and trade; scenes, login and character selection",
     false},
    {kMsgHotkeySlot,
     "HotkeySlot",
     {24},
     "dropping onto the hot-key bars; item slot references and item moves between windows; combat, skills "
     "and Pran",
     false},
    {kMsgSetMotion, "SetMotion", {20}, "combat, skills and Pran", false},
    {kMsgSpellStart, "SpellStart", {28}, "combat, skills and Pran", false},
    {kMsgPartyInvite,
     "PartyInvite",
     {32},
     "chat input and chat commands; control-event dispatch of the in-game scene; control-event routing of "
     "the later stages; quests, social and guild",
     false},
    {kMsgRequest3023, "", {16}, "scene message box and its purposes", false},
    {kMsgPartyMemberRemove, "", {16}, "quests, social and guild", false},
    {kMsgRequest3025, "", {16}, "scene message box and its purposes", false},
    {kMsgPartyGroup, "PartyGroup", {20}, "quests, social and guild", false},
    {kMsgSpellCancel, "SpellCancel", {16}, "in-game scene core", false},
    {kMsgChatFilters, "ChatFilters", {16}, "chat input and chat commands", false},
    {kMsgAction,
     "Action",
     {16},
     "battle room and battle messages; item slots, storage, money and durability; in-game scene core; skill "
     "learning, skill points, mount skills, actions and emotes; combat, skills and Pran; character flag bits "
     "and observer mode; timed action completion and window countdowns; items and trade; scenes, login and "
     "character selection; world objects and models",
     false},
    {kMsgRequest302A, "", {16}, "scene message box and its purposes", false},
    {kMsgCraftWork, "", {24}, "timed action completion and window countdowns", false},
    {kMsgRequest302C, "", {20}, "scene message box and its purposes", false},
    {kMsgOptionChange,
     "",
     {28},
     "combat, skills and Pran; timed action completion and window countdowns",
     false},
    {kMsgQuestRemoved, "QuestRemoved", {16}, "quests, social and guild", false},
    {kMsgQuestRewardChoice, "QuestRewardChoice", {20}, "scene message box and its purposes", false},
    {kMsgMergeStacks, "MergeStacks", {20}, "item slot references and item moves between windows", false},
    {kMsgSplitStack, "SplitStack", {24}, "amount dialog", false},
    {kMsgMatchingState, "MatchingState", {16}, "quests, social and guild", false},
    {kMsgTimedPrompt, "TimedPrompt", {24}, "timed action completion and window countdowns", false},
    {kMsgPartyMarks,
     "",
     {40},
     "objects entering and leaving view; in-game scene core; combat, skills and Pran",
     false},
    {kMsgTargetSelection,
     "TargetSelection",
     {20},
     "own character values and small messages; small requests, party target selection and the price slot",
     false},
    {kMsgPromptCancelled, "PromptCancelled", {16}, "combat, skills and Pran; items and trade", false},
    {kMsgMarker, "MinimapMarker", {20}, "world map memos and minimap markers", false},
    {kMsgConfirmRequest, "", {16}, "scene message box and its purposes", false},
    {kMsgRepairResult,
     "RepairResult",
     {36},
     "navigation and auto-hunting; scene message box and its purposes",
     false},
    {kMsgConfirmPrompt,
     "ConfirmPrompt",
     {48},
     "amount dialog; scene message box and its purposes; quests, social and guild",
     false},
    {kMsgRequestFrom2, "", {16}, "scene message box and its purposes", false},
    {kMsgRequest3043, "", {20}, "scene message box and its purposes", false},
    {kMsgRequest3044, "", {16}, "scene message box and its purposes", false},
    {kMsgTextIndex, "TextIndex", {32}, "scene message box and its purposes", false},
    {kMsgRequest3046, "", {16}, "scene message box and its purposes", false},
    {kMsgCloseWindow,
     "CloseWindow",
     {16},
     "control-event dispatch of the in-game scene; object movement, state and vitals; war status panel and "
     "timed panels; in-game scene core; minimap and region map; combat, skills and Pran; scene message box "
     "and its purposes; escape chain; timed action completion and window countdowns; quests, social and "
     "guild; items and trade",
     false},
    {kMsgZonePair, "ZonePair", {24}, "scene message box and its purposes", false},
    {kMsgRequest304B, "", {16}, "scene message box and its purposes", false},
    {kMsgBattleRoomChat, "BattleRoomChat", {160}, "battle-room window", false},
    {kMsgBattleRoomReady, "BattleRoomReady", {20}, "battle-room window", false},
    {kMsgBattleRoomWindow, "BattleRoomWindow", {12}, "control-event dispatch of the in-game scene", false},
    {kMsgBattleRoomFull, "BattleRoomFull", {12}, "battle-room window", false},
    {kMsgBattleProgress, "BattleProgress", {12}, "in-game scene core", false},
    {kMsgBattleRoomSlotMove, "", {12}, "scene message box and its purposes", false},
    {kMsgMatchingAccepted, "SlotSelection", {16}, "event entry, answer and observer requests", false},
    {kMsgRequest3056, "", {32}, "scenes, login and character selection", false},
    {kMsgPeriodicRequestOff,
     "PeriodicRequestOff",
     {16},
     "event entry, answer and observer requests; items and trade",
     false},
    {kMsgVerificationPrompt, "VerificationPrompt", {28}, "scene message box and its purposes", false},
    {kMsgRequest305B, "", {20}, "scenes, login and character selection", false},
    {kMsgStopEventScene,
     "StopEventScene",
     {12},
     "objects entering and leaving view; party matching messages; in-game scene core; escape chain; quests, "
     "social and guild; world objects and models",
     false},
    {kMsgEventAppearance, "", {20}, "in-game scene core", false},
    {kMsgCraftResultA, "CraftResultA", {24}, "scenes, login and character selection", false},
    {kMsgRequest3060, "", {12}, "scene message box and its purposes", false},
    {kMsgObjectTitleText, "ObjectTitleText", {16}, "scene message box and its purposes", false},
    {kMsgGaugeSkillStart,
     "EquippedKindRequest",
     {32},
     "event panels, item-kind actions and panel tooltips; in-game scene core",
     false},
    {kMsgGaugeSkillResult,
     "GaugeSkillResult",
     {16},
     "in-game scene core; server move order and return to character selection",
     false},
    {kMsgEventRequest, "", {12}, "in-game scene core", false},
    {kMsgChatInvitation, "ChatInvitation", {32}, "amount dialog", false},
    {kMsgWarInfo, "WarInfo", {12}, "in-game scene core; war server messages", false},
    {kMsgCraftResultB, "CraftResultB", {20}, "scenes, login and character selection", false},
    {kMsgPartyMatchList, "Selection", {16}, "event panels, item-kind actions and panel tooltips", false},
    {kMsgPartyMatchMembers,
     "PartyMatchMembers",
     {16},
     "event panels, item-kind actions and panel tooltips",
     false},
    {kMsgPartyMatchEntry, "", {16}, "in-game scene core", false},
    {kMsgPartyMatchSettings,
     "EventConfirm",
     {16},
     "event panels, item-kind actions and panel tooltips",
     false},
    {kMsgCancel, "", {12}, "objects entering and leaving view; in-game scene core", false},
    {kMsgJoin, "", {16}, "in-game scene core", false},
    {kMsgEventStageOpened, "", {12}, "scenes, login and character selection", false},
    {kMsgMatchOffer, "", {12}, "scenes, login and character selection", false},
    {kMsgMatchOpponent, "", {32}, "scene message box and its purposes", false},
    {kMsgRequest3096, "", {16}, "scene message box and its purposes", false},
    {kMsgAutoHuntState, "AutoHuntState", {16}, "navigation and auto-hunting", false},
    {kMsgEventRewardSlot, "EventRewardSlot", {16}, "in-game scene core", false},
    {kMsgTypeChange, "", {28}, "timed action completion and window countdowns; items and trade", false},
    {kMsgMatchEntryRefused, "MatchEntryRefused", {16}, "party match messages", false},
    {kMsgRequest309D, "", {16}, "in-game scene core", false},
    {kMsgCraftResultC, "CraftResultC", {16}, "scenes, login and character selection", false},
    {kMsgWindowResult, "", {36}, "scene message box and its purposes", false},
    {kMsgTitlePoints, "", {16}, "quests, social and guild", false},
    {kMsgActiveTitles, "", {20}, "scene message box and its purposes", false},
    {kMsgObjectMove, "Move", {32}, "combat, skills and Pran", false},
    {kMsgCast, "Cast", {48}, "combat, skills and Pran; scenes, login and character selection", false},
    {kMsgMoveItem,
     "MoveItem",
     {20},
     "in-game scene core; item slot references and item moves between windows; combat, skills and Pran; "
     "quests, social and guild; items and trade; gauge skill messages",
     false},
    {kMsgDevirInfo,
     "DevirInfoRequest",
     {16},
     "small requests, party target selection and the price slot",
     false},
    {kMsgEnterWorld, "", {32}, "scenes, login and character selection", false},
    {kMsgGiveMoveServer, "GiveMoveServer", {20}, "quests, social and guild; party match messages", false},
    {kMsgMoveServerLogin, "", {60}, "in-game scene core", false},
    {kMsgMessengerNotes, "MessengerNotes", {36}, "amount dialog", false},
    {kMsgMessengerNotesGone, "MessengerNotesGone", {12}, "quests, social and guild", false},
    {kMsgGuildLeft, "", {12}, "scene message box and its purposes", false},
    {kMsgGuildRecord, "GuildRecord", {124}, "amount dialog", false},
    {kMsgGuildNotice, "GuildNotice", {56}, "amount dialog", false},
    {kMsgGuildValues, "", {20}, "scene message box and its purposes", false},
    {kMsgChatLine, "ChatLine", {160}, "quests, social and guild", false},
    {kMsgChatRoomOpened, "ChatRoomOpened", {20}, "small window routines", false},
    {kMsgSiegeValue, "SiegeValue", {28}, "scene message box and its purposes", false},
    {kMsgSiegeBytes, "SiegeBytes", {20}, "items and trade", false},
    {kMsgRequest3C2D, "", {16}, "scene message box and its purposes", false},
    {kMsgGuildStorageClosed,
     "GuildStorageClosed",
     {12},
     "service windows opened and closed by the server; in-game scene core",
     false},
    {kMsgChatRoomClosed, "ChatRoomClosed", {16}, "quests, social and guild", false},
    {kMsgColourRecord,
     "SelectedEntry",
     {60},
     "small requests, party target selection and the price slot",
     false},
    {kMsgSwitches, "", {16}, "control-event routing of the later stages", false},
    {kMsgCashPoints,
     "CashPoints",
     {24},
     "control-event dispatch of the in-game scene; control-event routing of the later stages",
     false},
    {kMsgPanelFlag, "PanelFlag", {12}, "quests, social and guild", false},
    {kMsgRequestBox, "", {16}, "scenes, login and character selection", false},
    {kMsgNationRequest, "", {16}, "scenes, login and character selection", false},
    {kMsgAuctionMoney, "", {12}, "scene message box and its purposes", false},
    {kMsgRequest3C4B, "", {20}, "scene message box and its purposes", false},
    {kMsgRequest3C59, "", {24}, "amount dialog", false},
    {kMsgSpecialWindowMode, "", {12}, "scenes, login and character selection", false},
    {kMsgRenameCharacter, "", {32}, "scenes, login and character selection", false},
    {kMsgSpecialSkillLearned, "", {20}, "scenes, login and character selection", false},
    {kMsgSpecialSkillsReset, "", {12}, "scenes, login and character selection", false},
    {kMsgSpecialBuffRemoved, "", {16}, "scene message box and its purposes", false},
    {kMsgRequest3C69, "", {12}, "in-game scene core", false},
    {kMsgConsentRequest,
     "ConsentRequest",
     {16},
     "small messages taken by the dispatchers; scenes, login and character selection",
     false},
    {kMsgKeypadAnswer, "", {20}, "code keypad window", false},
    {kMsgMatchEntryResult, "MatchEntryResult", {24}, "event entry, answer and observer requests", false},
    {kMsgFriendRemoved, "FriendRemoved", {16}, "scene message box and its purposes", false},
    {kMsgMatchEntryOpened, "MatchEntryOpened", {20}, "event entry, answer and observer requests", false},
    {kMsgEventSchedule, "EventScheduleRequest", {32}, "small messages taken by the dispatchers", false},
    {kMsgItemRequestPrompt, "ItemRequestPrompt", {24}, "scenes, login and character selection", false},
    {kMsgRequest3C7B, "", {16}, "scene message box and its purposes", false},
    {kMsgProgress, "ProgressRequest", {16}, "war status panel and timed panels", false},
    {kMsgNotice999, "", {12}, "scene message box and its purposes", false},
    {kMsgRelicData, "RelicData", {12}, "chat Enter key, item-work window and small selectors", false},
    {kMsgChatMessage, "ChatMessage", {168}, "chat input and chat commands", false},
    {kMsgPing,
     "",
     {12},
     "server move login and server table check; scenes, login and character selection",
     false},
    {kMsgSaleSlotClosed, "SaleSlotClosed", {20}, "items and trade", false},
    {kMsgSalePageEntryGone, "SalePageEntryGone", {32}, "scene message box and its purposes", false},
    {kMsgSalePage, "SalePage", {28}, "items and trade", false},
    {kMsgOwnSaleEntryGone, "OwnSaleEntryGone", {32}, "scene message box and its purposes", false},
    {kMsgSaleList, "SaleList", {12}, "items and trade", false},
    {kMsgMailClosed, "TextPost", {584}, "combat, skills and Pran", false},
    {kMsgMailSendResult, "MailSendResult", {36}, "scene message box and its purposes", false},
    {kMsgMailList, "MailList", {12}, "small requests, party target selection and the price slot", false},
    {kMsgMailView, "MailView", {32}, "mailbox window; scene message box and its purposes", false},
    {kMsgMailAttachmentTaken, "", {32}, "scene message box and its purposes", false},
    {kMsgCodeRequest, "", {20}, "in-game scene core", false},
    {kMsgPendingAnswer, "", {16}, "in-game scene core", false},
    {kMsgItemRequest, "", {16}, "in-game scene core", false},
    {kMsgEventEntryFlags,
     "EventEntryFlags",
     {24, 32},
     "hot-key settings window, quit and web pages; control-event routing of the later stages; event entry, "
     "answer and observer requests",
     false},
    {kMsgCombine5Answer,
     "Combine5Answer",
     {24},
     "control-event dispatch of the in-game scene; item-use and combination windows; item slot references "
     "and item moves between windows; quests, social and guild; items and trade; scenes, login and character "
     "selection",
     false},
    {kMsgCombine10Answer,
     "Combine10Answer",
     {24, 28},
     "control-event dispatch of the in-game scene; item-use and combination windows; item slot references "
     "and item moves between windows; control-event routing of the later stages; hot-key settings window, "
     "quit and web pages; personal shops; quests, social and guild; items and trade; event panels, item-kind "
     "actions and panel tooltips; scenes, login and character selection",
     false},
    {kMsgPuzzle,
     "",
     {16, 20, 24},
     "hot-key settings window, quit and web pages; control-event routing of the later stages; quests, social "
     "and guild",
     false},
    {0, "", {24}, "amount dialog", true},
};
static_assert(std::size(kOutgoing) == kOutgoingMessageCount);
static_assert(std::ranges::adjacent_find(std::begin(kOutgoing), std::end(kOutgoing) - 1,
                                         [](const OutgoingMessageRow& a, const OutgoingMessageRow& b) {
                                             return a.wType >= b.wType;
                                         }) == std::end(kOutgoing) - 1,
              "one row per type, ordered by type");

std::atomic<ClientMessageConnection> g_connection{nullptr};

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kStopOnUnlisted = true;
#else
constexpr bool kStopOnUnlisted = false;
#endif

void CheckAgainstCatalogue(const void* pMsg, int nSize) {
    if (nSize < static_cast<int>(sizeof(MSG_Header))) return;  // the connection refuses it
    uint16_t type = 0;
    std::memcpy(&type, static_cast<const char*>(pMsg) + offsetof(MSG_Header, Type), sizeof(type));
    if (IsCataloguedClientMessage(type, nSize)) return;
    if constexpr (kStopOnUnlisted) {
        std::fprintf(stderr, "client message 0x%04X of %d bytes is not in the catalogue\n", type, nSize);
        std::abort();
    }
    static std::bitset<65536> logged;
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    if (logged.test(type)) return;
    logged.set(type);
    WriteLog("client message 0x%04X of %d bytes is not in the catalogue\n", type, nSize);
}

bool HasSize(const OutgoingMessageRow& row, int nSize) {
    return std::any_of(std::begin(row.wSizes), std::end(row.wSizes),
                       [nSize](uint16_t size) { return size != 0 && size == nSize; });
}

}  // namespace

std::span<const OutgoingMessageRow> OutgoingMessages() {
    return kOutgoing;
}

const OutgoingMessageRow* FindOutgoingMessage(uint16_t wType) {
    const auto* end = std::end(kOutgoing) - 1;  // the stored-type row has no type
    const auto* row = std::lower_bound(std::begin(kOutgoing), end, wType,
                                       [](const OutgoingMessageRow& r, uint16_t t) { return r.wType < t; });
    return row != end && row->wType == wType ? row : nullptr;
}

bool IsCataloguedClientMessage(uint16_t wType, int nSize) {
    const OutgoingMessageRow* row = FindOutgoingMessage(wType);
    if (row != nullptr && HasSize(*row, nSize)) return true;
    const OutgoingMessageRow& stored = kOutgoing[kOutgoingMessageCount - 1];
    return std::find(std::begin(kStoredTypePurposes), std::end(kStoredTypePurposes), wType) !=
               std::end(kStoredTypePurposes) &&
           HasSize(stored, nSize);
}

void SetClientMessageConnection(ClientMessageConnection pfnConnection) {
    g_connection.store(pfnConnection);
}

int SendClientMessage(void* pMsg, int nSize) {
    const ClientMessageConnection connection = g_connection.load();
    if (connection == nullptr || pMsg == nullptr) return 0;
    CheckAgainstCatalogue(pMsg, nSize);
    return connection(static_cast<char*>(pMsg), nSize);
}
