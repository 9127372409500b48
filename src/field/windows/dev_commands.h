// Developer slash commands for trying things out in the world: walking to a point, the waypoint
// route tools, following the target, how chat text splits into lines, a dump of the server list and
// the model previews. The in-game scene owns one handler; nothing in the client passes typed text
// to it, so a player cannot reach these commands.
#pragma once

#include <cstdint>

class JFieldSceneAB;
class SListBox;

class DevCommands {
public:
    // The text width starts as the chat list's row width.
    explicit DevCommands(JFieldSceneAB* pScene);

    // 1 when the text is one of the commands (acted on or not), 0 otherwise; also 0 for "/fwt 1"
    // without a current target.
    int DevCommand(const char* szText);

    // Splits the text as a chat line of the test width after the name "[TestParser]:" and adds
    // the rows to the list; the continuation rows carry the name transparent so they stay aligned.
    void ParserTest(const char* szText, SListBox* pList) const;

    // The test width in pixels, set by "/parserwidth ".
    int32_t m_nTestWidth = 0;

private:
    // "/slbin": "SLInfo.txt" from "SL.bin"; a status line either way.
    void DumpServerList();
    // "/parserh ": the word's width as two chat rows.
    void WidthTest(const char* szWord);
    // A white status line in the chat list.
    void ChatLine(const char* szText);
    void SystemLine(const char* szText);
    void AddPreview();
    void DeletePreviews();

    JFieldSceneAB* m_pScene = nullptr;
};
