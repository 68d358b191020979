/*
 * Keeps the installed waiter in an atomic pointer, so that one thread may install it while others
 * read it.
 */
#include "session/ZelCallWaiter.h"

#include <atomic>

namespace {

std::atomic<ZelCallWaiter*> gWaiter{nullptr};

} // namespace

ZelCallWaiter* ZelCallWaiter::Get()
{
    return gWaiter.load();
}

void ZelCallWaiter::Install(ZelCallWaiter* waiter)
{
    gWaiter.store(waiter);
}

bool ZelCallWaiter::BeginWork()
{
    return false;
}

void ZelCallWaiter::Serve() {}

void ZelCallWaiter::EndWork() {}
