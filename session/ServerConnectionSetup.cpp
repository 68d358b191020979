#include "session/ServerConnectionSetup.h"

#include <sys/socket.h>

#include <cstring>
#include <exception>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "session/ZelClientConfig.h"
#include "session/detail/AttachmentStreams.h"
#include "soapKelSSvrProxy.h"

namespace ZelServerAccess
{
namespace
{

constexpr int kLevelError = 4;

// Returns false with the fault logged when the TLS context cannot be made.
bool SetUpTls(KelSSvrProxy& proxy, const ZelClientConfig& config)
{
    unsigned short flags = SOAP_SSL_NO_AUTHENTICATION;
    std::string caFile;
    if (config.GetSSLVerify()) {
        flags = SOAP_SSL_DEFAULT;
        try {
            caFile = Utf16ToUtf8(config.GetCAFile());
        } catch (const std::exception& error) {
            VyLogger::GetInstance().LogCString(kLevelError, "{}", error.what());
            return false;
        }
    }
    if (soap_ssl_client_context(&proxy, flags, nullptr, nullptr, caFile.empty() ? nullptr : caFile.c_str(), nullptr,
                                nullptr) == SOAP_OK)
        return true;
    std::ostringstream fault;
    proxy.soap_stream_fault(fault);
    VyLogger::GetInstance().LogString(kLevelError, "{}", fault.str());
    return false;
}

} // namespace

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
        length = kEndpointBufferSize - 1;
        // Never cut inside a UTF-8 sequence: back up to the start of the character at the cut.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    proxy.soap_endpoint = buffer;
}

bool SetUpConnection(KelSSvrProxy& proxy, char (&endpoint)[kEndpointBufferSize], bool secure, std::wstring& host,
                     int& port)
{
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    host = config.GetHost();
    port = config.GetPort();
    StoreEndpoint(proxy, endpoint, FormatEndpoint(secure, host, port));

    soap_set_imode(&proxy, SOAP_IO_CHUNK);
    soap_set_omode(&proxy, SOAP_IO_CHUNK | SOAP_ENC_ZLIB);
    detail::InstallAttachmentStreams(proxy);
    proxy.socket_flags = MSG_NOSIGNAL;
    proxy.connect_timeout = config.GetConnectTimeout();
    proxy.send_timeout = config.GetIOTimeout();
    proxy.recv_timeout = config.GetIOTimeout();
    proxy.recv_maxlength = static_cast<ULONG64>(config.GetMaxResponseBytes());

    return !secure || SetUpTls(proxy, config);
}

} // namespace ZelServerAccess
