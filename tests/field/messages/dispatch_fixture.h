// The in-game scene with every message handler recording its calls, and an auto-hunting object
// that records what reaches it, on the scene manager of the scene tests.
#pragma once

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/msg_header.h"
#include "field/core/field_core_fixture.h"
#include "field/core/field_scene.h"
#include "frame/edition_start.h"
#include "navigation/auto_hunting.h"

namespace field_messages_test {

// Every handler the chain calls, with the class that declares it.
#define RECORDED_HANDLERS                                 \
    RECORD(JFieldScene, OnPacketMotion)                   \
    RECORD(JFieldSceneAB, OnPacketPlayEventScene)         \
    RECORD(JFieldSceneAB, OnPacketPartyEffectStart)       \
    RECORD(JFieldSceneAB, OnPacketPartyEffectEnd)         \
    RECORD(JFieldSceneAB, OnPacketStopEventScene)         \
    RECORD(JFieldSceneAB, OnPacketStepTrackStart)         \
    RECORD(JFieldSceneAB, OnPacketStepTrackStep)          \
    RECORD(JFieldSceneAB, OnPacketStepTrackReset)         \
    RECORD(JFieldSceneAB, OnPacketEventSweep)             \
    RECORD(JFieldSceneAB, OnPacketEventStage)             \
    RECORD(JFieldSceneAB, OnPacketEventValue)             \
    RECORD(JFieldSceneAB, OnPacketEventMarker)            \
    RECORD(JFieldSceneAB, OnPacketEventCounter)           \
    RECORD(JFieldSceneAB, OnPacketEventStageOpened)       \
    RECORD(JFieldSceneAB, OnPacketTitlePoints)            \
    RECORD(JFieldSceneAB, OnPacketActiveTitles)           \
    RECORD(JFieldSceneAB, OnPuzzleState)                  \
    RECORD(JFieldSceneAB, OnPacketSaleSlotClosed)         \
    RECORD(JFieldSceneAB, OnPacketSalePageEntryGone)      \
    RECORD(JFieldSceneAB, OnPacketSalePage)               \
    RECORD(JFieldSceneAB, OnPacketOwnSaleEntryGone)       \
    RECORD(JFieldSceneAB, OnPacketSaleList)               \
    RECORD(JFieldSceneAB, OnPacketConsentRequest)         \
    RECORD(JFieldSceneAB, OnPacketSkillPresets)           \
    RECORD(JFieldSceneAB, OnPacketTitleGained)            \
    RECORD(JFieldSceneAB, OnPacketCharacterValue)         \
    RECORD(JFieldSceneAB, OnPacketTitleFlags)             \
    RECORD(JFieldSceneAB, OnPacketObjectTitleText)        \
    RECORD(JFieldSceneB, OnCharacterInfo)                 \
    RECORD(JFieldSceneB, OnCharacterBag)                  \
    RECORD(JFieldSceneB, OnInspectCharacter)              \
    RECORD(JFieldSceneB, OnInspectedPran)                 \
    RECORD(JFieldSceneB, OnPacketEventGroundEffect)       \
    RECORD(JFieldSceneB, OnPacketEventGauge)              \
    RECORD_INT(JFieldSceneB, OnPacketEventStatus)         \
    RECORD(JFieldSceneB, OnPacketEventItem)               \
    RECORD(JFieldSceneB, OnPacketEventScoreValue)         \
    RECORD(JFieldSceneB, OnPacketEventBoost)              \
    RECORD(JFieldSceneB, OnPacketEventPanelReset)         \
    RECORD(JFieldSceneB, OnPacketEventScorePair)          \
    RECORD(JFieldSceneB, OnPacketEventBonus)              \
    RECORD_INT(JFieldSceneB, OnPacketEventMode)           \
    RECORD(JFieldSceneB, OnPacketZoneEventFlag)           \
    RECORD(JFieldSceneB, OnPacketEventPhaseBar)           \
    RECORD(JFieldSceneB, OnPacketEventSecondBonus)        \
    RECORD_INT(JFieldSceneB, OnPacketEventBurst)          \
    RECORD_INT(JFieldSceneB, OnPacketEventValue2)         \
    RECORD(JFieldSceneB, OnPacketEventAnnounce)           \
    RECORD(JFieldSceneB, OnPacketEventValues)             \
    RECORD(JFieldSceneB, OnPacketEventTimer)              \
    RECORD(JFieldSceneB, OnPacketEventAppearance)         \
    RECORD(JFieldSceneB, OnPacketEventRewardSlot)         \
    RECORD(JFieldSceneB, OnPacketGaugeSkillLevel)         \
    RECORD(JFieldSceneB, OnPacketGaugeSkillStart)         \
    RECORD(JFieldSceneB, OnPacketGaugeSkillResult)        \
    RECORD(JFieldSceneB, OnPacketZoneCheck)               \
    RECORD(JFieldSceneB, OnPacketPartyMatchRemoved)       \
    RECORD_INT(JFieldSceneB, OnPacketPartyMatchState)     \
    RECORD(JFieldSceneB, OnPacketMatchIcon)               \
    RECORD(JFieldSceneB, OnPacketMatchMode)               \
    RECORD(JFieldSceneB, OnPacketMatchStart)              \
    RECORD(JFieldSceneB, OnPacketMatchState)              \
    RECORD(JFieldSceneB, OnPacketMatchModeAnnounce)       \
    RECORD(JFieldSceneB, OnPacketMatchEntryAccepted)      \
    RECORD(JFieldSceneB, OnPacketPartyMatchList)          \
    RECORD(JFieldSceneB, OnPacketPartyMatchMembers)       \
    RECORD(JFieldSceneB, OnPacketPartyMatchEntry)         \
    RECORD(JFieldSceneB, OnPacketPartyMatchSettings)      \
    RECORD(JFieldSceneB, OnPacketMatchOffer)              \
    RECORD(JFieldSceneB, OnPacketMatchOpponent)           \
    RECORD(JFieldSceneB, OnPacketMatchEntryRefused)       \
    RECORD(JFieldSceneB, OnPacketMatchEntryResult)        \
    RECORD(JFieldSceneB, OnPacketMatchEntryOpened)        \
    RECORD(JFieldSceneB, OnPacketItemRequestPrompt)       \
    RECORD(JFieldSceneB, OnPacketTimedQuestion)           \
    RECORD_INT(JFieldSceneB, OnPacketTableNotice)         \
    RECORD(JFieldSceneB, OnPacketScorePair4250)           \
    RECORD(JFieldSceneB, OnPacketScorePair4251)           \
    RECORD(JFieldSceneB, OnPacketEventAFlag)              \
    RECORD(JFieldSceneB, OnPacketEventNotice)             \
    RECORD(JFieldSceneB, OnPacketArrange)                 \
    RECORD(JFieldSceneB, OnPacketPanelSwitch)             \
    RECORD(JFieldSceneB, OnPacketScorePair4267)           \
    RECORD(JFieldSceneB, OnPacketScorePair4268)           \
    RECORD_INT(JFieldSceneB, OnPacketEventRoundStart)     \
    RECORD(JFieldSceneB, OnPacketEventRoundTimer)         \
    RECORD(JFieldSceneB, OnPacketEventObjects)            \
    RECORD(JFieldSceneB, OnPacketEventEnd)                \
    RECORD(JFieldScene, OnPacketObjectAction)             \
    RECORD(JFieldScene, OnPacketBattleRoomListClear)      \
    RECORD(JFieldScene, OnPacketCountdown)                \
    RECORD(JFieldScene, OnPacketBattleStatus)             \
    RECORD(JFieldScene, OnPacketBattleMembers)            \
    RECORD(JFieldScene, OnPacketBattleProgress)           \
    RECORD(JFieldScene, OnPacketAuctionRefresh)           \
    RECORD(JFieldScene, OnPacketAuctionMoney)             \
    RECORD(JFieldScene, OnPacketAuctionSlot)              \
    RECORD(JFieldScene, OnPacketAuctionList)              \
    RECORD(JFieldScene, OnPacketBattleRoomLeft)           \
    RECORD(JFieldScene, OnPacketBattleStart)              \
    RECORD(JFieldScene, OnPacketBattleRoomMaster)         \
    RECORD(JFieldScene, OnPacketBattleTeams)              \
    RECORD(JFieldScene, OnPacketBattleRoomChat)           \
    RECORD(JFieldScene, OnPacketBattleRoomReady)          \
    RECORD(JFieldScene, OnPacketBattleRoomFull)           \
    RECORD(JFieldScene, OnPacketBattleResult)             \
    RECORD(JFieldScene, OnPacketBattleRoomSlotMove)       \
    RECORD(JFieldScene, OnPacketBattleRoomList)           \
    RECORD(JFieldScene, OnPacketBattleRoomJoined)         \
    RECORD(JFieldScene, OnPacketBattleRoomCreated)        \
    RECORD(JFieldScene, OnPacketBattleRoomSlot)           \
    RECORD(JFieldScene, OnPacketBattleRoomSlotClear)      \
    RECORD(JFieldScene, OnPacketBattleRoomInfo)           \
    RECORD(JFieldScene, OnPacketBattleRoomOwnSlot)        \
    RECORD(JFieldScene, OnPacketBattleTimer)              \
    RECORD(JFieldScene, OnPacketBattleMemberValue)        \
    RECORD(JFieldScene, OnPacketObjectBuffs)              \
    RECORD(JFieldScene, OnPacketObjectBuffsShort)         \
    RECORD(JFieldScene, OnPacketObjectBuffsMini)          \
    RECORD(JFieldScene, OnPacketObjectBuffsSmall)         \
    RECORD(JFieldScene, OnPacketChatMessageEx)            \
    RECORD(JFieldScene, OnPacketChatMessage)              \
    RECORD(JFieldScene, OnPacketSlotList)                 \
    RECORD(JFieldScene, OnPacketRandomBoard)              \
    RECORD(JFieldScene, OnPacketRoulette)                 \
    RECORD(JFieldScene, OnPacketRelicList)                \
    RECORD(JFieldScene, OnPacketCraftResultA)             \
    RECORD(JFieldScene, OnPacketCraftResultB)             \
    RECORD(JFieldScene, OnPacketCraftResultC)             \
    RECORD(JFieldScene, OnPacketWindowResult)             \
    RECORD(JFieldScene, OnPacketRelicData)                \
    RECORD(JFieldScene, OnPacketRoundWindowReset)         \
    RECORD(JFieldScene, OnPacketValue)                    \
    RECORD(JFieldScene, OnPacketIndex)                    \
    RECORD(JFieldScene, OnPacketRoundCleared)             \
    RECORD(JFieldScene, OnPacketFriendAdded)              \
    RECORD(JFieldScene, OnPacketChatRoomMemberJoined)     \
    RECORD(JFieldScene, OnPacketChatRoomMemberLeft)       \
    RECORD(JFieldScene, OnPacketFriendLogin)              \
    RECORD(JFieldScene, OnPacketFriendLogout)             \
    RECORD(JFieldScene, OnPacketFriendInfo)               \
    RECORD(JFieldScene, OnPacketChatInvitation)           \
    RECORD(JFieldScene, OnPacketMessengerNotes)           \
    RECORD(JFieldScene, OnPacketMessengerNotesGone)       \
    RECORD(JFieldScene, OnPacketChatLine)                 \
    RECORD(JFieldScene, OnPacketChatRoomOpened)           \
    RECORD(JFieldScene, OnPacketChatRoomClosed)           \
    RECORD(JFieldScene, OnPacketFriendRemoved)            \
    RECORD(JFieldScene, OnPacketItemWindowTimer)          \
    RECORD(JFieldScene, OnPacketGuildNoticeText)          \
    RECORD(JFieldScene, OnPacketGuildSecondValue)         \
    RECORD(JFieldScene, OnPacketGuildInfo)                \
    RECORD(JFieldScene, OnPacketGuildMemberLogin)         \
    RECORD(JFieldScene, OnPacketGuildMemberLogout)        \
    RECORD(JFieldScene, OnPacketGuildPopup)               \
    RECORD(JFieldScene, OnPacketGuildMemberList)          \
    RECORD(JFieldScene, OnPacketGuildFunds)               \
    RECORD(JFieldScene, OnPacketGuildMemberPoints)        \
    RECORD(JFieldScene, OnPacketGuildStorageList)         \
    RECORD(JFieldScene, OnPacketGuildStorageOpened)       \
    RECORD(JFieldScene, OnPacketGuildMemberNotice)        \
    RECORD(JFieldScene, OnPacketGuildLeft)                \
    RECORD(JFieldScene, OnPacketGuildMemberLevel)         \
    RECORD(JFieldScene, OnPacketGuildRecord)              \
    RECORD(JFieldScene, OnPacketGuildNotice)              \
    RECORD(JFieldScene, OnPacketGuildValues)              \
    RECORD(JFieldScene, OnPacketGuildStorageClosed)       \
    RECORD(JFieldScene, OnPacketGuildStorageContents)     \
    RECORD(JFieldScene, OnPacketGuildMemberAdded)         \
    RECORD(JFieldScene, OnPacketExpGained)                \
    RECORD(JFieldScene, OnPacketAllianceSummary)          \
    RECORD(JFieldScene, OnPacketLeaderNames)              \
    RECORD(JFieldScene, OnPacketAllDevirInfo)             \
    RECORD(JFieldScene, OnPacketRelicMaterials)           \
    RECORD(JFieldScene, OnPacketQuestNotice)              \
    RECORD(JFieldScene, OnPacketTradeOffer)               \
    RECORD(JFieldScene, OnPacketPartyMemberState)         \
    RECORD(JFieldScene, OnPacketPranSkillState)           \
    RECORD(JFieldScene, OnPacketPartyMemberValue)         \
    RECORD(JFieldScene, OnPacketHotkeySlot)               \
    RECORD(JFieldScene, OnPacketPartyInvite)              \
    RECORD(JFieldScene, OnPacketPartyGroup)               \
    RECORD(JFieldScene, OnPacketEquipDurability)          \
    RECORD(JFieldScene, OnPacketStorageList)              \
    RECORD(JFieldScene, OnPacketMoney)                    \
    RECORD(JFieldScene, OnPacketTradeContents)            \
    RECORD(JFieldScene, OnPacketTradeEnd)                 \
    RECORD(JFieldScene, OnPacketRepairResult)             \
    RECORD(JFieldScene, OnPacketItemSlot)                 \
    RECORD(JFieldScene, OnCombine5Answer)                 \
    RECORD(JFieldScene, OnCombine10Answer)                \
    RECORD(JFieldScene, OnPacketMailClosed)               \
    RECORD(JFieldScene, OnPacketMailSendResult)           \
    RECORD(JFieldScene, OnPacketMailList)                 \
    RECORD(JFieldScene, OnPacketMailView)                 \
    RECORD(JFieldScene, OnPacketMailDeleted)              \
    RECORD(JFieldScene, OnPacketMailAttachmentTaken)      \
    RECORD(JFieldScene, OnPacketMailCount)                \
    RECORD(JFieldScene, OnPacketNpcTalkEnd)               \
    RECORD(JFieldScene, OnPacketDialogueCleared)          \
    RECORD(JFieldScene, OnPacketDialogueOpen)             \
    RECORD(JFieldScene, OnPacketDialogueChoice)           \
    RECORD(JFieldScene, OnPacketNationGovernment)         \
    RECORD(JFieldScene, OnPacketAllianceName)             \
    RECORD(JFieldScene, OnPacketRates)                    \
    RECORD(JFieldScene, OnPacketAllianceInfo)             \
    RECORD(JFieldScene, OnPacketCashPoints)               \
    RECORD(JFieldScene, OnPacketNationStandings)          \
    RECORD(JFieldScene, OnPacketCurNationInfo)            \
    RECORD(JFieldScene, OnPacketTerritoryOwners)          \
    RECORD(JFieldScene, OnPacketRankingLists)             \
    RECORD(JFieldScene, OnPacketSiegeRecord)              \
    RECORD(JFieldScene, OnPacketTerritoryUpgrades)        \
    RECORD(JFieldScene, OnPacketWarCountdown)             \
    RECORD(JFieldScene, OnPacketNationCleared)            \
    RECORD(JFieldScene, OnPacketDevirInfo)                \
    RECORD(JFieldScene, OnPacketSiegeValue)               \
    RECORD(JFieldScene, OnPacketSiegeBytes)               \
    RECORD(JFieldScene, OnPacketColourRecord)             \
    RECORD(JFieldScene, OnPacketSwitches)                 \
    RECORD(JFieldScene, OnPacketPanelFlag)                \
    RECORD(JFieldScene, OnPacketNationRequest)            \
    RECORD(JFieldScene, OnPacketEventSchedule)            \
    RECORD(JFieldScene, OnPacketObjectRotate)             \
    RECORD(JFieldScene, OnPacketSetMotion)                \
    RECORD(JFieldScene, OnPacketCast)                     \
    RECORD(JFieldScene, OnPacketObjectHpMp)               \
    RECORD(JFieldScene, OnPacketObjectStance)             \
    RECORD(JFieldScene, OnPacketItemUseEffect)            \
    RECORD(JFieldScene, OnPacketObjectGuildName)          \
    RECORD(JFieldScene, OnPacketSpecialCooldown)          \
    RECORD(JFieldScene, OnPacketStateIcon)                \
    RECORD(JFieldScene, OnPacketObjectMode)               \
    RECORD(JFieldScene, OnPacketObjectMove)               \
    RECORD(JFieldScene, OnPacketRemoveObject)             \
    RECORD(JFieldScene, OnPacketObjectStateByte)          \
    RECORD(JFieldScene, OnPacketObjectValues)             \
    RECORD(JFieldScene, OnPacketObjectTitle)              \
    RECORD(JFieldScene, OnPacketSpecialObjectGone)        \
    RECORD(JFieldScene, OnPacketSpawnObject)              \
    RECORD(JFieldScene, OnPacketSpawnObjectShort)         \
    RECORD(JFieldScene, OnPacketExpGoldGain)              \
    RECORD(JFieldScene, OnPacketInteractionReset)         \
    RECORD(JFieldScene, OnPacketOwnValues)                \
    RECORD(JFieldScene, OnPacketCooldownBlock)            \
    RECORD(JFieldScene, OnPacketAreaEffectSwitch)         \
    RECORD(JFieldScene, OnPacketClassChange)              \
    RECORD(JFieldScene, OnPacketServiceRecord)            \
    RECORD(JFieldScene, OnPacketTargetSelection)          \
    RECORD(JFieldScene, OnPacketMarker)                   \
    RECORD(JFieldScene, OnPacketLearnedSkills)            \
    RECORD(JFieldScene, OnPacketCharacterPoints)          \
    RECORD(JFieldScene, OnPacketExpLevel)                 \
    RECORD(JFieldScene, OnPacketCharacterAttributes)      \
    RECORD(JFieldScene, OnPacketPranRecord)               \
    RECORD(JFieldScene, OnPacketMatchingWindow)           \
    RECORD(JFieldScene, OnPacketMatchingGroup)            \
    RECORD(JFieldScene, OnPacketMatchingState)            \
    RECORD(JFieldScene, OnPacketMatchingAccepted)         \
    RECORD(JFieldScene, OnPacketNotice2349)               \
    RECORD(JFieldScene, OnPacketRequestName)              \
    RECORD(JFieldScene, OnPacketTimedPrompt)              \
    RECORD(JFieldScene, OnPacketPromptCancelled)          \
    RECORD(JFieldScene, OnPacketConfirmPrompt)            \
    RECORD(JFieldScene, OnPacketNotice999)                \
    RECORD(JFieldScene, OnPacketQuestFinished)            \
    RECORD(JFieldScene, OnPacketQuestRemoved)             \
    RECORD(JFieldScene, OnPacketQuestUpdate)              \
    RECORD(JFieldScene, OnPacketPartyTargetMarks)         \
    RECORD(JFieldScene, OnPacketPlaySound)                \
    RECORD(JFieldScene, OnPacketPopup)                    \
    RECORD(JFieldScene, OnPacketRequestFrom)              \
    RECORD(JFieldScene, OnPacketResult)                   \
    RECORD(JFieldScene, OnPacketConfirmRequest)           \
    RECORD(JFieldScene, OnPacketRequestFrom2)             \
    RECORD(JFieldScene, OnPacketProgress)                 \
    RECORD(JFieldScene, OnPacketCharacterMoveServerLogin) \
    RECORD(JFieldScene, OnPacketServerTableCheckSum)      \
    RECORD(JFieldScene, OnPacketBackToCharacterSelect)    \
    RECORD(JFieldScene, OnPacketGiveMoveServer)           \
    RECORD(JFieldScene, OnPacketNpcMenu)                  \
    RECORD(JFieldScene, OnPacketNpcTalk)                  \
    RECORD(JFieldScene, OnPacketOpenWindow)               \
    RECORD(JFieldScene, OnPacketCloseWindow)              \
    RECORD(JFieldScene, OnPacketPranSlotValue)            \
    RECORD(JFieldScene, OnPacketPranVitals)               \
    RECORD(JFieldScene, OnPacketPranPortraits)            \
    RECORD(JFieldScene, OnPacketGuildByte)                \
    RECORD(JFieldScene, OnPacketCashShopList)             \
    RECORD(JFieldScene, OnPacketCounterText)              \
    RECORD(JFieldScene, OnPacketPranStep)                 \
    RECORD(JFieldScene, OnPacketAuctionSearch)            \
    RECORD(JFieldScene, OnPacketPranStage)                \
    RECORD(JFieldScene, OnPacketGuildMemberRank)          \
    RECORD(JFieldScene, OnPacketBodyShape)                \
    RECORD(JFieldScene, OnPacketPagedList)                \
    RECORD(JFieldScene, OnPacketZonePair)                 \
    RECORD(JFieldScene, OnPacketGuildMemberByte1)         \
    RECORD(JFieldScene, OnPacketRequestBox)               \
    RECORD(JFieldScene, OnPacketEventEntryFlags)          \
    RECORD(JFieldScene, OnPacketSkillRestrictionOff)      \
    RECORD(JFieldScene, OnPacketChatChannelOff)           \
    RECORD(JFieldScene, OnPacketExtractEvent)             \
    RECORD(JFieldScene, OnPacketExchangeAnnouncement)     \
    RECORD(JFieldScene, OnPacketPranName)                 \
    RECORD(JFieldScene, OnPacketBattleRoomWindow)         \
    RECORD(JFieldScene, OnPacketPeriodicRequestOff)       \
    RECORD(JFieldScene, OnPacketVerificationPrompt)       \
    RECORD(JFieldScene, OnPacketSpecialBuffApplied)       \
    RECORD(JFieldScene, OnPacketSpecialPoints)            \
    RECORD(JFieldScene, OnPacketSpecialTotal)             \
    RECORD(JFieldScene, OnPacketSpecialWindowMode)        \
    RECORD(JFieldScene, OnPacketSpecialSkillLearned)      \
    RECORD(JFieldScene, OnPacketSpecialSkillsReset)       \
    RECORD(JFieldScene, OnPacketSpecialBuffRemoved)       \
    RECORD(JFieldScene, OnPacketSkillCooldown)            \
    RECORD(JFieldScene, OnPacketSpellStart)               \
    RECORD(JFieldScene, OnPacketSpellCancel)              \
    RECORD(JFieldScene, OnPacketZoneValues)               \
    RECORD(JFieldScene, OnPacketSpeedLimit)               \
    RECORD(JFieldScene, OnPacketTimedState)               \
    RECORD(JFieldScene, OnPacketVehicle)                  \
    RECORD(JFieldScene, OnPacketQuestRewardChoice)        \
    RECORD(JFieldScene, OnPacketPremiumValues)            \
    RECORD(JFieldScene, OnPacketNoticeGuard)              \
    RECORD(JFieldScene, OnPacketTimeLimits)               \
    RECORD(JFieldScene, OnPacketEventReset)               \
    RECORD(JFieldScene, OnPacketEventPhase)               \
    RECORD(JFieldScene, OnPacketWarGauges)                \
    RECORD(JFieldScene, OnPacketWarState)                 \
    RECORD(JFieldScene, OnPacketWarMode)                  \
    RECORD(JFieldScene, OnPacketWarPercent)               \
    RECORD(JFieldScene, OnPacketWarInfo)

// The field scene with the listed handlers replaced by ones that write down their name. The real
// dispatch chain still chooses which handler to call, but the chosen one reads no message and
// changes no game state, so a test can send a bare header and look at ran. Because the names are
// appended, ran also shows the order when one message reaches several handlers. A handler that is
// not in the list keeps its real body and leaves no entry.
class RecordingWorld : public JFieldScene {
public:
// Adjacent string literals join, so RECORD(JFieldScene, OnPacketMotion) records
// "JFieldScene::OnPacketMotion". The override keyword makes the compiler refuse a listed name that
// is not a virtual method with this signature. The class is used only as text, so a wrong class in
// the list still compiles and shows up as a wrong string in ran.
#define RECORD(cls, name)               \
    void name(char*) override {         \
        ran.push_back(#cls "::" #name); \
    }
// For the handlers that return an int. The value is read from answer at the time of the call, so a
// test can change it between two messages; the same answer serves all handlers of this kind. A
// handler must be listed with the macro that fits its return type, since an override with another
// one does not compile.
#define RECORD_INT(cls, name)           \
    int name(char*) override {          \
        ran.push_back(#cls "::" #name); \
        return answer;                  \
    }
    // Expands to one override per entry of the list. RECORD and RECORD_INT must be defined by this
    // point, as the list itself only names them. They are undefined right after, while the list
    // stays defined, so a file that includes this one can give the two macros another meaning and
    // expand the list again, for example into a table of names.
    RECORDED_HANDLERS
#undef RECORD
#undef RECORD_INT

    std::vector<std::string> ran;
    // What the handlers whose answer the chain reads answer.
    int answer = 1;
};

// Records each type offered to it, then takes what the object takes.
class RecordingHunting : public AutoHunting {
public:
    // The scene is handed straight to the base, which does the real work; the recorder adds
    // nothing but its two records.
    explicit RecordingHunting(JFieldSceneAB* pScene) : AutoHunting(pScene) {}
    // Unlike the recording scene, this one lets the real code run: the base decides whether it
    // takes the message, and its answer goes back unchanged, so the chain behaves as it would with
    // a plain AutoHunting object.
    int OnPacket(int nType, char* pMsg) override {
        // Recorded before the base sees the message, so a type that the object turns down is
        // listed as well. That tells a message that was offered and refused from one that did not
        // get here.
        offered.push_back(nType);
        const int taken = AutoHunting::OnPacket(nType, pMsg);
        // Counts a 0x3097 message only if the base answered 1. A refused one is found in offered
        // but leaves states as it was.
        if (taken == 1 && nType == 0x3097) ++states;
        return taken;
    }
    // The types in the order they were offered, with repeats kept.
    std::vector<int> offered;
    // How many 0x3097 messages the base took.
    int states = 0;
};

// The usual course of a test is UseEdition, if the edition matters, then EnterRecording, then
// Dispatch, and last a look at the world's ran. GiveHunting comes after EnterRecording, because it
// needs the world to put the object into. The message goes through the object manager's own
// DispatchPacket and not straight to the scene, so the road to the scene is tested too.
class DispatchTest : public field_core_test::FieldCoreTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since it prepares the app that the helpers below use.
        FieldCoreTest::SetUp();
        buffer.fill(0);
    }
    // The switches and the edition number are globals and outlive the fixture. Without this reset,
    // an edition chosen in one test would still hold in the next test of the same process, and the
    // result would depend on the order in which they run.
    void TearDown() override {
        std::memset(EditionSwitches, 0, sizeof(EditionSwitches));
        g_nEdition = 0;
        // The base's part comes last, the reverse of SetUp.
        FieldCoreTest::TearDown();
    }
    // The edition's switches as start-up sets them.
    void UseEdition(int edition) {
        // Cleared first, so that a second call in one test starts from the same state as the first
        // and no switch of the former edition stays set.
        std::memset(EditionSwitches, 0, sizeof(EditionSwitches));
        // The number must be in place before InitEdition runs on the next line.
        g_nEdition = edition;
        // A failed ASSERT leaves just this helper, and the test that called it goes on. A test
        // that cannot do without the edition can ask HasFatalFailure() after the call. The macro
        // is also the reason why the helper has to return void.
        ASSERT_EQ(InitEdition(), 1);
    }
    // Puts the recording scene in place of the field scene and leaves the other states to the base
    // fixture, so changing to another state still gives the scene that the base makes for it.
    JScene* MakeScene(int state) override {
        if (state != kSceneField) return FieldCoreTest::MakeScene(state);
        return new RecordingWorld;
    }
    // Switches the app to the field state and returns the scene that this made current. The
    // reference is good as long as that scene lives, so a test that changes the state again must
    // not go on using it.
    RecordingWorld& EnterRecording() {
        app.m_pObjectManager->SetCurrentState(kSceneField, 0, 0);
        // The cast relies on MakeScene having supplied the scene and on the change having taken
        // place by the time SetCurrentState returns. Its result is not checked, so a class derived
        // from this fixture that overrides MakeScene must still give a RecordingWorld for the
        // field state.
        return *dynamic_cast<RecordingWorld*>(g_pCurrentScene.load());
    }
    // Swaps the world's auto-hunting object for a recording one and returns it. The world holds
    // the object through a plain pointer, so the old one has to be deleted here or it would leak.
    // A second call on the same world deletes the recorder from the first, and the earlier
    // reference must not be used after that.
    RecordingHunting& GiveHunting(RecordingWorld& world) {
        // The new object is made with the world it will belong to, so its base works on the same
        // scene whose messages it is offered.
        auto* hunting = new RecordingHunting(&world);
        delete world.m_pAutoHunting;
        world.m_pAutoHunting = hunting;
        return *hunting;
    }
    // A message of the type as the message road hands it on: a zeroed 20000-byte copy, `size`
    // bytes of which arrived.
    char* Message(uint16_t type, uint16_t size = sizeof(MSG_Header)) {
        // Wipes the whole buffer and not just the header, so nothing that a test wrote behind an
        // earlier header can be read as part of this message.
        buffer.fill(0);
        MSG_Header header{};
        // Size is just the number the header claims. Nothing is cut or filled to match it, so a
        // test can claim a shorter or a longer message and still pass a full, zeroed buffer. By
        // default the message is a header with no body.
        header.Size = size;
        header.Type = type;
        // Copied as bytes, because the buffer is an array of char and need not be aligned for a
        // header.
        std::memcpy(buffer.data(), &header, sizeof(header));
        // The pointer leads into the fixture's one buffer, so the next call of Message or Dispatch
        // overwrites what it points to. Two messages cannot be held side by side.
        return buffer.data();
    }
    // Sends a message whose body is all zeros and returns the manager's answer. It builds the
    // message anew, so a body written through an earlier Message() would be wiped. To send one
    // with content, call Message, write behind the header through the pointer, and pass that
    // pointer to DispatchPacket.
    int Dispatch(uint16_t type, uint16_t size = sizeof(MSG_Header)) {
        // The type goes in twice, as the argument and inside the header, and both come from the
        // same parameter, so they cannot disagree.
        return app.m_pObjectManager->DispatchPacket(type, Message(type, size));
    }

    // As large as the largest message, so a handler that reads at a fixed offset beyond the
    // claimed size finds zeros there and stays within the array. Being a member, it lives as long
    // as the test, and so do the pointers handed out by Message.
    std::array<char, MAX_MESSAGE_SIZE> buffer{};
};

}  // namespace field_messages_test
