#pragma once

// A hash map from byte strings to pointers. Settings files are written in its iteration order, so the hash, the sizing
// and the order within a chain are fixed: a standard map cannot stand in for it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr double kStrMapShrinkFactor = 0.85;
inline constexpr double kStrMapGrowFactor = 0.9;

uint32_t StrMap_Hash(std::string_view key);

struct StrMapSizing {
    size_t bucketCount;
    size_t shrinkThreshold;
    size_t growThreshold;
};

StrMapSizing StrMap_SizingFor(size_t entries, double shrinkFactor, double growFactor);

/// `Pointer` is `T*`, or a smart pointer where the map is to own its values. Use it as a plain value or through
/// StrMap_New; `for (const auto& entry : map)` visits `entry.key` and `entry.value` in the fixed order.
template <typename Pointer>
struct StrMap {
    struct Entry {
        uint32_t hash;
        std::string key;
        Pointer value;
        std::unique_ptr<Entry> next;
    };
    using Link = std::unique_ptr<Entry>;

    /// Invalid once the map changes.
    struct Iterator {
        const StrMap* map = nullptr;
        size_t nextBucket = 0;
        const Entry* entry = nullptr;

        const Entry& operator*() const { return *entry; }
        bool operator==(const Iterator& other) const { return entry == other.entry; }
        Iterator& operator++() {
            entry = entry ? entry->next.get() : nullptr;
            while (!entry && nextBucket < map->buckets.size())
                entry = map->buckets[nextBucket++].get();
            return *this;
        }
    };

    explicit StrMap(size_t expectedEntries = 0, double shrink = kStrMapShrinkFactor, double grow = kStrMapGrowFactor)
        : shrinkFactor{shrink}, growFactor{grow} {
        rehash(expectedEntries);
    }
    StrMap(const StrMap&) = delete;
    StrMap& operator=(const StrMap&) = delete;
    ~StrMap() { clear(); }

    [[nodiscard]] Iterator begin() const { return ++Iterator{.map = this}; }
    [[nodiscard]] Iterator end() const { return {}; }

    /// Frees the chains link by link: keys chosen to collide could make one too long to free recursively.
    void clear() {
        for (Link& chain : buckets)
            while (chain)
                chain = std::move(chain->next);
        count = 0;
    }

    [[nodiscard]] size_t bucketOf(uint32_t hash) const { return hash & (buckets.size() - 1); }

    void pushFront(Link entry) {
        Link& head = buckets[bucketOf(entry->hash)];
        entry->next = std::move(head);
        head = std::move(entry);
    }

    void rehash(size_t entries) {
        sizing = StrMap_SizingFor(entries, shrinkFactor, growFactor);
        auto old = std::exchange(buckets, std::vector<Link>(sizing.bucketCount));
        for (Link& chain : old) {
            while (chain) {
                Link rest = std::move(chain->next);
                pushFront(std::exchange(chain, std::move(rest)));
            }
        }
    }

    /// The link of `map` that holds `key`, or the empty link that ends its chain.
    static auto& linkTo(auto& map, std::string_view key, uint32_t hash) {
        auto* link = &map.buckets[map.bucketOf(hash)];
        while (*link && ((*link)->hash != hash || (*link)->key != key))
            link = &(*link)->next;
        return *link;
    }

    double shrinkFactor;
    double growFactor;
    StrMapSizing sizing{};
    std::vector<Link> buckets;
    size_t count = 0;
};

template <typename Pointer>
StrMap<Pointer>* StrMap_New(size_t expectedEntries, double shrinkFactor, double growFactor) {
    return new StrMap<Pointer>{expectedEntries, shrinkFactor, growFactor};
}

template <typename Pointer>
void StrMap_Free(StrMap<Pointer>* map) {
    delete map;
}

/// False when the key is present; its old value then stays.
template <typename Pointer>
bool StrMap_Add(StrMap<Pointer>& map, std::string_view key, std::type_identity_t<Pointer> value) {
    using Map = StrMap<Pointer>;
    const uint32_t hash = StrMap_Hash(key);
    if (Map::linkTo(map, key, hash))
        return false;
    map.pushFront(typename Map::Link{new typename Map::Entry{hash, std::string{key}, std::move(value), nullptr}});
    if (++map.count > map.sizing.growThreshold)
        map.rehash(map.count);
    return true;
}

/// The value as a plain pointer, null when the key is absent.
template <typename Pointer>
auto* StrMap_Find(const StrMap<Pointer>& map, std::string_view key) {
    const auto& link = StrMap<Pointer>::linkTo(map, key, StrMap_Hash(key));
    return link ? std::to_address(link->value) : nullptr;
}

/// False when the key is absent.
template <typename Pointer>
bool StrMap_Remove(StrMap<Pointer>& map, std::string_view key) {
    auto& link = StrMap<Pointer>::linkTo(map, key, StrMap_Hash(key));
    if (!link)
        return false;
    link = std::move(link->next);
    if (--map.count < map.sizing.shrinkThreshold)
        map.rehash(map.count);
    return true;
}

// Iteration step by step, for walks that are interrupted and taken up again.

template <typename Pointer>
auto StrMap_IterFirst(const StrMap<Pointer>& map) {
    return map.begin();
}

bool StrMap_IterDone(const auto& iterator) {
    return iterator.entry == nullptr;
}

const std::string& StrMap_IterKey(const auto& iterator) {
    return iterator.entry->key;
}

auto* StrMap_IterValue(const auto& iterator) {
    return std::to_address(iterator.entry->value);
}

auto& StrMap_IterNext(auto& iterator) {
    return ++iterator;
}
