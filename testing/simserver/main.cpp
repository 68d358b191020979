// zel_simserver: the simulated content server as a program, for jobs and other pieces' tests.
//
//   zel_simserver [--port N] [--tls FOLDER] [--script FILE] [--journal FILE] [--events FILE]
//                 [--engine-demo] [--engine-credentials FILE]
//
// Listens on 127.0.0.1 (port 0: a free one) and prints "port <N>" on standard output once it
// accepts connections. --tls makes test certificates in FOLDER (unless its server.pem exists) and
// serves HTTPS with them; clients take FOLDER/ca.pem as their CA file. The script (JSON, see
// testing/SimJson.h) gives a fixed answer per command code; the journal file is rewritten after
// every request; the events file gets one line per event as it happens. --engine-demo answers
// engine registrations and sends the demo's engine and reverse-channel requests (SimEngineDemo);
// --engine-credentials names a file whose first line is the only user name and second line the
// only password a login is accepted with. Runs until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include <fstream>

#include "common/VyTextUtils.h"
#include "testing/SimCertificates.h"
#include "testing/SimEngineDemo.h"
#include "testing/SimEngineDriver.h"
#include "testing/SimJson.h"
#include "testing/SimulatedServer.h"

namespace {

struct Arguments
{
    int port = 0;
    std::string tlsFolder;
    std::string script;
    std::string journal;
    std::string events;
    bool engineDemo = false;
    std::string engineCredentials;
};

int Usage(const char* message)
{
    std::cerr << "zel_simserver: " << message << "\n"
              << "usage: zel_simserver [--port N] [--tls FOLDER] [--script FILE] [--journal FILE] [--events FILE]\n"
              << "                     [--engine-demo] [--engine-credentials FILE]\n";
    return 2;
}

bool ParseArguments(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--engine-demo") {
            arguments.engineDemo = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (name == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535)
                return false;
            arguments.port = static_cast<int>(port);
        } else if (name == "--tls") {
            arguments.tlsFolder = value;
        } else if (name == "--script") {
            arguments.script = value;
        } else if (name == "--journal") {
            arguments.journal = value;
        } else if (name == "--events") {
            arguments.events = value;
        } else if (name == "--engine-credentials") {
            arguments.engineCredentials = value;
        } else {
            return false;
        }
    }
    return true;
}

int Run(const Arguments& arguments)
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread starts, so that only sigwait below receives them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    SimulatedServer server;
    if (!arguments.script.empty()) {
        SimScript script = SimScript::Load(arguments.script);
        for (auto& [code, answer] : script.answers)
            server.SetAnswer(code, std::move(answer));
        if (script.defaultAnswer)
            server.SetDefaultAnswer(std::move(*script.defaultAnswer));
        server.SetTestConnectionAnswer(std::move(script.testConnection));
    }
    if (!arguments.journal.empty())
        server.Journal().SetOutputFile(arguments.journal);
    if (!arguments.events.empty() && !server.Journal().Events().SetFile(arguments.events)) {
        std::cerr << "zel_simserver: cannot open the events file " << arguments.events << "\n";
        return 1;
    }
    if (!arguments.engineCredentials.empty()) {
        std::ifstream in(arguments.engineCredentials);
        std::string userName;
        std::string password;
        if (!std::getline(in, userName) || !std::getline(in, password)) {
            std::cerr << "zel_simserver: " << arguments.engineCredentials << " needs a user name and a password line\n";
            return 1;
        }
        SimEngineDemo::RequireCredentials(server, Utf8ToUtf16(userName), Utf8ToUtf16(password));
    }
    // Declared after the server, so that it stops first: its threads use the server.
    SimEngineDriver driver(server, server.Journal().Events());
    if (arguments.engineDemo)
        SimEngineDemo::Install(server, driver);

    SimServerOptions options;
    options.port = arguments.port;
    if (!arguments.tlsFolder.empty()) {
        SimCertificates certificates;
        const std::filesystem::path folder = arguments.tlsFolder;
        if (!std::filesystem::exists(folder / "server.pem") && !certificates.Make(folder)) {
            std::cerr << "zel_simserver: " << certificates.ErrorText() << "\n";
            return 1;
        }
        options.tlsKeyFile = (folder / "server.pem").string();
    }
    if (!server.Start(options)) {
        std::cerr << "zel_simserver: " << server.ErrorText() << "\n";
        return 1;
    }
    std::cout << "port " << server.Port() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    driver.Stop();
    server.Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage("invalid arguments");
    try {
        return Run(arguments);
    } catch (const std::exception& error) {
        std::cerr << "zel_simserver: " << error.what() << "\n";
        return 1;
    }
}
