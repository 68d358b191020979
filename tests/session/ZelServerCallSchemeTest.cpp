// Schemes and TLS of the server call path: certificate checks, the explicit opt-out and the "auto"
// probe. The scheme is chosen once per process, so every case runs in its own process.

#include "session/ZelServerCall.h"

#include <netdb.h>
#include <sys/socket.h>

#include <string>

#include "session/ProxyPool.h"
#include "session/ServerCallTestSupport.h"

namespace {

using namespace server_call_test;

// The runtime's TLS host check accepts both the numeric address (against the certificate's IP name)
// and the host name (against its DNS name). The numeric form needs no resolution; the host name is
// served where its first resolution lands (with IPv6, "localhost" may come back as ::1 first).
const char* const kTlsHost = "127.0.0.1";
const char* const kTlsHostName = "localhost";

// Resolves the host the way a client would and returns the first result as numeric text, so that
// the simulated server can bind exactly where the call will connect first. Without a result it
// falls back to the IPv4 loopback address.
std::string FirstAddressOf(const char* host)
{
    addrinfo hints{};
    // The family stays unspecified, so an IPv6 address may come first. Fixing the socket type
    // keeps getaddrinfo from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return "127.0.0.1";
    // Sized for the longest numeric IPv6 address, which also holds every IPv4 one. The text is a
    // copy, so it outlives the freed address list.
    char text[INET6_ADDRSTRLEN] = {};
    ::getnameinfo(found->ai_addr, found->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
    ::freeaddrinfo(found);
    return text;
}

// One case of the scheme test: how client and server are set up, and what the call, its endpoint
// and its failure must then look like.
struct SchemeRow
{
    const char* name;
    const char* host;
    std::string scheme;
    ServerKey key;
    std::string sslVerify;
    bool succeeds;
    const char* endpointPrefix;
    const char* faultText; // part of the reported fault, for failing rows
    // Must be one of the two constants below and not an equal literal, because the test tells the
    // two kinds of failure apart by comparing the pointer.
    const char* cause;     // failing rows: how DescribeFailure starts, after "<host>:<port>"
};

const char* const kUntrusted = " not trusted: ";
const char* const kNoTls = " failed: the server does not speak TLS (HOST.Scheme is https; set http or auto for a plain server)";

// Builds the table anew on each call. The test, its range and its name generator all index into
// it, so the order must not depend on anything that changes between calls.
std::vector<SchemeRow> SchemeRows()
{
    return {
        {"HttpsWithTheTestCa", kTlsHost, "https", ServerKey::TestCa, "true", true, "https://", "", ""},
        {"HttpsByHostName", kTlsHostName, "https", ServerKey::TestCa, "true", true, "https://", "", ""},
        {"HttpsWithAnUnknownCa", kTlsHost, "https", ServerKey::UnknownCa, "true", false, "https://",
         "certificate verify failed", kUntrusted},
        {"VerificationSwitchedOff", kTlsHost, "https", ServerKey::UnknownCa, "false", true, "https://", "", ""},
        {"CertificateForAnotherHost", kTlsHost, "https", ServerKey::OtherHost, "true", false, "https://",
         "host name mismatch", kUntrusted},
        {"HttpAgainstPlainServer", kTlsHost, "http", ServerKey::Plain, "true", true, "http://", "", ""},
        {"AutoAgainstPlainServer", kTlsHost, "auto", ServerKey::Plain, "true", true, "http://", "", ""},
        {"AutoAgainstTlsServer", kTlsHost, "auto", ServerKey::TestCa, "true", true, "https://", "", ""},
        {"HttpsAgainstPlainServer", kTlsHost, "https", ServerKey::Plain, "true", false, "https://", "SSL", kNoTls},
        // A certificate that fails its checks never lets "auto" fall back to plain HTTP.
        {"AutoWithAnUnknownCa", kTlsHost, "auto", ServerKey::UnknownCa, "true", false, "https://",
         "certificate verify failed", kUntrusted},
        {"AutoWithCertificateForAnotherHost", kTlsHost, "auto", ServerKey::OtherHost, "true", false, "https://",
         "host name mismatch", kUntrusted},
    };
}

class ServerCallSchemeTest : public TlsServerCallTest, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(ServerCallSchemeTest, CallOutcomeAndEndpoint)
{
    // A copy, not a reference: the vector is a temporary that is gone at the end of this
    // statement.
    const SchemeRow row = SchemeRows()[GetParam()];
    HostSettings settings;
    settings.host = row.host;
    settings.scheme = row.scheme;
    settings.caFile = certificates_.CaFile();
    settings.sslVerify = row.sslVerify;
    SimServerOptions options;
    // For "localhost" the server binds to the address that resolves first, for example ::1, while
    // the client keeps the name and checks the certificate against it.
    options.bindAddress = FirstAddressOf(row.host);
    options.tlsKeyFile = KeyFile(row.key);
    StartServer(settings, options);

    ZelServerCall call;
    TestCommand command;
    command.SetStringParam(0, L"secret");
    EXPECT_EQ(call.Execute(command, nullptr, true), row.succeeds);
    // rfind with position 0 matches only at the start, so this tests for a prefix.
    EXPECT_EQ(std::string(call.GetConnection().soap_endpoint).rfind(row.endpointPrefix, 0), 0u)
        << call.GetConnection().soap_endpoint;
    EXPECT_EQ(ZelServerAccess::ProxyPool::GetInstance().GetHttpsChoice(), std::string(row.endpointPrefix) == "https://");

    SimJournal& journal = server_.Journal();
    // Holds for the plain rows as well, although their request does travel over HTTP: the count is
    // not one of ordinary connections to a plain server.
    EXPECT_EQ(journal.ClearTextConnections(), 0) << "nothing goes to a TLS server in clear";
    // A failing row must break off before the command is sent: a server that fails its checks gets
    // a handshake at most, never the request.
    EXPECT_EQ(journal.CountForCode(TestCommand::kCode), row.succeeds ? 1 : 0);
    if (row.succeeds) {
        EXPECT_TRUE(reporter_.Reports().empty());
        EXPECT_EQ(journal.Requests().back().tls, row.key != ServerKey::Plain);
        return;
    }
    ASSERT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_NE(reporter_.Reports()[0].faultText.find(row.faultText), std::string::npos) << reporter_.Reports()[0].faultText;
    // Failures name the host as configured, not the address it resolved to.
    const std::string where = std::string(row.host) + ":" + std::to_string(server_.Port());
    const std::string cause = call.GetConnection().DescribeFailure();
    const std::string expected = row.cause == kNoTls ? "TLS handshake with " + where + kNoTls : "certificate of " + where + kUntrusted;
    EXPECT_EQ(cause.rfind(expected, 0), 0u) << cause;
    // Both failing "auto" rows have a certificate that does not pass. The probe must log that
    // cause as an error and stay on TLS, since a fallback would send the request in clear to
    // whoever answered.
    if (row.scheme == "auto") {
        const std::string logs = ReadLogs(LogFolder());
        EXPECT_NE(logs.find("[ERROR] not falling back to plain HTTP: " + expected), std::string::npos) << logs;
        EXPECT_EQ(logs.find("using plain HTTP"), std::string::npos) << logs;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ServerCallSchemeTest, ::testing::Range<std::size_t>(0, SchemeRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(SchemeRows()[info.param].name);
                         });

// Two separate call objects share the scheme chosen by the first probe: the second call goes
// straight to HTTP, so the warning appears once while both commands arrive.
TEST_F(ServerCallTest, AutoFallsBackToHttpWithOneWarning)
{
    HostSettings settings;
    settings.scheme = "auto";
    StartServer(settings);

    for (int i = 0; i < 2; ++i) {
        ZelServerCall call;
        TestCommand command;
        EXPECT_TRUE(call.Execute(command, nullptr, true));
        EXPECT_EQ(std::string(call.GetConnection().soap_endpoint).rfind("http://", 0), 0u);
    }
    const std::string logs = ReadLogs(LogFolder());
    const std::string warning = "[WARN] the server did not answer over HTTPS; using plain HTTP for this process: ";
    const std::size_t first = logs.find(warning);
    ASSERT_NE(first, std::string::npos) << logs;
    // Searching from one past the first match finds a second warning if there is one.
    EXPECT_EQ(logs.find(warning, first + 1), std::string::npos) << "one warning for the process";
    EXPECT_EQ(server_.Journal().CountForCode(TestCommand::kCode), 2);
}

// The first call finds nobody listening, which settles "auto" on HTTP for the process. Once the
// server listens, the second call succeeds over HTTP without choosing again.
TEST_F(ServerCallTest, AutoWithTheServerUnreachableStaysOnHttpAfterItComesUp)
{
    HostSettings settings;
    settings.scheme = "auto";
    SimServerOptions options;
    options.listen = false;
    StartServer(settings, options);

    {
        ZelServerCall call;
        TestCommand command;
        EXPECT_FALSE(call.Execute(command, nullptr, false));
    }
    ASSERT_TRUE(server_.Listen()) << server_.ErrorText();
    ZelServerCall call;
    TestCommand command;
    EXPECT_TRUE(call.Execute(command, nullptr, true));
    EXPECT_EQ(std::string(call.GetConnection().soap_endpoint).rfind("http://", 0), 0u);
    EXPECT_FALSE(ZelServerAccess::ProxyPool::GetInstance().GetHttpsChoice());
    // No probe request reached the server either: the choice was already made when it came up.
    EXPECT_EQ(server_.Journal().CountForOperation("testConnection"), 0);
}

// The server has a good certificate and the CA path names a file that was never created, so the
// failure can only come from the client's own TLS set-up, before any request is sent.
TEST_F(ServerCallTest, AMissingCaFileFailsTheTlsSetUpAndSendsNothing)
{
    SimCertificates certificates;
    ASSERT_TRUE(certificates.Make(home_.Path() / "certificates")) << certificates.ErrorText();
    HostSettings settings;
    settings.host = kTlsHost;
    settings.scheme = "https";
    settings.caFile = (home_.Path() / "no-such-ca.pem").string();
    SimServerOptions options;
    options.tlsKeyFile = certificates.ServerKeyFile();
    StartServer(settings, options);

    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, nullptr, true));
    // The connection must report itself unusable for TLS, and the empty journal shows that the
    // call neither went ahead unverified nor switched to clear text.
    EXPECT_FALSE(call.GetConnection().IsTlsReady());
    EXPECT_EQ(server_.Journal().Size(), 0u);
    EXPECT_EQ(server_.Journal().ClearTextConnections(), 0);
    EXPECT_NE(ReadLogs(LogFolder()).find("[ERROR]"), std::string::npos) << "the set-up failure is logged";
}

} // namespace
