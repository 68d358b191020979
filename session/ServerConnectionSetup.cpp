/*
 * Turns the client configuration into a ready proxy and, after a failed call, turns the proxy's
 * error state into one readable line. Set-up stores the endpoint, then modes, hooks, time-outs and
 * bounds, and makes the TLS context last. During a handshake the verification callback writes what
 * it saw into a per-thread record. The failure description combines that record with the context's
 * error codes, so it must run on the thread that made the call, with the record reset before the
 * request.
 */
#include "session/ServerConnectionSetup.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "session/ZelClientConfig.h"
#include "session/detail/AttachmentStreams.h"
#include "session/detail/CallGuard.h"
#include "soapKelSSvrProxy.h"

namespace ZelServerAccess
{
namespace
{


// Shared by all connections used on one thread: the callback notes no connection, so without a
// reset the record still describes an earlier handshake.
thread_local TlsHandshakeRecord t_handshake;

// Verification callback of every TLS context: notes the certificate and keeps OpenSSL's verdict.
int NoteCertificate(int verified, X509_STORE_CTX* store)
{
    t_handshake.certificateSeen = true;
    // OpenSSL may call this several times for one chain. Only the first error is kept: if code 20
    // is reported and then code 21, the record stays at 20.
    if (verified == 0 && t_handshake.verifyError == X509_V_OK)
        t_handshake.verifyError = X509_STORE_CTX_get_error(store);
    // Passing the verdict through unchanged leaves the decision to OpenSSL; returning 1 here would
    // accept a certificate it had rejected.
    return verified;
}

bool Contains(const char* text, const char* part)
{
    // A null text counts as no match, because a fault may come without a detail.
    return text != nullptr && std::strstr(text, part) != nullptr;
}

// Returns false with the fault logged when the TLS context cannot be made.
bool SetUpTls(KelSSvrProxy& proxy, const ZelClientConfig& config)
{
    unsigned short flags = SOAP_SSL_NO_AUTHENTICATION;
    std::string caFile;
    if (config.GetSSLVerify()) {
        flags = SOAP_SSL_DEFAULT;
        try {
            // A CA file name that cannot be converted ends the set-up. Going on with an empty name
            // would check the server without the configured file and hide the mistake.
            caFile = Utf16ToUtf8(config.GetCAFile());
        } catch (const std::exception& error) {
            VyLogger::GetInstance().LogCString(VyLogLevel::kError, "{}", error.what());
            return false;
        }
    }
    proxy.fsslverify = &NoteCertificate;
    // An empty name is passed as null, meaning that no CA file was given, rather than as a file
    // with an empty name.
    if (soap_ssl_client_context(&proxy, flags, nullptr, nullptr, caFile.empty() ? nullptr : caFile.c_str(), nullptr,
                                nullptr) == SOAP_OK)
        return true;
    std::ostringstream fault;
    proxy.soap_stream_fault(fault);
    VyLogger::GetInstance().LogString(VyLogLevel::kError, "{}", fault.str());
    return false;
}

} // namespace

void ResetTlsHandshakeRecord()
{
    t_handshake = TlsHandshakeRecord();
}

const TlsHandshakeRecord& LastTlsHandshake()
{
    return t_handshake;
}

long TextCharacterBound(unsigned long long maxResponseBytes)
{
    // A bound of 8,000,000 bytes gives 1,000,000 characters; a bound of 5 divides to 0 and is
    // raised to 1. The minimum is taken before the cast, so a huge bound becomes the largest long
    // instead of overflowing.
    return std::max(1L, static_cast<long>(std::min<unsigned long long>(maxResponseBytes / kBytesPerTextCharacter,
                                                                        std::numeric_limits<long>::max())));
}

std::optional<std::string> DescribeOversizeAnswer(const struct soap& context, const std::string& where)
{
    // Zero means that no size bound is set, so no answer is described as cut off for its size.
    if (context.recv_maxlength == 0)
        return std::nullopt;
    // Strictly greater: an answer of exactly the bound is not oversize. This test comes before the
    // one for a single text, so an answer that breaks both limits is reported by its total length.
    if (context.count > context.recv_maxlength)
        return fmt::format("the answer from {} is longer than the {} bytes HOST.MaxResponseBytes allows: {} bytes "
                           "had come when it was cut off", where, context.recv_maxlength, context.count);
    if (context.error == SOAP_LENGTH)
        return fmt::format("the answer from {} holds a text longer than the {} characters HOST.MaxResponseBytes "
                           "allows (one for every {} bytes of its {}): {} bytes had come when it was cut off",
                           where, context.maxlength, kBytesPerTextCharacter, context.recv_maxlength, context.count);
    return std::nullopt;
}

std::string DescribeEndpoint(const std::wstring& host, int port)
{
    // A host name that cannot be converted must not hide the real failure, so the text falls back
    // to a placeholder and still names the port.
    try {
        return fmt::format("{}:{}", Utf16ToUtf8(host), port);
    } catch (const std::exception&) {
        return fmt::format("(a host name that is not valid text):{}", port);
    }
}

std::string DescribeConnectionFailure(struct soap& context, bool secure, const std::wstring& host, int port)
{
    const std::string where = DescribeEndpoint(host, port);
    // The order of the tests matters from here on: each more specific cause returns before the
    // general ones, and the last line takes whatever is left. Size comes first because a cut-off
    // answer also leaves an error code that would otherwise be described as a plain failed call.
    if (const std::optional<std::string> oversize = DescribeOversizeAnswer(context, where))
        return *oversize;
    const char* fault = *soap_faultstring(&context);
    const char* detail = *soap_faultdetail(&context);
    const bool tlsFailed = secure && context.error == SOAP_SSL_ERROR;
    if (tlsFailed && t_handshake.verifyError != X509_V_OK)
        return fmt::format("certificate of {} not trusted: {} (HOST.CAFile, HOST.SSLVerify)", where,
                           X509_verify_cert_error_string(t_handshake.verifyError));
    // A wrong host name can occur with a chain that passed every check, so verifyError is still 0
    // and only the fault texts tell the cause.
    if (tlsFailed && (Contains(fault, "host name mismatch") || Contains(detail, "host name mismatch")))
        return fmt::format("certificate of {} not trusted: the certificate is not for this host name "
                           "(HOST.CAFile, HOST.SSLVerify)", where);
    if (context.error == SOAP_TCP_ERROR && context.errnum == ECONNREFUSED)
        return fmt::format("connection to {} refused", where);
    if (context.error == SOAP_TCP_ERROR && (context.errnum == 0 || context.errnum == ETIMEDOUT))
        return fmt::format("no answer from {} within {} s", where, context.connect_timeout);
    // Reached only when no verification error and no name mismatch was found; with no certificate
    // seen either, the handshake broke before the server identified itself.
    if (tlsFailed && !t_handshake.certificateSeen)
        return fmt::format("TLS handshake with {} failed: the server does not speak TLS (HOST.Scheme is "
                           "https; set http or auto for a plain server)", where);
    if (context.error == SOAP_EOF && context.errnum == 0)
        return fmt::format("no answer from {} within {} s", where, context.recv_timeout);
    return fmt::format("call to {} failed: {}", where, SoapFaultLine(&context));
}

std::wstring FormatEndpoint(bool secure, const std::wstring& host, int port)
{
    if (secure)
        return fmt::format(L"https://{}:{:d}", host, port);
    return fmt::format(L"http://{}:{:d}", host, port);
}

void StoreEndpoint(KelSSvrProxy& proxy, char (&buffer)[kEndpointBufferSize], const std::wstring& url)
{
    std::string text;
    try {
        text = Utf16ToUtf8(url);
    } catch (const std::exception&) {
        text.clear();
    }
    std::size_t length = text.size();
    if (length >= kEndpointBufferSize) {
        // Example: a two-byte character occupies bytes 254 and 255. The cut at 255 lands on its
        // second byte, so length drops to 254 and the whole character is left out instead of half
        // of it.
        length = kEndpointBufferSize - 1;
        // Never cut inside a UTF-8 sequence: back up to the start of the character at the cut.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    // The proxy gets the address and not a copy, so a later call with the same buffer changes the
    // endpoint in place.
    proxy.soap_endpoint = buffer;
}

bool SetUpConnection(KelSSvrProxy& proxy, char (&endpoint)[kEndpointBufferSize], bool secure, std::wstring& host,
                     int& port)
{
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    // Filled in before any step that can fail, so a caller that gets false can still name the
    // server in its message.
    host = config.GetHost();
    port = config.GetPort();
    StoreEndpoint(proxy, endpoint, FormatEndpoint(secure, host, port));

    soap_set_imode(&proxy, SOAP_IO_CHUNK);
    soap_set_omode(&proxy, SOAP_IO_CHUNK | SOAP_ENC_ZLIB);
    detail::InstallAttachmentStreams(proxy);
    detail::CallGuard::InstallHooks(proxy);
    proxy.socket_flags = MSG_NOSIGNAL;
    proxy.connect_timeout = config.GetConnectTimeout();
    proxy.send_timeout = config.GetIOTimeout();
    proxy.recv_timeout = config.GetIOTimeout();
    proxy.recv_maxlength = static_cast<ULONG64>(config.GetMaxResponseBytes());
    // A text of the answer becomes wide characters of 4 bytes, held twice while it grows: one text
    // may have an eighth of the answer's bound in characters, so that an answer cut off at the bound
    // never takes more memory than the bound itself.
    proxy.maxlength = TextCharacterBound(static_cast<ULONG64>(config.GetMaxResponseBytes()));
    proxy.maxoccurs = static_cast<size_t>(config.GetMaxResponseItems());

    // For plain HTTP no TLS context is made and the result is true; a false result always comes
    // from the TLS set-up.
    return !secure || SetUpTls(proxy, config);
}

} // namespace ZelServerAccess
