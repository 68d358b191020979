#pragma once
// The process-wide pool of server connections.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "session/KelSSvrProxyConnect.h"

namespace ZelServerAccess
{

/**
    Hands each server call a connection of its own: the pool itself is the permanent connection,
    given to one call at a time; a call that finds it in use gets a temporary connection made for it
    and deleted when given back. A recursive mutex guards only taking and giving back; calls run
    without it. What the permanent connection received is released when it is given back.

    The scheme comes from HOST.Scheme at creation (the first server call of the process): "https"
    builds every connection for HTTPS, "http" for plain HTTP, "auto" probes the server with
    testConnection over verified HTTPS and, when that fails, uses plain HTTP for the rest of the
    process (one WARN line names the fall-back and the probe's fault). Created on first use
    (thread-safe) and destroyed at process exit. Not copyable.
*/
class ProxyPool : public KelSSvrProxyConnect
{
public:
    static ProxyPool& GetInstance();
    ~ProxyPool() override;

    // Never null.
    KelSSvrProxyConnect* Acquire();
    // Gives back a connection from Acquire; any other pointer is ignored.
    void Release(KelSSvrProxyConnect* connection);

    // Whether connections are built for HTTPS.
    bool GetHttpsChoice() const;
    std::size_t GetTemporaryCount() const;

private:
    ProxyPool();

    bool permanentInUse_ = false;
    mutable std::recursive_mutex lock_;
    std::vector<std::unique_ptr<KelSSvrProxyConnect>> temporaries_;
    bool httpsChoice_ = true;
};

} // namespace ZelServerAccess
