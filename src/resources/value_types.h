#pragma once

// The resource types that are parsed from their value text alone.

/// What a key becomes when its type is missing or not installed. It keeps its text and is never saved.
inline constexpr const char* kUnknownType = "UNKNOWNRES";
inline constexpr const char* kStringType = "STRING";
inline constexpr const char* kIntegerType = "INT32";
inline constexpr const char* kBooleanType = "BOOLEAN";
/// Its value has red in the top byte, then green, blue and alpha.
inline constexpr const char* kColorType = "COLOR";

void InstallValueTypes();
