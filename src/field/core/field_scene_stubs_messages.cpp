// Stubs of the in-game message handlers until their areas are built: each takes its message and
// changes nothing (the handlers whose answer the chain reads answer 1, "taken"). The chain that
// calls them is built (field_scene_dispatch.cpp); each area replaces its handlers here with the
// real ones.
#include "field/core/field_scene.h"

void JFieldSceneAB::OnPacketPlayEventScene(char*) {}
void JFieldSceneAB::OnPacketPartyEffectStart(char*) {}
void JFieldSceneAB::OnPacketPartyEffectEnd(char*) {}
void JFieldSceneAB::OnPacketStopEventScene(char*) {}
void JFieldSceneAB::OnPacketStepTrackStart(char*) {}
void JFieldSceneAB::OnPacketStepTrackStep(char*) {}
void JFieldSceneAB::OnPacketStepTrackReset(char*) {}
void JFieldSceneAB::OnPacketEventSweep(char*) {}
void JFieldSceneAB::OnPacketEventStage(char*) {}
void JFieldSceneAB::OnPacketEventValue(char*) {}
void JFieldSceneAB::OnPacketEventMarker(char*) {}
void JFieldSceneAB::OnPacketEventCounter(char*) {}
void JFieldSceneAB::OnPacketEventStageOpened(char*) {}
void JFieldSceneB::OnPacketEventGroundEffect(char*) {}
void JFieldSceneB::OnPacketEventGauge(char*) {}
int JFieldSceneB::OnPacketEventStatus(char*) {
    return 1;
}
void JFieldSceneB::OnPacketEventItem(char*) {}
void JFieldSceneB::OnPacketEventScoreValue(char*) {}
void JFieldSceneB::OnPacketEventBoost(char*) {}
void JFieldSceneB::OnPacketEventPanelReset(char*) {}
void JFieldSceneB::OnPacketEventScorePair(char*) {}
void JFieldSceneB::OnPacketEventBonus(char*) {}
int JFieldSceneB::OnPacketEventMode(char*) {
    return 1;
}
void JFieldSceneB::OnPacketZoneEventFlag(char*) {}
void JFieldSceneB::OnPacketEventPhaseBar(char*) {}
void JFieldSceneB::OnPacketEventSecondBonus(char*) {}
int JFieldSceneB::OnPacketEventBurst(char*) {
    return 1;
}
int JFieldSceneB::OnPacketEventValue2(char*) {
    return 1;
}
void JFieldSceneB::OnPacketEventAnnounce(char*) {}
void JFieldSceneB::OnPacketEventValues(char*) {}
void JFieldSceneB::OnPacketEventTimer(char*) {}
void JFieldSceneB::OnPacketEventAppearance(char*) {}
void JFieldSceneB::OnPacketEventRewardSlot(char*) {}
void JFieldSceneB::OnPacketGaugeSkillLevel(char*) {}
void JFieldSceneB::OnPacketGaugeSkillStart(char*) {}
void JFieldSceneB::OnPacketGaugeSkillResult(char*) {}
int JFieldSceneB::OnPacketEventRoundStart(char*) {
    return 1;
}
void JFieldSceneB::OnPacketEventRoundTimer(char*) {}
void JFieldSceneB::OnPacketEventObjects(char*) {}
void JFieldSceneB::OnPacketEventEnd(char*) {}
void JFieldScene::OnPacketRoundWindowReset(char*) {}
void JFieldScene::OnPacketValue(char*) {}
void JFieldScene::OnPacketIndex(char*) {}
void JFieldScene::OnPacketRoundCleared(char*) {}
void JFieldScene::OnPacketPartyTargetMarks(char*) {}
