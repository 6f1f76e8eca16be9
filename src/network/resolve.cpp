/*
 * Looks the name up inside ResolveState_new and defers only the report, so the owner holds the
 * record before a callback can run.
 */
#include "network/resolve.h"

#include <utility>

#include "network/request.h"
#include "support/callbacks.h"

namespace {

void Deliver(void* argument) {
    auto& state = *static_cast<ResolveState*>(argument);
    // Cleared first, so that a close from inside the callback does not cancel the entry now
    // running.
    state.delivery = nullptr;
    if (state.outcome.status.result != 0)
        CallOwner(state, state.errorCallback, state.outcome.status);
    else
        CallOwner(state, state.callback, std::move(state.outcome.addresses));
}

} // namespace

ResolveState* ResolveState_new(const char* host, const char* service, const LookupHints& hints,
                               ResolveState::Callback callback, ResolveState::ErrorCallback errorCallback,
                               void* extra) {
    auto* state = NewRequest<ResolveState>();
    state->callback = callback;
    state->errorCallback = errorCallback;
    state->extra = extra;
    state->outcome = Socket_lookUp(host, service, hints);
    state->delivery = Callback_enqueue(Deliver, state);
    return state;
}

void ResolveState_close(ResolveState* state) {
    if (state->delivery)
        Callback_cancel(std::exchange(state->delivery, nullptr));
    // During a callback CallOwner's reference keeps the record alive past this.
    ReleaseRequest(state);
}
