// The program's socket against a real listening socket on loopback.
#include "platform/qt/qt_socket.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace prv {
namespace {

// These tests drive the program's socket and a QTcpServer from one thread, so nothing moves until
// waitFor() runs the event loop. The fixture listens on loopback, stores the accepted end in peer
// and points the socket at a Recorder. Each test then acts on one end and waits for the recorder
// or the peer to show the effect. State changes go into events in the order they arrive, while
// data goes elsewhere, so a test can wait for an exact number of events whatever the data was
// split into.
struct Recorder : SocketEvents {
    void onConnected() override { events.push_back("connected"); }
    // Adds nothing to events: the number of chunks depends on timing, and tests compare the size
    // of events exactly.
    void onDataAvailable(std::string data) override {
        chunks.push_back(data.size());
        received += data;
    }
    void onClosed() override { events.push_back("closed"); }
    void onError(int, const std::string& text) override { events.push_back("error " + text); }
    void onEncrypted(const TlsSessionInfo& info) override { events.push_back("encrypted " + info.protocol); }
    void onTlsFailed(const CertificateReport& report) override {
        events.push_back("tls failed");
        refused = report;
    }
    CertificateReport refused;
    std::vector<std::string> events;
    std::vector<std::size_t> chunks;
    std::string received;
};

// Runs the event loop until done() holds or ms have passed, and asks once more at the end, so a
// condition met by the last batch still counts. With a condition that is never true it becomes a
// quiet period, which lets an unwanted late event show itself.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct QtSocketTest : ::testing::Test {
    static void SetUpTestSuite() {
        // Static because QCoreApplication keeps a reference to argc and uses argv for as long as
        // it lives, which is longer than this function runs.
        static int argc = 1;
        static char name[] = "qt_socket_test";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) app = new QCoreApplication(argc, argv);
    }
    void SetUp() override {
        // No port is given, so the system picks a free one; tests ask serverPort() for it.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        // The server owns the accepted socket; peer only points at it and is replaced by each new
        // connection.
        QObject::connect(&server, &QTcpServer::newConnection,
                         [this] { peer = server.nextPendingConnection(); });
        socket.setEvents(&recorder);
    }
    static QCoreApplication* app;
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QtSocket socket;
    Recorder recorder;
};
QCoreApplication* QtSocketTest::app = nullptr;

// Looks for the library among the files mapped into this process. If the maps file cannot be
// opened the loop does not run and the answer is false.
bool tlsLibraryLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libssl") != std::string::npos || line.find("tls/libq") != std::string::npos)
            return true;
    }
    return false;
}

// A check in the clear must not pay for TLS: loading the library costs the
// process megabytes.
TEST_F(QtSocketTest, AConnectionInTheClearLoadsNoTlsLibrary) {
    // A loaded library stays mapped, so this holds only if no earlier test in the process used
    // TLS. The TLS test therefore stands last in the file.
    ASSERT_FALSE(tlsLibraryLoaded()) << "loaded before the test";
    socket.connectTo("127.0.0.1", server.serverPort());
    // The two ends come up in separate events, in either order, so both are waited for before peer
    // is used.
    ASSERT_TRUE(waitFor([&] { return peer != nullptr && !recorder.events.empty(); }));
    socket.send("CAPA\r\n");
    ASSERT_TRUE(waitFor([&] { return peer->bytesAvailable() >= 6; }));
    peer->write("+OK\r\n.\r\n");
    // "+OK\r\n.\r\n" is 5 + 3 = 8 bytes.
    ASSERT_TRUE(waitFor([&] { return recorder.received.size() == 8; }));
    socket.close();
    ASSERT_TRUE(waitFor([&] { return recorder.events.size() == 2; }));
    EXPECT_FALSE(tlsLibraryLoaded());
}

TEST_F(QtSocketTest, HandsOverAtMost8192BytesAnEventAndReportsThePeersClose) {
    socket.connectTo("127.0.0.1", server.serverPort());
    ASSERT_TRUE(waitFor([&] { return peer != nullptr && !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"connected"});
    EXPECT_TRUE(socket.isOpen());

    socket.send("STAT\r\n");
    ASSERT_TRUE(waitFor([&] { return peer->bytesAvailable() >= 6; }));
    EXPECT_EQ(peer->readAll().toStdString(), "STAT\r\n");

    // 20000 bytes need at least three deliveries under the limit, for example 8192 + 8192 + 3616.
    const std::string big(20000, 'x');
    peer->write(big.data(), static_cast<qint64>(big.size()));
    peer->disconnectFromHost();
    // Data is not counted here, so the second event is the close, and received must be complete by
    // then.
    ASSERT_TRUE(waitFor([&] { return recorder.events.size() == 2; }));
    EXPECT_EQ(recorder.received, big) << "data that came with the close arrives first";
    for (std::size_t n : recorder.chunks) EXPECT_LE(n, 8192u);
    EXPECT_EQ(recorder.events.back(), "closed");
    EXPECT_FALSE(socket.isOpen());
}

TEST_F(QtSocketTest, OrderlyCloseRaisesClosedAndAbortDoesNot) {
    socket.connectTo("127.0.0.1", server.serverPort());
    ASSERT_TRUE(waitFor([&] { return peer != nullptr && socket.isOpen() && !recorder.events.empty(); }));
    socket.close();
    ASSERT_TRUE(waitFor([&] { return recorder.events.size() == 2; }));
    EXPECT_EQ(recorder.events.back(), "closed");

    const int first = socket.number();
    socket.connectTo("127.0.0.1", server.serverPort());
    // The number has already moved on when connectTo() returns, before the connection is up.
    EXPECT_EQ(socket.number(), first + 1) << "each connection has its own number";
    ASSERT_TRUE(waitFor([&] { return recorder.events.size() == 3; }));
    socket.abort();
    // Waits the full 200 ms, as a single check right after abort() would miss a closed event still
    // on its way.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(recorder.events.size(), 3u) << "no closed event after an abort";
    EXPECT_FALSE(socket.isOpen());
}

TEST_F(QtSocketTest, RefusedConnectionIsAnErrorWithoutClosed) {
    const quint16 port = server.serverPort();
    // Closing the listener leaves the port with nobody behind it, so loopback refuses at once
    // instead of timing out.
    server.close();
    socket.connectTo("127.0.0.1", port);
    ASSERT_TRUE(waitFor([&] { return !recorder.events.empty(); }));
    waitFor([] { return false; }, 200);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].rfind("error ", 0), 0u) << recorder.events[0];
    EXPECT_FALSE(socket.isOpen());
}

TEST_F(QtSocketTest, ClosingWhileStillConnectingStillRaisesClosed) {
    // Closed before the event loop has seen the connection come up.
    socket.connectTo("127.0.0.1", server.serverPort());
    // isOpen() is already true while the connection is still being made.
    ASSERT_TRUE(socket.isOpen());
    socket.close();
    ASSERT_TRUE(waitFor([&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"closed"});
}

// A server that says nothing once TLS has been asked for holds the handshake,
// and the handshake an orderly close: the close happens at once all the same.
TEST_F(QtSocketTest, ClosingInsideATlsHandshakeRaisesClosed) {
    // Both ways into TLS are tried: an upgrade of a clear connection, and TLS from the first byte.
    for (const bool afterStls : {false, true}) {
        SCOPED_TRACE(afterStls ? "after STLS" : "implicit TLS");
        Recorder events;
        QtSocket tls;
        tls.setEvents(&events);
        // Cleared for each pass, or the second would take the first pass's connection for its own.
        peer = nullptr;
        if (afterStls) {
            tls.connectTo("127.0.0.1", server.serverPort());
            ASSERT_TRUE(waitFor([&] { return peer != nullptr && !events.events.empty(); }));
            tls.startTls(TlsPeer{"localhost", ""});
        } else {
            tls.connectEncrypted("127.0.0.1", server.serverPort(), TlsPeer{"localhost", ""});
            ASSERT_TRUE(waitFor([&] { return peer != nullptr && !events.events.empty(); }));
        }
        // Nothing was sent in the clear, so any byte at the peer belongs to the handshake. The
        // peer never answers, which leaves the handshake open when close() is called.
        ASSERT_TRUE(waitFor([&] { return peer->bytesAvailable() > 0; })) << "the handshake began";
        tls.close();
        ASSERT_TRUE(waitFor([&] { return events.events.size() == 2; }));
        // Neither "encrypted" nor "tls failed" nor an error may appear between the two.
        EXPECT_EQ(events.events, (std::vector<std::string>{"connected", "closed"}));
    }
}

}  // namespace
}  // namespace prv
