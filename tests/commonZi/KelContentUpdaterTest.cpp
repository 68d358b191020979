// The document layer's content updater: node text into stories, graphic previews placed from the
// simulated content server, duplicated frames and threaded stories.

#include "commonZi/KelContentUpdater.h"

#include "FakeModelUtils.h"
#include "KelPngAnswer.h"
#include "KelTestBlobs.h"
#include "TextXmlSupport.h"
#include "common/VyLogger.h"
#include "common/VyUserRepository.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPlaceUtils.h"
#include "host/base/IDFile.h"
#include "host/geometry/PMMatrix.h"
#include "host/journal/Faults.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ITransform.h"
#include "host/layout/IGeometry.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/Host.h"
#include "host/testing/TestHost.h"
#include "host/text/TextIDs.h"
#include "session/ServerCallTestSupport.h"
#include "testing/model/FakeVyKelDataTagTextAttr.h"
#include "testing/model/FakeZelTagUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <typeinfo>

namespace content_updater_test {

namespace fs = std::filesystem;
using text_xml_test::ParsedXml;
using text_xml_test::StoryDocument;
using kel_png_answer::PngFileAnswer;

// Request code of the preview download; the tests count it in the server's journal to see whether
// a download was tried.
constexpr int kObjectPreview = 127;

class KelContentUpdaterTextTest : public ::testing::Test
{
protected:
    // Answers the updater's own result, 0 for success and 1 after a failed insert. The check on
    // the root cannot be an ASSERT, since those do not compile in a function that returns a value.
    int Insert(const std::string& xml, hs::int32 position, hs::int32* counter)
    {
        const ParsedXml node(xml);
        EXPECT_NE(node.Root(), nullptr) << xml;
        KelContentUpdater updater(story_.Document().get());
        return updater.InsertNodeText(node.Root(), story_.Model().get(), position, counter);
    }

    hs::TestHost host_;
    StoryDocument story_;
};

struct ReadingRow {
    const char* xml;
    std::u16string text;        // the story afterwards, its final character included
    // Units inserted by the call, without the story's final character.
    hs::int32 counter;
    std::string sized;          // per unit, '1' where the character attribute went
};

class KelContentUpdaterReadingTest : public KelContentUpdaterTextTest, public ::testing::WithParamInterface<ReadingRow>
{
};

TEST_P(KelContentUpdaterReadingTest, TextAndInstructionsGoInAtThePosition)
{
    const ReadingRow& row = GetParam();
    // Starting from -1 shows that the counter is set and not added to: the empty node has to bring
    // it to 0.
    hs::int32 counter = -1;
    EXPECT_EQ(Insert(row.xml, 0, &counter), 0);
    EXPECT_EQ(story_.Text(), row.text);
    EXPECT_EQ(counter, row.counter);
    EXPECT_EQ(story_.Overrides(hs::kCharAttrStrandBoss), row.sized);
}

// In the first row the size comes after "b" and marks only "c", giving 0001. In the second it
// precedes the em space and covers it and "b", but none of the later text. A line feed becomes a
// paragraph return. The emoji takes two UTF-16 units, so with "b" the counter is 3 and the
// attribute string 001.
INSTANTIATE_TEST_SUITE_P(
    Nodes, KelContentUpdaterReadingTest,
    ::testing::Values(
        ReadingRow{"<N>a<?EMSPACE?>b<?CFONTSIZE 14?>c</N>", u"a\u2003bc\r", 4, "0001"},
        // The pending character and the text after it are one insert with one attribute range;
        // comments write nothing, an element the reader does not know writes its text (its tags
        // are kept as hidden texts where the model's hidden-text commands are), text in a CDATA
        // section is text.
        ReadingRow{"<N>a<?CFONTSIZE 14?><?EMSPACE?>b<!--skip--><E>kept</E><![CDATA[d]]>c</N>",
                   u"a\u2003bkeptdc\r", 9, "011000000"},
        ReadingRow{"<N>one\ntwo\n</N>", u"one\rtwo\r\r", 8, "00000000"},
        // Marked characters at the node's end go in too.
        ReadingRow{"<N>a<?EMSPACE?><?PAGENUMBER?></N>", u"a\u2003\x18\r", 3, "000"},
        ReadingRow{"<N>\xF0\x9F\x98\x80<?CFONTSIZE 9?>b</N>", u"\U0001F600b\r", 3, "001"},
        ReadingRow{"<N/>", u"\r", 0, ""}));

TEST_F(KelContentUpdaterTextTest, UpdateStoryAppendsInFrontOfTheFinalCharacter)
{
    hs::int32 counter = 0;
    // Text already in the story separates "in front of the final character" from "at the start":
    // the new text has to land at position 3.
    ASSERT_EQ(Insert("<N>old</N>", 0, &counter), 0);
    const ParsedXml node("<N><?CFONTSIZE 14?>new</N>");
    KelContentUpdater updater(story_.Document().get());
    updater.UpdateStory(node.Root(), story_.Story(), ZelBaseContentUpdater::StoryContext{});
    EXPECT_EQ(story_.Text(), u"oldnew\r");
    EXPECT_EQ(story_.Overrides(hs::kCharAttrStrandBoss), "000111");
}

// The content manager hands a context naming the node: what went in is tagged as that node (the
// EI's stored id is its own while no open page document stores another); a context naming no
// content object tags nothing.
TEST_F(KelContentUpdaterTextTest, UpdateStoryTagsTheInsertedTextAsTheContextsNode)
{
    constexpr hs::ClassID kTagAttributeClass{0xC1A09};
    // The class has to be defined before the add-in is attached to it, and both before
    // CreateObject2 can give an object with the tag interface.
    hs::Host::Get()->GetClasses().Define({kTagAttributeClass, {}}, 0);
    hs::InstallAddIn(kTagAttributeClass, IVyKelDataTagTextAttr::kDefaultIID,
                     [](hs::IPMUnknown* boss) { return new FakeVyKelDataTagTextAttr(boss); });
    FakeZelTagUtils* utils = InstallWorkspaceFake<FakeZelTagUtils>();
    const hs::InterfacePtr<IVyKelDataTagTextAttr> created(hs::CreateObject2<IVyKelDataTagTextAttr>(kTagAttributeClass));
    created->AddRef();  // the reference the updater releases
    // The fake hands this pointer to the updater, which releases one reference. The reference held
    // by created keeps the object alive until the test ends.
    utils->createTagAttributeAnswer = created.get();
    hs::int32 counter = 0;
    ASSERT_EQ(Insert("<N>old</N>", 0, &counter), 0);

    // Inserts five units: three letters, the em space and "x". With "old" in front they start at
    // 3, which gives the 3 and 5 expected in the second recorded call.
    const ParsedXml node("<P><?CFONTSIZE 14?>new<?EMSPACE?>x</P>");
    ZelBaseContentUpdater::StoryContext context;
    context.nodeId = 2;
    context.objectType = 6;
    context.eiId = 40;
    KelContentUpdater updater(story_.Document().get());
    updater.UpdateStory(node.Root(), story_.Story(), context);
    EXPECT_EQ(story_.Text(), u"oldnew\u2003x\r");
    // Inserts the same node once more, now without a content object. The calls are counted after
    // this, so an additional tag would raise their number above two.
    updater.UpdateStory(node.Root(), story_.Story(), ZelBaseContentUpdater::StoryContext{});

    std::vector<std::vector<std::string>> calls;
    for (const RecordedCall& call : utils->Calls())
        calls.push_back(call.arguments);
    ASSERT_EQ(calls.size(), 2u) << "one tag, for the first node only";
    // The first call makes the attribute from the node's element name and the context's node id,
    // object type and EI id; the second applies it to a range.
    EXPECT_EQ(calls[0], (std::vector<std::string>{"P", "2", "6", "40"}));
    ASSERT_EQ(calls[1].size(), 4u);
    EXPECT_EQ(calls[1][1], "3") << "from where the node went in";
    EXPECT_EQ(calls[1][2], "5") << "over all it inserted";
}

// The threads of a table's cells follow the story's own text, so the story's final character ends
// the last cell: the node goes in front of the final character of the story's own thread.
TEST_F(KelContentUpdaterTextTest, UpdateStoryAppendsToTheStorysOwnTextNotIntoItsLastCell)
{
    struct TableRow {
        hs::int32 anchor;
        hs::int32 columns;
        std::u16string text;
        std::string sized;
    };
    // In the first row the table sits between "a" and "b", and "new" goes behind "b", ahead of the
    // cell text "c". In the second the table is the last thing before the thread's final
    // character, so "new" follows its anchor directly, and the story goes on with two cells.
    // Counting back from the story's total length would land in the last cell in both rows.
    for (const TableRow& row : {TableRow{1, 1, u"a\u0016bnew\rc\r", "00011100"},
                                TableRow{2, 2, u"ab\u0016new\rc\rd\r", "0001110000"}}) {
        StoryDocument story;
        hs::TextBuilder text(story.Builder());
        text.Insert(story.Story().GetUID(), 0, "ab");
        const hs::UID table = text.AddTable(story.Story().GetUID(), row.anchor, 1, row.columns);
        text.SetCellText(table, {0, 0}, "c");
        if (row.columns > 1)
            text.SetCellText(table, {0, 1}, "d");

        const ParsedXml node("<N><?CFONTSIZE 14?>new</N>");
        KelContentUpdater updater(story.Document().get());
        updater.UpdateStory(node.Root(), story.Story(), ZelBaseContentUpdater::StoryContext{});
        EXPECT_EQ(story.Text(), row.text) << "table at " << row.anchor;
        EXPECT_EQ(story.Overrides(hs::kCharAttrStrandBoss), row.sized) << "table at " << row.anchor;
    }
}

TEST_F(KelContentUpdaterTextTest, ABadNumberLeavesAsBadCastAndAFailedInsertStopsTheNode)
{
    hs::int32 counter = 0;
    // "a" was inserted before the number was read and stays in the story; "b" behind the bad
    // instruction never gets in. Callers that catch the exception are left with a partly filled
    // story.
    EXPECT_THROW(Insert("<N>a<?TEXTINBOX x?>b</N>", 0, &counter), std::bad_cast);
    EXPECT_EQ(story_.Text(), u"a\r");

    // Positions past the story's end: the first insert fails and nothing more is tried.
    EXPECT_EQ(Insert("<N>b<?EMSPACE?>c</N>", 40, &counter), 1);
    // The failure is reported by the result 1, while the counter tells that no unit went in.
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(story_.Text(), u"a\r");
}

// A seeded mutation loop: bytes of a serialised node changed at random, parsed, fed to the
// reader; a number that does not read is the one exception expected.
TEST_F(KelContentUpdaterTextTest, MutatedNodesNeverCrashTheReader)
{
    // The seed holds instructions of many kinds, several with numbers, so that changed bytes reach
    // different branches of the reader and its number parsing.
    const std::string seed =
        "<N>a<?EMSPACE?>b<?CFONTSIZE 14?><?LABELSTART 1:2:3:4:x?><?ZelINSPOINT 1:17?><?TEXTINBOX 5?>c\n"
        "<?BREAKFRAME?><?PALIGN 1?><?CLANGUAGE French?>d<?TABLE 2:2?><?CCOLOR Black?>e</N>";
    // A fixed seed with the standard's exactly defined generator, reduced by plain remainders,
    // draws the same numbers in each run, so a failing round can be repeated.
    std::mt19937 random(63);
    int parsed = 0;
    for (int round = 0; round < 300; ++round) {
        std::string xml = seed;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            xml[random() % xml.size()] = static_cast<char>(random() % 256);
        const ParsedXml node(xml);
        // Many changes break the XML itself; those rounds never reach the reader and are not
        // counted.
        if (node.Root() == nullptr)
            continue;
        ++parsed;
        // A fresh story per round keeps the counter comparable with the whole text and keeps one
        // round from affecting the next.
        StoryDocument story;
        KelContentUpdater updater(story.Document().get());
        hs::int32 counter = 0;
        try {
            updater.InsertNodeText(node.Root(), story.Model().get(), 0, &counter);
        } catch (const std::bad_cast&) {
        }
        // Holds after an exception too, so the counter has to be kept up with each insert and not
        // just filled in at the end. The 1 is the story's final character.
        EXPECT_EQ(static_cast<std::size_t>(counter) + 1, story.Text().size());
    }
    // Keeps the test from passing emptily if nearly all mutated nodes failed to parse.
    EXPECT_GT(parsed, 10);
}

class KelContentUpdaterFrameTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the server, which the updater's download needs. The
        // blobs and the model fake are in place before the document wrapper is made and the tests
        // store EI and tag fields through it.
        ServerCallTest::SetUp();
        StartServer();
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        document_ = KelDocument(builder_.GetDocument());
    }

    hs::IDocument* Document() const { return hs::InterfacePtr<hs::IDocument>(builder_.GetDocument(), hs::IID_IDOCUMENT).get(); }
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    hs::UID Spread() const { return builder_.GetSpreads().front(); }
    // The box is the same for each frame, so the placing gives equal matrices in two such frames
    // and the tests can compare them.
    hs::UIDRef NewFrame() { return Ref(builder_.AddFrame(Spread(), {100, 100, 200, 200})); }
    static fs::path TempFolder()
    {
        return fs::path(UserRepository().GetTempPath());
    }
    // Tells whether an image was placed: 0 for an empty frame, 1 with its image.
    static hs::int32 ChildCount(const hs::UIDRef& item)
    {
        return hs::InterfacePtr<hs::IHierarchy>(item, hs::IID_IHIERARCHY)->GetChildCount();
    }
    // The placed image's matrix in its frame.
    hs::PMMatrix ImageMatrix(const hs::UIDRef& frame) const
    {
        const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame, hs::IID_IHIERARCHY);
        const hs::InterfacePtr<hs::ITransform> transform(Ref(hierarchy->GetChildUID(0)), hs::IID_ITRANSFORM);
        return transform->GetInnerToParentMatrix();
    }
    // The matrix a file placed into a frame like NewFrame's gets from the placing alone.
    hs::PMMatrix PlacedMatrix(const std::string& name)
    {
        // Places the file directly, without the updater, into a frame of its own. The file must
        // already lie in the temporary folder, so this works only after Place has downloaded it.
        const hs::UIDRef frame = NewFrame();
        EXPECT_NE(PlaceFileIntoFrame(builder_.GetDataBase(), hs::IDFile(TempFolder() / name), frame.GetUID(), hs::kInvalidUID, {}),
                  hs::kInvalidUID);
        return ImageMatrix(frame);
    }
    void Place(const hs::UIDRef& frame, const std::string& xml)
    {
        const ParsedXml node(xml);
        ASSERT_NE(node.Root(), nullptr) << xml;
        KelContentUpdater updater(Document());
        // Tag index 3 and object id 77 come back in the checks of the frame's fields; the object
        // type reads back as 6.
        updater.PlaceImage(frame, node.Root(), 3, kSObjectTypeEditorialItem, 77);
    }

    hs::TestHost host_;
    hs::DocBuilder builder_;
    KelDocument document_;
};

TEST_F(KelContentUpdaterFrameTest, ThePreviewIsDownloadedPlacedAndTransformedByTheContentMatrix)
{
    server_.SetAnswer(kObjectPreview, PngFileAnswer("p1.png"));
    const hs::UIDRef frame = NewFrame();
    // The first GRAPHIC is nested in another element and a second one follows, so the search has
    // to go below direct children and stop at the first hit. The spaces around 2 must not spoil
    // the number.
    Place(frame, "<FOTO><X><GRAPHIC preview='p1.png' mat00='0.5' mat10='0.25' mat01='-0.25' mat11=' 2 ' mat02='10' "
                 "mat12='-4.5'/></X><GRAPHIC preview='other.png'/></FOTO>");

    const KelPageItem item(frame);
    EXPECT_EQ(item.GetTagObjectType(), 6);
    EXPECT_EQ(item.GetTagObjectId(), 77);
    EXPECT_EQ(item.GetTagIndex(), 3);
    EXPECT_EQ(item.GetTagName(), L"FOTO");
    EXPECT_EQ(item.GetStoredEiId(), 77);

    ASSERT_EQ(server_.Journal().CountForCode(kObjectPreview), 1);
    EXPECT_EQ(server_.Journal().Requests().back().StringParam(0), L"p1.png") << "the first GRAPHIC below the node";
    EXPECT_TRUE(fs::is_regular_file(TempFolder() / "p1.png")) << "the placed file stays";
    ASSERT_EQ(ChildCount(frame), 1);
    // The entries go in column by column: mat00, mat10, then mat01, mat11, then mat02 and mat12 as
    // the shift. The content matrix is multiplied on the right of the one from placing, so it adds
    // to the placing and does not replace it.
    EXPECT_EQ(ImageMatrix(frame), PlacedMatrix("p1.png") * hs::PMMatrix(0.5, 0.25, -0.25, 2, 10, -4.5));
}

TEST_F(KelContentUpdaterFrameTest, MissingMatrixEntriesTakeTheirDefaultsAndNonNumbersZero)
{
    server_.SetAnswer(kObjectPreview, PngFileAnswer("p2.png"));
    const hs::UIDRef plain = NewFrame();
    Place(plain, "<FOTO><GRAPHIC preview='p2.png'/></FOTO>");
    ASSERT_EQ(ChildCount(plain), 1);
    const hs::PMMatrix placed = PlacedMatrix("p2.png");
    EXPECT_EQ(ImageMatrix(plain), placed) << "the identity";

    const hs::UIDRef scaled = NewFrame();
    Place(scaled, "<FOTO><GRAPHIC preview='p2.png' mat00='abc' mat11='1e999' mat02='3'/></FOTO>");
    ASSERT_EQ(ChildCount(scaled), 1);
    // "abc" is no number and "1e999" is too large for a double, so both diagonal entries become 0
    // and not their default 1. The absent mat10, mat01 and mat12 default to 0, and mat02 is read
    // as 3.
    EXPECT_EQ(ImageMatrix(scaled), placed * hs::PMMatrix(0, 0, 0, 0, 3, 0));
}

TEST_F(KelContentUpdaterFrameTest, WithoutAGraphicOrAPlainPreviewNameOnlyTheTagFieldsAreSet)
{
    // The first two nodes offer no preview name; the others offer names with a path in them. The
    // name becomes a file in the temporary folder, so one with a folder part is refused before the
    // server is asked, with a warning that quotes it.
    for (const std::string xml : {"<FOTO/>", "<FOTO><GRAPHIC/></FOTO>", "<FOTO><GRAPHIC preview='../x.png'/></FOTO>",
                                  "<FOTO><GRAPHIC preview='a/b.png'/></FOTO>"}) {
        const hs::UIDRef frame = NewFrame();
        Place(frame, xml);
        // The tag fields are set before or regardless of the image, so a frame without a picture
        // still belongs to its EI.
        EXPECT_EQ(KelPageItem(frame).GetStoredEiId(), 77) << xml;
        EXPECT_EQ(KelPageItem(frame).GetTagName(), L"FOTO") << xml;
        EXPECT_EQ(ChildCount(frame), 0) << xml;
    }
    EXPECT_EQ(server_.Journal().CountForCode(kObjectPreview), 0);
    const std::string logs = server_call_test::ReadLogs(LogFolder());
    EXPECT_NE(logs.find("WARN"), std::string::npos);
    EXPECT_NE(logs.find("../x.png is not a plain file name"), std::string::npos) << logs;
    EXPECT_NE(logs.find("a/b.png is not a plain file name"), std::string::npos) << logs;
}

TEST_F(KelContentUpdaterFrameTest, AFailedDownloadPlacesNothing)
{
    // The server answers with an error, so there is no file to place. The matrix in the node then
    // has nothing to act on and the frame stays empty.
    server_.SetAnswer(kObjectPreview, SimAnswer::Error(12, L"No such preview"));
    const hs::UIDRef frame = NewFrame();
    Place(frame, "<FOTO><GRAPHIC preview='p3.png' mat00='2'/></FOTO>");
    EXPECT_EQ(server_.Journal().CountForCode(kObjectPreview), 1);
    EXPECT_EQ(ChildCount(frame), 0);
    EXPECT_FALSE(reporter_.Reports().empty()) << "the server call reported the error";
}

TEST_F(KelContentUpdaterFrameTest, TransformTargetsAreTheImageItemOrNothing)
{
    server_.SetAnswer(kObjectPreview, PngFileAnswer("p4.png"));
    const hs::UIDRef frame = NewFrame();
    Place(frame, "<FOTO><GRAPHIC preview='p4.png'/></FOTO>");
    KelContentUpdater updater(Document());
    const hs::UIDList targets = updater.GetTransformTargets(frame);
    ASSERT_EQ(targets.Length(), 1);
    EXPECT_EQ(targets.At(0), hs::InterfacePtr<hs::IHierarchy>(frame, hs::IID_IHIERARCHY)->GetChildUID(0));
    // Handing in the image gives the image back, so callers may pass either the frame or what is
    // in it.
    EXPECT_EQ(updater.GetTransformTargets(targets.GetRef(0)).At(0), targets.At(0)) << "the image item itself";

    const hs::UIDRef empty = NewFrame();
    EXPECT_TRUE(updater.GetTransformTargets(empty).IsEmpty());
    // A target is taken only from an item with exactly one child; with two it would be unclear
    // which to transform.
    const hs::UIDRef group = Ref(builder_.AddGroup({builder_.AddFrame(Spread(), {0, 0, 10, 10}), builder_.AddFrame(Spread(), {20, 0, 30, 10})}));
    EXPECT_TRUE(updater.GetTransformTargets(group).IsEmpty()) << "two children";
}

TEST_F(KelContentUpdaterFrameTest, ADuplicatedFrameSitsTwentyPointsOffWithTheSourcesEiFields)
{
    const hs::UIDRef frame = NewFrame();
    KelPageItem source(frame);
    source.SetEiType(4);
    source.SetEiId(31);
    KelContentUpdater updater(Document());
    const hs::UIDRef copy = updater.DuplicateFrame(frame);
    ASSERT_FALSE(copy.IsNull());
    EXPECT_NE(copy.GetUID(), frame.GetUID());
    EXPECT_EQ(KelPageItem(copy).GetEiType(), 4);
    EXPECT_EQ(KelPageItem(copy).GetStoredEiId(), 31);
    const hs::InterfacePtr<hs::ITransform> from(frame, hs::IID_ITRANSFORM), to(copy, hs::IID_ITRANSFORM);
    // Both matrices lead to the spread, so their difference is the shift as seen on the page, 20
    // to the right and 20 down.
    EXPECT_EQ(to->GetInnerToSpreadMatrix().TX() - from->GetInnerToSpreadMatrix().TX(), 20);
    EXPECT_EQ(to->GetInnerToSpreadMatrix().TY() - from->GetInnerToSpreadMatrix().TY(), 20);

    // A frame added without a spread has no layer to put a copy on, so the answer is a null
    // reference.
    const hs::UIDRef loose = Ref(builder_.AddFrame());
    EXPECT_TRUE(updater.DuplicateFrame(loose).IsNull()) << "on no spread layer";
}

TEST_F(KelContentUpdaterFrameTest, ADuplicatedStoryIsANewEmptyThreadOfThreeCopies)
{
    hs::TextBuilder text(builder_);
    const hs::UID story = text.AddStory("Threaded text\r");
    std::vector<hs::UID> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(text.AddTextFrame(Spread(), {100.0 * i, 100, 100.0 * i + 80, 180}, story));
    // Only the first frame is given EI fields, yet all three copies are expected to carry them.
    KelPageItem first(Ref(frames[0]));
    first.SetEiType(2);
    first.SetEiId(55);

    // Taken before the copy is made, to show that the text was neither moved out of the source nor
    // cut.
    const hs::int32 sourceLength = text.Model(story)->TotalLength();
    KelContentUpdater updater(Document());
    const hs::UIDRef copyStory = updater.DuplicateStory(Ref(story));
    ASSERT_FALSE(copyStory.IsNull());
    EXPECT_NE(copyStory.GetUID(), story);
    const hs::InterfacePtr<hs::ITextModel> model(copyStory, hs::IID_ITEXTMODEL);
    EXPECT_EQ(model->TotalLength(), 1) << "empty but for its final character";
    EXPECT_EQ(text.Model(story)->TotalLength(), sourceLength) << "the source keeps its text";

    hs::UIDList copies(builder_.GetDataBase());
    // Walks the new thread from its first frame, so the copies come in thread order and copy i can
    // be held against source frame i.
    ZiPageItem(GetStoryFirstFrame(copyStory)).GetThreadFrames(copies);
    ASSERT_EQ(copies.Length(), 3);
    for (int i = 0; i < 3; ++i) {
        const KelPageItem copy(copies.GetRef(i));
        EXPECT_EQ(copy.GetEiType(), 2);
        EXPECT_EQ(copy.GetStoredEiId(), 55);
        const hs::InterfacePtr<hs::ITransform> from(Ref(frames[i]), hs::IID_ITRANSFORM), to(copies.GetRef(i), hs::IID_ITRANSFORM);
        EXPECT_EQ(to->GetInnerToSpreadMatrix().TX() - from->GetInnerToSpreadMatrix().TX(), 20);
        EXPECT_EQ(to->GetInnerToSpreadMatrix().TY() - from->GetInnerToSpreadMatrix().TY(), 20);
    }
    // The copy is built from the story's frames, so a story that shows in none answers a null
    // reference.
    EXPECT_TRUE(updater.DuplicateStory(Ref(text.AddStory("x\r"))).IsNull()) << "a story without frames";
}

}  // namespace content_updater_test
