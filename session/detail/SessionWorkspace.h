#pragma once
// Reaching the model plug-in's interfaces on the host session's workspace.

#include "host/base/HostIDs.h"

namespace hs
{
class IPMUnknown;
}

// The interface iid of the workspace of the host's current session, with one reference for the
// caller; null when no session runs or the workspace does not answer iid. Main thread.
hs::IPMUnknown* QuerySessionWorkspaceInterface(hs::PMIID iid);

template <class I>
I* QuerySessionWorkspaceInterface()
{
    return static_cast<I*>(QuerySessionWorkspaceInterface(I::kDefaultIID));
}
