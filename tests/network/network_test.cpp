/*
 * Exercises the descriptors, the connecting and the listening of the network layer over loopback
 * sockets, with a fake clock for the timeouts. A request gets the fixture as its extra pointer;
 * its callbacks find the fixture through Of and leave the new descriptor in connection or the
 * failure in error. Tests run turns of the manager until one of the two is set, and advance the
 * clock to make an alarm due. The fixture closes connection at the end, unless traced has handed
 * it to the test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "network/connect.h"
#include "network/listen.h"
#include "support/byte_reader.h"
#include "tests/network/fixtures/running_network.h"
#include "tests/support/fixtures/fake_clock.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/support/fixtures/loopback.h"

namespace {

constexpr std::uint32_t kTimeout = 2000;
constexpr std::uint32_t kRetry = 500;
constexpr std::uint32_t kLongWait = 30000;

/// What has happened to a connection.
struct Trace {
    std::string bytes;
    bool closed = false;
};

Trace& TraceOf(NetDescriptor& descriptor) {
    return *static_cast<Trace*>(descriptor.extra);
}

// Takes a single byte and leaves the rest, so a longer message needs one event for each byte. At
// the end of the stream or on an error nothing is added.
void ReadOneByte(NetDescriptor& descriptor) {
    std::uint8_t byte = 0;
    if (Socket_recv(*descriptor.socket, {&byte, 1}) == 1)
        TraceOf(descriptor).bytes += static_cast<char>(byte);
}

class Network : public testing::Test {
protected:
    ~Network() override {
        if (connection)
            NetDescriptor_close(connection);
    }

    static Network& Of(auto& record) { return *static_cast<Network*>(record.extra); }
    static constexpr auto kNoteError = [](auto& record, RequestError error) { Of(record).error = error; };

    void connect(const std::string& service, std::optional<std::uint32_t> retry = {}) {
        const auto keep = [](ConnectState& state, NetDescriptor& made, const SocketAddress&) {
            Of(state).connection = &made;
        };
        const ConnectFlags flags{.timeoutMilliseconds = kTimeout, .retryMilliseconds = retry};
        connecting.reset(
            ConnectState_new("127.0.0.1", service.c_str(), SocketProtocol::Tcp, flags, keep, kNoteError, this));
    }

    void listen() {
        const auto keep = [](ListenState& state, NetDescriptor&, NetDescriptor& made, const SocketAddress&) {
            Of(state).connection = &made;
        };
        listening.reset(ListenState_new(port.number.c_str(), SocketProtocol::Tcp, {AddressFamily::IPv4, 2}, keep,
                                        kNoteError, this));
        // One turn completes the request, so that after listen() the port is open or error is set.
        NetManager_runOnce(0);
    }

    bool connects() {
        return network.runUntil([&] { return connection || error; }) && !error;
    }

    /// A connection that reads one byte for each event. It is the caller's to close.
    NetDescriptor& traced(RawSocket& far, Trace& trace) {
        port.listen();
        connect(port.number);
        EXPECT_TRUE(connects());
        far = port.accept();
        connection->extra = &trace;
        connection->readCallback = ReadOneByte;
        connection->closeCallback = [](NetDescriptor& descriptor) { TraceOf(descriptor).closed = true; };
        // Gives up the fixture's pointer, so that the destructor does not close the descriptor a
        // second time and the next connects() waits for a new connection.
        return *std::exchange(connection, nullptr);
    }

    std::array<Trace, 2> traces;
    std::array<RawSocket, 2> far;
    LogCapture log;
    FakeClock clock;
    RunningNetwork network;
    LoopbackPort port;
    Owned<ConnectState, ConnectState_close> connecting;
    Owned<ListenState, ListenState_close> listening;
    NetDescriptor* connection = nullptr;
    std::optional<RequestError> error;
};

TEST_F(Network, TheManagerHoldsSixtyFourDescriptors) {
    const auto open = [] {
        return NetDescriptor_new(OwnedSocket{Socket_open(AddressFamily::IPv4, SocketType::Stream, SocketProtocol::Tcp)},
                                 nullptr);
    };
    std::vector<Owned<NetDescriptor, NetDescriptor_close>> held;
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(held.emplace_back(open()));
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(errno, EMFILE);
    // Closing one descriptor frees its place at once, without a turn of the manager.
    held.pop_back();
    EXPECT_TRUE(held.emplace_back(open()));
}

TEST_F(Network, OneTurnServesEverySocketAndAnIdleOneUsesUpItsTime) {
    NetDescriptor* const near[] = {&traced(far[0], traces[0]), &traced(far[1], traces[1])};
    // The timeout goes in as the longest wait and comes out as what is left of it.
    std::uint32_t timeout = 1;
    EXPECT_TRUE(NetManager_process(timeout));
    EXPECT_EQ(timeout, 0u);

    far[0].send("a");
    far[1].send("b");
    ASSERT_TRUE(
        WaitUntil([&] { return Socket_hasUnreadBytes(*near[0]->socket) && Socket_hasUnreadBytes(*near[1]->socket); }));
    NetManager_process(timeout);
    EXPECT_EQ(traces[0].bytes + traces[1].bytes, "ab");

    for (NetDescriptor* descriptor : near)
        NetDescriptor_close(descriptor);
    timeout = kLongWait;
    NetManager_process(timeout);
    EXPECT_EQ(timeout, kLongWait) << "there is nothing to wait for";
}

TEST_F(Network, ClosingInACallbackEndsTheDispatchAndIsReportedLater) {
    NetDescriptor& near = traced(far[0], traces[0]);
    near.readCallback = [](NetDescriptor& descriptor) { NetDescriptor_close(&descriptor); };
    // The socket can be written to as well, so this callback would be due in the same turn. The
    // close callback set by traced waits for Callback_runQueued.
    near.writeCallback = [](NetDescriptor&) { ADD_FAILURE() << "called after the close"; };
    far[0].send("x");
    ASSERT_TRUE(WaitUntil([&] { return Socket_hasUnreadBytes(*near.socket); }));

    std::uint32_t timeout = 0;
    NetManager_process(timeout);
    EXPECT_FALSE(traces[0].closed);
    Callback_runQueued();
    EXPECT_TRUE(traces[0].closed);
}

// The hang-up can arrive while bytes are still unread, and each event reads one, so the close must
// wait until all eight are taken.
TEST_F(Network, WhatCameBeforeAHangUpIsReadFirst) {
    traced(far[0], traces[0]);
    far[0].send("farewell");
    far[0].close();
    ASSERT_TRUE(network.runUntil([&] { return traces[0].closed; }));
    EXPECT_EQ(traces[0].bytes, "farewell");
}

TEST_F(Network, WritingToAPeerThatIsGoneRaisesNoSignal) {
    connection = &traced(far[0], traces[0]);
    far[0].crash();
    // Sends may still succeed until the reset arrives. After it, a plain POSIX send would set
    // EPIPE and raise SIGPIPE, which ends the process by default; Socket_send must give ECONNRESET
    // instead.
    ASSERT_TRUE(WaitUntil([&] { return Socket_send(*connection->socket, AsBytes("x")) == -1; }));
    EXPECT_EQ(Socket_send(*connection->socket, AsBytes("x")), -1);
    EXPECT_EQ(errno, ECONNRESET);
}

TEST_F(Network, ConnectingFailsInTheStageAtFault) {
    // Nothing listens on the port, and without a retry the refusal is reported as ETIMEDOUT. The
    // service 70000 is above the highest port, 65535, so it fails before any connection is tried.
    const struct {
        std::string service;
        RequestStage stage;
        int error;
    } cases[] = {{port.number, RequestStage::Working, ETIMEDOUT},
                 {"no-such-service", RequestStage::Resolving, ENODATA},
                 {"70000", RequestStage::Resolving, ENODATA},
                 {"", RequestStage::Resolving, ENODATA}};
    for (const auto& c : cases) {
        error.reset();
        connect(c.service);
        EXPECT_FALSE(connects());
        ASSERT_TRUE(error) << c.service;
        EXPECT_EQ(error->stage, c.stage) << c.service;
        EXPECT_EQ(error->error, c.error) << c.service;
    }
}

TEST_F(Network, ARefusedConnectionIsTriedAgainAfterThePause) {
    connect(port.number, kRetry);
    // The clock stands at 0, so an alarm due at 500 is the pause after the refusal. The port opens
    // during that pause, and the second attempt finds it.
    ASSERT_TRUE(network.runUntil([] { return Alarm_nextDueTime() == kRetry; }));
    port.listen();
    clock.advance(kRetry);
    EXPECT_TRUE(connects());
    EXPECT_EQ(Alarm_nextDueTime(), kNoAlarmDue);
}

TEST_F(Network, AnAddressThatNeverAnswersIsGivenUp) {
    port.listen(0);
    // Takes the one place in the queue, so that the next attempt is neither accepted nor refused.
    const RawSocket fillsTheBacklog = RawSocket::connectTo(port.number);
    connect(port.number);
    NetManager_runOnce(0);
    clock.advance(kTimeout);
    NetManager_runOnce(kLongWait);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->error, ETIMEDOUT);
}

TEST_F(Network, NothingFollowsARequestThatIsClosed) {
    for (const int turns : {0, 1, 2}) { // Resolving, connecting, pausing.
        connect(port.number, kRetry);
        for (int turn = 0; turn < turns; ++turn)
            NetManager_runOnce(kLongWait);
        connecting.reset();
        NetManager_runOnce(0);
        EXPECT_EQ(Alarm_nextDueTime(), kNoAlarmDue);
        EXPECT_FALSE(error);
    }
}

TEST_F(Network, AListenerAcceptsUntilItIsClosed) {
    listen();
    far[0] = RawSocket::connectTo(port.number);
    ASSERT_TRUE(connects());
    Socket_send(*connection->socket, AsBytes("hello"));
    EXPECT_EQ(far[0].receive(5), "hello");

    listening.reset();
    EXPECT_FALSE(RawSocket::connectTo(port.number).isOpen());
}

TEST_F(Network, APortInUseIsReported) {
    // The test's own socket takes the port first. The caller then gets a plain EIO, and the log
    // tells at which step it failed.
    port.listen();
    listen();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->stage, RequestStage::Working);
    EXPECT_EQ(error->error, EIO);
    EXPECT_TRUE(log.contains("Error while preparing a network socket for incoming connections: "));
}

} // namespace
