/*
 * Runs one connection's serve loop on its own thread and tracks when it ends. The serving thread
 * destroys the service copy, whose close callback clears socket_, and only then sets finished_, so
 * a finished connection has already let go of its socket. The mutex guards socket_ and finished_
 * between that thread and callers.
 */
#include "ZelIDEngine/ZelEngineThread.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cassert>
#include <system_error>

#include "session/ZelRequestGuard.h"
#include "soapZelIDEngineService.h"

ZelEngineThread::ZelEngineThread(std::unique_ptr<ZelIDEngineService> service)
    : service_(std::move(service)), socket_(service_->socket)
{
    assert(service_ != nullptr && "a connection thread serves a service copy");
    service_->user = this;
    service_->fclosesocket = &ZelEngineThread::CloseSocket;
}

ZelEngineThread::~ZelEngineThread()
{
    if (thread_.joinable())
        thread_.join();
}

bool ZelEngineThread::Start()
{
    try {
        thread_ = std::thread([this] { Run(); });
        return true;
    } catch (const std::system_error&) {
        // Destroying the copy enters CloseSocket, which takes the mutex, so this must come before
        // the lock below.
        service_.reset();
        const std::lock_guard lock(mutex_);
        finished_ = true;
        return false;
    }
}

bool ZelEngineThread::IsFinished() const
{
    const std::lock_guard lock(mutex_);
    return finished_;
}

bool ZelEngineThread::WaitFinished(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(mutex_);
    return finishedChanged_.wait_until(lock, deadline, [this] { return finished_; });
}

void ZelEngineThread::Shutdown()
{
    const std::lock_guard lock(mutex_);
    if (soap_valid_socket(socket_))
        ::shutdown(socket_, SHUT_RDWR);
}

int ZelEngineThread::CloseSocket(struct soap* context, SOAP_SOCKET socket)
{
    auto* self = static_cast<ZelEngineThread*>(context->user);
    const std::lock_guard lock(self->mutex_);
    // Clearing socket_ under the lock before closing keeps Shutdown from acting on a descriptor
    // number the system may already have given to another connection.
    if (socket == self->socket_)
        self->socket_ = SOAP_INVALID_SOCKET;
    return ZelRequestGuard::CloseGently(context, socket) == 0 ? SOAP_OK : SOAP_EOF;
}

void ZelEngineThread::Run()
{
    service_->serve();
    // Destroying the copy frees what it received and closes the socket through CloseSocket.
    service_.reset();
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    finishedChanged_.notify_all();
}
