// What the message handlers share: a message read into its record, and what they do to the
// in-game interface's controls, each a no-op for a control the layout lacks or of another kind.
// Private to the handlers' files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/fmod_manager.h"
#include "base/log.h"
#include "base/login_state.h"
#include "base/msg_header.h"
#include "field/core/field_scene.h"
#include "ui/scontrol.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace field_controls {

// The record of a message at the head of the zeroed receive copy (at least 20000 bytes).
template <typename Message>
Message ReadMessage(const char* pMsg) {
    Message msg;
    std::memcpy(&msg, pMsg, sizeof(msg));
    return msg;
}

// Whether a message reaches the end of the last field its handler reads (`nEnd` bytes from its
// start): a shorter one would turn the zeros past its end into values, and is ignored and traced.
inline bool Reaches(const MSG_Header& header, size_t nEnd) {
    if (header.Size >= nEnd) return true;
    DebugTrace("message 0x%04X of %u bytes is shorter than its %zu\n", header.Type, header.Size, nEnd);
    return false;
}

// The character of an id in view: the own character by the own id, none for id 0.
inline JHuman* InView(JFieldSceneAB& scene, int nId) {
    if (nId == 0) return nullptr;
    return nId == OwnCharacterId ? scene.m_pMyHuman : scene.FindHumanById(nId);
}

inline SControl* Find(JFieldSceneAB& scene, int nId) {
    return scene.ControlById(nId);
}
inline void Show(SControl* pControl, bool bShown) {
    if (pControl != nullptr) pControl->Show(bShown ? 1 : 0);
}
inline bool Shown(const SControl* pControl) {
    return pControl != nullptr && pControl->m_bVisible != 0;
}
inline void SetText(SControl* pControl, const char* szText) {
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetText(szText);
}
inline void SetTextColour(SControl* pControl, uint32_t dwColour) {
    if (auto* text = dynamic_cast<SText*>(pControl)) text->SetColor(dwColour);
}
inline void SetFrame(SControl* pControl, int nFrame) {
    if (auto* panel = dynamic_cast<SPanel*>(pControl)) panel->SetFrame(nFrame);
}

// A gauge's width for points of a maximum at `nFull` for the whole, in 64 bits since the server's
// points can be any: 0 for a maximum of 0 or less, never below 0 or past the full width.
inline int16_t GaugeWidth(int32_t nPoints, int32_t nMax, int nFull) {
    if (nMax <= 0) return 0;
    return static_cast<int16_t>(std::clamp<int64_t>(int64_t{nPoints} * nFull / nMax, 0, nFull));
}

// The head-up display's hit-point gauge (8501, 127 x 11 when full) and mana gauge (8502, 135 x 7)
// sized for the own character's points.
inline void SizeOwnGauges(JFieldSceneAB& scene, int32_t nHP, int32_t nMaxHP, int32_t nMP, int32_t nMaxMP) {
    constexpr int kHpGauge = 8501, kMpGauge = 8502;
    if (SControl* gauge = Find(scene, kHpGauge)) gauge->SetSize(GaugeWidth(nHP, nMaxHP, 127), 11);
    if (SControl* gauge = Find(scene, kMpGauge)) gauge->SetSize(GaugeWidth(nMP, nMaxMP, 135), 7);
}

// An effect definition started on the terrain at (x, z).
inline void PlayEffectOnGround(JFieldSceneAB& scene, int nEffect, float x, float z) {
    EffectPlacement placement{};
    placement.dwEffect = static_cast<uint32_t>(nEffect);
    placement.x = x;
    placement.z = z;
    placement.fHeight = scene.GetHeight(x, z, nullptr, 1, -1);
    scene.PlayEffectAt(placement);
}

// A sound of the sound list played two-dimensionally (not placed in the world).
inline void PlayFlatSound(int nSound) {
    if (g_pFModManager != nullptr)
        g_pFModManager->PlaySound(nSound, 0, kFlatSoundCoordinate, kFlatSoundCoordinate,
                                  kFlatSoundCoordinate);
}

// A text rising from above the character (100 pixels of a 600-line screen higher), when a floating
// text is free: colour, start delay and duration in ms, movement 130, and its scale.
void FloatText(JFieldSceneAB& scene, const JHuman& human, const char* szText, uint32_t dwColour,
               DWORD dwDelay, DWORD dwDuration, float fScale = 1.0f);

}  // namespace field_controls
