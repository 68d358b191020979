#pragma once
// The simulated content server of an engine benchmark with its document store and registered
// zelhost engines.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "common/VyTextUtils.h"
#include "testing/SimEngineDemo.h"
#include "testing/SimEngineDriver.h"
#include "testing/SimEngineFleet.h"
#include "testing/SimulatedServer.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/docstore/SimDocStoreHost.h"

/**
    The document store built from a data set (JSON, see SimDocStoreDataSet) and given its presets by
    `prepare`, the simulated server answering from it on a free loopback port with its engine
    driver, and `engines` zelhost processes in engine mode (SimEngineFleet) registered with it.
    Throws std::runtime_error when something cannot be set up. Not copyable.
*/
class EngineFleetRun
{
public:
    EngineFleetRun(const std::string& dataSet, int engines, const std::function<void(SimDocStore&)>& prepare = {})
    {
        static constexpr const char* kUser = "engine";
        static constexpr const char* kPassword = "bench-engine-password";
        store_ = std::make_unique<SimDocStore>(folder_.Path() / "store");
        SimDocStoreDataSet loader;
        if (!loader.Load(dataSet, *store_))
            throw std::runtime_error("data set: " + loader.ErrorText());
        if (prepare)
            prepare(*store_);
        store_->Attach(server_);
        if (!server_.Start())
            throw std::runtime_error("server: " + server_.ErrorText());
        driver_.Install();
        SimEngineDemo::RequireCredentials(server_, Utf8ToUtf16(kUser), Utf8ToUtf16(kPassword));
        fleet_ = std::make_unique<SimEngineFleet>(SimEngineFleet::Settings{
            folder_.Path() / "fleet", ZEL_HOST_PROGRAM, ZEL_MODEL_PLUGIN_FILE, server_.Port(), kUser, kPassword});
        if (!fleet_->Start(engines))
            throw std::runtime_error(fleet_->ErrorText());
        if (!WaitUntil([&] { return driver_.ActiveEngines().size() == static_cast<std::size_t>(engines); },
                       kEventDeadline))
            throw std::runtime_error("the engines did not register:\n" + fleet_->Errors(0));
    }

    ~EngineFleetRun()
    {
        fleet_.reset();
        driver_.Stop();
    }

    EngineFleetRun(const EngineFleetRun&) = delete;
    EngineFleetRun& operator=(const EngineFleetRun&) = delete;

    SimEngineDriver& Driver() { return driver_; }
    SimEngineFleet& Fleet() { return *fleet_; }

private:
    TestTemporaryHome folder_;
    // Before the server, which asks the store from its threads until it stops.
    SimDocStoreHost storeHost_;
    std::unique_ptr<SimDocStore> store_;
    SimulatedServer server_;
    SimEngineDriver driver_{server_, server_.Journal().Events()};
    std::unique_ptr<SimEngineFleet> fleet_;
};
