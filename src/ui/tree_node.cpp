#include "ui/tree_node.h"

TreeNode::~TreeNode() {
    TreeNode* child = m_pFirstChild;
    while (child != nullptr) {
        TreeNode* next = child->m_pNext;
        child->m_pParent = nullptr;
        delete child;
        child = next;
    }
    m_pFirstChild = m_pLastChild = nullptr;
}
