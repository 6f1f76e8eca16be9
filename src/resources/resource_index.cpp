/*
 * Maps string keys to typed values and to objects that load on first use, in one process-wide map
 * made when it is first needed. Types are entries of the same map under reserved keys, and a
 * resource slot points to its type, whose functions parse, free and print its data. Res_define
 * splits a description into type and text; value types are parsed there, while other objects wait
 * for Res_acquire. The index owns an object until Res_detach or Res_takeObject hands it over.
 */
#include "resources/resource_index.h"

#include "resources/property_text.h"
#include "resources/res_file.h"
#include "resources/string_table.h"
#include "resources/value_types.h"
#include "support/log.h"
#include "support/owned.h"
#include "vfs/str_map.h"
#include "vfs/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

/// Each type lives in the index under this prefix and its name.
constexpr std::string_view kTypeKeyPrefix = "sys.";
// TypeKey cuts names to this length both when a type is installed and when it is looked up. Two
// names that agree in their first 27 characters therefore share one key, and the second is not
// installed.
constexpr std::size_t kMaxTypeNameLength = 27;
// Applies to saving only: a longer value keeps its full length in memory and is cut in the file.
constexpr std::size_t kMaxSavedValueLength = 255;

struct ResourceType {
    std::string name;
    ResourceLoadFunction load;
    ResourceFreeFunction free;
    ResourceToStringFunction toString;

    // Such a type has no object to release. Its data is filled when the key is defined, and
    // Res_acquire does not load it.
    [[nodiscard]] bool isValueType() const { return free == nullptr; }
};

struct ResourceSlot {
    std::string text;
    // Points into the slot of the type, which owns it through a unique_ptr, so the address holds
    // however the map moves its entries.
    const ResourceType* type = nullptr; ///< Null in the slot of a type.
    ResourceData data;
    // Goes up with each successful Res_acquire. Res_detach sets it back to 0; there is no call
    // that gives back a single reference.
    std::uint32_t references = 0;
    std::unique_ptr<ResourceType> installedType; ///< Set in the slot of a type.
};

using ResourceIndex = StrMap<std::unique_ptr<ResourceSlot>>;

/// A plain pointer, so that a fatal exit on another thread leaves the index alone.
ResourceIndex* resourceIndex = nullptr;
// Outlives Res_freeIndex, so that the next index gets these types again.
void (*typeRegistrar)() = nullptr;

ResourceIndex& Index() {
    Res_initIndex();
    return *resourceIndex;
}

std::string TypeKey(std::string_view typeName) {
    return std::string{kTypeKeyPrefix}.append(typeName.substr(0, kMaxTypeNameLength));
}

const ResourceType* FindType(std::string_view name) {
    const ResourceSlot* slot = StrMap_Find(Index(), TypeKey(name));
    return slot != nullptr ? slot->installedType.get() : nullptr;
}

/// The slot of a resource; those of types are not found.
ResourceSlot* FindSlot(const char* key) {
    // A type's own slot has a null `type`. Filtering on that keeps types from being read, acquired
    // or removed like resources.
    ResourceSlot* slot = key != nullptr ? StrMap_Find(Index(), key) : nullptr;
    return slot != nullptr && slot->type != nullptr ? slot : nullptr;
}

ResourceSlot* FindSlotOfType(const char* key, std::string_view typeName) {
    ResourceSlot* slot = FindSlot(key);
    return slot != nullptr && slot->type->name == typeName ? slot : nullptr;
}

// Reads `key` as a string, so null must not get here. Defining, removing and setting need a real
// key, whereas the lookups through FindSlot accept null.
bool RefusedAsReserved(const char* key) {
    const bool reserved = std::string_view{key}.starts_with(kTypeKeyPrefix);
    if (reserved)
        LogPrint(LogLevel::Warning, "Warning: The resource key '%s' is reserved.", key);
    return reserved;
}

// Value types are skipped because their `object` can point into the slot's own text, as
// Res_setString makes it do.
void FreeObject(const ResourceSlot& slot) {
    if (slot.type != nullptr && !slot.type->isValueType() && slot.data.object != nullptr)
        slot.type->free(slot.data.object);
}

struct TypedText {
    const ResourceType* type;
    std::string_view text;
};

// Only the first colon separates: "STRTAB:a:b" gives the type STRTAB and the text "a:b". With no
// colon or an unknown type, the whole description becomes the text, so nothing of it is lost. The
// returned text is a view into `description`.
TypedText SplitDescription(const char* key, std::string_view description) {
    const std::size_t colon = description.find(':');
    if (colon == std::string_view::npos) {
        LogPrint(LogLevel::Warning, "Could not find type information for resource '%s'", key);
        return {FindType(kUnknownType), description};
    }
    const std::string_view typeName = description.substr(0, colon);
    if (const ResourceType* type = FindType(typeName))
        return {type, description.substr(colon + 1)};
    LogPrint(LogLevel::Warning, "Illegal type '%s' for resource '%s'; treating as UNKNOWNRES",
             TypeKey(typeName).c_str(), key);
    return {FindType(kUnknownType), description};
}

/// The key's slot, defined anew with `initialText` unless it has the type. Null for a reserved key.
ResourceSlot* SlotForSetting(const char* key, const char* typeName, const char* initialText) {
    // A key of another type is replaced here, and its loaded object freed. The lookup is repeated
    // because Res_define puts a new slot in the index, or none when it refuses the key.
    if (FindSlotOfType(key, typeName) == nullptr)
        Res_define(key, (std::string{typeName} + ':' + initialText).c_str());
    return FindSlotOfType(key, typeName);
}

std::string IndexText(std::string_view prefix, bool stripPrefix) {
    std::string text;
    for (const auto& entry : Index()) {
        if (!entry.key.starts_with(prefix))
            continue;
        const ResourceSlot& slot = *entry.value;
        // With an empty prefix the slots of the types come by here as well. They hold no value and
        // are not written.
        if (slot.type == nullptr) {
            LogPrint(LogLevel::Warning, "Resource %s had no type", entry.key.c_str());
        } else if (slot.type->toString != nullptr) {
            // With the prefix "a." stripped, the key "a.b" is written as "b = TYPE:value", which
            // Res_loadIndexFile can read back under the same or another prefix.
            text.append(entry.key, stripPrefix ? prefix.size() : 0).append(" = ").append(slot.type->name).append(":");
            text.append(slot.type->toString(slot.data), 0, kMaxSavedValueLength).append("\r\n");
        }
    }
    return text;
}

} // namespace

void Res_initIndex() {
    if (resourceIndex != nullptr)
        return;
    // The pointer must be set before the types are installed: Res_installType comes back here
    // through Index(), and with a null pointer the calls would not end.
    resourceIndex = new ResourceIndex;
    InstallValueTypes();
    StringTable_RegisterTypes();
    if (typeRegistrar != nullptr)
        typeRegistrar();
}

void Res_setTypeRegistrar(void (*registrar)()) {
    typeRegistrar = registrar;
    if (resourceIndex != nullptr && registrar != nullptr)
        registrar();
}

void Res_freeIndex() {
    if (resourceIndex == nullptr)
        return;
    // Objects are freed while all slots still exist, since the free function is reached through a
    // type that belongs to another slot.
    for (const auto& entry : *resourceIndex)
        FreeObject(*entry.value);
    delete std::exchange(resourceIndex, nullptr);
}

bool Res_installType(const char* name, ResourceLoadFunction load, ResourceFreeFunction free,
                     ResourceToStringFunction toString) {
    // `type` stays null in this slot, which marks it as the slot of a type.
    auto slot = std::make_unique<ResourceSlot>();
    slot->installedType = std::make_unique<ResourceType>(ResourceType{name, load, free, toString});
    return StrMap_Add(Index(), TypeKey(name), std::move(slot));
}

void Res_define(const char* key, const char* description) {
    if (RefusedAsReserved(key))
        return;
    const auto [type, text] = SplitDescription(key, description);
    // Leaving before Res_removeKey keeps an earlier definition of the key in place.
    if (type->load == nullptr) {
        LogPrint(LogLevel::Warning, "Warning: Unable to load '%s'; no handler for type %s defined.", key,
                 type->name.c_str());
        return;
    }
    // The new slot takes its own copy of the text before the old slot goes, so `description` may
    // point into the text that is being replaced.
    auto slot = std::make_unique<ResourceSlot>();
    slot->text = text;
    slot->type = type;
    // Parses the slot's copy, not the caller's text. The slot is on the heap and only its pointer
    // moves into the index, so an address kept in `data` stays right.
    if (type->isValueType())
        type->load(slot->text.c_str(), slot->data);
    Res_removeKey(key);
    StrMap_Add(Index(), key, std::move(slot));
}

bool Res_removeKey(const char* key) {
    const ResourceSlot* slot = RefusedAsReserved(key) ? nullptr : FindSlot(key);
    if (slot == nullptr)
        return false;
    // References do not stop the removal. The object is freed all the same, so whoever holds a
    // pointer from Res_acquire must be done with it before the key is removed or redefined.
    if (slot->references != 0)
        LogPrint(LogLevel::Warning, "WARNING: Replacing '%s' while it is live", key);
    FreeObject(*slot);
    return StrMap_Remove(Index(), key);
}

bool Res_isDefined(const char* key) {
    return FindSlot(key) != nullptr;
}

const char* Res_typeName(const char* key) {
    // The name belongs to the type, so it outlasts the key and ends with the index.
    if (const ResourceSlot* slot = FindSlot(key))
        return slot->type->name.c_str();
    if (key == nullptr)
        LogPrint(LogLevel::Warning, "Trying to get type of null resource");
    else
        LogPrint(LogLevel::Warning, "Trying to get type of undefined resource '%s'", key);
    return nullptr;
}

bool Res_loadIndexFile(vfo_Dir* dir, const char* name, const char* prefix) {
    const Owned<ResFile, ResFile_close> file{ResFile_open(dir, name, "rt")};
    if (!file)
        return false;
    const auto text = ResFile_readAll(file.get());
    if (!text) {
        LogPrint(LogLevel::Warning, "Warning: Can't read '%s'", name);
        return false;
    }
    // With the prefix "a.", the line "b = STRTAB:c" becomes Res_define("a.b", "STRTAB:c"). A key
    // that occurs twice keeps its last usable definition.
    ParsePropertyText(*text, Res_define, prefix);
    return true;
}

bool Res_saveIndex(vfo_Dir* dir, const char* name, const char* prefix, bool stripPrefix) {
    const std::string text = IndexText(prefix != nullptr ? prefix : "", stripPrefix);
    if (vfo_replaceFile(dir, name, std::string_view{text}))
        return true;
    LogPrint(LogLevel::Error, "Error: Could not save '%s': %s", name, std::strerror(errno));
    return false;
}

void* Res_acquire(const char* key) {
    ResourceSlot* slot = FindSlot(key);
    if (slot == nullptr) {
        if (key == nullptr)
            LogPrint(LogLevel::Warning, "Trying to get null resource");
        else
            LogPrint(LogLevel::Warning, "Trying to get undefined resource '%s'", key);
        return nullptr;
    }
    // Runs again after a detach, and after a load that left `object` null, so a failed load is
    // tried anew at the next call.
    if (slot->data.object == nullptr && !slot->type->isValueType())
        slot->type->load(slot->text.c_str(), slot->data);
    // A number has no object, so acquiring one gives null and counts nothing.
    if (slot->data.object != nullptr)
        ++slot->references;
    return slot->data.object;
}

void* Res_detach(const char* key) {
    ResourceSlot* slot = FindSlot(key);
    if (slot == nullptr) {
        LogPrint(LogLevel::Debug, "Warning: trying to detach from an unrecognised resource.");
    } else if (slot->type->isValueType()) {
        LogPrint(LogLevel::Debug, "Warning: trying to detach from a non-heap resource.");
    } else if (slot->data.object == nullptr) {
        LogPrint(LogLevel::Debug, "Warning: trying to detach from a not loaded resource.");
    } else if (slot->references > 1) {
        // One reference is accepted because it can be the caller's own. With more, somebody else
        // may still use the object.
        LogPrint(LogLevel::Debug, "Warning: trying to detach a resource referenced %u times", slot->references);
    } else {
        // The key stays defined without an object, so the next Res_acquire loads a fresh one that
        // is independent of the detached one.
        slot->references = 0;
        return std::exchange(slot->data.object, nullptr);
    }
    return nullptr;
}

void* Res_takeObject(const char* key, std::initializer_list<std::string_view> typeNames) {
    const ResourceSlot* slot = FindSlot(key);
    // An undefined key passes this test, and Res_acquire below logs it.
    if (slot != nullptr && std::ranges::find(typeNames, slot->type->name) == typeNames.end()) {
        LogPrint(LogLevel::Warning, "Warning: Resource '%s' has the wrong type %s.", key, slot->type->name.c_str());
        return nullptr;
    }
    // The acquire adds the one reference that Res_detach tolerates. If the object already had one,
    // the count becomes 2 and the result is null.
    return Res_acquire(key) != nullptr ? Res_detach(key) : nullptr;
}

bool Res_holdsString(const char* key) {
    return FindSlotOfType(key, kStringType) != nullptr;
}

bool Res_holdsInteger(const char* key) {
    return FindSlotOfType(key, kIntegerType) != nullptr;
}

bool Res_holdsBoolean(const char* key) {
    return FindSlotOfType(key, kBooleanType) != nullptr;
}

const char* Res_stringValue(const char* key) {
    const ResourceSlot* slot = FindSlotOfType(key, kStringType);
    return slot != nullptr ? slot->text.c_str() : "";
}

std::int32_t Res_integerValue(const char* key) {
    const ResourceSlot* slot = FindSlotOfType(key, kIntegerType);
    return slot != nullptr ? static_cast<std::int32_t>(slot->data.value) : 0;
}

bool Res_booleanValue(const char* key) {
    const ResourceSlot* slot = FindSlotOfType(key, kBooleanType);
    return slot != nullptr && slot->data.value != 0;
}

void Res_setString(const char* key, const char* text) {
    std::string newText = text; // `text` may point into the slot that is about to change.
    // A new key starts with the 9 characters of "undefined": a text of up to 9 is written in
    // place, a longer one takes the reallocating branch.
    ResourceSlot* slot = SlotForSetting(key, kStringType, "undefined");
    if (slot == nullptr)
        return;
    if (newText.size() > slot->text.size()) {
        LogPrint(LogLevel::Warning, "Reallocating string space for '%s'", key);
        slot->text = std::move(newText);
    } else {
        // Shortening never moves a string's characters.
        std::ranges::copy(newText, slot->text.begin());
        slot->text.resize(newText.size());
    }
    // The longer text may have brought a new buffer. Res_acquire and the type's toString see only
    // `data`, so its pointer has to follow.
    slot->data.object = slot->text.data();
}

void Res_setInteger(const char* key, std::int32_t value) {
    // Negative numbers survive the unsigned field: -1 is stored as 4294967295, and
    // Res_integerValue casts it back to -1.
    if (ResourceSlot* slot = SlotForSetting(key, kIntegerType, "0"))
        slot->data.value = static_cast<std::uint32_t>(value);
}

void Res_setBoolean(const char* key, bool value) {
    if (ResourceSlot* slot = SlotForSetting(key, kBooleanType, "false"))
        slot->data.value = value ? 1 : 0;
}
