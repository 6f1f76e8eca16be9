/*
 * Keeps the window's strings in search trees whose links are window positions. insert() walks down
 * from the root for the first byte, noting the best match, and hangs the new position where the
 * walk ends; remove() takes a position out again. `parent` has an entry for kNone too, so an empty
 * subtree can be relinked without a test.
 */
#include "support/lz/match_finder.h"

MatchFinder::MatchFinder() {
    left.fill(kNone);
    right.fill(kNone);
    parent.fill(kNone);
}

LzMatch MatchFinder::insert(const LzWindow& window, int position) {
    const auto added = static_cast<Node>(position);
    left[added] = right[added] = kNone;

    LzMatch best;
    auto node = static_cast<Node>(kFirstRoot + window[added]);
    Node* link = &right[node];
    while (*link != kNone) {
        node = *link;
        int length = 1;
        while (length < kLzLongestMatch && window[added + length] == window[node + length])
            ++length;

        // Position 5 against node 4090 gives -4085, which wraps to 11, so the distance is 10.
        const int distance = LzWrap(added - node) - 1;
        if (length >= kLzShortestMatch && (length > best.length || (length == best.length && distance < best.distance)))
            best = {length, distance};
        // The new position takes the place of an equal string, so the nearer one is found from now
        // on. The old position is then in no tree.
        if (length == kLzLongestMatch) {
            setLeft(added, left[node]);
            setRight(added, right[node]);
            replace(node, added);
            return best;
        }
        link = window[added + length] < window[node + length] ? &left[node] : &right[node];
    }
    *link = added;
    parent[added] = node;
    return best;
}

void MatchFinder::remove(int position) {
    const auto node = static_cast<Node>(position);
    if (parent[node] == kNone)
        return;
    if (left[node] == kNone || right[node] == kNone) {
        replace(node, right[node] == kNone ? left[node] : right[node]);
        return;
    }
    Node previous = left[node];
    while (right[previous] != kNone)
        previous = right[previous];
    // This must come first: `previous` may be the left child itself, and left[node] then already
    // holds what remains of that subtree.
    replace(previous, left[previous]);
    setLeft(previous, left[node]);
    setRight(previous, right[node]);
    replace(node, previous);
}

void MatchFinder::setLeft(Node node, Node subtree) {
    left[node] = subtree;
    parent[subtree] = node;
}

void MatchFinder::setRight(Node node, Node subtree) {
    right[node] = subtree;
    parent[subtree] = node;
}

/// Hangs `successor` where `leaving` hung.
void MatchFinder::replace(Node leaving, Node successor) {
    const Node above = parent[leaving];
    // A root has no entry in `left`, so the right link must be tested first.
    if (right[above] == leaving)
        setRight(above, successor);
    else
        setLeft(above, successor);
    parent[leaving] = kNone;
}
