// The generic node of the control tree: parent, sibling and child links with the input and render
// hooks that every control, the control container and the sun and moon objects share. A node owns
// its children: destroying a node destroys its whole subtree.
#pragma once

#include <cstdint>

class TreeNode {
public:
    // Links empty, not hidden, node id -1, the parameter stored.
    explicit TreeNode(int32_t nParam = 0) : m_nParam(nParam) {}
    // Deletes the children from the first to the last, then unlinks this node from its parent and
    // siblings.
    virtual ~TreeNode();
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    // The hooks in their fixed order. The control container gives OnMouse, OnKeyDown, OnKeyUp,
    // OnChar and Draw their dispatch and draw meaning; the sun and moon use Draw, Render and
    // RenderMirrored; nothing uses the others.
    virtual int MsgProc(int32_t, int32_t) { return 0; }
    virtual int OnMouse(int32_t /*nMessage*/, int32_t /*wParam*/, int32_t /*x*/, int32_t /*y*/) { return 0; }
    virtual int OnKeyDown(int32_t /*nKey*/) { return 0; }
    virtual int OnKeyUp(int32_t /*nKey*/) { return 0; }
    virtual int OnChar(int32_t /*nChar*/, int32_t /*lParam*/) { return 0; }
    virtual int InputHook(int32_t, int32_t) { return 0; }
    virtual int Draw() { return 1; }
    virtual int Render() { return 1; }
    virtual int RenderHook() { return 1; }
    virtual int RenderMirrored() { return 1; }
    virtual int RenderHook2() { return 1; }
    virtual int RenderHook3() { return 1; }
    virtual void Hook13() {}
    virtual void Hook14() {}
    virtual void Hook15(int32_t, int32_t) {}
    virtual void Hook16() {}

    // Makes the child the new first child, so the child added first is visited last by every walk.
    // A node is added once, right after it is made.
    void AddChild(TreeNode* pChild);

    // The node-id operations of the tree (the client itself finds controls by their control id):
    // the child added first with its node id and parameter; a child added under the direct child of
    // that node id (under this node when there is none), taking the id and parameter 0; the first
    // direct child of a node id, or null; the hidden byte of this node and of its chain of first
    // children; and a node linked in as the next or the previous sibling of this one.
    void AddChild(TreeNode* pChild, int32_t nNodeId, int32_t nParam);
    void AddChildUnder(int32_t nNodeId, TreeNode* pChild);
    TreeNode* FindChild(int32_t nNodeId) const;
    void SetHidden(uint8_t bHidden);
    void InsertAfter(TreeNode* pNode);
    void InsertBefore(TreeNode* pNode);

    TreeNode* m_pParent = nullptr;
    TreeNode* m_pPrev = nullptr;
    TreeNode* m_pNext = nullptr;
    TreeNode* m_pFirstChild = nullptr;
    TreeNode* m_pLastChild = nullptr;
    // Every walk of the container skips a hidden node with its subtree.
    uint8_t m_bHidden = 0;
    int32_t m_nNodeId = -1;
    int32_t m_nSpare = 0;
    int32_t m_nParam = 0;

protected:
    // Takes this node out of its parent's child list.
    void Unlink();
};
