#pragma once
// Test support: the simulated content server speaking TLS with the test certificates.

#include <csignal>

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "testing/SimCertificates.h"
#include "testing/SimulatedServer.h"

/**
    A simulated content server presenting the server key of the test CA, its certificates made in a
    temporary folder that goes when the server has stopped. Ignores SIGPIPE for the process: OpenSSL
    writes without MSG_NOSIGNAL to sockets the peer may have closed. Not copyable.
*/
struct TlsTestServer
{
    TlsTestServer() { std::signal(SIGPIPE, SIG_IGN); }

    // Makes the certificates and starts the server; on failure the failing step's text.
    ::testing::AssertionResult Start()
    {
        if (!certificates.Make(folder.Path()))
            return ::testing::AssertionFailure() << certificates.ErrorText();
        SimServerOptions options;
        options.tlsKeyFile = certificates.ServerKeyFile();
        if (!server.Start(options))
            return ::testing::AssertionFailure() << server.ErrorText();
        return ::testing::AssertionSuccess();
    }

    TestTemporaryHome folder;
    SimCertificates certificates;
    SimulatedServer server;
};
