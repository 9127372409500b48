// The world the play session reaches and the hostile server starts from: the sample folder with
// what it lacks for a player and a monster (the monster's name and effects, an item dressed in the
// sample's skinned model, the hit-point gauge, the cast bar's caption, a skill to cast, a flat zone
// east of the sample zone to be placed in and the buff bar's first icon), and the three characters the game
// server brings into view: the own one with 80 of 100 hit points, the player 7 of a guild wearing ten items
// and the monster 3001 of mob 12 from the short form with 200 hit points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"
#include "render/jfont3.h"
#include "support/screen_picture.h"
#include "support/temp_folder.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/zone_writers.h"

class JFieldScene;
class JHuman;
class SControl;

namespace test_support {
class RecordingSoundBackend;
}

namespace field_messages_test {

inline constexpr uint16_t kOwn = test_support::WorldSession::kOwnId;
inline constexpr uint16_t kPlayer = 7;
inline constexpr uint16_t kMonster = 3001;
inline constexpr int16_t kMobNumber = 12;
inline constexpr const char* kMobName = "Boar";
inline constexpr int16_t kMobAura = 1;  // the sample's composite effect
inline constexpr int kHpGauge = 8501;
inline constexpr int16_t kBodyItem = 11;
inline constexpr uint32_t kBodyColour = 0xFF20E020;
// A weapon that reaches two units (no character of the session wears it unless a test equips it).
inline constexpr int16_t kWeaponItem = 2;
inline constexpr int16_t kWeaponRange = 2;
inline constexpr int16_t kWeaponKind = 1001;
inline constexpr int32_t kOwnHp = 80;
inline constexpr int32_t kMonsterHp = 200;
inline constexpr int kCastCaption = 8580;
// The skill the own character casts: "Flare", level 3, of cooldown group 1 for 4000 ms.
inline constexpr uint16_t kCastSkill = 977;
inline constexpr int kCastSkillLevel = 3;
inline constexpr const char* kCastSkillName = "Flare";
inline constexpr int kCastSkillGroup = 1;
inline constexpr int32_t kCastSkillCooldown = 4000;
// A skill aimed at the selected target from three units, cast for 600 ms: "Spark".
inline constexpr uint16_t kAimedSkill = 978;
inline constexpr int32_t kAimedSkillCastTime = 600;
// The flat zone beside the sample zone.
inline constexpr int kEastZoneX = test_support::kSampleZoneX + 1;
inline constexpr int kFirstBuffIcon = 18433;
inline constexpr int kFirstBuffFrame = 18497;

// `extra_controls` join the head-up display's layout.
void WriteSessionFixtures(const test_support::TempProgramFolder& folder,
                          const std::vector<test_support::FieldLayoutEntry>& extra_controls = {});

// The world has faded in (its panel left clear), the own character stands and the server has had
// the client's ping.
bool WorldEntered(const JFieldScene& world, const test_support::ScriptedGameServer& game);
// A character whose model is built and has faded in since it appeared.
bool FadedIn(const JHuman* human, DWORD now);

// A ground point `ahead` units in front of the camera and `aside` to its right of `from`.
struct Ground {
    float x = 0, z = 0;
};
Ground InView(const JHuman& from, float ahead, float aside);
// The character stands at `at` (to a hundredth of a unit).
bool At(const JHuman& human, Ground at);

// The spawns of the three characters, the others at `player_at` and `monster_at`.
std::vector<uint8_t> OwnSpawn(const JHuman& own, const char* szName);
std::vector<uint8_t> PlayerSpawn(Ground at);
std::vector<uint8_t> MonsterSpawn(Ground at);

// Where a world point shows in the window with the last frame's view.
POINT ScreenPoint(float x, float y, float z);

// A click as a player makes it: the cursor moves onto the point first and the button goes down a
// frame later, once the frame's pick ray (taken as the frame begins) follows the cursor.
class PlayerClick {
public:
    void Aim(POINT at);
    // Clicks the aimed point when one waits; true when it did (the caller lets the frame run).
    bool Fire();

private:
    bool pending_ = false;
    POINT at_{};
};

// A left click on the middle of a control as it stands on the screen (nothing without one).
void ClickCentre(SControl* pControl);

// A click on a character as a player makes it: the cursor goes onto the character and the button
// goes down once the scene's pick has taken it (a click before would land on the ground behind and
// walk there). Call it each frame until it answers true, the frame it clicked.
bool ClickPickedCharacter(JFieldScene& world, const JHuman& human);

// The active white floating text that reads the two-digit `damage`; null none.
const JFont3* DamageText(const JFieldScene& world, int damage);
// The near-white pixels of a picture inside a glyph's quad.
int WhitePixels(const test_support::ScreenPicture& picture, const JFont3Quad& quad);
// The voices playing a sample whose file name holds `name`.
int PlayingSamples(const test_support::RecordingSoundBackend& backend, const std::string& name);

}  // namespace field_messages_test
