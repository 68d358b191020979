// Content shaped as newspaper articles are comes back whole through the ways the client moves it:
// merged from an editor file (and, where a case says so, its next version merged over it), written
// into the next editor file, merged back and written again; refreshed from the layout before a
// check-in, loaded back and refreshed again. Every write is read as the given content is (nodes,
// attributes, text with its formatting, and everything else a node holds) and must say what the
// given content says; every merge and load leaves each text node where the layout showed it (in the
// story's own text or in its table cell).

#include "ContentReading.h"
#include "ContentRoundTripFixture.h"
#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelEdtStoryObserver.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/notify/IObserver.h"
#include "host/text/ITextModelCmds.h"

#include <gtest/gtest.h>

namespace content_round_trip
{

struct ArticleCase {
    const char* name;
    /** The item's nodes, under the root. */
    std::string nodes;
    /** The nodes of the next version merged over the first; empty when there is none. */
    std::string next;
};

void PrintTo(const ArticleCase& row, std::ostream* out)
{
    *out << row.name;
}

std::string Article(const std::string& nodes)
{
    return "<ARTICLE nodeid=\"1\" lastid=\"40\" nodeType=\"structure\">" + nodes + "</ARTICLE>";
}

class ContentRoundTripCasesTest : public ContentRoundTripFixture, public ::testing::WithParamInterface<ArticleCase>
{
};

TEST_P(ContentRoundTripCasesTest, TheEditorFileAndTheRefreshSayWhatTheContentSays)
{
    const ArticleCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadItem(Article(row.nodes), 2));
    if (!row.next.empty()) {
        served_ = Article(row.next);
        Merge(ItemArchive(served_));
    }
    EXPECT_EQ(NodePlaces(), laidOut_);
    std::map<std::string, std::string> first;
    const fs::path archive = WriteEditorFile(first);
    EXPECT_EQ(content_reading::Differences(served_, first["EI-3.xml"]), "") << Lined(first["EI-3.xml"]);

    Merge(archive);
    EXPECT_EQ(NodePlaces(), laidOut_);
    std::map<std::string, std::string> again;
    WriteEditorFile(again);
    for (const auto& [name, text] : first)
        EXPECT_EQ(Lined(Masked(again[name])), Lined(Masked(text))) << name;

    const std::string refreshed = Refresh();
    EXPECT_EQ(content_reading::Differences(served_, refreshed), "") << Lined(refreshed);
    ASSERT_NO_FATAL_FAILURE(Load(refreshed, archive));
    EXPECT_EQ(NodePlaces(), laidOut_);
    EXPECT_EQ(Lined(Masked(Refresh())), Lined(Masked(refreshed)));
    EXPECT_TRUE(reporter_.Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Articles, ContentRoundTripCasesTest,
    ::testing::Values(
        // A placeholder whose text arrives later: the empty body keeps its place in the layout.
        ArticleCase{"AnEmptyBodyFilledByItsNextVersion",
                    "<HEAD nodeid=\"2\" nodeType=\"text\"><?PSTYLENAME Headline?>Port reopens&#13;</HEAD>"
                    "<BODY nodeid=\"3\" nodeType=\"text\"/>",
                    "<HEAD nodeid=\"2\" nodeType=\"text\"><?PSTYLENAME Headline?>Port reopens&#13;</HEAD>"
                    "<BODY nodeid=\"3\" nodeType=\"text\"><?PSTYLENAME Body?>The quay opens in May.</BODY>"},
        // An element the reader does not know shows its text and keeps its tags and attributes.
        ArticleCase{"AnElementTheReaderDoesNotKnow",
                    "<BODY nodeid=\"3\" nodeType=\"text\">The <EM x-kind=\"stress\">new <B>quay</B></EM> opens."
                    "</BODY>",
                    ""},
        // Text in a CDATA section, and the text after a graphic that stands for no inline.
        ArticleCase{"CdataAndTheTextAfterAGraphicOfNoInline",
                    "<BODY nodeid=\"3\" nodeType=\"text\"><![CDATA[R&D <b>]]> budget<GRAPHIC preview=\"prev_9_3.png\" "
                    "x-role=\"logo\"/> grows.</BODY>",
                    ""},
        // A node whose last paragraph holds only a table keeps that paragraph's style.
        ArticleCase{"ATableAloneInTheLastParagraph",
                    "<FIGURES nodeid=\"3\" nodeType=\"table\"><?PSTYLENAME Body?>Key figures&#13;"
                    "<?PSTYLENAME Caption?><?TABLE on:0:1:2:0:0?><?TABLEROW on:0?><?TABLECELL on:0:0:1:1?>Berths"
                    "<?TABLECELL off?><?TABLECELL on:0:1:1:1?>12<?TABLECELL off?><?TABLEROW off?><?TABLE off:0?>"
                    "</FIGURES>",
                    ""},
        // What a newer server writes: attributes on pictures, marks in the text.
        ArticleCase{"ANewerServersAttributesAndMarks",
                    "<BODY nodeid=\"3\" nodeType=\"text\" x-desk=\"sports\">Goal<?XFUTUREMARK score:2:1?> in the"
                    " 90th<GRAPHIC inlineid=\"1\" INDDinlineUID=\"1\" preview=\"inl_ball.png\" width=\"30\" height=\"20\" "
                    "x-rights=\"cc-by\"/> minute.</BODY>"
                    "<PHOTO nodeid=\"4\" nodeType=\"image\"><GRAPHIC preview=\"prev_12_4.png\" x-rights=\"staff\" "
                    "x-credit=\"A. Photographer\"/></PHOTO>",
                    ""},
        // Hidden text in a run comes back with its text.
        ArticleCase{"HiddenTextInARun",
                    "<BODY nodeid=\"3\" nodeType=\"text\">Before<?HIDDENTEXT note for the desk%0Dsecond line?>after"
                    "</BODY>",
                    ""},
        // Two text nodes sharing one node id keep their own texts.
        ArticleCase{"TwoTextNodesSharingAnId",
                    "<P nodeid=\"5\" nodeType=\"text\">First paragraph.</P>"
                    "<P nodeid=\"5\" nodeType=\"text\">Second paragraph.</P>",
                    ""},
        // A text node shown in a table cell of another node's story stays in its cell, and the
        // refresh reads it there, in each cell of the table.
        ArticleCase{"TextNodesShownInTableCells",
                    "<BODY nodeid=\"3\" nodeType=\"text\">Results&#13;</BODY>"
                    "<SCORE nodeid=\"4\" nodeType=\"text\" x-layout=\"cell\">2:1</SCORE>"
                    "<SCORE nodeid=\"5\" nodeType=\"text\" x-layout=\"cell\">0:0</SCORE>",
                    ""},
        // The next version changes the text of every cell: each cell's new text goes into its own cell.
        ArticleCase{"TextNodesInTableCellsChangedByTheNextVersion",
                    "<BODY nodeid=\"3\" nodeType=\"text\">Results&#13;</BODY>"
                    "<SCORE nodeid=\"4\" nodeType=\"text\" x-layout=\"cell\">2:1</SCORE>"
                    "<SCORE nodeid=\"5\" nodeType=\"text\" x-layout=\"cell\">0:0</SCORE>",
                    "<BODY nodeid=\"3\" nodeType=\"text\">Results&#13;</BODY>"
                    "<SCORE nodeid=\"4\" nodeType=\"text\" x-layout=\"cell\">3:1</SCORE>"
                    "<SCORE nodeid=\"5\" nodeType=\"text\" x-layout=\"cell\">1:2</SCORE>"},
        // The inline of a node written after another in the same story is kept from the old text
        // until the node reuses it: the paragraphs written meanwhile keep their own styles.
        ArticleCase{"AnInlineKeptFromTheOldText",
                    "<HEAD nodeid=\"2\" nodeType=\"text\"><?PSTYLENAME Headline?>Derby day&#13;</HEAD>"
                    "<BODY nodeid=\"3\" nodeType=\"text\"><?PSTYLENAME Body?><GRAPHIC inlineid=\"2\" "
                    "INDDinlineUID=\"2\" preview=\"inl_crane.png\" width=\"12\" height=\"12\"/>Kick-off at three."
                    "</BODY>",
                    ""},
        // An insertion point and an inline at a node's start keep their place and the text's
        // formatting: the marker stays on its character.
        ArticleCase{"AnInsertionPointAndAnInlineStartingANode",
                    "<BODY nodeid=\"2\" nodeType=\"text\"><?PSTYLENAME Body?><?ZelINSPOINT 1:5?><GRAPHIC inlineid=\"2\" "
                    "INDDinlineUID=\"2\" preview=\"inl_crane.png\" width=\"12\" height=\"12\"/>Crane&#13;</BODY>",
                    ""},
        // Table marks of a damaged content (a table that cannot be made and its close, a cell
        // close without its cell) change nothing: the text around them stays in its order.
        ArticleCase{"TableMarksWithoutATable",
                    "<BODY nodeid=\"3\" nodeType=\"text\"><?PSTYLENAME Body?>Fees<?TABLE on:1:2?> rise"
                    "<?TABLE off:0?> again<?TABLECELL off?> in May.&#13;</BODY>",
                    ""},
        // A picture cell whose content records its matrix keeps it.
        ArticleCase{"APictureCellKeepsItsRecordedMatrix",
                    "<FIGURES nodeid=\"3\" nodeType=\"table\"><?PSTYLENAME Body?>Key figures&#13;"
                    "<?TABLE on:0:1:2:0:0?><?TABLEROW on:0?><?TABLECELL on:0:0:1:1?>Berths<?TABLECELL off?>"
                    "<?TABLECELL on:0:1:1:1?><GRAPHIC preview=\"inl_cell.png\" mat00=\"2\" mat10=\"0\" mat01=\"0\" "
                    "mat11=\"2\" mat02=\"3\" mat12=\"4\" previewwidth=\"20\" previewheight=\"10\"/><?TABLECELL off?>"
                    "<?TABLEROW off?><?TABLE off:0?>&#13;</FIGURES>",
                    ""},
        // A formula no frame shows keeps its picture and MathML.
        ArticleCase{"AFormulaNoFrameShows",
                    "<BODY nodeid=\"3\" nodeType=\"text\">See the formula.</BODY>"
                    "<EQ2 nodeid=\"16\" nodeType=\"math\" x-layout=\"none\"><GRAPHIC preview=\"prev_12_16.png\" "
                    "ismath=\"true\"/><math><mi>v</mi><mo>=</mo><mi>d</mi></math></EQ2>",
                    ""}),
    [](const ::testing::TestParamInfo<ArticleCase>& info) { return std::string(info.param.name); });

// What was typed in the layout reaches the content at the refresh, in every cell of a table: the
// refresh reads each cell's text, not the first cell's only.
TEST_F(ContentRoundTripCasesTest, TheRefreshReadsWhatWasTypedInEveryCell)
{
    const auto item = [](const std::string& first, const std::string& second, const std::string& third) {
        return Article("<BODY nodeid=\"3\" nodeType=\"text\">Results&#13;</BODY>"
                       "<SCORE nodeid=\"4\" nodeType=\"text\" x-layout=\"cell\">" + first + "</SCORE>"
                       "<SCORE nodeid=\"5\" nodeType=\"text\" x-layout=\"cell\">" + second + "</SCORE>"
                       "<SCORE nodeid=\"6\" nodeType=\"text\" x-layout=\"cell\">" + third + "</SCORE>");
    };
    ASSERT_NO_FATAL_FAILURE(LoadItem(item("2:1", "0:0", "1:3"), 2));
    // A "!" typed after each cell's first character (the last cell first), under the cell's tag.
    std::vector<std::pair<hs::RangeData, int>> cells;
    {
        const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story_);
        CVyKelTagIterator runs(hs::TextRange(Ref(story_), 0, model->TotalLength()));
        while (runs.Next()) {
            if (runs.GetNode() >= 4)
                cells.emplace_back(runs.GetRange(), runs.GetNode());
        }
    }
    ASSERT_EQ(cells.size(), 3u);
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        Text().Insert(story_, cell->first.Start() + 1, "!");
        TagRange(story_, cell->first.Start(), cell->first.Length() + 1, L"SCORE", cell->second, kStoredEi);
    }
    const std::string refreshed = Refresh();
    EXPECT_EQ(content_reading::Differences(item("2!:1", "0!:0", "1!:3"), refreshed), "") << Lined(refreshed);
}

// An inline picture that the next editor file moves from a node shown in a table cell into the
// text of a node before it, in the story's own text: the inline the layout holds goes where the
// content names it (its anchor lay after the place the text is written).
TEST_F(ContentRoundTripCasesTest, AnInlineMovedOutOfATableCellGoesWhereTheContentNamesIt)
{
    ASSERT_NO_FATAL_FAILURE(LoadItem(Article("<BODY nodeid=\"3\" nodeType=\"text\">Results in&#13;</BODY>"
                                             "<SCORE nodeid=\"4\" nodeType=\"text\" x-layout=\"cell\">2:1"
                                             "<GRAPHIC inlineid=\"2\" INDDinlineUID=\"2\" preview=\"inl_ball.png\" "
                                             "width=\"12\" height=\"12\"/></SCORE>"),
                                     1));
    std::map<std::string, std::string> entries;
    WriteEditorFile(entries);
    // The editor file names the inline the layout holds; the next one has it after "Results".
    std::string next = entries["EI-3.xml"];
    const std::smatch graphic = [&] {
        std::smatch found;
        std::regex_search(next, found, std::regex("<GRAPHIC [^>]*/>"));
        return found;
    }();
    ASSERT_FALSE(graphic.empty()) << next;
    const std::string element = graphic.str();
    next.erase(static_cast<std::size_t>(graphic.position()), element.size());
    const std::size_t results = next.find("Results");
    ASSERT_NE(results, std::string::npos) << next;
    next.insert(results + 7, element);
    Merge(ItemArchive(next));
    std::map<std::string, std::string> written;
    WriteEditorFile(written);
    EXPECT_EQ(content_reading::Differences(next, written["EI-3.xml"]), "") << Lined(written["EI-3.xml"]);
}

// Content loaded through the document layer's updater (the update modes other than the editor
// file's) keeps what a story cannot show where it stands, and the text of a CDATA section and of an
// element the reader does not know: the refresh and the editor file say what the content says, and
// loading the refreshed content again changes nothing.
TEST_F(ContentRoundTripCasesTest, WhatTheDocumentLayerLoadsComesBackWhole)
{
    constexpr int kDocumentLayerMode = 0;
    ASSERT_NO_FATAL_FAILURE(LoadItem(Article("<BODY nodeid=\"3\" nodeType=\"text\">x</BODY>"), 1));
    std::map<std::string, std::string> entries;
    const fs::path archive = WriteEditorFile(entries);
    served_ = Article("<BODY nodeid=\"3\" nodeType=\"text\"><![CDATA[R&D <b>]]> budget<?XFUTUREMARK score:2:1?>"
                      " for the <EM x-kind=\"stress\">new <B>quay</B></EM><?HIDDENTEXT note%0Dfor the desk?> grows"
                      "<GRAPHIC preview=\"prev_9_3.png\" x-role=\"logo\"/>.</BODY>");
    ASSERT_NO_FATAL_FAILURE(Load(served_, archive, kDocumentLayerMode));
    const std::string refreshed = Refresh();
    EXPECT_EQ(content_reading::Differences(served_, refreshed), "") << Lined(refreshed);
    std::map<std::string, std::string> written;
    WriteEditorFile(written);
    EXPECT_EQ(content_reading::Differences(served_, written["EI-3.xml"]), "") << Lined(written["EI-3.xml"]);
    ASSERT_NO_FATAL_FAILURE(Load(refreshed, archive, kDocumentLayerMode));
    EXPECT_EQ(Lined(Masked(Refresh())), Lined(Masked(refreshed)));
    EXPECT_TRUE(reporter_.Reports().empty());
}

struct TwinEdit {
    const char* name;
    /** What the edit does to the second of two text nodes sharing an id: "replace" its whole
        text, "delete" it, or "type" a character into it. */
    std::string edit;
    /** The texts of the two nodes in the session's content once the edit is written. */
    std::string first;
    std::string second;
};

void PrintTo(const TwinEdit& row, std::ostream* out)
{
    *out << row.name;
}

class ContentTwinEditTest : public ContentRoundTripFixture, public ::testing::WithParamInterface<TwinEdit>
{
};

// Text edited in the layout is written into the content node of the edited run: of two nodes
// sharing an id, the other keeps its text.
TEST_P(ContentTwinEditTest, AnEditOfOneNodeLeavesTheNodeSharingItsIdWhole)
{
    const TwinEdit& row = GetParam();
    const auto item = [](const std::string& first, const std::string& second) {
        return Article("<P nodeid=\"5\" nodeType=\"text\">" + first + "</P><P nodeid=\"5\" nodeType=\"text\">" +
                       second + "</P>");
    };
    ASSERT_NO_FATAL_FAILURE(LoadItem(item("First paragraph.", "Second paragraph."), 1));
    // The layout's edits reach the content as they do in the host: the story observed, the
    // content updated from the text.
    if (const hs::InterfacePtr<hs::IObserver> observer{Ref(story_), ZelEdtStoryObserver::kObserverIID})
        observer->AutoAttach();
    const hs::InterfacePtr<IZelLoginData> login(Host()->GetWorkspaceRef(), IZelLoginData::kDefaultIID);
    login->SetContentAutoUpdate(true);
    std::vector<hs::RangeData> twins;
    {
        const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story_);
        CVyKelTagIterator runs(hs::TextRange(Ref(story_), 0, model->TotalLength()));
        while (runs.Next())
            if (runs.GetNode() == 5)
                twins.push_back(runs.GetRange());
    }
    ASSERT_EQ(twins.size(), 2u);
    const hs::RangeData second = twins[1];
    const hs::InterfacePtr<hs::ITextModelCmds> commands(Ref(story_), hs::IID_ITEXTMODELCMDS);
    hs::InterfacePtr<hs::ICommand> edit;
    if (row.edit == "replace")
        edit.reset(commands->ReplaceCmd(second.Start(), second.Length(), std::make_shared<hs::WideString>(hs::PMString("New"))));
    else if (row.edit == "delete")
        edit.reset(commands->DeleteCmd(second.Start(), second.Length()));
    else
        edit.reset(commands->InsertCmd(second.Start() + 1, std::make_shared<hs::WideString>(hs::PMString("x"))));
    ASSERT_TRUE(edit && hs::CmdUtils::ProcessCommand(edit.get()) == hs::kSuccess);
    VyKelTextUpdateManager::GetInstance().FlushNow();
    const std::string session = SessionContent();
    EXPECT_EQ(content_reading::Differences(item(row.first, row.second), session), "") << Lined(session);
}

INSTANTIATE_TEST_SUITE_P(Twins, ContentTwinEditTest,
                         ::testing::Values(TwinEdit{"Replaced", "replace", "First paragraph.", ""},
                                           TwinEdit{"Deleted", "delete", "First paragraph.", ""},
                                           TwinEdit{"Typed", "type", "First paragraph.", "Sxecond paragraph."}),
                         [](const ::testing::TestParamInfo<TwinEdit>& info) { return std::string(info.param.name); });

// Versions of an item merged one after the other into the same document, each written into the
// next editor file, merged back, refreshed and loaded back: each says what it says. The second
// reuses the inline the first placed (its anchor moves to where the content names it) and keeps a
// newer server's mark right after it; the paragraphs around them keep their formatting.
TEST_F(ContentRoundTripCasesTest, VersionsMergedOneAfterTheOtherSayWhatTheySay)
{
    const auto item = [](const std::string& body) {
        return Article("<HEAD nodeid=\"2\" nodeType=\"text\"><?PSTYLENAME Headline?>Head&#13;</HEAD>" + body);
    };
    ASSERT_NO_FATAL_FAILURE(LoadItem(item("<BODY nodeid=\"3\" nodeType=\"text\">x&#13;</BODY>"), 1));
    for (const char* body :
         {"<BODY nodeid=\"3\" nodeType=\"text\"><?PSTYLENAME Body?><?HIDDENTEXT 50%25 off%0Dnext line?>council"
          "<?RIGHTALIGNEDTAB?>&#13;<?PSTYLENAME Headline?><?PALIGN center?>x<?TABLE on:0:1:1:0:0:0_0?><?TABLEROW on:0?>"
          "<?TABLECELL on:0:0:1:1:0?>y<?TABLECELL off?><?TABLEROW off?><?TABLE off:0?><?ZelINSPOINT 1:5?></BODY>",
          "<BODY nodeid=\"3\" nodeType=\"text\"><?PSTYLENAME Body?>x&#13;<?PSTYLENAME Headline?><?PALIGN center?>tab"
          "<GRAPHIC inlineid=\"2\" INDDinlineUID=\"2\" preview=\"inl_crane.png\" width=\"12\" height=\"12\"/>"
          "<?XFUTUREMARK score:2:1?>R&amp;D<?HIDDENTEXT ?>&#13;<?PALIGN left?><?PLINDENT 0?> 42&#13;</BODY>"}) {
        served_ = item(body);
        Merge(ItemArchive(served_));
        std::map<std::string, std::string> first;
        const fs::path archive = WriteEditorFile(first);
        EXPECT_EQ(content_reading::Differences(served_, first["EI-3.xml"]), "") << body;
        Merge(archive);
        std::map<std::string, std::string> again;
        WriteEditorFile(again);
        EXPECT_EQ(Lined(Masked(again["EI-3.xml"])), Lined(Masked(first["EI-3.xml"]))) << body;
        const std::string refreshed = Refresh();
        EXPECT_EQ(content_reading::Differences(served_, refreshed), "") << body;
        ASSERT_NO_FATAL_FAILURE(Load(refreshed, archive));
        EXPECT_EQ(Lined(Masked(Refresh())), Lined(Masked(refreshed))) << body;
    }
}

}  // namespace content_round_trip
