#include "session/KelSSvrProxyConnect.h"

namespace ZelServerAccess
{

KelSSvrProxyConnect::KelSSvrProxyConnect(bool secure) : KelSSvrProxy(SOAP_IO_CHUNK, SOAP_IO_CHUNK), secure_(secure)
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

void KelSSvrProxyConnect::ReleaseReceived()
{
    destroy();
    // The header was context memory: the next call allocates a new one.
    header = nullptr;
}

} // namespace ZelServerAccess
