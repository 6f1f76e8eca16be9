/*
 * Ties a socket to its owner's callbacks and to a reference count. A new descriptor has one
 * reference, which closing gives up; the manager takes another for the length of a turn, so the
 * memory can outlive the socket.
 */
#include "network/net_descriptor.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "network/net_manager.h"
#include "support/callbacks.h"
#include "support/log.h"

namespace {

void ReportClosed(void* argument) {
    auto* descriptor = static_cast<NetDescriptor*>(argument);
    if (descriptor->closeCallback) // The owner may have lost interest meanwhile.
        descriptor->closeCallback(*descriptor);
    NetDescriptor_release(descriptor);
}

} // namespace

NetDescriptor* NetDescriptor_new(OwnedSocket socket, void* extra) {
    auto descriptor = std::make_unique<NetDescriptor>();
    descriptor->socket = std::move(socket);
    descriptor->extra = extra;
    if (NetManager_addDescriptor(*descriptor))
        return descriptor.release();
    LogPrint(LogLevel::Error, "NetDescriptor_new() failed: %s.", std::strerror(errno));
    return nullptr;
}

void NetDescriptor_retain(NetDescriptor& descriptor) {
    ++descriptor.refCount;
}

bool NetDescriptor_release(NetDescriptor* descriptor) {
    if (--descriptor->refCount > 0)
        return false;
    delete descriptor;
    return true;
}

void NetDescriptor_close(NetDescriptor* descriptor) {
    if (!descriptor->socket)
        return;
    // Without this the next turn would hand a null socket to Socket_wait, which reads its handle.
    NetManager_removeDescriptor(*descriptor);
    descriptor->socket.reset();
    // The first reference passes to the queue entry here, and ReportClosed gives it up.
    if (descriptor->closeCallback)
        Callback_enqueue(ReportClosed, descriptor);
    else
        NetDescriptor_release(descriptor);
}
