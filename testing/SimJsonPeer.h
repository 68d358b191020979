#pragma once
// A chat-completion service for tests: JSON over HTTP or HTTPS on a loopback port, scripted answers.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <openssl/types.h>

/** One scripted answer: an HTTP status and a body, sent after a delay. */
struct SimJsonReply
{
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};

    // A completion whose first choice's message holds the content.
    static SimJsonReply Content(const std::string& content);
    // An answer with an "error" member, status 200.
    static SimJsonReply Error(const std::string& message);
    // The status with a small JSON error body.
    static SimJsonReply Status(int status);
    // A 200 answer whose body is not JSON.
    static SimJsonReply Garbage();
};

/**
    What the peer saw of one request. The bearer key is only compared, never kept: `authorized`
    says whether it matched.
*/
struct SimJsonRequest
{
    std::string method;
    std::string target;
    std::string contentType;
    bool authorized = false;
    std::string body;
};

/**
    Stands in for the AI chat-completion service on 127.0.0.1 (a free port), plain or with TLS. Each
    connection carries one request and is answered with "Connection: close". A request that is not a
    POST, lacks `Authorization: Bearer <key>` or has another content type than
    "application/json; charset=utf-8" gets 405, 401 or 415; any other request takes the next
    scripted reply, else the default reply (a completion with the content "ok"). Every request is
    recorded before it is answered. Connections are served one at a time on one thread; Stop (also
    run by the destructor) cuts short a delay and joins it. Not copyable.
*/
class SimJsonPeer
{
public:
    SimJsonPeer() = default;
    ~SimJsonPeer();
    SimJsonPeer(const SimJsonPeer&) = delete;
    SimJsonPeer& operator=(const SimJsonPeer&) = delete;

    // tlsKeyFile: PEM file with the private key and certificate chain; empty for plain HTTP. False
    // with ErrorText on failure.
    bool Start(const std::string& key, const std::string& tlsKeyFile = {});
    void Stop();

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/v1/chat/completions", or https with TLS.
    std::string Url(const std::string& host = "127.0.0.1") const;
    const std::string& ErrorText() const { return errorText_; }

    void Push(SimJsonReply reply);
    std::vector<SimJsonRequest> Requests() const;
    // Connections served to their end (answered, or their delay run out, and closed).
    std::size_t Served() const { return served_; }

private:
    void AcceptLoop();
    void Serve(int socket);
    SimJsonReply NextReply();
    bool Fail(const std::string& text);

    std::string key_;
    SSL_CTX* tls_ = nullptr;
    int listenSocket_ = -1;
    int port_ = 0;
    std::string errorText_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> served_{0};
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SimJsonReply> replies_;
    std::vector<SimJsonRequest> requests_;
};
