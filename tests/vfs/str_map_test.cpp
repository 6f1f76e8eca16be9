/*
 * Checks the hash, the lookup rules and the iteration order of the string map. The order follows
 * the bucket chains, so it reveals how entries move when the map changes size.
 */
#include "vfs/str_map.h"

#include <gtest/gtest.h>

#include "support/owned.h"

namespace {

std::string KeysInOrder(const StrMap<int*>& map) {
    std::string keys;
    for (const auto& entry : map)
        keys += entry.key;
    return keys;
}

TEST(StrMap, HashSignExtendsItsBytes) {
    EXPECT_EQ(StrMap_Hash("a"), 0x61U);
    EXPECT_EQ(StrMap_Hash("ab"), 0x673U);
    // Both bytes are above 0x7F and enter the hash as negative numbers. Taking them as unsigned
    // would give another value and so another order.
    EXPECT_EQ(StrMap_Hash("\xC3\xA9"), 0x396U);
}

TEST(StrMap, AKeyKeepsItsFirstValueUntilRemoved) {
    int first = 0;
    int second = 0;
    const Owned<StrMap<int*>, StrMap_Free<int*>> map{StrMap_New<int*>(0, kStrMapShrinkFactor, kStrMapGrowFactor)};
    EXPECT_TRUE(StrMap_Add(*map, "key", &first));
    EXPECT_FALSE(StrMap_Add(*map, "key", &second));
    EXPECT_EQ(StrMap_Find(*map, "key"), &first);
    EXPECT_EQ(StrMap_IterValue(StrMap_IterFirst(*map)), &first);
    EXPECT_FALSE(StrMap_Remove(*map, "Key"));
    EXPECT_TRUE(StrMap_Remove(*map, "key"));
    EXPECT_EQ(StrMap_Find(*map, "key"), nullptr);
    EXPECT_TRUE(StrMap_IterDone(StrMap_IterFirst(*map)));
}

TEST(StrMap, OrderFollowsTheChainsThroughGrowingAndShrinking) {
    StrMap<int*> map;
    // Of 8 buckets a, i and q share one; of 16, a and q still do.
    for (const char* key : {"a", "i", "q", "b", "c", "d", "e"})
        StrMap_Add(map, key, nullptr);
    // A new key goes to the front of its chain, so the shared bucket reads q, i, a.
    EXPECT_EQ(KeysInOrder(map), "qiabcde");
    // The eighth key doubles the buckets. Moving the chain q, i, a entry by entry turns it round,
    // so a now precedes q, and i lands in a bucket of its own.
    StrMap_Add(map, "f", nullptr);
    EXPECT_EQ(KeysInOrder(map), "aqbcdefi");
    StrMap_Remove(map, "f");
    EXPECT_EQ(KeysInOrder(map), "aqbcdei");
    // Seven keys keep the 16 buckets, but with six the map shrinks to 8 and i comes to the front
    // of the shared chain.
    StrMap_Remove(map, "e");
    EXPECT_EQ(KeysInOrder(map), "iqabcd");
}

} // namespace
