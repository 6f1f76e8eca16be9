#pragma once

// What the records of resolving, connecting and listening share. Each belongs to its owner until that closes it,
// which it may do from inside a callback.

#include <cstdint>

#include "support/log.h"

enum class RequestStage { Closed, Resolving, Working };

struct RequestError {
    RequestStage stage; ///< When it happened.
    int error;          ///< An errno value.
};

// A record has a `refCount` that starts at 1, and a `kName` for the log.

template <typename Record>
void LogReferences(const Record& record, const char* change) {
    const auto identity = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&record));
    LogPrint(LogLevel::Debug, "%s %08x: ref%s (%d)", Record::kName, identity, change, record.refCount);
}

template <typename Record>
Record* NewRequest() {
    auto* record = new Record;
    LogReferences(*record, "=1");
    return record;
}

template <typename Record>
void ReleaseRequest(Record* record) {
    --record->refCount;
    LogReferences(*record, "--");
    if (record->refCount == 0)
        delete record;
}

/// Calls one of the owner's callbacks, and keeps the record alive until that returns. It may be gone afterwards.
template <typename Record, typename Callback, typename... Arguments>
void CallOwner(Record& record, Callback callback, Arguments&&... arguments) {
    ++record.refCount;
    LogReferences(record, "++");
    callback(record, static_cast<Arguments&&>(arguments)...);
    ReleaseRequest(&record);
}
