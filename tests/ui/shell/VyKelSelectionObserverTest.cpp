// The selection observer as the host drives it: what it tells the palettes and suites of a frame or
// text selection, the selection state it leaves, the local-user check per front document, and the
// state cleared with the last document.

#include "FakeModelUtils.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTagCajaInfo.h"
#include "commonZi/KelTagInfo.h"
#include "commonZi/KelTestBlobs.h"
#include "host/base/UIDList.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/DocumentManager.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/PlugIn.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/notify/IObserver.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/TextIDs.h"
#include "testing/model/FakeVyTransDocData.h"
#include "ui/session/ZelFrontDocContext.h"
#include "ui/shell/VyKelSelectionObserver.h"
#include "ui/shell/VyKelSelectionReceivers.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelPluginResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// What the suites and receivers were asked, in order.
std::vector<std::string> gObserverTestCalls;
// What the suites give: the text selection's tag, the box tag of the selected frames, the frame
// of the selected text.
KelTagInfo gObserverTestTextTag;
KelTagCajaInfo gObserverTestBoxTag;
// Open points this at the new document's text frame and TearDown nulls it, so no test starts with
// a frame of an earlier test's document.
hs::UIDRef gObserverTestTextFrame;

std::string ObserverTestRefText(const hs::UIDRef& ref)
{
    return ref.IsNull() ? "null" : "uid " + std::to_string(ref.GetUID());
}

// Only null or not null is recorded, because the expected sequences need to tell a published
// selection from a cleared one and nothing more.
std::string ObserverTestSelectionText(hs::IPMUnknown* selection)
{
    return selection != nullptr ? "selection" : "null";
}

// The abstract selection has no UID: the suites read the selection of the front document.
hs::IDataBase* ObserverTestFrontDataBase()
{
    // Each step may give null, and the result is then null too, so the suites can be asked while
    // no document is in front.
    hs::ISession* session = hs::GetExecutionContextSession();
    hs::IActiveContext* context = session != nullptr ? session->GetActiveContext() : nullptr;
    hs::IPMUnknown* document = context != nullptr ? context->GetContextDocument() : nullptr;
    return document != nullptr ? hs::GetDataBase(document) : nullptr;
}

// The boss passed in is ignored, since the state comes from the front document's database. Without
// a front document the result is a default state.
hs::SelectionState ObserverTestStateOf(const hs::IPMUnknown*)
{
    hs::IDataBase* db = ObserverTestFrontDataBase();
    return db != nullptr ? hs::selection::GetState(db) : hs::SelectionState();
}

// The item suite on the abstract selection: answers from the host's selection of its document.
class ObserverTestItemSuite final : public hs::CPMUnknown<IKelItemSuite>
{
public:
    explicit ObserverTestItemSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // The list is replaced rather than extended. With a text selection it comes back empty but
    // still belongs to the front document's database.
    void GetSelectedItems(hs::UIDList& items) override
    {
        gObserverTestCalls.push_back("items GetSelectedItems");
        const hs::SelectionState state = ObserverTestStateOf(this);
        items = hs::UIDList(ObserverTestFrontDataBase());
        if (state.kind == hs::SelectionState::Kind::kLayout)
            for (hs::UID item : state.items)
                items.Append(item);
    }
    void GetSelectedItemInfo(KelTagCajaInfo& info) override
    {
        gObserverTestCalls.push_back("items GetSelectedItemInfo");
        // The answer is whatever the test put in the global, whichever frames are selected, so a
        // test sets it before it selects.
        info = gObserverTestBoxTag;
    }
    hs::ErrorCode IsSelectionEmpty() override
    {
        gObserverTestCalls.push_back("items IsSelectionEmpty");
        // Success stands for a layout selection here, in spite of the method's name. Other kinds
        // give error 1, after which the observer is expected to go on to the text suite's
        // GetSelectionFrames.
        return ObserverTestStateOf(this).kind == hs::SelectionState::Kind::kLayout ? hs::kSuccess : hs::ErrorCode(1);
    }
    // This and the remaining methods give fixed answers and record nothing, so a call to one of
    // them would not show up in the expected sequences.
    void CheckSelectionFree(bool&) override {}
    hs::bool16 IsItemPairSelected() override { return hs::kFalse; }
    hs::bool16 SelectionHasMarkedItem() override { return hs::kFalse; }
    hs::bool16 IsSingleFreeItem() override { return hs::kFalse; }
    hs::ErrorCode AssignSelectedItem(KelTagCajaInfo&) override { return hs::kSuccess; }
    hs::ErrorCode PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument*, XERCES_CPP_NAMESPACE::DOMElement*,
                                             hs::int32, KelXMLContent*) override
    {
        return hs::kSuccess;
    }
    hs::ErrorCode UnassignItem(const hs::UIDRef&) override { return hs::kSuccess; }
    hs::ErrorCode UnassignSelectedItem() override { return hs::kSuccess; }
    void GetSelectedStories(hs::UIDList&) override {}
    void ApplyConfiguredObjectAction() override {}
};

// The text suite on the abstract selection: a text selection exactly when the host holds one.
class ObserverTestTextSuite final : public hs::CPMUnknown<IVyKelTextSuite>
{
public:
    explicit ObserverTestTextSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::ErrorCode GetSelectionTagInfo(KelTagInfo& info) override
    {
        gObserverTestCalls.push_back("text GetSelectionTagInfo");
        // The tag is handed out without a look at the selection kind, so the recorded order alone
        // shows that the observer asks for it only when there is a text selection.
        info = gObserverTestTextTag;
        return hs::kSuccess;
    }
    hs::ErrorCode GetSelectionFrames(hs::UIDRef& frames) override
    {
        gObserverTestCalls.push_back("text GetSelectionFrames");
        // Without a text selection the caller's reference stays as it was and the result is still
        // success, so the caller has to look at the reference and not at the error code.
        if (ObserverTestStateOf(this).kind == hs::SelectionState::Kind::kText)
            frames = gObserverTestTextFrame;
        return hs::kSuccess;
    }
    hs::bool16 HasTextSelection() const override
    {
        gObserverTestCalls.push_back("text HasTextSelection");
        // This looks at the host's state on each call, so it can't disagree with the item suite,
        // which reads the same state.
        return ObserverTestStateOf(this).kind == hs::SelectionState::Kind::kText ? hs::kTrue : hs::kFalse;
    }
    hs::ErrorCode SelectionHasTags() const override { return hs::kSuccess; }
    hs::ErrorCode ApplyTagToSelection(IVyKelDataTagTextAttr*) override { return hs::kSuccess; }
    hs::ErrorCode CheckSelectionTagRuns() override { return hs::kSuccess; }
    hs::ErrorCode PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument*, XERCES_CPP_NAMESPACE::DOMElement*,
                                          KelXMLContent*) override
    {
        return hs::kSuccess;
    }
    hs::ErrorCode IsCaret() override { return hs::kSuccess; }
    hs::ErrorCode InsertTextAtSelection(hs::WideString, KelTextFormatData&, bool) override { return hs::kSuccess; }
    hs::bool16 CheckCaretState() const override { return hs::kFalse; }
    hs::ErrorCode InsertInsertionPointAtSelection(hs::int32) override { return hs::kSuccess; }
};

// Receivers that write each call into gObserverTestCalls; the import palette keeps its last CE id.
VyKelSelectionReceivers RecordingReceivers(int& lastCeId)
{
    // The two CE id receivers hold lastCeId by reference, so the variable must outlive the
    // receivers. Reading the id is not recorded, only setting it.
    return {
        .contentSelectionChanged = [](hs::IPMUnknown* selection)
        { gObserverTestCalls.push_back("content SelectionChanged " + ObserverTestSelectionText(selection)); },
        .highlightNode =
            [](bool hasTag, int objectType, int objectId, int tagIndex, bool flag, bool checkedOut) {
                // Booleans are written as 0 or 1. "1 6 310 4 0 1" therefore reads: has a tag,
                // object type 6, object id 310, tag index 4, flag off, checked out.
                gObserverTestCalls.push_back("content HighlightNode " + std::to_string(hasTag) + " " +
                                             std::to_string(objectType) + " " + std::to_string(objectId) + " " +
                                             std::to_string(tagIndex) + " " + std::to_string(flag) + " " +
                                             std::to_string(checkedOut));
            },
        .importSetDocument = [](const hs::UIDRef& document)
        { gObserverTestCalls.push_back("import SetDocument " + ObserverTestRefText(document)); },
        .lastCeId = [&lastCeId] { return lastCeId; },
        .importSetCeId =
            [&lastCeId](int ceId) {
                // Keeping the id lets the next publication see it. The first frame selection sets
                // CE 3, and a later selection in the same document is expected to bring no second
                // SetCeId.
                lastCeId = ceId;
                gObserverTestCalls.push_back("import SetCeId " + std::to_string(ceId));
            },
        .toolInfoShowSelection =
            [](const hs::UIDRef& document, hs::IPMUnknown* selection) {
                gObserverTestCalls.push_back("toolInfo ShowSelection " + ObserverTestRefText(document) + " " +
                                             ObserverTestSelectionText(selection));
            },
        .toolInfoClear = [] { gObserverTestCalls.push_back("toolInfo Clear"); },
        .templateBoxSelectionChanged = [](hs::IPMUnknown* selection)
        { gObserverTestCalls.push_back("templateBox OnSelectionChanged " + ObserverTestSelectionText(selection)); },
        .mathSelectionChanged = [](hs::IPMUnknown* selection)
        { gObserverTestCalls.push_back("math OnSelectionChanged " + ObserverTestSelectionText(selection)); },
        .checkDocumentUser = [](const hs::UIDRef& document)
        { gObserverTestCalls.push_back("login CheckDocumentUser " + ObserverTestRefText(document)); },
    };
}

// The document, CE and publication instance ids all differ, so an id taken from the wrong source
// fails a comparison instead of matching by chance.
constexpr int kObserverTestDocumentId = 5;
constexpr int kObserverTestCeId = 3;
constexpr int kObserverTestInstPubId = 7;
// EI 31 (frames store 310) is checked out for layout and content, EI 32 (320) for content only.
constexpr int kObserverTestFullEi = 31;
// This EI is the one that raises the frames flag: its content is checked out but its layout is
// not.
constexpr int kObserverTestContentEi = 32;

// A page document of the system with three frames (EIs 310 and 320 stored, and none) and a text
// frame of EI 320; the transient data answers CE and publication-instance ids.
struct ObserverTestDocument
{
    // Builds the content through the host first and then writes the system's data onto it, since
    // the page items need existing frames to carry their EI ids.
    explicit ObserverTestDocument(bool readOnly = false)
    {
        const hs::UID spread = builder.GetSpreads().front();
        fullFrame = hs::UIDRef(builder.GetDataBase(), builder.AddFrame(spread, {10, 10, 100, 100}));
        contentFrame = hs::UIDRef(builder.GetDataBase(), builder.AddFrame(spread, {110, 10, 200, 100}));
        freeFrame = hs::UIDRef(builder.GetDataBase(), builder.AddFrame(spread, {210, 10, 300, 100}));
        hs::TextBuilder text(builder);
        textFrame = hs::UIDRef(builder.GetDataBase(), text.AddTextFrame(spread, {10, 200, 300, 400}));
        story = hs::UIDRef(builder.GetDataBase(), text.StoryOf(textFrame.GetUID()));
        // The story needs some characters, because the tests select ranges in it such as 2 to 5.
        text.Insert(story.GetUID(), 0, "Selected text");

        KelDocument document(builder.GetDocument());
        document.SetDocumentId(kObserverTestDocumentId);
        document.SetReadOnly(readOnly);
        document.SetDocType(1);
        // The first number is the EI and the second the id that frames store for it, so a frame
        // holding 310 resolves to 31. Of the two booleans the first is content and the second
        // layout, which makes EI 32 content only.
        document.SetEiInfo(kObserverTestFullEi, 310, 0, true, true);
        document.SetEiInfo(kObserverTestContentEi, 320, 0, true, false);
        KelPageItem(fullFrame).SetEiId(310);
        KelPageItem(contentFrame).SetEiId(320);
        // The text frame shares its stored id with contentFrame, so a text selection and a frame
        // selection of the same EI can be compared.
        KelPageItem(textFrame).SetEiId(320);
        const hs::InterfacePtr<IVyTransDocData> transient(builder.GetDocument(), IVyTransDocData::kDefaultIID);
        // The cast holds only because SetUp puts FakeVyTransDocData on the document boss under
        // this interface id. A document built without that add-in must not get here.
        auto* ids = static_cast<FakeVyTransDocData*>(transient.get());
        ids->getCeIdAnswer = kObserverTestCeId;
        ids->getInstPubIdAnswer = kObserverTestInstPubId;
    }

    std::string Ref() const { return ObserverTestRefText(builder.GetDocument()); }

    hs::DocBuilder builder;
    hs::UIDRef fullFrame, contentFrame, freeFrame, textFrame, story;
};

class VyKelSelectionObserverTest : public ::testing::Test
{
protected:
    // The order matters: the home folder is redirected and the globals are emptied before the
    // plug-in loads, the fakes are in place before a test builds a document, and the observer is
    // attached last.
    void SetUp() override
    {
        home_.UseAsHome();
        gObserverTestCalls.clear();
        gObserverTestTextTag = {};
        gObserverTestBoxTag = {};
        resources_.id = hs::PluginID(0x7F107F10);
        resources_.name = "selection-observer-test";
        // Only the add-ins on the application boss are taken over, which brings in the observer.
        // Those for other bosses stay out, and the document and selection bosses get the fakes
        // installed further down.
        for (const auto& addIn : ZelPluginResources().addIns)
            if (addIn.boss == hs::kApplicationBoss)
                resources_.addIns.push_back(addIn);
        // plugin_ holds the address of resources_, so the id, name and add-ins have to be filled
        // in before this call.
        ASSERT_TRUE(host_.LoadPlugIn(&plugin_));
        modelUtils_ = InstallWorkspaceFake<FakeModelUtils>();
        ASSERT_NE(modelUtils_, nullptr);
        InstallTestBlobs();
        // Each ObserverTestDocument casts its transient data to this type, so the add-in has to be
        // there before the first document is built.
        ASSERT_TRUE(hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); }));
        // Both suites go on the abstract selection boss, the one object through which the observer
        // asks about frames and text alike.
        ASSERT_TRUE(hs::InstallAddIn(hs::kAbstractSelectionBoss, IKelItemSuite::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new ObserverTestItemSuite(boss); }));
        ASSERT_TRUE(hs::InstallAddIn(hs::kAbstractSelectionBoss, IVyKelTextSuite::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new ObserverTestTextSuite(boss); }));
        // The front document context is static state shared by the tests, so it is cleared here
        // and again in TearDown.
        ZelFrontDocContext::Clear();
        // As the start-up service does.
        observer_ = hs::InterfacePtr<hs::IObserver>(host_->GetApplicationBoss(), IID_IZELSELECTIONOBSERVER);
        ASSERT_TRUE(observer_) << "the plug-in's observer sits on the application under 0x186208";
        // Attaching makes the observer listen. Without it the selection changes in the tests would
        // publish nothing.
        observer_->AutoAttach();
    }

    void TearDown() override
    {
        gObserverTestTextFrame = hs::UIDRef();
        ZelFrontDocContext::Clear();
    }

    // Opens the document (it comes to front and is published once), then forgets what was told.
    std::unique_ptr<ObserverTestDocument> Open(bool readOnly = false)
    {
        auto document = std::make_unique<ObserverTestDocument>(readOnly);
        // This has to follow each newly opened document, because the text suite would otherwise
        // answer with a frame of another one.
        gObserverTestTextFrame = document->textFrame;
        hs::SetFrontDocument(document->builder.GetDocument());
        // Publishing an empty selection here gets the check of the local user over with. That is
        // why the sequences the tests compare later contain no login line.
        hs::SetLayoutSelection(hs::UIDList(document->builder.GetDataBase()));
        gObserverTestCalls.clear();
        return document;
    }

    // Needs at least one frame, since the database is taken from the first one, and all the frames
    // must belong to that same database.
    static void SelectFrames(const std::vector<hs::UIDRef>& frames)
    {
        hs::UIDList list(frames.front().GetDataBase());
        for (const hs::UIDRef& frame : frames)
            list.Append(frame.GetUID());
        hs::SetLayoutSelection(list);
    }

    TestTemporaryHome home_;
    // Recording from before the host starts until it has gone, documents closed at its end included.
    int lastCeId_ = 0;
    std::unique_ptr<VyKelSelectionReceivers::Scoped> receivers_ =
        std::make_unique<VyKelSelectionReceivers::Scoped>(RecordingReceivers(lastCeId_));
    // The declaration order is also the lifetime order: resources_ comes before plugin_, which
    // points to it, and both come before host_, so they still exist while the host shuts down.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_{&resources_};
    hs::TestHost host_;
    FakeModelUtils* modelUtils_ = nullptr;
    // Declared after host_, so the reference to the observer is let go before the host is
    // destroyed.
    hs::InterfacePtr<hs::IObserver> observer_;
};

TEST_F(VyKelSelectionObserverTest, AFrameSelectionIsToldInTheOrderOfThePublication)
{
    const auto document = Open();
    // Type, id and index are all different, so the HighlightNode line below shows that each value
    // reached its own place.
    gObserverTestBoxTag.SetObjectType(6);
    gObserverTestBoxTag.SetObjectId(310);
    gObserverTestBoxTag.SetTagIndex(4);
    gObserverTestBoxTag.SetTagName(L"Title");

    SelectFrames({document->fullFrame, document->contentFrame});

    const std::string doc = document->Ref();
    // The item suite is asked for its items twice, once before the content palette is told and
    // again after the tag is read. SetCeId 3 appears because the import palette still held 0.
    EXPECT_EQ(gObserverTestCalls, (std::vector<std::string>{
                                      "items IsSelectionEmpty",
                                      "items GetSelectedItems",
                                      "content SelectionChanged selection",
                                      "import SetCeId 3",
                                      "text HasTextSelection",
                                      "items GetSelectedItemInfo",
                                      "items GetSelectedItems",
                                      "templateBox OnSelectionChanged selection",
                                      "toolInfo ShowSelection " + doc + " selection",
                                      "content HighlightNode 1 6 310 4 0 1",
                                      "import SetDocument " + doc,
                                      "math OnSelectionChanged selection",
                                  }));
    // The frames belong to EI 31 and EI 32, and -1 stands for such a mixed selection, unlike 0,
    // which a frame without an EI gives.
    EXPECT_EQ(modelUtils_->placeMode, -1) << "two EIs: no common one";
    EXPECT_TRUE(ZelFrontDocContext::AreFramesNotCheckedOut()) << "EI 32 is not checked out for layout";
    EXPECT_TRUE(ZelFrontDocContext::IsEditableSystemDocument());
    EXPECT_EQ(ZelFrontDocContext::GetDocumentId(), kObserverTestDocumentId);
    EXPECT_EQ(ZelFrontDocContext::GetPublicationInstanceId(), kObserverTestInstPubId);
    EXPECT_EQ(VyKelSelectionObserver::GetCurrentDocument(), document->builder.GetDocument());
}

TEST_F(VyKelSelectionObserverTest, ATextSelectionIsToldInTheOrderOfThePublicationAndNeverSetsTheFramesFlag)
{
    const auto document = Open();
    // This selection raises the frames flag, so the check at the end shows that the text selection
    // lowers it. It also leaves CE 3 with the import palette, which is why no SetCeId is expected
    // below.
    SelectFrames({document->contentFrame});
    ASSERT_TRUE(ZelFrontDocContext::AreFramesNotCheckedOut());
    gObserverTestCalls.clear();
    gObserverTestTextTag.SetHasTag(true);
    // With multiple tags the fifth value of HighlightNode is expected to be 1. The frame selection
    // in the test above has 0 there.
    gObserverTestTextTag.SetHasMultipleTags(true);
    gObserverTestTextTag.SetIndex(2);
    gObserverTestTextTag.SetObjectType(6);
    gObserverTestTextTag.SetObjectId(320);

    ASSERT_TRUE(hs::SetTextSelection(document->story, 2, 5));

    const std::string doc = document->Ref();
    // After the item suite reports no frames, the text suite supplies the frame and the tag. From
    // the template box on, the order is the same as for frames.
    EXPECT_EQ(gObserverTestCalls, (std::vector<std::string>{
                                      "items IsSelectionEmpty",
                                      "text GetSelectionFrames",
                                      "content SelectionChanged selection",
                                      "text HasTextSelection",
                                      "text GetSelectionTagInfo",
                                      "templateBox OnSelectionChanged selection",
                                      "toolInfo ShowSelection " + doc + " selection",
                                      "content HighlightNode 1 6 320 2 1 1",
                                      "import SetDocument " + doc,
                                      "math OnSelectionChanged selection",
                                  }));
    EXPECT_EQ(modelUtils_->placeMode, kObserverTestContentEi) << "the text frame's EI";
    // EI 32 has no layout check-out, yet the flag is off, because it speaks of selected frames and
    // not of the frame around selected text.
    EXPECT_FALSE(ZelFrontDocContext::AreFramesNotCheckedOut()) << "the text frame's EI is not checked out either";
}

// One selection and the state expected after it. A text row leaves frames empty, and placeMode is
// the EI common to the selection, or 0 if no selected frame has one.
struct FramesFlagRow
{
    const char* name;
    bool readOnly;
    bool text;  // select text instead of frames
    std::vector<int> frames;  // 0 full, 1 content-only, 2 free
    bool framesFlag;
    bool editable;
    int placeMode;
};

class VyKelSelectionObserverFlagTest : public VyKelSelectionObserverTest,
                                       public ::testing::WithParamInterface<FramesFlagRow>
{
};

TEST_P(VyKelSelectionObserverFlagTest, SetsTheFlagsOfTheSelection)
{
    const FramesFlagRow& row = GetParam();
    const auto document = Open(row.readOnly);
    SelectFrames({document->contentFrame});  // a selection that sets the flag in an editable document
    const hs::UIDRef frames[] = {document->fullFrame, document->contentFrame, document->freeFrame};
    std::vector<hs::UIDRef> selected;
    // The row's numbers index the array above: 0, 1 and 2 for the full, content-only and free
    // frame. The order is kept, so {2, 0} selects the free frame first.
    for (int index : row.frames)
        selected.push_back(frames[index]);
    if (row.text)
        ASSERT_TRUE(hs::SetTextSelection(document->story, 0, 3));
    else
        SelectFrames(selected);

    EXPECT_EQ(ZelFrontDocContext::AreFramesNotCheckedOut(), row.framesFlag);
    EXPECT_EQ(ZelFrontDocContext::IsEditableSystemDocument(), row.editable);
    EXPECT_EQ(modelUtils_->placeMode, row.placeMode);
}

// A frame without an EI doesn't count against the others: {2, 0} still gives 31, and {2, 1} gives
// 32 with the flag raised. The read-only copy keeps its place mode of 32, but neither the flag nor
// the editable state is set.
INSTANTIATE_TEST_SUITE_P(
    Rows, VyKelSelectionObserverFlagTest,
    ::testing::Values(FramesFlagRow{"FrameOfAnEiCheckedOutForLayout", false, false, {0}, false, true, 31},
                      FramesFlagRow{"FrameOfAnEiNotCheckedOutForLayout", false, false, {1}, true, true, 32},
                      FramesFlagRow{"FrameWithoutEi", false, false, {2}, false, true, 0},
                      FramesFlagRow{"FrameWithoutEiAndOneCheckedOut", false, false, {2, 0}, false, true, 31},
                      FramesFlagRow{"FrameWithoutEiThenOneNotCheckedOut", false, false, {2, 1}, true, true, 32},
                      FramesFlagRow{"ReadOnlyCopy", true, false, {1}, false, false, 32},
                      FramesFlagRow{"TextOfAnEiNotCheckedOutForLayout", false, true, {}, false, true, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VyKelSelectionObserverTest, TheLocalUsersAreCheckedOncePerSwitchOfTheFrontDocument)
{
    // Open forgets the first document's own check, so the expected list begins with the switch to
    // the second document.
    const auto first = Open();
    SelectFrames({first->fullFrame});
    SelectFrames({first->contentFrame});
    // Built directly and not through Open, which would empty the recorded calls in the middle of
    // the test.
    const auto second = std::make_unique<ObserverTestDocument>();
    SelectFrames({second->freeFrame});
    // Going back to a document already checked counts as a switch and checks it again. The frame
    // selection after it adds no check.
    hs::SetFrontDocument(first->builder.GetDocument());
    SelectFrames({first->fullFrame});
    hs::SetFrontDocument(second->builder.GetDocument());

    std::vector<std::string> checks;
    // Only the login lines are kept, so this test doesn't depend on what else a publication tells
    // the palettes.
    for (const std::string& call : gObserverTestCalls)
        if (call.rfind("login ", 0) == 0)
            checks.push_back(call);
    EXPECT_EQ(checks, (std::vector<std::string>{"login CheckDocumentUser " + second->Ref(),
                                                "login CheckDocumentUser " + first->Ref(),
                                                "login CheckDocumentUser " + second->Ref()}));
}

TEST_F(VyKelSelectionObserverTest, ClosingTheLastDocumentClearsTheSelectionState)
{
    const auto document = Open();
    SelectFrames({document->contentFrame});
    // These two checks make sure there is something to clear. Without them the zeros at the end
    // could be values that were never set.
    ASSERT_EQ(ZelFrontDocContext::GetDocumentId(), kObserverTestDocumentId);
    ASSERT_TRUE(ZelFrontDocContext::AreFramesNotCheckedOut());
    gObserverTestCalls.clear();

    // Closing goes through the host's document list, so the observer learns of it as it would in
    // use and not by a direct call from the test.
    ASSERT_EQ(host_->GetDocuments().Close(document->builder.GetDocument()), hs::kSuccess);

    // The template box and the formula panel let go of the closed document's frames.
    EXPECT_EQ(gObserverTestCalls, (std::vector<std::string>{"content SelectionChanged null", "import SetDocument null",
                                                            "toolInfo Clear", "templateBox OnSelectionChanged null",
                                                            "math OnSelectionChanged null"}));
    EXPECT_EQ(ZelFrontDocContext::GetDocumentId(), 0);
    EXPECT_EQ(ZelFrontDocContext::GetPublicationInstanceId(), 0);
    EXPECT_FALSE(ZelFrontDocContext::IsEditableSystemDocument());
    EXPECT_FALSE(ZelFrontDocContext::AreFramesNotCheckedOut());
    EXPECT_TRUE(VyKelSelectionObserver::GetCurrentDocument().IsNull());
    // The place mode goes back to 0, the value for no EI, and not to -1, which stands for several.
    EXPECT_EQ(modelUtils_->placeMode, 0);
}

TEST_F(VyKelSelectionObserverTest, TheContentPalettesRefreshPublishesTheActiveSelectionWhileTheHookIsRegistered)
{
    const auto document = Open();
    SelectFrames({document->contentFrame});
    // A copy is kept as the yardstick, because the global list is emptied before the hook is
    // tried.
    const std::vector<std::string> publication = gObserverTestCalls;
    ASSERT_FALSE(publication.empty());

    gObserverTestCalls.clear();
    OrderHooks::PublishActiveSelection();
    EXPECT_TRUE(gObserverTestCalls.empty()) << "nothing registered yet";

    VyKelSelectionObserver::RegisterOrderHooks();
    // With the context empty, the document id checked below can only come from the publication
    // through the hook. The clearing doesn't count as a switch of document, since the compared
    // list has no login line.
    ZelFrontDocContext::Clear();
    lastCeId_ = 0; // the import palette shows no CE yet
    OrderHooks::PublishActiveSelection();
    EXPECT_EQ(gObserverTestCalls, publication) << "the same handling as a selection change";
    EXPECT_EQ(ZelFrontDocContext::GetDocumentId(), kObserverTestDocumentId);

    // After this the hook publishes nothing again, and no registration is left behind for later
    // tests.
    VyKelSelectionObserver::UnregisterOrderHooks();
    gObserverTestCalls.clear();
    OrderHooks::PublishActiveSelection();
    EXPECT_TRUE(gObserverTestCalls.empty());
}

TEST_F(VyKelSelectionObserverTest, ATextCommandOnTheSelectedStoryPublishesAgainAPageItemCommandDoesNot)
{
    const auto document = Open();
    ASSERT_TRUE(hs::SetTextSelection(document->story, 2, 5));
    gObserverTestCalls.clear();
    const hs::InterfacePtr<hs::ITextModelCmds> cmds(document->story, hs::IID_ITEXTMODELCMDS);
    // The insertion is at position 0, ahead of the selected range, so a change elsewhere in the
    // selected story is enough to publish.
    const hs::InterfacePtr<hs::ICommand> insert(cmds->InsertCmd(0, std::make_shared<hs::WideString>("abc")));
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(insert), hs::kSuccess);
    // Only the fact of a publication is checked, since its order is covered by the text selection
    // test.
    EXPECT_FALSE(gObserverTestCalls.empty()) << "a text attribute change publishes";

    SelectFrames({document->fullFrame, document->contentFrame});
    gObserverTestCalls.clear();
    const hs::InterfacePtr<hs::ICommand> lock(hs::CmdUtils::CreateCommand(hs::kLockPositionCmdBoss));
    // The locked frame is part of the current selection, so the silence expected below isn't due
    // to the command touching some other item.
    lock->SetItemList(hs::UIDList(document->contentFrame));
    hs::InterfacePtr<hs::IBoolData>(lock, hs::IID_IBOOLDATA2)->Set(hs::kTrue);
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(lock), hs::kSuccess);
    EXPECT_TRUE(gObserverTestCalls.empty()) << "an attribute change of the item suite alone does not";
}

TEST_F(VyKelSelectionObserverTest, WithNoPaletteOpenTheRealReceiversLeaveOnlyTheState)
{
    // Dropping the scoped receivers ends the recording, so the rest of the test runs on the ones
    // the program normally uses. The suites are still the fakes.
    receivers_.reset();
    const auto document = Open();
    SelectFrames({document->contentFrame});
    ASSERT_TRUE(hs::SetTextSelection(document->story, 0, 3));
    // The last selection decides the state: the flag raised by contentFrame is down again and the
    // place mode is 31, not the 32 of the two selections before.
    SelectFrames({document->fullFrame});

    EXPECT_EQ(ZelFrontDocContext::GetDocumentId(), kObserverTestDocumentId);
    EXPECT_EQ(ZelFrontDocContext::GetPublicationInstanceId(), kObserverTestInstPubId);
    EXPECT_FALSE(ZelFrontDocContext::AreFramesNotCheckedOut());
    EXPECT_EQ(modelUtils_->placeMode, kObserverTestFullEi);
}

} // namespace
