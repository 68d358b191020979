// Page PDFs: a page exported with a preset's settings (checked with mutool: page size, Info
// entries, the text drawn and a hidden item left out), and failed exports that leave no file.

#include "../links/LinksTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/ISysFileData.h"
#include "host/export/IOutputPages.h"
#include "host/export/PDFPageRecordings.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/IPDFPresetCmdData.h"
#include "host/export/IPDFPresetList.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/progress/ProgressSuppressor.h"
#include "host/session/ISession.h"
#include "host/swatches/ISwatchUtils.h"
#include "host/swatches/IItemVisibility.h"
#include "host/testing/StyleBuilder.h"
#include "host/export/detail/RenderOutput.h"
#include "host/testing/TextBuilder.h"
#include "host/swatches/SwatchIDs.h"
#include "host/swatches/IFillData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/tables/GridAddress.h"
#include "host/textattrs/ITextAttrValue.h"

#include "host/fonts/detail/FontSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>

namespace pdfexporttest {
namespace {

using namespace hs;

// Runs page exports through the PDF export command and judges them mostly by what mutool prints
// about the finished file. The fixture adds a preset to the workspace and puts two text frames on
// the second spread; its Export method then does a whole export, from copying the preset's
// settings to showing hidden items again and clearing the global error code. The tests vary the
// page's content, the hidden items, the destination and whether exports share a recordings scope.
// Tool errors are merged into the returned text, so they appear in the failure messages that print
// it.
std::string RunTool(const std::string& command) {
  // The pipe closes through pclose on leaving the function, and the tool's exit status is dropped.
  // If popen fails, the loop below does not run and the result is an empty string.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  std::string out;
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

class PdfExport : public ::testing::Test {
protected:
  // The members are already built when this body runs, so the session and document are there to
  // use. GoogleTest's ASSERT macros cannot be used in a constructor, hence EXPECT: a failed preset
  // command is recorded and the set-up carries on.
  PdfExport() {
    InterfacePtr<IPMUnknown> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddPDFPresetCmdBoss));
    InterfacePtr<IPDFPresetCmdData> data(add, IID_IPDFPRESETCMDDATA);
    data->SetWorkspace(GetUIDRef(workspace));
    data->SetIndex(-2);
    // The name goes on the command's own preferences. The first test finds the preset by it and
    // expects it again as the PDF's Subject.
    InterfacePtr<IPDFExportPrefs>(add, IID_IPDFEXPORTPREFS)->SetName(PMString("High Quality"));
    EXPECT_EQ(CmdUtils::ProcessCommand(add), kSuccess);
    list_ = InterfacePtr<IPDFPresetList>(GetUIDRef(workspace), IID_IPDFPRESETLIST);

    TextBuilder text(doc_.builder);
    shown_ = text.AddTextFrame(doc_.spread2, {200, 100, 500, 200}, text.AddStory("Hello page two\rSecond line"));
    hidden_ = text.AddTextFrame(doc_.spread2, {200, 300, 500, 400}, text.AddStory("Secret words"));
  }

  // As a page export does it: the preset's settings copied in, the items hidden around the export.
  ErrorCode Export(const UIDRef& style, const std::filesystem::path& file, bool presetFlag,
                   const std::vector<UID>& hide) {
    // Lives until the function returns, by whichever path, so the journal gets its closing entry
    // even when the export fails.
    ProgressSuppressor quiet;
    InterfacePtr<ICommand> exportCmd(CmdUtils::CreateCommand(kPDFExportCmdBoss));
    InterfacePtr<IPDFExportPrefs> prefs(exportCmd, IID_IPDFEXPORTPREFS);
    InterfacePtr<IPDFExportPrefs> stylePrefs(style, IID_IPDFEXPORTPREFS);
    // A reference without export preferences ends here, before an item is hidden, so there is
    // nothing to show again.
    if (!stylePrefs) return kFailure;
    prefs->CopyFrom(*stylePrefs);
    // Set after the copy, so that what the preset holds cannot replace these values. They come
    // back as HsOptA 1 and HsOptB 2 in the PDF's Info dictionary.
    if (presetFlag) {
      prefs->SetOptionA(1);
      prefs->SetOptionB(2);
    }
    InterfacePtr<IIntData>(exportCmd, IID_IPDFEXPORTOPTIONDATA)->Set(0);
    InterfacePtr<IIntData>(exportCmd, IID_IUIFLAGDATA)->Set(0);
    InterfacePtr<ISysFileData>(exportCmd, IID_ISYSFILEDATA)->Set(IDFile(file));
    InterfacePtr<IOutputPages> pages(exportCmd, IID_IOUTPUTPAGES);
    pages->Initialize(UIDList(UIDRef(doc_.db, doc_.page2)), kFalse);
    // This name becomes the PDF's Title.
    pages->SetName(PMString("Page 2 of the issue"));
    InterfacePtr<ISwatchUtils> utils(UtilsBoss::QueryUtils<ISwatchUtils>());
    UIDList items(doc_.db);
    for (UID item : hide) items.Append(item);
    // Hiding is a change to the document itself, made before the export runs and undone after it,
    // whether or not the export succeeded.
    if (!hide.empty()) CmdUtils::ProcessCommand(InterfacePtr<ICommand>(utils->CreateHideCommand(items)));
    // Kept before the show command runs, so the caller gets the export's own outcome.
    const ErrorCode result = CmdUtils::ProcessCommand(exportCmd);
    if (!hide.empty()) CmdUtils::ProcessCommand(InterfacePtr<ICommand>(utils->CreateShowCommand(items)));
    // A failed export must not leave its error behind for the next command of the same test;
    // callers go by the returned code instead.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
  }

  linkstest::LinksFixture fixture_;
  layouttest::LayoutDocument doc_;
  InterfacePtr<IPDFPresetList> list_;
  // The frame with "Hello page two". Tests that check their own text pass it to Export to be
  // hidden, along with hidden_, so that the page shows just what they added.
  UID shown_ = kInvalidUID;
  // Hidden only while an export that lists it is running; otherwise its text is drawn like the
  // rest.
  UID hidden_ = kInvalidUID;
};

TEST_F(PdfExport, APageWithItsPresetAndWithoutItsHiddenItem) {
  const std::filesystem::path file = fixture_.Path("page2.pdf");
  ASSERT_EQ(Export(list_->GetNthPresetRef(list_->FindPreset(PMString("High Quality"))), file, true, {hidden_}), kSuccess);

  // 612 by 792 points is 8.5 by 11 inches at 72 points an inch.
  EXPECT_NE(RunTool("mutool pages '" + file.string() + "'").find("<MediaBox l=\"0\" b=\"0\" r=\"612\" t=\"792\" />"),
            std::string::npos);
  const std::string info = RunTool("mutool show '" + file.string() + "' trailer/Info");
  EXPECT_NE(info.find("/Subject (High Quality)"), std::string::npos) << info;
  EXPECT_NE(info.find("/Title (Page 2 of the issue)"), std::string::npos) << info;
  EXPECT_NE(info.find("/HsOptA 1"), std::string::npos) << info;
  EXPECT_NE(info.find("/HsOptB 2"), std::string::npos) << info;
  const std::string text = RunTool("mutool draw -F txt -o - '" + file.string() + "'");
  EXPECT_NE(text.find("Hello page two"), std::string::npos) << text;
  EXPECT_NE(text.find("Second line"), std::string::npos) << text;
  // Empty tool output would pass this check as well; the two finds above show that the page's text
  // was really read.
  EXPECT_EQ(text.find("Secret"), std::string::npos) << text;

  EXPECT_FALSE(InterfacePtr<IItemVisibility>(UIDRef(doc_.db, hidden_), IID_IITEMVISIBILITY)->IsHidden()) << "shown again";
  // The whole list is compared, so another progress entry between the two would fail the test.
  EXPECT_EQ(fixture_.Texts("progress"), (std::vector<std::string>{"suppressed", "suppression ended"}));
}

TEST_F(PdfExport, WithoutThePresetFlagTheOptionsStayZero) {
  const std::filesystem::path file = fixture_.Path("plain.pdf");
  ASSERT_EQ(Export(list_->GetNthPresetRef(0), file, false, {}), kSuccess);
  const std::string info = RunTool("mutool show '" + file.string() + "' trailer/Info");
  EXPECT_NE(info.find("/HsOptA 0"), std::string::npos) << info;
  const std::string text = RunTool("mutool draw -F txt -o - '" + file.string() + "'");
  // The same frame is drawn when it is not listed, which shows that its absence in the test above
  // comes from the hiding.
  EXPECT_NE(text.find("Secret words"), std::string::npos) << "nothing hidden: " << text;
}

TEST_F(PdfExport, AThreadShowsEachFramesComposedLinesAndNotItsOverset) {
  // 12 pt text, 14.4 pt lines: two lines in each frame, two paragraphs overset.
  TextBuilder text(doc_.builder);
  const UID story = text.AddStory("one one one\rtwo two two\rthree three\rfour four\rfive five\rsix six six");
  // Both frames take the same story, which makes them a thread. At 30 points high, a frame has
  // room for 2 * 14.4 = 28.8 points of lines but not for a third line at 43.2.
  text.AddTextFrame(doc_.spread2, {200, 500, 320, 530}, story);
  text.AddTextFrame(doc_.spread2, {200, 600, 320, 630}, story);
  const std::filesystem::path file = fixture_.Path("thread.pdf");
  ASSERT_EQ(Export(list_->GetNthPresetRef(0), file, false, {shown_, hidden_}), kSuccess);
  const std::string shown = RunTool("mutool draw -F txt -o - '" + file.string() + "'");
  for (const char* line : {"one one one", "two two two", "three three", "four four"}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << " in " << shown;
  }
  // Compares positions in the output; the loop above has already shown that both lines are
  // present, so neither position is npos.
  EXPECT_LT(shown.find("two two two"), shown.find("three three")) << "the first frame's lines above the second's";
  EXPECT_EQ(shown.find("five"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("six"), std::string::npos) << shown;
}

TEST_F(PdfExport, RunsKeepTheirFaceSizeAndColourTablesAndInlinesAreDrawn) {
  TextBuilder text(doc_.builder);
  StyleBuilder styles(doc_.builder);
  const UID red = doc_.builder.AddSwatch("Red", kColorSpaceRGB, {1, 0, 0});
  // "Headline" 24 pt Arial Bold; "red" in the red swatch; an inline frame at 14; a table below.
  const UID story = text.AddStory("Headline\rSome red words X here\r\r");
  // Characters 0 to 7 are "Headline" without its paragraph return, which is character 8. The next
  // paragraph starts at 9, which puts "red" at 14 to 16 and "X" at 24.
  text.ApplyAttribute(story, 0, 8, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 24).get());
  text.ApplyAttribute(story, 0, 8, StyleBuilder::Attribute<ITextAttrUID>(0x1B2B, styles.FontFamily("Arial")).get());
  text.ApplyAttribute(story, 0, 8, StyleBuilder::Attribute<ITextAttrFontStyle>(0x1B02, PMString("Bold")).get());
  text.ApplyAttribute(story, 14, 3, StyleBuilder::Attribute<ITextAttrUID>(0x1B01, red).get());
  // Inserted in front of the "X", the inline's placeholder moves the following characters on by
  // one. Index 32, used for the table below, is therefore the start of the empty last paragraph.
  const UID inlineItem = text.AddInline(story, 24, {0, 0, 30, 10});
  // The fill goes on the inline item's first child; at(0) throws if there is none.
  InterfacePtr<IFillData>(UIDRef(doc_.db, layout::ChildrenOf(doc_.db, inlineItem).at(0)), IID_IFILLDATA)
      ->SetFillSwatch(doc_.builder.AddSwatch("Blue", kColorSpaceRGB, {0, 0, 1}));
  const UID table = text.AddTable(story, 32, 2, 2);
  text.SetCellText(table, GridAddress{0, 0}, "Head");
  text.SetCellText(table, GridAddress{1, 1}, "Cell");
  text.AddTextFrame(doc_.spread2, {200, 500, 500, 700}, story);
  const std::filesystem::path file = fixture_.Path("styled.pdf");
  ASSERT_EQ(Export(list_->GetNthPresetRef(0), file, false, {shown_, hidden_}), kSuccess);

  // What mutool reads back: each run of characters in one font, with its size and the colours.
  struct Run {
    std::string font, text, colours;
    double size = 0;
  };
  std::vector<Run> runs;
  const std::string stext = RunTool("mutool draw -F stext -o - '" + file.string() + "'");
  // Returns the quoted value of the first match at or after the position: for size="24" it skips
  // the name and the two characters =" and stops at the next quote. The element must carry the
  // attribute, or a later element's value is returned.
  const auto attribute = [&](size_t at, const std::string& name) {
    const size_t start = stext.find(name + "=\"", at) + name.size() + 2;
    return stext.substr(start, stext.find('"', start) - start);
  };
  for (size_t font = stext.find("<font "); font != std::string::npos; font = stext.find("<font ", font + 1)) {
    Run run{attribute(font, "name"), {}, {}, std::stod(attribute(font, "size"))};
    const size_t end = stext.find("</font>", font);
    // When no character is left, find gives npos, which is not below end, so the loop stops there
    // too.
    for (size_t c = stext.find("<char ", font); c < end; c = stext.find("<char ", c + 1)) {
      run.text += attribute(c, "c");
      // One letter per character keeps colours in step with text as long as the characters are
      // single bytes, which lets a position found in one index the other.
      run.colours += attribute(c, "color") == "#ff0000" ? 'r' : attribute(c, "color") == "#000000" ? 'k' : '?';
    }
    runs.push_back(run);
  }
  // The whole option is needed for "Head", which would otherwise match the earlier run "Headline"
  // at 24 points. A miss records a failure and returns an empty run of size 0, so the test goes
  // on.
  const auto find = [&](const std::string& text, bool whole = false) {
    for (const Run& run : runs)
      if (whole ? run.text == text : run.text.find(text) != std::string::npos) return run;
    ADD_FAILURE() << text << " not drawn in " << stext;
    return Run{};
  };
  // The fonts come back under their faces' names.
  const Run headline = find("Headline");
  EXPECT_NE(headline.font.find("Sans-Bold"), std::string::npos) << headline.font;
  EXPECT_EQ(headline.size, 24);
  const Run body = find("Some red words");
  EXPECT_NE(body.font.find("Roman-Regular"), std::string::npos) << body.font;
  EXPECT_EQ(body.size, 12);
  // Five characters of "Some ", three of "red" and six of " words" make the fourteen letters.
  EXPECT_EQ(body.colours.substr(body.text.find("Some red words"), 14), "kkkkkrrrkkkkkk");
  EXPECT_EQ(find("Head", true).size, 12) << "a cell's text";
  EXPECT_EQ(find("Cell", true).size, 12) << "a cell's text";
  // The bytes are U+FFFC in UTF-8, the character that holds an inline's or a table's place in the
  // story.
  for (const Run& run : runs) EXPECT_EQ(run.text.find("\xEF\xBF\xBC"), std::string::npos) << "no object replacement glyph";
  // The text after the inline frame begins after the frame's 30 points.
  const Run after = find("X here");
  EXPECT_EQ(after.size, 12);

  // Each of the four cells bordered, the inline frame filled where its U+FFFC stands.
  const std::string trace = RunTool("mutool draw -F trace -o - '" + file.string() + "'");
  size_t strokes = 0;
  for (size_t at = trace.find("<stroke_path"); at != std::string::npos; at = trace.find("<stroke_path", at + 1)) ++strokes;
  // A 2 by 2 table gives four stroked paths, one a cell, though two of the cells have no text.
  EXPECT_EQ(strokes, 4u) << trace;
  EXPECT_NE(trace.find("color=\"0 0 1\""), std::string::npos) << "the inline frame's fill: " << trace;
  // Its place: after "Some red words " in the default face at 12 points and the frame.
  const double textWidth = fonts::FontSource::Shared().FaceFor("Times New Roman", "Regular")->Measure(u"Some red words ") * 12;
  const size_t x = stext.find("c=\"X\"");
  ASSERT_NE(x, std::string::npos) << stext;
  // Steps back from the character to its own x value, which mutool writes earlier in the same
  // element. The leading space keeps out attributes whose names merely end in x, and 4 is the
  // length of the searched text.
  const size_t at = stext.rfind(" x=\"", x) + 4;
  // The frame's left edge at 200, the text before the inline and the inline's width of 30 add up
  // to where "X" must begin.
  EXPECT_NEAR(std::stod(stext.substr(at, stext.find('"', at) - at)), 200 + textWidth + 30, 0.01) << stext;
}

TEST_F(PdfExport, AFailedExportLeavesNoFile) {
  const std::filesystem::path folder = fixture_.Path("out");
  std::filesystem::create_directory(folder);
  EXPECT_NE(Export(list_->GetNthPresetRef(4), folder / "unknown.pdf", true, {}), kSuccess) << "no such style";
  const std::filesystem::path notAFolder = fixture_.Path("plain-file");
  // The temporary stream closes at the end of the statement, leaving an ordinary file where the
  // next export's path needs a folder.
  std::ofstream(notAFolder) << "x";
  EXPECT_NE(Export(list_->GetNthPresetRef(0), notAFolder / "page.pdf", true, {}), kSuccess) << "unwritable";
  EXPECT_NE(Export(list_->GetNthPresetRef(0), folder / "missing" / "page.pdf", true, {}), kSuccess);
  // Also fails if an export had created the "missing" subfolder on its way.
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no partial file";

  // Built by hand because Export always supplies a page list; this command gets a destination and
  // no pages. The error code then has to be cleared here as well.
  InterfacePtr<ICommand> noPages(CmdUtils::CreateCommand(kPDFExportCmdBoss));
  InterfacePtr<ISysFileData>(noPages, IID_ISYSFILEDATA)->Set(IDFile(folder / "none.pdf"));
  EXPECT_NE(CmdUtils::ProcessCommand(noPages), kSuccess);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The PDFs of a page within one PDFPageRecordings scope (one per preset, as a page check-in makes
// them) are byte for byte those exported one by one, the page walked once while the document stays
// as it was, and again after any change (hiding an item and showing it again).
TEST_F(PdfExport, ThePdfsOfAPageSharingItsDrawingAreThoseDrawnForEach) {
  const std::filesystem::path picture = fixture_.WriteRaster("advert.png", "PNG", 80, 40);
  ASSERT_NE(fixture_.Place(doc_.db, picture, doc_.builder.AddFrame(doc_.spread2, {200, 450, 360, 530}, 1)).uid,
            kInvalidUID);
  const UIDRef style = list_->GetNthPresetRef(0);
  const auto bytes = [&](const std::string& name) { return linkstest::ReadBytes(fixture_.Path(name)); };
  // Counts the journal's draw entries that begin with "view of spread"; rfind with position 0 can
  // match only at the start of the line.
  const auto walks = [&] {
    const std::vector<std::string> draws = fixture_.Texts("draw");
    return std::count_if(draws.begin(), draws.end(),
                         [](const std::string& line) { return line.rfind("view of spread", 0) == 0; });
  };
  ASSERT_EQ(Export(style, fixture_.Path("alone.pdf"), false, {}), kSuccess);
  // Exported with the same flag and hidden item as hidden.pdf below. The flag's options are
  // written into the PDF, so a different flag would break the byte comparison.
  ASSERT_EQ(Export(style, fixture_.Path("alone-hidden.pdf"), true, {hidden_}), kSuccess);
  // Drops the entries of the two exports above, so that the count covers just those made within
  // the scope.
  fixture_.ClearJournal();
  {
    const PDFPageRecordings recordings;
    for (const auto& [name, flag, hide] : std::vector<std::tuple<std::string, bool, std::vector<UID>>>{
             {"main.pdf", false, {}}, {"extra.pdf", false, {}}, {"hidden.pdf", true, {hidden_}}, {"after.pdf", false, {}}}) {
      ASSERT_EQ(Export(style, fixture_.Path(name), flag, hide), kSuccess) << name;
    }
  }
  // main.pdf takes the first walk and extra.pdf reuses it; the hide before hidden.pdf forces the
  // second, and the show after it forces the third, for after.pdf.
  EXPECT_EQ(walks(), 3) << "main and extra from one walk; hiding, then showing again, changed the document";
  // Two empty reads would compare equal, so the reference must have content first.
  ASSERT_FALSE(bytes("alone.pdf").empty());
  // Equality to the byte also means that the PDF may hold nothing that differs from one export to
  // the next, such as a creation time or its own file name.
  EXPECT_TRUE(bytes("main.pdf") == bytes("alone.pdf"));
  EXPECT_TRUE(bytes("extra.pdf") == bytes("alone.pdf"));
  EXPECT_TRUE(bytes("hidden.pdf") == bytes("alone-hidden.pdf"));
  EXPECT_TRUE(bytes("after.pdf") == bytes("alone.pdf"));
  const std::string hiddenText = RunTool("mutool draw -F txt -o - '" + fixture_.Path("hidden.pdf").string() + "'");
  EXPECT_EQ(hiddenText.find("Secret"), std::string::npos) << hiddenText;

  // Out of the scope, nothing is kept: each export walks the page.
  fixture_.ClearJournal();
  ASSERT_EQ(Export(style, fixture_.Path("later.pdf"), false, {}), kSuccess);
  ASSERT_EQ(Export(style, fixture_.Path("later-again.pdf"), false, {}), kSuccess);
  // Two exports of an unchanged page count two walks here, where main.pdf and extra.pdf shared
  // one.
  EXPECT_EQ(walks(), 2);
}

}  // namespace
}  // namespace pdfexporttest
