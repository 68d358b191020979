// The tag utilities write what tagged text and frames show into their content nodes, empty edited
// nodes, refresh a frame's story and give frames the EI of their groups and story tags; contents
// come from the simulated content server.

#include "EIContentManagerFixture.h"

#include "InDesignModel/ContentManager/ZelTagUtils.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "commonclient/Content/KelXMLContentFile.h"
#include "host/runtime/HostSettings.h"
#include "host/testing/SelectionHooks.h"
#include "host/text/RangeData.h"

namespace zel_ei_content_manager_test
{

// Records the content notifications of the tag utilities.
class ContentListener : public IZelTagUtils::Listener
{
public:
    void NodeSelected(hs::int32 type, hs::int32 id, hs::int32 node) override
    {
        heard.push_back("selected " + Key(type, id, node));
    }
    void ContentNodeUpdated(hs::int32 type, hs::int32 id, hs::int32 node) override
    {
        heard.push_back("updated " + Key(type, id, node));
    }
    static std::string Key(hs::int32 type, hs::int32 id, hs::int32 node)
    {
        return std::to_string(type) + "/" + std::to_string(id) + "/" + std::to_string(node);
    }
    std::vector<std::string> heard;
};

/** The EI content fixture with the workspace's tag utilities and a listener on them; the page
    document (server id 500) is the front document. */
class TagContentTest : public EIContentManagerTest
{
protected:
    void SetUp() override
    {
        EIContentManagerTest::SetUp();
        utils_ = host_.Query<IZelTagUtils>();
        ASSERT_TRUE(utils_);
        utils_->AddListener(&listener_);
        hs::SetFrontDocument(builder_->GetDocument());
    }
    void TearDown() override
    {
        if (utils_)
            utils_->RemoveListener(&listener_);
        utils_ = {};
        EIContentManagerTest::TearDown();
    }

    // Reads the EI's content into the cache and answers its reference count there.
    int CachedReferences(int eiId)
    {
        KelXMLContent* content = eiManager_->GetEiContent(eiId);
        const int count = content->GetRefCount() - 1;
        content->Release();
        return count;
    }
    // The cached content's modified flag and its document ids as "m 500" / "- ".
    std::string Marks(int eiId)
    {
        KelXMLContent* content = eiManager_->GetEiContent(eiId);
        std::string marks = content->IsModified() ? "m" : "-";
        for (const int id : content->GetDocumentIds())
            marks += " " + std::to_string(id);
        content->Release();
        return marks;
    }
    // The node's children as XML text without the generator's processing instructions (the cached
    // content, the node found by its "nodeid").
    std::string NodeXml(int eiId, int nodeId)
    {
        const std::string xml = CachedXml(eiId);
        const std::string open = "nodeid=\"" + std::to_string(nodeId) + "\"";
        const std::size_t at = xml.find(open);
        if (at == std::string::npos)
            return "<missing>";
        const std::size_t start = xml.find('>', at);
        if (xml[start - 1] == '/')
            return "";
        const std::size_t tagStart = xml.rfind('<', at);
        const std::string name = xml.substr(tagStart + 1, xml.find(' ', tagStart) - tagStart - 1);
        const std::size_t end = xml.find("</" + name + ">", start);
        std::string children = xml.substr(start + 1, end - start - 1);
        for (std::size_t pi = children.find("<?"); pi != std::string::npos; pi = children.find("<?"))
            children.erase(pi, children.find("?>", pi) + 2 - pi);
        return children;
    }

    hs::InterfacePtr<IZelTagUtils> utils_;
    ContentListener listener_;
};

constexpr const char* kTextAndImage = R"(<ROOT nodeid="1" lastid="9"><P nodeid="2" nodeType="text">old<B nodeid="3">kept</B>)"
                                      R"(<I>gone</I></P><IMG nodeid="5" nodeType="image">x</IMG></ROOT>)";

TEST_F(TagContentTest, PlacingAStoryRunWritesItsTextBesideTheNestedNodesAndMarksTheContent)
{
    contents_[kTargetEi] = kTextAndImage;
    const hs::UID story = AddStoryFrame(kTargetEi, "new text");
    Tag(story, 0, 3, L"P", 2);

    utils_->PlaceContentNode(6, kTargetEi, 2, Ref(story), hs::RangeData(0, 3));

    EXPECT_EQ(NodeXml(kTargetEi, 2), "<B nodeid=\"3\">kept</B>new");
    EXPECT_EQ(Marks(kTargetEi), "m 500");
    EXPECT_EQ(listener_.heard, std::vector<std::string>{"selected 6/40/2"});
}

TEST_F(TagContentTest, PlacingAnUnknownNodeChangesNothingAndGivesTheContentBack)
{
    contents_[kTargetEi] = kTextAndImage;
    const hs::UID story = AddStoryFrame(kTargetEi, "new");
    const std::string before = CachedXml(kTargetEi);
    const int references = CachedReferences(kTargetEi);

    utils_->PlaceContentNode(6, kTargetEi, 9, Ref(story), hs::RangeData(0, 3));

    EXPECT_EQ(CachedXml(kTargetEi), before);
    EXPECT_EQ(Marks(kTargetEi), "-");
    EXPECT_EQ(CachedReferences(kTargetEi), references);
    EXPECT_TRUE(listener_.heard.empty());
}

// A graphic frame placed into a node: "GRAPHIC" only into image and math nodes.
struct FrameNodeCase
{
    const char* name;
    int node;
    bool graphicWritten;
};

class PlaceFrameTest : public TagContentTest, public ::testing::WithParamInterface<FrameNodeCase>
{
};

TEST_P(PlaceFrameTest, AGraphicFrameWritesAGraphicOnlyIntoImageAndMathNodes)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="9"><P nodeid="2" nodeType="text">old</P>)"
                           R"(<IMG nodeid="5" nodeType="image">x</IMG><M nodeid="6" nodeType="math">y</M></ROOT>)";
    const hs::UID frame = AddGraphicFrame(kTargetEi, GetParam().node);

    utils_->PlaceContentNode(6, kTargetEi, GetParam().node, Ref(frame), hs::RangeData(0, 1));

    const std::string node = NodeXml(kTargetEi, GetParam().node);
    EXPECT_EQ(node.find("<GRAPHIC") != std::string::npos, GetParam().graphicWritten) << node;
    if (!GetParam().graphicWritten) {
        EXPECT_EQ(node, "");
    }
    EXPECT_EQ(Marks(kTargetEi), "m 500");
    EXPECT_EQ(listener_.heard, std::vector<std::string>{"selected 6/40/" + std::to_string(GetParam().node)});
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlaceFrameTest,
                         ::testing::Values(FrameNodeCase{"Image", 5, true}, FrameNodeCase{"Math", 6, true},
                                           FrameNodeCase{"Text", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagContentTest, AStoredExtraIdReadsTheContentOfItsEiAndWritesTheStoredId)
{
    contents_[7] = R"(<ROOT nodeid="1" lastid="9"><P nodeid="2" nodeType="text">old</P></ROOT>)";
    document_.SetEiInfo(7, 70, 0, true, true);
    const hs::UID story = AddStoryFrame(7, "new");
    Tag(story, 0, 3, L"P", 2);

    utils_->PlaceContentNode(6, 70, 2, Ref(story), hs::RangeData(0, 3));

    EXPECT_EQ(RequestsFor(kGetSchemaAndContent, 70), 0);
    EXPECT_EQ(NodeXml(7, 2), "new");
    EXPECT_EQ(listener_.heard, std::vector<std::string>{"selected 6/7/2"});
}

TEST_F(TagContentTest, UpdatingNodesNeedsAFrontDocumentAndTheGivenDocumentIsRecorded)
{
    contents_[kTargetEi] = kTextAndImage;
    CachedXml(kTargetEi);
    hs::Host::Get()->GetSettings().frontDocument = hs::UIDRef();
    utils_->UpdateContentNode(6, kTargetEi, 2);
    utils_->UpdateContent(6, kTargetEi, 2);
    EXPECT_EQ(NodeXml(kTargetEi, 2), "old<B nodeid=\"3\">kept</B><I>gone</I>");
    EXPECT_EQ(Marks(kTargetEi), "-");
    EXPECT_TRUE(listener_.heard.empty());

    hs::DocBuilder other(hs::DocumentSetup{612, 792, false, 1});
    KelDocument(other.GetDocument()).SetDocumentId(600);
    hs::SetFrontDocument(other.GetDocument());
    dynamic_cast<ZelTagUtils&>(*utils_).UpdateContentInDocument(builder_->GetDocument(), 6, kTargetEi, 2);
    EXPECT_EQ(NodeXml(kTargetEi, 2), "<B nodeid=\"3\">kept</B>");
    EXPECT_EQ(Marks(kTargetEi), "m 500");
    EXPECT_EQ(listener_.heard, (std::vector<std::string>{"selected 6/40/2", "updated 6/40/2"}));
}

TEST_F(TagContentTest, UpdateContentNodeTellsOnlyOfAFoundNodeAndUpdateContentAlways)
{
    contents_[kTargetEi] = kTextAndImage;
    utils_->UpdateContentNode(6, kTargetEi, 9);
    EXPECT_TRUE(listener_.heard.empty());
    EXPECT_EQ(Marks(kTargetEi), "-");

    utils_->UpdateContentNode(6, kTargetEi, 5);
    EXPECT_EQ(NodeXml(kTargetEi, 5), "");
    utils_->UpdateContent(6, kTargetEi, 9);
    EXPECT_EQ(Marks(kTargetEi), "m 500");
    EXPECT_EQ(listener_.heard, (std::vector<std::string>{"selected 6/40/5", "updated 6/40/5", "selected 6/40/9",
                                                         "updated 6/40/9"}));
}

TEST_F(TagContentTest, UpdateStoryContentEmptiesEveryTaggedRunOfTheStory)
{
    contents_[kTargetEi] = kTextAndImage;
    const hs::UID story = AddStoryFrame(kTargetEi, "abcdef");
    Tag(story, 0, 2, L"P", 2);
    Tag(story, 4, 2, L"IMG", 5);

    utils_->UpdateStoryContent(Ref(frames_[story]));

    EXPECT_EQ(NodeXml(kTargetEi, 2), "<B nodeid=\"3\">kept</B>");
    EXPECT_EQ(NodeXml(kTargetEi, 5), "");
    EXPECT_EQ(listener_.heard, (std::vector<std::string>{"selected 6/40/2", "updated 6/40/2", "selected 6/40/5",
                                                         "updated 6/40/5"}));
}

TEST_F(TagContentTest, UpdateStoryContentOfAGraphicFrameQueuesItsPreviewOnlyWithAName)
{
    contents_[kTargetEi] = kTextAndImage;
    const hs::UID frame = AddGraphicFrame(kTargetEi, 5);

    utils_->UpdateStoryContent(Ref(frame));
    EXPECT_TRUE(manager_->GetPendingFiles().empty());
    EXPECT_EQ(NodeXml(kTargetEi, 5), "");

    KelPageItem(Ref(frame)).SetPreviewName(L"p5.jpg");
    utils_->UpdateStoryContent(Ref(frame));
    ASSERT_EQ(manager_->GetPendingFiles().size(), 1u);
    const KelXMLContentFile& file = *manager_->GetPendingFiles().front();
    EXPECT_EQ(file.GetPath(), L"p5.jpg");
    EXPECT_EQ(file.GetState(), 2);
    EXPECT_EQ(listener_.heard.size(), 4u);
}

}  // namespace zel_ei_content_manager_test
