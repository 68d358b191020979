#pragma once
// Test support for the server client: a listener that records the channel's events, and a fixture
// with the model's login data on the session workspace, the simulated content server and the
// client configuration pointing at it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "InDesignModel/Core/KelServerClient.h"
#include "InDesignModel/Core/KelServerClientListener.h"
#include "InDesignModel/Core/ModelWorkspaceHost.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"

namespace server_client_test {

using namespace std::chrono_literals;

enum class Event
{
    Reconnecting,
    ReconnectFailed,
    ReconnectEnded,
    Stopped,
    Connected,
    ServeError,
    Count
};

/** Counts each event and the order they came in; thread-safe, with waits for a count. */
class RecordingListener : public KelServerClientListener
{
public:
    // Runs inside every event, after it is counted, on the notifying thread.
    std::function<void(Event)> onEvent;

    void OnReconnecting() override { Record(Event::Reconnecting); }
    void OnReconnectFailed() override { Record(Event::ReconnectFailed); }
    void OnReconnectEnded() override { Record(Event::ReconnectEnded); }
    void OnStopped() override { Record(Event::Stopped); }
    void OnConnected() override { Record(Event::Connected); }
    void OnServeError() override { Record(Event::ServeError); }

    int Count(Event event) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_[static_cast<int>(event)];
    }

    std::string Sequence() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return sequence_;
    }

    bool WaitFor(Event event, int count, std::chrono::milliseconds timeout = 10s) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return counts_[static_cast<int>(event)] >= count; });
    }

private:
    void Record(Event event)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++counts_[static_cast<int>(event)];
            static const char* const kLetters[] = {"R", "F", "E", "S", "C", "X"};
            sequence_ += kLetters[static_cast<int>(event)];
        }
        changed_.notify_all();
        if (onEvent)
            onEvent(event);
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int counts_[static_cast<int>(Event::Count)] = {};
    std::string sequence_;
};

/**
    A fresh profile folder, the model plug-in's implementations on the session workspace with the
    login data facade attached to them, and the simulated content server. The server client is a
    process singleton, so each case runs in its own process; TearDown stops it.
*/
class ServerClientTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        ASSERT_TRUE(host_.IsLoaded());
        loginData_ = host_.Query<IZelLoginData>();
        ASSERT_TRUE(loginData_);
        ZelLoginData::GetInstance().Attach();
    }

    void TearDown() override
    {
        KelServerClient::GetInstance().Stop();
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    KelServerClient& Client() { return KelServerClient::GetInstance(); }

    ModelWorkspaceHost host_;
    hs::InterfacePtr<IZelLoginData> loginData_;
};

} // namespace server_client_test
