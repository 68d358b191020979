// Property-based round trips of editorial content. A generated node (text with formatting marks,
// marked characters, paragraphs, tables with spans and nesting, inline pictures, insertion points,
// hidden texts and what a newer server writes) is written into a story by the content updater (as
// a merge writes it) and read back by the story walker (as the check-in refresh and the editor file
// read it): the reading says what the node says, and a second write and read equals the first.
// Generated items of nodes of every kind go through the editor file and the refresh and come back
// saying what the item says. A bounded number of cases from a fixed seed in CI; RC_PARAMS and
// scripts/properties.sh explore further.

#include "SeededProperty.h"
#include "ContentGenerators.h"
#include "ContentReading.h"
#include "ContentRoundTripFixture.h"
#include "ContentUpdaterFixture.h"
#include "common/ZelCompression.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/TextXmlSupport.h"
#include "host/text/TextIDs.h"
#include "host/text/RangeData.h"

#include <map>
#include <string>
#include <vector>

namespace content_round_trip_property
{

using content_generators::Joined;
using content_generators::NodeContent;
using content_generators::Piece;
using content_round_trip::Lined;
using content_round_trip::Masked;

using content_reading::Differences;

/**
    A document with the styles the marks name; each case writes into a new story shown in a text
    frame tall enough for all of it.
*/
class NodeRoundTripPropertyTest : public ContentUpdaterFixture
{
protected:
    void SetUp() override
    {
        ContentUpdaterFixture::SetUp();
        content_manager_test::InitialiseXmlOnce();
        hs::StyleBuilder styles(Builder());
        const hs::UID arial = styles.FontFamily("Arial");
        const hs::UID body = styles.AddStyle(false, hs::kInvalidUID, "Body");
        styles.SetAttribute(body, hs::StyleBuilder::Attribute<hs::ITextAttrUID>(0x1B2B, arial).get());
        body_ = body;
        styles.AddStyle(false, hs::kInvalidUID, "Headline", body);
        styles.AddStyle(false, styles.AddGroup(false, hs::kInvalidUID, "News"), "Caption", body);
        styles.AddStyle(true, hs::kInvalidUID, "Emphasis");
        styles.AddStyle(true, styles.AddGroup(true, hs::kInvalidUID, "Print"), "Strong");
    }
    void TearDown() override
    {
        ResetUpdater();
        ContentUpdaterFixture::TearDown();
    }

    /** Writes the node into a new story as a merge does and reads it back as the refresh does,
        into a new node element (node id 3) under the generator's root; the root's XML. */
    std::string WriteAndRead(const XERCES_CPP_NAMESPACE::DOMElement& node)
    {
        const hs::UID story = Text().AddStory();
        Text().AddTextFrame(Builder().GetSpreads().front(), {0, 0, 600, 20000}, story);
        ZelBaseContentUpdater::StoryContext context;
        context.nodeId = 3;
        context.objectType = 6;
        context.eiId = 100;
        // As the content manager hands it: the style the node's paragraphs had, a family with faces.
        context.defaultParagraphStyle = body_;
        Updater().UpdateStory(&node, Ref(story), context);
        CVyKelXMLGenerator generator;
        generator.CreateDocument(L"ROOT");
        XERCES_CPP_NAMESPACE::DOMElement* root = generator.GetDocument()->getDocumentElement();
        while (root->getFirstChild() != nullptr)
            root->removeChild(root->getFirstChild())->release();
        XERCES_CPP_NAMESPACE::DOMElement* read = generator.GetDocument()->createElement(u"BODY");
        read->setAttribute(u"nodeid", u"3");
        root->appendChild(read);
        const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
        generator.WriteTextRange(Ref(story), hs::RangeData(0, model->GetPrimaryStoryThreadSpan() - 1), read, 6, 100);
        return SerialisedXml(*root);
    }

    hs::UID body_ = hs::kInvalidUID;
};

TEST_F(NodeRoundTripPropertyTest, TextWithMarksComesBackAndIsReadAgainTheSame)
{
    seeded_property::Check(
        [this] {
            const std::string given = "<ROOT><BODY nodeid=\"3\" nodeType=\"text\"><?PSTYLENAME Body?>" +
                                       Joined(*NodeContent()) + "</BODY></ROOT>";
            const text_xml_test::ParsedXml input(given);
            RC_ASSERT(input.Root() != nullptr);
            const std::string first = WriteAndRead(*input.Root()->getFirstElementChild());
            RC_ASSERT(Differences(given, first) == std::string());
            const text_xml_test::ParsedXml written(first);
            const std::string second = WriteAndRead(*written.Root()->getFirstElementChild());
            RC_ASSERT(Lined(Masked(second)) == Lined(Masked(first)));
        },
        seeded_property::Bounds{40, 30, 0x2A5EED});
}

/** The item's content file in an editor file, read from the archive. */
std::string ContentEntry(const std::filesystem::path& archive)
{
    ZelCompression reader(archive.wstring());
    std::string bytes;
    if (!reader.OpenForRead() || !reader.FindEntry(L"EI-3.xml"))
        return bytes;
    const void* data = nullptr;
    std::size_t size = 0;
    std::int64_t offset = 0;
    while (reader.ReadBlock(data, size, offset))
        bytes.append(static_cast<const char*>(data), size);
    reader.Close();
    return bytes;
}

/**
    Generated items merged into a page document from an editor file come back whole in the next
    editor file, which merges back into the same file again; refreshed from the layout and loaded
    back, the refreshed content comes back too. Few cases: each is whole merges and writes.
*/
class EditorFileRoundTripPropertyTest : public content_round_trip::ContentRoundTripFixture
{
protected:
    /** The editor file of the document as it stands: its archive and its content file. */
    std::pair<std::filesystem::path, std::string> EditorFile()
    {
        ZelContentManagerUtil util(document_, 77);
        EXPECT_TRUE(util.GenerateEditorFileDocument());
        const std::filesystem::path archive = home_.Path() / ("written-" + std::to_string(++written_) + ".zele");
        std::filesystem::rename(util.GetArchivePath(), archive);
        return {archive, ContentEntry(archive)};
    }
};

TEST_F(EditorFileRoundTripPropertyTest, GeneratedNodesComeBackThroughTheEditorFileAndTheRefresh)
{
    const auto item = [](const std::string& body) {
        return "<ARTICLE nodeid=\"1\" lastid=\"3\" nodeType=\"structure\"><HEAD nodeid=\"2\" nodeType=\"text\">"
               "<?PSTYLENAME Headline?>Head&#13;</HEAD>" + body + "</ARTICLE>";
    };
    ASSERT_NO_FATAL_FAILURE(LoadItem(item("<BODY nodeid=\"3\" nodeType=\"text\">x&#13;</BODY>"), 1));
    seeded_property::Check(
        [&] {
            served_ = item("<BODY nodeid=\"3\" nodeType=\"text\"><?PSTYLENAME Body?>" + Joined(*NodeContent()) +
                           "</BODY>");
            Merge(ItemArchive(served_));
            const auto [archive, first] = EditorFile();
            RC_ASSERT(Differences(served_, first) == std::string());
            Merge(archive);
            RC_ASSERT(Lined(Masked(EditorFile().second)) == Lined(Masked(first)));

            const std::string refreshed = Refresh();
            RC_ASSERT(Differences(served_, refreshed) == std::string());
            Load(refreshed, archive);
            RC_ASSERT(Lined(Masked(Refresh())) == Lined(Masked(refreshed)));
        },
        seeded_property::Bounds{6, 25, 0x5EED2});
    EXPECT_TRUE(reporter_.Reports().empty());
}

/**
    Generated items of nodes of every kind (text nodes in the story and in table cells, nodes
    sharing an id, nodes empty until the next version, manual, external, image and formula nodes,
    a newer server's attributes) are laid out in a new document, merged from an editor file (and
    their next version over them), written into the next editor file, merged back and written
    again, refreshed and loaded back: each write says what the item says.
*/
class ArticleRoundTripPropertyTest : public EditorFileRoundTripPropertyTest
{
};

TEST_F(ArticleRoundTripPropertyTest, GeneratedArticlesComeBackWhole)
{
    seeded_property::Check(
        [&] {
            const auto [first, next] = *content_generators::Articles();
            // Each article is laid out afresh.
            ClearLayout();
            LoadItem(first, 2);
            RC_ASSERT(!::testing::Test::HasFatalFailure());
            if (!next.empty()) {
                served_ = next;
                Merge(ItemArchive(served_));
            }
            RC_ASSERT(NodePlaces() == laidOut_);
            const auto [archive, written] = EditorFile();
            RC_ASSERT(Differences(served_, written) == std::string());
            Merge(archive);
            RC_ASSERT(NodePlaces() == laidOut_);
            RC_ASSERT(Lined(Masked(EditorFile().second)) == Lined(Masked(written)));

            const std::string refreshed = Refresh();
            RC_ASSERT(Differences(served_, refreshed) == std::string());
            Load(refreshed, archive);
            RC_ASSERT(NodePlaces() == laidOut_);
            RC_ASSERT(Lined(Masked(Refresh())) == Lined(Masked(refreshed)));
        },
        seeded_property::Bounds{8, 20, 0xA27C1E});
    EXPECT_TRUE(reporter_.Reports().empty());
}

}  // namespace content_round_trip_property
