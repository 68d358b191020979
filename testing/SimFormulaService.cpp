/*
 * Plays an HTTP rendering service on the loopback address that answers with PostScript. Start
 * hands Serve to the listener; Serve reads one request, records it, takes the next reply queued by
 * Push and acts out its silence or stall before sending. The mutex guards the replies, the
 * recorded requests, the hang-up count and the stopping flag. Stop sets that flag and signals
 * wake_, which cuts a running silence or stall short.
 */
#include "testing/SimFormulaService.h"

#include "testing/SimHttpHead.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace
{

// Tested before each read, so the buffer can exceed it by less than one chunk.
constexpr std::size_t kFormulaMaxRequestBytes = 1024 * 1024;
// How often a silent service looks whether the client has hung up.
constexpr std::chrono::milliseconds kSilenceStep{50};

std::string FormulaTrim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t\r");
    // Blank text must not reach substr, which throws for a start of npos.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool SendFormulaBytes(int socket, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection return an error; otherwise SIGPIPE
        // could end the whole process. A send may also take only part of the bytes, hence the
        // loop.
        const ssize_t wrote = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string FormulaUrlDecode(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size()) {
            // "a%2Bb" becomes "a+b": the two hex digits make one byte and are then skipped. An
            // escape cut off at the end of the text is copied as it stands.
            decoded.push_back(static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

} // namespace

SimFormulaService::~SimFormulaService()
{
    Stop();
}

bool SimFormulaService::Start()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared before the listener runs, as a flag left by an earlier Stop would cut short
        // every silence and stall.
        stopping_ = false;
    }
    return listener_.Bind("127.0.0.1", 0) && listener_.Listen(8, [this](int socket) { Serve(socket); });
}

void SimFormulaService::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a wait which has just tested the flag cannot miss the
        // notification.
        stopping_ = true;
    }
    wake_.notify_all();
    listener_.Close();
}

std::string SimFormulaService::Url() const
{
    return "http://127.0.0.1:" + std::to_string(listener_.Port()) + "/render";
}

void SimFormulaService::Push(SimFormulaReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.push_back(std::move(reply));
}

std::vector<SimFormulaRequest> SimFormulaService::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// True tells Serve to close without an answer, because the service is stopping or the client has
// gone; false means the silence ran its full length and the reply is due.
bool SimFormulaService::KeepSilent(int socket, std::chrono::milliseconds silence)
{
    const auto end = std::chrono::steady_clock::now() + silence;
    std::unique_lock<std::mutex> lock(mutex_);
    while (std::chrono::steady_clock::now() < end) {
        // The wait releases the mutex during each step, so other requests and the accessors can go
        // on meanwhile.
        if (wake_.wait_for(lock, kSilenceStep, [this] { return stopping_; }))
            return true;
        pollfd watch{socket, POLLIN | POLLRDHUP, 0};
        char byte = 0;
        // Neither call blocks, which matters with the mutex held. A result of 0 from recv means
        // the client closed its side; MSG_PEEK leaves waiting bytes unread, and they count as a
        // client still there.
        if (::poll(&watch, 1, 0) > 0 && ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) {
            ++hangUps_;
            return true;
        }
    }
    return false;
}

int SimFormulaService::HangUps() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return hangUps_;
}

SimFormulaReply SimFormulaService::NextReply()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // With nothing queued, a minimal EPS with status 200 is sent, so a test pushes replies only
    // for special cases.
    if (replies_.empty())
        return {200, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n", {}};
    SimFormulaReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

std::string SimFormulaService::FormField(const std::string& body, const std::string& name)
{
    std::size_t start = 0;
    // For "a=1&b=2" the pairs start at 0 and 4; start then becomes 8, past the size of 7, and the
    // loop ends.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // Splitting comes before decoding, so an encoded '&' or '=' inside a value does not divide
        // it. The first match wins, and a missing field gives the same empty text as an empty one.
        if (equals != std::string::npos && FormulaUrlDecode(pair.substr(0, equals)) == name)
            return FormulaUrlDecode(pair.substr(equals + 1));
        start = end + 1;
    }
    return {};
}

void SimFormulaService::Serve(int socket)
{
    // The five seconds apply to each receive or send call, not to the request as a whole.
    timeval timeout{5, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    std::string buffer;
    char chunk[4096];
    std::size_t headerEnd = std::string::npos;
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos && buffer.size() < kFormulaMaxRequestBytes) {
        const ssize_t got = ::recv(socket, chunk, sizeof(chunk), 0);
        if (got <= 0)
            break;
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
    // The client closed, fell silent or passed the size limit before its head was complete; such a
    // request is not recorded.
    if (headerEnd == std::string::npos) {
        ::close(socket);
        return;
    }
    const SimHttpHead requestHead = SimHttpHead::Parse(buffer, headerEnd);
    SimFormulaRequest request;
    request.method = requestHead.method;
    request.target = requestHead.target;
    for (const auto& [field, value] : requestHead.fields) {
        std::string name = FormulaTrim(field);
        // Header names are case-insensitive in HTTP, so they are stored in lower case for lookups
        // such as "content-length" below. Of a repeated header the last value stays.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        request.headers[name] = FormulaTrim(value);
    }
    const std::size_t length = request.headers.count("content-length") != 0
                                   ? std::strtoul(request.headers["content-length"].c_str(), nullptr, 10)
                                   : 0;
    const std::size_t bodyStart = headerEnd + 4;
    // Part of the body may have arrived with the head, so only the missing bytes are read.
    while (buffer.size() < bodyStart + length && buffer.size() < kFormulaMaxRequestBytes) {
        const ssize_t got = ::recv(socket, chunk, sizeof(chunk), 0);
        if (got <= 0)
            break;
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
    // Bytes beyond the announced length are dropped; a client that stops early leaves a shorter
    // body.
    request.body = buffer.substr(bodyStart, length);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the reply is played, so a test can see the request during a silence, and
        // even when the client hangs up.
        requests_.push_back(request);
    }

    const SimFormulaReply reply = NextReply();
    if (reply.silence.count() > 0 && KeepSilent(socket, reply.silence)) {
        ::close(socket);
        return;
    }
    const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                             (reply.status == 200 ? "OK" : "Error") +
                             "\r\nContent-Type: application/postscript\r\nContent-Length: " +
                             std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (reply.stall.count() > 0 && !reply.body.empty()) {
        // The head announces the full length, so after this one byte the client knows that more is
        // to come.
        SendFormulaBytes(socket, head + reply.body.substr(0, 1));
        std::unique_lock<std::mutex> lock(mutex_);
        // Stop ends the stall early, but the rest of the body is still sent.
        wake_.wait_for(lock, reply.stall, [this] { return stopping_; });
        // Released before sending, so that a slow client does not block the other methods.
        lock.unlock();
        SendFormulaBytes(socket, reply.body.substr(1));
    } else {
        SendFormulaBytes(socket, head + reply.body);
    }
    ::close(socket);
}
