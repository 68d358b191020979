// The model's content updater on stand-in stories: a node written before the story's final
// character and tagged over its range, insertion-point marks, the default paragraph style, a failed
// insert, listeners, and duplicated frames and stories.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "TagTextFixture.h"
#include "commonZi/KelPageItem.h"
#include "ContentUpdaterTestSupport.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPageItem.h"
#include "host/documents/IDocument.h"
#include "host/journal/Faults.h"
#include "host/layout/ITransform.h"
#include "host/testing/StyleBuilder.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/TextIDs.h"

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zel_content_updater_test
{

using content_updater_test_support::ParsedNode;

class ZelContentUpdaterTest : public TagTextFixture
{
protected:
    hs::InterfacePtr<hs::IDocument> Document()
    {
        return hs::InterfacePtr<hs::IDocument>(Builder().GetDocument(), hs::IID_IDOCUMENT);
    }

    // Writes the node into the story as the content manager does, with node id 3 of EI 100.
    void Update(ZelContentUpdater& updater, hs::UID story, const std::string& xml, hs::UID paragraphStyle = 0)
    {
        const ParsedNode node(xml);
        ASSERT_NE(node.Root(), nullptr) << xml;
        ZelBaseContentUpdater::StoryContext context;
        context.defaultParagraphStyle = paragraphStyle;
        context.nodeId = 3;
        context.objectType = kSObjectTypeEditorialItem;
        context.eiId = 100;
        updater.UpdateStory(node.Root(), Ref(story), context);
    }

    std::u16string StoryText(hs::UID story)
    {
        const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
        return model->GetText(0, model->TotalLength()).GetUTF16();
    }

    // One character per text index: 'C' where a local override of the attribute class lies.
    std::string OverrideLetters(hs::UID story, hs::uint32 attributeClass)
    {
        return Letters(story, [attributeClass](const hs::AttributeBossList& list) {
            for (hs::int32 n = 0; n < list.CountBosses(); ++n) {
                if (list.GetClassN(n) == hs::ClassID(attributeClass))
                    return 'C';
            }
            return '.';
        });
    }

    hs::UID ParagraphStyleAt(hs::UID story, hs::int32 index) { return StyleAt(story, index, hs::kParaAttrStrandBoss); }

    hs::UID StyleAt(hs::UID story, hs::int32 index, hs::ClassID strandClass)
    {
        const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
        const hs::InterfacePtr<hs::IAttributeStrand> strand(
            static_cast<hs::IAttributeStrand*>(model->QueryStrand(strandClass, hs::IID_IATTRIBUTESTRAND)));
        return strand->GetStyleUID(index);
    }
};

struct NodeRow {
    const char* name;
    const char* xml;
    std::u16string text;  // the story "xy" afterwards, its final character included
    std::string tags;     // per index: 'T' where the node's tag went
    std::string markers;  // per index: the insertion-point id
};

void PrintTo(const NodeRow& row, std::ostream* out)
{
    *out << row.name;
}

class ZelContentUpdaterNodeTest : public ZelContentUpdaterTest, public ::testing::WithParamInterface<NodeRow>
{
};

TEST_P(ZelContentUpdaterNodeTest, WritesBeforeTheFinalCharacterAndTagsWhatItWrote)
{
    const NodeRow& row = GetParam();
    const hs::UID story = Text().AddStory("xy");
    ZelContentUpdater updater(Document().get());
    Update(updater, story, row.xml);
    EXPECT_EQ(StoryText(story), row.text);
    EXPECT_EQ(TagLetters(story), row.tags);
    EXPECT_EQ(MarkerDigits(story), row.markers);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, ZelContentUpdaterNodeTest,
    ::testing::Values(
        NodeRow{"Text", "<T>abc</T>", u"xyabc\r", "..TTT.", "......"},
        // Nodes of their own, comments and the writer's table marks write nothing; text in CDATA is
        // text; an element the reader does not know shows its text, its tags kept as hidden texts
        // around it (their threads follow the story's).
        NodeRow{"UnknownElementsShowTheirTextAndNodesAreSkipped",
                "<T>ab<E>in<F>deep</F></E><N nodeid='9'>node</N><!--c--><![CDATA[zz]]><?TATTR table?>c</T>",
                u"xyab\uFEFFin\uFEFFdeep\uFEFF\uFEFFzzc\r<@ZelXMLOpen@><E/>\r<@ZelXMLOpen@><F/>\r<@ZelXMLClose@>F\r"
                u"<@ZelXMLClose@>E\r",
                "..TTTTTTTTTTTTTTT." + std::string(72, '.'), std::string(90, '.')},
        // A graphic that stands for no inline is kept where it stands and the text goes on.
        NodeRow{"AGraphicFirstIsKeptAndTheTextGoesOn", "<T><GRAPHIC/>abc</T>",
                u"xy\uFEFFabc\r<@ZelXML@><GRAPHIC/>\r", "..TTTT." + std::string(21, '.'), std::string(28, '.')},
        NodeRow{"AGraphicInTheTextIsKeptAndTheTextGoesOn", "<T>ab<GRAPHIC preview='p.png'/>c</T>",
                u"xyab\uFEFFc\r<@ZelXML@><GRAPHIC preview=\"p.png\"/>\r", "..TTTT." + std::string(37, '.'),
                std::string(44, '.')},
        // A hidden text is made again with its own text (line ends and "%" escaped in the mark).
        NodeRow{"HiddenTextWithItsText", "<T>a<?HIDDENTEXT 5%25 off%0Dnext?>b</T>", u"xya\uFEFFb\r5% off\rnext\r",
                "..TTT." + std::string(12, '.'), std::string(18, '.')},
        NodeRow{"InsertionPoint", "<T>a<?ZelINSPOINT 1:5?>b</T>", u"xya\uFEFFb\r", "..TTT.", "...5.."},
        NodeRow{"InsertionPointDroppingEmptyParts", "<T>a<?ZelINSPOINT :1::5?>b</T>", u"xya\uFEFFb\r", "..TTT.",
                "...5.."},
        NodeRow{"InsertionPointIdZero", "<T>a<?ZelINSPOINT 1:0?>b</T>", u"xyab\r", "..TT.", "....."},
        NodeRow{"InsertionPointFirstNotOne", "<T>a<?ZelINSPOINT 0:5?>b</T>", u"xyab\r", "..TT.", "....."},
        NodeRow{"InsertionPointNotANumber", "<T>a<?ZelINSPOINT 1:x?>b</T>", u"xyab\r", "..TT.", "....."},
        NodeRow{"InsertionPointWithoutId", "<T>a<?ZelINSPOINT 1?>b</T>", u"xyab\r", "..TT.", "....."},
        // The cell's text is a thread of its own after the story's: the tag covers the text around
        // the table and its anchor, and reaches neither the story's final character nor the cell.
        NodeRow{"TableWithAMarkInItsCell",
                "<T>a<?TABLE on:1:1:1:0:0?><?TABLECELL on:0:0:1:1?>c<?ZelINSPOINT 1:5?><?TABLECELL off?>"
                "<?TABLE off?>b</T>",
                u"xya\u0016b\rc\uFEFF\r", "..TTT....", ".......5."},
        NodeRow{"TableInACell",
                "<T>a<?TABLE on:1:1:1:0:0?><?TABLECELL on:0:0:1:1?>c<?TABLE on:2:1:1:0:0?>"
                "<?TABLECELL on:0:0:1:1?>d<?TABLECELL off?><?TABLE off?><?TABLECELL off?><?TABLE off?>b</T>",
                u"xya\u0016b\rc\u0016\rd\r", "..TTT......", "..........."}),
    [](const ::testing::TestParamInfo<NodeRow>& info) { return std::string(info.param.name); });

// A node after one holding a table goes into the story's own text, after the table, not into the
// last cell, whose thread ends the story's text.
TEST_F(ZelContentUpdaterTest, TheNodeAfterATableIsWrittenAfterItInTheStorysText)
{
    const hs::UID story = Text().AddStory("xy");
    ZelContentUpdater updater(Document().get());
    Update(updater, story, "<A>a<?TABLE on:1:1:1:0:0?><?TABLECELL on:0:0:1:1?>c<?TABLECELL off?><?TABLE off?></A>");
    Update(updater, story, "<Z>z</Z>");
    EXPECT_EQ(StoryText(story), u"xya\u0016z\rc\r");
    EXPECT_EQ(TagLetters(story), "..AAZ...");
}

// A node that writes nothing (empty, or a frame's graphic first) tags nothing, and the nodes
// after it are written and tagged.
// A node that writes nothing keeps its place as one zero-width no-break space under its tag, so
// that its next version has a place to go; the nodes after it are written and tagged as ever.
TEST_F(ZelContentUpdaterTest, ANodeWritingNothingKeepsItsPlaceAndTheNextOnesAreWritten)
{
    const hs::UID story = Text().AddStory("xy");
    ZelContentUpdater updater(Document().get());
    Update(updater, story, "<E/>");
    Update(updater, story, "<G><GRAPHIC/>kept</G>");
    Update(updater, story, "<Z>z</Z>");
    EXPECT_EQ(StoryText(story), u"xy\uFEFF\uFEFFkeptz\r<@ZelXML@><GRAPHIC/>\r");
    EXPECT_EQ(TagLetters(story), "..EGGGGGZ." + std::string(21, '.'));
}

TEST_F(ZelContentUpdaterTest, AFailedInsertEndsTheWalkAndTagsNothing)
{
    const hs::UID story = Text().AddStory("xy");
    ZelContentUpdater updater(Document().get());
    Host()->GetFaults().FailCommandClass(hs::kTextEditCmdBoss);
    const ParsedNode node("<T>ab<?ZelINSPOINT 1:5?>c</T>");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    hs::int32 start = 2;
    hs::int32 count = 0;
    std::set<hs::uint32> inlines;
    EXPECT_FALSE(updater.WriteNodeContent(node.Root(), model.get(), start, count, 0, &inlines));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(start, 2);

    Update(updater, story, "<T>ab</T>");
    EXPECT_EQ(StoryText(story), u"xy\r");
    EXPECT_EQ(TagLetters(story), "...");
    EXPECT_EQ(MarkerDigits(story), "...");
}

TEST_F(ZelContentUpdaterTest, TheDefaultParagraphStyleGoesOnlyToTextStartingAParagraph)
{
    hs::StyleBuilder styles(Builder());
    const hs::UID body = styles.AddStyle(false, hs::kInvalidUID, "Body");
    const hs::UID midParagraph = Text().AddStory("xy");
    const hs::UID before = ParagraphStyleAt(midParagraph, 0);
    const hs::UID atStart = Text().AddStory("xy\r");
    ZelContentUpdater updater(Document().get());

    Update(updater, midParagraph, "<T>ab</T>", body);
    EXPECT_EQ(ParagraphStyleAt(midParagraph, 2), before);
    Update(updater, atStart, "<T>ab<?TATTR cell?>cd</T>", body);
    EXPECT_EQ(StoryText(atStart), u"xy\rabcd\r");
    EXPECT_NE(ParagraphStyleAt(atStart, 0), body) << "the paragraph before keeps its style";
    EXPECT_EQ(ParagraphStyleAt(atStart, 3), body);
    EXPECT_EQ(ParagraphStyleAt(atStart, 6), body);
}

// What stands at the start of a paragraph without being text (an inline, a table, a hidden text
// keeping a newer server's mark) takes the paragraph's style as text there would, and so does the
// text after it: a paragraph holding only a table keeps its style.
TEST_F(ZelContentUpdaterTest, AnAnchorStartingAParagraphGivesItTheNodesParagraphStyle)
{
    hs::StyleBuilder styles(Builder());
    const hs::UID body = styles.AddStyle(false, hs::kInvalidUID, "Body");
    const hs::UID headline = styles.AddStyle(false, hs::kInvalidUID, "Headline");
    const hs::UID caption = styles.AddStyle(false, hs::kInvalidUID, "Caption");
    ZelContentUpdater updater(Document().get());
    for (const char* anchor : {"<GRAPHIC inlineid='2' INDDinlineUID='2' width='12' height='12'/>",
                               "<?TABLE on:0:1:1:0:0?><?TABLECELL on:0:0:1:1?>c<?TABLECELL off?><?TABLE off?>",
                               "<?XFUTUREMARK a?>"}) {
        const hs::UID story = Text().AddStory("xy\r");
        Update(updater, story,
               std::string("<T><?PSTYLENAME Headline?>") + anchor + "Kick-off&#13;<?PSTYLENAME Caption?>" + anchor + "</T>",
               body);
        EXPECT_EQ(ParagraphStyleAt(story, 3), headline) << anchor;
        EXPECT_EQ(ParagraphStyleAt(story, 5), headline) << anchor;
        EXPECT_EQ(ParagraphStyleAt(story, 13), caption) << anchor << ": the last paragraph, the anchor alone";
    }
}

// Paragraph styles changing at every paragraph while a character style runs across them, and the
// other way round: each strand's runs land where their marks put them.
TEST_F(ZelContentUpdaterTest, ParagraphAndCharacterStylesChangingApartLandOnTheirOwnRanges)
{
    hs::StyleBuilder styles(Builder());
    const hs::UID body = styles.AddStyle(false, hs::kInvalidUID, "Body");
    const hs::UID head = styles.AddStyle(false, hs::kInvalidUID, "Head");
    const hs::UID strong = styles.AddStyle(true, hs::kInvalidUID, "Strong");
    const hs::UID story = Text().AddStory("");
    ZelContentUpdater updater(Document().get());
    Update(updater, story,
           "<T><?PSTYLENAME Head?>a<?CPI on:5:Strong?>b&#13;<?PSTYLENAME Body?>c&#13;<?PSTYLENAME Head?>d"
           "<?CPI off?>e&#13;<?PSTYLENAME Body?>f&#13;g&#13;</T>");
    ASSERT_EQ(StoryText(story), u"ab\rc\rde\rf\rg\r\r");
    // Text outside the character style mark has the document's default character style.
    const hs::UID plain = StyleAt(story, 0, hs::kCharAttrStrandBoss);
    ASSERT_NE(plain, hs::kInvalidUID);
    ASSERT_NE(plain, strong);
    const hs::UID paragraphs[] = {head, head, head, body, body, head, head, head, body, body, body, body};
    const hs::UID characters[] = {plain, strong, strong, strong, strong, strong, plain, plain, plain, plain, plain, plain};
    for (hs::int32 index = 0; index < 12; ++index) {
        EXPECT_EQ(StyleAt(story, index, hs::kParaAttrStrandBoss), paragraphs[index]) << index;
        EXPECT_EQ(StyleAt(story, index, hs::kCharAttrStrandBoss), characters[index]) << index;
    }
}

// A long node goes in a few hundred texts at a time; the piece boundary here falls inside a
// paragraph, whose second text carries a mark. It reads as the same node written at once would.
TEST_F(ZelContentUpdaterTest, ALongNodeReadsAsIfWrittenAtOnce)
{
    hs::StyleBuilder styles(Builder());
    const hs::UID paragraphStyles[] = {styles.AddStyle(false, hs::kInvalidUID, "Body"),
                                       styles.AddStyle(false, hs::kInvalidUID, "Head")};
    const hs::UID story = Text().AddStory("");
    std::string xml = "<T>";
    std::u16string text;
    std::string caps;
    std::vector<std::pair<hs::int32, hs::UID>> starts;
    for (int p = 0; p < 400; ++p) {
        starts.emplace_back(static_cast<hs::int32>(text.size()), paragraphStyles[p % 2]);
        xml += std::string("<?PSTYLENAME ") + (p % 2 == 0 ? "Body" : "Head") + "?>";
        const std::string words = "p" + std::to_string(p);
        if (p == 255) {
            // The 256th text ends no paragraph: the next, in small capitals, goes on with it.
            xml += words + "<?CCAP small_lowercase?>cd&#13;<?CCAP none?>";
            text += std::u16string(words.begin(), words.end()) + u"cd\r";
            caps += std::string(words.size(), '.') + "CCC";
            continue;
        }
        xml += words + "&#13;";
        text += std::u16string(words.begin(), words.end()) + u"\r";
        caps += std::string(words.size() + 1, '.');
    }
    xml += "</T>";
    ZelContentUpdater updater(Document().get());
    Update(updater, story, xml);

    ASSERT_EQ(StoryText(story), text + u"\r");
    EXPECT_EQ(OverrideLetters(story, 0x1B11), caps + ".");
    for (const auto& [position, style] : starts)
        EXPECT_EQ(ParagraphStyleAt(story, position), style) << position;
    EXPECT_EQ(TagLetters(story), std::string(text.size(), 'T') + ".");
}

// The updater looks a style name up once per node: a style made after one node is found by the
// next, with the same updater.
TEST_F(ZelContentUpdaterTest, AStyleMadeBetweenTwoNodesIsFoundByTheSecond)
{
    hs::StyleBuilder styles(Builder());
    const hs::UID story = Text().AddStory("");
    const hs::UID before = ParagraphStyleAt(story, 0);
    ZelContentUpdater updater(Document().get());
    Update(updater, story, "<T><?PSTYLENAME Late?>a&#13;<?PSTYLENAME Late?>b&#13;</T>");
    EXPECT_EQ(ParagraphStyleAt(story, 0), before);
    EXPECT_EQ(ParagraphStyleAt(story, 2), before);

    const hs::UID late = styles.AddStyle(false, hs::kInvalidUID, "Late");
    Update(updater, story, "<T><?PSTYLENAME Late?>c&#13;</T>");
    ASSERT_EQ(StoryText(story), u"a\rb\rc\r\r");
    EXPECT_EQ(ParagraphStyleAt(story, 4), late);
    EXPECT_EQ(ParagraphStyleAt(story, 2), before);
}

TEST_F(ZelContentUpdaterTest, AMarkGovernsTheRestOfItsNodeOnly)
{
    const hs::UID story = Text().AddStory("");
    ZelContentUpdater updater(Document().get());
    Update(updater, story, "<T>ab<?CCAP small_lowercase?>cd<?CSCRIPT superscript?>e</T>");
    EXPECT_TRUE(updater.GetRunState().caps);
    Update(updater, story, "<T>fg</T>");
    EXPECT_FALSE(updater.GetRunState().caps) << "reset at the next node";
    EXPECT_EQ(StoryText(story), u"abcdefg\r");
    EXPECT_EQ(OverrideLetters(story, 0x1B11), "..CCC...");
    EXPECT_EQ(OverrideLetters(story, 0x1B3C), "....C...");
}

// Records where frames were placed.
class RecordingListener : public ZelBaseContentUpdater::Listener
{
public:
    void NodePlaced(const hs::UIDRef& frame, std::int32_t nodeId) override { heard.emplace_back(frame.GetUID(), nodeId); }
    std::vector<std::pair<hs::UID, std::int32_t>> heard;
};

TEST_F(ZelContentUpdaterTest, AListenerAddedTwiceIsToldTwiceAndRemovedOncePerCall)
{
    RecordingListener first;
    RecordingListener second;
    ZelContentUpdater updater(Document().get());
    updater.AddListener(&first);
    updater.AddListener(&second);
    updater.AddListener(&first);
    updater.NotifyFramePlaced(Ref(40), 7);
    EXPECT_EQ(first.heard.size(), 2u);
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0], std::make_pair(hs::UID(40), std::int32_t{7}));

    updater.RemoveListener(&first);
    updater.NotifyFramePlaced(Ref(41), 8);
    EXPECT_EQ(first.heard.size(), 3u);
    updater.RemoveListener(&first);
    updater.RemoveListener(&first);
    updater.NotifyFramePlaced(Ref(42), 9);
    EXPECT_EQ(first.heard.size(), 3u);
    EXPECT_EQ(second.heard.size(), 3u);
}

TEST_F(ZelContentUpdaterTest, DuplicatesLandTwentyPointsOffWithTheSourcesEiData)
{
    const hs::UID spread = Builder().GetSpreads().front();
    const hs::UID story = Text().AddStory("Threaded\r");
    const hs::UID frame = Text().AddTextFrame(spread, {10, 10, 110, 60}, story);
    KelPageItem source(Ref(frame));
    source.SetEiType(4);
    source.SetEiId(31);
    ZelContentUpdater updater(Document().get());

    const hs::UIDRef copy = updater.DuplicateFrame(Ref(frame));
    ASSERT_FALSE(copy.IsNull());
    EXPECT_EQ(KelPageItem(copy).GetEiType(), 4);
    EXPECT_EQ(KelPageItem(copy).GetStoredEiId(), 31);
    const hs::InterfacePtr<hs::ITransform> from(Ref(frame), hs::IID_ITRANSFORM);
    const hs::InterfacePtr<hs::ITransform> to(copy, hs::IID_ITRANSFORM);
    EXPECT_EQ(to->GetInnerToSpreadMatrix().TX() - from->GetInnerToSpreadMatrix().TX(), 20);
    EXPECT_EQ(to->GetInnerToSpreadMatrix().TY() - from->GetInnerToSpreadMatrix().TY(), 20);

    const hs::UIDRef copyStory = updater.DuplicateStory(Ref(story));
    ASSERT_FALSE(copyStory.IsNull());
    EXPECT_NE(copyStory.GetUID(), story);
    EXPECT_EQ(hs::InterfacePtr<hs::ITextModel>(copyStory, hs::IID_ITEXTMODEL)->TotalLength(), 1);
    EXPECT_EQ(StoryText(story), u"Threaded\r\r");
    EXPECT_EQ(KelPageItem(GetStoryFirstFrame(copyStory)).GetStoredEiId(), 31);
    EXPECT_TRUE(updater.DuplicateFrame(hs::UIDRef()).IsNull());
}

}  // namespace zel_content_updater_test
