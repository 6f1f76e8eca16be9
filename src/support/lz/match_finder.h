#pragma once

#include <array>
#include <cstdint>

#include "support/lz/format.h"

struct LzMatch {
    int length = 0;
    int distance = 0; ///< The source starts `distance` + 1 bytes back.
};

/// Binary search trees, one for each first byte, over the 16-byte strings that start at the window's positions.
/// Their shape decides which match is found, and so which bytes are written.
class MatchFinder {
public:
    MatchFinder();

    /// Enters a position, and returns the best match met on the way: the longest, and of those the nearest.
    LzMatch insert(const LzWindow& window, int position);
    /// Does nothing for a position that is in no tree.
    void remove(int position);

private:
    using Node = uint16_t;
    static constexpr Node kNone = kLzWindowSize;
    static constexpr Node kFirstRoot = kNone + 1;

    void setLeft(Node node, Node subtree);
    void setRight(Node node, Node subtree);
    void replace(Node leaving, Node successor);

    std::array<Node, kFirstRoot> left{};
    /// A tree hangs to the right of the root for its first byte.
    std::array<Node, kFirstRoot + kLzLiteralCount> right{};
    std::array<Node, kFirstRoot> parent{};
};
