// The EI content manager brings an EI's frames in a stand-in document up to date with new content
// XML; the old and new contents come from the simulated content server.

#include "InDesignModel/ContentManager/ZelEIContentManager.h"

#include "ContentManagerTestSupport.h"
#include "InDesignModel/ContentManager/ZelContentUpdater.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyException.h"
#include "common/VyXMLChConv.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/KelContentUpdater.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiPageItem.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/Dump.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/journal/Faults.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/text/TextIDs.h"
#include "host/session/ISession.h"
#include "host/styles/StyleIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace zel_ei_content_manager_test
{

using namespace content_manager_test;

constexpr int kCreateEi = 75;
constexpr int kSourceEi = 12;
constexpr int kTargetEi = 40;
constexpr int kDocumentId = 500;

// Records what the manager asks of an updater; writes nothing. Before recording a story it runs the
// hook, when there is one.
class RecordingUpdater final : public ZelBaseContentUpdater
{
public:
    RecordingUpdater(std::vector<std::string>& calls, std::function<void()> storyHook = {})
        : ZelBaseContentUpdater(nullptr), calls_(calls), storyHook_(std::move(storyHook))
    {
    }

    void UpdateStory(const XERCES_CPP_NAMESPACE::DOMNode*, const hs::UIDRef& story, const StoryContext& context) override
    {
        if (storyHook_)
            storyHook_();
        calls_.push_back("story " + std::to_string(context.nodeId) + " into " + std::to_string(story.GetUID()) +
                         " inlines " + std::to_string(context.inlineSet != nullptr ? context.inlineSet->size() : 0));
    }
    void UpdateManualNode(const XERCES_CPP_NAMESPACE::DOMElement*, std::int32_t nodeId, SObjectType objectType,
                          std::int32_t objectId) override
    {
        calls_.push_back("manual " + std::to_string(nodeId) + " " + std::to_string(objectType) + " " +
                         std::to_string(objectId));
    }
    void PlaceImage(const hs::UIDRef& frame, const XERCES_CPP_NAMESPACE::DOMElement*, std::int32_t nodeId, SObjectType,
                    std::int32_t) override
    {
        calls_.push_back("image " + std::to_string(nodeId) + " into " + std::to_string(frame.GetUID()));
    }
    /** The frame itself stands for its copy. */
    hs::UIDRef DuplicateFrame(const hs::UIDRef& frame) override
    {
        calls_.push_back("copy " + std::to_string(frame.GetUID()));
        return frame;
    }
    hs::UIDRef DuplicateStory(const hs::UIDRef&) override { return {}; }
    void AddListener(Listener*) override { calls_.push_back("listen"); }
    void RemoveListener(Listener*) override { calls_.push_back("unlisten"); }

private:
    std::vector<std::string>& calls_;
    std::function<void()> storyHook_;
};

/**
    A page document (server id 500) with one spread; the server answers each content request with
    the content the test set for the EI (an empty answer without one) and each EI creation with EI
    90 (stored id 91, type 7). The workspace's EI content manager is queried as the callers do.
*/
class EIContentManagerTest : public ContentManagerTest
{
protected:
    void SetUp() override
    {
        ContentManagerTest::SetUp();
        loginData_->SetUserId(41);
        loginData_->SetClientType(3);
        builder_ = std::make_unique<hs::DocBuilder>(hs::DocumentSetup{612, 792, false, 1});
        text_ = std::make_unique<hs::TextBuilder>(*builder_);
        document_ = KelDocument(builder_->GetDocument());
        document_.SetDocumentId(kDocumentId);
        document_.SetDocType(1);
        server_.SetScript(kGetSchemaAndContent, [this](const SimRequest& request) {
            ContentAnswer answer;
            const auto found = contents_.find(request.IntParam(0));
            answer.content = found != contents_.end() ? found->second : std::string();
            return answer.ToAnswer();
        });
        server_.SetScript(kCreateEi, [](const SimRequest&) {
            return SimAnswer::Data({SimValue::Int(90), SimValue::Int(0), SimValue::Int(7), SimValue::Int(91)});
        });
        eiManager_ = host_.Query<IZelEIContentManager>();
        ASSERT_TRUE(eiManager_);
    }

    void TearDown() override
    {
        Impl().SetUpdaterFactory({});
        eiManager_ = {};
        document_ = KelDocument();
        text_.reset();
        builder_.reset();
        ContentManagerTest::TearDown();
    }

    ZelEIContentManager& Impl() { return *dynamic_cast<ZelEIContentManager*>(eiManager_.get()); }
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_->GetDataBase(), uid); }
    hs::UID Spread() const { return builder_->GetSpreads().front(); }
    bool Exists(hs::UID uid) const { return builder_->GetDataBase()->IsValidUID(uid); }

    // A text frame of the EI showing a new story with the text; the story.
    hs::UID AddStoryFrame(int eiId, const std::string& text, double top = 10)
    {
        const hs::UID story = text_->AddStory(text);
        const hs::UID frame = text_->AddTextFrame(Spread(), {10, top, 200, top + 100}, story);
        KelPageItem(Ref(frame)).SetEiId(eiId);
        frames_[story] = frame;
        return story;
    }
    // A graphic frame of the EI tagged with the node.
    hs::UID AddGraphicFrame(int eiId, int node)
    {
        const hs::UID frame = builder_->AddFrame(Spread(), {300, 10, 400, 110});
        KelPageItem item(Ref(frame));
        item.SetEiId(eiId);
        item.SetTagObjectType(6);
        item.SetTagObjectId(eiId);
        item.SetTagIndex(node);
        return frame;
    }
    // The target's content: an image node 5 and a paragraph node 2 "old", shown in a graphic frame
    // tagged 5 and a story tagged 2 (story and frame answered); the source's content: the nodes given
    // under its root.
    std::pair<hs::UID, hs::UID> AddImageAndParagraph(const std::string& sourceNodes)
    {
        contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="6"><IMG nodeid="5"><GRAPHIC nodeid="6"/></IMG>)"
                               R"(<P nodeid="2">old</P></ROOT>)";
        contents_[kSourceEi] = R"(<ROOT nodeid="1" lastid="3">)" + sourceNodes + "</ROOT>";
        const hs::UID story = AddStoryFrame(kTargetEi, "old");
        Tag(story, 0, 3, L"P", 2);
        return {story, AddGraphicFrame(kTargetEi, 5)};
    }
    void Tag(hs::UID story, int start, int length, const std::wstring& name, int node)
    {
        const hs::InterfacePtr<IZelTagUtils> utils = host_.Query<IZelTagUtils>();
        const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(utils->CreateTagAttribute(name, node, 6, kTargetEi));
        text_->ApplyAttribute(story, start, length, tag.get());
    }

    // The story's text without its final character.
    std::string StoryText(hs::UID story) const
    {
        const hs::InterfacePtr<hs::ITextModel> model = text_->Model(story);
        return model->GetText(0, model->TotalLength() - 1).GetUTF8String();
    }
    // The story's tag runs as "node[start,end)" in text order.
    std::string TagRuns(hs::UID story) const
    {
        const hs::InterfacePtr<hs::ITextModel> model = text_->Model(story);
        CVyKelTagIterator runs(hs::TextRange(Ref(story), 0, model->TotalLength()));
        std::string text;
        while (runs.Next())
            text += std::to_string(runs.GetNode()) + "[" + std::to_string(runs.GetRange().Start()) + "," +
                    std::to_string(runs.GetRange().End()) + ")";
        return text;
    }

    // The cached content of the EI as XML text; "<none>" without one.
    std::string CachedXml(int eiId)
    {
        KelXMLContent* content = eiManager_->GetEiContent(eiId);
        if (content == nullptr)
            return "<none>";
        unsigned char* buffer = nullptr;
        std::int32_t length = 0;
        std::string xml;
        if (content->DOMDocumentToBuffer(&buffer, &length, nullptr))
            xml.assign(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
        std::free(buffer);
        content->Release();
        return xml;
    }

    // A parsed DOM document of the XML, the caller's.
    static XERCES_CPP_NAMESPACE::DOMDocument* Parse(const std::string& xml)
    {
        KelXMLContent parser(6, 0, 0);
        return parser.ParseBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    }

    bool UpdateFromContent(const std::string& xml, int mode = 10)
    {
        return eiManager_->UpdateEiFromContent(kDocumentId, Parse(xml), mode, kTargetEi, 0);
    }

    int RequestsFor(int code, int firstParam)
    {
        int count = 0;
        for (const SimRequest& request : server_.Journal().Requests())
            count += request.commandType == code && request.IntParam(0) == firstParam ? 1 : 0;
        return count;
    }

    void UseRecordingUpdater()
    {
        Impl().SetUpdaterFactory(
            [this](std::int32_t, hs::IDocument*) { return std::make_unique<RecordingUpdater>(calls_); });
    }

    std::unique_ptr<hs::DocBuilder> builder_;
    std::unique_ptr<hs::TextBuilder> text_;
    KelDocument document_;
    std::map<int, std::string> contents_;
    std::map<hs::UID, hs::UID> frames_;
    std::vector<std::string> calls_;
    hs::InterfacePtr<IZelEIContentManager> eiManager_;
};

TEST_F(EIContentManagerTest, AnUnmatchedTaggedGraphicFrameIsDeletedOnlyByUpdateEis)
{
    const auto [story, graphic] = AddImageAndParagraph(R"(<P nodeid="2">new</P>)");

    ASSERT_TRUE(UpdateFromContent(contents_[kSourceEi]));
    EXPECT_TRUE(Exists(graphic)) << "UpdateEiFromContent keeps unmatched frames";
    EXPECT_EQ(StoryText(story), "new");
    EXPECT_EQ(TagRuns(story), "2[0,3)");

    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="6"><IMG nodeid="5"><GRAPHIC nodeid="6"/></IMG>)"
                           R"(<P nodeid="2">new</P></ROOT>)";
    manager_->InvalidateAll();
    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi));
    EXPECT_FALSE(Exists(graphic)) << "UpdateEis deletes them";
    EXPECT_EQ(StoryText(story), "new");
    KelXMLContent* cached = eiManager_->GetEiContent(kTargetEi);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->IsModified());
    EXPECT_EQ(cached->FindNodeById(5), nullptr) << "the cache holds the source's content";
    cached->Release();
}

TEST_F(EIContentManagerTest, ANewNodeFollowsItsSiblingOrGetsACopyOfTheFramesInADuplicationLevel)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="5"><P nodeid="2">one</P>)"
                           R"(<BOX nodeid="4" duplicateGeom="true"><P nodeid="5">a</P></BOX></ROOT>)";
    const hs::UID first = AddStoryFrame(kTargetEi, "one");
    Tag(first, 0, 3, L"P", 2);
    const hs::UID boxed = AddStoryFrame(kTargetEi, "a", 200);
    Tag(boxed, 0, 1, L"P", 5);

    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="9"><P nodeid="2">uno</P><P nodeid="3">dos</P>)"
                                  R"(<BOX nodeid="4" duplicateGeom="true"><P nodeid="5">a2</P></BOX>)"
                                  R"(<BOX nodeid="7" duplicateGeom="true"><P nodeid="8">b</P><P nodeid="9">c</P></BOX>)"
                                  R"(</ROOT>)"));

    EXPECT_EQ(StoryText(first), "unodos") << "the sibling's story gets the new node at its end";
    EXPECT_EQ(TagRuns(first), "2[0,3)3[3,6)");
    EXPECT_EQ(StoryText(boxed), "a2") << "the matched box stays in its own frames";
    std::vector<KelPageItem> frames;
    document_.GetEiFrames({kTargetEi}, frames, true, true);
    ASSERT_EQ(frames.size(), 3u) << "one copy of the box's frames";
    const KelPageItem copy = frames.back();
    EXPECT_NE(copy.GetUIDRef().GetUID(), frames_[boxed]);
    const hs::UID copiedStory = text_->StoryOf(copy.GetUIDRef().GetUID());
    EXPECT_EQ(StoryText(copiedStory), "bc") << "both nodes of the new box write into the same copy";
    EXPECT_EQ(TagRuns(copiedStory), "8[0,1)9[1,2)");
    const hs::PMRect source = KelPageItem(Ref(frames_[boxed])).GetTransformedBounds();
    const hs::PMRect moved = copy.GetTransformedBounds();
    EXPECT_DOUBLE_EQ(moved.Left() - source.Left(), 20.0);
    EXPECT_DOUBLE_EQ(moved.Top() - source.Top(), 20.0);
}

class InlineReuseTest : public EIContentManagerTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(InlineReuseTest, AnInlineGraphicInATaggedRunIsKeptUntaggedAndDeletedUnlessReused)
{
    const bool reuse = GetParam();
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">abcd</P></ROOT>)";
    const hs::UID story = AddStoryFrame(kTargetEi, "abcd");
    const hs::UID inlineItem = text_->AddInline(story, 2, {0, 0, 10, 10});
    Tag(story, 0, 5, L"P", 2);
    const std::string graphic = reuse ? R"(<GRAPHIC nodeid="3" inlineid="1" INDDinlineUID=")" +
                                            std::to_string(inlineItem) + R"("/>)"
                                      : std::string();

    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="3"><P nodeid="2">x)" + graphic + "z</P></ROOT>"));

    const auto& inlines = Impl().GetStoryInlines();
    ASSERT_EQ(inlines.count(story), 1u);
    EXPECT_EQ(inlines.at(story).kept.size(), reuse ? 0u : 1u) << "a reused inline leaves the kept set";
    EXPECT_EQ(StoryText(story), reuse ? "x\xEF\xBF\xBCz" : "xz");
    EXPECT_EQ(Exists(inlineItem), reuse);
}

INSTANTIATE_TEST_SUITE_P(ReusedOrNot, InlineReuseTest, ::testing::Bool());

TEST_F(EIContentManagerTest, EmptyingKeepsTheInlineUntaggedBeforeTheUpdaterWrites)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">abcd</P></ROOT>)";
    const hs::UID story = AddStoryFrame(kTargetEi, "abcd");
    const hs::UID inlineItem = text_->AddInline(story, 2, {0, 0, 10, 10});
    Tag(story, 0, 5, L"P", 2);
    std::string seen;
    Impl().SetUpdaterFactory([&](std::int32_t, hs::IDocument*) {
        return std::make_unique<RecordingUpdater>(calls_, [&] { seen = StoryText(story) + "|" + TagRuns(story); });
    });

    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">new</P></ROOT>)"));
    EXPECT_EQ(seen, "\xEF\xBF\xBC|") << "the run emptied to its inline, which lost its tag";
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", "story 2 into " + std::to_string(story) + " inlines 1",
                                                "unlisten"}));
    EXPECT_FALSE(Exists(inlineItem)) << "the updater did not reuse it";
    EXPECT_EQ(StoryText(story), "");
}

TEST_F(EIContentManagerTest, AStoryWhollyTaggedIsEmptiedAndLosesItsFramesOnlyInUpdateEis)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">all</P></ROOT>)";
    contents_[kSourceEi] = R"(<ROOT nodeid="1" lastid="3"><Q nodeid="3">other</Q></ROOT>)";
    const hs::UID story = AddStoryFrame(kTargetEi, "all");
    Tag(story, 0, 3, L"P", 2);

    ASSERT_TRUE(UpdateFromContent(contents_[kSourceEi]));
    EXPECT_EQ(StoryText(story), "");
    EXPECT_TRUE(Exists(frames_[story])) << "UpdateEiFromContent keeps the emptied frames";

    text_->Insert(story, 0, "all");
    Tag(story, 0, 3, L"P", 2);
    manager_->InvalidateAll();
    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi));
    EXPECT_FALSE(Exists(frames_[story])) << "nothing was written into the emptied story";
}

TEST_F(EIContentManagerTest, MatchedManualAndExternalNodesReachTheUpdater)
{
    const std::string xml = R"(<ROOT nodeid="1" lastid="4"><M nodeid="2" nodeType="manual">m</M>)"
                            R"(<E nodeid="3" nodeType="external">e</E><E nodeid="4" nodeType="other">o</E></ROOT>)";
    contents_[kTargetEi] = xml;
    UseRecordingUpdater();
    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="5"><M nodeid="2" nodeType="manual">m2</M>)"
                                  R"(<E nodeid="3" nodeType="external">e2</E><E nodeid="4" nodeType="other">o2</E>)"
                                  R"(<M nodeid="5" nodeType="manual">unmatched</M></ROOT>)"));
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", "manual 2 6 40", "manual 3 6 40", "unlisten"}));

    // The real updater copies the node text into the cached content.
    Impl().SetUpdaterFactory({});
    ASSERT_TRUE(UpdateFromContent(R"(<ROOT nodeid="1" lastid="4"><M nodeid="2" nodeType="manual">m3</M>)"
                                  R"(<E nodeid="3" nodeType="external">e3</E></ROOT>)"));
    KelXMLContent* cached = eiManager_->GetEiContent(kTargetEi);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(VyXMLChConv(cached->FindNodeById(3)->getTextContent()).GetWideText(), L"e3");
    EXPECT_EQ(VyXMLChConv(cached->FindNodeById(2)->getTextContent()).GetWideText(), L"m3");
    cached->Release();
}

TEST_F(EIContentManagerTest, InsertionPointsAreRewrittenAndASecondOneDuplicatesTheTargetOfItsType)
{
    constexpr int kSource = 30;
    constexpr int kTarget = 31;
    contents_[kTarget] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">t<?ZelINSPOINT 1:40?></P></ROOT>)";
    contents_[kSource] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">s<?ZelINSPOINT 1:12?>)"
                         R"(<?ZelINSPOINT 1:12?></P></ROOT>)";
    contents_[kSourceEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">twelve</P></ROOT>)";
    contents_[90] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">forty</P></ROOT>)";
    for (const int ei : {kSourceEi, kTargetEi}) {
        document_.SetEiInfo(ei, 0, 0, true, true);
        document_.SetEiType(ei, 7);
    }
    const hs::UID forty = AddStoryFrame(kTargetEi, "forty");
    Tag(forty, 0, 5, L"P", 2);

    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSource, 10, kTarget));

    const std::string target = CachedXml(kTarget);
    EXPECT_NE(target.find("<?ZelINSPOINT 1:40?><?ZelINSPOINT 1:90?>"), std::string::npos) << target;
    EXPECT_EQ(Requests(kCreateEi), 1) << "EI 40's frames duplicated once";
    EXPECT_EQ(RequestsFor(kGetSchemaAndContent, kSourceEi), 1) << "the next pass fetched EI 12's content";
    EXPECT_NE(CachedXml(90).find("twelve"), std::string::npos);
    EXPECT_EQ(StoryText(forty), "forty") << "EI 40 itself is not updated";
    std::vector<KelPageItem> copies;
    document_.GetEiFrames({90}, copies, true, true);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(StoryText(text_->StoryOf(copies.front().GetUIDRef().GetUID())), "twelve");
}

TEST_F(EIContentManagerTest, AnUnclaimedInsertionPointLosesItsFrames)
{
    constexpr int kSource = 30;
    constexpr int kTarget = 31;
    contents_[kTarget] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">t<?ZelINSPOINT 1:40?></P></ROOT>)";
    contents_[kSource] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">s</P></ROOT>)";
    document_.SetEiInfo(kTargetEi, 0, 0, true, true);
    document_.SetEiType(kTargetEi, 7);
    const hs::UID forty = AddStoryFrame(kTargetEi, "forty");

    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSource, 10, kTarget));
    EXPECT_FALSE(Exists(frames_[forty]));
    EXPECT_EQ(Requests(kCreateEi), 0);
}

TEST_F(EIContentManagerTest, AnEditLockedFrameRaisesContentLockedAndChangesNothing)
{
    const auto [story, graphic] = AddImageAndParagraph(R"(<P nodeid="2">new</P>)");
    KelPageItem(Ref(frames_[story])).SetEditLocked(true);
    const std::string before = CachedXml(kTargetEi);

    EXPECT_THROW(
        {
            try {
                UpdateFromContent(contents_[kSourceEi]);
            } catch (const VyException& exception) {
                EXPECT_STREQ(exception.what(), "Content locked");
                throw;
            }
        },
        VyException);
    EXPECT_THROW(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi), VyException);
    EXPECT_EQ(CachedXml(kTargetEi), before);
    EXPECT_TRUE(Exists(graphic));
    EXPECT_EQ(StoryText(story), "old");
}

TEST_F(EIContentManagerTest, NoOpenPageDocumentOrNoContentAnswersFalse)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">old</P></ROOT>)";
    EXPECT_FALSE(eiManager_->UpdateEiFromContent(kDocumentId + 1, Parse(contents_[kTargetEi]), 10, kTargetEi, 0));
    EXPECT_FALSE(eiManager_->UpdateEis(kDocumentId + 1, kSourceEi, 10, kTargetEi));
    EXPECT_EQ(Requests(kGetSchemaAndContent), 0) << "the cache untouched";

    document_.SetDocType(2);
    EXPECT_FALSE(UpdateFromContent(contents_[kTargetEi])) << "not a page document";
    document_.SetDocType(1);

    contents_.clear();
    EXPECT_FALSE(UpdateFromContent(R"(<ROOT nodeid="1"/>)")) << "the server has no content for the EI";
    EXPECT_FALSE(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi));
}

TEST_F(EIContentManagerTest, ModeTenRunsTheModelsUpdaterWithTheContextAndOtherModesTheDocumentLayers)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">old</P></ROOT>)";
    eiManager_->SetContext(true, L"/archive.zip", L"/previews");
    ASSERT_TRUE(UpdateFromContent(contents_[kTargetEi], 10));
    const auto* model = dynamic_cast<const ZelContentUpdater*>(Impl().GetUpdater());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->GetPlacePreviews());
    EXPECT_EQ(model->GetArchivePath(), L"/archive.zip");
    EXPECT_EQ(model->GetPreviewFolder(), L"/previews");

    ASSERT_TRUE(UpdateFromContent(contents_[kTargetEi], 3));
    EXPECT_NE(dynamic_cast<const KelContentUpdater*>(Impl().GetUpdater()), nullptr);
}

TEST_F(EIContentManagerTest, RemoveEiNodesAndGetEiContent)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="3"><P nodeid="2">a</P><P nodeid="3">b</P></ROOT>)";
    KelXMLContent* content = eiManager_->GetEiContent(kTargetEi);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetRefCount(), 2) << "the cache's and the caller's";
    EXPECT_FALSE(content->IsModified());

    eiManager_->RemoveEiNodes(kTargetEi, {3});
    EXPECT_EQ(content->FindNodeById(3), nullptr);
    EXPECT_NE(content->FindNodeById(2), nullptr);
    EXPECT_TRUE(content->IsModified());
    EXPECT_EQ(content->GetRefCount(), 2);
    content->Release();
    EXPECT_EQ(eiManager_->GetEiContent(99), nullptr);
    eiManager_->RemoveEiNodes(99, {1});
}

TEST_F(EIContentManagerTest, AWholeUpdateEisUndoesToTheOriginalDocument)
{
    const auto [story, graphic] = AddImageAndParagraph(R"(<P nodeid="2">new</P><P nodeid="3">more</P>)");
    // The character style manager is made at its first use, outside commands: made before the dump.
    const hs::InterfacePtr<hs::IDocument> host(builder_->GetDocument(), hs::IID_IDOCUMENT);
    const hs::InterfacePtr<hs::IPMUnknown> styles(host->GetDocWorkSpace(), hs::IID_ICHARSTYLEGROUPMANAGER);
    ASSERT_TRUE(styles);
    const std::string before = hs::Dump(*builder_->GetDataBase());

    hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
    ASSERT_TRUE(eiManager_->UpdateEis(kDocumentId, kSourceEi, 10, kTargetEi));
    hs::CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(StoryText(story), "newmore");
    EXPECT_FALSE(Exists(graphic));

    const hs::InterfacePtr<hs::IPMUnknown> processor(hs::GetExecutionContextSession()->QueryCommandProcessor());
    const hs::InterfacePtr<hs::ICommandHistory> history(processor.get(), hs::IID_ICOMMANDHISTORY);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->GetUndoStepCount(builder_->GetDataBase()), 1);
    history->Undo(builder_->GetDataBase());
    EXPECT_EQ(hs::Dump(*builder_->GetDataBase()), before);
}

TEST_F(EIContentManagerTest, AnUpdaterExceptionLeavesAndNothingLeaks)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">old</P></ROOT>)";
    Impl().SetUpdaterFactory([&](std::int32_t, hs::IDocument*) {
        return std::make_unique<RecordingUpdater>(calls_, [] { throw VyException(std::string("placing failed")); });
    });
    const hs::UID story = AddStoryFrame(kTargetEi, "old");
    Tag(story, 0, 3, L"P", 2);
    EXPECT_THROW(UpdateFromContent(R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">new</P></ROOT>)"), VyException);
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", "unlisten"})) << "the listener is removed on the way out";

    Impl().SetUpdaterFactory({});
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="2"><P nodeid="x2">old</P></ROOT>)";
    EXPECT_THROW(UpdateFromContent(R"(<ROOT nodeid="1" lastid="2"><P nodeid="2">new</P></ROOT>)"), VyException)
        << "a matched old node id that is no number leaves as VyException";
}

TEST_F(EIContentManagerTest, GraphicNodesGoToTheirFramesAndNewOnesToCopiesOfTheirTwins)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="9"><IMG nodeid="5"><GRAPHIC nodeid="6"/></IMG>)"
                           R"(<FIG nodeid="8"><GRAPHIC nodeid="9"/></FIG><CAP nodeid="2"/></ROOT>)";
    const hs::UID frame = AddGraphicFrame(kTargetEi, 5);
    const hs::UID story = AddStoryFrame(kTargetEi, "");
    const hs::UID inlineFrame = ZiPageItem(Ref(text_->AddInline(story, 0, {0, 0, 10, 10}))).GetFirstChildRef().GetUID();
    KelPageItem inlineItem(Ref(inlineFrame));
    inlineItem.SetEiId(kTargetEi);
    inlineItem.SetTagIndex(8);
    const hs::UID captionFrame = AddGraphicFrame(kTargetEi, 2);
    UseRecordingUpdater();

    ASSERT_TRUE(UpdateFromContent(
        R"(<ROOT nodeid="1" lastid="20"><IMG nodeid="5"><GRAPHIC nodeid="6"/></IMG>)"
        R"(<FIG nodeid="8"><GRAPHIC nodeid="9"/></FIG><CAP nodeid="2"/>)"
        R"(<IMG nodeid="11"><GRAPHIC nodeid="12"/></IMG><IMG nodeid="13"><GRAPHIC nodeid="14" isassembly="true"/></IMG>)"
        R"(<FIG nodeid="16"><GRAPHIC nodeid="17"/></FIG><math nodeid="15">x</math></ROOT>)"));

    const std::string image = "image 5 into " + std::to_string(frame);
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", image, "copy " + std::to_string(frame),
                                                "image 11 into " + std::to_string(frame), "unlisten"}))
        << "an inline graphic's node goes to no frame, and a new sibling of it gets no copy";
    const auto& placements = Impl().GetPlacements();
    ASSERT_EQ(placements.count(5), 1u);
    EXPECT_EQ(placements.at(5).target.GetUID(), frame);
    EXPECT_FALSE(placements.at(5).text);
    ASSERT_EQ(placements.count(8), 1u);
    EXPECT_TRUE(placements.at(8).target.IsNull()) << "the inline graphic's node";
    EXPECT_EQ(placements.count(2), 0u) << "a node without a GRAPHIC child gets no frame placement";
    EXPECT_TRUE(Exists(captionFrame));

    Impl().NodePlaced(Ref(captionFrame), 8);
    Impl().NodePlaced(Ref(captionFrame), 0);
    EXPECT_EQ(placements.at(8).target.GetUID(), captionFrame) << "a frame the updater set up replaces the entry";
    EXPECT_EQ(placements.count(0), 0u);
}

TEST_F(EIContentManagerTest, AFailingDeleteStopsTheEmptyingButTheWalkStillRuns)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="3"><P nodeid="2">one</P><Q nodeid="3">two</Q></ROOT>)";
    const hs::UID first = AddStoryFrame(kTargetEi, "one");
    Tag(first, 0, 3, L"P", 2);
    const hs::UID second = AddStoryFrame(kTargetEi, "two", 200);
    Tag(second, 0, 3, L"Q", 3);
    UseRecordingUpdater();
    const hs::InterfacePtr<IZelModelUtils> utils = host_.Query<IZelModelUtils>();
    ASSERT_TRUE(utils);
    hs::Host::Get()->GetFaults().FailCommandClass(hs::kTextEditCmdBoss);

    ASSERT_TRUE(UpdateFromContent(contents_[kTargetEi]));
    EXPECT_EQ(StoryText(first), "one");
    EXPECT_EQ(StoryText(second), "two");
    EXPECT_EQ(calls_, (std::vector<std::string>{"listen", "story 2 into " + std::to_string(first) + " inlines 0",
                                                "story 3 into " + std::to_string(second) + " inlines 0", "unlisten"}));
    EXPECT_FALSE(utils->IsMerging()) << "the merging flag is given back";
}

}  // namespace zel_ei_content_manager_test
