#pragma once
// A fresh host whose session workspace carries the model plug-in's implementations, for tests.

#include "InDesignModel/Core/ZelModelResources.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/TestHost.h"

/**
    Loads the model plug-in's resource table as an in-process plug-in of the test binary (whose
    registration list holds the model library's implementations), so that the session workspace
    answers the model's interfaces exactly as in the plug-in, and the test reaches the very objects
    the model's process-wide holders use. Main thread; not copyable.
*/
class ModelWorkspaceHost
{
public:
    ModelWorkspaceHost() { loaded_ = host_.LoadPlugIn(&plugIn_); }
    ModelWorkspaceHost(const ModelWorkspaceHost&) = delete;
    ModelWorkspaceHost& operator=(const ModelWorkspaceHost&) = delete;

    bool IsLoaded() const { return loaded_; }

    // The workspace's instance of I, with one reference held by the result.
    template <class I>
    hs::InterfacePtr<I> Query()
    {
        return hs::InterfacePtr<I>(host_->GetWorkspaceRef(), I::kDefaultIID);
    }

private:
    hs::PlugIn plugIn_{&ZelModelResources()};
    hs::TestHost host_;
    bool loaded_ = false;
};
