/*
 * Runs a small chat completion endpoint on a loopback port, plain or over TLS, for tests that
 * script its answers. Start opens the port and launches one thread; AcceptLoop takes connections
 * one after another and Serve reads a request, records it, checks it and sends either a fixed
 * refusal or the next scripted reply. The mutex guards the recorded requests and the queued
 * replies, which tests use while the thread runs. The key, port and TLS context are set before the
 * thread starts and need no lock. Stop ends the thread before it releases what the thread uses.
 */
#include "testing/SimJsonPeer.h"

#include "testing/SimHttpHead.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include <nlohmann/json.hpp>
#include <openssl/err.h>
#include <openssl/ssl.h>

namespace
{

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
// Applies to a declared Content-Length as well as to the total of a chunked body; beyond it the
// request counts as malformed.
constexpr std::size_t kMaxBodyBytes = 64 * 1024 * 1024;

/** One accepted connection, plain or TLS; reads and writes whole buffers. */
class Channel
{
public:
    // Borrows both handles: Serve frees the TLS object and AcceptLoop closes the socket, so a
    // Channel mustn't outlive either.
    Channel(int socket, SSL* tls) : socket_(socket), tls_(tls) {}

    // Up to `size` bytes; 0 at the end or on an error.
    std::size_t Read(char* buffer, std::size_t size)
    {
        if (tls_ != nullptr) {
            // The size is capped at 1 MiB before the cast, as SSL_read takes an int.
            const int got = SSL_read(tls_, buffer, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
            return got > 0 ? static_cast<std::size_t>(got) : 0;
        }
        const ssize_t got = ::recv(socket_, buffer, size, 0);
        // A receive time-out gives -1 and so also reads as 0: callers treat a client that falls
        // silent like one that closed.
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

    bool Write(const std::string& data)
    {
        // One send may take just part of the data, so the loop goes on from the count sent so far
        // until nothing is left.
        std::size_t sent = 0;
        while (sent < data.size()) {
            if (tls_ != nullptr) {
                const int put = SSL_write(tls_, data.data() + sent, static_cast<int>(data.size() - sent));
                if (put <= 0)
                    return false;
                sent += static_cast<std::size_t>(put);
            } else {
                // Without MSG_NOSIGNAL, writing to a client that has hung up would raise SIGPIPE
                // and end the test process.
                const ssize_t put = ::send(socket_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
                if (put <= 0)
                    return false;
                sent += static_cast<std::size_t>(put);
            }
        }
        return true;
    }

    // Reads until the buffer holds at least `size` bytes; false at the end first.
    bool Fill(std::string& buffer, std::size_t size)
    {
        char chunk[16384];
        while (buffer.size() < size) {
            // A read may bring more than was asked for; the surplus stays in the buffer, where the
            // next step of the parse finds it.
            const std::size_t got = Read(chunk, sizeof(chunk));
            if (got == 0)
                return false;
            buffer.append(chunk, got);
        }
        return true;
    }

    // Reads until the buffer holds `marker`; its position, or none at the end or past `limit`.
    std::optional<std::size_t> FillUntil(std::string& buffer, const std::string& marker, std::size_t from,
                                         std::size_t limit)
    {
        char chunk[16384];
        for (;;) {
            // Searches again from the same start after each read, so a marker split between two
            // reads is still found.
            const std::size_t at = buffer.find(marker, from);
            if (at != std::string::npos)
                return at;
            // Checked after the search, so a marker already in the buffer is accepted even beyond
            // the limit.
            if (buffer.size() > limit)
                return std::nullopt;
            const std::size_t got = Read(chunk, sizeof(chunk));
            if (got == 0)
                return std::nullopt;
            buffer.append(chunk, got);
        }
    }

private:
    int socket_;
    // Null on a plain connection, which is how Read and Write choose their calls.
    SSL* tls_;
};

std::string Lower(std::string text)
{
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* StatusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 405:
        return "Method Not Allowed";
    case 415:
        return "Unsupported Media Type";
    default:
        return "Error";
    }
}

// The chunked body that starts at `at` in the buffer (more is read as needed); none when malformed.
std::optional<std::string> ReadChunked(Channel& channel, std::string& buffer, std::size_t at)
{
    std::string body;
    for (;;) {
        // The limit is relative to this chunk's start, so a long body doesn't use it up.
        const std::optional<std::size_t> lineEnd = channel.FillUntil(buffer, "\r\n", at, at + 1024);
        if (!lineEnd)
            return std::nullopt;
        std::size_t size = 0;
        try {
            // Base 16, stopping at the first other character: "1a;x" gives 26, so a chunk
            // extension is passed over.
            size = std::stoul(buffer.substr(at, *lineEnd - at), nullptr, 16);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        at = *lineEnd + 2;
        // The zero chunk ends the body. Anything after it stays unread, which does no harm as the
        // connection carries one request.
        if (size == 0)
            return body;
        if (body.size() + size > kMaxBodyBytes || !channel.Fill(buffer, at + size + 2))
            return std::nullopt;
        body.append(buffer, at, size);
        // Steps over the data and the line break behind it. For "5\r\nhello\r\n0\r\n", data starts
        // at offset 3 and the next size line at 3 + 5 + 2 = 10.
        at += size + 2;
    }
}

} // namespace

SimJsonReply SimJsonReply::Content(const std::string& content)
{
    // The outermost braces of the choices value make it an array; the pair inside makes its single
    // object.
    const nlohmann::json answer = {
        {"id", "chatcmpl-test"},
        {"object", "chat.completion"},
        {"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}}}}};
    return {200, answer.dump(), {}};
}

SimJsonReply SimJsonReply::Error(const std::string& message)
{
    const nlohmann::json answer = {{"error", {{"message", message}, {"type", "invalid_request_error"}}}};
    // Status 200 on purpose of the reply's shape: the failure is told by the body alone, so a
    // client must look there.
    return {200, answer.dump(), {}};
}

SimJsonReply SimJsonReply::Status(int status)
{
    return {status, R"({"detail":"scripted failure"})", {}};
}

SimJsonReply SimJsonReply::Garbage()
{
    return {200, "this is { not json", {}};
}

SimJsonPeer::~SimJsonPeer()
{
    Stop();
}

bool SimJsonPeer::Fail(const std::string& text)
{
    // The text is complete before Stop runs, so its system calls can't change the errno it was
    // built from.
    errorText_ = text;
    Stop();
    return false;
}

// Call it on a stopped peer: assigning to a std::thread that is still joinable ends the program.
// On failure, Fail releases whatever was already opened.
bool SimJsonPeer::Start(const std::string& key, const std::string& tlsKeyFile)
{
    key_ = key;
    if (!tlsKeyFile.empty()) {
        tls_ = SSL_CTX_new(TLS_server_method());
        // One PEM file supplies both the certificate chain and the private key.
        if (tls_ == nullptr || SSL_CTX_use_certificate_chain_file(tls_, tlsKeyFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(tls_, tlsKeyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            return Fail("cannot load the TLS key file " + tlsKeyFile);
    }
    listenSocket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenSocket_ < 0)
        return Fail(std::string("socket: ") + std::strerror(errno));
    const int on = 1;
    ::setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below, so peers
    // running side by side don't collide.
    address.sin_port = 0;
    if (::bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listenSocket_, 16) != 0)
        return Fail(std::string("bind: ") + std::strerror(errno));
    socklen_t length = sizeof(address);
    ::getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Reset before the thread starts; a flag left by an earlier Stop would end AcceptLoop at once.
    stopping_ = false;
    thread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

// May be called repeatedly, and the destructor calls it again: each release is guarded and its
// handle reset.
void SimJsonPeer::Stop()
{
    {
        // Set under the lock although the flag is atomic; otherwise the notification could fall
        // between a delayed reply's check and its sleep and be lost.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Must come before the socket is closed and the TLS context freed, as the thread still uses
    // both.
    if (thread_.joinable())
        thread_.join();
    if (listenSocket_ >= 0)
        ::close(listenSocket_);
    listenSocket_ = -1;
    if (tls_ != nullptr)
        SSL_CTX_free(tls_);
    tls_ = nullptr;
}

// Meaningful between Start and Stop: the port is known only after Start, and Stop clears the
// context that selects "https".
std::string SimJsonPeer::Url(const std::string& host) const
{
    return std::string(tls_ != nullptr ? "https" : "http") + "://" + host + ":" + std::to_string(port_) +
           "/v1/chat/completions";
}

void SimJsonPeer::Push(SimJsonReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.push_back(std::move(reply));
}

std::vector<SimJsonRequest> SimJsonPeer::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

SimJsonReply SimJsonPeer::NextReply()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // With no reply queued the peer still answers, so a test need script only the replies it cares
    // about.
    if (replies_.empty())
        return SimJsonReply::Content("ok");
    SimJsonReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

void SimJsonPeer::AcceptLoop()
{
    while (!stopping_) {
        pollfd waiting{listenSocket_, POLLIN, 0};
        // Waits 50 ms at a time, so an idle thread notices Stop soon without a connection to wake
        // it.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int socket = ::accept(listenSocket_, nullptr, nullptr);
        if (socket < 0)
            continue;
        // Limits each blocking read or write to five seconds, so a silent client can't hold the
        // single thread forever.
        timeval timeout{5, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        Serve(socket);
        ::close(socket);
        // Counted after the close, and also for failed handshakes and malformed requests.
        ++served_;
    }
}

void SimJsonPeer::Serve(int socket)
{
    SSL* tls = nullptr;
    if (tls_ != nullptr) {
        tls = SSL_new(tls_);
        SSL_set_fd(tls, socket);
        if (SSL_accept(tls) != 1) {
            // OpenSSL keeps its error queue per thread, and this thread goes on to other
            // connections, so the failure's entries are removed.
            ERR_clear_error();
            SSL_free(tls);
            return;
        }
    }
    Channel channel(socket, tls);
    std::string buffer;
    const std::optional<std::size_t> headerEnd = channel.FillUntil(buffer, "\r\n\r\n", 0, kMaxHeaderBytes);
    SimJsonRequest request;
    std::optional<std::string> body;
    if (headerEnd) {
        const SimHttpHead requestHead = SimHttpHead::Parse(buffer, *headerEnd);
        request.method = requestHead.method;
        request.target = requestHead.target;
        std::string authorization;
        std::string transferEncoding;
        std::size_t contentLength = 0;
        bool lengthOk = true;
        // Field names are compared in lower case without blanks around them; when a field is
        // repeated, the last one counts.
        for (const auto& [field, fieldValue] : requestHead.fields) {
            const std::string name = Lower(Trim(field));
            const std::string value = Trim(fieldValue);
            if (name == "authorization")
                authorization = value;
            else if (name == "content-type")
                request.contentType = value;
            else if (name == "transfer-encoding")
                transferEncoding = Lower(value);
            else if (name == "content-length") {
                try {
                    contentLength = std::stoul(value);
                } catch (const std::exception&) {
                    lengthOk = false;
                }
            }
        }
        request.authorized = authorization == "Bearer " + key_;
        // Skips the four bytes of the blank line's "\r\n\r\n"; body bytes that came along with the
        // head may already be there.
        const std::size_t bodyStart = *headerEnd + 4;
        // Chunked takes precedence over a length. Without either, the length is 0 and the body is
        // empty, not malformed.
        if (transferEncoding == "chunked")
            body = ReadChunked(channel, buffer, bodyStart);
        else if (lengthOk && contentLength <= kMaxBodyBytes && channel.Fill(buffer, bodyStart + contentLength))
            body = buffer.substr(bodyStart, contentLength);
    }

    SimJsonReply reply;
    if (!headerEnd || !body) {
        reply = {400, R"({"detail":"malformed request"})", {}};
    } else {
        request.body = *body;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the checks, so tests also see refused requests; malformed ones got
            // their 400 above and aren't kept.
            requests_.push_back(request);
        }
        // The first failed check decides: a GET with a wrong key gets 405, not 401. A refusal
        // leaves the scripted replies queued for a later request.
        if (request.method != "POST")
            reply = {405, R"({"detail":"POST only"})", {}};
        else if (!request.authorized)
            reply = {401, R"({"detail":"bad bearer key"})", {}};
        else if (request.contentType != "application/json; charset=utf-8")
            reply = {415, R"({"detail":"JSON in UTF-8 only"})", {}};
        else
            reply = NextReply();
    }
    if (reply.delay.count() > 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Stop cuts the delay short, and the reply is then still sent.
        wake_.wait_for(lock, reply.delay, [this] { return stopping_.load(); });
    }
    const std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + StatusText(reply.status) +
                               "\r\nContent-Type: application/json\r\nContent-Length: " +
                               std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    channel.Write(answer);
    if (tls != nullptr) {
        // Tells the client that the stream ended properly. The socket stays open until AcceptLoop
        // closes it, since SSL_set_fd doesn't hand over ownership.
        SSL_shutdown(tls);
        SSL_free(tls);
    }
}
