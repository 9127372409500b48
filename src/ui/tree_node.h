// The generic node of the control tree: parent, sibling and child links with the input and render
// hooks every control, the control container and the sun and moon objects share. This is the
// part the application frame calls; the control subsystem builds the tree operations on it.
#pragma once

#include <cstdint>

class TreeNode {
public:
    explicit TreeNode(int32_t nParam = 0) : m_nParam(nParam) {}
    // Deletes every child; a node owns its subtree.
    virtual ~TreeNode();
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    virtual int MsgProc(int32_t, int32_t) { return 0; }
    virtual int OnMouse(int32_t, int32_t, int32_t, int32_t) { return 0; }
    virtual int OnKeyDown(int32_t) { return 0; }
    virtual int OnKeyUp(int32_t) { return 0; }
    virtual int OnChar(int32_t, int32_t) { return 0; }
    virtual int InputHook(int32_t, int32_t) { return 0; }
    // The per-frame hook (the sun and moon update here).
    virtual int Draw() { return 1; }
    virtual int Render() { return 1; }
    virtual int RenderHook() { return 1; }
    virtual int RenderPass2() { return 1; }
    virtual int RenderHook2() { return 1; }
    virtual int RenderHook3() { return 1; }
    virtual void Hook13() {}
    virtual void Hook14() {}
    virtual void Hook15(int32_t, int32_t) {}
    virtual void Hook16() {}

    TreeNode* m_pParent = nullptr;
    TreeNode* m_pPrev = nullptr;
    TreeNode* m_pNext = nullptr;
    TreeNode* m_pFirstChild = nullptr;
    TreeNode* m_pLastChild = nullptr;
    uint8_t m_bHidden = 0;
    int32_t m_nNodeId = -1;
    int32_t m_nSpare = 0;
    int32_t m_nParam = 0;
};
