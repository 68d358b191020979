// The plug-in's error string service, as the host finds and asks it.

#include "host/base/HostConstants.h"
#include "host/commands/ErrorUtils.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "host/services/IErrorStringService.h"
#include "host/services/ServiceRegistry.h"
#include "host/testing/TestHost.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelPluginResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Loads a plug-in that has only the error-string provider into a test host and checks its answers
// by two routes: straight through the service interface, and through the alert the host shows for
// a global error code. Load comes first in each test, then QueryService finds the provider through
// the host's registry. Both tests use this one code: absent from the table it gives an empty
// string, listed there it gives its key.
constexpr hs::ErrorCode kStringServiceTestCode{0x186201};

// The plug-in's error-string provider alone, under the plug-in's own ID, with the error-string table
// the test gives.
class VyKelStringServiceTest : public ::testing::Test
{
protected:
    void Load(std::vector<hs::ErrorStringEntry> table, std::vector<hs::StringTableEntry> strings)
    {
        resources_.id = kZelPluginID;
        resources_.name = "string-service-test";
        // Only the provider's boss is copied from the real resources, so its shipped definition is
        // tested while the tables stay in the test's hands.
        for (const auto& boss : ZelPluginResources().bosses)
            if (boss.id == kZelErrorStringServiceBoss)
                resources_.bosses.push_back(boss);
        resources_.serviceProviders = {{kZelErrorStringServiceBoss}};
        resources_.errorStrings = std::move(table);
        resources_.strings = std::move(strings);
        ASSERT_TRUE(host_.LoadPlugIn(&plugin_));
    }

    hs::InterfacePtr<hs::IErrorStringService> QueryService()
    {
        // The first provider that offers the interface wins; with none the result is an empty
        // pointer, so callers assert on it before use.
        for (hs::IPMUnknown* provider : host_->GetServices().FindProviders(hs::kErrorStringService))
            if (hs::InterfacePtr<hs::IErrorStringService> service(provider, hs::IID_IERRORSTRINGSERVICE); service)
                return service;
        return {};
    }

    // Destruction runs in reverse order: the host goes before the plug-in it loaded, and the
    // plug-in before the resources it points to.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_{&resources_};
    hs::TestHost host_;
};

TEST_F(VyKelStringServiceTest, ThePlugInsTableIsEmptySoTheHostShowsItsGenericText)
{
    EXPECT_TRUE(ZelPluginResources().errorStrings.empty());
    Load({}, {});
    const hs::InterfacePtr<hs::IErrorStringService> service = QueryService();
    ASSERT_TRUE(service) << "the host finds the plug-in's error-string provider";
    EXPECT_TRUE(service->GetErrorString(kStringServiceTestCode).IsEmpty());

    // The alert is read after the main loop has dispatched. 0x186201 is 1597953 in decimal, so the
    // text is: error 1597953 "Error 1597953".
    hs::ErrorUtils::PMSetGlobalErrorCode(kStringServiceTestCode);
    host_->GetMainLoop().RunDispatch();
    EXPECT_EQ(host_.GetJournal().Texts("alert"),
              std::vector<std::string>{"error " + std::to_string(kStringServiceTestCode) + " \"Error " +
                                       std::to_string(kStringServiceTestCode) + "\""});
}

TEST_F(VyKelStringServiceTest, ACodeListedInThePlugInsTableAnswersItsKey)
{
    Load({{kStringServiceTestCode, "0x186200kTestError"}}, {{"0x186200kTestError", "A test error"}});
    const hs::InterfacePtr<hs::IErrorStringService> service = QueryService();
    ASSERT_TRUE(service);
    // The answer is the key, not the text that the string table holds for it.
    EXPECT_EQ(service->GetErrorString(kStringServiceTestCode), hs::PMString("0x186200kTestError"));
    EXPECT_TRUE(service->GetErrorString(hs::ErrorCode(0x186202)).IsEmpty());
}

} // namespace
