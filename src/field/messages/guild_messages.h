// What the guild, notice, special skill, nation and government handlers share: a table text used
// as a format and announced (notice panel, 3000 ms) or added as a grey system row, a nation's name
// and the guild member of an id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/strdef_table.h"
#include "data/text_format.h"
#include "field/core/field_scene.h"
#include "ui/smessage_panel.h"

namespace community_messages {

inline constexpr size_t kLineSize = kStrDefLength + 64;

inline void Announce(JFieldSceneAB& scene, const char* szText) {
    if (scene.m_pNoticePanel != nullptr) scene.m_pNoticePanel->ShowNotice(szText, 0, 0, 3000);
}

// Text n of the string table formatted with the arguments, announced.
template <typename... Args>
void AnnounceText(JFieldSceneAB& scene, int nText, Args... args) {
    char line[kLineSize];
    FormatTableText(line, sizeof(line), StrDef(nText), args...);
    Announce(scene, line);
}

// Text n formatted with the arguments as a grey row of the system list.
template <typename... Args>
void SystemText(JFieldSceneAB& scene, int nText, Args... args) {
    char line[kLineSize];
    FormatTableText(line, sizeof(line), StrDef(nText), args...);
    scene.AddSystemRow(line);
}

// The name of nation 1..5 of the current server group (0..6); null for any other nation or group.
const char* NationName(int nNation);

// The member place of a member id (ids below 1 name no member); -1 when none holds it.
int FindGuildMember(const JFieldSceneAB& scene, int32_t nId);

// The text of a text control or the caption of a button; nothing for another control or none.
void SetLabel(SControl* pControl, const char* szText);

// The countdown text shows text 1147 with the minutes left until the end (server seconds), a
// started minute counting whole; an end of 0 or one past hides it and answers false. The seconds
// left go to pLeft (may be null).
bool ShowMinutesLeft(SControl* pText, int32_t nEnd, int64_t* pLeft);

// Control n shows "%d %%" of a percentage, or a 64-bit number with thousands separators.
void ShowPercent(JFieldSceneAB& scene, int nControl, int nValue);
void ShowGrouped(JFieldSceneAB& scene, int nControl, int64_t llValue);

// A fixed-width text field as a terminated text of at most nWidth bytes (nOutSize > nWidth).
void CopyText(char* szOut, size_t nOutSize, const char* szField, size_t nWidth);

}  // namespace community_messages
