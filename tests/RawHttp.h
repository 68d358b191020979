#pragma once
// Raw HTTP over loopback for listener tests: requests written byte by byte as a test wants them,
// answers read until the peer closes, and a gzip body whose decoded size is far above its own.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

namespace raw_http {

/// A connected TCP socket to 127.0.0.1:port; -1 on failure.
inline int Connect(int port)
{
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(port));
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connection < 0 || ::connect(connection, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        if (connection >= 0)
            ::close(connection);
        return -1;
    }
    return connection;
}

/// Sends what it can of the bytes; false when the peer stopped taking them.
inline bool SendAll(int connection, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

/// Reads until the peer closes or `limit` has passed.
inline std::string ReadAnswer(int connection, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string answer;
    char buffer[8192];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{connection, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    return answer;
}

/// One exchange on a new connection, as an HTTP client does it: the request is sent (then, with
/// `halfClose`, the sending side closed) while the answer is read, so an answer that comes before
/// the whole request has gone is seen. The answer, or what came before the peer closed or the limit
/// passed (by default 30 s: on a busy machine the peer's thread may run seconds late).
inline std::string Exchange(int port, std::string_view request,
                            std::chrono::milliseconds limit = std::chrono::seconds(30), bool halfClose = false)
{
    const int connection = Connect(port);
    if (connection < 0)
        return {};
    std::thread sender([connection, request, halfClose] {
        if (SendAll(connection, request) && halfClose)
            ::shutdown(connection, SHUT_WR);
    });
    std::string answer = ReadAnswer(connection, limit);
    ::shutdown(connection, SHUT_RDWR);
    sender.join();
    ::close(connection);
    return answer;
}

/// Whether the peer closes the connection within `limit` without sending anything.
inline bool ClosedByPeerWithin(int connection, std::chrono::milliseconds limit)
{
    pollfd wait{connection, POLLIN, 0};
    char byte = 0;
    return ::poll(&wait, 1, static_cast<int>(limit.count())) == 1 && ::recv(connection, &byte, 1, MSG_DONTWAIT) == 0;
}

/// A POST of the body in chunks of 64 KiB, with the given extra header lines.
inline std::string Chunked(std::string_view headers, std::string_view body)
{
    std::string request = "POST / HTTP/1.1\r\n" + std::string(headers) +
                          "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    constexpr std::size_t kChunk = 1u << 16;
    for (std::size_t at = 0; at < body.size(); at += kChunk) {
        const std::string_view piece = body.substr(at, kChunk);
        char line[32];
        std::snprintf(line, sizeof line, "%zx\r\n", piece.size());
        request += line;
        request += piece;
        request += "\r\n";
    }
    return request + "0\r\n\r\n";
}

/// The status code of an HTTP answer; 0 when it is none.
inline int Status(const std::string& answer)
{
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12)
        return 0;
    return std::atoi(answer.substr(9, 3).c_str());
}

/// A POST with the given extra header lines (each ending in CRLF) and a Content-Length.
inline std::string Post(std::string_view headers, std::string_view body)
{
    std::string request = "POST / HTTP/1.1\r\n";
    request += headers;
    request += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    request += body;
    return request;
}

/// gzip of the bytes.
inline std::string Gzip(std::string_view bytes)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

/**
    The start of a gzip stream of `head` followed by `count` times `block` (no trailer): each part is
    compressed with a full flush, after which the compressor starts afresh, so every block
    compresses to the same bytes and is repeated as such. Empty when they are not the same.
*/
inline std::string GzipRepeated(std::string_view head, std::string_view block, int count)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const auto compress = [&stream](std::string_view bytes) {
        std::string out(deflateBound(&stream, bytes.size()) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FULL_FLUSH);
        out.resize(out.size() - stream.avail_out);
        return out;
    };
    std::string compressed = compress(head);
    const std::string first = compress(block);
    const std::string repeated = compress(block);
    deflateEnd(&stream);
    if (first != repeated)
        return {};
    for (int i = 0; i < count; ++i)
        compressed += repeated;
    return compressed;
}

/// The start of a gzip stream of `mebibytes` MiB of zeros: about 1 KiB per decoded MiB.
inline std::string GzipZeroBomb(int mebibytes)
{
    return GzipRepeated({}, std::string(1u << 20, '\0'), mebibytes);
}

} // namespace raw_http
