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
    };
    /// The head is the last element. Entries lie side by side because this hash makes long chains of similar names.
    using Chain = std::vector<Entry>;

    /// Invalid once the map changes.
    struct Iterator {
        const StrMap* map = nullptr;
        size_t bucket = 0;
        const Entry* entry = nullptr;

        const Entry& operator*() const { return *entry; }
        bool operator==(const Iterator& other) const { return entry == other.entry; }
        Iterator& operator++() {
            if (entry == map->buckets[bucket].data())
                return *this = map->firstFrom(bucket + 1);
            --entry;
            return *this;
        }
    };

    explicit StrMap(size_t expectedEntries = 0, double shrink = kStrMapShrinkFactor, double grow = kStrMapGrowFactor)
        : shrinkFactor{shrink}, growFactor{grow} {
        rehash(expectedEntries);
    }

    [[nodiscard]] Iterator begin() const { return firstFrom(0); }
    [[nodiscard]] Iterator end() const { return {}; }

    [[nodiscard]] Iterator firstFrom(size_t bucket) const {
        for (; bucket < buckets.size(); ++bucket) {
            if (!buckets[bucket].empty())
                return {this, bucket, &buckets[bucket].back()};
        }
        return end();
    }

    [[nodiscard]] size_t bucketOf(uint32_t hash) const { return hash & (buckets.size() - 1); }

    [[nodiscard]] const Entry* entryFor(std::string_view key, uint32_t hash) const {
        for (const Entry& entry : buckets[bucketOf(hash)]) {
            if (entry.hash == hash && entry.key == key)
                return &entry;
        }
        return nullptr;
    }

    void rehash(size_t entries) {
        sizing = StrMap_SizingFor(entries, shrinkFactor, growFactor);
        for (Chain& chain : std::exchange(buckets, std::vector<Chain>(sizing.bucketCount))) {
            for (auto entry = chain.rbegin(); entry != chain.rend(); ++entry)
                buckets[bucketOf(entry->hash)].push_back(std::move(*entry));
        }
    }

    void clear() {
        buckets.clear();
        count = 0;
        rehash(count);
    }

    double shrinkFactor;
    double growFactor;
    StrMapSizing sizing{};
    std::vector<Chain> buckets;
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
    const uint32_t hash = StrMap_Hash(key);
    if (map.entryFor(key, hash))
        return false;
    map.buckets[map.bucketOf(hash)].push_back({hash, std::string{key}, std::move(value)});
    if (++map.count > map.sizing.growThreshold)
        map.rehash(map.count);
    return true;
}

/// The value as a plain pointer, null when the key is absent.
template <typename Pointer>
auto* StrMap_Find(const StrMap<Pointer>& map, std::string_view key) {
    const auto* entry = map.entryFor(key, StrMap_Hash(key));
    return entry ? std::to_address(entry->value) : nullptr;
}

/// False when the key is absent.
template <typename Pointer>
bool StrMap_Remove(StrMap<Pointer>& map, std::string_view key) {
    const uint32_t hash = StrMap_Hash(key);
    const auto* entry = map.entryFor(key, hash);
    if (!entry)
        return false;
    auto& chain = map.buckets[map.bucketOf(hash)];
    chain.erase(chain.begin() + (entry - chain.data()));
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
