// The control tree: children added at the front, destruction that unlinks and deletes each node
// of a subtree once, the node-id operations, and the control base's defaults and hover rule.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ui/scontrol.h"
#include "ui/tree_node.h"

namespace {

using ::testing::UnorderedElementsAre;

// A node that notes its destruction by name.
class Node : public TreeNode {
public:
    Node(std::vector<std::string>& deleted, std::string name) : name_(std::move(name)), deleted_(deleted) {}
    ~Node() override { deleted_.push_back(name_); }

    std::string name_;

private:
    std::vector<std::string>& deleted_;
};

std::string Children(const TreeNode& parent) {
    std::string out;
    for (TreeNode* c = parent.m_pFirstChild; c != nullptr; c = c->m_pNext)
        out += static_cast<Node*>(c)->name_;
    std::string back;
    for (TreeNode* c = parent.m_pLastChild; c != nullptr; c = c->m_pPrev)
        back = static_cast<Node*>(c)->name_ + back;
    // Both directions must agree, or a walk and a destruction would see different lists.
    return out == back ? out : out + "|" + back;
}

TEST(TreeNode, ChildrenAddedLaterComeFirstAndDestructionKeepsTheLinks) {
    std::vector<std::string> deleted;
    Node parent(deleted, "P");
    Node* a = new Node(deleted, "A");
    Node* b = new Node(deleted, "B");
    Node* c = new Node(deleted, "C");
    for (Node* n : {a, b, c}) parent.AddChild(n);
    EXPECT_EQ(Children(parent), "CBA");
    EXPECT_EQ(parent.m_pLastChild, a);
    EXPECT_EQ(a->m_pParent, &parent);

    delete a;  // the last child
    EXPECT_EQ(Children(parent), "CB");
    EXPECT_EQ(parent.m_pLastChild, b);
    delete c;  // the first child
    EXPECT_EQ(Children(parent), "B");
    delete b;  // the only child
    EXPECT_EQ(parent.m_pFirstChild, nullptr);
    EXPECT_EQ(parent.m_pLastChild, nullptr);
}

TEST(TreeNode, DestroyingANodeDeletesEveryNodeOfItsSubtreeOnce) {
    std::vector<std::string> deleted;
    auto* root = new Node(deleted, "root");
    auto* x = new Node(deleted, "x");
    auto* y = new Node(deleted, "y");
    root->AddChild(y);
    root->AddChild(x);
    x->AddChild(new Node(deleted, "x2"));
    x->AddChild(new Node(deleted, "x1"));
    x->m_pFirstChild->AddChild(new Node(deleted, "x11"));
    y->AddChild(new Node(deleted, "y1"));

    delete x;
    EXPECT_THAT(deleted, UnorderedElementsAre("x11", "x1", "x2", "x"));
    EXPECT_EQ(Children(*root), "y");
    deleted.clear();
    delete root;
    EXPECT_THAT(deleted, UnorderedElementsAre("y1", "y", "root"));
}

TEST(TreeNode, NodeIdOperations) {
    std::vector<std::string> deleted;
    Node root(deleted, "R");
    auto* a = new Node(deleted, "A");
    root.AddChild(a, 7, 70);
    EXPECT_EQ(a->m_nNodeId, 7);
    EXPECT_EQ(a->m_nParam, 70);
    EXPECT_EQ(root.FindChild(7), a);
    EXPECT_EQ(root.FindChild(8), nullptr);

    // Under the direct child of the id, or under the node itself when there is none.
    auto* b = new Node(deleted, "B");
    root.AddChildUnder(7, b);
    EXPECT_EQ(b->m_pParent, a);
    EXPECT_EQ(b->m_nNodeId, 7);
    EXPECT_EQ(b->m_nParam, 0);
    auto* c = new Node(deleted, "C");
    root.AddChildUnder(9, c);
    EXPECT_EQ(c->m_pParent, &root);
    EXPECT_EQ(Children(root), "CA");

    // Siblings in front of the first child and behind the last keep the parent's links.
    auto* first = new Node(deleted, "F");
    c->InsertBefore(first);
    auto* last = new Node(deleted, "L");
    a->InsertAfter(last);
    auto* middle = new Node(deleted, "M");
    c->InsertAfter(middle);
    EXPECT_EQ(Children(root), "FCMAL");
    EXPECT_EQ(root.m_pFirstChild, first);
    EXPECT_EQ(root.m_pLastChild, last);

    root.SetHidden(1);
    EXPECT_EQ(root.m_bHidden, 1);
    EXPECT_EQ(first->m_bHidden, 1) << "the chain of first children";
    EXPECT_EQ(c->m_bHidden, 0);
}

TEST(SControlBase, DefaultsSerialsAndTheHoverRule) {
    const int32_t next = ControlSerialCounter;
    SControl a(1, 2, 3, 4);
    SControl b(0, 0, 0, 0);
    EXPECT_EQ(a.GetSerial(), next);
    EXPECT_EQ(b.GetSerial(), next + 1);
    EXPECT_EQ(a.GetValue(), -1);
    EXPECT_EQ(a.GetState(), 0);
    EXPECT_EQ(a.m_nKind, -1);
    EXPECT_EQ(a.m_bVisible, 1);
    EXPECT_EQ(a.m_bInteractive, 1);

    struct Case {
        int id;
        uint8_t hover;
        int32_t expected;
    };
    for (const Case& c : {Case{5, 1, 1}, Case{8192, 1, 0}, Case{5, 0, 0}}) {
        MouseOverInterface = 0;
        a.SetId(c.id);
        a.m_bHover = c.hover;
        EXPECT_EQ(a.OnMouse(512, 0, 0, 0), 0);
        EXPECT_EQ(MouseOverInterface, c.expected) << c.id << " hover " << int(c.hover);
    }
    MouseOverInterface = 0;
}

TEST(SControlBase, DeleteAndNullEmptiesThePointer) {
    std::vector<std::string> deleted;
    TreeNode* node = new Node(deleted, "n");
    DeleteAndNull(&node);
    EXPECT_EQ(node, nullptr);
    DeleteAndNull(&node);
    EXPECT_EQ(deleted, (std::vector<std::string>{"n"}));
}

}  // namespace
