/*
 * Forwards a scope of work to the installed waiter, asked once at construction; if it declines,
 * steps run directly.
 */
#include "session/ZelWaitedWork.h"

#include "session/ZelCallWaiter.h"

ZelWaitedWork::ZelWaitedWork()
{
    ZelCallWaiter* waiter = ZelCallWaiter::Get();
    // Stored only once BeginWork accepts, so the destructor never calls EndWork for a refused
    // start.
    if (waiter != nullptr && waiter->BeginWork())
        waiter_ = waiter;
}

ZelWaitedWork::~ZelWaitedWork()
{
    if (waiter_ != nullptr)
        waiter_->EndWork();
}

void ZelWaitedWork::Serve()
{
    if (waiter_ != nullptr)
        waiter_->Serve();
}

void ZelWaitedWork::RunAside(const std::function<void()>& step)
{
    if (waiter_ != nullptr)
        waiter_->Wait(step);
    else
        step();
}
