// The start-up's server steps on the road: in interactive mode the schema catalogue, the auto-load
// libraries and one read-only check-out of them; standalone and in engine mode none of them.

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "testing/road/SimUiRoad.h"

namespace startup_libraries_road_test
{
using namespace std::chrono_literals;

// The host is started once per mode against a fresh road, and the commands that reached the
// simulated server are compared. In each pass the mode and the library answer are set before the
// start, and the server's journal is read after the host has exited, so it can no longer grow.
// Interactive mode must send the three commands in order; the other two modes must send none of
// them.
constexpr auto kDeadline = kEventDeadline;
constexpr int kGetSchemasTrans = 319;
constexpr int kGetAutoloadLibrary = 289;
constexpr int kCheckoutLibraries = 160;

enum class Mode
{
    Interactive,
    Standalone,
    Engine
};

TEST(StartupLibrariesRoadTest, InteractiveStartUpLoadsTheCatalogueAndChecksTheAutoloadLibrariesOutOnce)
{
    std::signal(SIGPIPE, SIG_IGN);
    const struct {
        const char* what;
        Mode mode;
    } rows[] = {{"interactive", Mode::Interactive}, {"standalone", Mode::Standalone}, {"engine", Mode::Engine}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SimUiRoadOptions options;
        options.hostProgram = ZEL_HOST_PROGRAM;
        options.modelPlugIn = ZEL_MODEL_PLUGIN_FILE;
        options.uiPlugIn = ZEL_PLUGIN_FILE;
        options.engineMode = row.mode == Mode::Engine;
        std::optional<SimUiRoad> road;
        road.emplace(options);
        // Standalone has no option of its own: it results from the local client service answering
        // with a fault, which must be set before the host starts.
        if (row.mode == Mode::Standalone)
            road->LocalClient().SetMode(SimLocalClientService::Mode::Fault);
        // The list is unsorted and names 9 twice, to show what the check-out makes of it.
        road->Server().SetAnswer(kGetAutoloadLibrary,
                                 SimAnswer::Data({SimValue::Array({SimValue::Int(9), SimValue::Int(3), SimValue::Int(9)})}));
        ASSERT_TRUE(road->Start()) << road->ErrorText();
        ASSERT_TRUE(road->WaitForJournal("loop: running", kDeadline)) << road->Report();
        ASSERT_EQ(road->Terminate(kDeadline), 0) << road->HostStderr();

        std::vector<int> codes;
        std::vector<SimRequest> checkouts;
        for (const SimRequest& request : road->Server().Journal().Requests()) {
            // Other start-up commands are skipped, so codes holds just these three kinds in order
            // of arrival. A repeated command would lengthen the list and fail the comparison.
            if (request.commandType == kGetSchemasTrans || request.commandType == kGetAutoloadLibrary ||
                request.commandType == kCheckoutLibraries)
                codes.push_back(request.commandType);
            if (request.commandType == kCheckoutLibraries)
                checkouts.push_back(request);
        }
        if (row.mode != Mode::Interactive) {
            EXPECT_TRUE(codes.empty());
            continue;
        }
        EXPECT_EQ(codes, (std::vector<int>{kGetSchemasTrans, kGetAutoloadLibrary, kCheckoutLibraries}));
        ASSERT_EQ(checkouts.size(), 1u);
        ASSERT_TRUE(checkouts[0].params.has_value());
        std::vector<long long> ids;
        for (const SimValue& id : checkouts[0].params->items.at(0).items)
            ids.push_back(id.number);
        // From 9, 3, 9 the check-out asks for 3 and 9: the duplicate is dropped and the ids are in
        // ascending order.
        EXPECT_EQ(ids, (std::vector<long long>{3, 9}));
        EXPECT_EQ(checkouts[0].params->items.at(1).number, 1) << "read-only";
    }
}
} // namespace startup_libraries_road_test
