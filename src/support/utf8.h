#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

/// The next code point, moving the cursor past it. Gives 0 for the terminating NUL, and with a warning for an invalid
/// sequence, which is skipped without ever passing the NUL.
char32_t Utf8_DecodeChar(const char*& cursor);

/// The same for a text that stops at `end`. A bad lead byte or a cut sequence gives 0 and moves the cursor to `end`.
char32_t Utf8_DecodeCharBounded(const char*& cursor, const char* end);

/// The number of characters before the end or the first invalid sequence.
size_t Utf8_Length(const char* text);
size_t Utf8_LengthRange(const char* begin, const char* end);

/// The index, in characters, of the first occurrence, or -1.
int Utf8_FindChar(const char* text, char32_t wanted);

/// The text after `count` characters; stops early at the end or at an invalid sequence.
const char* Utf8_Skip(const char* text, size_t count);

/// The longest start of the text that has at most `maxBytes` bytes and splits no character.
std::string_view Utf8_Truncate(std::string_view text, size_t maxBytes);

/// Copies as many whole characters as leave room for a NUL, and fills the rest of the buffer with NULs.
void Utf8_Copy(std::span<char> buffer, std::string_view text);

constexpr size_t kMaxUtf8Bytes = 6;

/// Writes a character, without a NUL, and returns its size: negated if the buffer is too small, 0 if it has no form.
int Utf8_EncodeChar(char* buffer, size_t size, char32_t character);

bool IsPrintableChar(char32_t character);
bool IsPrintableOrSpace(char32_t character);

/// By the "C" locale: only ASCII letters change.
char32_t CharToUpper(char32_t character);

/// Copies what fits and always terminates. Returns the destination, or null for size 0.
char* CopyString(char* destination, size_t size, const char* source);

/// Orders two texts by their unsigned bytes: -1, 0 or 1.
int CompareBytes(const char* a, const char* b);
