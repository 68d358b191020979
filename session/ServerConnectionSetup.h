#pragma once
// Sets up a SOAP connection to the content server from the client configuration.

#include <cstddef>
#include <optional>
#include <string>

class KelSSvrProxy;
struct soap;

namespace ZelServerAccess
{

// Size of an endpoint buffer: at most 255 bytes of URL and the terminator.
constexpr std::size_t kEndpointBufferSize = 256;

// "https://<host>:<port>" when secure, else "http://<host>:<port>".
std::wstring FormatEndpoint(bool secure, const std::wstring& host, int port);

// Writes the URL into the buffer as UTF-8, cut to 255 bytes at a character boundary (an URL that
// cannot be converted becomes empty, so calls fail instead of going to a default), and points the
// proxy's endpoint at the buffer, which must outlive the proxy's use of it.
void StoreEndpoint(KelSSvrProxy& proxy, char (&buffer)[kEndpointBufferSize], const std::wstring& url);

/**
    Makes `proxy` a connection to the content server at HOST.Host and HOST.Port: the endpoint for the
    scheme (see StoreEndpoint), chunked transfer both ways and compressed requests (added to the
    modes the proxy was built with), the six DIME stream callbacks that carry attachments between
    files and the connection, MSG_NOSIGNAL on every send, the connect time-out HOST.ConnectTimeout,
    send and receive time-outs HOST.IOTimeout, the answer size bound HOST.MaxResponseBytes (counted
    in decoded bytes; one text of the answer, base64 content aside, may hold at most one character
    for every kBytesPerTextCharacter bytes of it) and the bound HOST.MaxResponseItems on the items
    of each list of the answer.

    When secure, TLS checks the server: its certificate must chain to a CA of HOST.CAFile or of the
    system, and its names must match the host; HOST.SSLVerify false is the explicit opt-out (no
    checks). Every certificate the handshake checks is noted for LastTlsHandshake. A TLS set-up failure is logged at ERROR with the runtime's fault text and returns false;
    the endpoint stays HTTPS, so calls over the connection fail rather than go out in clear.

    Host and port receive the values used. Reads ZelClientConfig, which must not throw here (it is
    loaded on first use, before any server call).
*/
/** What the TLS handshakes of this thread saw of the server's certificate since the last reset. */
struct TlsHandshakeRecord
{
    // A certificate reached the check: the server speaks TLS.
    bool certificateSeen = false;
    // The first failed check's OpenSSL verification code; 0 when every check passed.
    long verifyError = 0;
};

// Forgets what earlier handshakes of this thread saw: call before a request that may connect.
void ResetTlsHandshakeRecord();
const TlsHandshakeRecord& LastTlsHandshake();

/**
    Why a call over `context` to host:port failed, as one line naming host, port and cause:
    "connection to HOST:PORT refused", "no answer from HOST:PORT within N s", "certificate of
    HOST:PORT not trusted: <reason> (HOST.CAFile, HOST.SSLVerify)" and, for a secure connection whose
    handshake failed before any certificate was seen, "TLS handshake with HOST:PORT failed: the
    server does not speak TLS (HOST.Scheme is https; set http or auto for a plain server)". Any other
    failure gives "call to HOST:PORT failed: " and the runtime's fault text. Read it before the
    connection's received data is released.
*/
std::string DescribeConnectionFailure(struct soap& context, bool secure, const std::wstring& host, int port);

// Bytes of HOST.MaxResponseBytes for each character one text of an answer may hold.
constexpr long kBytesPerTextCharacter = 8;
// The characters one text of an answer may hold under the size bound (at least 1); base64 content
// is bounded by the answer's size alone (detail::CallGuard decides per element).
long TextCharacterBound(unsigned long long maxResponseBytes);

/**
    When the last answer over `context` was cut off for its size, why, naming `where`, the bound and
    the bytes (decoded) that had come: the whole answer was longer than HOST.MaxResponseBytes, or
    one of its texts was longer than the characters it allows (one for every
    kBytesPerTextCharacter bytes). Nothing otherwise. DescribeConnectionFailure gives it first.
*/
std::optional<std::string> DescribeOversizeAnswer(const struct soap& context, const std::string& where);

// "HOST:PORT" as the failure descriptions name it.
std::string DescribeEndpoint(const std::wstring& host, int port);

bool SetUpConnection(KelSSvrProxy& proxy, char (&endpoint)[kEndpointBufferSize], bool secure,
                     std::wstring& host, int& port);

} // namespace ZelServerAccess
