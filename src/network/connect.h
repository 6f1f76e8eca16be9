#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "network/net_descriptor.h"
#include "network/request.h"
#include "network/resolve.h"

struct Alarm;

struct ConnectFlags {
    AddressFamily family = AddressFamily::Unspecified;
    AddressFamily preferredFamily = AddressFamily::Unspecified; ///< Its addresses are tried first.
    std::uint32_t timeoutMilliseconds = 0;                      ///< For each address.
    /// The pause before the addresses are tried again. Without it, the last one's failure is ETIMEDOUT.
    std::optional<std::uint32_t> retryMilliseconds;
};

/// Tries a host's addresses in turn until one answers.
struct ConnectState {
    static constexpr const char* kName = "ConnectState";
    /// The descriptor is the callee's to close.
    using Callback = void (*)(ConnectState& state, NetDescriptor& connection, const SocketAddress& address);
    using ErrorCallback = void (*)(ConnectState& state, RequestError error);

    int refCount = 1;
    RequestStage stage = RequestStage::Resolving;
    SocketProtocol protocol = SocketProtocol::Tcp;
    ConnectFlags flags;
    Callback connectCallback = nullptr;
    ErrorCallback errorCallback = nullptr;
    void* extra = nullptr; ///< The owner's.

    Owned<ResolveState, ResolveState_close> lookup;
    std::vector<SocketAddress> addresses;
    std::size_t current = 0;
    Owned<NetDescriptor, NetDescriptor_close> attempt;
    Alarm* alarm = nullptr; ///< The attempt's time-out, or the end of the pause.
};

/// At most one callback follows, from a later turn of the library. The owner closes the record in any case.
ConnectState* ConnectState_new(const char* host, const char* service, SocketProtocol protocol,
                               const ConnectFlags& flags, ConnectState::Callback connectCallback,
                               ConnectState::ErrorCallback errorCallback, void* extra);

void ConnectState_close(ConnectState* state);
