// Creating editorial items on the simulated content server from frames, the server's EI type, and
// the model's thread, column and undo helpers on stand-in documents.

#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"

#include "ContentManagerTestSupport.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPage.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextFrameColumn.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using content_manager_test::ContentManagerTest;
using content_manager_test::kGetSchemaAndContent;

// The simulated server is scripted by command code, and the journal stores the same code as
// commandType, so these two constants serve both to set answers and to look requests up.
constexpr int kCreateEi = 75;
constexpr int kGetEiType = 280;

// Four pages with server ids 701-704; the frames "on3" (page 3, tagged with EI 12's content and
// with a preview name), "on2" (page 2, EI 12) and "away" (pasteboard). The document has the id 500
// and the publication instance 33; the login the user 41 and client type 3.
class EiFrameOperationsTest : public ContentManagerTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already use loginData_ and, further
        // down, server_.
        ContentManagerTest::SetUp();
        loginData_->SetUserId(41);
        loginData_->SetClientType(3);
        builder_ = std::make_unique<hs::DocBuilder>(hs::DocumentSetup{612, 792, false, 4});
        document_ = KelDocument(builder_->GetDocument());
        document_.SetDocumentId(500);
        document_.SetInstPubId(33);
        // Page() counts from zero, so index 1 gets server id 702 and index 2 gets 703. The
        // creation test relies on these values when it expects the lowest page.
        for (int i = 0; i < 4; ++i)
            Page(i).SetPageId(701 + i);
        uid_["on3"] = Page(2).CreateFrame(10, 10, 50, 50, false).GetUIDRef().GetUID();
        uid_["on2"] = Page(1).CreateFrame(10, 10, 50, 50, false).GetUIDRef().GetUID();
        // The frame spans x from -400 to -350, left of the pages, so it belongs to no page and has
        // no page id to contribute.
        uid_["away"] = builder_->AddFrame(builder_->GetSpreads().front(), {-400, 10, -350, 60});
        // Only "on2" is assigned to EI 12. "on3" merely carries a tag for that EI, and its stored
        // EI id stays 0, which the server-error test checks.
        Item("on2").SetEiId(12);
        KelPageItem tagged = Item("on3");
        tagged.SetTagObjectType(6);
        tagged.SetTagObjectId(12);
        tagged.SetPreviewName(L"on3.png");
        // The tests expect the first value, 90, as the new EI's id, the third, 4, as its type and
        // the fourth, 91, as the extra id that the frames store. A test needing another reply
        // replaces this script after SetUp.
        server_.SetScript(kCreateEi, [](const SimRequest&) {
            return SimAnswer::Data({SimValue::Int(90), SimValue::Int(0), SimValue::Int(4), SimValue::Int(91)});
        });
    }

    // The document wrapper is emptied before the builder that owns the document goes away, and the
    // base fixture is torn down last.
    void TearDown() override
    {
        document_ = KelDocument();
        builder_.reset();
        ContentManagerTest::TearDown();
    }

    KelPage Page(int index) const
    {
        return KelPage(hs::UIDRef(builder_->GetDataBase(), builder_->GetPages()[index]));
    }
    // Looking the name up with at() makes a misspelled frame name throw instead of silently adding
    // an entry with a default UID.
    hs::UIDRef Ref(const std::string& name) const { return hs::UIDRef(builder_->GetDataBase(), uid_.at(name)); }
    KelPageItem Item(const std::string& name) const { return KelPageItem(Ref(name)); }
    // The list keeps the order of the names, so a test decides which frame the tested call sees
    // first.
    hs::UIDList List(const std::vector<std::string>& names) const
    {
        hs::UIDList list(builder_->GetDataBase());
        for (const std::string& name : names)
            list.Append(uid_.at(name));
        return list;
    }
    // Scans the whole journal and keeps the latest match, so it can be called after several
    // creations. When nothing matches, the result is a default-constructed request.
    SimRequest LastRequest(int code)
    {
        SimRequest last;
        for (const SimRequest& request : server_.Journal().Requests())
            if (request.commandType == code)
                last = request;
        return last;
    }

    std::unique_ptr<hs::DocBuilder> builder_;
    KelDocument document_;
    std::map<std::string, hs::UID> uid_;
};

TEST_F(EiFrameOperationsTest, CreatingSendsTheFramesPageSourceAndLoginValues)
{
    // The source is the value passed to the call, while sentSource is the value the server should
    // receive. They differ when 0 is passed and the frames supply the EI.
    struct Row
    {
        std::vector<std::string> frames;
        int source;
        int pageId;
        int sentSource;
    };
    // Each creation assigns its frames: the pasteboard-only row takes a frame of its own.
    uid_["away2"] = builder_->AddFrame(builder_->GetSpreads().front(), {-400, 100, -350, 160});
    // In the first row the pages are 703, 702 and none, so 702 is sent: a pasteboard frame does
    // not pull the minimum down to 0. Its source 0 is replaced by 12, the EI of "on2". In the
    // second row the explicit 5 wins. In the third there is neither a page nor an EI, so both
    // values are 0.
    for (const Row& row : {Row{{"on3", "on2", "away"}, 0, 702, 12}, Row{{"on3", "on2"}, 5, 702, 5},
                           Row{{"away2"}, 0, 0, 0}})
    {
        // The rows have three, two and one frames, so the frame count alone identifies the failing
        // row.
        SCOPED_TRACE(row.frames.size());
        EXPECT_EQ(CreateEiFromFrames(builder_->GetDocument(), List(row.frames), 0, row.source, 77), 90);
        // Nothing clears the journal between rows, so the latest creation request is the one that
        // belongs to this row.
        const SimRequest sent = LastRequest(kCreateEi);
        EXPECT_EQ(sent.IntParam(2), 41) << "user";
        EXPECT_EQ(sent.IntParam(4), 33) << "publication instance";
        EXPECT_EQ(sent.IntParam(7), row.pageId) << "lowest page";
        EXPECT_EQ(sent.IntParam(9), row.sentSource) << "source EI";
        EXPECT_EQ(sent.IntParam(14), 3) << "client type";
        EXPECT_EQ(sent.IntParam(15), 77) << "extra value";
        // The slots below are read through this pointer, so a missing parameter list has to stop
        // the test here.
        ASSERT_TRUE(sent.params);
        // These three are read as raw items, not through IntParam, because the kind matters as
        // well: they must be sent as booleans with the value 1, not as integers.
        for (const std::size_t slot : {11u, 12u, 13u})
        {
            // The size is asserted before indexing, since reading past the end of a vector is
            // undefined behaviour.
            ASSERT_GT(sent.params->items.size(), slot);
            EXPECT_EQ(sent.params->items[slot].kind, SimValue::Kind::Bool) << slot;
            EXPECT_EQ(sent.params->items[slot].number, 1) << slot;
        }
    }
}

TEST_F(EiFrameOperationsTest, CreatingRecordsTheNewEiAndAssignsAndTagsTheFrames)
{
    // The third argument is 0 here, which asks for no content copy; the copying test passes 1.
    ASSERT_EQ(CreateEiFromFrames(builder_->GetDocument(), List({"on3", "on2"}), 0, 0, 0), 90);

    // The document keeps both ids of the new EI, with 90 as the key and 91 as the extra id, and
    // takes the type 4 from the same answer.
    EXPECT_EQ(document_.GetExtraEiId(90), 91);
    EXPECT_EQ(document_.GetEiType(90), 4);
    bool content = false, layout = false;
    // The return value tells whether the document knows the EI, and the state itself comes back
    // through the second argument. Both flags start as false, so the later check passes only if
    // the calls set them.
    EXPECT_TRUE(document_.IsEiContentCheckedOut(90, content));
    EXPECT_TRUE(document_.IsEiLayoutCheckedOut(90, layout));
    EXPECT_TRUE(content && layout);
    // The frames store the extra id 91, and reading the EI id goes through the document's record
    // back to 90. Without that record the two ids could not be matched. The preview name "on3.png"
    // must be gone, because it belonged to the frame's earlier content.
    for (const char* name : {"on3", "on2"})
    {
        EXPECT_EQ(Item(name).GetStoredEiId(), 91) << name;
        EXPECT_EQ(Item(name).GetEiId(), 90) << name << ": the document maps the stored id";
        EXPECT_EQ(Item(name).GetEiType(), 4) << name;
        EXPECT_EQ(Item(name).GetPreviewName(), L"") << name;
    }
    EXPECT_EQ(Item("on3").GetTagObjectId(), 91) << "the tagged frame now shows the new EI";
    EXPECT_EQ(Item("on2").GetTagObjectId(), 0) << "an untagged frame stays untagged";

    // The object type 6 is the one SetUp puts on the tag of "on3". The returned content is
    // counted, so the test releases it when done.
    KelXMLContent* created = manager_->GetContent(6, 90, true, false);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->HasDocumentId(500));
    created->Release();
    // The count covers the creation and the lookup above together. A copy would also have asked
    // for the content of EI 12.
    EXPECT_EQ(Requests(kGetSchemaAndContent), 1) << "no copy asked";
}

TEST_F(EiFrameOperationsTest, CopyingContentReplacesTheNewEisContentWithTheSources)
{
    // Only a request for EI 12 gets the text whose last id is 9. Any other id gets the default
    // answer, so finding 9 in EI 90 shows where its content came from.
    server_.SetScript(kGetSchemaAndContent, [](const SimRequest& request) {
        content_manager_test::ContentAnswer answer;
        if (request.IntParam(0) == 12)
            answer.content = "<ROOT nodeid=\"1\" lastid=\"9\"><P nodeid=\"9\">source</P></ROOT>";
        return answer.ToAnswer();
    });
    // The copy is requested with source 0, so the source has to be found from the frames, as in
    // the first row of the sending test.
    ASSERT_EQ(CreateEiFromFrames(builder_->GetDocument(), List({"on3", "on2"}), 1, 0, 0), 90);
    KelXMLContent* created = manager_->GetContent(6, 90, true, false);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetLastId(), 9) << "the first EI of the frames was copied";
    EXPECT_NE(created->GetNodeById(9), nullptr);
    created->Release();
}

TEST_F(EiFrameOperationsTest, AServerErrorLeavesDocumentAndFramesUnchanged)
{
    // This answer takes the place of the creation script from SetUp.
    server_.SetAnswer(kCreateEi, SimAnswer::Error(17, L"no such publication"));
    // A copy is requested on purpose: the failure must end the call with 0 before any content is
    // fetched or any frame is touched.
    EXPECT_EQ(CreateEiFromFrames(builder_->GetDocument(), List({"on3", "on2"}), 1, 0, 0), 0);
    EXPECT_FALSE(document_.HasEiInfo(90));
    EXPECT_EQ(Item("on2").GetStoredEiId(), 12);
    EXPECT_EQ(Item("on3").GetStoredEiId(), 0);
    EXPECT_EQ(Item("on3").GetPreviewName(), L"on3.png");
    EXPECT_EQ(Item("on3").GetTagObjectId(), 12);
    EXPECT_EQ(Requests(kGetSchemaAndContent), 0);
    EXPECT_EQ(reporter_.Reports().size(), 1u) << "the call reports the error list";
}

TEST_F(EiFrameOperationsTest, ServerEiTypeAndValueOnSuccessAndFault)
{
    // The first value is the requested id plus one and the second is 8, so for id 40 the two
    // functions must give 41 and 8. Mixing up the positions would show at once.
    server_.SetScript(kGetEiType, [](const SimRequest& request) {
        return SimAnswer::Data({SimValue::Int(request.IntParam(0) + 1), SimValue::Int(8)});
    });
    EXPECT_EQ(GetServerEiType(40), 41);
    EXPECT_EQ(FindServerEiTypeValue(40), std::optional<int>(8));
    // After a fault the type falls back to 0, while the value comes back as an empty optional,
    // which a caller can tell apart from a real 0.
    server_.SetAnswer(kGetEiType, SimAnswer::Fault(SimFault::Side::Receiver, "", "gone", ""));
    EXPECT_EQ(GetServerEiType(40), 0);
    EXPECT_EQ(FindServerEiTypeValue(40), std::nullopt);
}

// --- The model's wrapper helpers ------------------------------------------------------------

TEST_F(EiFrameOperationsTest, ThreadQuestionsAndColumnFrames)
{
    hs::TextBuilder text(*builder_);
    const hs::UID spread = builder_->GetSpreads().front();
    const hs::UID alone = text.AddTextFrame(spread, {0, 0, 100, 100});
    text.Insert(text.StoryOf(alone), 0, "Alone");
    const hs::UID story = text.AddStory("Threaded text");
    std::vector<hs::UID> thread;
    // The frames are 50 high and start 60 apart, at 120, 180 and 240, so they do not overlap.
    // Passing the same story to each one is what threads them.
    for (int i = 0; i < 3; ++i)
        thread.push_back(text.AddTextFrame(spread, {0, 120.0 + 60 * i, 100, 170.0 + 60 * i}, story));

    struct Row
    {
        const char* name;
        hs::UID frame;
        bool threaded;
        bool last;
    };
    // A frame outside a thread counts as the last of its thread, and so does a graphic frame
    // without text. Code that acts on last frames therefore also reaches unthreaded ones.
    for (const Row& row : {Row{"alone", alone, false, true}, Row{"first of three", thread[0], true, false},
                           Row{"third of three", thread[2], true, true}, Row{"graphic frame", uid_.at("on2"), false, true}})
    {
        const ZiPageItem item(hs::UIDRef(builder_->GetDataBase(), row.frame));
        EXPECT_EQ(item.IsThreaded(), row.threaded) << row.name;
        EXPECT_EQ(item.IsLastFrameOfThread(), row.last) << row.name;
    }

    const hs::InterfacePtr<hs::ITextFrameColumn> column(
        hs::UIDRef(builder_->GetDataBase(), text.TextFrameOf(thread[0])), hs::IID_ITEXTFRAMECOLUMN);
    ASSERT_TRUE(column);
    // The reference starts with an arbitrary UID, so the check below proves that the call
    // overwrites it.
    hs::UIDRef frame(builder_->GetDataBase(), 12345);
    GetColumnFrame(frame, column.get(), 1);
    EXPECT_EQ(frame, hs::UIDRef(builder_->GetDataBase(), thread[0]));
    const hs::InterfacePtr<hs::ITextFrameColumn> last(
        hs::UIDRef(builder_->GetDataBase(), text.TextFrameOf(thread[2])), hs::IID_ITEXTFRAMECOLUMN);
    // Position 1 lies in the first frame's text, yet the third frame is expected, because the
    // column that is passed decides the result.
    GetColumnFrame(frame, last.get(), 1);
    EXPECT_EQ(frame, hs::UIDRef(builder_->GetDataBase(), thread[2])) << "the frame of the column, not of the text";
    // The story has 13 characters, so 500 is far past its end. The reference still holds the third
    // frame from the call before and must be reset, not left as it was.
    GetColumnFrame(frame, column.get(), 500);
    EXPECT_TRUE(frame.IsNull()) << "no column past the end";
}

TEST_F(EiFrameOperationsTest, HostActionUndoesTheDocumentsSteps)
{
    ZiDocument document(builder_->GetDocument());
    // The deletion makes the single undoable step that the host action has to take back.
    ASSERT_TRUE(document.DeleteItems({ZiPageItem(Ref("away"))}));
    ASSERT_FALSE(builder_->GetDataBase()->IsValidUID(uid_.at("away")));
    document.RunHostAction4122(1);
    EXPECT_TRUE(builder_->GetDataBase()->IsValidUID(uid_.at("away"))) << "one step of this document undone";
    // A wrapper without a document must accept the call too. There is no result to compare, so the
    // check is that it returns.
    ZiDocument().RunHostAction4122(1);
}

}  // namespace
