/*
 * Goes from the host's current session to its workspace and asks that for an interface, giving
 * null at the first missing link.
 */
#include "session/detail/SessionWorkspace.h"

#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"

hs::IPMUnknown* QuerySessionWorkspaceInterface(hs::PMIID iid)
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return nullptr;
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return workspace ? workspace->QueryInterface(iid) : nullptr;
}
