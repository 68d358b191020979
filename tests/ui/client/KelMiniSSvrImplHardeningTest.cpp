// What the local listener refuses before any handler runs: requests it cannot read, bodies it
// cannot decode or that are too long, requests from web pages, too many connections at once and
// senders that take too long; raw requests over loopback sockets.

#include "ListenerTestSupport.h"
#include "WaitUntil.h"
#include "RawHttp.h"
#include "session/ZelClientConfig.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <iostream>
#include <stop_token>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using listener_test::ListenerTest;
using namespace std::chrono_literals;

constexpr const char* kSoap11 = "Content-Type: text/xml; charset=utf-8\r\n";
constexpr const char* kSoap12 = "Content-Type: application/soap+xml; charset=utf-8\r\n";
constexpr std::uint64_t kDefaultLimit = 8u << 20;

std::string Envelope(const std::string& body, const std::string& after = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:mkel=\"urn:kelstream-mini\">"
           "<SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>" + after;
}

const std::string kReady = "<mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"/></mkel:Command>";

// The answers to refused requests, whole. A body that is not well-formed gets the runtime's fault
// with its namespaces; a request refused before its body is read gets the guard's own short fault.
const std::string kMismatchedAnswer11 =
    "HTTP/1.1 500 Internal Server Error\r\nServer: gSOAP/2.8\r\nX-Frame-Options: SAMEORIGIN\r\n"
    "Content-Type: text/xml; charset=utf-8\r\nContent-Length: 778\r\nConnection: close\r\n\r\n"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
    "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:vys=\"urn:kelstream-types\" xmlns:h=\"urn:kelstream-header\" xmlns:mkel=\"urn:kelstream-mini\" "
    "xmlns:ckel=\"urn:kelstream-client\" xmlns:ide=\"urn:kelstream-engine\" xmlns:zele=\"urn:zeleditor\" "
    "xmlns:nskel=\"urn:kelstream\">"
    "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode xsi:type=\"xsd:QName\">SOAP-ENV:Client</faultcode>"
    "<faultstring xsi:type=\"xsd:string\">The request is not well-formed XML: the element \"command\" is not closed "
    "(line 2, column 241)</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
const std::string kMismatchedAnswer12 =
    "HTTP/1.1 400 Bad Request\r\nServer: gSOAP/2.8\r\nX-Frame-Options: SAMEORIGIN\r\n"
    "Content-Type: application/soap+xml; charset=utf-8\r\nContent-Length: 868\r\nConnection: close\r\n\r\n"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
    "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:vys=\"urn:kelstream-types\" xmlns:h=\"urn:kelstream-header\" xmlns:mkel=\"urn:kelstream-mini\" "
    "xmlns:ckel=\"urn:kelstream-client\" xmlns:ide=\"urn:kelstream-engine\" xmlns:zele=\"urn:zeleditor\" "
    "xmlns:nskel=\"urn:kelstream\">"
    "<SOAP-ENV:Body><SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value xsi:type=\"xsd:QName\">SOAP-ENV:Sender</SOAP-ENV:Value>"
    "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xsi:type=\"xsd:string\" xml:lang=\"en\">The request is not "
    "well-formed XML: the element \"command\" is not closed (line 1, column 239)</SOAP-ENV:Text></SOAP-ENV:Reason>"
    "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
const std::string kPlainTextAnswer =
    "HTTP/1.1 403 Forbidden\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: 328\r\nConnection: close\r\n\r\n"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>the content type "
    "&quot;text/plain&quot; is not a SOAP message</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
const std::string kOtherHostAnswer =
    "HTTP/1.1 403 Forbidden\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: 320\r\nConnection: close\r\n\r\n"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultstring>the host &quot;example.com&quot; "
    "is not this computer</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
const std::string kOriginAnswer12 =
    "HTTP/1.1 403 Forbidden\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: 421\r\n"
    "Connection: close\r\n\r\n"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<SOAP-ENV:Body><SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value></SOAP-ENV:Code>"
    "<SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">requests from web pages (with an Origin header) are not served"
    "</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";

std::string GoodRequest(const std::string& extraHeaders = "")
{
    return raw_http::Post(std::string(kSoap11) + extraHeaders, Envelope(kReady));
}

class KelMiniSSvrImplHardeningTest : public ListenerTest {
protected:
    void SetUp() override
    {
        ListenerTest::SetUp();
        HandleReady(readyCalls_);
        listener_ = StartListener();
        port_ = listener_->GetBoundPort();
    }

    // The good request is served and runs its handler once.
    void ExpectServesAGoodRequest()
    {
        const int before = readyCalls_;
        const std::string answer = raw_http::Exchange(port_, GoodRequest());
        EXPECT_EQ(raw_http::Status(answer), 200) << answer;
        EXPECT_NE(answer.find("mkel:AreYouReady-Response"), std::string::npos) << answer;
        EXPECT_EQ(readyCalls_, before + 1);
    }

    // One answer on a kept connection: up to the end of its envelope, or what came before the peer
    // closed.
    static std::string ReadOneAnswer(int connection)
    {
        std::string answer;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (answer.find("</SOAP-ENV:Envelope>") == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd wait{connection, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[8192];
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            answer.append(buffer, static_cast<std::size_t>(got));
        }
        return answer;
    }

    std::atomic<int> readyCalls_{0};
    std::unique_ptr<KelMiniSSvrImpl> listener_;
    int port_ = 0;
};

TEST_F(KelMiniSSvrImplHardeningTest, BadRequestsGetAPromptFaultAndRunNothing)
{
    const std::string ready = Envelope(kReady);
    std::string badUtf8 = Envelope("<mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\">\xff\xfe</command>"
                                   "</mkel:Command>");
    std::string rawDeflate = raw_http::Gzip(ready).substr(10);
    std::string corruptGzip = raw_http::Gzip(ready);
    corruptGzip[corruptGzip.size() / 2] ^= 0x55;
    corruptGzip[corruptGzip.size() / 2 + 1] ^= 0x55;
    const std::string overLimit(kDefaultLimit + 1 - ready.size(), ' ');

    struct Row {
        const char* name;
        std::string request;
        int status;
        const char* says;
    };
    const Row rows[] = {
        {"mismatched end tag",
         raw_http::Post(kSoap11, Envelope("<mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"></wrong>"
                                          "</mkel:Command>")),
         500, "not well-formed"},
        {"mismatched end tag, SOAP 1.2",
         raw_http::Post(kSoap12, "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" "
                                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                 "xmlns:mkel=\"urn:kelstream-mini\"><e:Body><mkel:Command><command "
                                 "xsi:type=\"mkel:AreYouReady-Request\"></wrong></mkel:Command></e:Body></e:Envelope>"),
         400, "not well-formed"},
        {"text after the root", raw_http::Post(kSoap11, Envelope(kReady, "<more/>")), 500, "not well-formed"},
        {"invalid UTF-8", raw_http::Post(kSoap11, badUtf8), 500, ""},
        {"truncated body",
         "POST / HTTP/1.1\r\n" + std::string(kSoap11) + "Content-Length: " + std::to_string(ready.size()) +
             "\r\n\r\n" + ready.substr(0, ready.size() / 2),
         400, "ended before"},
        {"raw deflate labelled deflate",
         raw_http::Post(std::string(kSoap11) + "Content-Encoding: deflate\r\n", rawDeflate), 400, "decoded"},
        {"corrupt gzip", raw_http::Post(std::string(kSoap11) + "Content-Encoding: gzip\r\n", corruptGzip), 400,
         "decoded"},
        {"unknown coding", raw_http::Post(std::string(kSoap11) + "Content-Encoding: br\r\n", ready), 415, "br"},
        {"one byte over the limit", raw_http::Post(kSoap11, ready + overLimit), 413, "longer"},
        {"chunked, one byte over the limit", raw_http::Chunked(kSoap11, ready + overLimit), 413, "longer"},
        {"first line read as a status line, declaring a body over the limit",
         "c 382\r\n" + std::string(kSoap11) + "Content-Length: 300000000\r\n\r\n" + ready, 400, "names no method"},
        {"declaration and no root element", raw_http::Post(kSoap11, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"),
         400, "the request body holds no root element"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = readyCalls_;
        // The client of a truncated body says it has sent everything.
        const bool truncated = std::string_view(row.says) == "ended before";
        // Answered for what the request is, not left to the 2 s deadline of a request (whose answer
        // says the request "did not arrive") nor to the ten-minute time-out of a read (the exchange
        // gives up long before it, with no answer).
        const std::string answer = raw_http::Exchange(port_, row.request, kEventDeadline, truncated);
        EXPECT_EQ(answer.find("did not arrive"), std::string::npos) << answer.substr(0, 600);
        EXPECT_EQ(raw_http::Status(answer), row.status) << answer.substr(0, 600);
        EXPECT_NE(answer.find("SOAP-ENV:Fault"), std::string::npos) << answer.substr(0, 600);
        EXPECT_NE(answer.find(row.says), std::string::npos) << answer.substr(0, 600);
        EXPECT_EQ(readyCalls_, before) << "no handler ran";
        ExpectServesAGoodRequest();
    }
}

// On one kept connection every body is judged on its own, whatever the one before it was: small,
// far larger than a usual request, one after such a large one, or one beyond the plainest XML.
TEST_F(KelMiniSSvrImplHardeningTest, EachBodyOnAKeptConnectionIsJudgedOnItsOwn)
{
    const auto keptPost = [](const std::string& body) {
        return "POST / HTTP/1.1\r\n" + std::string(kSoap11) + "Content-Length: " + std::to_string(body.size()) +
               "\r\nConnection: keep-alive\r\n\r\n" + body;
    };
    const std::string large =
        Envelope("<mkel:Command>" + std::string(600u << 10, ' ') +
                 "<command xsi:type=\"mkel:AreYouReady-Request\"/></mkel:Command>");
    const std::string unclosed = Envelope("<mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"></wrong>"
                                          "</mkel:Command>");
    struct Step {
        const char* name;
        std::string request;
        int status;
        const char* says;
    };
    const Step steps[] = {
        {"small", keptPost(Envelope(kReady)), 200, "mkel:AreYouReady-Response"},
        {"small again", keptPost(Envelope(kReady)), 200, "mkel:AreYouReady-Response"},
        {"large", keptPost(large), 200, "mkel:AreYouReady-Response"},
        {"small after a large one", keptPost(Envelope(kReady)), 200, "mkel:AreYouReady-Response"},
        {"with a comment and UTF-8 text", keptPost(Envelope("<!-- caf\xc3\xa9 -->" + kReady)), 200,
         "mkel:AreYouReady-Response"},
        {"mismatched end tag", keptPost(unclosed), 500, "not well-formed"},
    };
    const int connection = raw_http::Connect(port_);
    ASSERT_GE(connection, 0);
    int served = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(raw_http::SendAll(connection, step.request));
        const std::string answer = ReadOneAnswer(connection);
        EXPECT_EQ(raw_http::Status(answer), step.status) << answer.substr(0, 600);
        EXPECT_NE(answer.find(step.says), std::string::npos) << answer.substr(0, 600);
        served += step.status == 200;
        EXPECT_EQ(readyCalls_, served);
    }
    ::close(connection);
}

// The wait for a request is cut to what is left of its 2 s deadline while it comes in pieces; the
// next request on the same connection has the whole deadline again, however little the one before
// had left.
TEST_F(KelMiniSSvrImplHardeningTest, EachRequestOnAKeptConnectionHasItsWholeDeadline)
{
    const std::string body = Envelope(kReady);
    const std::string request = "POST / HTTP/1.1\r\n" + std::string(kSoap11) + "Content-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body;
    const int connection = raw_http::Connect(port_);
    ASSERT_GE(connection, 0);
    // The first request in three pieces, the second 800 ms after the first: the read that waits for
    // the last piece has about 1.2 s of the deadline left.
    const std::size_t third = request.size() / 3;
    ASSERT_TRUE(raw_http::SendAll(connection, std::string_view(request).substr(0, third)));
    std::this_thread::sleep_for(800ms);
    ASSERT_TRUE(raw_http::SendAll(connection, std::string_view(request).substr(third, third)));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(raw_http::SendAll(connection, std::string_view(request).substr(2 * third)));
    std::string answer = ReadOneAnswer(connection);
    EXPECT_EQ(raw_http::Status(answer), 200) << answer.substr(0, 600);
    EXPECT_EQ(readyCalls_, 1);
    // Idle for longer than that rest, well within a whole deadline: the second request is served.
    std::this_thread::sleep_for(1400ms);
    ASSERT_TRUE(raw_http::SendAll(connection, request));
    answer = ReadOneAnswer(connection);
    EXPECT_EQ(raw_http::Status(answer), 200) << answer.substr(0, 600);
    EXPECT_EQ(readyCalls_, 2);
    ::close(connection);
}

TEST_F(KelMiniSSvrImplHardeningTest, RequestsAWebPageCanSendAreRefusedWithForbidden)
{
    const std::string ready = Envelope(kReady);
    struct Row {
        const char* name;
        std::string headers;
    };
    const Row rows[] = {
        {"text/plain body", "Content-Type: text/plain;charset=UTF-8\r\n"},
        {"form body", "Content-Type: application/x-www-form-urlencoded\r\n"},
        {"multipart form", "Content-Type: multipart/form-data; boundary=x\r\n"},
        {"no content type", ""},
        {"foreign Origin", std::string(kSoap11) + "Origin: https://evil.example\r\n"},
        {"null Origin", std::string(kSoap11) + "Origin: null\r\n"},
        {"foreign Host", std::string(kSoap11) + "Host: evil.example:10357\r\n"},
        {"Host under a loopback name", std::string(kSoap11) + "Host: 127.0.0.1.evil.example\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string answer = raw_http::Exchange(port_, raw_http::Post(row.headers, ready));
        EXPECT_EQ(raw_http::Status(answer), 403) << answer;
        EXPECT_EQ(readyCalls_, 0);
    }
    EXPECT_NE(LogText().find("[WARN] local listener: refused a request with HTTP 403"), std::string::npos);

    for (const char* host : {"localhost", "LOCALHOST:10357", "127.0.0.1", "127.0.0.1:1", "[::1]:10357"}) {
        SCOPED_TRACE(host);
        const int before = readyCalls_;
        const std::string answer = raw_http::Exchange(port_, GoodRequest("Host: " + std::string(host) + "\r\n"));
        EXPECT_EQ(raw_http::Status(answer), 200) << answer;
        EXPECT_EQ(readyCalls_, before + 1);
    }

    // The proxy generated from the service definition, as the system's own callers use it.
    auto proxy = MakeProxy();
    const std::string endpoint = Endpoint(*listener_);
    mkel__dummy dummy;
    EXPECT_EQ(proxy->InicioCliente(endpoint.c_str(), nullptr, &dummy), SOAP_OK);
    auto compressed = MakeProxy(SOAP_ENC_ZLIB);
    EXPECT_EQ(compressed->InicioCliente(endpoint.c_str(), nullptr, &dummy), SOAP_OK);
}

TEST_F(KelMiniSSvrImplHardeningTest, ConnectionsBeyondTheCapWaitAndASlowSenderIsCutAtTheDeadline)
{
    // The configured cap is 8; 18 connections that send nothing hold every slot until the 2 s
    // deadline of a request (not the ten-minute time-out of a read, which the exchange does not wait
    // out), so the good request waits for two rounds of them.
    std::vector<int> idle;
    for (int i = 0; i < 18; ++i) {
        const int connection = raw_http::Connect(port_);
        ASSERT_GE(connection, 0);
        idle.push_back(connection);
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_LE(listener_test::ThreadCount(), baselineThreads_ + 1 + 8) << "no thread beyond the cap";

    const auto start = std::chrono::steady_clock::now();
    const std::string answer = raw_http::Exchange(port_, GoodRequest(), kEventDeadline);
    EXPECT_EQ(raw_http::Status(answer), 200) << "cut at the deadline, not at the time-out of a read\n" << answer;
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3s) << "two rounds of 2 s";
    for (const int connection : idle) {
        EXPECT_TRUE(raw_http::ClosedByPeerWithin(connection, kEventDeadline)) << "closed by the listener";
        ::close(connection);
    }
    EXPECT_NE(LogText().find("connections open, new ones wait"), std::string::npos);

    // One byte every 300 ms never completes a request: cut at the 2 s deadline (the time-out of each
    // read, ten minutes, is not waited out).
    const std::string request = GoodRequest();
    const int slow = raw_http::Connect(port_);
    ASSERT_GE(slow, 0);
    const auto slowStart = std::chrono::steady_clock::now();
    bool cut = false;
    for (std::size_t i = 0; i < request.size() && std::chrono::steady_clock::now() - slowStart < kEventDeadline; ++i) {
        if (!raw_http::SendAll(slow, std::string_view(request).substr(i, 1))) {
            cut = true;
            break;
        }
        pollfd wait{slow, POLLIN, 0};
        if (::poll(&wait, 1, 300) > 0) {
            char byte;
            if (::recv(slow, &byte, 1, MSG_PEEK) <= 0) {
                cut = true;
                break;
            }
        }
    }
    const auto held = std::chrono::steady_clock::now() - slowStart;
    ::close(slow);
    EXPECT_TRUE(cut);
    EXPECT_GE(held, 1500ms);
    EXPECT_EQ(readyCalls_, 1);
    ExpectServesAGoodRequest();
}

TEST_F(KelMiniSSvrImplHardeningTest, AGzipBombIsRefusedWithinABoundedPeakMemory)
{
    const std::string bomb = raw_http::GzipZeroBomb(1024);
    ASSERT_FALSE(bomb.empty());
    listener_->Stop();

    // The listener runs in a child process, whose peak resident size the parent reads.
    int ports[2];
    ASSERT_EQ(::pipe(ports), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ports[0]);
        KelMiniSSvrImpl listener("localhost", 0, 100);
        int port = listener.Start() ? listener.GetBoundPort() : 0;
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const long before[2] = {port, usage.ru_maxrss};
        (void)!::write(ports[1], before, sizeof before);
        // Serves until the parent kills it.
        for (;;)
            ::pause();
    }
    ::close(ports[1]);
    long before[2] = {0, 0};
    ASSERT_EQ(::read(ports[0], before, sizeof before), static_cast<ssize_t>(sizeof before));
    const int port = static_cast<int>(before[0]);
    ASSERT_GT(port, 0);

    const std::string answer = raw_http::Exchange(
        port, raw_http::Post(std::string(kSoap11) + "Content-Encoding: gzip\r\n", bomb), kEventDeadline);
    EXPECT_EQ(raw_http::Status(answer), 413) << answer.substr(0, 400);
    ::kill(child, SIGKILL);
    ::close(ports[0]);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    const long grownKiB = usage.ru_maxrss - before[1];
    // A request at the 8 MiB limit: at most 4 times the limit in all.
    EXPECT_LT(grownKiB, 4 * 8 * 1024) << "peak grew by " << grownKiB << " KiB";
    std::cout << "gzip bomb: peak resident size grew by " << grownKiB << " KiB\n";
}

// The whole answers to requests refused before any handler runs, for either SOAP version, with the
// content type and host named in any case: the fault text, status line and headers exactly.
TEST_F(KelMiniSSvrImplHardeningTest, RefusalsAreAnsweredInFull)
{
    const std::string mismatched =
        Envelope("<mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"></wrong></mkel:Command>");
    const std::string mismatched12 =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:mkel=\"urn:kelstream-mini\"><e:Body>"
        "<mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"></wrong></mkel:Command></e:Body></e:Envelope>";
    const auto post = [](const std::string& headers, const std::string& body, const std::string& host = "127.0.0.1") {
        return "POST / HTTP/1.1\r\nHost: " + host + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    };
    struct Row {
        const char* name;
        std::string request;
        std::string answer;
    };
    const Row rows[] = {
        {"mismatched end tag", post(kSoap11, mismatched), kMismatchedAnswer11},
        {"mismatched end tag, SOAP 1.2 named in upper case",
         post("Content-Type: APPLICATION/SOAP+XML; charset=utf-8\r\n", mismatched12), kMismatchedAnswer12},
        {"a web page's content type", post("Content-Type: text/plain\r\n", Envelope(kReady)), kPlainTextAnswer},
        {"another host", post(kSoap11, Envelope(kReady), "example.com"), kOtherHostAnswer},
        {"SOAP 1.2 with an Origin", post(std::string(kSoap12) + "Origin: http://example.com\r\n", Envelope(kReady)),
         kOriginAnswer12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string answer = raw_http::Exchange(port_, row.request, 5s);
        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(readyCalls_, 0) << "no handler ran";
    }
    ExpectServesAGoodRequest();
}

// Far more clients than slots (the configured cap, 8 with this fixture), each on a kept connection
// that the listener ends after 100 requests, so that clients connect again while every slot is
// taken: every request of every client is answered, no more handlers run at once than there are
// slots, and the threads of connections on their way out do not pile up.
TEST_F(KelMiniSSvrImplHardeningTest, ManyMoreClientsThanSlotsAreAllAnswered)
{
    const int slots = ZelClientConfig::GetInstance().GetMaxConnections();
    const int kClients = std::max(40, slots + 8);
    constexpr int kCallsEach = 130;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<int> calls{0};
    Handle(SOAP_TYPE_mkel__AreYouReady_Request,
           [&](mkel__Command_Request&, mkel__Command_Response& answer, std::stop_token) {
               const int now = ++running;
               int most = mostAtOnce;
               while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
               }
               ++calls;
               std::this_thread::yield();
               static_cast<mkel__AreYouReady_Response&>(answer).m_bReady = true;
               --running;
           });
    const std::string endpoint = Endpoint(*listener_);
    std::atomic<int> answered{0};
    std::atomic<int> failed{0};
    std::mutex doneMutex;
    std::condition_variable doneWake;
    int clientsDone = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            auto proxy = MakeProxy(SOAP_IO_KEEPALIVE);
            for (int call = 0; call < kCallsEach; ++call) {
                mkel__Response result;
                if (proxy->Command(endpoint.c_str(), nullptr, soap_new_mkel__AreYouReady_Request(proxy.get()), result) ==
                        SOAP_OK &&
                    result._response != nullptr)
                    ++answered;
                else
                    ++failed;
                proxy->destroy();
            }
            proxy->soap_close_socket();
            {
                const std::lock_guard lock(doneMutex);
                ++clientsDone;
            }
            doneWake.notify_all();
        });
    }
    // The threads are counted until the last client is done, at least every millisecond.
    int mostThreads = 0;
    for (std::unique_lock lock(doneMutex); clientsDone < kClients;) {
        lock.unlock();
        mostThreads = std::max(mostThreads, listener_test::ThreadCount());
        lock.lock();
        doneWake.wait_for(lock, 1ms, [&] { return clientsDone == kClients; });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(answered, kClients * kCallsEach);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(calls, kClients * kCallsEach);
    EXPECT_LE(mostAtOnce, slots);
    // The clients, the accept loop and at most two connection threads per slot.
    EXPECT_LE(mostThreads, baselineThreads_ + kClients + 1 + 2 * slots);
}

} // namespace
