// The tag utilities write what tagged text and frames show into their content nodes, empty edited
// nodes, refresh a frame's story and give frames the EI of their groups and story tags; contents
// come from the simulated content server.

#include "EIContentManagerFixture.h"

#include "InDesignModel/ContentManager/ZelTagUtils.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "commonclient/Content/KelXMLContentFile.h"
#include "host/layout/IHierarchy.h"
#include "host/base/HostSettings.h"
#include "host/testing/SelectionHooks.h"
#include "host/text/RangeData.h"

namespace zel_ei_content_manager_test
{

// Records the content notifications of the tag utilities.
class ContentListener : public IZelTagUtils::Listener
{
public:
    // Only the two overrides here record anything. Other notifications run the base listener's own
    // handlers, so comparing heard says nothing about them.
    void NodeSelected(hs::int32 type, hs::int32 id, hs::int32 node) override
    {
        heard.push_back("selected " + Key(type, id, node));
    }
    void ContentNodeUpdated(hs::int32 type, hs::int32 id, hs::int32 node) override
    {
        heard.push_back("updated " + Key(type, id, node));
    }
    // The order is type, id, node: type 6, EI 40 and node 2 give "6/40/2".
    static std::string Key(hs::int32 type, hs::int32 id, hs::int32 node)
    {
        return std::to_string(type) + "/" + std::to_string(id) + "/" + std::to_string(node);
    }
    // Both kinds of notification go into one list, so comparing it also checks their order and
    // that nothing extra was told.
    std::vector<std::string> heard;
};

/** The EI content fixture with the workspace's tag utilities and a listener on them; the page
    document (server id 500) is the front document. */
class TagContentTest : public EIContentManagerTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because host_ and builder_ are used right
        // below.
        EIContentManagerTest::SetUp();
        utils_ = host_.Query<IZelTagUtils>();
        // A failure here leaves SetUp at once and skips the test body, but GoogleTest still calls
        // TearDown, which is why TearDown checks utils_ for null.
        ASSERT_TRUE(utils_);
        utils_->AddListener(&listener_);
        // UpdateContentNode and UpdateContent do nothing without a front document, so each test
        // starts with one; a test that needs another state replaces it.
        hs::SetFrontDocument(builder_->GetDocument());
    }
    // Undoes SetUp in reverse order. listener_ is declared after utils_ and is therefore destroyed
    // before it, so the listener must be unregistered here and not be left to the destructors.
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
        // GetEiContent hands out a reference that has to be released. The count is read while that
        // reference is still held, so one is subtracted to leave the references of everybody else.
        KelXMLContent* content = eiManager_->GetEiContent(eiId);
        const int count = content->GetRefCount() - 1;
        content->Release();
        return count;
    }
    // The cached content's modified flag and its document ids as "m 500" / "- ".
    std::string Marks(int eiId)
    {
        // An unmodified content without document ids gives just "-"; each id adds a space and its
        // number. The reference is given back before returning, so calling this does not disturb a
        // later reference count.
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
        // The search text includes the closing quote, so node 2 does not match an id such as 20.
        // The element name is then cut out between the "<" before the id and the next space, and
        // the children run up to the first closing tag of that name. A node used with this helper
        // must therefore not contain an element of its own name. An absent node gives "<missing>",
        // while an empty one gives an empty string.
        const std::string xml = CachedXml(eiId);
        const std::string open = "nodeid=\"" + std::to_string(nodeId) + "\"";
        const std::size_t at = xml.find(open);
        if (at == std::string::npos)
            return "<missing>";
        const std::size_t start = xml.find('>', at);
        // A self-closing element has no closing tag to search for, so it has to be answered before
        // that search.
        if (xml[start - 1] == '/')
            return "";
        const std::size_t tagStart = xml.rfind('<', at);
        const std::string name = xml.substr(tagStart + 1, xml.find(' ', tagStart) - tagStart - 1);
        const std::size_t end = xml.find("</" + name + ">", start);
        std::string children = xml.substr(start + 1, end - start - 1);
        // Each pass removes one instruction with both its delimiters. In "a<?x?>b" the start is 1
        // and "?>" is at 4, so 4 + 2 - 1 = 5 characters go and "ab" remains.
        for (std::size_t pi = children.find("<?"); pi != std::string::npos; pi = children.find("<?"))
            children.erase(pi, children.find("?>", pi) + 2 - pi);
        return children;
    }

    // The frame of an inline item.
    hs::UID InlineFrame(hs::UID inlineItem) const
    {
        return hs::InterfacePtr<hs::IHierarchy>(Ref(inlineItem), hs::IID_IHIERARCHY)->GetChildUID(0);
    }

    hs::InterfacePtr<IZelTagUtils> utils_;
    ContentListener listener_;
};

// Node 2 mixes plain text, a child with a node id (B) and a child without one (I), so a test can
// tell which children survive emptying. There is no node 9, although lastid is 9; the tests use 9
// as the unknown node.
constexpr const char* kTextAndImage = R"(<ROOT nodeid="1" lastid="9"><P nodeid="2" nodeType="text">old<B nodeid="3">kept</B>)"
                                      R"(<I>gone</I></P><IMG nodeid="5" nodeType="image">x</IMG></ROOT>)";

TEST_F(TagContentTest, PlacingAStoryRunWritesItsTextBesideTheNestedNodesAndMarksTheContent)
{
    contents_[kTargetEi] = kTextAndImage;
    const hs::UID story = AddStoryFrame(kTargetEi, "new text");
    // Tag takes a start and a length, whereas RangeData below takes a start and an end; the two
    // agree here only because the run starts at 0.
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
    // Reading the XML first also brings the content into the cache, so the reference count taken
    // next already describes a cached content.
    const std::string before = CachedXml(kTargetEi);
    const int references = CachedReferences(kTargetEi);

    utils_->PlaceContentNode(6, kTargetEi, 9, Ref(story), hs::RangeData(0, 3));

    EXPECT_EQ(CachedXml(kTargetEi), before);
    EXPECT_EQ(Marks(kTargetEi), "-");
    // The call has to release the content on its early way out too; a forgotten release would show
    // here as one reference more.
    EXPECT_EQ(CachedReferences(kTargetEi), references);
    EXPECT_TRUE(listener_.heard.empty());
}

// A graphic frame placed into a node: "GRAPHIC" only into image and math nodes.
struct FrameNodeCase
{
    const char* name;
    // Node id within the XML of the test below: 2 is text, 5 is image and 6 is math.
    int node;
    bool graphicWritten;
};

class PlaceFrameTest : public TagContentTest, public ::testing::WithParamInterface<FrameNodeCase>
{
};

// The node's nodeType decides, not the kind of frame. The frame placed into the text node still
// empties it, so "old" disappears, the content is marked as modified and the selection is told,
// exactly as for the other two kinds.
TEST_P(PlaceFrameTest, AGraphicFrameWritesAGraphicOnlyIntoImageAndMathNodes)
{
    contents_[kTargetEi] = R"(<ROOT nodeid="1" lastid="9"><P nodeid="2" nodeType="text">old</P>)"
                           R"(<IMG nodeid="5" nodeType="image">x</IMG><M nodeid="6" nodeType="math">y</M></ROOT>)";
    const hs::UID frame = AddGraphicFrame(kTargetEi, GetParam().node);

    utils_->PlaceContentNode(6, kTargetEi, GetParam().node, Ref(frame), hs::RangeData(0, 1));

    const std::string node = NodeXml(kTargetEi, GetParam().node);
    EXPECT_EQ(node.find("<GRAPHIC") != std::string::npos, GetParam().graphicWritten) << node;
    // With a graphic, only the presence of the element is checked, not its attributes. Without
    // one, the node has to be completely empty, since this P has no nested nodes to keep.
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

// The document records 70 as the extra id of EI 7. Placing by 70 has to be resolved to 7 before
// the content is fetched: the server gets no content request for 70, node 2 of EI 7 receives the
// text, and listeners hear 7 instead of the id that was passed in.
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
    // Loads the content into the cache before the front document is taken away, so the unchanged
    // XML below is compared on a content that was already there.
    CachedXml(kTargetEi);
    // Clears the front document directly in the host settings. Both update calls must then leave
    // the node, the marks and the listeners untouched.
    hs::Host::Get()->GetSettings().frontDocument = hs::UIDRef();
    utils_->UpdateContentNode(6, kTargetEi, 2);
    utils_->UpdateContent(6, kTargetEi, 2);
    EXPECT_EQ(NodeXml(kTargetEi, 2), "old<B nodeid=\"3\">kept</B><I>gone</I>");
    EXPECT_EQ(Marks(kTargetEi), "-");
    EXPECT_TRUE(listener_.heard.empty());

    // The second document, with id 600, becomes the front one while the call names the page
    // document, id 500. The mark "m 500" then proves that the id comes from the argument and not
    // from the front document.
    hs::DocBuilder other(hs::DocumentSetup{612, 792, false, 1});
    KelDocument(other.GetDocument()).SetDocumentId(600);
    hs::SetFrontDocument(other.GetDocument());
    // The call that takes a document is made on the concrete class, hence the cast; on a reference
    // it throws if utils_ were some other implementation.
    dynamic_cast<ZelTagUtils&>(*utils_).UpdateContentInDocument(builder_->GetDocument(), 6, kTargetEi, 2);
    EXPECT_EQ(NodeXml(kTargetEi, 2), "<B nodeid=\"3\">kept</B>");
    EXPECT_EQ(Marks(kTargetEi), "m 500");
    EXPECT_EQ(listener_.heard, (std::vector<std::string>{"selected 6/40/2", "updated 6/40/2"}));
}

// The two calls differ for node 9, which does not exist: UpdateContentNode stays silent,
// UpdateContent still sends "selected" and "updated". For a found node the pair comes in the same
// order.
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

// The runs cover 0 to 2 and 4 to 6, with "cd" untagged between them. Each tagged run empties its
// node and sends its pair of notifications, in text order. The story's characters are not written
// into the nodes, and nested B is kept as elsewhere.
TEST_F(TagContentTest, UpdateStoryContentEmptiesEveryTaggedRunOfTheStory)
{
    contents_[kTargetEi] = kTextAndImage;
    const hs::UID story = AddStoryFrame(kTargetEi, "abcdef");
    Tag(story, 0, 2, L"P", 2);
    Tag(story, 4, 2, L"IMG", 5);

    // The call takes the frame, not the story; frames_ maps a story to the frame that shows it.
    utils_->UpdateStoryContent(Ref(frames_[story]));

    EXPECT_EQ(NodeXml(kTargetEi, 2), "<B nodeid=\"3\">kept</B>");
    EXPECT_EQ(NodeXml(kTargetEi, 5), "");
    EXPECT_EQ(listener_.heard, (std::vector<std::string>{"selected 6/40/2", "updated 6/40/2", "selected 6/40/5",
                                                         "updated 6/40/5"}));
}

// The node is emptied in both calls; only the pending file depends on the preview name.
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
    // Two notifications for each of the two calls, so a missing preview name does not silence the
    // listeners.
    EXPECT_EQ(listener_.heard.size(), 4u);
}

// A group of two frames: the group's stored EI id and type (the type the document records for the
// EI), its members' stored EI ids; what every one of the three holds afterwards ("stored/type",
// group first).
struct GroupCase
{
    const char* name;
    // 0 stands for no EI, here and in the member fields.
    int groupEi;
    int groupType;
    int firstMemberEi;
    int secondMemberEi;
    // Order is group, first member, second member, matching the vector built at the end of the
    // test.
    std::vector<std::string> expected;
};

class ApplyGroupTest : public TagContentTest, public ::testing::WithParamInterface<GroupCase>
{
protected:
    // Reads the stored id together with the type, since both have to be carried over: EI 31 of
    // type 7 gives "31/7".
    std::string EiOf(hs::UID item) const
    {
        const KelPageItem frame(Ref(item));
        return std::to_string(frame.GetStoredEiId()) + "/" + std::to_string(frame.GetEiType());
    }
};

// A group keeps its own EI only if it has one and its type is high enough; otherwise the first
// member with an EI supplies it for the group and all members. The rows use types 120 and 50, so a
// type of exactly 100 is not covered. With group 32 of type 50 and members 0 and 31, the first
// member is passed over and all three end as "31/7". With members 31 and 30 the earlier one wins,
// although 30 has the higher type.
TEST_P(ApplyGroupTest, AGroupGivesItsMembersItsOwnEiOrTheirFirstOne)
{
    // The document has to know the type of each EI, because the expected types of the changed
    // items are the ones recorded here.
    document_.SetEiInfo(30, 0, 0, false, false);
    document_.SetEiType(30, 120);
    document_.SetEiInfo(31, 0, 0, false, false);
    document_.SetEiType(31, 7);
    document_.SetEiInfo(32, 0, 0, false, false);
    document_.SetEiType(32, 50);
    const hs::UID first = builder_->AddFrame(Spread(), {10, 10, 50, 50});
    const hs::UID second = builder_->AddFrame(Spread(), {60, 10, 90, 50});
    KelPageItem(Ref(first)).SetEiId(GetParam().firstMemberEi);
    KelPageItem(Ref(second)).SetEiId(GetParam().secondMemberEi);
    const hs::UID group = builder_->AddGroup({first, second});
    KelPageItem groupItem(Ref(group));
    groupItem.SetEiId(GetParam().groupEi);
    groupItem.SetEiType(GetParam().groupType);

    utils_->ApplyTagChanges(builder_->GetDocument());

    EXPECT_EQ((std::vector<std::string>{EiOf(group), EiOf(first), EiOf(second)}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, ApplyGroupTest,
    ::testing::Values(GroupCase{"OwnEiOfTypeAbove100", 30, 120, 0, 31, {"30/120", "30/120", "30/120"}},
                      GroupCase{"TypeBelow100TakesTheFirstMembers", 32, 50, 0, 31, {"31/7", "31/7", "31/7"}},
                      GroupCase{"NoOwnEiTakesTheFirstMembers", 0, 120, 31, 30, {"31/7", "31/7", "31/7"}},
                      GroupCase{"MembersWithoutEiKeepEverything", 32, 50, 0, 0, {"32/50", "0/0", "0/0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame starts without an EI. Of the three tags the one with id 42 decides: the F tag stands
// earlier in the text but has object type 4, not 6, and the tag with 43 comes later. The frame
// also takes type 110, which the document records for 42.
TEST_F(TagContentTest, AStorysFirstEiTagGivesItsFramesTheEiAndItsHeldFramesOnlyWhenTheyHadNone)
{
    document_.SetEiInfo(42, 0, 0, false, false);
    document_.SetEiType(42, 110);
    const hs::UID story = AddStoryFrame(0, "abcdef");
    const hs::InterfacePtr<IVyKelDataTagTextAttr> other(utils_->CreateTagAttribute(L"F", 3, 4, 77));
    text_->ApplyAttribute(story, 0, 1, other.get());
    const hs::InterfacePtr<IVyKelDataTagTextAttr> first(utils_->CreateTagAttribute(L"P", 2, 6, 42));
    text_->ApplyAttribute(story, 1, 2, first.get());
    const hs::InterfacePtr<IVyKelDataTagTextAttr> second(utils_->CreateTagAttribute(L"Q", 4, 6, 43));
    text_->ApplyAttribute(story, 3, 2, second.get());
    // Two inline frames in the same story: this one has no EI and takes the story's, the next one
    // has EI 5 and must keep it.
    const hs::UID freeInline = InlineFrame(text_->AddInline(story, 5, {0, 0, 20, 20}));
    const hs::UID ownInline = InlineFrame(text_->AddInline(story, 6, {0, 0, 20, 20}));
    KelPageItem(Ref(ownInline)).SetEiId(5);

    utils_->ApplyTagChanges(builder_->GetDocument());

    const KelPageItem frame(Ref(frames_[story]));
    EXPECT_EQ(frame.GetStoredEiId(), 42);
    EXPECT_EQ(frame.GetEiType(), 110);
    EXPECT_EQ(KelPageItem(Ref(freeInline)).GetStoredEiId(), 42);
    EXPECT_EQ(KelPageItem(Ref(freeInline)).GetEiType(), 110);
    EXPECT_EQ(KelPageItem(Ref(ownInline)).GetStoredEiId(), 5);
}

}  // namespace zel_ei_content_manager_test
