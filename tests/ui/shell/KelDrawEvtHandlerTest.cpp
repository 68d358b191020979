// The plug-in's drawing into layout views: its messages, the red frame of checked-out pages and the
// annotation layer of spreads, on screen only.

#include "ui/shell/KelDrawEvtHandler.h"
#include "ui/shell/ZelPluginIDs.h"

#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "WorkspaceFake.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotSelectShape.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/VyZiPageData.h"
#include "host/base/HostConstants.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/DrawEvents.h"
#include "host/drawing/RecordingPort.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/PlugIn.h"
#include "host/layout/IGeometry.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/services/IK2ServiceProvider.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "testing/model/FakeVyKelPreferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace draw_handler_test
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The handler's class as in the plug-in's resources.
class DrawHandlerPlugIn
{
public:
    // plugin_ takes the address of resources_, so resources_ has to be declared first and has to
    // live as long as plugin_. The tables are filled in the body, after plugin_ already points at
    // them, and must be complete before Get() is handed to the host.
    DrawHandlerPlugIn() : plugin_(&resources_)
    {
        resources_.id = hs::PluginID(0x7F107E10);
        resources_.name = "draw-handler-test";
        // One class carries both interfaces, so the service provider can be queried from the
        // handler and the other way round. The provider test relies on this.
        resources_.bosses = {{kKelDrawEvtHandlerBoss,
                              {{hs::IID_IK2SERVICEPROVIDER, kKelDrawEHSrvcImpl},
                               {hs::IID_IDRAWEVENTHANDLER, kKelDrawEvtHandlerImpl}}}};
        // Lists the class as a service, which is how the handler takes part in hs::DrawView. Those
        // tests never pass handler_ to the host.
        resources_.serviceProviders = {{kKelDrawEvtHandlerBoss}};
    }
    hs::IPlugIn* Get() { return &plugin_; }

private:
    hs::PlugInResources resources_;
    hs::PlugIn plugin_;
};

// Every spread's annotation layer, kept with the spread object.
class TestAnnotDataPersist final : public hs::CPMUnknown<IVyAnnotDataPersist>
{
public:
    // The layer gets a pointer to the object that contains it, so neither outlives the other. The
    // object is still under construction at that point.
    explicit TestAnnotDataPersist(hs::IPMUnknown* boss) : CPMUnknown(boss), layer_(this) {}
    // The pointer leads into this object and stays usable only while the object lives. Callers
    // must not delete it.
    VyAnnotLayer* GetAnnotLayer() override { return &layer_; }
    // Nothing is saved in these tests, so marking and streaming do nothing and the layer exists in
    // memory only.
    void MarkDirty() override {}
    void ReadWrite(hs::IPMStream*, hs::ImplementationID) override {}

private:
    VyAnnotLayer layer_;
};

// Records the dispatcher calls in order.
class RecordingDispatcher final : public hs::IDrawEventDispatcher
{
public:
    void RegisterHandler(hs::DrawMessageID message, hs::IDrawEventHandler* handler, hs::int32 priority) override
    {
        // Message 10500 at priority 1 becomes "3 10500 1". The handler is kept beside the text so
        // that a test can compare it by address.
        calls.push_back({"3 " + std::to_string(message.Get()) + " " + std::to_string(priority), handler});
    }
    void UnRegisterHandler(hs::DrawMessageID message, hs::IDrawEventHandler* handler) override
    {
        // Removal carries no priority, so the entry is shorter, such as "4 10500".
        calls.push_back({"4 " + std::to_string(message.Get()), handler});
    }
    std::vector<std::pair<std::string, hs::IDrawEventHandler*>> calls;
};

// Lets a test set the target's printing answer independently of the print bit in the event flags,
// since either one can suppress the drawing.
class FixedTarget final : public hs::IDrawTarget
{
public:
    explicit FixedTarget(bool printing) : printing_(printing) {}
    hs::bool16 IsPrinting() const override { return printing_ ? hs::kTrue : hs::kFalse; }

private:
    bool printing_;
};

// Formats a coordinate the way the port's recorded calls are compared, as text. %g drops trailing
// zeros, so 110.0 gives "110" and 609.5 stays "609.5". It keeps six significant digits, which
// bounds the length well below the buffer's 32 characters.
std::string PortFigure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A one-page spread whose page holds EI 5, checked out unless the test says otherwise; both view
// preferences on.
class DrawHandlerTest : public ::testing::Test
{
protected:
    // The plug-in is loaded first because creating kKelDrawEvtHandlerBoss at the end needs its
    // class. The document comes before the page's EI id and its state, which are written to it.
    void SetUp() override
    {
        ASSERT_TRUE(host_.LoadPlugIn(plugin_.Get()));
        InstallTestBlobs();
        ASSERT_NE(nullptr, InstallWorkspaceFake<FakeModelUtils>());
        // The pointer is kept so that a test can change the answers after set-up. The handler then
        // sees the new values on its next call.
        preferences_ = InstallWorkspaceFake<FakeVyKelPreferences>();
        ASSERT_NE(preferences_, nullptr);
        preferences_->getShowRedPageAnswer = true;
        preferences_->getShowAnnotLayerAnswer = true;
        doc_ = std::make_unique<hs::DocBuilder>();
        spread_ = doc_->AddSpread(1);
        page_ = doc_->GetPagesOf(spread_).at(0);
        // This id ties the page to the state that CheckOut writes. Both must use 5, or the page
        // would not count as checked out.
        VyZiPageData(KelPage(PageRef())).SetEiId(5);
        CheckOut(true);
        // A handler of the test's own, for calling it directly through Handle and the registration
        // methods.
        handler_.reset(hs::CreateObject2<hs::IDrawEventHandler>(kKelDrawEvtHandlerBoss));
        ASSERT_TRUE(handler_);
    }

    // The handler and the document are host objects, so they are released while the host is still
    // running.
    void TearDown() override
    {
        handler_.reset();
        doc_.reset();
        host_->ShutDown();
    }

    hs::UIDRef PageRef() const { return hs::UIDRef(doc_->GetDataBase(), page_); }
    void CheckOut(bool checkedOut) { KelDocument(doc_->GetDocument()).SetEiInfo(5, 0, 40, checkedOut, false); }

    // The frame the page gets: its bounds inset by 2.5.
    std::vector<std::string> ExpectedFrame() const
    {
        const hs::InterfacePtr<hs::IGeometry> geometry(PageRef(), hs::IID_IGEOMETRY);
        // The inset is half the line width of 5. A stroke is centred on its path, so its outer
        // edge lands exactly on the page bounds. For bounds 0 0 612 792 the rectangle is 2.5 2.5
        // 609.5 789.5.
        const hs::PMRect bounds = geometry->GetPathBoundingBox();
        return {"11 save", "30 rgb 1 0 0", "17 line width 5",
                "59 stroke rect " + PortFigure(bounds.Left() + 2.5) + " " + PortFigure(bounds.Top() + 2.5) + " " +
                    PortFigure(bounds.Right() - 2.5) + " " + PortFigure(bounds.Bottom() - 2.5),
                "12 restore"};
    }

    // Sends one message straight to handler_ and returns what it drew. Port, target and event data
    // are new for each call and end with it, so no calls carry over from an earlier message.
    // Without graphics the handler cannot reach the port, and the result is empty.
    std::vector<std::string> Handle(int message, const hs::UIDRef& object, hs::uint32 flags, bool withGraphics,
                                    bool printing)
    {
        hs::RecordingPort port;
        FixedTarget target(printing);
        hs::GraphicsData graphics{&port, &target};
        hs::DrawEventData data{object, flags, withGraphics ? &graphics : nullptr};
        // The handler must answer false to whatever message a test sends, whether it drew or not.
        EXPECT_FALSE(handler_->HandleDrawEvent(hs::DrawMessageID(message), &data));
        return port.Calls();
    }

    // Declared before host_ and therefore destroyed after it, because the host was given a pointer
    // to this plug-in.
    DrawHandlerPlugIn plugin_;
    hs::TestHost host_;
    FakeVyKelPreferences* preferences_ = nullptr;
    std::unique_ptr<hs::DocBuilder> doc_;
    hs::UID spread_ = hs::kInvalidUID;
    hs::UID page_ = hs::kInvalidUID;
    hs::InterfacePtr<hs::IDrawEventHandler> handler_;
};

TEST_F(DrawHandlerTest, RegistersTheTwentyOneMessagesInTableOrderAndRemovesThem)
{
    RecordingDispatcher dispatcher;
    handler_->RegisterMessages(&dispatcher);
    handler_->UnRegisterMessages(&dispatcher);
    // The ids run from 10500 to 10514 and from 10518 to 10523, 15 and 6 messages. The gap between
    // them is part of the expected table.
    const std::vector<int> ids{10500, 10501, 10502, 10503, 10504, 10505, 10506, 10507, 10508, 10509, 10510,
                               10511, 10512, 10513, 10514, 10518, 10519, 10520, 10521, 10522, 10523};
    std::vector<std::string> expected;
    for (int id : ids)
        expected.push_back("3 " + std::to_string(id) + " 1");
    for (int id : ids)
        expected.push_back("4 " + std::to_string(id));
    std::vector<std::string> calls;
    for (const auto& [call, handler] : dispatcher.calls) {
        calls.push_back(call);
        EXPECT_EQ(handler, handler_.get());
    }
    EXPECT_THAT(calls, ElementsAreArray(expected));
    // The cast holds because the class in DrawHandlerPlugIn implements this interface with
    // KelDrawEvtHandler.
    const auto& messages = static_cast<KelDrawEvtHandler*>(handler_.get())->GetMessages();
    ASSERT_EQ(messages.size(), 21u);
    EXPECT_EQ(messages[11].first, 10511);
    EXPECT_EQ(messages[11].second.GetUTF8String(), "kEndPageMessage");
    // Index 14 is 10514, so index 15 is the first entry after the gap, 10518.
    EXPECT_EQ(messages[15].second.GetUTF8String(), "kDrawShapeMessage");
}

TEST_F(DrawHandlerTest, TheProviderAnnouncesTheDrawEventHandlerService)
{
    const hs::InterfacePtr<hs::IK2ServiceProvider> provider(handler_.get(), hs::IID_IK2SERVICEPROVIDER);
    ASSERT_TRUE(provider);
    hs::PMString name;
    provider->GetName(&name);
    EXPECT_EQ(name.GetUTF8String(), "KelDrawEHSrvc");
    EXPECT_EQ(provider->GetServiceID(), hs::ServiceID(0x1602));
    EXPECT_FALSE(provider->IsDefaultServiceProvider());
    EXPECT_EQ(provider->GetInstantiationPolicy(), 0);
}

TEST_F(DrawHandlerTest, ACheckedOutPageGetsItsRedFrameInTheViewsDrawing)
{
    // The annotation preference is on, but this test gives the spread no annotation layer. The
    // exact match shows that the handler then draws the frame and nothing else.
    const std::vector<std::string> calls = hs::DrawView(doc_->GetDocument(), spread_, hs::DrawMode::kScreen);
    EXPECT_THAT(calls, ElementsAreArray(ExpectedFrame()));
}

// Each row changes one condition of the checked-out page's frame.
struct FrameCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int message;
    hs::uint32 flags;
    bool withGraphics;
    bool printing;
    bool checkedOut;
    bool showRedPage;
    // True expects the complete frame, false expects no port call at all, not even a save and
    // restore.
    bool framed;
};

class DrawHandlerFrameTest : public DrawHandlerTest, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(DrawHandlerFrameTest, FramesOnlyCheckedOutPagesOnScreen)
{
    const FrameCase& row = GetParam();
    // Overwrites the checked-out state from SetUp for the same EI.
    CheckOut(row.checkedOut);
    preferences_->getShowRedPageAnswer = row.showRedPage;
    const std::vector<std::string> calls = Handle(row.message, PageRef(), row.flags, row.withGraphics, row.printing);
    if (row.framed)
        EXPECT_THAT(calls, ElementsAreArray(ExpectedFrame()));
    else
        EXPECT_THAT(calls, ElementsAre());
}

// Every row differs from "Screen" in one field. Flag 0x200 suppresses the frame while 0x1000 does
// not, and a printing target suppresses it even with flags 0. Of the page messages tried, only
// 10511 draws it.
INSTANTIATE_TEST_SUITE_P(
    Conditions, DrawHandlerFrameTest,
    ::testing::Values(FrameCase{"Screen", 10511, 0, true, false, true, true, true},
                      FrameCase{"OtherBitsOfTheFlags", 10511, 0x1000, true, false, true, true, true},
                      FrameCase{"NotCheckedOut", 10511, 0, true, false, false, true, false},
                      FrameCase{"PreferenceOff", 10511, 0, true, false, true, false, false},
                      FrameCase{"PrintFlag", 10511, 0x200, true, false, true, true, false},
                      FrameCase{"PrintingTarget", 10511, 0, true, true, true, true, false},
                      FrameCase{"NoGraphicsData", 10511, 0, false, false, true, true, false},
                      FrameCase{"BeginPage", 10510, 0, true, false, true, true, false},
                      FrameCase{"EndSpreadPage", 10505, 0, true, false, true, true, false}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(DrawHandlerTest, PrintAndPDFDrawingShowNeitherFramesNorAnnotations)
{
    ASSERT_TRUE(hs::InstallAddIn(hs::kSpreadBoss, IVyAnnotDataPersist::kDefaultIID,
                                 [](hs::IPMUnknown* boss) { return new TestAnnotDataPersist(boss); }));
    const hs::InterfacePtr<IVyAnnotDataPersist> persist(hs::UIDRef(doc_->GetDataBase(), spread_),
                                                        IVyAnnotDataPersist::kDefaultIID);
    ASSERT_TRUE(persist);
    persist->GetAnnotLayer()->AddShape(std::make_unique<VyAnnotSelectShape>(10, 20, 100, 50));
    EXPECT_THAT(hs::DrawView(doc_->GetDocument(), spread_, hs::DrawMode::kPrint), ElementsAre());
    EXPECT_THAT(hs::DrawView(doc_->GetDocument(), spread_, hs::DrawMode::kPDF), ElementsAre());
    // The control for the two checks above: the same document does draw on screen, so their empty
    // results come from the drawing mode.
    EXPECT_FALSE(hs::DrawView(doc_->GetDocument(), spread_, hs::DrawMode::kScreen).empty());
}

TEST_F(DrawHandlerTest, TheAnnotationLayerIsDrawnThroughTheBackEndInsideOneSaveAndRestore)
{
    // The page's frame has its own save and restore, which would upset the counts below.
    preferences_->getShowRedPageAnswer = false;
    ASSERT_TRUE(hs::InstallAddIn(hs::kSpreadBoss, IVyAnnotDataPersist::kDefaultIID,
                                 [](hs::IPMUnknown* boss) { return new TestAnnotDataPersist(boss); }));
    const hs::UIDRef spread(doc_->GetDataBase(), spread_);
    const hs::InterfacePtr<IVyAnnotDataPersist> persist(spread, IVyAnnotDataPersist::kDefaultIID);
    ASSERT_TRUE(persist);
    // The arguments are left, top, width and height, so 10, 20, 100, 50 is recorded below as the
    // rectangle 10 20 110 70.
    persist->GetAnnotLayer()->AddShape(std::make_unique<VyAnnotSelectShape>(10, 20, 100, 50));
    auto note = std::make_unique<VyAnnotTextShape>(200, 300, 120, 40);
    note->SetText(L"Revisar");
    persist->GetAnnotLayer()->AddShape(std::move(note));

    const std::vector<std::string> calls = hs::DrawView(doc_->GetDocument(), spread_, hs::DrawMode::kScreen);
    // Stops the test before front(), back() and begin() + 5 are used on too short a list. Six is
    // the save, the select shape's four calls and the restore.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls.front(), "11 save");
    EXPECT_EQ(calls.back(), "12 restore");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "11 save"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "12 restore"), 1);
    EXPECT_THAT(std::vector<std::string>(calls.begin() + 1, calls.begin() + 5),
                ElementsAre("30 rgb 0 0 0", "24 opacity 1 1", "17 line width 0", "59 stroke rect 10 20 110 70"));
    // Only the start of the call, the text and the figures right after it are checked, so the
    // other recorded details of the text may change.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("46 show text", 0) == 0 && call.find("\"Revisar\" 1 0 0") != std::string::npos;
    })) << ::testing::PrintToString(calls);

    // Off, the layer is not drawn; a page message draws no layer.
    EXPECT_THAT(Handle(10511, spread, 0, true, false), ElementsAre());
    // Switched off only after the 10511 call, so that call's empty result is due to the message
    // and not to the preference.
    preferences_->getShowAnnotLayerAnswer = false;
    EXPECT_THAT(Handle(10502, spread, 0, true, false), ElementsAre());
}

} // namespace draw_handler_test
