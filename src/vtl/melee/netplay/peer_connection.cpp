/*
 * Carries one connection to a peer from the search for it to its deletion. PeerConnection_open
 * starts listening or connecting, and success by either way meets in connectionEstablished, which
 * hooks the descriptor up to the receiving code. Failure to find a peer goes through GiveUp, which
 * frees the connection. A connection that was up ends in PeerConnection_drop, which leaves the
 * object in place until PeerConnection_close deletes it.
 */
#include "vtl/melee/netplay/peer_connection.h"

#include <utility>

#include "network/connect.h"
#include "network/listen.h"
#include "vtl/melee/netplay/receive.h"

namespace {

constexpr ListenFlags kListenFlags{.family = AddressFamily::IPv4, .backlog = 2};
constexpr ConnectFlags kConnectFlags{
    .family = AddressFamily::IPv4, .timeoutMilliseconds = 2000, .retryMilliseconds = 2000};

// Works for the listening and connecting states and for the descriptor, as each is given the
// connection as its `extra`.
PeerConnection& OwnerOf(auto& record) {
    return *static_cast<PeerConnection*>(record.extra);
}

// The exchange clears each field before the close function runs, so a second call finds nothing
// left to close.
void StopSeekingPeer(PeerConnection& connection) {
    if (connection.listening)
        ListenState_close(std::exchange(connection.listening, nullptr));
    if (connection.connecting)
        ConnectState_close(std::exchange(connection.connecting, nullptr));
}

void onDescriptorClosed(NetDescriptor& descriptor) {
    PeerConnection_drop(OwnerOf(descriptor));
}

void connectionEstablished(PeerConnection& connection, NetDescriptor& descriptor) {
    // Must come before StopSeekingPeer, which clears `listening`. The answer later decides which
    // side accepts a random seed.
    connection.acceptedSide = connection.listening != nullptr;
    StopSeekingPeer(connection);
    Socket_setNodelay(*descriptor.socket);
    descriptor.extra = &connection;
    descriptor.readCallback = onPeerReadable;
    descriptor.closeCallback = onDescriptorClosed;
    connection.descriptor = &descriptor;
    connection.connected = true;
    connection.state = NetState::init;
    // Called last, so that the callback finds a connected descriptor and the state init, and can
    // already queue packets.
    connection.callbacks.connectCallback(connection);
}

void onAccepted(ListenState& state, NetDescriptor&, NetDescriptor& descriptor, const SocketAddress&) {
    connectionEstablished(OwnerOf(state), descriptor);
}

void onConnected(ConnectState& state, NetDescriptor& descriptor, const SocketAddress&) {
    connectionEstablished(OwnerOf(state), descriptor);
}

void GiveUp(PeerConnection& connection, RequestError error) {
    // Set beforehand so that PeerConnection_close skips markDisconnected: after a failed search
    // the owner gets errorCallback and deleteCallback, but no closeCallback.
    connection.disconnected = true;
    connection.state = NetState::unconnected;
    connection.callbacks.errorCallback(connection, {NetState::connecting, error.error});
    PeerConnection_close(&connection);
}

void onListenError(ListenState& state, RequestError error) {
    GiveUp(OwnerOf(state), error);
}

void onConnectError(ConnectState& state, RequestError error) {
    GiveUp(OwnerOf(state), error);
}

void PeerConnection_listen(PeerConnection& connection) {
    connection.listening = ListenState_new(connection.options.port.c_str(), SocketProtocol::Tcp, kListenFlags,
                                           onAccepted, onListenError, &connection);
}

void PeerConnection_connect(PeerConnection& connection) {
    const PeerOptions& options = connection.options;
    connection.connecting = ConnectState_new(options.host.c_str(), options.port.c_str(), SocketProtocol::Tcp,
                                             kConnectFlags, onConnected, onConnectError, &connection);
}

void PeerConnection_start(PeerConnection& connection) {
    connection.state = NetState::connecting;
    if (connection.options.isServer)
        PeerConnection_listen(connection);
    else
        PeerConnection_connect(connection);
}

void markDisconnected(PeerConnection& connection) {
    connection.connected = false;
    connection.disconnected = true;
    connection.sendQueue = {};
    // Runs while `state` still tells how far the connection had come. By then it counts as
    // disconnected and its unsent packets are gone.
    connection.callbacks.closeCallback(connection);
    connection.state = NetState::unconnected;
}

} // namespace

PeerConnection* PeerConnection_open(int player, const PeerOptions& options, const PeerCallbacks& callbacks,
                                    const MeleePhaseData& phaseData) {
    auto* connection = new PeerConnection;
    connection->player = player;
    connection->options = options;
    connection->callbacks = callbacks;
    connection->phaseData = phaseData;
    PeerConnection_start(*connection);
    return connection;
}

void PeerConnection_drop(PeerConnection& connection) {
    StopSeekingPeer(connection);
    if (NetDescriptor* descriptor = std::exchange(connection.descriptor, nullptr)) {
        // Without this, closing the descriptor could call onDescriptorClosed and so enter this
        // function again.
        descriptor->closeCallback = nullptr;
        NetDescriptor_close(descriptor);
    }
    // Lets the connection be dropped repeatedly, as by a lost peer and then by
    // PeerConnection_close, with closeCallback called just once.
    if (!connection.disconnected)
        markDisconnected(connection);
}

void PeerConnection_close(PeerConnection* connection) {
    PeerConnection_drop(*connection);
    // The object is still whole here, so the owner can clear its references to it. The pointer is
    // dead once this function returns.
    connection->callbacks.deleteCallback(*connection);
    delete connection;
}
