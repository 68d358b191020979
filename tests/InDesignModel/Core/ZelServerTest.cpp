// The model plug-in's server connection: its endpoint by HOST.Scheme against the simulated content
// server, plain and with TLS, and the length limit of the endpoint. The configuration is a process
// singleton: every case runs in its own process.

#include "InDesignModel/Core/ZelServer.h"

#include <sstream>
#include <string>
#include <vector>

#include "session/ServerCallTestSupport.h"
#include "soap/Commands/SCLogout.h"

namespace {

using namespace server_call_test;

// One configured scheme against one kind of server, with the endpoint and the outcome expected of
// it.
struct EndpointRow
{
    const char* name;
    std::string scheme;
    ServerKey key;
    std::string sslVerify;
    bool succeeds;
    const char* endpointPrefix;
    const char* faultText; // part of the fault of a failing call
    bool warns;            // the "auto" fall-back's WARN line
};

// With "auto", HTTPS is tried first and plain HTTP is taken if the server does not answer that
// way. With "https" there is no such way out: a certificate from an unknown CA makes the call fail
// and the endpoint stays on HTTPS, unless verification is switched off.
std::vector<EndpointRow> EndpointRows()
{
    return {
        {"HttpAgainstAPlainServer", "http", ServerKey::Plain, "true", true, "http://", "", false},
        {"HttpsWithTheTestCa", "https", ServerKey::TestCa, "true", true, "https://", "", false},
        {"HttpsWithAnUnknownCaFailsAndStaysOnHttps", "https", ServerKey::UnknownCa, "true", false, "https://",
         "certificate verify failed", false},
        {"VerificationSwitchedOff", "https", ServerKey::UnknownCa, "false", true, "https://", "", false},
        {"AutoAgainstAPlainServerFallsBack", "auto", ServerKey::Plain, "true", true, "http://", "", true},
        {"AutoAgainstATlsServerStaysOnHttps", "auto", ServerKey::TestCa, "true", true, "https://", "", false},
    };
}

class ZelServerEndpointTest : public TlsServerCallTest, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(ZelServerEndpointTest, CallOutcomeAndEndpoint)
{
    const EndpointRow row = EndpointRows()[GetParam()];
    HostSettings settings;
    settings.scheme = row.scheme;
    // Given in all rows, also when the server's certificate comes from another CA; that mismatch
    // is what makes verification fail.
    settings.caFile = certificates_.CaFile();
    settings.sslVerify = row.sslVerify;
    SimServerOptions options;
    options.tlsKeyFile = KeyFile(row.key);
    // The settings have to be in place before the ZelServer below is constructed, as it takes its
    // endpoint from them.
    StartServer(settings, options);

    ZelServer server(SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE);
    const std::string expected = std::string(row.endpointPrefix) + "127.0.0.1:" + std::to_string(server_.Port());
    // Compared before any call is made, so the choice between the schemes, including the
    // fall-back, belongs to construction.
    EXPECT_EQ(std::string(server.soap_endpoint), expected);
    EXPECT_EQ(server.IsSecure(), std::string(row.endpointPrefix) == "https://");

    SCLogout logout;
    nskel__ExecCommandResponse answer;
    const int status = server.ExecCommand(logout.CompleteRequest(), answer);
    EXPECT_EQ(status == SOAP_OK, row.succeeds);
    EXPECT_EQ(std::string(server.soap_endpoint), expected) << "no fall-back after a failed call";

    SimJournal& journal = server_.Journal();
    EXPECT_EQ(journal.ClearTextConnections(), 0) << "nothing goes to a TLS server in clear";
    // 59 is the code under which the logout reaches the server. A call that fails on the
    // certificate ends before its request is sent, so it is not counted.
    EXPECT_EQ(journal.CountForCode(59), row.succeeds ? 1 : 0);
    if (!row.succeeds) {
        std::ostringstream fault;
        // Prints the fault left in the gSOAP context by the call above, so no other call may come
        // in between.
        server.soap_stream_fault(fault);
        EXPECT_NE(fault.str().find(row.faultText), std::string::npos) << fault.str();
    }
    const std::string logs = ReadLogs(LogFolder());
    const std::string warning = "[WARN] the server did not answer over HTTPS; using plain HTTP for this connection: ";
    EXPECT_EQ(logs.find(warning) != std::string::npos, row.warns) << logs;
    if (row.warns) {
        // The first and the last hit are the same position only if the warning occurs once.
        EXPECT_EQ(logs.find(warning), logs.rfind(warning)) << "one line";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ZelServerEndpointTest, ::testing::Range<std::size_t>(0, EndpointRows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(EndpointRows()[info.param].name);
                         });

// The scheme's 7 characters and the 300 of the host make 307 before a port is added, so the
// endpoint has to be cut. 255 bytes remain, still beginning with the scheme and the host.
TEST_F(ServerCallTest, ALongHostGivesAnEndpointOf255Bytes)
{
    HostSettings settings;
    settings.host = std::string(300, 'h');
    settings.connectTimeout = 1;
    // No server is started: writing the configuration is enough, because the endpoint is read
    // straight after construction.
    WriteClientConfig(home_.Path(), settings);

    ZelServer server(SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE);
    const std::string endpoint = server.soap_endpoint;
    EXPECT_EQ(endpoint.size(), 255u);
    EXPECT_EQ(endpoint.rfind("http://hhh", 0), 0u);
}

} // namespace
