// A graph of numbered nodes and the bounded breadth-first search that plans walks over it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

// A search gives up when its 3000th step comes: at most 2999 nodes are taken from the queue, so
// an unreachable goal costs a bounded time and memory whatever the size of the graph.
inline constexpr unsigned kSearchIterationCap = 3000;

namespace graph_detail {

// The nodes a search has seen, each with the node it was reached from. Open addressing in one
// array that grows with the nodes touched (at most the cap times the neighbour count), never with
// the size of the graph.
template <typename NodeT>
class ParentTable {
public:
    static constexpr NodeT kEmpty = std::numeric_limits<NodeT>::max();

    ParentTable() { Resize(8); }

    bool Contains(NodeT node) const { return slots_[Find(node)].node == node; }
    NodeT Parent(NodeT node) const { return slots_[Find(node)].parent; }
    // `node` must not be in the table yet.
    void Insert(NodeT node, NodeT parent) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        slots_[Find(node)] = {node, parent};
        ++count_;
    }

private:
    struct Slot {
        NodeT node;
        NodeT parent;
    };

    size_t Find(NodeT node) const {
        const size_t mask = slots_.size() - 1;
        size_t i = static_cast<size_t>((static_cast<uint64_t>(node) * 0x9E3779B97F4A7C15ull) >> shift_);
        while (slots_[i].node != kEmpty && slots_[i].node != node) i = (i + 1) & mask;
        return i;
    }
    void Resize(unsigned bits) {
        slots_.assign(size_t{1} << bits, Slot{kEmpty, kEmpty});
        shift_ = 64 - bits;
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        Resize(64 - shift_ + 1);
        for (const Slot& slot : old)
            if (slot.node != kEmpty) slots_[Find(slot.node)] = slot;
    }

    std::vector<Slot> slots_;
    unsigned shift_ = 0;
    size_t count_ = 0;
};

}  // namespace graph_detail

// Node ids run from 0 to NodeCount() - 1; the largest value of NodeT is never a node.
template <typename NodeT, typename CountT>
class Graph {
    static_assert(std::is_unsigned_v<NodeT> && std::is_unsigned_v<CountT>);

public:
    // Part of the interface of every graph; no search asks either.
    virtual bool ShouldSkip(NodeT, NodeT, NodeT) const { return false; }
    virtual bool TooManyNodes(CountT) const { return false; }
    virtual ~Graph() = default;
    virtual CountT NeighbourCount(NodeT node) const = 0;
    virtual NodeT Neighbour(NodeT node, CountT i) const = 0;
    virtual bool IsNeighbourValid(NodeT, CountT) const { return true; }
    // -1 when there is no edge.
    virtual float StepCost(NodeT node, CountT i) const = 0;
    virtual float Distance(NodeT a, NodeT b) const = 0;
    virtual CountT NodeCount() const = 0;

    // Breadth-first from start to goal that prefers open ground: a neighbour is taken at first
    // only when every step out of it is valid, and the others only when a node has no such
    // neighbour left. On success `result` holds the chain start..goal; otherwise it is empty.
    // The goal's coordinates are part of the call and not used.
    bool Search(std::vector<NodeT>& result, NodeT start, NodeT goal, int goalX, int goalY) const;

private:
    bool IsOpen(NodeT node) const {
        const CountT count = NeighbourCount(node);
        for (CountT j = 0; j < count; ++j)
            if (!IsNeighbourValid(node, j)) return false;
        return true;
    }
};

template <typename NodeT, typename CountT>
bool Graph<NodeT, CountT>::Search(std::vector<NodeT>& result, NodeT start, NodeT goal, int /*goalX*/,
                                  int /*goalY*/) const {
    const CountT n = NodeCount();
    if (start >= n || goal >= n) return false;
    result.clear();
    std::vector<NodeT> queue;
    size_t head = 0;
    graph_detail::ParentTable<NodeT> parents;
    queue.push_back(start);
    parents.Insert(start, start);
    for (unsigned iteration = 1;; ++iteration) {
        if (head == queue.size()) return false;
        if (iteration >= kSearchIterationCap) return false;
        const NodeT u = queue[head++];
        if (u == goal) {
            for (NodeT node = goal;; node = parents.Parent(node)) {
                result.push_back(node);
                if (node == start) break;
            }
            std::reverse(result.begin(), result.end());
            return true;
        }
        const CountT count = NeighbourCount(u);
        bool accepted = false;
        for (int pass = 0; pass < 2 && !accepted; ++pass) {
            for (CountT i = 0; i < count; ++i) {
                if (!IsNeighbourValid(u, i) || StepCost(u, i) == -1.0f) continue;
                const NodeT v = Neighbour(u, i);
                if (v == u || parents.Contains(v)) continue;
                if (pass == 0 && !IsOpen(v)) continue;
                parents.Insert(v, u);
                queue.push_back(v);
                accepted = true;
            }
        }
    }
}
