#pragma once
// Installing fakes of the model plug-in's interfaces on the host session's workspace, for tests.

#include "host/base/HostConstants.h"
#include "host/objects/Boss.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/InstallAddIn.h"

/**
    Binds Fake (a host implementation of the interface Fake::kDefaultIID, constructed from its
    boss) to the session workspace of the running host and returns the workspace's instance
    without keeping a reference; null when the workspace already answers that interface.
*/
template <class Fake>
Fake* InstallWorkspaceFake()
{
    if (!hs::InstallAddIn(hs::kSessionWorkspaceBoss, Fake::kDefaultIID,
                          [](hs::IPMUnknown* boss) { return new Fake(boss); }))
        return nullptr;
    const hs::InterfacePtr<hs::IPMUnknown> instance(hs::Host::Get()->GetWorkspaceRef(), Fake::kDefaultIID);
    return static_cast<Fake*>(instance.get());
}

// The references held on the object behind the interface (all its interfaces together).
inline int CountReferences(const hs::IPMUnknown* anyInterface)
{
    return hs::Boss::FromInterface(anyInterface)->GetRefCount();
}
