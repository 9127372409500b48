// The options back at their defaults, the graphics ones chosen by what the render device can do
// and the machine's memory class; and the on/off buttons of the options window's game page. Both
// may rewrite the per-player Pran face file.
#include <cstdio>
#include <span>
#include <string>

#include "base/app_state.h"
#include "base/edition.h"
#include "base/log.h"
#include "base/options.h"
#include "environment/terrain_settings.h"
#include "field/combat/quick_slot_messages.h"
#include "field/core/field_scene_ab.h"
#include "field/core/field_scene_rules.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "ui/scontrol.h"

namespace {

constexpr int kHelpWindow = 14351;

// Gives 0 while there is no texture manager, so ResetOptionsToDefault then sees no face to undo
// and leaves the file alone.
int PranFace() {
    return g_pTextureManager != nullptr ? g_pTextureManager->m_nPranFace : 0;
}

// Writes the Pran face option as one decimal number, in place of the old file in one step; a
// failed write keeps the old file and says so in the log.
void WritePranFaceFile(int nValue) {
    const std::string text = std::to_string(nValue);
    if (!platform::fs::WriteFileReplacing(
            kPranFaceFile, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        WriteLog("%s could not be written; the option kept there is unchanged\r\n", kPranFaceFile);
}

// Changes only the number the texture manager holds. Callers still have to write the file and call
// ApplyPranFaceOption themselves.
void SetPranFace(int nValue) {
    if (g_pTextureManager != nullptr) g_pTextureManager->m_nPranFace = nValue;
}

// A pair of buttons: the first sets the option to `nFirst`, the second to 1 - nFirst.
struct GameSwitch {
    // nFirst and nSecond are control ids. The value stored is nFirstValue for the first and 1 -
    // nFirstValue for the second, so a row's nFirstValue has to be 0 or 1.
    int nFirst;
    int nSecond;
    int GameOptions::*pOption;
    int nFirstValue;
};
// Mouse and ChatType start from 0: button 11549 stores 0 in Mouse and 11550 stores 1, while 11529
// stores 1 in MouseMove and 11530 stores 0.
constexpr GameSwitch kSwitches[] = {
    {11529, 11530, &GameOptions::MouseMove, 1},       {11534, 11535, &GameOptions::ChatBalloon, 1},
    {11539, 11540, &GameOptions::PopupMsg, 1},        {11544, 11545, &GameOptions::MouseAutoRun, 1},
    {11549, 11550, &GameOptions::Mouse, 0},           {11554, 11555, &GameOptions::ChatType, 0},
    {11508, 11509, &GameOptions::MailNotice, 1},      {11513, 11514, &GameOptions::QuestLog, 1},
    {11518, 11519, &GameOptions::PranName, 1},        {11569, 11570, &GameOptions::Pran, 1},
    {11574, 11575, &GameOptions::Camera, 1},          {11579, 11580, &GameOptions::Guild, 1},
    {11584, 11585, &GameOptions::Friend, 1},          {11589, 11590, &GameOptions::Nation, 1},
    {11594, 11595, &GameOptions::Devir, 1},           {11599, 11600, &GameOptions::FullScreen, 1},
    {24978, 24980, &GameOptions::DamageShowToSys, 1},
};

}  // namespace

RenderCapabilityFlags CurrentRenderCapabilities() {
    RenderCapabilityFlags caps;
    const RenderDevice* device = g_pApp != nullptr ? g_pApp->m_pRenderDevice : nullptr;
    if (device == nullptr) return caps;
    // The version macros put the major number above the minor one, so a plain numeric comparison
    // also accepts later shader models, such as 2.0 against 1.1.
    caps.bPixelShader11 = device->m_Caps.PixelShaderVersion >= D3DPS_VERSION(1, 1);
    caps.bVertexShader20 = device->m_Caps.VertexShaderVersion >= D3DVS_VERSION(2, 0);
    return caps;
}

void ResetOptionsToDefault() {
    ResetOptionsToDefault(CurrentRenderCapabilities(), g_pApp != nullptr ? g_pApp->m_byMemoryClass : 0);
}

// Lays down one base set, lets at most one hardware branch override part of it, then compares with
// the values from before so that costly refreshes run only for real changes. Options not named
// here, such as HideHelp and KeyType, keep their values.
void ResetOptionsToDefault(const RenderCapabilityFlags& caps, int nMemoryClass) {
    GameOptions& o = g_Options;
    const GameOptions before = o;
    const int faceBefore = PranFace();
    o.Mouse = g_nEdition == 0 ? 1 : 0;
    o.Resolution = 2;
    o.DamageShowToSys = g_nEdition == 3 ? 1 : 0;
    o.Bright = 50;
    o.BlurEffect = 3;
    o.Reflection = 3;
    o.MeshDetail = 2;
    o.FieldDistance = 2;
    o.ObjectDistance = 2;
    o.Shadow = 4;
    o.Music = 70;
    o.Sound3D = 100;
    o.SoundVolume = 100;
    o.MouseMove = 1;
    o.MouseAutoRun = 0;
    o.ChatBalloon = 1;
    o.ChatType = 0;
    o.PopupMsg = 1;
    o.Effect = 1;
    o.Tile = 1;
    o.MegaPhone = 1;
    o.FullScreen = 0;
    // Missing pixel shader 1.1 outranks the memory class: such a device gets the lowest set
    // however much memory the machine has.
    if (!caps.bPixelShader11) {
        o.Reflection = 0;
        o.FieldDistance = 1;
        o.ObjectDistance = 0;
        o.MeshDetail = 1;
        o.Shadow = 0;
        o.Effect = 0;
        o.Tile = 1;
    } else if (nMemoryClass <= 1) {
        // Classes 0 and 1 land here even with vertex shader 2.0, so Tile stays at 1 for them.
        o.Reflection = 0;
        o.FieldDistance = 1;
        o.ObjectDistance = 1;
        o.MeshDetail = 2;
        o.Shadow = 1;
        o.Effect = 0;
    } else if (caps.bVertexShader20) {
        // The strongest machines keep the whole base set, with Reflection 3 and Shadow 4, and only
        // Tile goes up.
        o.Tile = 2;
    } else {
        o.Reflection = 2;
        o.FieldDistance = 2;
        o.ObjectDistance = 1;
        o.MeshDetail = 2;
        o.Shadow = 2;
        o.Effect = 1;
    }
    o.Camera = o.Guild = o.Friend = o.Nation = o.Devir = o.Pran = o.PranName = o.QuestLog = o.MailNotice = 1;
    o.SPellBarMove = 0;
    SetPranFace(0);
    // The test needs the face read at the top, because SetPranFace has already put the current one
    // to 0. Only edition 1 rewrites the file here.
    if (g_nEdition == 1 && faceBefore != 0) {
        WritePranFaceFile(0);
        if (g_pTextureManager != nullptr) g_pTextureManager->ApplyPranFaceOption();
    }
    if (o.BlurEffect != before.BlurEffect && g_pApp != nullptr) g_pApp->InitBlurEffect();
    if (o.FieldDistance != before.FieldDistance || o.ObjectDistance != before.ObjectDistance)
        SetTerrainDetail();
    if (o.Tile != before.Tile && g_pTextureManager != nullptr) {
        g_pTextureManager->BuildTileNames();
        g_pTextureManager->ReleaseTileTextures();
    }
}

int JFieldSceneAB::HandleGamePageButton(int nButton) {
    GameOptions& o = g_Options;
    for (const GameSwitch& pair : kSwitches) {
        if (nButton == pair.nFirst) o.*pair.pOption = pair.nFirstValue;
        if (nButton == pair.nSecond) o.*pair.pOption = 1 - pair.nFirstValue;
    }
    switch (nButton) {
        case 11559:
        case 11560:
            o.HideHelp = nButton == 11560 ? 1 : 0;
            if (SControl* help = ControlById(kHelpWindow)) help->Show(o.HideHelp != 0 ? 0 : 1);
            break;
        case 8585:
        case 8592:
            o.SPellBarMove = o.SPellBarMove != 0 ? 0 : 1;
            break;
        case 11756:
        case 11758:
            SetPranFace(nButton == 11758 ? 1 : 0);
            WritePranFaceFile(PranFace());
            if (g_pTextureManager != nullptr) g_pTextureManager->ApplyPranFaceOption();
            break;
        case 11564:
        case 11565: {
            MSG_ServerOption msg{};
            msg.nValue = nButton == 11564 ? 1 : 0;
            SendTypedRecord(msg, kMsgServerOption);
            OwnRecord().nOption = msg.nValue;
            break;
        }
        default:
            break;
    }
    o.KeyType = 1;
    m_nStrafeKey[0] = 2;
    m_nStrafeKey[1] = 3;
    m_nTurnKey[0] = 4;
    m_nTurnKey[1] = 5;
    RefreshGameOptionsPage();
    return 1;
}
