// One connection of the local listener, served on a thread of its own.

#include "ui/client/detail/MiniSoapThread.h"

#include <system_error>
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
    try {
        thread_ = std::thread([this] { Serve(); });
        return true;
    } catch (const std::system_error& error) {
        VyLogger::LogErrorString("local listener: no thread for a connection, closing it: {}", error.what());
        service_.reset();
        finished_.store(true, std::memory_order_release);
        return false;
    }
}

void MiniSoapThread::Join()
{
    if (thread_.joinable())
        thread_.join();
}

void MiniSoapThread::Serve()
{
    {
        const KelMiniRequestHandlers::StopTokenScope scope(stop_);
        service_->serve();
        service_.reset();
    }
    finished_.store(true, std::memory_order_release);
    if (onFinished_)
        onFinished_();
}
