/*
 * Keeps a tree of nodes as doubly linked sibling lists, with each parent holding links to its
 * first and last child. New children go in at the front, while the insert calls place a node
 * beside an existing sibling. Deleting a node deletes its subtree first and then takes the node
 * out of its parent's list.
 */
#include "ui/tree_node.h"

TreeNode::~TreeNode() {
    // Each child unlinks itself as it goes, which moves the first-child link on.
    while (m_pFirstChild != nullptr) delete m_pFirstChild;
    // The parent's own delete loop ends only because this moves its first-child link on.
    Unlink();
}

void TreeNode::Unlink() {
    if (m_pPrev != nullptr) m_pPrev->m_pNext = m_pNext;
    if (m_pNext != nullptr) m_pNext->m_pPrev = m_pPrev;
    // An end link moves to the neighbour; for an only child both become null.
    if (m_pParent != nullptr) {
        if (m_pParent->m_pFirstChild == this) m_pParent->m_pFirstChild = m_pNext;
        if (m_pParent->m_pLastChild == this) m_pParent->m_pLastChild = m_pPrev;
    }
    m_pParent = nullptr;
    m_pPrev = nullptr;
    m_pNext = nullptr;
}

void TreeNode::AddChild(TreeNode* pChild) {
    if (pChild == nullptr) return;
    // The first child added is also the last one; later additions go in front and leave this link
    // alone.
    if (m_pFirstChild == nullptr) m_pLastChild = pChild;
    pChild->m_pParent = this;
    pChild->m_pPrev = nullptr;
    pChild->m_pNext = m_pFirstChild;
    if (m_pFirstChild != nullptr) m_pFirstChild->m_pPrev = pChild;
    m_pFirstChild = pChild;
}

void TreeNode::AddChild(TreeNode* pChild, int32_t nNodeId, int32_t nParam) {
    if (pChild == nullptr) return;
    pChild->m_nNodeId = nNodeId;
    pChild->m_nParam = nParam;
    AddChild(pChild);
}

void TreeNode::AddChildUnder(int32_t nNodeId, TreeNode* pChild) {
    TreeNode* parent = FindChild(nNodeId);
    (parent != nullptr ? parent : this)->AddChild(pChild, nNodeId, 0);
}

// Searches direct children only; with duplicate ids the one nearest the front wins.
TreeNode* TreeNode::FindChild(int32_t nNodeId) const {
    for (TreeNode* child = m_pFirstChild; child != nullptr; child = child->m_pNext) {
        if (child->m_nNodeId == nNodeId) return child;
    }
    return nullptr;
}

void TreeNode::SetHidden(uint8_t bHidden) {
    for (TreeNode* node = this; node != nullptr; node = node->m_pFirstChild) node->m_bHidden = bHidden;
}

void TreeNode::InsertAfter(TreeNode* pNode) {
    if (pNode == nullptr || pNode == this) return;
    pNode->m_pParent = m_pParent;
    pNode->m_pPrev = this;
    pNode->m_pNext = m_pNext;
    // The old neighbour is relinked before m_pNext is overwritten, or it could no longer be
    // reached.
    if (m_pNext != nullptr) m_pNext->m_pPrev = pNode;
    m_pNext = pNode;
    // The parent's last link follows, or its destruction would miss the new node.
    if (m_pParent != nullptr && m_pParent->m_pLastChild == this) m_pParent->m_pLastChild = pNode;
}

void TreeNode::InsertBefore(TreeNode* pNode) {
    if (pNode == nullptr || pNode == this) return;
    pNode->m_pParent = m_pParent;
    pNode->m_pNext = this;
    pNode->m_pPrev = m_pPrev;
    if (m_pPrev != nullptr) m_pPrev->m_pNext = pNode;
    m_pPrev = pNode;
    if (m_pParent != nullptr && m_pParent->m_pFirstChild == this) m_pParent->m_pFirstChild = pNode;
}
