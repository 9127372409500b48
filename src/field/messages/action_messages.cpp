// The result of an attack or skill (0x1002): the server may delay it until the cast animation
// lands the hit, so the timed queue of the scene takes it first; what the queue does not take is
// applied at once. The message is taken at any size: the queue and the application read it as a
// zeroed 280-byte record.
#include "field/core/field_scene.h"

void JFieldScene::OnPacketObjectAction(char* pMsg) {
    if (QueueActionResult(pMsg) == 1) return;
    ApplyActionResult(pMsg, 0);
}
