#pragma once
// A fresh host whose session workspace carries the model plug-in's implementations, for tests.

#include "InDesignModel/Core/ZelModelResources.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/TestHost.h"

#include <optional>
#include <utility>
#include <vector>

/**
    Loads the model plug-in's resource table as an in-process plug-in of the test binary (whose
    registration list holds the model library's implementations), so that the session workspace
    answers the model's interfaces exactly as in the plug-in, and the test reaches the very objects
    the model's process-wide holders use. Main thread; not copyable.
*/
class ModelWorkspaceHost
{
public:
    ModelWorkspaceHost() : resources_(NextResources()) { loaded_ = host_.LoadPlugIn(&plugIn_); }

    /// The next host made on this thread answers every interface of the model but iid (a host
    /// without one of the model's parts); the hosts after it are whole again.
    static void LeaveOutOfNextHost(hs::PMIID iid) { LeftOut() = iid; }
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
    static std::optional<hs::PMIID>& LeftOut()
    {
        thread_local std::optional<hs::PMIID> iid;
        return iid;
    }
    static hs::PlugInResources NextResources()
    {
        hs::PlugInResources resources = ZelModelResources();
        if (const std::optional<hs::PMIID> iid = std::exchange(LeftOut(), std::nullopt)) {
            for (auto& addIn : resources.addIns)
                std::erase_if(addIn.interfaces, [&](const auto& binding) { return binding.iid == *iid; });
        }
        return resources;
    }

    hs::PlugInResources resources_;
    hs::PlugIn plugIn_{&resources_};
    hs::TestHost host_;
    bool loaded_ = false;
};
