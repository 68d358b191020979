#pragma once
// Traps for XML parsers that fetch from outside: a local file with a known text and a loopback
// listener that counts connections.

#include "ScopedTempFolder.h"
#include "testing/SimListenSocket.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

/**
    A temporary file holding SecretText() and a listener on 127.0.0.1 (free port) that closes and
    counts every connection it accepts. A parser that opens neither leaves SecretText() out of its
    result and Connections() at 0.
*/
class ExternalFetchProbe
{
public:
    ExternalFetchProbe()
    {
        std::ofstream(SecretPath()) << SecretText();
        if (listener_.Bind("127.0.0.1", 0))
            listener_.Listen(4, [this](int socket) {
                ++connections_;
                ::close(socket);
            });
    }

    static std::string SecretText() { return "known-secret-text-4711"; }
    std::string SecretPath() const { return (folder_.Path() / "secret.txt").string(); }
    std::string SecretUrl() const { return "file://" + SecretPath(); }
    /** A folder for further files of the test. */
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    std::string ListenerUrl(const std::string& file) const
    {
        return "http://127.0.0.1:" + std::to_string(listener_.Port()) + "/" + file;
    }
    bool IsListening() const { return listener_.IsListening(); }
    int Connections() const { return connections_.load(); }

private:
    ScopedTempFolder folder_;
    SimListenSocket listener_;
    std::atomic<int> connections_{0};
};
