/*
 * Opens an outgoing connection: looks up the host, then tries its addresses one after another
 * until a socket connects. The ConnectState carries everything between the steps, which run as
 * callbacks of the lookup, the descriptor and the alarm. One attempt is open at a time, and the
 * single alarm field serves either its time-out or the pause before a new round. The request ends
 * by handing the connected descriptor to the owner or by reporting an error.
 */
#include "network/connect.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "support/alarms.h"

namespace {

void tryConnect(ConnectState& state);

void CancelAlarm(ConnectState& state) {
    if (state.alarm)
        Alarm_cancel(std::exchange(state.alarm, nullptr));
}

void Fail(ConnectState& state, int error) {
    // The report keeps the stage in which the request failed, while the record already says Closed
    // when the owner's callback runs. A failed lookup thus reports Resolving, and exhausted
    // addresses report Working.
    const RequestError report{std::exchange(state.stage, RequestStage::Closed), error};
    CallOwner(state, state.errorCallback, report);
}

void TryNextAddress(ConnectState& state) {
    // This closes the descriptor, so onConnectWritable must not touch its argument after calling
    // here.
    state.attempt.reset();
    ++state.current;
    tryConnect(state);
}

void onAttemptTimeout(void* argument) {
    auto& state = *static_cast<ConnectState*>(argument);
    // The alarm has gone off, so its pointer is cleared before the next attempt stores a new one;
    // otherwise CancelAlarm could cancel an alarm that is over.
    state.alarm = nullptr;
    TryNextAddress(state);
}

void OnRetryDue(void* argument) {
    auto& state = *static_cast<ConnectState*>(argument);
    state.alarm = nullptr;
    // A new round reuses the addresses already found; the host is not looked up again.
    state.current = 0;
    tryConnect(state);
}

void onConnectWritable(NetDescriptor& descriptor) {
    auto& state = *static_cast<ConnectState*>(descriptor.extra);
    CancelAlarm(state);
    // A socket turns writable when connecting ends, whether it worked or not. The socket's pending
    // error tells which.
    int error = 0;
    if (!Socket_getError(*descriptor.socket, error))
        LogFatal("Socket_getError() failed: %s.", std::strerror(errno));
    if (error != 0) {
        TryNextAddress(state);
        return;
    }
    // The new owner gets a descriptor with no ties to this request, and release() keeps
    // ConnectState_close from closing it.
    descriptor.writeCallback = nullptr;
    descriptor.extra = nullptr;
    CallOwner(state, state.connectCallback, *state.attempt.release(), state.addresses[state.current]);
}

OwnedSocket openAndConnect(const SocketAddress& address, SocketProtocol protocol) {
    OwnedSocket socket = OpenSocketFor(address, protocol);
    if (!socket)
        return nullptr;
    SetConnectionOptions(*socket);
    // EINPROGRESS means that the answer is still to come. Any other failure moves tryConnect on to
    // the next address at once.
    if (!Socket_connect(*socket, address) && errno != EINPROGRESS)
        return nullptr;
    return socket;
}

void AwaitAnswer(ConnectState& state, OwnedSocket socket) {
    state.attempt.reset(NetDescriptor_new(std::move(socket), &state));
    if (!state.attempt) {
        Fail(state, errno);
        return;
    }
    state.attempt->writeCallback = onConnectWritable;
    state.alarm = Alarm_schedule(state.flags.timeoutMilliseconds, onAttemptTimeout, &state);
}

// `current` stays at the address being tried, so the success report and TryNextAddress can rely on
// it. With three addresses, if 0 fails at once and 1 is pending, it stays 1; a time-out then moves
// it to 2. An empty list goes straight to the pause or the failure.
void tryConnect(ConnectState& state) {
    for (; state.current < state.addresses.size(); ++state.current)
        if (OwnedSocket socket = openAndConnect(state.addresses[state.current], state.protocol)) {
            AwaitAnswer(state, std::move(socket));
            return;
        }
    if (state.flags.retryMilliseconds)
        state.alarm = Alarm_schedule(*state.flags.retryMilliseconds, OnRetryDue, &state);
    else
        Fail(state, ETIMEDOUT);
}

void OnResolved(ResolveState& lookup, std::vector<SocketAddress> addresses) {
    // The owner's record is fetched first, because the reset closes the lookup that holds the
    // pointer.
    auto& state = *static_cast<ConnectState*>(lookup.extra);
    state.lookup.reset();
    state.stage = RequestStage::Working;
    state.addresses = std::move(addresses);
    std::stable_partition(state.addresses.begin(), state.addresses.end(),
                          [&](const SocketAddress& address) { return address.family == state.flags.preferredFamily; });
    tryConnect(state);
}

void OnResolveError(ResolveState& lookup, LookupError error) {
    auto& state = *static_cast<ConnectState*>(lookup.extra);
    state.lookup.reset();
    // A failed lookup ends the request even when retryMilliseconds is set; the pause applies only
    // to addresses.
    Fail(state, error.error);
}

} // namespace

ConnectState* ConnectState_new(const char* host, const char* service, SocketProtocol protocol,
                               const ConnectFlags& flags, ConnectState::Callback connectCallback,
                               ConnectState::ErrorCallback errorCallback, void* extra) {
    auto* state = NewRequest<ConnectState>();
    state->protocol = protocol;
    state->flags = flags;
    state->connectCallback = connectCallback;
    state->errorCallback = errorCallback;
    state->extra = extra;
    const LookupHints hints{.passive = false, .family = flags.family, .protocol = protocol};
    state->lookup.reset(ResolveState_new(host, service, hints, OnResolved, OnResolveError, state));
    return state;
}

// The lookup, the alarm and the attempt each hold a pointer to the record, so they go before it is
// released.
void ConnectState_close(ConnectState* state) {
    state->lookup.reset();
    CancelAlarm(*state);
    state->attempt.reset();
    state->stage = RequestStage::Closed;
    ReleaseRequest(state);
}
