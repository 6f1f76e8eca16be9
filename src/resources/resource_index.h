#pragma once

// The one index from resource keys to typed values and loadable objects. Content indexes, settings and key bindings
// all live here. It has no lock: the main thread uses it during start-up, the game thread afterwards.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

struct vfo_Dir;

/// What a key holds: a loaded object or a text in `object`, or a number in `value`.
struct ResourceData {
    void* object = nullptr;
    std::uint32_t value = 0;
};

/// Fills `data` from the key's value text, which stays valid for as long as the key is unchanged.
using ResourceLoadFunction = void (*)(const char* text, ResourceData& data);
using ResourceFreeFunction = void (*)(void* object);
using ResourceToStringFunction = std::string (*)(const ResourceData& data);

/// Makes the index, with the value types, the string tables and the registrar's types, unless it exists. Every
/// operation does so when needed. The types of higher layers must be installed before an index file names them.
void Res_initIndex();
/// Frees the index with all its types, keys and undetached objects. An index made afterwards has every type again.
void Res_freeIndex();

/// Installs the types of the layers above whenever an index is made, and at once when one exists. Null for none.
void Res_setTypeRegistrar(void (*registrar)());

/// Adds a type; false when the name is taken. A type without `free` is a value type, parsed when its key is defined;
/// the others load on first use. A type without `toString` is never saved.
bool Res_installType(const char* name, ResourceLoadFunction load, ResourceFreeFunction free,
                     ResourceToStringFunction toString);

/// Adds a type whose objects come from `T* Load(const char* valueText)` and go back to `Destroy(T*)`.
template <class T, auto Load, auto Destroy>
bool Res_installObjectType(const char* name) {
    return Res_installType(
        name, [](const char* text, ResourceData& data) { data.object = Load(text); },
        [](void* object) { Destroy(static_cast<T*>(object)); }, nullptr);
}

/// Adds or replaces a key. `description` has the form "TYPE:text". Keys beginning with "sys." are reserved.
void Res_define(const char* key, const char* description);
/// Returns whether the key existed.
bool Res_removeKey(const char* key);
bool Res_isDefined(const char* key);
/// Null, with a warning, for a null or undefined key.
const char* Res_typeName(const char* key);

/// Defines every key of an index file, with `prefix` (or null) put in front. False when the file cannot be read.
bool Res_loadIndexFile(vfo_Dir* dir, const char* name, const char* prefix);
/// Writes the values whose keys begin with `prefix` (null: all). On failure it logs, and the old file stays.
bool Res_saveIndex(vfo_Dir* dir, const char* name, const char* prefix, bool stripPrefix);

/// Loads the key's object unless it is loaded, and counts a reference. Null when there is none.
void* Res_acquire(const char* key);
/// Takes a loaded object with at most one reference out of the index, so that the caller owns it; else null.
void* Res_detach(const char* key);

/// Loads an object that the caller then owns. Null, with a warning, unless the key has one of the given types.
void* Res_takeObject(const char* key, std::initializer_list<std::string_view> typeNames);

template <class T>
T* Res_take(const char* key, std::initializer_list<std::string_view> typeNames) {
    return static_cast<T*>(Res_takeObject(key, typeNames));
}

bool Res_holdsString(const char* key);
bool Res_holdsInteger(const char* key);
bool Res_holdsBoolean(const char* key);

/// These give "", 0 and false for a key that is missing or of another type. The text lasts until the key changes.
const char* Res_stringValue(const char* key);
std::int32_t Res_integerValue(const char* key);
bool Res_booleanValue(const char* key);

/// These first define a key that is missing or of another type. A text no longer than the one stored takes its place,
/// so that what Res_stringValue gave stays valid; a longer one moves it.
void Res_setString(const char* key, const char* text);
void Res_setInteger(const char* key, std::int32_t value);
void Res_setBoolean(const char* key, bool value);
