/*
 * Polls the registered descriptors in one call per turn and hands out what happened. The list
 * holds plain pointers; a turn copies it, with references, into two vectors that stay parallel,
 * since events are matched to descriptors by index. Alarms and deferred callbacks come after the
 * dispatch, so a close callback queued there runs in the same turn.
 */
#include "network/net_manager.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "network/net_descriptor.h"
#include "support/alarms.h"
#include "support/callbacks.h"
#include "support/clock.h"

namespace {

std::vector<NetDescriptor*> descriptors;

// A descriptor without callbacks is watched too, because Socket_wait reports a hang-up unasked.
SocketWatch WatchFor(const NetDescriptor& descriptor) {
    return {.socket = descriptor.socket.get(),
            .wanted = {.read = descriptor.readCallback != nullptr,
                       .write = descriptor.writeCallback != nullptr,
                       .outOfBand = descriptor.exceptionCallback != nullptr},
            .happened = {}};
}

void dispatchDescriptor(NetDescriptor& descriptor, SocketEvents events) {
    // Checks the socket each time, as an earlier callback may have closed it.
    const auto call = [&descriptor](bool happened, NetDescriptor::Callback callback) {
        if (happened && callback && descriptor.socket)
            callback(descriptor);
    };
    call(events.read, descriptor.readCallback);
    call(events.write, descriptor.writeCallback);
    call(events.outOfBand, descriptor.exceptionCallback);

    // A peer's last words may take the reader several turns.
    if (events.hangUp && descriptor.socket && !(descriptor.readCallback && Socket_hasUnreadBytes(*descriptor.socket)))
        NetDescriptor_close(&descriptor);
}

// The minimum keeps the unsigned subtraction from wrapping. With an alarm due at 500, a clock of
// 300 gives 200, and a clock of 700 gives 500 - 500 = 0.
std::uint32_t TimeUntilNextAlarm() {
    const std::uint32_t due = Alarm_nextDueTime();
    return due - std::min(due, Time_Milliseconds());
}

} // namespace

void NetManager_init() {
    descriptors.clear();
}

void NetManager_uninit() {
    descriptors = {};
}

bool NetManager_addDescriptor(NetDescriptor& descriptor) {
    if (descriptors.size() == kMaxDescriptors) {
        errno = EMFILE;
        return false;
    }
    descriptors.push_back(&descriptor);
    return true;
}

void NetManager_removeDescriptor(NetDescriptor& descriptor) {
    std::erase(descriptors, &descriptor);
}

bool NetManager_process(std::uint32_t& timeoutMilliseconds) {
    if (descriptors.empty())
        return true;

    // Callbacks open and close descriptors, so this turn works on a list of its own and keeps those in it alive.
    std::vector<Owned<NetDescriptor, NetDescriptor_release>> served;
    std::vector<SocketWatch> watches;
    for (NetDescriptor* descriptor : descriptors) {
        NetDescriptor_retain(*descriptor);
        served.emplace_back(descriptor);
        watches.push_back(WatchFor(*descriptor));
    }
    // The caller's time is zeroed before the outcome is known, so it is 0 after a failure too.
    if (!Socket_wait(watches, std::exchange(timeoutMilliseconds, 0)))
        return false;
    for (std::size_t i = 0; i < served.size(); ++i)
        dispatchDescriptor(*served[i], watches[i].happened);
    return true;
}

void NetManager_runOnce(std::uint32_t maxWaitMilliseconds) {
    std::uint32_t timeout = std::min(maxWaitMilliseconds, TimeUntilNextAlarm());
    NetManager_process(timeout);
    Alarm_runDue();
    Callback_runQueued();
}
