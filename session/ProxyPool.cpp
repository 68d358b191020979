/*
 * Lends each caller a connection under one lock: the pool object itself when it is free, otherwise
 * a temporary kept in a vector until it comes back. The scheme is settled once, while the pool is
 * being built, and later temporaries copy that result. Callers pair each Acquire with one Release
 * on the same pointer.
 */
#include "session/ProxyPool.h"

#include "common/VyModuleState.h"

#include <algorithm>

namespace ZelServerAccess
{

ProxyPool& ProxyPool::GetInstance()
{
    static VyModuleInstance<ProxyPool> instance([] { return new ProxyPool(); });
    return instance.Get();
}

ProxyPool::ProxyPool() : KelSSvrProxyConnect(StartsSecure())
{
    ProbeAutoScheme("this process");
    // Read only after the probe, which may have moved this connection to plain HTTP; temporaries
    // then start on the settled scheme without probing again.
    httpsChoice_ = IsSecure();
}

ProxyPool::~ProxyPool() = default;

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
        // Runs before the flag is cleared and under the lock, so the next taker finds nothing left
        // of the previous call.
        ReleaseReceived();
        permanentInUse_ = false;
        return;
    }
    const auto found = std::find_if(temporaries_.begin(), temporaries_.end(),
                                    [&](const std::unique_ptr<KelSSvrProxyConnect>& held) { return held.get() == connection; });
    // Erasing destroys the connection, so the caller's pointer is dead from here on.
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
