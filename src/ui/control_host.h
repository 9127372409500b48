// What the controls ask of the layers above them: the current scene (its control container, its
// input-method indicator, its id, whether its own character is there, its world answers) and the
// application (the scene manager's state and what it keeps of the own character, the input method
// and the skill hot-key sets, the screen size). The scene base and the application set their
// answers when they are made (scene/scene_control_answers.h, frame/application_control_answers.h);
// until then the controls see no scene and no application. Every answer is read at the question,
// so it follows a scene switch at once.
#pragma once

#include <cstdint>

#include "data/scene_manager_records.h"

class IWorldControls;
class IWorldGuide;
class SControl;
class SControlContainer;

// The owner of a control container: the scene that takes its control events.
class IControlOwner {
public:
    virtual int OnControlEvent(int nControlId, int nEventCode) = 0;

protected:
    ~IControlOwner() = default;
};

// The current scene. Each answer is for the scene current at the call: null, the no-scene id
// (kSceneNone) or false while none is.
class IControlScene {
public:
    virtual SControlContainer* ControlContainer() const = 0;
    virtual SControl* ImeIndicator() const = 0;
    virtual int SceneId() const = 0;
    virtual bool HasOwnCharacter() const = 0;
    // The scene's world answers; null for a scene that has none.
    virtual IWorldControls* WorldControls() const = 0;
    virtual IWorldGuide* WorldGuide() const = 0;

protected:
    ~IControlScene() = default;
};

// The input method and the skill hot-key sets.
class IControlInput {
public:
    virtual int IsImeOpen() = 0;
    virtual int IsImeNative() = 0;
    virtual void SetImeAlphanumeric() = 0;
    virtual void SetImeNative() = 0;
    virtual void SetImeOpen(int bOpen) = 0;
    virtual void SetImeFont() = 0;
    virtual void SetImeWindowPos() = 0;
    // The key counts as released: its key-up does nothing more.
    virtual void ReleaseKey(int nKey) = 0;
    // The battle hot-key bars are in use.
    virtual bool BattleHotKeyMode() const = 0;
    // The slot words of the skill set (8 words) or the battle set (32 words) of that character
    // name; a name without a set gets an empty one first. Null when there is none to read.
    virtual const uint32_t* SkillSetSlots(const char* szName) = 0;
    virtual const uint32_t* BattleSkillSetSlots(const char* szName) = 0;

protected:
    ~IControlInput() = default;
};

// The application: the scene manager, the input and the window.
class IControlApplication {
public:
    // The scene manager's state (a scene id); kSceneNone without a scene manager.
    virtual int SceneState() const = 0;
    // The tracked-quest block (kTrackedQuestBytes); null without a scene manager.
    virtual const uint8_t* TrackedQuests() const = 0;
    // The state byte title condition kind 3 tests; 0 without a scene manager.
    virtual int TitleCondition3() const = 0;
    virtual const SkillCooldownDisplay* SkillCooldowns() const = 0;
    // Name slot `nIndex` (0..kNameSlotCount-1) and its time stamp; false without a scene manager.
    virtual bool NameSlot(int nIndex, const char** pszName, int32_t* pnTime) const = 0;
    // Null while there is no input.
    virtual IControlInput* Input() const = 0;
    // The screen's size; false (nothing written) while there is no application.
    virtual bool ScreenSize(int* pnWidth, int* pnHeight) const = 0;

protected:
    ~IControlApplication() = default;
};

// The answers the controls use: the ones set, or ones that see nothing. Setting null goes back to
// seeing nothing.
IControlScene& ControlScene();
IControlApplication& ControlApplication();
void SetControlScene(IControlScene* pScene);
void SetControlApplication(IControlApplication* pApplication);
