// The formula manager against the host stand-in's HTML-panel event service and a loopback formula
// image service: the events of the selection, the panel's OK, the request, the downloads that fail
// and the one that places the image.

#include "ui/panels/ZelMathManager.h"

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "SelectionPaletteItemSuite.h"
#include "SelectionPaletteTestSupport.h"
#include "WorkspaceFake.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/ZiDocument.h"
#include "host/base/IDFile.h"
#include "host/events/HostEvents.h"
#include "host/events/IHtmlExtensionEvents.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/views/HostUI.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "testing/SimFormulaService.h"
#include "testing/ui/ScriptedModalService.h"
#include "testing/ui/UiTestPump.h"
#include "ui/shell/orders/OrderHooks.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace math_manager_test
{

namespace fs = std::filesystem;

const std::string kMathML = "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>";
// Well under the response limit of 4096 bytes set in SetUp, so this body passes unless a test pads
// it or delays it.
const std::string kEps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n";
// Wide because the login data holds wide strings; the tests expect the same text in narrow form in
// the init event and in the request header.
const std::wstring kReferer = L"https://editor.example/zel?user=7";

/** Records the events the manager sends the panel. */
class PanelEventRecorder final : public hs::HtmlExtensionEventListener
{
public:
    void OnEvent(const hs::HtmlExtensionEvent& event) override { events.push_back(event); }
    std::vector<hs::HtmlExtensionEvent> events;
};

// Joins the pieces a formula passes through: login fake for address and referer, recorder for
// events to the panel, formula service for the download, and a saved document with one empty
// graphic frame as the target. Message boxes are answered from a script, so a test that expects
// one queues its answer before the click.
class ZelMathManagerTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        server_call_test::HostSettings settings;
        // Kept short so that the delayed replies of 3 s and 30 s run past it without slowing the
        // tests much.
        settings.ioTimeout = 1;
        // The oversized reply in the failure test carries more than 64 KB, far beyond this limit.
        settings.maxResponseBytes = 4096;
        StartServer(settings);
        ASSERT_TRUE(service_.Start()) << service_.ErrorText();
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login_, nullptr);
        const std::string url = service_.Url();
        // Copying char by char into a wide string is enough here, as the service's address is
        // plain ASCII.
        login_->mathSetting1 = std::wstring(url.begin(), url.end());
        login_->mathSetting2 = kReferer;
        model_ = InstallWorkspaceFake<FakeModelUtils>();
        InstallTestBlobs();
        ZelLoginData::GetInstance().Attach();
        // The recorder listens to the three types the manager sends and not to the OK type, so the
        // clicks dispatched by ClickOk() do not show up among its events.
        for (const std::string& type : {ZelMathManager::GetInitEventType(), ZelMathManager::GetMathSelectedEventType(),
                                        ZelMathManager::GetReadOnlyMathSelectedEventType()})
            Events()->AddEventListener(type, &recorder_);

        // The document has to be a saved one: for an unsaved one the manager shows a message and
        // requests nothing, as the last test checks.
        ASSERT_TRUE(selection_palette_test::OpenSavedDocument(Folder() / "page.hsd", document_));
        frame_ = NewFrame(document_);
        ASSERT_NE(SelectionPaletteItemSuite::Install(), nullptr);
    }

    void TearDown() override
    {
        // The manager is a singleton that outlives the test, so it is stopped here even where the
        // test has already stopped it or never started it. That comes before the service, the
        // login data and the server go away.
        ZelMathManager::GetInstance().Stop();
        service_.Stop();
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    static hs::InterfacePtr<hs::IHtmlExtensionEvents> Events()
    {
        return hs::InterfacePtr<hs::IHtmlExtensionEvents>(hs::GetExecutionContextSession(),
                                                          hs::IID_IHTMLEXTENSIONEVENTS);
    }
    // Dispatched events wait in a queue until this runs, so a test calls it before it looks at the
    // recorder or at the effect of a click.
    void Deliver() { host_->GetUI().GetEvents().DeliverQueued(); }
    fs::path Folder() const { return home_.Path() / "docs"; }
    // Takes the document as a parameter so that the unsaved document of the last test can get a
    // frame as well. The frame goes on the first spread.
    static KelPageItem NewFrame(const ZiDocument& document)
    {
        hs::DocBuilder builder(document.GetUIDRef());
        return KelPageItem(
            hs::UIDRef(builder.GetDataBase(), builder.AddFrame(builder.GetSpreads().front(), {100, 100, 200, 200})));
    }
    // Selects in the front document's selection.
    void Select(const std::vector<hs::UIDRef>& refs)
    {
        SelectionPaletteItemSuite* items = SelectionPaletteItemSuite::Current();
        ASSERT_NE(items, nullptr);
        // An empty selection has no first reference to take a database from, so the test
        // document's is used.
        items->selected = hs::UIDList(refs.empty() ? document_.GetUIDRef().GetDataBase() : refs.front().GetDataBase());
        for (const hs::UIDRef& ref : refs)
            items->selected.Append(ref.GetUID());
        // Filling the list in the suite tells nobody, so the manager is notified by hand.
        ZelMathManager::GetInstance().OnSelectionChanged(hs::selection::ActiveSelection());
    }
    // The panel's OK, as the host would deliver it.
    void ClickOk(const std::string& extensionId = ZelMathManager::GetExtensionId())
    {
        // The extension id can be replaced to play another panel; type and formula stay the same,
        // so the id alone decides whether the manager reacts.
        hs::HtmlExtensionEvent event;
        event.type = ZelMathManager::GetOkClickedEventType();
        event.extensionId = extensionId;
        event.data = kMathML;
        Events()->DispatchEvent(event);
        Deliver();
    }
    std::vector<std::string> Boxes() const { return selection_palette_test::ShownBoxes(modal_); }
    // Counts .eps files directly in the document's folder, without its subfolders. Zero after a
    // click means that the downloaded file was removed again, whether or not it was placed.
    int EpsFilesLeft() const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(Folder()))
            count += entry.path().extension() == ".eps" ? 1 : 0;
        return count;
    }
    static std::size_t ChildCount(const KelPageItem& frame) { return selection_palette_test::PlacedChildCount(frame); }

    hs::TestHost host_;
    SimFormulaService service_;
    FakeLoginData* login_ = nullptr;
    FakeModelUtils* model_ = nullptr;
    PanelEventRecorder recorder_;
    ZiDocument document_;
    KelPageItem frame_;
    ScriptedModalService modal_;
};

TEST_F(ZelMathManagerTest, EachSelectionSendsThePanelItsFormulaAndWhetherItIsReadOnly)
{
    frame_.SetMathML(kMathML);
    KelPageItem locked = NewFrame(document_);
    locked.SetMathML("<math><mn>2</mn></math>");
    // Locked after its formula is stored, so the case below can show that a locked frame still
    // sends its formula, but with the read-only type.
    locked.SetEditLocked(true);
    KelPageItem other = NewFrame(document_);
    hs::DocBuilder builder(document_.GetUIDRef());
    hs::TextBuilder text(builder);
    const hs::UIDRef textFrame(builder.GetDataBase(), text.AddTextFrame(builder.GetSpreads().front(), {10, 300, 200, 400}));

    const std::string readOnly = ZelMathManager::GetReadOnlyMathSelectedEventType();
    struct Case
    {
        const char* what;
        std::vector<hs::UIDRef> selected;
        std::string type;
        std::string data;
        bool formulaFrame;
    };
    // The editable type needs exactly one unlocked graphic frame. A locked one still counts as the
    // formula frame, while two frames, a text frame or nothing leave no formula frame and send
    // empty data.
    const Case cases[] = {
        {"one graphic frame", {frame_.GetUIDRef()}, ZelMathManager::GetMathSelectedEventType(), kMathML, true},
        {"two frames", {frame_.GetUIDRef(), other.GetUIDRef()}, readOnly, "", false},
        {"one locked graphic frame", {locked.GetUIDRef()}, readOnly, "<math><mn>2</mn></math>", true},
        {"one text frame", {textFrame}, readOnly, "", false},
        {"nothing", {}, readOnly, "", false},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the size check below proves that one selection change sends one
        // event, not two.
        recorder_.events.clear();
        Select(c.selected);
        Deliver();
        ASSERT_EQ(recorder_.events.size(), 1u) << c.what;
        const hs::HtmlExtensionEvent& event = recorder_.events[0];
        EXPECT_EQ(event.type, c.type) << c.what;
        EXPECT_EQ(event.data, c.data) << c.what;
        EXPECT_EQ(event.scope, "APPLICATION") << c.what;
        EXPECT_EQ(event.appId, "IDSN") << c.what;
        EXPECT_EQ(event.extensionId, "com.zel.zelwiris.panel") << c.what;
        EXPECT_EQ(ZelMathManager::GetInstance().GetFormulaFrame().IsValid(), c.formulaFrame) << c.what;
    }
    recorder_.events.clear();
    // No selection object at all must be handled like an empty selection: one read-only event and
    // no crash.
    ZelMathManager::GetInstance().OnSelectionChanged(nullptr);
    Deliver();
    ASSERT_EQ(recorder_.events.size(), 1u);
    EXPECT_EQ(recorder_.events[0].type, readOnly);
}

TEST_F(ZelMathManagerTest, StartSendsTheRefererAndOnlyTheFormulaPanelsOkIsHandledUntilStop)
{
    // The hooks must be registered before StartMathManager() is called, since that call reaches
    // the manager through them; the end of the test shows it doing nothing once they are gone.
    ZelMathManager::RegisterOrderHooks();
    OrderHooks::StartMathManager();
    Deliver();
    ASSERT_EQ(recorder_.events.size(), 1u);
    EXPECT_EQ(recorder_.events[0].type, "com.zel.wiris.init");
    EXPECT_EQ(recorder_.events[0].data, "https://editor.example/zel?user=7");
    EXPECT_EQ(ZelMathManager::GetInstance().GetReferer(), "https://editor.example/zel?user=7");

    // Gives the manager a formula frame, so that the next click is ignored because of its
    // extension id and not for want of a target.
    Select({frame_.GetUIDRef()});
    ClickOk("com.other.panel");
    EXPECT_TRUE(service_.Requests().empty()) << "another extension's OK";
    EXPECT_EQ(frame_.GetMathML(), "");

    ClickOk();
    // The earlier foreign click sent nothing, so the single request found here belongs to the
    // second click.
    const std::vector<SimFormulaRequest> requests = service_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/render");
    EXPECT_EQ(requests[0].headers.at("referer"), "https://editor.example/zel?user=7");
    EXPECT_EQ(SimFormulaService::FormField(requests[0].body, "format"), "eps");
    EXPECT_EQ(SimFormulaService::FormField(requests[0].body, "mml"), kMathML);
    EXPECT_EQ(ChildCount(frame_), 1u) << "the EPS is placed";
    EXPECT_EQ(EpsFilesLeft(), 0);
    EXPECT_EQ(frame_.GetMathML(), kMathML);
    EXPECT_TRUE(frame_.IsMath());
    // The flag has to be back to false after the placing, and the failure tests below ask the same
    // of the paths that end early.
    EXPECT_FALSE(model_->placingMath);
    EXPECT_EQ(Boxes(), std::vector<std::string>());

    OrderHooks::StopMathManager();
    ZelMathManager::UnregisterOrderHooks();
    // The frame is still selected, so it is the stop that keeps the request count at 1.
    ClickOk();
    EXPECT_EQ(service_.Requests().size(), 1u) << "stopped: the OK is not listened to";
    recorder_.events.clear();
    OrderHooks::StartMathManager();
    Deliver();
    EXPECT_TRUE(recorder_.events.empty()) << "unregistered: the hook does nothing";
}

TEST_F(ZelMathManagerTest, FailedDownloadsShowTheMessageAndPlaceNothingAndLeaveNoFile)
{
    ZelMathManager::GetInstance().Start();
    Select({frame_.GetUIDRef()});
    struct Case
    {
        const char* what;
        SimFormulaReply reply;
        bool requested;
    };
    // Each of these must end in the same download message, with no child in the frame and no file
    // in the folder. The second body is the valid EPS header padded with 65536 percent signs, so
    // its size is what makes it fail.
    const Case cases[] = {
        {"status 404", {404, kEps, {}}, true},
        {"a body over the limit", {200, kEps + std::string(64 * 1024, '%'), {}}, true},
        // Last: the service answers the next request only after the stall.
        {"a stall past the time-out", {200, kEps, std::chrono::seconds(3)}, true},
    };
    // First, an answer the host cannot place: downloaded, not placed, and its file gone all the same.
    service_.Push({200, "not an image", {}});
    // Queued before the click, because the message box opens while ClickOk() is still running.
    modal_.Answer(1);
    ClickOk();
    // An answer that arrives but cannot be placed has its own text, different from that of a
    // failed download.
    EXPECT_EQ(Boxes().back(), "3|Zel|Error placing image.");
    EXPECT_EQ(EpsFilesLeft(), 0);

    // Starts at 1 for the answer that could not be placed, which was requested as well.
    std::size_t requests = 1;
    for (const Case& c : cases) {
        service_.Push(c.reply);
        modal_.Answer(1);
        // A client that waited out the stall would place the formula it then gets: the message and
        // the empty frame show that the time-out ended the transfer.
        ClickOk();
        // The boxes pile up over the whole test, so the newest one is the one that belongs to this
        // case.
        EXPECT_EQ(Boxes().back(), "3|Zel|Error downloading image.") << c.what;
        // The service records a request when its accept thread has read it, which on a busy machine
        // can come after the client gave up (the stall).
        ++requests;
        EXPECT_TRUE(WaitUntil([&] { return service_.Requests().size() >= requests; }, kEventDeadline)) << c.what;
        // The wait above accepts a higher count; this check rules out a second request, such as a
        // retry.
        EXPECT_EQ(service_.Requests().size(), requests) << c.what;
        EXPECT_EQ(ChildCount(frame_), 0u) << c.what;
        EXPECT_EQ(EpsFilesLeft(), 0) << c.what;
        EXPECT_FALSE(model_->placingMath) << c.what;
        // The formula is stored before the download and is not taken back when that fails, so the
        // user's input survives.
        EXPECT_EQ(frame_.GetMathML(), kMathML) << c.what << ": the formula stays stored";
        EXPECT_TRUE(frame_.IsMath()) << c.what;
    }

    // Only absolute http and https addresses are asked.
    for (const std::wstring& address : {std::wstring(L"ftp://127.0.0.1/render"), std::wstring(L"render.cgi")}) {
        // Changed after Start(), and the unchanged request count at the end shows that the manager
        // uses the address as it stands at the click. One address has a foreign scheme, the other
        // has none.
        login_->mathSetting1 = address;
        modal_.Answer(1);
        ClickOk();
        EXPECT_EQ(Boxes().back(), "3|Zel|Error downloading image.");
    }
    EXPECT_EQ(service_.Requests().size(), requests);
    EXPECT_FALSE(model_->placingMath);
}

TEST_F(ZelMathManagerTest, AServiceThatNeverAnswersIsGivenUpAfterTheTimeOut)
{
    ZelMathManager::GetInstance().Start();
    Select({frame_.GetUIDRef()});
    // The delay is given in the fourth field here, where the stall case above uses the third.
    service_.Push({200, kEps, {}, std::chrono::seconds(30)});
    modal_.Answer(1);
    // The click returns with the message (one that waited for the service would have placed its
    // formula, 30 s later).
    ClickOk();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"3|Zel|Error downloading image."}));
    EXPECT_EQ(ChildCount(frame_), 0u);
    EXPECT_FALSE(model_->placingMath);

    // The abandoned transfer does not wait for the silent service: its connection closes within the
    // time-out, and it leaves no file.
    const int deadline = static_cast<int>(std::chrono::milliseconds(kEventDeadline).count());
    // The click returns before the transfer has wound up, so the closed connection and the removed
    // file are waited for, with the message loop running, instead of being checked at once.
    EXPECT_TRUE(PumpUntil([this] { return service_.HangUps() == 1; }, deadline));
    EXPECT_TRUE(PumpUntil([this] { return EpsFilesLeft() == 0; }, deadline));
}

TEST_F(ZelMathManagerTest, AnUnsavedDocumentIsToldToBeSavedAndNothingIsRequested)
{
    ZelMathManager::GetInstance().Start();
    // Built without a document reference, so the builder supplies a document of its own that has
    // never been saved.
    hs::DocBuilder unsaved;
    KelPageItem frame = NewFrame(ZiDocument(unsaved.GetDocument()));
    Select({frame.GetUIDRef()});
    modal_.Answer(1);
    ClickOk();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"3|Zel|You must save the document before placing formula."}));
    EXPECT_TRUE(service_.Requests().empty());
    // Even without a request the formula is stored in the frame, so it is not lost when the user
    // is sent off to save.
    EXPECT_EQ(frame.GetMathML(), kMathML);
    EXPECT_FALSE(model_->placingMath);

    // Without a formula frame the OK does nothing.
    Select({});
    ClickOk();
    // Still the one box from the first click: without a formula frame there is neither a message
    // nor a request.
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(service_.Requests().empty());
}

} // namespace math_manager_test
