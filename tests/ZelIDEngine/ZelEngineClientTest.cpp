// The client engine: registration over a kept connection of its own, the server's engine requests
// served on that connection, a new connection after the server closed the old one, and the
// unregistration through the ordinary server call path.

#include "ZelIDEngine/ZelEngine.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZelIDEngine/EngineTestSupport.h"
#include "common/VyTextUtils.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelErrorReporter.h"
#include "soapKelSSvrService.h"
#include "soapZelIDEngineProxy.h"
#include "testing/SimReverseClient.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRegisterEngine = 102;
constexpr int kUnregisterEngine = 103;

/** One server command as the peer received it. */
struct PeerRequest
{
    int commandType = 0;
    // Slot 0 tells the two uses apart: a client engine registers with 1, and its unregistration
    // leaves the slot without a value.
    int kind = -1; // int slot 0, -1 when absent or empty
    int slotCount = 0;
    bool compressedResponse = false;
};

/**
    A content server for one client engine, on one thread: every accepted connection carries one
    server command. A client engine's SCRegisterEngine is answered and its connection kept for the
    test, which sends engine requests back over it; every other command is answered and its
    connection closed.
*/
class ClientEnginePeer final : public KelSSvrService
{
public:
    ClientEnginePeer() : KelSSvrService(SOAP_IO_KEEPALIVE) {}
    ~ClientEnginePeer() override { Stop(); }

    // Port 0 lets the system pick a free port, which getsockname then reads back. The thread
    // starts last, so the port is settled before anyone can ask for it, and a client that connects
    // early waits in the listen queue.
    bool Start()
    {
        // Positive gSOAP timeouts are in seconds; they keep a silent client from blocking the
        // single serving thread for good.
        recv_timeout = 10;
        send_timeout = 10;
        socket_flags = MSG_NOSIGNAL;
        if (!soap_valid_socket(bind("127.0.0.1", 0, 8)))
            return false;
        sockaddr_in where{};
        socklen_t length = sizeof where;
        getsockname(master, reinterpret_cast<sockaddr*>(&where), &length);
        port_ = ntohs(where.sin_port);
        thread_ = std::thread([this] { Run(); });
        return true;
    }

    // The flag is set before the shutdown wakes the blocked accept, otherwise Run would loop and
    // try to accept again. The kept connections are destroyed after the join, which also ends the
    // pointers given out by WaitForRegistration. A second call finds no thread to join, so the
    // destructor may follow an explicit Stop.
    void Stop()
    {
        stopping_ = true;
        if (soap_valid_socket(master))
            ::shutdown(master, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        const std::lock_guard lock(mutex_);
        kept_.clear();
    }

    int Port() const { return port_; }

    // The connection of the `index`-th client-engine registration (0 first); null after 10 s.
    KelSSvrService* WaitForRegistration(std::size_t index)
    {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, 10s, [&] { return kept_.size() > index; }))
            return nullptr;
        // The list holds owning pointers, so a connection keeps its address when later
        // registrations are added.
        return std::next(kept_.begin(), static_cast<std::ptrdiff_t>(index))->get();
    }

    std::vector<PeerRequest> Requests() const
    {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

    // The served copy must be of this class, so that dispatch reaches the ExecCommand below and
    // the copy can report to its listener.
    KelSSvrService* copy() override { return new ClientEnginePeer(*this); }

    // Runs on the copy made for one connection. What it saw goes to the listener through parent_,
    // because the copy is destroyed right after the answer unless it is a kept registration.
    int ExecCommand(vys__CRequest* command, nskel__ExecCommandResponse& result) override
    {
        PeerRequest seen;
        seen.commandType = command != nullptr ? command->mCommandType : 0;
        if (command != nullptr && command->mParams != nullptr) {
            seen.slotCount = command->mParams->__sizeitem;
            // GetInt is asked only for a slot that exists and is not the empty type; in the other
            // cases kind stays -1.
            xsd__anyType* slot0 = seen.slotCount > 0 ? command->mParams->GetItem(0) : nullptr;
            if (slot0 != nullptr && dynamic_cast<vys__empty*>(slot0) == nullptr)
                seen.kind = command->mParams->GetInt(0);
        }
        seen.compressedResponse = header != nullptr && header->h__compresedResponse;
        // Kept in a member because Run reads it once dispatch has returned, to decide whether the
        // connection stays.
        registration_ = seen.commandType == kRegisterEngine && seen.kind == 1;
        // Only a client engine's registration keeps its connection.
        if (!registration_)
            keep_alive = 0;
        result.data = soap_new_vys__CResponseData(this);
        result.data->mCommandType = seen.commandType;
        {
            // The lock is the listener's: each copy has a mutex of its own, which would not
            // protect the shared list from Requests.
            const std::lock_guard lock(parent_->mutex_);
            parent_->requests_.push_back(seen);
        }
        return SOAP_OK;
    }

private:
    // Only the gSOAP context is copied. The thread, the mutex and the lists start out fresh, and
    // parent_ leads back to the listener.
    ClientEnginePeer(const ClientEnginePeer& listener)
        : KelSSvrService(static_cast<const struct soap&>(listener)), parent_(const_cast<ClientEnginePeer*>(&listener))
    {
        // The copy's destructor calls Stop as well; without a master socket it cannot shut down
        // the listener.
        master = SOAP_INVALID_SOCKET;
    }

    void Run()
    {
        while (!stopping_) {
            if (!soap_valid_socket(accept()))
                continue;
            std::unique_ptr<ClientEnginePeer> connection(static_cast<ClientEnginePeer*>(copy()));
            // The accepted socket now belongs to the copy, so the listener lets go of it before
            // the next accept.
            socket = SOAP_INVALID_SOCKET;
            // Reads and answers a single request, with no loop for more: on a kept connection the
            // next message is sent by the test.
            if (soap_begin_serve(connection.get()) == SOAP_OK)
                connection->dispatch();
            if (!connection->registration_)
                continue;
            const std::lock_guard lock(mutex_);
            // Stored only after the answer has been written, so a waiting test never sends on a
            // connection that is still replying.
            kept_.push_back(std::move(connection));
            changed_.notify_all();
        }
    }

    // The listener points to itself and a copy to its listener.
    ClientEnginePeer* parent_ = this;
    bool registration_ = false;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::list<std::unique_ptr<ClientEnginePeer>> kept_;
    std::vector<PeerRequest> requests_;
};

/** What the client engine answered to one engine request sent over its kept connection. */
struct Answer
{
    int status = -1;
    bool hasData = false;
    int commandType = 0;
    int runStatus = -1;
    std::wstring errorText;
};

// The roles are reversed here: the proxy calls the client engine over the socket that the engine
// itself opened. The result lives in the proxy's context, so its values are copied into a plain
// Answer before the proxy goes.
Answer SendOverConnection(KelSSvrService& connection, int code)
{
    ZelIDEngineProxy proxy(SOAP_IO_KEEPALIVE);
    SimReverseClient client(proxy, connection, connection.socket);
    vys__CRequest* request = soap_new_vys__CRequest(&proxy);
    request->mCommandType = code;
    ide__EngineExecCommandResponse result{};
    Answer answer;
    answer.status = client.Finish(proxy.EngineExecCommand(client.Endpoint(), nullptr, request, result)).error;
    // A code without a command ends here with SOAP_OK and hasData false, which differs from a
    // transport error only by its status.
    if (answer.status != SOAP_OK || result.data == nullptr)
        return answer;
    answer.hasData = true;
    answer.commandType = result.data->mCommandType;
    answer.runStatus = result.data->mRunStatus;
    if (result.data->mError != nullptr && result.data->mError->__sizeitem == 2)
        answer.errorText = result.data->mError->GetString(1);
    return answer;
}

class ClientEngineTest : public engine_test::EngineTest
{
protected:
    ClientEngineTest()
    {
        // Both ends live in this process, and by default a write to a connection closed by the
        // other end would terminate the whole test run.
        std::signal(SIGPIPE, SIG_IGN);
        home_.UseAsHome();
        ZelErrorReporter::Register(&reporter_);
    }

    ~ClientEngineTest() override
    {
        // The engine goes first, while the reporter and the peer it was using still exist.
        engine_.reset();
        ZelErrorReporter::Register(nullptr);
        peer_.Stop();
    }

    server_call_test::RecordingReporter reporter_;
    ClientEnginePeer peer_;
    std::unique_ptr<ZelEngine> engine_;
};

TEST_F(ClientEngineTest, ServesTheServerOnItsOwnConnectionAndRegistersAnewAfterItClosed)
{
    ASSERT_TRUE(peer_.Start());
    server_call_test::HostSettings settings;
    settings.port = peer_.Port();
    // The port is known only after the peer has started, and the file must be there before the
    // engine connects.
    server_call_test::WriteClientConfig(home_.Path(), settings);
    engine_ = std::make_unique<ZelEngine>(ZelEngine::Settings{});
    engine_->Start();

    engine_->OnConnected();
    KelSSvrService* first = peer_.WaitForRegistration(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(Logs().find("Registered client engine"), std::string::npos);

    const Answer unknown = SendOverConnection(*first, 999);
    EXPECT_EQ(unknown.status, SOAP_OK);
    EXPECT_FALSE(unknown.hasData);
    // Code 272 is queued for the main thread, which is this one, so it has to be sent from another
    // thread while Pump runs the idle passes. Sent from here it would wait for itself. Code 999
    // above makes no command and needs no pass.
    auto queued = std::async(std::launch::async, [first] { return SendOverConnection(*first, 272); });
    Pump([&] { return queued.wait_for(0s) == std::future_status::ready; });
    const Answer ran = queued.get();
    EXPECT_EQ(ran.status, SOAP_OK);
    EXPECT_EQ(ran.commandType, 272);
    EXPECT_EQ(ran.runStatus, 3);
    // Run on the main thread: a request without parameters has nothing to fetch.
    EXPECT_EQ(Utf16ToUtf8(ran.errorText), "no page, document or third-set id to fetch documents for");

    // The server closes the connection; after the next login the engine comes back on a new one.
    ::shutdown(first->socket, SHUT_RDWR);
    // Leaves the engine time to notice the closed connection before the serving error and the new
    // login are reported to it.
    std::this_thread::sleep_for(200ms);
    engine_->OnServeError();
    engine_->OnConnected();
    KelSSvrService* second = peer_.WaitForRegistration(1);
    ASSERT_NE(second, nullptr);
    // An answer to 999 shows that the new connection is served too, not merely registered.
    EXPECT_EQ(SendOverConnection(*second, 999).status, SOAP_OK);

    engine_->Stop();
    EXPECT_NE(Logs().find("Unregistered engine"), std::string::npos);
    ZelIDEngineProxy proxy(SOAP_IO_KEEPALIVE);
    SimReverseClient ended(proxy, *second, second->socket);
    EXPECT_TRUE(ended.WaitForPeerClose(5s)) << "the client connection is gone after the unregistration";

    // Two registrations and one unregistration. The requests 999 and 272 are missing because they
    // went the other way, from the peer to the engine.
    const std::vector<PeerRequest> requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].commandType, kRegisterEngine);
        EXPECT_EQ(requests[i].kind, 1);
        EXPECT_EQ(requests[i].slotCount, 5) << "every slot of the registration is sent";
        EXPECT_TRUE(requests[i].compressedResponse);
    }
    EXPECT_EQ(requests[2].commandType, kUnregisterEngine);
    EXPECT_EQ(requests[2].kind, -1) << "the client engine's unregistration names no engine id";
    EXPECT_TRUE(reporter_.Reports().empty());
}

TEST_F(ClientEngineTest, RefusedRegistrationLeavesNoConnectionAndNothingToUnregister)
{
    // No server at all: the registration fails at the transport.
    server_call_test::HostSettings settings;
    // Port 1 is expected to have no listener, so the connection is refused at once.
    settings.port = 1;
    server_call_test::WriteClientConfig(home_.Path(), settings);
    engine_ = std::make_unique<ZelEngine>(ZelEngine::Settings{});
    engine_->Start();
    EXPECT_FALSE(engine_->RegisterEngine());
    // The same failure by way of the login event; the pause gives an attempt in the background
    // time to fail before Stop.
    engine_->OnConnected();
    std::this_thread::sleep_for(300ms);
    // Stop has no connection to end here and must still return instead of waiting for one.
    EXPECT_TRUE(ReturnsBeforeTheEventDeadline([&] { engine_->Stop(); }));
    EXPECT_EQ(Logs().find("Registered client engine"), std::string::npos);
    EXPECT_EQ(Logs().find("Unregistered engine"), std::string::npos);
    EXPECT_TRUE(reporter_.Reports().empty()) << "nothing went through the server call path";
}

} // namespace
