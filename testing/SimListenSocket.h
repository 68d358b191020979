#pragma once
// The listening socket of a test peer and the thread that accepts on it.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

/**
    Binds a numeric address and port (0: a free one, read back), listens when asked, and hands every
    accepted socket (close-on-exec) to a handler on its own accept thread, which checks for Close
    every 100 ms. A peer may bind without listening, so that connections are refused until Listen.
    Close ends the thread and closes the socket; the handler owns the sockets it was given. Bind,
    Listen and Close are for one controlling thread. Not copyable.
*/
class SimListenSocket
{
public:
    using AcceptHandler = std::function<void(int socket)>;

    SimListenSocket() = default;
    ~SimListenSocket();
    SimListenSocket(const SimListenSocket&) = delete;
    SimListenSocket& operator=(const SimListenSocket&) = delete;

    // False with ErrorText when the address cannot be bound or the socket is already open.
    bool Bind(const std::string& address, int port);
    // True when already listening; false with ErrorText when not bound or listen fails.
    bool Listen(int backlog, AcceptHandler onAccept);
    void Close();

    bool IsOpen() const { return socket_ >= 0; }
    bool IsListening() const { return acceptThread_.joinable(); }
    int Port() const { return port_; }
    const std::string& ErrorText() const { return errorText_; }

private:
    bool Fail(const std::string& text);
    void AcceptLoop();

    int socket_ = -1;
    int port_ = 0;
    std::string errorText_;
    AcceptHandler onAccept_;
    std::atomic<bool> closing_{false};
    std::thread acceptThread_;
};
