// One connection of the local listener, served on a thread of its own.

#include "ui/client/detail/MiniSoapThread.h"

#include <cstring>
#include <utility>

#include "common/VyLogger.h"
#include "soap/mkel/KelMiniRequestHandlers.h"
#include "soapKelMiniSSvrService.h"

MiniSoapThread::MiniSoapThread(std::unique_ptr<KelMiniSSvrService> service, std::stop_token stop,
                               std::function<void()> finished)
    : service_(std::move(service)), stop_(std::move(stop)), onFinished_(std::move(finished))
{
}

MiniSoapThread::~MiniSoapThread() { Join(); }

bool MiniSoapThread::Start()
{
    // The new thread holds a bare pointer to this object, so the object must keep its address and
    // live until the join; the destructor sees to that.
    const int error = ::pthread_create(&thread_, nullptr, &MiniSoapThread::Run, this);
    if (error != 0) {
        VyLogger::LogErrorString("local listener: no thread for a connection, closing it: {}", std::strerror(error));
        service_.reset();
        // No Serve will run on this path, so the flag is set here; onFinished_ is not called.
        finished_.store(true, std::memory_order_release);
        return false;
    }
    joinable_ = true;
    return true;
}

void MiniSoapThread::Join()
{
    if (!joinable_)
        return;
    ::pthread_join(thread_, nullptr);
    joinable_ = false;
}

bool MiniSoapThread::TryJoin()
{
    // While the thread runs the call returns EBUSY and joinable_ stays true, so a later TryJoin or
    // Join can still collect it.
    if (joinable_ && ::pthread_tryjoin_np(thread_, nullptr) == 0)
        joinable_ = false;
    return !joinable_;
}

void* MiniSoapThread::Run(void* self)
{
    static_cast<MiniSoapThread*>(self)->Serve();
    return nullptr;
}

void MiniSoapThread::Serve()
{
    {
        const KelMiniRequestHandlers::StopTokenScope scope(stop_);
        service_->serve();
        service_.reset();
    }
    // The release store pairs with the acquire load in IsFinished: whoever reads true also sees
    // service_ emptied. The callback still runs on this thread, so TryJoin can return false during
    // it.
    finished_.store(true, std::memory_order_release);
    if (onFinished_)
        onFinished_();
}
