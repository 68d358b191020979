#pragma once
// Test support for the server call path: a profile folder with the HOST settings, the simulated
// content server (plain or with test certificates), a recording error reporter and a command with
// open parameter slots.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <stdsoap2.h>

#include "TestTemporaryHome.h"
#include "common/VyFile.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "session/ZelErrorReporter.h"
#include "soap/Commands/SoapCommand.h"
#include "testing/SimCertificates.h"
#include "testing/SimulatedServer.h"

namespace server_call_test {

/** The [HOST] settings a test writes before the client configuration is first read. */
struct HostSettings
{
    std::string host = "127.0.0.1";
    int port = 0;
    std::string scheme = "http";
    std::string caFile;
    std::string sslVerify = "true";
    int connectTimeout = 5;
    int ioTimeout = 20;
    long long maxResponseBytes = 64 * 1024 * 1024;
    // More "key=value" lines of the [HOST] section, each ending in a line feed.
    std::string moreHostLines;
};

inline void WriteClientConfig(const std::filesystem::path& home, const HostSettings& settings)
{
    std::ostringstream text;
    text << "[HOST]\nHost=" << settings.host << "\nPort=" << settings.port << "\nScheme=" << settings.scheme
         << "\nCAFile=" << settings.caFile << "\nSSLVerify=" << settings.sslVerify
         << "\nConnectTimeout=" << settings.connectTimeout << "\nIOTimeout=" << settings.ioTimeout
         << "\nMaxResponseBytes=" << settings.maxResponseBytes << "\n" << settings.moreHostLines;
    TestTemporaryHome::WriteFile(home / "ZelClient.cfg", text.str());
}

/** Starts the server and points the client configuration in the profile folder at it (its port
    filled in). Fixtures that keep their own server and profile folder call it from SetUp through
    ASSERT_NO_FATAL_FAILURE. */
inline void StartSimulatedServer(SimulatedServer& server, const std::filesystem::path& home,
                                 HostSettings settings = {}, const SimServerOptions& options = {})
{
    ASSERT_TRUE(server.Start(options)) << server.ErrorText();
    settings.port = server.Port();
    WriteClientConfig(home, settings);
}

/** What the error reporter was asked to show. */
struct Report
{
    enum class Kind
    {
        Fault,
        ServerErrors
    };
    Kind kind = Kind::Fault;
    std::string faultText; // Fault: the runtime's description of the fault
    int error = 0;         // Fault: the context's error code
    int code = 0;          // ServerErrors
    std::wstring message;  // ServerErrors
    std::vector<std::pair<int, std::wstring>> details;
};

/** Records every report instead of showing or logging it; thread-safe. */
class RecordingReporter : public ZelErrorReporter
{
public:
    void ShowSoapFault(struct soap* context, const std::wstring& additionalText = {}) override
    {
        if (context == nullptr || context->error == SOAP_OK)
            return;
        Report report;
        std::ostringstream text;
        FormatSoapFault(context, text);
        report.faultText = text.str() + Utf16ToUtf8(additionalText);
        report.error = context->error;
        Add(std::move(report));
    }

    void ShowServerErrors(const SoapCommand& command) override
    {
        if (!command.HasError())
            return;
        Report report;
        report.kind = Report::Kind::ServerErrors;
        report.code = command.GetErrorCode();
        report.message = command.GetErrorText();
        for (int entry = 0; entry < command.GetInfoCount(); ++entry)
            report.details.emplace_back(command.GetInfoCode(entry), command.GetInfoText(entry));
        Add(std::move(report));
    }

    std::vector<Report> Reports() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_;
    }

private:
    void Add(Report report)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reports_.push_back(std::move(report));
    }

    mutable std::mutex mutex_;
    std::vector<Report> reports_;
};

/** A command of any code whose slot setters and readers are open to the test. */
class TestCommand : public SoapCommand
{
public:
    static constexpr int kCode = 172; // "Get documents"

    explicit TestCommand(int slots = 4) : SoapCommand(kCode, nullptr, slots) {}

    using SoapCommand::AddIntParam;
    using SoapCommand::GetResultInt;
    using SoapCommand::GetResultString;
    using SoapCommand::SetFileParam;
    using SoapCommand::SetIntParam;
    using SoapCommand::SetStringParam;
};

/** Bytes that do not compress: the runtime refuses inflated answers that compress too well. */
inline std::string RandomBytes(std::size_t size, unsigned seed = 7)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/** Every log line written so far in the folder. */
inline std::string ReadLogs(const std::filesystem::path& folder)
{
    std::string text;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        text += ReadFile(entry.path());
    return text;
}

/**
    A fresh profile folder as $HOME, the log in its "logs" folder, the recording reporter registered
    and SIGPIPE ignored (a peer that hangs up mid-upload must fail the call, not end the process).
    StartServer starts the simulated server and writes the client configuration pointing at it; the
    configuration and the connection pool are process singletons, read at their first use in a case
    and forgotten after it (common/VyModuleState.h), so a case may start the server once.
*/
class ServerCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN);
        home_.UseAsHome();
        VyLogger::GetInstance().SetFolder(LogFolder());
        VyLogger::GetInstance().SetName("servercall");
        ZelErrorReporter::Register(&reporter_);
    }

    void TearDown() override
    {
        ZelErrorReporter::Register(nullptr);
        server_.Stop();
    }

    // Starts the server and points the configuration at it (port and scheme filled in).
    void StartServer(HostSettings settings = {}, SimServerOptions options = {})
    {
        StartSimulatedServer(server_, home_.Path(), std::move(settings), options);
    }

    std::filesystem::path LogFolder() const { return home_.Path() / "logs"; }

    TestTemporaryHome home_;
    SimulatedServer server_;
    RecordingReporter reporter_;
};

/** The key the simulated server presents: none (plain HTTP) or one of the test certificates. */
enum class ServerKey
{
    Plain,     // no TLS
    TestCa,    // signed by the CA the client is given
    UnknownCa, // signed by a CA the client does not know
    OtherHost, // signed by the test CA for another host name
};

/** ServerCallTest with the test certificates made (by the openssl command) in the profile folder. */
class TlsServerCallTest : public ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        ASSERT_TRUE(certificates_.Make(home_.Path() / "certificates")) << certificates_.ErrorText();
    }

    // The server's key file for the key; empty for a plain server.
    std::string KeyFile(ServerKey key) const
    {
        switch (key) {
        case ServerKey::Plain:
            return {};
        case ServerKey::TestCa:
            return certificates_.ServerKeyFile();
        case ServerKey::UnknownCa:
            return certificates_.UnknownCaServerKeyFile();
        case ServerKey::OtherHost:
            return certificates_.OtherHostKeyFile();
        }
        return {};
    }

    SimCertificates certificates_;
};

} // namespace server_call_test
