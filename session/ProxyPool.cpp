#include "session/ProxyPool.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "session/ZelClientConfig.h"

namespace ZelServerAccess
{
namespace
{

constexpr int kLevelWarn = 3;

bool StartsSecure()
{
    return ZelClientConfig::GetInstance().GetScheme() != L"http";
}

} // namespace

ProxyPool& ProxyPool::GetInstance()
{
    static ProxyPool pool;
    return pool;
}

ProxyPool::ProxyPool() : KelSSvrProxyConnect(StartsSecure()), httpsChoice_(IsSecure())
{
    if (ZelClientConfig::GetInstance().GetScheme() == L"auto")
        Probe();
}

ProxyPool::~ProxyPool() = default;

void ProxyPool::Probe()
{
    nskel__testConnectionResponse answer;
    if (testConnection(answer) == SOAP_OK) {
        ReleaseReceived();
        return;
    }
    std::ostringstream fault;
    FormatSoapFault(this, fault);
    ReleaseReceived();
    httpsChoice_ = false;
    UseScheme(false);
    VyLogger::GetInstance().LogString(kLevelWarn,
                                      "the server did not answer over HTTPS; using plain HTTP for this process: {}",
                                      fault.str());
}

KelSSvrProxyConnect* ProxyPool::Acquire()
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!permanentInUse_) {
        permanentInUse_ = true;
        return this;
    }
    temporaries_.push_back(std::make_unique<KelSSvrProxyConnect>(httpsChoice_));
    return temporaries_.back().get();
}

void ProxyPool::Release(KelSSvrProxyConnect* connection)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (connection == this) {
        ReleaseReceived();
        permanentInUse_ = false;
        return;
    }
    const auto found = std::find_if(temporaries_.begin(), temporaries_.end(),
                                    [&](const std::unique_ptr<KelSSvrProxyConnect>& held) { return held.get() == connection; });
    if (found != temporaries_.end())
        temporaries_.erase(found);
}

bool ProxyPool::GetHttpsChoice() const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return httpsChoice_;
}

std::size_t ProxyPool::GetTemporaryCount() const
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return temporaries_.size();
}

} // namespace ZelServerAccess
