#pragma once

#include <cstddef>
#include <span>
#include <string_view>

/// A store of texts that keep their address until the whole pool is freed.
struct StringPool;

/// A text fits when it is no longer than this with its NUL; the functions below give null for one that does not.
inline constexpr std::size_t kStringPoolBlockSize = 1016;

StringPool* StringPool_Create();
void StringPool_AddBlock(StringPool* pool);
/// Accepts null.
void StringPool_Free(StringPool* pool);

/// Stores a new copy of the text.
const char* StringPool_Add(StringPool* pool, std::string_view text);
/// The pool's copy of the text, added when there is none.
const char* StringPool_Intern(StringPool* pool, std::string_view text);
/// Interns at most the first `length` bytes.
const char* StringPool_InternN(StringPool* pool, std::string_view text, std::size_t length);

/// Interns the pieces between separators and returns their number. When `pieces` runs out, the last holds the rest.
int StringPool_Split(std::string_view text, char separator, std::span<const char*> pieces, StringPool* pool);
