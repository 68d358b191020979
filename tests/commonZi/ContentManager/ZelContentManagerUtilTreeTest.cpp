// The content tree of an editorial item: node kinds, building from the loaded content, the cache of
// trees, and the content nodes written back from it.

#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "GeneratorGraphicsFixture.h"
#include "commonclient/Content/KelXMLContent.h"
#include "testing/model/FakeZelContentManager.h"

#include <xercesc/dom/DOMText.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace content_tree_test
{

using generator_test::ExpectGolden;
using generator_test::Serialise;
using Tree = ZelContentManagerUtil::EITree;
using Item = ZelContentManagerUtil::EITreeItem;

constexpr int kEi = 12;
constexpr int kEiTypeThird = 102;

struct KindRow {
    const char16_t* text;
    int kind;
};

class NodeKindTest : public ::testing::TestWithParam<KindRow>
{
};

TEST_P(NodeKindTest, ExactCaseSensitiveLookup)
{
    EXPECT_EQ(GetNodeKind(GetParam().text), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NodeKindTest,
                         ::testing::Values(KindRow{u"structure", 1}, KindRow{u"text", 2}, KindRow{u"image", 3},
                                           KindRow{u"table", 4}, KindRow{u"math", 5}, KindRow{u"external", 6},
                                           KindRow{u"manual", 7}, KindRow{u"geometry", 8}, KindRow{nullptr, 0},
                                           KindRow{u"", 0}, KindRow{u"Text", 0}, KindRow{u"text ", 0},
                                           KindRow{u"tex", 0}, KindRow{u"textual", 0}));

// A document with the generator fixture's records, the content manager faked on the workspace.
class ContentTreeTest : public generator_test::GeneratorFixture
{
protected:
    ContentTreeTest()
    {
        contents_ = InstallWorkspaceFake<FakeZelContentManager>();
    }
    ~ContentTreeTest() override
    {
        if (content_ != nullptr)
            for (int n = content_->GetRefCount(); n > 0; --n)
                content_->Release();
    }

    // The content the manager answers, with one reference for the code and one kept here.
    KelXMLContent* Serve(const std::string& xml, const std::string& schema = {})
    {
        content_ = new KelXMLContent(6, kEi, kEiTypeThird);
        if (!schema.empty())
            content_->SetSchema(reinterpret_cast<const std::uint8_t*>(schema.data()), schema.size());
        content_->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
        content_->AddRef();
        contents_->getContentAnswer = content_;
        return content_;
    }
    long ContentRequests() const
    {
        const auto& calls = contents_->Calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const RecordedCall& call) { return call.name == "GetContent"; });
    }

    FakeZelContentManager* contents_ = nullptr;
    KelXMLContent* content_ = nullptr;
};

// The loaded content: nodes of every kind, "GRAPHIC" and "TABLEGRAPHIC" at two depths, a node id
// given twice, one that is no number, a capital "Text", an external node with line breaks and a
// declared attribute that the loaded value overrides.
const std::string kContent =
    "<ROOT nodeid=\"1\" lastid=\"40\" nodeType=\"structure\" title=\"root\">"
    "<HEAD nodeid=\"2\" nodeType=\"text\" style=\"bold\" \xC3\xA9t=\"e\" Zed=\"z\" lastid=\"9\">head</HEAD>"
    "<GRAPHIC nodeid=\"3\" nodeType=\"image\"><PIC nodeid=\"30\"/></GRAPHIC>"
    "<BODY nodeid=\"4\" nodeType=\"structure\">"
    "<TABLEGRAPHIC nodeid=\"5\"/>"
    "<NOTE nodeid=\"6\" nodeType=\"external\">line one\nline two</NOTE>"
    "<NOTE nodeid=\"6\" nodeType=\"manual\">again</NOTE>"
    "<ODD nodeid=\"x7\" nodeType=\"external\">dropped</ODD>"
    "<CAPS nodeid=\"8\" nodeType=\"Text\">kept out</CAPS>"
    "</BODY></ROOT>";

const std::string kSchema =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
    "<xs:element name=\"HEAD\"><xs:complexType><xs:simpleContent><xs:extension base=\"xs:string\">"
    "<xs:attribute name=\"style\" default=\"plain\"/><xs:attribute name=\"lang\" default=\"es\"/>"
    "</xs:extension></xs:simpleContent></xs:complexType></xs:element></xs:schema>";

TEST_F(ContentTreeTest, BuildsItemsFromTheLoadedContent)
{
    Serve(kContent);
    KelDocument& document = document_;
    ZelContentManagerUtil util(document, 900);
    Tree* tree = util.GetEiTree(kEi);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(util.GetEiTree(kEi), tree);
    EXPECT_EQ(ContentRequests(), 1);
    ASSERT_EQ(contents_->Calls().front().arguments, (std::vector<std::string>{"6", "12", "true", "false"}));
    EXPECT_EQ(content_->GetRefCount(), 1) << "the answer's reference is released";

    EXPECT_EQ(tree->lastId, 40);
    EXPECT_EQ(tree->type, kEiTypeThird);
    EXPECT_EQ(tree->objectId, kEi);
    EXPECT_EQ(tree->contentId, 0);
    ASSERT_NE(tree->root, nullptr);
    EXPECT_EQ(tree->root->name, L"ROOT");
    EXPECT_EQ(tree->root->kind, 1);
    EXPECT_TRUE(tree->root->attributes.empty()) << "the root records no attributes";

    // GRAPHIC (3, and 30 inside it) and TABLEGRAPHIC (5) are not in the tree.
    std::vector<int> ids;
    for (const auto& [id, item] : tree->items)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 4, 6, 8}));
    ASSERT_EQ(tree->root->children.size(), 2U);
    const Item& body = *tree->root->children[1];
    ASSERT_EQ(body.children.size(), 4U);
    EXPECT_EQ(tree->items.at(6), body.children[1].get()) << "the later item with one id wins the map";
    EXPECT_EQ(body.children[0]->text, L"line one\nline two");
    EXPECT_EQ(body.children[0]->parent, &body);
    const Item& odd = *body.children[2];
    EXPECT_EQ(odd.nodeId, 0);
    EXPECT_EQ(odd.kind, 0);
    EXPECT_TRUE(odd.text.empty());
    EXPECT_EQ(body.children[3]->kind, 0);

    const Item& head = *tree->root->children[0];
    std::vector<std::string> names;
    for (const auto& [name, value] : head.attributes)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zed", "style", "\xC3\xA9t"})) << "UTF-8 byte order, no lastid";
    EXPECT_EQ(head.attributes.at("\xC3\xA9t"), L"e");
}

// Declared attributes first (the loaded value overriding), "nodeid" last; external and manual
// nodes carry their text; "Text" and structure nodes none; the tree's skips stay out.
TEST_F(ContentTreeTest, WritesTheContentNodesBack)
{
    Serve(kContent, kSchema);
    ZelContentManagerUtil util(document_, 900);
    Tree* tree = util.GetEiTree(kEi);
    ASSERT_NE(tree->root, nullptr);
    XERCES_CPP_NAMESPACE::DOMElement* root = generator_.GetDocument()->createElement(u"CONTENT");
    util.WriteContentNodes(*tree, *root, *tree->root);
    const std::string written = Serialise(*root);
    ExpectGolden("ContentTreeNodes", written);
    EXPECT_NE(written.find("line one\nline two"), std::string::npos) << "the text as loaded";
}

struct LastIdRow {
    const char* name;
    std::string xml;
};

class BadLastIdTest : public ContentTreeTest, public ::testing::WithParamInterface<LastIdRow>
{
};

TEST_P(BadLastIdTest, GivesNoItems)
{
    Serve(GetParam().xml);
    ZelContentManagerUtil util(document_, 900);
    Tree* tree = util.GetEiTree(kEi);
    EXPECT_EQ(tree->lastId, 0);
    EXPECT_EQ(tree->root, nullptr);
    EXPECT_TRUE(tree->items.empty());
    EXPECT_EQ(tree->type, kEiTypeThird) << "type and object id still come from the content";
}

INSTANTIATE_TEST_SUITE_P(
    Roots, BadLastIdTest,
    ::testing::Values(LastIdRow{"Missing", "<ROOT nodeid=\"1\"><A nodeid=\"2\"/></ROOT>"},
                      LastIdRow{"Empty", "<ROOT nodeid=\"1\" lastid=\"\"><A nodeid=\"2\"/></ROOT>"},
                      LastIdRow{"Letters", "<ROOT nodeid=\"1\" lastid=\"abc\"><A nodeid=\"2\"/></ROOT>"},
                      LastIdRow{"Trailing", "<ROOT nodeid=\"1\" lastid=\"12x\"><A nodeid=\"2\"/></ROOT>"}),
    [](const ::testing::TestParamInfo<LastIdRow>& info) { return info.param.name; });

TEST_F(ContentTreeTest, WithoutContentAnEmptyTreeIsCachedAndNotAskedAgain)
{
    ZelContentManagerUtil util(document_, 900);
    Tree* tree = util.GetEiTree(kEi);
    EXPECT_EQ(util.GetEiTree(kEi), tree);
    EXPECT_EQ(ContentRequests(), 1);
    EXPECT_EQ(tree->root, nullptr);
    EXPECT_EQ(tree->type, 0);
    EXPECT_EQ(tree->lastId, 0);
    EXPECT_EQ(tree->objectId, 0);
    util.GetEiTree(kEi + 1);
    EXPECT_EQ(ContentRequests(), 2);
}

// Records its node id when deleted, with whether it still had a parent.
class RecordingItem : public Item
{
public:
    RecordingItem(int id, std::vector<std::string>& log) : log_(log) { nodeId = id; }
    ~RecordingItem() override { log_.push_back(std::to_string(nodeId) + (parent == nullptr ? "" : "+parent")); }

private:
    std::vector<std::string>& log_;
};

TEST(EITreeItemTest, DeletesChildrenLastToFirstDetachedFromTheParent)
{
    std::vector<std::string> log;
    {
        Tree tree;
        tree.root = std::make_unique<RecordingItem>(1, log);
        for (int id = 2; id <= 4; ++id) {
            auto child = std::make_unique<RecordingItem>(id, log);
            child->parent = tree.root.get();
            tree.root->children.push_back(std::move(child));
        }
        auto grandchild = std::make_unique<RecordingItem>(5, log);
        grandchild->parent = tree.root->children[0].get();
        tree.root->children[0]->children.push_back(std::move(grandchild));
    }
    // An item logs before its base part deletes its children: 1, then its children 4, 3, 2 (and 2's
    // child after 2), none of them still pointing at the parent.
    EXPECT_EQ(log, (std::vector<std::string>{"1", "4", "3", "2", "5"}));
}

}  // namespace content_tree_test
