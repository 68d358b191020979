#include "session/KelSSvrProxyConnect.h"

#include <malloc.h>

#include <sstream>

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "session/ZelClientConfig.h"
#include "session/detail/CallGuard.h"

namespace ZelServerAccess
{

KelSSvrProxyConnect::KelSSvrProxyConnect(bool secure) : KelSSvrProxyConnect(secure, SOAP_IO_CHUNK, SOAP_IO_CHUNK) {}

KelSSvrProxyConnect::KelSSvrProxyConnect(bool secure, soap_mode inputMode, soap_mode outputMode)
    : KelSSvrProxy(inputMode, outputMode), secure_(secure)
{
    tlsReady_ = SetUpConnection(*this, endpoint_, secure, host_, port_);
}

KelSSvrProxyConnect::~KelSSvrProxyConnect() = default;

void KelSSvrProxyConnect::SetEndpoint(const std::wstring& url)
{
    StoreEndpoint(*this, endpoint_, url);
}

void KelSSvrProxyConnect::UseScheme(bool secure)
{
    secure_ = secure;
    SetEndpoint(FormatEndpoint(secure, host_, port_));
}

bool KelSSvrProxyConnect::StartsSecure()
{
    return ZelClientConfig::GetInstance().GetScheme() != L"http";
}

void KelSSvrProxyConnect::ProbeAutoScheme(std::string_view scope)
{
    if (ZelClientConfig::GetInstance().GetScheme() != L"auto")
        return;
    nskel__testConnectionResponse answer;
    ResetTlsHandshakeRecord();
    bool stopped = false;
    {
        // Bounded as a call is, and ended by the shut-down like one.
        detail::CallGuard guard(*this, ZelClientConfig::GetInstance().GetCallTimeout());
        if (testConnection(answer) == SOAP_OK) {
            ReleaseReceived();
            return;
        }
        stopped = guard.Abandoned();
    }
    // Only a server that plainly does not speak TLS gets plain HTTP: one that showed a certificate
    // (whatever its checks said) or a TLS set-up that failed here keeps the connection on HTTPS, and
    // so does a probe ended by the shut-down, which says nothing about the server.
    if (stopped) {
        VyLogger::GetInstance().Log(VyLogLevel::kWarn, "not falling back to plain HTTP: the probe of "
                                    + Utf16ToUtf8Lossy(host_) + ":" + std::to_string(port_) + " was ended by the shut-down");
        ReleaseReceived();
        return;
    }
    if (!tlsReady_ || LastTlsHandshake().certificateSeen) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "not falling back to plain HTTP: " + DescribeFailure());
        ReleaseReceived();
        return;
    }
    std::ostringstream fault;
    FormatSoapFault(this, fault);
    ReleaseReceived();
    UseScheme(false);
    std::string warning = "the server did not answer over HTTPS; using plain HTTP for ";
    warning.append(scope).append(": ").append(fault.str());
    VyLogger::GetInstance().Log(VyLogLevel::kWarn, warning);
}

std::string KelSSvrProxyConnect::DescribeFailure()
{
    if (!tlsReady_)
        return "TLS could not be set up for " + Utf16ToUtf8Lossy(host_) + " (HOST.CAFile, HOST.SSLVerify)";
    return DescribeConnectionFailure(*this, secure_, host_, port_);
}

namespace
{
// After an answer of more than this many bytes (decoded) its memory is given back to the system.
constexpr ULONG64 kTrimAfterBytes = 1u << 20;
} // namespace

void KelSSvrProxyConnect::ReleaseReceived()
{
    const bool large = count > kTrimAfterBytes;
    destroy();
    // The allocator keeps freed memory for the process; after a large answer (above all one given
    // up at its bound) the pages go back, so that it is not held until the next such answer.
    if (large)
        ::malloc_trim(0);
    // The header was context memory: the next call allocates a new one.
    header = nullptr;
    // So were the cross-origin headers the runtime keeps from an answer ("Origin",
    // "Access-Control-Request-Method", "Access-Control-Request-Headers"); the release does not
    // forget them, and the next request would send them from freed memory.
    origin = nullptr;
    cors_method = nullptr;
    cors_header = nullptr;
}

} // namespace ZelServerAccess
