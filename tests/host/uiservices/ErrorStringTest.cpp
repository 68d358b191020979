// The error show at the end of a dispatch for codes of the user-interface plug-in's range: the
// plug-in's error-string service (built on the host's base with its ID prefix and table 650)
// gives the text of the codes its table lists; any other code shows "Error {code}".

#include "host/commands/ErrorUtils.h"
#include "host/framework/CErrorStringService.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

namespace uiservicestest {
namespace {

using namespace hs;

constexpr PluginID kUIPlugInPrefix{0x186200};
constexpr ClassID kUIStringServiceClass{0x186280};
constexpr ImplementationID kUIStringServiceImpl{0x7E2821};
constexpr ErrorCode kServerDown{0x186201};

class UIStringService final : public CErrorStringService {
public:
  // The prefix and the table number are all this service adds; looking up a code and its text is
  // left to the base.
  explicit UIStringService(IPMUnknown* boss) : CErrorStringService(boss, kUIPlugInPrefix, 650) {}
};
HS_REGISTER_IMPLEMENTATION(UIStringService, kUIStringServiceImpl);

struct ErrorCase {
  const char* name;
  ErrorCode code;
  std::string shown;
};

// Runs the test once per code, each time with a new host and plug-in.
class UIErrorStrings : public ::testing::TestWithParam<ErrorCase> {
protected:
  // The plug-in keeps to the address of resources_, which is declared first and so exists already.
  // The body must fill it before LoadPlugIn.
  UIErrorStrings() : plugin_(&resources_) {
    resources_.id = kUIPlugInPrefix;
    resources_.name = "ui-range";
    // One boss carries both the provider, with the host's implementation, and the string service
    // it provides.
    resources_.bosses = {{kUIStringServiceClass,
                          {{IID_IK2SERVICEPROVIDER, kErrorStringProviderImpl}, {IID_IERRORSTRINGSERVICE, kUIStringServiceImpl}}}};
    resources_.serviceProviders = {{kUIStringServiceClass}};
    resources_.strings = {{"0x186200kKelErrServerDown", "The content server cannot be reached"}};
    // The text is found in two steps: code 0x186201 leads to this key, and the key to the text in
    // the strings above.
    resources_.errorStrings = {{kServerDown, "0x186200kKelErrServerDown"}};
    EXPECT_TRUE(host_.LoadPlugIn(&plugin_));
  }
  // Runs before the members are destroyed, so the host shuts down while the plug-in and its
  // resources still exist.
  ~UIErrorStrings() override { host_->ShutDown(); }

  PlugInResources resources_;
  PlugIn plugin_;
  TestHost host_;
};

TEST_P(UIErrorStrings, APendingErrorShowsItsTextAtTheEndOfTheDispatch) {
  // Only sets the pending code; the alert waits for the end of the dispatch.
  ErrorUtils::PMSetGlobalErrorCode(GetParam().code);
  EXPECT_TRUE(host_.GetJournal().Texts("alert").empty()) << "nothing shows before the dispatch ends";
  host_->GetMainLoop().RunDispatch();
  EXPECT_EQ(host_.GetJournal().Texts("alert"),
            std::vector<std::string>{"error " + std::to_string(GetParam().code) + " \"" + GetParam().shown + "\""});
  // A second dispatch without a new error must leave the count at one.
  host_->GetMainLoop().RunDispatch();
  EXPECT_EQ(host_.GetJournal().Texts("alert").size(), 1u) << "shown once";
}

// An unlisted code shows its decimal value both as number and as text: 0x186202 gives error
// 1597954 "Error 1597954", inside the plug-in's range as well as outside it.
INSTANTIATE_TEST_SUITE_P(
    Codes, UIErrorStrings,
    ::testing::Values(ErrorCase{"listed", kServerDown, "The content server cannot be reached"},
                      ErrorCase{"unlisted_in_range", ErrorCode(0x186202), "Error " + std::to_string(0x186202)},
                      ErrorCase{"other_range", ErrorCode(0x7E2899), "Error " + std::to_string(0x7E2899)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uiservicestest
