// The model's shut-down clears the session content cache, whether or not a login came first, while
// the session workspace still stands.

#include "InDesignModel/ContentManager/ContentManagerTestSupport.h"
#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "testing/FreeLoopbackPort.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "WorkspaceFake.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/objects/ObjectModel.h"
#include "host/services/IStartupShutdownService.h"
#include "testing/SimLocalClientService.h"

#include <string>

namespace shutdown_clear_test {

using namespace content_manager_test;

// The parameter says whether a refused login comes first. With false, Startup is not called at
// all, and Shutdown has to clear the contents on a service that never started.
class ShutDownClearsContents : public ContentManagerTest, public ::testing::WithParamInterface<bool>
{
protected:
    // Creates a new service object on each call, so a test keeps the returned pointer and calls
    // Startup and Shutdown on the same one.
    hs::InterfacePtr<hs::IStartupShutdownService> Service()
    {
        return hs::InterfacePtr<hs::IStartupShutdownService>(
            hs::CreateObject2<hs::IStartupShutdownService>(kZelMStartupShutdownBoss));
    }

    // The service; with a refused login, started against a server that refuses the user.
    hs::InterfacePtr<hs::IStartupShutdownService> ServiceAfterLogin(bool refusedLogin)
    {
        // Both peers' ports go into the configuration, so the local service has to be started
        // before the file is written, and the file has to be there before Startup runs.
        if (refusedLogin) {
            // The local client service names the user; the server refuses the login.
            EXPECT_TRUE(local_.Start(true)) << local_.ErrorText();
            local_.SetAnswer({41, 7, L"ana", 1});
            server_.SetLoginError(23, L"user not allowed");
            server_call_test::HostSettings settings;
            settings.port = server_.Port();
            // These lines end the section being written and open the engine's own, so a setting
            // added after them would land in the wrong section.
            settings.moreHostLines = "LocalPort2=" + std::to_string(local_.Port()) +
                                     "\n[ZelENGINE]\nHost=127.0.0.1\nPort=" + std::to_string(FreeLoopbackPort()) + "\n";
            server_call_test::WriteClientConfig(home_.Path(), settings);
        }
        hs::InterfacePtr<hs::IStartupShutdownService> service = Service();
        if (refusedLogin && service) {
            service->Startup();
            // Without this check a Startup that never reached the server would turn this row into
            // a copy of the other one unnoticed.
            EXPECT_EQ(server_.Journal().CountForCode(58), 1) << "the login was tried";
            // Set by hand after the refusal, so that Shutdown meets a filled login name in this
            // row.
            loginData_->SetLoginName(L"ana");
        }
        return service;
    }

    SimLocalClientService local_;
};

TEST_P(ShutDownClearsContents, TheCacheReleasesItsContents)
{
    hs::InterfacePtr<hs::IStartupShutdownService> service = ServiceAfterLogin(GetParam());
    ASSERT_TRUE(service);
    // The test owns one reference to the content and gives it back with the Release at the end.
    KelXMLContent* content = manager_->GetContent(6, 10, true, false);
    ASSERT_NE(content, nullptr);
    // Gives the pending list an entry, so that finding it empty after the shut-down means
    // something.
    manager_->QueueContentFileState2(6, 10, L"p.jpg");
    // Two references: the test's and the cache's. Shutdown must drop just the cache's, and the
    // test's own keeps the object alive so that its count can still be read afterwards.
    ASSERT_EQ(content->GetRefCount(), 2);

    service->Shutdown();
    EXPECT_EQ(content->GetRefCount(), 1) << "the cache's reference is gone";
    EXPECT_TRUE(manager_->GetPendingFiles().empty());
    content->Release();
}

TEST_P(ShutDownClearsContents, TheTextUpdateManagerReleasesItsSavedTag)
{
    hs::InterfacePtr<hs::IStartupShutdownService> service = ServiceAfterLogin(GetParam());
    ASSERT_TRUE(service);
    const hs::InterfacePtr<IZelTagUtils> tagUtils = host_.Query<IZelTagUtils>();
    ASSERT_TRUE(tagUtils);
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(tagUtils->CreateTagAttribute(L"Title", 3, 6, 9));
    ASSERT_TRUE(tag);
    // Taken before SaveTag as the baseline. Comparing with it, not with a fixed number, leaves out
    // whatever references creating the tag attribute left behind.
    const int references = CountReferences(tag.get());
    VyKelTextUpdateManager::GetInstance().SaveTag(tag.get(), hs::UIDRef(), 4);

    service->Shutdown();
    EXPECT_EQ(CountReferences(tag.get()), references);
    hs::UIDRef story;
    // Starts at -1 so that the 0 expected below shows GetSavedTag wrote the position even though
    // it found no tag.
    hs::int32 position = -1;
    EXPECT_EQ(VyKelTextUpdateManager::GetInstance().GetSavedTag(story, position), nullptr);
    EXPECT_EQ(position, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ShutDownClearsContents, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "AfterARefusedLogin" : "WithoutStartUp"); });

} // namespace shutdown_clear_test
