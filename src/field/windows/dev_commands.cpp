#include "field/windows/dev_commands.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/startup_records.h"
#include "data/table_scramble.h"
#include "field/core/field_scene_ab.h"
#include "field/messages/chat_messages.h"
#include "field/windows/control_events.h"
#include "field/windows/follow_target.h"
#include "navigation/route_navigator.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/path_resolver.h"
#include "render/colours.h"
#include "render/text_measure.h"
#include "ui/slist_box.h"
#include "ui/text_rows.h"
#include "world/jhuman.h"
#include "world/model_preview.h"

namespace {

constexpr const char* kParserName = "[TestParser]:";
// The top byte, the alpha, is zero: a name in this colour takes up its width but is not seen.
// ParserTest uses it on continuation rows.
constexpr uint32_t kTransparentWhite = 0x00FFFFFF;
constexpr uint32_t kRowShadow = 0xFF535353;
constexpr int kPreviewWidth = 181;
constexpr int kPreviewHeight = 256;
constexpr size_t kServerListBytes = sizeof(ServerEntry) * kServerGroupCount * kServerChannelCount;
// DumpServerList copies raw file bytes straight into ServerEntry, so a change to its size or to
// the counts must stop the build here.
static_assert(kServerListBytes == 16128);

// The texts of the original tool, kept as their code-page-949 bytes.
constexpr const char* kNoTargetLine = "(Err)\xC5\xB8\xB0\xD9\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr const char* kDumpCreateFailed = "SLInfo\xBB\xFD\xBC\xBA \xBD\xC7\xC6\xD0(1).";
constexpr const char* kDumpReadFailed = "SLInfo\xBB\xFD\xBC\xBA \xBD\xC7\xC6\xD0(2).";
constexpr const char* kDumpDone = "SLInfo \xBB\xFD\xBC\xBA \xBC\xBA\xB0\xF8";

// Only the beginning is compared, so "/pos" also accepts "/pos 1". Prefixes ending in a blank
// require something typed after the name.
bool StartsWith(const char* szText, const char* szPrefix) {
    return std::strncmp(szText, szPrefix, std::strlen(szPrefix)) == 0;
}

// A row of the parser tests: name and text with the tests' fixed layout.
void AddParserRow(SListBox* pList, const char* szName, uint32_t dwNameColour, const char* szText) {
    pList->AddItem(
        new SListBoxChatItem(szName, dwNameColour, szText, kWhite, 0, -10, 30, 16, 0, 0, kRowShadow, 1, 0));
}

// The attribute lets the compiler check the arguments from the third on against the format in the
// second.
void AppendLine(std::string& out, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
void AppendLine(std::string& out, const char* szFormat, ...) {
    // A formatted line longer than 159 characters is cut, its line break included.
    char line[160];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(line, sizeof(line), szFormat, args);
    va_end(args);
    out += line;
}

}  // namespace

DevCommands::DevCommands(JFieldSceneAB* pScene) : m_nTestWidth(kChatRowWidth), m_pScene(pScene) {}

// Returns 1 for a recognised command, even if its numbers were unreadable or the object it needs
// is absent. It returns 0 for unknown text, for a null text or scene, and for "/fwt 1" without a
// selected target.
int DevCommands::DevCommand(const char* szText) {
    if (szText == nullptr || m_pScene == nullptr) return 0;
    JFieldSceneAB& scene = *m_pScene;
    JHuman* own = scene.m_pMyHuman;
    RouteNavigator* navigator = scene.m_pRouteNavigator;
    int x = 0;
    int z = 0;

    if (StartsWith(szText, "/move ")) {
        if (std::sscanf(szText, "/move %d %d", &x, &z) == 2) {
            scene.m_fMoveGoalX = static_cast<float>(x);
            scene.m_fMoveGoalY = 0;
            scene.m_fMoveGoalZ = static_cast<float>(z);
            // PlanPath answering 0 means no path was planned, and the character is sent to the
            // goal directly. m_wPathMoving is set in both cases.
            if (scene.PlanPath(scene.m_fMoveGoalX, scene.m_fMoveGoalZ, true, false) == 0)
                scene.WalkTo(scene.m_fMoveGoalX, scene.m_fMoveGoalZ);
            scene.m_wPathMoving = 1;
        }
        return 1;
    }
    if (StartsWith(szText, "/pm ")) {
        // The route starts at the character's present position, so both the navigator and the own
        // character must exist.
        if (std::sscanf(szText, "/pm %d %d", &x, &z) == 2 && navigator != nullptr && own != nullptr)
            navigator->StartRoute(1, own->m_fX, own->m_fZ, static_cast<float>(x), static_cast<float>(z));
        return 1;
    }
    if (StartsWith(szText, "/retxt")) {
        if (navigator != nullptr) navigator->Reload(true);
        return 1;
    }
    if (StartsWith(szText, "/rebinary")) {
        if (navigator != nullptr) navigator->Reload(false);
        return 1;
    }
    if (StartsWith(szText, "/dlink")) {
        if (navigator != nullptr) navigator->ToggleLinkDisplay();
        return 1;
    }
    if (StartsWith(szText, "/pos")) {
        if (own != nullptr) {
            char line[96];
            // The value labelled Y is the character's Z coordinate, the second ground axis, which
            // is also the second number "/move" and "/pm" take.
            std::snprintf(line, sizeof(line), "X:%.3f   Y:%.3f", static_cast<double>(own->m_fX),
                          static_cast<double>(own->m_fZ));
            ChatLine(line);
        }
        return 1;
    }
    if (StartsWith(szText, "/ptmaketxt")) {
        if (navigator != nullptr) navigator->Save(true);
        return 1;
    }
    if (StartsWith(szText, "/ptmakebinary")) {
        if (navigator != nullptr) navigator->Save(false);
        return 1;
    }
    if (StartsWith(szText, "/ptcheck")) {
        if (navigator != nullptr) navigator->CheckLinks();
        return 1;
    }
    if (std::strcmp(szText, "/fwt 1") == 0) {
        if (scene.m_pSelectedTarget == nullptr) {
            ChatLine(kNoTargetLine);
            return 0;
        }
        if (scene.m_pFollowTarget != nullptr)
            scene.m_pFollowTarget->Set(scene.m_pSelectedTarget, 1, 1.0f, 2.0f);
        return 1;
    }
    if (std::strcmp(szText, "/fwt 0") == 0) {
        // Clearing passes a null target and flag 0 with the same two distances as setting.
        if (scene.m_pFollowTarget != nullptr) scene.m_pFollowTarget->Set(nullptr, 0, 1.0f, 2.0f);
        return 1;
    }
    if (StartsWith(szText, "/parserchat ")) {
        // The offset is the length of the prefix with its blank, here 12. In each parser command
        // the two must change together.
        ParserTest(szText + 12, control_events::ListById(scene, kChatList));
        return 1;
    }
    if (StartsWith(szText, "/parsersys ")) {
        ParserTest(szText + 11, scene.m_pSystemMessageList);
        return 1;
    }
    if (StartsWith(szText, "/parsershout ")) {
        ParserTest(szText + 13, control_events::ListById(scene, kLoudChatList));
        return 1;
    }
    if (StartsWith(szText, "/parserh ")) {
        WidthTest(szText + 9);
        return 1;
    }
    if (StartsWith(szText, "/parserwidth ")) {
        // An unreadable number keeps the former width; the line with the width in force is shown
        // either way, wrapped to it.
        if (std::sscanf(szText + 13, "%d", &x) == 1) m_nTestWidth = x;
        char line[48];
        std::snprintf(line, sizeof(line), "Parser Width is %d", m_nTestWidth);
        ParserTest(line, control_events::ListById(scene, kChatList));
        return 1;
    }
    if (std::strcmp(szText, "/slbin") == 0) {
        DumpServerList();
        return 1;
    }
    if (std::strcmp(szText, "/aport") == 0) {
        AddPreview();
        return 1;
    }
    if (std::strcmp(szText, "/dport") == 0) {
        DeletePreviews();
        return 1;
    }
    if (std::strcmp(szText, "/pranfilter") == 0) {
        if (scene.m_pModelPreviews != nullptr) scene.m_pModelPreviews->ToggleFilter();
        return 1;
    }
    if (StartsWith(szText, "/prantexture ")) {
        // Stays 1 when no number can be read after the command.
        int size = 1;
        std::sscanf(szText, "/prantexture %d", &size);
        if (scene.m_pModelPreviews != nullptr) scene.m_pModelPreviews->Recreate(size);
        return 1;
    }
    return 0;
}

// Splits the text to the width left beside the name and adds one row for each resulting line. A
// missing text or list makes it do nothing.
void DevCommands::ParserTest(const char* szText, SListBox* pList) const {
    if (szText == nullptr || pList == nullptr) return;
    int prefix = GetTextWidth(kParserName, 0);
    if (prefix < 1) prefix = 0;
    // Done in 64 bits: a typed width near the limits of int must not wrap.
    const int64_t wide = int64_t{m_nTestWidth} - prefix;
    // The limit never falls below 1. With a test width of 200 and a name 90 wide, 110 remain; with
    // a width of 50 the difference is -40 and the limit becomes 1.
    const int limit = wide < 1 ? 1 : (wide > INT32_MAX ? INT32_MAX : static_cast<int>(wide));
    TextLines lines;
    const int count = lines.Split(szText, limit, 0);
    for (int i = 0; i < count; ++i)
        AddParserRow(pList, kParserName, i == 0 ? kWhite : kTransparentWhite, lines.GetLine(i));
}

// Adds a heading row and then the measured width of szWord, using the same font argument 0 as
// ParserTest, so the figures can be compared.
void DevCommands::WidthTest(const char* szWord) {
    SListBox* list = control_events::ListById(*m_pScene, kChatList);
    if (list == nullptr) return;
    AddParserRow(list, "Parser", kWhite, "-Head");
    char width[16];
    std::snprintf(width, sizeof(width), "%d", GetTextWidth(szWord, 0));
    AddParserRow(list, "ParserWidth-->", kWhite, width);
}

void DevCommands::DumpServerList() {
    // The list is read before anything is written, and the dump appears whole or not at all, so
    // a missing or short list leaves no file behind.
    std::vector<uint8_t> bytes(kServerListBytes);
    FILE* list = platform::fs::OpenFile("SL.bin", "rb");
    // A file shorter than the table counts as unread. Bytes beyond the table are not looked at.
    const bool read = list != nullptr && std::fread(bytes.data(), 1, bytes.size(), list) == bytes.size();
    // Closed before the result is examined, so the failure path does not leave the file open.
    if (list != nullptr) std::fclose(list);
    if (!read) {
        ChatLine(kDumpReadFailed);
        return;
    }
    table_scramble::UnscrambleFive(bytes);
    std::string text;
    for (size_t i = 0; i < static_cast<size_t>(kServerGroupCount * kServerChannelCount); ++i) {
        ServerEntry entry;
        // Copied out because the byte buffer need not be aligned for a ServerEntry, and so that
        // the terminators below go into the copy.
        std::memcpy(&entry, bytes.data() + i * sizeof(ServerEntry), sizeof(entry));
        // A field filled to its last byte has no terminating zero, and printing it with %s would
        // run past its end.
        entry.szAddress[sizeof(entry.szAddress) - 1] = '\0';
        entry.szName[sizeof(entry.szName) - 1] = '\0';
        if (entry.szAddress[0] == '\0') continue;
        uint32_t ip = 0;
        // The four bytes are printed as one number in the machine's byte order: 1, 2, 3, 4 on a
        // little-endian machine give 67305985.
        std::memcpy(&ip, entry.IP, sizeof(ip));
        AppendLine(text, "%s\n", entry.szAddress);
        AppendLine(text, "IP=%" PRIu32 "\n", ip);
        AppendLine(text, "Name=%s\n", entry.szName);
        AppendLine(text, "Current=%d\n", entry.nCurrent);
        AppendLine(text, "Nation=%d\n", entry.nNation);
        AppendLine(text, "Channel=%d\n\n", entry.nChannel);
    }
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    if (!platform::fs::WriteFileReplacing("SLInfo.txt", {data, text.size()})) {
        ChatLine(kDumpCreateFailed);
        return;
    }
    ChatLine(kDumpDone);
}

// The local preview is created from the own character and released in the same block, so it does
// not outlast the call. What stays switched on is the scene's m_pModelPreviews, which
// DeletePreviews clears.
void DevCommands::AddPreview() {
    JFieldSceneAB& scene = *m_pScene;
    if (scene.m_pMyHuman != nullptr) {
        ModelPreview preview;
        preview.Create(scene.m_pMyHuman, 0, kPreviewWidth, kPreviewHeight, 0);
        preview.Release();
    }
    if (scene.m_pModelPreviews != nullptr) scene.m_pModelPreviews->Enable();
    SystemLine("AddPort");
}

void DevCommands::DeletePreviews() {
    if (m_pScene->m_pModelPreviews != nullptr) m_pScene->m_pModelPreviews->Clear();
    SystemLine("DeletePort");
}

// The list is looked up by its id on each call, so no pointer to it is kept between commands.
void DevCommands::ChatLine(const char* szText) {
    AddStatusLine(control_events::ListById(*m_pScene, kChatList), szText);
}

void DevCommands::SystemLine(const char* szText) {
    AddStatusLine(m_pScene->m_pSystemMessageList, szText);
}
