/*
 * Keeps texts in blocks of fixed size and hands out pointers straight into them. Interning walks
 * all stored texts in order and falls back to StringPool_Add when none matches, so its cost grows
 * with the pool. Splitting interns each piece, so equal pieces share one address.
 */
#include "resources/string_pool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <list>

struct StringPool {
    /// Texts stand back to back, each with its NUL.
    struct Block {
        std::array<char, kStringPoolBlockSize> bytes{};
        std::size_t used = 0;
    };

    // A list, because adding a block must not move the earlier ones.
    std::list<Block> blocks;
};

StringPool* StringPool_Create() {
    auto* pool = new StringPool;
    StringPool_AddBlock(pool);
    return pool;
}

void StringPool_AddBlock(StringPool* pool) {
    pool->blocks.emplace_back();
}

void StringPool_Free(StringPool* pool) {
    delete pool;
}

const char* StringPool_Add(StringPool* pool, std::string_view text) {
    const std::size_t size = text.size() + 1;
    if (size > kStringPoolBlockSize)
        return nullptr;

    // The comparison is strict, so a text that would exactly fill a block goes to a new one: 1015
    // characters and the NUL take a whole fresh block.
    const auto roomy = std::ranges::find_if(
        pool->blocks, [&](const StringPool::Block& block) { return kStringPoolBlockSize - block.used > size; });
    StringPool::Block& block = roomy != pool->blocks.end() ? *roomy : pool->blocks.emplace_back();
    char* copy = &block.bytes[block.used];
    // The NUL needs no writing, since blocks start zeroed and `size` already counts it.
    std::ranges::copy(text, copy);
    block.used += size;
    return copy;
}

const char* StringPool_Intern(StringPool* pool, std::string_view text) {
    for (const StringPool::Block& block : pool->blocks) {
        // Steps from text to text: after "ab" at 0 comes the next at 3. A text with a NUL inside
        // would be seen as two.
        for (std::size_t at = 0; at < block.used; at += std::strlen(&block.bytes[at]) + 1) {
            if (text == &block.bytes[at])
                return &block.bytes[at];
        }
    }
    return StringPool_Add(pool, text);
}

const char* StringPool_InternN(StringPool* pool, std::string_view text, std::size_t length) {
    return StringPool_Intern(pool, text.substr(0, length));
}

int StringPool_Split(std::string_view text, char separator, std::span<const char*> pieces, StringPool* pool) {
    std::size_t count = 0;
    while (count < pieces.size()) {
        // The last free place takes all that is left: "a,b,c" in two pieces gives "a" and "b,c".
        // An empty text gives one empty piece.
        const std::size_t end = count + 1 < pieces.size() ? text.find(separator) : std::string_view::npos;
        pieces[count++] = StringPool_InternN(pool, text, end);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return static_cast<int>(count);
}
