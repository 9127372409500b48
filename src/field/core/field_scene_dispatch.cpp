// The in-game scene's dispatch chain. A received message meets eight links in a fixed order; a
// link that answers exactly 1 has taken it and the chain stops, any other answer hands it on. Each
// type is taken by one link; what no link takes is dropped without a trace. The links decide by the
// header's type alone and never by the size: a handler that needs a size checks it itself.
#include <cstring>

#include "field/core/field_scene.h"
#include "frame/edition.h"
#include "frame/game_clock.h"
#include "frame/login_state.h"
#include "frame/msg_header.h"
#include "frame/veyl_app.h"
#include "frame/world_entry.h"
#include "navigation/auto_hunting.h"

namespace {

// The edition switch under which the timed question 0x1090 is shown (editions 1 and 3).
constexpr int kSwitchTimedQuestion = 8;
constexpr uint16_t kMsgSkillPresets = 0x1032;

uint16_t PacketType(const char* pMsg) {
    uint16_t type = 0;
    std::memcpy(&type, pMsg + offsetof(MSG_Header, Type), sizeof(type));
    return type;
}

}  // namespace

int JFieldScene::OnPacket(int nType, char* pMsg) {
    if (JFieldSceneB::OnPacket(nType, pMsg) == 1) return 1;
    if (m_pAutoHunting != nullptr && m_pAutoHunting->OnPacket(nType, pMsg) == 1) return 1;
    if (pMsg == nullptr) return 0;
    switch (PacketType(pMsg)) {
        case 0x1001:
            OnPacketRemoveObject(pMsg);
            return 1;
        case 0x1002:
            OnPacketObjectAction(pMsg);
            return 1;
        case 0x1003:
            OnPacketObjectHpMp(pMsg);
            return 1;
        case 0x1007:
            OnPacketLearnedSkills(pMsg);
            return 1;
        case 0x1008:
            OnPacketCharacterPoints(pMsg);
            return 1;
        case 0x1009:
            OnPacketExpLevel(pMsg);
            return 1;
        case 0x100A:
            OnPacketCharacterAttributes(pMsg);
            return 1;
        case 0x100B:
            OnPacketObjectBuffs(pMsg);
            return 1;
        case 0x100C:
            OnPacketPartyMemberState(pMsg);
            return 1;
        case 0x100D:
            OnPacketObjectStance(pMsg);
            return 1;
        case 0x100E:
            OnPacketNpcTalk(pMsg);
            return 1;
        case 0x100F:
            OnPacketNpcTalkEnd(pMsg);
            return 1;
        case 0x1010:
            OnPacketDialogueCleared(pMsg);
            return 1;
        case 0x1011:
            OnPacketDialogueOpen(pMsg);
            return 1;
        case 0x1012:
            OnPacketDialogueChoice(pMsg);
            return 1;
        case 0x1015:
            OnPacketPlaySound(pMsg);
            return 1;
        case 0x101B:
            OnPacketExpGoldGain(pMsg);
            return 1;
        case 0x101C:
            OnPacketObjectStateByte(pMsg);
            return 1;
        case 0x101D:
            OnPacketPartyMemberValue(pMsg);
            return 1;
        case 0x1021:
            OnPacketNationStandings(pMsg);
            return 1;
        case 0x1022:
            OnPacketZoneValues(pMsg);
            return 1;
        case 0x1023:
            OnPacketInteractionReset(pMsg);
            return 1;
        case 0x1025:
            OnPacketGuildMemberAdded(pMsg);
            return 1;
        case 0x1027:
            OnPacketObjectValues(pMsg);
            return 1;
        case 0x1028:
            OnPacketCurNationInfo(pMsg);
            return 1;
        case 0x102A:
            OnPacketOwnValues(pMsg);
            return 1;
        case 0x102B:
            OnPacketEquipDurability(pMsg);
            return 1;
        case 0x102C:
            OnPacketCooldownBlock(pMsg);
            return 1;
        case 0x1030:
            OnPacketObjectGuildName(pMsg);
            return 1;
        case 0x1031:
            OnPacketAreaEffectSwitch(pMsg);
            return 1;
        case 0x1052:
            OnPacketTimedState(pMsg);
            return 1;
        case 0x1053:
            OnPacketExpGained(pMsg);
            return 1;
        case 0x1054:
            OnPacketSpecialBuffApplied(pMsg);
            return 1;
        case 0x1060:
            OnPacketRandomBoard(pMsg);
            return 1;
        case 0x106B:
            OnPacketExtractEvent(pMsg);
            return 1;
        case 0x106D:
            OnPacketExchangeAnnouncement(pMsg);
            return 1;
        case 0x106E:
            OnPacketObjectBuffsShort(pMsg);
            return 1;
        case 0x106F:
            OnPacketObjectBuffsMini(pMsg);
            return 1;
        case 0x1070:
            OnPacketObjectBuffsSmall(pMsg);
            return 1;
        case 0x10AF:
            OnPacketPopup(pMsg);
            return 1;
        case 0x10B0:
            OnPacketSkillCooldown(pMsg);
            return 1;
        case 0x1801:
            OnPacketBackToCharacterSelect(pMsg);
            return 1;
        case 0x1811:
            OnPacketAllianceSummary(pMsg);
            return 1;
        case 0x181A:
            OnPacketRankingLists(pMsg);
            return 1;
        case 0x1832:
            OnPacketGuildNoticeText(pMsg);
            return 1;
        case 0x1836:
            OnPacketNationGovernment(pMsg);
            return 1;
        case 0x1838:
            OnPacketSiegeRecord(pMsg);
            return 1;
        case 0x1853:
            OnPacketAllDevirInfo(pMsg);
            return 1;
        case 0x1854:
            OnPacketGuildSecondValue(pMsg);
            return 1;
        case 0x1865:
            OnPacketGuildInfo(pMsg);
            return 1;
        case 0x1866:
            OnPacketSpecialPoints(pMsg);
            return 1;
        case 0x1869:
            OnPacketGuildMemberLogin(pMsg);
            return 1;
        case 0x186A:
            OnPacketGuildMemberLogout(pMsg);
            return 1;
        case 0x187C:
            OnPacketGuildPopup(pMsg);
            return 1;
        case 0x187F:
            OnPacketGuildMemberList(pMsg);
            return 1;
        case 0x1C18:
            OnPacketGuildFunds(pMsg);
            return 1;
        case 0x1C1E:
            OnPacketGuildMemberRank(pMsg);
            return 1;
        case 0x1C23:
            OnPacketGuildMemberPoints(pMsg);
            return 1;
        case 0x1C58:
            OnPacketGuildStorageList(pMsg);
            return 1;
        case 0x1C5E:
            OnPacketSpecialTotal(pMsg);
            return 1;
        case 0x1C67:
            OnPacketQuestFinished(pMsg);
            return 1;
        case 0x1C68:
            OnPacketQuestNotice(pMsg);
            return 1;
        case 0x2033:
            OnPacketItemWindowTimer(pMsg);
            return 1;
        case 0x3004:
            OnPacketMotion(pMsg);
            return 1;
        case 0x3005:
            OnPacketObjectRotate(pMsg);
            return 1;
        case 0x3007:
            OnPacketObjectMode(pMsg);
            return 1;
        case 0x3010:
            OnPacketOpenWindow(pMsg);
            return 1;
        case 0x3012:
            OnPacketMoney(pMsg);
            return 1;
        case 0x3015:
            OnPacketRequestFrom(pMsg);
            return 1;
        case 0x3016:
            OnPacketRequestName(pMsg);
            return 1;
        case 0x3017:
            OnPacketTradeContents(pMsg);
            return 1;
        case 0x3018:
            OnPacketTradeEnd(pMsg);
            return 1;
        case 0x3019:
            OnPacketTradeOffer(pMsg);
            return 1;
        case 0x301E:
            OnPacketHotkeySlot(pMsg);
            return 1;
        case 0x301F:
            OnPacketSetMotion(pMsg);
            return 1;
        case 0x3020:
            OnPacketSpellStart(pMsg);
            return 1;
        case 0x3021:
            OnPacketBodyShape(pMsg);
            return 1;
        case 0x3022:
            OnPacketPartyInvite(pMsg);
            return 1;
        case 0x3026:
            OnPacketPartyGroup(pMsg);
            return 1;
        case 0x3027:
            OnPacketSpellCancel(pMsg);
            return 1;
        case 0x302E:
            OnPacketResult(pMsg);
            return 1;
        case 0x302F:
            OnPacketQuestRemoved(pMsg);
            return 1;
        case 0x3030:
            OnPacketQuestRewardChoice(pMsg);
            return 1;
        case 0x3031:
            OnPacketQuestUpdate(pMsg);
            return 1;
        case 0x3036:
            OnPacketTimedPrompt(pMsg);
            return 1;
        case 0x3038:
            OnPacketPartyTargetMarks(pMsg);
            return 1;
        case 0x3039:
            OnPacketTargetSelection(pMsg);
            return 1;
        case 0x303A:
            OnPacketPromptCancelled(pMsg);
            return 1;
        case 0x303B:
            OnPacketMarker(pMsg);
            return 1;
        case 0x303C:
            OnPacketConfirmRequest(pMsg);
            return 1;
        case 0x303D:
            OnPacketPagedList(pMsg);
            return 1;
        case 0x3040:
            OnPacketRepairResult(pMsg);
            return 1;
        case 0x3041:
            OnPacketConfirmPrompt(pMsg);
            return 1;
        case 0x3042:
            OnPacketRequestFrom2(pMsg);
            return 1;
        case 0x3048:
            OnPacketCloseWindow(pMsg);
            return 1;
        case 0x3049:
            OnPacketSpawnObject(pMsg);
            return 1;
        case 0x305E:
            OnPacketSpawnObjectShort(pMsg);
            return 1;
        case 0x305F:
            OnPacketCraftResultA(pMsg);
            return 1;
        case 0x308C:
            OnPacketCraftResultB(pMsg);
            return 1;
        case 0x30A0:
            OnPacketCraftResultC(pMsg);
            return 1;
        case 0x30A4:
            OnPacketWindowResult(pMsg);
            return 1;
        case 0x30A5:
            OnPacketTitlePoints(pMsg);
            return 1;
        case 0x30A6:
            OnPacketActiveTitles(pMsg);
            return 1;
        case 0x30BF:
            OnPacketObjectMove(pMsg);
            return 1;
        case 0x30C0:
            OnPacketCast(pMsg);
            return 1;
        case 0x340F:  // taken and ignored
            return 1;
        case 0x3852:
            OnPacketDevirInfo(pMsg);
            return 1;
        case 0x3C0E:
            OnPacketItemSlot(pMsg);
            return 1;
        case 0x3C10:
            OnPacketGuildStorageOpened(pMsg);
            return 1;
        case 0x3C12:
            OnPacketMessengerNotes(pMsg);
            return 1;
        case 0x3C14:
            OnPacketMessengerNotesGone(pMsg);
            return 1;
        case 0x3C1B:
            OnPacketGuildMemberNotice(pMsg);
            return 1;
        case 0x3C1C:
            OnPacketGuildLeft(pMsg);
            return 1;
        case 0x3C1D:
            OnPacketGuildMemberLevel(pMsg);
            return 1;
        case 0x3C1F:
            OnPacketGuildMemberByte1(pMsg);
            return 1;
        case 0x3C20:
            OnPacketGuildRecord(pMsg);
            return 1;
        case 0x3C21:
            OnPacketGuildNotice(pMsg);
            return 1;
        case 0x3C22:
            OnPacketGuildValues(pMsg);
            return 1;
        case 0x3C2B:
            OnPacketSiegeValue(pMsg);
            return 1;
        case 0x3C2C:
            OnPacketSiegeBytes(pMsg);
            return 1;
        case 0x3C2E:
            OnPacketGuildLeft(pMsg);
            return 1;
        case 0x3C2F:
            OnPacketGuildStorageClosed(pMsg);
            return 1;
        case 0x3C31:
            OnPacketColourRecord(pMsg);
            return 1;
        case 0x3C5B:
            OnPacketSpecialWindowMode(pMsg);
            return 1;
        case 0x3C5F:
            OnPacketSpecialSkillLearned(pMsg);
            return 1;
        case 0x3C60:
            OnPacketSpecialSkillsReset(pMsg);
            return 1;
        case 0x3C62:
            OnPacketSpecialBuffRemoved(pMsg);
            return 1;
        case 0x3C6F:
            OnPacketChatMessageEx(pMsg);
            return 1;
        case 0x3C7A:
            OnPacketItemRequestPrompt(pMsg);
            return 1;
        case 0x3C7C:
            OnPacketProgress(pMsg);
            return 1;
        case 0x3C7D:
            OnPacketEventReset(pMsg);
            return 1;
        case 0x3C7E:
            OnPacketNotice999(pMsg);
            return 1;
        case 0x3C81:
            OnPacketEventPhase(pMsg);
            return 1;
        case 0x3C86:
            OnPacketChatMessage(pMsg);
            return 1;
        case 0x3F2E:
            OnPacketEventEntryFlags(pMsg);
            return 1;
        case 0x3F2F:
            OnCombine5Answer(pMsg);
            return 1;
        case 0x3F33:
            OnCombine10Answer(pMsg);
            return 1;
        default:
            OnPacketMore(nType, pMsg);
            return 1;
    }
}

// Eight of its types are handled and still handed on (answer 0); 0x1098 and 0x1099 answer what
// their handler answers.
int JFieldSceneB::OnPacket(int nType, char* pMsg) {
    if (pMsg == nullptr) return 0;
    switch (PacketType(pMsg)) {
        case 0x082F:
            OnPacketZoneCheck(pMsg);
            return 1;
        case 0x107C:
            OnPacketGaugeSkillLevel(pMsg);
            return 1;
        case 0x107F:
            OnPacketPartyMatchRemoved(pMsg);
            return 1;
        case 0x108D:
            OnPacketCharacterInfo(pMsg);
            return 1;
        case 0x108E:
            OnPacketCharacterBag(pMsg);
            return 1;
        case 0x1090:
            if (EditionSwitches[kSwitchTimedQuestion] != 0) OnPacketTimedQuestion(pMsg);
            return 1;
        case 0x1098:
            return OnPacketTableNotice(pMsg);
        case 0x1099:
            return OnPacketPartyMatchState(pMsg);
        case 0x109A:
            OnPacketScorePair4250(pMsg);
            return 1;
        case 0x109B:
            OnPacketScorePair4251(pMsg);
            return 1;
        case 0x109C:
            OnPacketMatchIcon(pMsg);
            return 1;
        case 0x109D:
            OnPacketEventAFlag(pMsg);
            return 1;
        case 0x109E:
            OnPacketInspectCharacter(pMsg);
            return 0;
        case 0x109F:
            OnPacketEventNotice(pMsg);
            return 0;
        case 0x10A0:
            OnPacketMatchMode(pMsg);
            return 0;
        case 0x10A1:
            OnPacketInspectedPran(pMsg);
            return 0;
        case 0x10A2:
            OnPacketMatchStart(pMsg);
            return 0;
        case 0x10A3:
            OnPacketArrange(pMsg);
            return 0;
        case 0x10A5:
            OnPacketPanelSwitch(pMsg);
            return 0;
        case 0x10AA:
            OnPacketMatchState(pMsg);
            return 1;
        case 0x10AB:
            OnPacketScorePair4267(pMsg);
            return 1;
        case 0x10AC:
            OnPacketScorePair4268(pMsg);
            return 1;
        case 0x10AD:
            OnPacketMatchModeAnnounce(pMsg);
            return 1;
        case 0x10AE:
            OnPacketMatchEntryAccepted(pMsg);
            return 1;
        case 0x3062:
            OnPacketGaugeSkillStart(pMsg);
            return 1;
        case 0x3063:
            OnPacketGaugeSkillResult(pMsg);
            return 1;
        case 0x308D:
            OnPacketPartyMatchList(pMsg);
            return 1;
        case 0x308E:
            OnPacketPartyMatchMembers(pMsg);
            return 1;
        case 0x308F:
            OnPacketPartyMatchEntry(pMsg);
            return 1;
        case 0x3090:
            OnPacketPartyMatchSettings(pMsg);
            return 1;
        case 0x3094:
            OnPacketMatchOffer(pMsg);
            return 1;
        case 0x3095:
            OnPacketMatchOpponent(pMsg);
            return 0;
        case 0x309C:
            OnPacketMatchEntryRefused(pMsg);
            return 1;
        case 0x3C71:
            OnPacketMatchEntryResult(pMsg);
            return 1;
        case 0x3C75:
            OnPacketMatchEntryOpened(pMsg);
            return 1;
        default:
            break;
    }
    if (JFieldSceneAB::OnPacket(nType, pMsg) == 1) return 1;
    return OnPacketDefault(nType, pMsg) == 1 ? 1 : 0;
}

// The skill presets are applied here and the message still goes to the scene base.
int JFieldSceneAB::OnPacket(int nType, char* pMsg) {
    if (pMsg == nullptr) return 0;
    if (PacketType(pMsg) == kMsgSkillPresets) OnPacketSkillPresets(pMsg);
    return JScene::OnPacket(nType, pMsg) == 1 ? 1 : 0;
}

int JFieldSceneB::OnPacketDefault(int, char* pMsg) {
    if (pMsg == nullptr) return 0;
    switch (PacketType(pMsg)) {
        case 0x1063:
            OnPacketEventGroundEffect(pMsg);
            return 1;
        case 0x1064:
            OnPacketEventGauge(pMsg);
            return 1;
        case 0x1065:
            return OnPacketEventRoundStart(pMsg);
        case 0x1066:
            return OnPacketEventStatus(pMsg);
        case 0x1067:
            OnPacketEventItem(pMsg);
            return 1;
        case 0x1068:
            OnPacketEventScoreValue(pMsg);
            return 1;
        case 0x1069:
            OnPacketEventBoost(pMsg);
            return 1;
        case 0x106A:
            OnPacketEventPanelReset(pMsg);
            return 1;
        case 0x106C:
            OnPacketEventScorePair(pMsg);
            return 1;
        case 0x1071:
            OnPacketEventBonus(pMsg);
            return 1;
        case 0x1072:
            return OnPacketEventMode(pMsg);
        case 0x1073:
            OnPacketEventRoundTimer(pMsg);
            return 1;
        case 0x1074:
            OnPacketEventObjects(pMsg);
            return 1;
        case 0x1075:
            OnPacketZoneEventFlag(pMsg);
            return 1;
        case 0x1076:
            OnPacketEventPhaseBar(pMsg);
            return 1;
        case 0x1077:
            OnPacketEventEnd(pMsg);
            return 1;
        case 0x1078:
            OnPacketEventSecondBonus(pMsg);
            return 1;
        case 0x1079:
            return OnPacketEventBurst(pMsg);
        case 0x107A:
            return OnPacketEventValue2(pMsg);
        case 0x107B:
            OnPacketEventAnnounce(pMsg);
            return 1;
        case 0x2027:
            OnPacketEventValues(pMsg);
            return 1;
        case 0x3008:
            OnPacketEventTimer(pMsg);
            return 1;
        case 0x305D:
            OnPacketEventAppearance(pMsg);
            return 1;
        case 0x3098:
            OnPacketEventRewardSlot(pMsg);
            return 1;
        default:
            return 0;
    }
}

int JFieldScene::OnPacketMore(int nType, char* pMsg) {
    if (pMsg == nullptr) return 0;
    switch (PacketType(pMsg)) {
        case 0x0870:
            OnPacketFriendAdded(pMsg);
            return 1;
        case 0x1006:
            OnPacketNpcMenu(pMsg);
            return 1;
        case 0x1016:
            OnPacketPranSlotValue(pMsg);
            return 1;
        case 0x1017:
            OnPacketItemUseEffect(pMsg);
            return 1;
        case 0x1018:
            OnPacketPranVitals(pMsg);
            return 1;
        case 0x1019:
            OnPacketMatchingWindow(pMsg);
            return 1;
        case 0x101A:
            OnPacketPranSkillState(pMsg);
            return 1;
        case 0x101F:
            OnPacketPranPortraits(pMsg);
            return 1;
        case 0x1024:
            OnPacketSkillRestrictionOff(pMsg);
            return 1;
        case 0x1033:
            OnPacketChatChannelOff(pMsg);
            return 1;
        case 0x1034:
            OnPacketObjectTitle(pMsg);
            return 1;
        case 0x1035:
            OnPacketGuildByte(pMsg);
            return 1;
        case 0x1036:
            OnPacketSlotList(pMsg);
            return 1;
        case 0x1037:
            OnPacketStorageList(pMsg);
            return 1;
        case 0x1038:
            OnPacketCashShopList(pMsg);
            return 1;
        case 0x1039:
            OnPacketCounterText(pMsg);
            return 1;
        case 0x103A:
            OnPacketBattleRoomList(pMsg);
            return 1;
        case 0x103B:
            OnPacketBattleRoomJoined(pMsg);
            return 1;
        case 0x103C:
            OnPacketBattleRoomCreated(pMsg);
            return 1;
        case 0x103D:
            OnPacketBattleRoomSlot(pMsg);
            return 1;
        case 0x103E:
            OnPacketBattleRoomLeft(pMsg);
            return 1;
        case 0x103F:
            OnPacketBattleRoomSlotClear(pMsg);
            return 1;
        case 0x1040:
            OnPacketBattleRoomInfo(pMsg);
            return 1;
        case 0x1041:
            OnPacketBattleRoomOwnSlot(pMsg);
            return 1;
        case 0x1042:
            OnPacketBattleStart(pMsg);
            return 1;
        case 0x1043:
            OnPacketBattleTimer(pMsg);
            return 1;
        case 0x1044:
            OnPacketBattleMemberValue(pMsg);
            return 1;
        case 0x1045:
            OnPacketMatchingGroup(pMsg);
            return 1;
        case 0x1046:
            OnPacketBattleRoomListClear(pMsg);
            return 1;
        case 0x1047:
            OnPacketBattleRoomMaster(pMsg);
            return 1;
        case 0x1048:
            OnPacketClassChange(pMsg);
            return 1;
        case 0x1049:
            OnPacketSpeedLimit(pMsg);
            return 1;
        case 0x104C:
            OnPacketSpecialCooldown(pMsg);
            return 1;
        case 0x104D:
            OnPacketCountdown(pMsg);
            return 1;
        case 0x104E:
            OnPacketBattleStatus(pMsg);
            return 1;
        case 0x104F:
            OnPacketStateIcon(pMsg);
            return 1;
        case 0x1050:
            OnPacketCharacterMoveServerLogin(pMsg);
            return 1;
        case 0x105B:
            OnPacketVehicle(pMsg);
            return 1;
        case 0x105C:
            OnPacketSpecialObjectGone(pMsg);
            return 1;
        case 0x105E:
            OnPacketTerritoryOwners(pMsg);
            return 1;
        case 0x1062:
            OnPacketPranStep(pMsg);
            return 1;
        case 0x1083:
            OnPacketWarGauges(pMsg);
            return 1;
        case 0x1084:
            OnPacketWarState(pMsg);
            return 1;
        case 0x1085:
            OnPacketWarMode(pMsg);
            return 1;
        case 0x108F:
            OnPacketRoulette(pMsg);
            return 1;
        case 0x1091:
            OnPacketWarPercent(pMsg);
            return 1;
        case 0x10A4:
            OnPacketServerTableCheckSum(pMsg);
            return 1;
        case 0x10A6:
            OnPacketRoundWindowReset(pMsg);
            return 1;
        case 0x10A7:
            OnPacketValue(pMsg);
            return 1;
        case 0x10A8:
            OnPacketIndex(pMsg);
            return 1;
        case 0x10A9:
            OnPacketRoundCleared(pMsg);
            return 1;
        case 0x1807:
            OnPacketPranRecord(pMsg);
            return 1;
        case 0x1828:
            OnPacketChatRoomMemberJoined(pMsg);
            return 1;
        case 0x1829:
            OnPacketChatRoomMemberLeft(pMsg);
            return 1;
        case 0x1837:
            OnPacketAllianceName(pMsg);
            return 1;
        case 0x1839:
            OnPacketTerritoryUpgrades(pMsg);
            return 1;
        case 0x183D:
            OnPacketLeaderNames(pMsg);
            return 1;
        case 0x1840:
            OnPacketWarCountdown(pMsg);
            return 1;
        case 0x1848:
            OnPacketAuctionSearch(pMsg);
            return 1;
        case 0x184C:
            OnPacketServiceRecord(pMsg);
            return 1;
        case 0x1857:
            OnPacketRelicList(pMsg);
            return 1;
        case 0x185A:
            OnPacketRates(pMsg);
            return 1;
        case 0x1867:
            OnPacketAllianceInfo(pMsg);
            return 1;
        case 0x186B:
            OnPacketPranStage(pMsg);
            return 1;
        case 0x186F:
            OnPacketFriendLogin(pMsg);
            return 1;
        case 0x1871:
            OnPacketFriendLogout(pMsg);
            return 1;
        case 0x1875:
            OnPacketFriendInfo(pMsg);
            return 1;
        case 0x1C41:
            OnPacketAuctionRefresh(pMsg);
            return 1;
        case 0x1C56:
            OnPacketRelicMaterials(pMsg);
            return 1;
        case 0x1E6D:
            OnPacketNationCleared(pMsg);
            return 1;
        case 0x2028:
            OnPacketBattleTeams(pMsg);
            return 1;
        case 0x2029:
            OnPacketBattleMembers(pMsg);
            return 1;
        case 0x2401:
            OnPacketNotice2349(pMsg);
            return 1;
        case 0x2473:  // taken and ignored
            return 1;
        case 0x2F02:
            OnPacketPranName(pMsg);
            return 1;
        case 0x3034:
            OnPacketMatchingState(pMsg);
            return 1;
        case 0x304A:
            OnPacketZonePair(pMsg);
            return 1;
        case 0x304C:  // taken and ignored
            return 1;
        case 0x304D:
            OnPacketBattleRoomChat(pMsg);
            return 1;
        case 0x304E:
            OnPacketBattleRoomReady(pMsg);
            return 1;
        case 0x304F:
            OnPacketBattleRoomWindow(pMsg);
            return 1;
        case 0x3050:  // taken and ignored
            return 1;
        case 0x3051:
            OnPacketBattleRoomFull(pMsg);
            return 1;
        case 0x3052:
            OnPacketBattleResult(pMsg);
            return 1;
        case 0x3053:
            OnPacketBattleProgress(pMsg);
            return 1;
        case 0x3054:
            OnPacketBattleRoomSlotMove(pMsg);
            return 1;
        case 0x3055:
            OnPacketMatchingAccepted(pMsg);
            return 1;
        case 0x3057:
            OnPacketPremiumValues(pMsg);
            return 1;
        case 0x3058:
            OnPacketNoticeGuard(pMsg);
            return 1;
        case 0x3059:
            OnPacketPeriodicRequestOff(pMsg);
            return 1;
        case 0x305A:
            OnPacketVerificationPrompt(pMsg);
            return 1;
        case 0x3072:
            OnPacketChatInvitation(pMsg);
            return 1;
        case 0x308B:
            OnPacketWarInfo(pMsg);
            return 1;
        case 0x30A2:
            OnPacketTimeLimits(pMsg);
            return 1;
        case 0x3C05:
            OnPacketGiveMoveServer(pMsg);
            return 1;
        case 0x3C26:
            OnPacketChatLine(pMsg);
            return 1;
        case 0x3C27:
            OnPacketChatRoomOpened(pMsg);
            return 1;
        case 0x3C30:
            OnPacketChatRoomClosed(pMsg);
            return 1;
        case 0x3C33:
            OnPacketSwitches(pMsg);
            return 1;
        case 0x3C34:
            OnPacketCashPoints(pMsg);
            return 1;
        case 0x3C35:
            OnPacketPanelFlag(pMsg);
            return 1;
        case 0x3C3B:
            OnPacketRequestBox(pMsg);
            return 1;
        case 0x3C3E:
            OnPacketNationRequest(pMsg);
            return 1;
        case 0x3C44:
            OnPacketAuctionMoney(pMsg);
            return 1;
        case 0x3C47:
            OnPacketAuctionSlot(pMsg);
            return 1;
        case 0x3C4B:  // taken and ignored
            return 1;
        case 0x3C55:
            OnPacketGuildStorageContents(pMsg);
            return 1;
        case 0x3C74:
            OnPacketFriendRemoved(pMsg);
            return 1;
        case 0x3C79:
            OnPacketEventSchedule(pMsg);
            return 1;
        case 0x3C83:
            OnPacketRelicData(pMsg);
            return 1;
        case 0x3CBE:
            OnPacketPing(pMsg);
            return 1;
        case 0x3CD5:
            OnPacketAuctionList(pMsg);
            return 1;
        case 0x3F15:
            OnPacketMailClosed(pMsg);
            return 1;
        case 0x3F16:
            OnPacketMailSendResult(pMsg);
            return 1;
        case 0x3F17:
            OnPacketMailList(pMsg);
            return 1;
        case 0x3F18:
            OnPacketMailView(pMsg);
            return 1;
        case 0x3F19:
            OnPacketMailDeleted(pMsg);
            return 1;
        case 0x3F1A:
            OnPacketMailAttachmentTaken(pMsg);
            return 1;
        case 0x3F1B:
            OnPacketMailCount(pMsg);
            return 1;
        case 0x308D:  // taken earlier by JFieldSceneB::OnPacket; never reaches here
            return 1;
        default:
            return JFieldSceneAB::OnPacketMore(nType, pMsg);
    }
}

int JFieldSceneAB::OnPacketMore(int, char* pMsg) {
    if (pMsg == nullptr) return 0;
    switch (PacketType(pMsg)) {
        case 0x1055:
            OnPacketPlayEventScene(pMsg);
            return 1;
        case 0x1056:
            OnPacketPartyEffectStart(pMsg);
            return 1;
        case 0x1057:
            OnPacketPartyEffectEnd(pMsg);
            return 1;
        case 0x107D:
            OnPacketTitleGained(pMsg);
            return 1;
        case 0x107E:
            OnPacketCharacterValue(pMsg);
            return 1;
        case 0x1080:
            OnPacketStepTrackStart(pMsg);
            return 1;
        case 0x1081:
            OnPacketStepTrackStep(pMsg);
            return 1;
        case 0x1082:
            OnPacketStepTrackReset(pMsg);
            return 1;
        case 0x1086:
            OnPacketTitleFlags(pMsg);
            return 1;
        case 0x1093:
            OnPacketEventSweep(pMsg);
            return 1;
        case 0x1094:
            OnPacketEventStage(pMsg);
            return 1;
        case 0x1095:
            OnPacketEventValue(pMsg);
            return 1;
        case 0x1096:
            OnPacketEventMarker(pMsg);
            return 1;
        case 0x1097:
            OnPacketEventCounter(pMsg);
            return 1;
        case 0x305C:
            OnPacketStopEventScene(pMsg);
            return 1;
        case 0x3061:
            OnPacketObjectTitleText(pMsg);
            return 1;
        case 0x3093:
            OnPacketEventStageOpened(pMsg);
            return 1;
        case 0x3C6A:
            OnPacketConsentRequest(pMsg);
            return 1;
        case 0x3F0B:
            OnPacketSaleSlotClosed(pMsg);
            return 1;
        case 0x3F0C:
            OnPacketSalePageEntryGone(pMsg);
            return 1;
        case 0x3F0D:
            OnPacketSalePage(pMsg);
            return 1;
        case 0x3F10:
            OnPacketOwnSaleEntryGone(pMsg);
            return 1;
        case 0x3F11:
            OnPacketSaleList(pMsg);
            return 1;
        case 0x3F34:
            OnPuzzleState(pMsg);
            return 1;
        default:
            return 0;
    }
}

// ---- the ping ----

void JFieldSceneAB::SendPing() {
    MSG_Header ping{};
    ping.Size = sizeof(ping);
    ping.SenderId = OwnCharacterId;
    ping.Type = kMsgPing;
    m_dwPingSendTime = GameTime();
    if (g_pApp != nullptr) g_pApp->SendPacket(reinterpret_cast<char*>(&ping), sizeof(ping));
}

// A reply without an outstanding ping changes nothing. The round trip is read as a signed
// difference of the wrapping game clock, so a clock set back gives a negative one (allowance 0).
void JFieldScene::OnPacketPing(char*) {
    if (m_dwPingSendTime == 0) return;
    SetPingRoundTrip(static_cast<int32_t>(GameTime() - m_dwPingSendTime));
    m_dwPingSendTime = 0;
}
