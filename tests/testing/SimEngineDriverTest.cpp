// The simulated server's engine side against a small engine of the test's own: registrations with
// their ids, the script of engine requests and answers, concurrency and the event lines.

#include "testing/SimEngineDriver.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "soapH.h"
#include "soapKelSSvrProxy.h"
#include "soapZelIDEngineService.h"
#include "testing/SimEngineDemo.h"
#include "testing/SimEventLog.h"
#include "testing/SimLoginRow.h"
#include "testing/SimulatedServer.h"

namespace {

using namespace std::chrono_literals;

// The test engine answers this code with success but without data, which the driver journals as
// "nodata".
constexpr int kUnknownCode = 999;

/** What the test engine saw and whether it may answer yet. */
struct EngineState
{
    // Guards arrivals and held, which the connection threads and the test thread share.
    std::mutex mutex;
    // Signals both a new arrival and a release, so waiters of two kinds sleep on it. That is why
    // it is notified with notify_all and each wait checks its own condition.
    std::condition_variable changed;
    // The command codes in the order they came in, recorded before any answer is sent.
    std::vector<int> arrivals;
    bool held = false;
};

/** An engine service answering every known code "not available", code 999 with no data. */
class TestEngineService : public ZelIDEngineService
{
public:
    // Keeps a reference, so the copies made for each connection report to the same state, which
    // must outlive them all.
    explicit TestEngineService(EngineState& state) : state_(state)
    {
        accept_timeout = -100000; // 100 ms, so that the accept loop sees the stop flag
        // A positive gSOAP timeout counts seconds and a negative one microseconds, so this is ten
        // seconds beside the 100 ms above.
        recv_timeout = 10;
        send_timeout = 10;
        bind_flags = SO_REUSEADDR;
    }
    TestEngineService(const TestEngineService& other) : ZelIDEngineService(other), state_(other.state_) {}
    // Serves on the connection of another context (a client engine's registration connection).
    TestEngineService(const struct soap& connection, EngineState& state) : ZelIDEngineService(connection), state_(state)
    {
    }

    // Makes the separate service object that TestEngine::Accept hands to a connection thread,
    // which deletes it after serving.
    ZelIDEngineService* copy() override { return new TestEngineService(*this); }

    // Records the arrival, waits while the state is held, then answers. A test can thus see that a
    // request has come in and still keep its answer back.
    int EngineExecCommand(vys__CRequest* command, ide__EngineExecCommandResponse& result) override
    {
        const int code = command != nullptr ? command->mCommandType : 0;
        {
            std::unique_lock<std::mutex> lock(state_.mutex);
            state_.arrivals.push_back(code);
            state_.changed.notify_all();
            // Waiting gives up the mutex, so other connections can record their arrivals and
            // Release can clear the flag. When nothing is held, it returns at once.
            state_.changed.wait(lock, [&] { return !state_.held; });
        }
        // The request's header decides whether the answer is compressed. The first test sees the
        // effect as a content encoding on its fourth answer.
        if (header != nullptr && header->h__compresedResponse)
            soap_set_omode(this, SOAP_ENC_ZLIB);
        if (code == kUnknownCode) {
            result.data = nullptr;
            return SOAP_OK;
        }
        // The answer is allocated in this service's context, because it must outlive this method:
        // gSOAP serializes it after the return.
        result.data = soap_new_vys__CResponseData(this);
        result.data->mCommandType = code;
        result.data->mRunStatus = 3;
        vys__array* error = soap_new_vys__array(this);
        error->__sizeitem = 2;
        // soap_malloc does not clear the memory, so both pointers have to be set below before the
        // array is sent. The count of 2 must match this block.
        error->item = static_cast<xsd__anyType**>(soap_malloc(this, 2 * sizeof(xsd__anyType*)));
        xsd__int_* number = soap_new_xsd__int_(this);
        // The driver reports this number as the first part of the answer's error, and as
        // "error=36" in the event line.
        number->__item = 36;
        xsd__string_* text = soap_new_xsd__string_(this);
        text->__item = L"Engine command " + std::to_wstring(code) + L" is not available";
        error->item[0] = number;
        error->item[1] = text;
        result.data->mError = error;
        return SOAP_OK;
    }

private:
    EngineState& state_;
};

/** The test engine listening on a free loopback port, one thread per connection. */
class TestEngine
{
public:
    TestEngine() : service_(state)
    {
        // Port 0 lets the system choose a free one. If binding fails, the port member stays 0 and
        // no thread starts, which SetUp catches with its check for a port above 0.
        if (!soap_valid_socket(service_.bind("127.0.0.1", 0, 16)))
            return;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(service_.master, reinterpret_cast<sockaddr*>(&address), &length);
        // The chosen port arrives in network byte order. It is stored before the accept thread
        // starts, so a test can use it as soon as the constructor is done.
        port = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }

    ~TestEngine()
    {
        // Must come first: a request still held would keep its connection thread waiting, and the
        // join below would not return.
        Release();
        stopping_ = true;
        // The accept thread appends to connections_, so it has to end before the loop walks that
        // list. It notices the flag after its accept timeout at the latest, or once a connection
        // has been taken.
        if (acceptor_.joinable())
            acceptor_.join();
        for (std::thread& thread : connections_)
            thread.join();
    }

    // Has to be called before the requests are triggered; one that has already passed the wait is
    // answered regardless.
    void Hold()
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.held = true;
    }

    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.held = false;
        }
        // Notified after the lock is given up, so the threads woken can take the mutex at once.
        state.changed.notify_all();
    }

    // Gives false when the arrivals have not come within ten seconds, so a lost request fails the
    // test instead of hanging it.
    bool WaitForArrivals(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        return state.changed.wait_for(lock, 10s, [&] { return state.arrivals.size() >= count; });
    }

    // Declared ahead of service_, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    EngineState state;
    int port = 0;

private:
    void Accept()
    {
        while (!stopping_) {
            // A timed-out accept also ends up here, and the loop then looks at the stop flag
            // again.
            if (!soap_valid_socket(service_.accept()))
                continue;
            // A gSOAP context must not be used by two threads at once, so each connection gets its
            // own copy while service_ goes on accepting. Requests on different connections can
            // therefore be held at the same time.
            ZelIDEngineService* connection = service_.copy();
            connections_.emplace_back([connection] {
                (void)connection->serve();
                delete connection;
            });
        }
    }

    TestEngineService service_;
    // Atomic, because the destructor sets it while the accept thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

// Returns the base type, so numbers, texts and placeholders can stand together in one parameter
// list for Execute.
xsd__anyType* Int(struct soap* context, int value)
{
    xsd__int_* item = soap_new_xsd__int_(context);
    item->__item = value;
    return item;
}

xsd__anyType* Text(struct soap* context, const std::wstring& value)
{
    xsd__string_* item = soap_new_xsd__string_(context);
    item->__item = value;
    return item;
}

/** Sends one command to the simulated server; its response data, or null when the call failed. */
vys__CResponseData* Execute(SimulatedServer& server, KelSSvrProxy& proxy, int code,
                            std::initializer_list<xsd__anyType*> params, int sessionId = 0)
{
    proxy.recv_timeout = 10;
    // The request lives in the proxy's context, and so does the response that is read. The pointer
    // returned is therefore good only while the proxy keeps its data, and callers must read it
    // before that.
    vys__CRequest* request = soap_new_vys__CRequest(&proxy);
    request->mCommandType = code;
    request->mIdSesion = sessionId;
    vys__array* array = soap_new_vys__array(&proxy);
    array->__sizeitem = static_cast<int>(params.size());
    // The block is uninitialised until the copy fills it with as many pointers as were counted
    // above.
    array->item = static_cast<xsd__anyType**>(soap_malloc(&proxy, params.size() * sizeof(xsd__anyType*)));
    std::copy(params.begin(), params.end(), array->item);
    request->mParams = array;
    nskel__ExecCommandResponse result;
    const std::string endpoint = server.Endpoint();
    return proxy.ExecCommand(endpoint.c_str(), nullptr, request, result) == SOAP_OK ? result.data : nullptr;
}

/** Sends SCRegisterEngine to the simulated server as an engine would; the id, or -1. */
int Register(SimulatedServer& server, KelSSvrProxy& proxy, int kind, const std::wstring& host, int port,
             int sessionId = 0)
{
    // Kind 0 comes with the host and port on which the engine listens. Kind 1, a client engine,
    // gives an empty host and port 0 and is served over the connection that registers it.
    const vys__CResponseData* data =
        Execute(server, proxy, 102, {Int(&proxy, kind), Text(&proxy, host), Int(&proxy, port)}, sessionId);
    return data != nullptr && data->mData != nullptr ? data->mData->GetInt(0) : -1;
}

// Enough for a listening engine, which is reached by its address, so the registering connection
// may close on return. A client engine needs the overload above, with a proxy that lives on.
int Register(SimulatedServer& server, int kind, const std::wstring& host, int port)
{
    KelSSvrProxy proxy;
    return Register(server, proxy, kind, host, port);
}

class SimEngineDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << server.ErrorText();
        ASSERT_GT(engine.port, 0);
        ASSERT_TRUE(events.SetFile(folder.Path() / "events.log"));
        driver.Install();
    }

    TestTemporaryHome folder;
    SimulatedServer server;
    SimEventLog events;
    // Built from the server and the event log, so it must be declared after them. The engine
    // follows and is destroyed first.
    SimEngineDriver driver{server, events};
    TestEngine engine;
};

TEST_F(SimEngineDriverTest, RegistrationsGetIncreasingIdsAndRunTheScriptOnTheListener)
{
    SimEngineRequest compressed = SimEngineRequest::Command(101);
    compressed.compressedResponse = true;
    // Covers four outcomes in one script: an ordinary answer with an error, success without data,
    // a fault for an operation the engine does not have, and a compressed answer.
    driver.SetScript({SimEngineRequest::Command(202, {SimValue::Int(0), SimValue::Array({}), SimValue::Bool(true)}),
                      SimEngineRequest::Command(kUnknownCode), SimEngineRequest::Element("ide:NoSuchOperation"),
                      compressed});

    EXPECT_EQ(Register(server, 0, L"127.0.0.1", engine.port), 1);
    ASSERT_TRUE(driver.WaitForAnswers(4, 20s));
    // Emptied so that the second registration sends nothing and the number of answers stays at
    // four.
    driver.SetScript({});
    // Registering the same address again gives a new id rather than the old one.
    EXPECT_EQ(Register(server, 0, L"127.0.0.1", engine.port), 2);
    EXPECT_EQ(driver.LastEngineId(), 2);

    std::vector<SimEngineAnswer> answers = driver.Answers();
    ASSERT_EQ(answers.size(), 4u);
    // Sorted by request index, so that position 0 is the first request of the script whatever
    // order the answers were stored in.
    std::sort(answers.begin(), answers.end(), [](auto& a, auto& b) { return a.index < b.index; });
    EXPECT_EQ(answers[0].status, SOAP_OK);
    EXPECT_EQ(answers[0].responseCommandType, 202);
    EXPECT_EQ(answers[0].runStatus, 3);
    ASSERT_TRUE(answers[0].error);
    EXPECT_EQ(answers[0].error->first, 36);
    EXPECT_EQ(answers[1].status, SOAP_OK);
    EXPECT_FALSE(answers[1].hasData);
    EXPECT_TRUE(answers[2].fault);
    // gSOAP words its fault this way when no operation matches the element.
    EXPECT_NE(answers[2].faultText.find("not implemented"), std::string::npos) << answers[2].faultText;
    EXPECT_FALSE(answers[3].contentEncoding.empty());
    EXPECT_EQ(answers[3].responseCommandType, 101);

    const std::vector<std::string> lines = events.Lines();
    const std::string expectedRegistration =
        "engine-registered id=1 kind=0 host=\"127.0.0.1\" port=" + std::to_string(engine.port);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expectedRegistration), lines.end());
    EXPECT_TRUE(events.WaitForText("engine-answer 1 code=202 status=0 commandType=202 runStatus=3 error=36", 1s));
    EXPECT_TRUE(events.WaitForText("engine-answer 2 code=999 status=0 nodata", 1s));
    EXPECT_TRUE(events.WaitForText("engine-answer 3 element=ide:NoSuchOperation", 1s));
    // Shows how parameters are written: the integer as 0, the empty array as [] and true as 1.
    EXPECT_TRUE(events.WaitForText("engine-request 1 code=202 params=[0, [], 1] compressed=0", 1s));

    // The file must hold the same lines as the log in memory, each ended by a line break.
    std::string file = TestTemporaryHome::ReadFile(folder.Path() / "events.log");
    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\n";
    EXPECT_EQ(file, joined);
}

TEST_F(SimEngineDriverTest, ConcurrentRequestsGoOutOnTheirOwnConnectionsBeforeEitherIsAnswered)
{
    driver.SetScript({SimEngineRequest::Concurrent(202), SimEngineRequest::Concurrent(208, 200ms)});
    // Set before the registration, since registering is what starts the script.
    engine.Hold();

    ASSERT_EQ(Register(server, 0, L"127.0.0.1", engine.port), 1);
    ASSERT_TRUE(engine.WaitForArrivals(2));
    EXPECT_EQ(engine.state.arrivals, (std::vector<int>{202, 208}));
    // Both requests have arrived and neither is answered. As a connection's service blocks while
    // its request is held, the two must have come over separate connections.
    EXPECT_TRUE(driver.Answers().empty());
    engine.Release();

    ASSERT_TRUE(driver.WaitForAnswers(2, 10s));
    // The engine echoes the code it was sent, so equal codes show that each answer was matched
    // with its own request.
    for (const SimEngineAnswer& answer : driver.Answers())
        EXPECT_EQ(answer.responseCommandType, answer.commandType);
}

TEST_F(SimEngineDriverTest, AMalformedRegistrationIsAnsweredWithAnErrorAndRunsNothing)
{
    driver.SetScript({SimEngineRequest::Command(202)});
    // The kind 7 is what is wrong here; host and port are good, so a request sent in spite of it
    // would reach the engine and be noticed.
    EXPECT_EQ(Register(server, 7, L"127.0.0.1", engine.port), -1);
    EXPECT_EQ(driver.LastEngineId(), 0);
    // Expected to time out: 300 ms pass without an answer to the scripted request.
    EXPECT_FALSE(driver.WaitForAnswers(1, 300ms));
}

TEST_F(SimEngineDriverTest, ARequestToAnEngineThatIsGoneIsJournaledAsATransportError)
{
    const SimEngineRequest pages = SimEngineRequest::Command(202);
    // The probe listens just long enough to learn a port and is destroyed on return, so nothing
    // accepts there any more.
    const int freePort = [] {
        TestEngine probe;
        return probe.port;
    }();
    // Calls Send directly, without a registration. The last argument is the index that appears in
    // the event line as "engine-answer 1".
    const SimEngineAnswer answer = driver.Send("127.0.0.1", freePort, pages, 1);
    EXPECT_TRUE(answer.fault);
    EXPECT_NE(answer.status, SOAP_OK);
    EXPECT_TRUE(events.WaitForText("engine-answer 1 code=202 status=", 1s));
}

TEST_F(SimEngineDriverTest, AClientEngineGetsTheScriptOverItsRegistrationConnectionUntilTheServerEndsIt)
{
    driver.SetScript({SimEngineRequest::Command(208), SimEngineRequest::Command(kUnknownCode)});

    // Keep-alive in both directions holds the connection open after the registration's answer,
    // which the driver then uses for its own requests.
    KelSSvrProxy proxy(SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE | SOAP_IO_CHUNK);
    ASSERT_EQ(Register(server, proxy, 1, L"", 0), 1);
    ASSERT_TRUE(soap_valid_socket(proxy.socket));
    // Built from the proxy's context, so it serves on the very socket that carried the
    // registration. The roles turn round: the former client now answers.
    TestEngineService clientEngine(proxy, engine.state);
    clientEngine.keep_alive = 1;
    // Zero sets no limit on the number of requests, so serve() goes on until the connection ends.
    clientEngine.max_keep_alive = 0;
    // serve() blocks while the connection lasts, so it needs a thread of its own beside the test's
    // waiting.
    std::thread serving([&] { (void)clientEngine.serve(); });

    ASSERT_TRUE(driver.WaitForAnswers(2, 10s));
    // Not sorted here: one connection carries the script, one request after the other.
    const std::vector<SimEngineAnswer> answers = driver.Answers();
    EXPECT_EQ(answers[0].responseCommandType, 208);
    EXPECT_EQ(answers[0].runStatus, 3);
    EXPECT_FALSE(answers[1].hasData);
    EXPECT_EQ(answers[1].status, SOAP_OK);
    EXPECT_EQ(engine.state.arrivals, (std::vector<int>{208, kUnknownCode}));
    EXPECT_TRUE(events.WaitForText("engine-request 1 code=208 params=[] compressed=0 to=client engine 1", 1s));

    // Must come before the join, because the serving thread would otherwise sit waiting for a
    // further request.
    driver.CloseClientConnection();
    serving.join();
    EXPECT_TRUE(events.WaitForText("engine-connection-closed id=1 by=server", 1s));
}

/** A client engine of the test: registered for a session over a kept connection, which it serves. */
class ClientEngine
{
public:
    ClientEngine(SimulatedServer& server, EngineState& state, int sessionId)
        : proxy_(SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE | SOAP_IO_CHUNK)
    {
        // When registration fails or the socket is not kept, no thread is started. The id tells a
        // refused registration, as it is then not positive.
        id = Register(server, proxy_, 1, L"", 0, sessionId);
        if (id <= 0 || !soap_valid_socket(proxy_.socket))
            return;
        service_ = std::make_unique<TestEngineService>(proxy_, state);
        service_->keep_alive = 1;
        service_->max_keep_alive = 0;
        serving_ = std::thread([this] { (void)service_->serve(); });
    }
    // Waits for the serving thread but does not end the connection. A test should call
    // CloseClientConnection before this object goes out of scope, so that serve() returns
    // promptly.
    ~ClientEngine()
    {
        if (serving_.joinable())
            serving_.join();
    }

    int id = -1;

private:
    // Comes before the service, which works on this proxy's connection, and so is destroyed after
    // it.
    KelSSvrProxy proxy_;
    std::unique_ptr<TestEngineService> service_;
    std::thread serving_;
};

// The server's work goes to whichever engine is free: with every engine holding its request, each
// has one and the rest waits; every request is answered once, and each answer names its engine.
TEST_F(SimEngineDriverTest, DispatchedWorkIsSpreadOverTheRegisteredEngines)
{
    TestEngine second;
    TestEngine third;
    ASSERT_EQ(Register(server, 0, L"127.0.0.1", engine.port), 1);
    ASSERT_EQ(Register(server, 0, L"127.0.0.1", second.port), 2);
    ASSERT_EQ(Register(server, 0, L"127.0.0.1", third.port), 3);
    // All three are held before anything is dispatched, so a fast engine cannot answer and take a
    // second request.
    for (TestEngine* each : {&engine, &second, &third})
        each->Hold();
    driver.Dispatch({SimEngineRequest::Command(101), SimEngineRequest::Command(202), SimEngineRequest::Command(208),
                     SimEngineRequest::Command(236)});
    for (TestEngine* each : {&engine, &second, &third})
        ASSERT_TRUE(each->WaitForArrivals(1));
    // Four requests for three held engines leave 4 - 3 = 1 waiting.
    EXPECT_EQ(driver.PendingDispatch(), 1u) << "each engine answers before it takes more";
    for (TestEngine* each : {&engine, &second, &third})
        each->Release();

    ASSERT_TRUE(driver.WaitForAnswers(4, 10s));
    std::map<int, int> codeByIndex;
    std::set<int> engines;
    for (const SimEngineAnswer& answer : driver.Answers()) {
        // emplace reports false for an index already present, which would mean a second answer to
        // the same request.
        EXPECT_TRUE(codeByIndex.emplace(answer.index, answer.responseCommandType).second) << "answered twice";
        engines.insert(answer.engineId);
    }
    EXPECT_EQ(codeByIndex, (std::map<int, int>{{1, 101}, {2, 202}, {3, 208}, {4, 236}}));
    EXPECT_EQ(engines, (std::set<int>{1, 2, 3}));
    // Four arrivals over all the engines show that no request was sent twice.
    EXPECT_EQ(engine.state.arrivals.size() + second.state.arrivals.size() + third.state.arrivals.size(), 4u);
    // The fourth request goes to whichever engine is free first, so the line is checked for naming
    // an engine but not for which one.
    EXPECT_TRUE(events.WaitFor(
        [](const std::string& line) { return line.starts_with("engine-answer 4 code=236 ") && line.find(" engine=") != std::string::npos; },
        1s));
}

// An engine that does not answer gives its request back to the others; an unregistered engine and
// one replaced by its own new registration take no more.
TEST_F(SimEngineDriverTest, WorkOfAGoneEngineGoesToAnotherAndOnlyCurrentRegistrationsTakeWork)
{
    const int gonePort = [] {
        TestEngine probe;
        return probe.port;
    }();
    ASSERT_EQ(Register(server, 0, L"127.0.0.1", gonePort), 1);
    // Engine 1 has no listener behind its port, so the request cannot be delivered: it returns to
    // the waiting work and the engine leaves the active list.
    driver.Dispatch({SimEngineRequest::Command(101)});
    ASSERT_TRUE(events.WaitForText("engine-gone id=1", 10s));
    EXPECT_EQ(driver.PendingDispatch(), 1u);
    EXPECT_EQ(driver.ActiveEngines(), std::vector<int>{});

    ASSERT_EQ(Register(server, 0, L"127.0.0.1", engine.port), 2);
    // No second Dispatch is needed: the new registration picks up the waiting request, which keeps
    // its index 1.
    ASSERT_TRUE(driver.WaitForAnswers(1, 10s));
    EXPECT_EQ(driver.Answers()[0].engineId, 2);
    EXPECT_EQ(driver.Answers()[0].index, 1);

    // The engine logs in again and registers anew: only the new registration is current.
    ASSERT_EQ(Register(server, 0, L"127.0.0.1", engine.port), 3);
    EXPECT_EQ(driver.ActiveEngines(), std::vector<int>{3});
    // Unregistered: nothing more goes to it.
    KelSSvrProxy proxy;
    // Command 103 with the id as its parameter unregisters the engine.
    ASSERT_NE(Execute(server, proxy, 103, {Int(&proxy, 3)}), nullptr);
    EXPECT_EQ(driver.ActiveEngines(), std::vector<int>{});
    EXPECT_TRUE(events.WaitForText("engine-unregistered id=3", 1s));
    driver.Dispatch({SimEngineRequest::Command(202)});
    // One answer exists from before, so waiting for a second must time out while the new request
    // stays pending.
    EXPECT_FALSE(driver.WaitForAnswers(2, 300ms));
    EXPECT_EQ(driver.PendingDispatch(), 1u);
}

// Work on one document goes to one engine at a time, in the order it came: while the first engine
// works on document 1 the second takes the work on document 2, not the next on document 1.
TEST_F(SimEngineDriverTest, WorkOnADocumentGoesToOneEngineAtATimeInTheOrderItCame)
{
    TestEngine second;
    ASSERT_EQ(Register(server, 0, L"127.0.0.1", engine.port), 1);
    ASSERT_EQ(Register(server, 0, L"127.0.0.1", second.port), 2);
    for (TestEngine* each : {&engine, &second})
        each->Hold();
    // Makes a command that is tied to the given documents; the order of the Dispatch list is the
    // order in which work on a document must be done.
    const auto on = [](int code, std::vector<int> documents) {
        SimEngineRequest request = SimEngineRequest::Command(code);
        request.documents = std::move(documents);
        return request;
    };
    // 101 takes document 1, so 202, which needs 1 and 3, waits. 208 on document 2 is free to go.
    // 236 waits too, although nobody works on document 3 yet, because 202 came before it.
    driver.Dispatch({on(101, {1}), on(202, {1, 3}), on(208, {2}), on(236, {3})});
    for (TestEngine* each : {&engine, &second})
        ASSERT_TRUE(each->WaitForArrivals(1));
    // A multiset, because either engine may have taken either request.
    std::multiset<int> first{engine.state.arrivals[0], second.state.arrivals[0]};
    EXPECT_EQ(first, (std::multiset<int>{101, 208})) << "202 waits for 101, and 236 behind 202 on document 3";
    EXPECT_EQ(driver.PendingDispatch(), 2u);
    for (TestEngine* each : {&engine, &second})
        each->Release();

    ASSERT_TRUE(driver.WaitForAnswers(4, 10s));
    std::vector<int> order;
    for (const SimEngineAnswer& answer : driver.Answers())
        order.push_back(answer.responseCommandType);
    // The position of a code in the order of the answers. Only the chain 101, 202, 236 is checked;
    // 208 shares no document with the others and may come anywhere.
    const auto at = [&](int code) { return std::find(order.begin(), order.end(), code) - order.begin(); };
    EXPECT_LT(at(101), at(202));
    EXPECT_LT(at(202), at(236));
}

// An engine that goes without answering ends its session; its work goes to another engine, unless
// the server's record shows that the engine's session checked the work's document in meanwhile:
// then the work is done and recorded as such, and sent to nobody.
TEST_F(SimEngineDriverTest, WorkAGoneEngineCheckedInIsNotSentAgain)
{
    const int gonePort = [] {
        TestEngine probe;
        return probe.port;
    }();
    std::vector<std::pair<int, std::string>> ended;
    // Guards the list, as the listener may be called on another thread than the test's.
    std::mutex endedMutex;
    server.SetSessionEndListener([&](int session, const std::string& how) {
        std::lock_guard<std::mutex> lock(endedMutex);
        ended.emplace_back(session, how);
    });
    // Document 5 gets its check-in while the engine has the work; document 6 never does.
    std::atomic<int> asked{0};
    // The first question about session 7001 and document 5 gets 0 and later ones get 1, as if the
    // check-in came in between. Other pairs stop before the counter and stay at 0, so document 6
    // looks untouched throughout.
    driver.SetCheckIns([&](int session, int document) {
        return session == 7001 && document == 5 && asked++ > 0 ? 1 : 0;
    });
    KelSSvrProxy proxy;
    ASSERT_EQ(Register(server, proxy, 0, L"127.0.0.1", gonePort, 7001), 1);
    SimEngineRequest done = SimEngineRequest::Command(101);
    done.documents = {5};
    driver.Dispatch({done});
    // The lost work is recorded as an answer of its own, marked by checkedInUnanswered, although
    // the engine sent nothing.
    ASSERT_TRUE(driver.WaitForAnswers(1, 10s));
    const SimEngineAnswer lost = driver.Answers()[0];
    EXPECT_TRUE(lost.checkedInUnanswered);
    EXPECT_EQ(lost.index, 1);
    EXPECT_EQ(lost.engineId, 1);
    EXPECT_EQ(driver.PendingDispatch(), 0u);
    EXPECT_TRUE(events.WaitForText("engine-answer-lost 1 code=101 engine=1 checked-in=5", 1s));

    // The same dead port under a new session: with no check-in for document 6 the request goes
    // back to the waiting work.
    ASSERT_EQ(Register(server, proxy, 0, L"127.0.0.1", gonePort, 7002), 2);
    SimEngineRequest undone = SimEngineRequest::Command(202);
    undone.documents = {6};
    driver.Dispatch({undone});
    ASSERT_TRUE(events.WaitForText("engine-gone id=2", 10s));
    EXPECT_EQ(driver.PendingDispatch(), 1u) << "it waits for another engine";
    std::lock_guard<std::mutex> lock(endedMutex);
    // Both sessions are reported as ended, whether or not the work turned out to be done.
    EXPECT_EQ(ended, (std::vector<std::pair<int, std::string>>{{7001, "engine-gone"}, {7002, "engine-gone"}}));
}

// Client engines of two sessions (two users' clients on one server) keep their connections side by
// side and share the work; a new registration of one session replaces only that session's.
TEST_F(SimEngineDriverTest, ClientEnginesOfTwoSessionsKeepTheirConnectionsAndShareTheWork)
{
    // Both client engines report to the fixture engine's state, so one Hold, one Release and one
    // arrivals list cover the two of them.
    engine.Hold();
    ClientEngine editor(server, engine.state, 501);
    ClientEngine reader(server, engine.state, 502);
    ASSERT_EQ(editor.id, 1);
    ASSERT_EQ(reader.id, 2);
    EXPECT_EQ(driver.ActiveEngines(), (std::vector<int>{1, 2}));
    driver.Dispatch({SimEngineRequest::Command(272), SimEngineRequest::Command(285)});
    // Two arrivals while answers are held mean two connections at work, since each one serves a
    // single request at a time.
    ASSERT_TRUE(engine.WaitForArrivals(2)) << "both took a request at once";
    engine.Release();
    ASSERT_TRUE(driver.WaitForAnswers(2, 10s));
    std::set<int> engines;
    for (const SimEngineAnswer& answer : driver.Answers())
        engines.insert(answer.engineId);
    EXPECT_EQ(engines, (std::set<int>{1, 2}));

    // Ends both connections, which also lets the destructors of the two client engines join their
    // threads.
    driver.CloseClientConnection();
    EXPECT_TRUE(events.WaitForText("engine-connection-closed id=1 by=server", 5s));
    EXPECT_TRUE(events.WaitForText("engine-connection-closed id=2 by=server", 5s));
}

/** Sends SCLogin with the user name, password and user id in slots 2 to 4; the answer's error code or 0. */
int Login(SimulatedServer& server, const std::wstring& user, const std::wstring& password, int userId = 0)
{
    KelSSvrProxy proxy;
    // Command 58 is the login. An integer and a placeholder fill slots 0 and 1 so that the user
    // name lands in slot 2.
    const vys__CResponseData* data = Execute(server, proxy, 58,
                                             {Int(&proxy, 4), soap_new_vys__empty(&proxy), Text(&proxy, user),
                                              Text(&proxy, password), Int(&proxy, userId)});
    // Keeps a failed call, -1, apart from a refused login, which comes back as an error code.
    if (data == nullptr)
        return -1;
    return data->mError != nullptr ? data->mError->GetInt(0) : 0;
}

TEST_F(SimEngineDriverTest, TheDemoSendsEachEngineCodeThenAnUnknownOneAndAcceptsOnlyItsCredentials)
{
    SimEngineDemo::Install(server, driver);
    SimEngineDemo::RequireCredentials(server, L"engine", L"s3cret");
    // The demo's logins are read from the server's own journal, not from the fixture's event log.
    SimEventLog& serverEvents = server.Journal().Events();

    EXPECT_EQ(Login(server, L"engine", L"wrong"), 1);
    EXPECT_EQ(Login(server, L"other", L"s3cret"), 1);
    EXPECT_EQ(Login(server, L"engine", L"s3cret"), 0);
    // Without a name and password the user id decides: the id of the default login row is
    // accepted, the next higher one refused.
    EXPECT_EQ(Login(server, L"", L"", SimLoginRow{}.userId), 0);
    EXPECT_EQ(Login(server, L"", L"", SimLoginRow{}.userId + 1), 1);
    const std::vector<std::string> lines = serverEvents.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "login user=\"engine\" credentials=refused"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "login user=\"engine\" credentials=accepted"), 1);
    // The password must not appear in any line, whether the login was accepted or refused.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;

    ASSERT_EQ(Register(server, 0, L"127.0.0.1", engine.port), 1);
    // Eight engine codes and the unknown one make nine. All of them end with SOAP_OK, as the test
    // engine reports "not available" inside its data and not as a fault.
    ASSERT_TRUE(driver.WaitForAnswers(9, 20s));
    EXPECT_EQ(engine.state.arrivals, (std::vector<int>{202, 208, 101, 236, 272, 282, 285, 293, kUnknownCode}));
    for (const SimEngineAnswer& answer : driver.Answers())
        EXPECT_EQ(answer.status, SOAP_OK) << answer.commandType;
}

TEST(SimEventLog, WritesValuesAsOneLineEach)
{
    const struct
    {
        SimValue value;
        std::string text;
    } rows[] = {
        {SimValue::Int(-4), "-4"},
        {SimValue::Bool(true), "1"},
        {SimValue::Empty(), "-"},
        {SimValue::String(L"a \"b\"\nc"), "\"a \\\"b\\\"\nc\""},
        {SimValue::Array({SimValue::Int(1), SimValue::Array({}), SimValue::String(L"x")}), "[1, [], \"x\"]"},
        {SimValue::Base64("abc"), "base64(3)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SimEventLog::ValueText(row.value), row.text);

    SimEventLog events;
    // Add turns the line break into a backslash and an n, so one event remains one line in the
    // log.
    events.Add(SimEventLog::ValueText(SimValue::String(L"two\nlines")));
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"\"two\\nlines\""}));
}

} // namespace
