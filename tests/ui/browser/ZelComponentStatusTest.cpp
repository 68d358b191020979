// Status keys over component trees, and the display-status manager against the simulated server.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "ui/browser/ZelComponentStatus.h"
#include "ui/browser/ZelDisplayStatusManager.h"

namespace component_status_test {

// A component that keeps a text as its state and records every restore.
class StatusComponent final : public juce::Component, public ZelComponentStatus
{
public:
    // ZelComponentStatus receives the component whose ID and parents make up the key.
    // juce::Component is the first base, so it is already constructed when the pointer is passed
    // on.
    explicit StatusComponent(const juce::String& id) : ZelComponentStatus(this) { setComponentID(id); }

    // The counter lets a test prove that a manager did not even ask for the text.
    std::wstring SaveStatus() override
    {
        ++saves;
        return state;
    }
    void RestoreStatus(const std::wstring& text) override { restored.push_back(text); }

    std::wstring state = L"<LAYOUT width=\"3\"/>";
    int saves = 0;
    std::vector<std::wstring> restored;
};

TEST(ZelComponentStatus, TheKeyJoinsTheNonEmptyIdsFromTheTopDown)
{
    juce::Component top;
    top.setComponentID("A");
    juce::Component middle;
    middle.setComponentID("B");
    juce::Component unnamed;
    top.addAndMakeVisible(middle);
    middle.addAndMakeVisible(unnamed);

    StatusComponent leaf("C");
    unnamed.addAndMakeVisible(leaf);
    // Going up from "C", the unnamed parent is skipped together with its separator, then "B" and
    // "A" follow, which gives "A/B/C".
    EXPECT_EQ(leaf.GetStatusKey(), L"A/B/C") << "the parent without an ID adds nothing";

    StatusComponent noId("");
    middle.addAndMakeVisible(noId);
    // The component's own ID is treated differently from those of its parents: when it is empty
    // the separator stays, so the key ends in a slash.
    EXPECT_EQ(noId.GetStatusKey(), L"A/B/");

    StatusComponent alone("solo");
    // Without a parent the key is the bare ID, with no leading slash.
    EXPECT_EQ(alone.GetStatusKey(), L"solo");

    // Two components with the same IDs under the same ancestors share one key.
    StatusComponent twin("C");
    unnamed.addAndMakeVisible(twin);
    // The key alone cannot tell such twins apart, so IDs must differ among siblings that need
    // separate states.
    EXPECT_EQ(twin.GetStatusKey(), leaf.GetStatusKey());
}

TEST(ZelDisplayStatusManager, RegisteringIsBookkeepingWithoutDuplicates)
{
    ZelDisplayStatusManager manager;
    StatusComponent status("S");
    manager.Register(&status);
    manager.Register(&status);
    EXPECT_TRUE(manager.IsRegistered(&status));
    // One Unregister undoes both Register calls, so registrations are not counted. Repeating it,
    // or registering null, has no effect.
    manager.Unregister(&status);
    EXPECT_FALSE(manager.IsRegistered(&status));
    manager.Unregister(&status);
    manager.Register(nullptr);
    EXPECT_FALSE(manager.IsRegistered(nullptr));
}

class DisplayStatusServerTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
    }

    // Picks out the ExecCommand requests with the given code, so other traffic in the journal does
    // not disturb the counts.
    std::vector<SimRequest> Requests(int code)
    {
        std::vector<SimRequest> found;
        for (SimRequest& request : server_.Journal().Requests())
            if (request.operation == "ExecCommand" && request.commandType == code)
                found.push_back(std::move(request));
        return found;
    }

    // The codes for reading and writing a preference. They key the scripted answers as well as the
    // search in the journal.
    static constexpr int kGetPreference = 95;
    static constexpr int kSetPreference = 96;
};

TEST_F(DisplayStatusServerTest, ADisabledManagerSendsNothingAndCallsNothing)
{
    ZelDisplayStatusManager manager;
    // Disabling comes before both calls; each must then return without touching the component or
    // the server.
    manager.SetDisabled(1);
    StatusComponent status("S");
    manager.LoadStatus(status);
    manager.SaveStatus(status);
    EXPECT_TRUE(status.restored.empty());
    EXPECT_EQ(status.saves, 0);
    // Looks at the whole journal and not at one code, so a request of another sort would also fail
    // the test.
    EXPECT_TRUE(server_.Journal().Requests().empty());
}

TEST_F(DisplayStatusServerTest, LoadingWithNothingStoredRestoresAnEmptyText)
{
    // A successful answer with no rows. It still leads to one RestoreStatus call with an empty
    // text, so components must accept that; a failed call, by contrast, restores nothing.
    server_.SetAnswer(kGetPreference, SimAnswer::Data({SimValue::Array({})}));
    ZelDisplayStatusManager manager;
    StatusComponent status("S");
    manager.LoadStatus(status);
    EXPECT_EQ(status.restored, std::vector<std::wstring>{L""});

    const std::vector<SimRequest> requests = Requests(kGetPreference);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].params.has_value());
    // In the read request the record is the first entry of the second parameter, with the type 39
    // at 0 and the key at 3. A stored preference has its key at 11 instead.
    const SimValue& record = requests[0].params->items.at(1).items.at(0);
    EXPECT_EQ(record.items.at(0), SimValue::Int(39));
    EXPECT_EQ(record.items.at(3), SimValue::String(L"S"));
}

TEST_F(DisplayStatusServerTest, LoadingGivesTheStoredValueAndAFailedCallRestoresNothing)
{
    // The answer row of a preference: id at 0, value at 6, the qualifiers at 9 and 10, the key at 11.
    std::vector<SimValue> row(12, SimValue::Empty());
    row[0] = SimValue::Int(39);
    row[6] = SimValue::String(L"<LAYOUT width=\"9\"/>");
    row[9] = SimValue::Int(0);
    row[10] = SimValue::Int(0);
    // Equal to the key that the component below builds from its parent "Top" and its own ID "S".
    row[11] = SimValue::String(L"Top/S");
    // The inner array is one preference and the outer one is the list of rows.
    server_.SetAnswer(kGetPreference, SimAnswer::Data({SimValue::Array({SimValue::Array(row)})}));
    juce::Component top;
    top.setComponentID("Top");
    StatusComponent status("S");
    top.addAndMakeVisible(status);
    ZelDisplayStatusManager manager;
    manager.LoadStatus(status);
    EXPECT_EQ(status.restored, std::vector<std::wstring>{L"<LAYOUT width=\"9\"/>"});

    server_.SetAnswer(kGetPreference, SimAnswer::Error(12, L"no preferences"));
    manager.LoadStatus(status);
    // Still the one entry from the first load: the failed call must not overwrite a layout with an
    // empty text.
    EXPECT_EQ(status.restored.size(), 1u);
    EXPECT_FALSE(reporter_.Reports().empty()) << "the server call reported the failure";
}

TEST_F(DisplayStatusServerTest, SavingSendsTypeKeyAndText)
{
    // The refusal does not matter to the checks, which look only at the request that was sent.
    server_.SetAnswer(kSetPreference, SimAnswer::Error(12, L"refused"));
    ZelDisplayStatusManager manager;
    StatusComponent status("S");
    manager.SaveStatus(status);
    const std::vector<SimRequest> requests = Requests(kSetPreference);
    ASSERT_EQ(requests.size(), 1u);
    // When saving, the preference is the first entry of the first parameter. Type, value and key
    // sit at 0, 6 and 11, the same places as in the answer row used for loading.
    const SimValue& preference = requests[0].params->items.at(0).items.at(0);
    EXPECT_EQ(preference.items.at(0), SimValue::Int(39));
    EXPECT_EQ(preference.items.at(6), SimValue::String(status.state));
    EXPECT_EQ(preference.items.at(11), SimValue::String(L"S"));
}

} // namespace component_status_test
