#pragma once
// Test support for the local listener: a fresh profile folder, a recording error reporter, test
// handlers and a counter of the process's threads.

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "session/ZelErrorReporter.h"
#include "soap/mkel/KelMiniRequestHandlers.h"
#include "soapKelMiniSSvrProxy.h"
#include "ui/client/KelMiniSSvrImpl.h"

namespace listener_test {

/// Counts the reports it receives and keeps the additional texts.
class RecordingReporter final : public ZelErrorReporter {
public:
    void ShowSoapFault(struct soap* context, const std::wstring& additionalText) override
    {
        const std::lock_guard lock(mutex_);
        texts_.push_back(additionalText);
    }

    std::vector<std::wstring> Texts() const
    {
        const std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::wstring> texts_;
};

/// Threads of this process (entries of /proc/self/task).
inline int ThreadCount()
{
    int count = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks))
            count += entry->d_name[0] != '.';
        ::closedir(tasks);
    }
    return count;
}

/**
    A profile folder of its own with HOST.IOTimeout 10 minutes (longer than any test waits: a wait
    that only a read's time-out would end fails the test), a whole request due within 2 s and at most
    8 connections served at once (the configuration is read once per process, so every test of the
    process has these), the log in it, the recording reporter
    registered and every handler registered through Handle removed again at the end.
*/
class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg", "[HOST]\nIOTimeout=600\nRequestDeadline=2\nMaxConnections=8\n");
        VyLogger::GetInstance().SetFolder(LogFolder());
        VyLogger::GetInstance().SetName("listener");
        logOffset_ = AllLogText().size();
        ZelErrorReporter::Register(&reporter_);
        // A sanitizer's runtime may start a helper thread with the first thread of the process;
        // let it do so before counting.
        std::thread([] {}).join();
        baselineThreads_ = ThreadCount();
    }

    void TearDown() override
    {
        for (const long type : handled_)
            KelMiniRequestHandlers::GetInstance().Unregister(type);
        ZelErrorReporter::Register(nullptr);
    }

    void Handle(long requestType, KelMiniRequestHandlers::Handler handler)
    {
        KelMiniRequestHandlers::GetInstance().Register(requestType, std::move(handler));
        handled_.push_back(requestType);
    }

    /// AreYouReady answers ready and counts its calls.
    void HandleReady(std::atomic<int>& calls)
    {
        Handle(SOAP_TYPE_mkel__AreYouReady_Request,
               [&calls](mkel__Command_Request&, mkel__Command_Response& answer, std::stop_token) {
                   ++calls;
                   static_cast<mkel__AreYouReady_Response&>(answer).m_bReady = true;
               });
    }

    /// A listener on "localhost" at a port the system chooses, started.
    std::unique_ptr<KelMiniSSvrImpl> StartListener()
    {
        auto listener = std::make_unique<KelMiniSSvrImpl>("localhost", 0, 100);
        EXPECT_TRUE(listener->Start()) << listener->GetErrorText().size();
        return listener;
    }

    static std::string Endpoint(const KelMiniSSvrImpl& listener)
    {
        return "http://127.0.0.1:" + std::to_string(listener.GetBoundPort());
    }

    /// A proxy whose calls give up after 10 s.
    static std::unique_ptr<KelMiniSSvrProxy> MakeProxy(soap_mode mode = SOAP_IO_DEFAULT)
    {
        auto proxy = std::make_unique<KelMiniSSvrProxy>(mode);
        proxy->connect_timeout = 10;
        proxy->send_timeout = 10;
        proxy->recv_timeout = 10;
        proxy->socket_flags = MSG_NOSIGNAL;
        return proxy;
    }

    /// The log lines written since the test began.
    std::string LogText() const { return AllLogText().substr(logOffset_); }

    TestTemporaryHome home_;
    RecordingReporter reporter_;
    int baselineThreads_ = 0;

private:
    // The logger opens its file once per process, so every test of the process logs into one
    // folder, removed at exit.
    static std::filesystem::path LogFolder()
    {
        static const TestTemporaryHome folder;
        return folder.Path();
    }

    static std::string AllLogText()
    {
        std::vector<std::filesystem::path> files;
        std::error_code ignored;
        for (const auto& file : std::filesystem::directory_iterator(LogFolder(), ignored))
            files.push_back(file.path());
        std::sort(files.begin(), files.end());
        std::string text;
        for (const auto& file : files)
            text += TestTemporaryHome::ReadFile(file);
        return text;
    }

    std::vector<long> handled_;
    std::size_t logOffset_ = 0;
};

} // namespace listener_test
