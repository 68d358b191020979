// What a view's drawing draws beside the draw events: the text adornments of the visible text
// frames, global and per attribute run, and the drawing rendered into the page PDF (PDF mode) and
// into a PNG of the view (screen mode).

#include "AdornmentTestPlugIn.h"
#include "UIServicesTestPlugIn.h"
#include "../text/TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/ISysFileData.h"
#include "host/drawing/DrawEvents.h"
#include "host/export/ExportIDs.h"
#include "host/export/IOutputPages.h"
#include "host/journal/Journal.h"
#include "host/objects/UtilsBoss.h"
#include "host/progress/ProgressSuppressor.h"
#include "host/swatches/ISwatchUtils.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/IComposedLineStrand.h"
#include "host/textattrs/ITextAttrValue.h"

#include <Magick++.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace uiservicestest {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using texttest::TextFixture;

constexpr uint32 kPointSize = 0x1B03;

// A 2-page spread (each page 612 x 792) following the master, with one text frame on the first
// page at (50, 100) 120 pt wide, in 10 pt Courier New without ligatures: a letter advances 6 pt, a
// line is 12 pt high, a line holds 20 letters. "abcdefghij meaningful uvwxy" makes two lines, [0, 18) ending in a
// hyphen and [18, 28); lines stand at the frame's place (x 50, tops 100 and 112).
// Tag node 3 on [2, 22), an insertion point 7 on [21, 22), tag node 0 on [22, 26).
class ViewDrawing : public ::testing::Test {
protected:
  // Loads both plug-ins before building the spread and its text, so their services are in place
  // when the content is made. The text is composed from fixed sizes, which makes the positions in
  // the tests below computable by hand.
  ViewDrawing() : text_(doc_) {
    EXPECT_TRUE(fixture_.Host().LoadPlugIn(ui_.Get()));
    EXPECT_TRUE(fixture_.Host().LoadPlugIn(adornments_.Get()));
    spread_ = doc_.AddSpread(2);
    pages_ = doc_.GetPagesOf(spread_);
    for (UID page : pages_) doc_.SetMaster(page, doc_.GetMasterSpreads().front());
    // The edges are left, top, right and bottom: 170 - 50 leaves the 120 points that hold 20
    // letters of 6.
    frame_ = text_.AddTextFrame(spread_, {50, 100, 170, 300});
    story_ = text_.StoryOf(frame_);
    text_.Insert(story_, 0, "abcdefghij meaningful uvwxy");
    // The inserted text has 27 characters; the story's own final character makes the 28 that the
    // two lines cover.
    text_.ApplyAttribute(story_, 0, 27, StyleBuilder::Attribute<ITextAttrRealNumber>(kPointSize, 10.0));
    StyleBuilder styles(doc_);
    text_.ApplyAttribute(story_, 0, 27, StyleBuilder::Attribute<ITextAttrUID>(0x1B2B, styles.FontFamily("Courier New")));
    text_.ApplyAttribute(story_, 0, 27, StyleBuilder::Attribute<ITextAttrBoolean>(0x1B08, kFalse));
    // The arguments are start and length, so 2 and 20 cover [2, 22). That overlaps the insertion
    // point attribute at 21, which gives one run with two adornments.
    text_.ApplyAttribute(story_, 2, 20, TextFixture::Tag("a", 3));
    text_.ApplyAttribute(story_, 21, 1, TextFixture::Tag("", 7, texttest::kInsPointAttrBoss));
    text_.ApplyAttribute(story_, 22, 4, TextFixture::Tag("b", 0));
    // Leaves the tests a journal without the entries from building the document.
    fixture_.Host().GetJournal().Clear();
  }
  // Runs before any member is destroyed, so the host shuts down while the document and both
  // plug-ins still exist.
  ~ViewDrawing() override { fixture_.Host()->ShutDown(); }

  // Clears first, so the result holds the adornment calls of this one drawing. The entries stay in
  // the journal afterwards and can be read again.
  std::vector<std::string> Adornments(DrawMode mode) {
    fixture_.Host().GetJournal().Clear();
    DrawView(doc_.GetDocument(), spread_, mode);
    return fixture_.Texts("toy-adornment");
  }

  UIServicesTestPlugIn ui_;
  AdornmentTestPlugIn adornments_;
  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
  UID spread_ = kInvalidUID, frame_ = kInvalidUID, story_ = kInvalidUID;
  std::vector<UID> pages_;
};

// Positions follow from 6 points a letter: the run at 2 starts at 50 + 2 * 6 = 62 and the one at
// 21 at 50 + 3 * 6 = 68. Widths are 19 * 6 = 114 and, without the final character, 9 * 6 = 54. The
// tag on [2, 22) is split at the line break and again where the marker begins, into 16 + 3 + 1
// characters.
TEST_F(ViewDrawing, EachLineGetsTheGlobalAdornmentThenItsAdornedRuns) {
  // Line 0 ends in a hyphen ("meaning-", 19 glyphs: the dictionary breaks "mean-ing-ful"); line 1
  // in the story's final character (glyph -1), which the shading's width leaves out.
  EXPECT_THAT(Adornments(DrawMode::kScreen),
              ElementsAreArray({"global 0 18 x 50 seg 100 112 12 width 114 flags 0x0",
                                "tag line 0 run 2 16 x 62 seg 100 112 flags 0x0",
                                "global 18 10 x 50 seg 112 124 12 width 54 flags 0x0",
                                "tag line 1 run 18 3 x 50 seg 112 124 flags 0x0",
                                "marker line 1 run 21 1 x 68 seg 112 124 flags 0x0",
                                "tag line 1 run 21 1 x 68 seg 112 124 flags 0x0"}))
      << "node id 0 gets no tag adornment; the marker (lower priority value) goes first on its run";

  // The global adornment gets the composed lines themselves.
  InterfacePtr<IComposedLineStrand> strand(UIDRef(doc_.GetDataBase(), story_), IID_ICOMPOSEDLINESTRAND);
  // Fatal, because the loop below queries both lines and would otherwise use one that is not
  // there.
  ASSERT_EQ(strand->GetLineCount(), 2);
  for (int32 n = 0; n < 2; ++n) {
    InterfacePtr<IComposedLine> line(strand->QueryLine(n));
    // Looks in the notes left by the drawing above for one whose start and length are those of the
    // composed line.
    EXPECT_THAT(fixture_.Texts("toy-adornment"),
                ::testing::Contains(::testing::StartsWith("global " + std::to_string(line->GetTextIndex()) + " " +
                                                          std::to_string(line->GetCharCount()) + " x 50 ")));
  }
}

struct ModeCase {
  DrawMode mode;
  const char* flags;
};

class ViewDrawingModes : public ViewDrawing, public ::testing::WithParamInterface<ModeCase> {};

// Print and PDF must give the same six calls as the screen and differ only in the flags at the end
// of each.
TEST_P(ViewDrawingModes, PrintAndPDFCarryTheNoScreenFlags) {
  const std::vector<std::string> calls = Adornments(GetParam().mode);
  // Without the count, an empty list would pass the loop below unnoticed.
  ASSERT_EQ(calls.size(), 6u);
  for (const std::string& call : calls) EXPECT_TRUE(call.ends_with(std::string("flags ") + GetParam().flags)) << call;
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewDrawingModes,
                         ::testing::Values(ModeCase{DrawMode::kScreen, "0x0"}, ModeCase{DrawMode::kPrint, "0x1200"},
                                           ModeCase{DrawMode::kPDF, "0x1200"}));

TEST_F(ViewDrawing, OnlyFramesTheHostDrawsAreAdorned) {
  // Activity is kept per inner text frame, not for the graphic frame that holds it and that the
  // hide command below takes.
  const UID inner = text_.TextFrameOf(frame_);
  InactiveFrames().insert(inner);
  EXPECT_THAT(Adornments(DrawMode::kScreen),
              ElementsAreArray({"tag line 0 run 2 16 x 62 seg 100 112 flags 0x0",
                                "tag line 1 run 18 3 x 50 seg 112 124 flags 0x0",
                                "marker line 1 run 21 1 x 68 seg 112 124 flags 0x0",
                                "tag line 1 run 21 1 x 68 seg 112 124 flags 0x0"}))
      << "a global adornment not active for the frame is not asked to draw; attribute ones are";
  // The set outlives this step, so it is emptied to keep the next checks from being explained by
  // it.
  InactiveFrames().clear();

  // The toy draw handler now answers true at this message, and the host then leaves the frame and
  // its adornments undrawn.
  DrawBehaviour().answerTrueAt = 10519;
  EXPECT_THAT(Adornments(DrawMode::kScreen), IsEmpty()) << "a handler drew the frame itself";
  // Set back before hiding, so the empty result at the end can come only from the hidden frame.
  DrawBehaviour().answerTrueAt = 0;

  InterfacePtr<ISwatchUtils> utils(UtilsBoss::QueryUtils<ISwatchUtils>());
  ASSERT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(utils->CreateHideCommand(UIDList(UIDRef(doc_.GetDataBase(), frame_))))),
            kSuccess);
  EXPECT_THAT(Adornments(DrawMode::kScreen), IsEmpty()) << "hidden";
}

// Pixels of a PNG file, as 8-bit RGB.
struct Png {
  // The image is built in the initializer list, so the library start-up has to happen inside Load,
  // ahead of the first Image.
  explicit Png(const std::string& file) : image(Load(file)) {}
  static Magick::Image Load(const std::string& file) {
    Magick::InitializeMagick(nullptr);
    return Magick::Image(file);
  }
  std::array<int, 3> At(int x, int y) {
    const Magick::ColorRGB c = image.pixelColor(x, y);
    // Channels run from 0 to 1; adding 0.5 before the cut to int rounds to the nearest value, so
    // 0.5 becomes 128 rather than 127.
    return {int(c.red() * 255 + 0.5), int(c.green() * 255 + 0.5), int(c.blue() * 255 + 0.5)};
  }
  Magick::Image image;
};

using Rgb = std::array<int, 3>;
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

TEST_F(ViewDrawing, TheScreenPNGShowsThePageFramesAndTheAdornments) {
  // HS_VIEW_PNG names where to keep the picture; else it goes to the test's folder.
  const char* keep = std::getenv("HS_VIEW_PNG");
  // A variable that is set but empty counts as not set.
  const std::string file = keep && *keep ? std::string(keep) : fixture_.File("view.png").GetPath().string();
  std::string error;
  ASSERT_TRUE(DrawViewToPng(doc_.GetDocument(), spread_, file, error)) << error;
  Png png(file);
  // Two pages of 612 make 1224 pixels, one for each point, so the coordinates below can be read as
  // points on the spread.
  EXPECT_EQ(png.image.columns(), 1224u);
  EXPECT_EQ(png.image.rows(), 792u);
  // Column 4 lies within the stroke, which covers 0 to 5; on page 2 the same spot is 612 + 4 =
  // 616.
  EXPECT_EQ(png.At(4, 400), kRed) << "page 1's frame, 5 wide, inset 2.5";
  EXPECT_EQ(png.At(616, 400), kRed) << "page 2's frame";
  EXPECT_EQ(png.At(300, 600), kWhite);
  EXPECT_EQ(png.At(63, 102), kRed) << "the tag run's bar on line 0, at x 62";
  EXPECT_EQ(png.At(69, 120), kRed) << "the marker's stroked bar on line 1, at x 68";
  int redInLetter = 0;
  for (int x = 71; x < 83; ++x) {
    for (int y = 113; y < 123; ++y) {
      const Rgb c = png.At(x, y);
      // Antialiasing makes the exact pixels of a letter uncertain, so the loop counts clearly red
      // ones in a 12 by 10 box instead of testing a single point.
      redInLetter += c[0] > 200 && c[1] < 120 && c[2] < 120;
    }
  }
  EXPECT_GT(redInLetter, 5) << "the marker's letter";
  // The point lies inside the shading, which runs from x 50 to 104 and y 112 to 124. Blue laid
  // thinly over white keeps the blue channel at 255 and lowers red and green equally.
  const Rgb shade = png.At(98, 122);
  EXPECT_TRUE(shade[2] == 255 && shade[0] < 230 && shade[0] == shade[1]) << "line 1's shading, translucent blue";
}

class ViewDrawingPdf : public ViewDrawing, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewDrawingPdf, TheHandlersDrawingReachesThePagePDFOnlyWhenItDrawsInPDFMode) {
  // PDF drawing has non-zero flags, so without everyMode the handler is still called but draws no
  // frame.
  DrawBehaviour().everyMode = GetParam();
  const std::filesystem::path pdf = fixture_.File("page1.pdf").GetPath();
  {
    // The inner block ends the suppressor as soon as the export is done.
    ProgressSuppressor quiet;
    InterfacePtr<ICommand> exportCmd(CmdUtils::CreateCommand(kPDFExportCmdBoss));
    InterfacePtr<ISysFileData>(exportCmd, IID_ISYSFILEDATA)->Set(IDFile(pdf));
    // Exports the first page only, so page 1 of the PDF is the left page and the same coordinates
    // apply.
    InterfacePtr<IOutputPages>(exportCmd, IID_IOUTPUTPAGES)->Initialize(UIDList(UIDRef(doc_.GetDataBase(), pages_[0])), kFalse);
    ASSERT_EQ(CmdUtils::ProcessCommand(exportCmd), kSuccess);
  }
  const std::string png = fixture_.File("page1.png").GetPath().string();
  // Needs mutool on the path. At 72 dots per inch a pixel is one point; a non-zero exit stops the
  // test before a missing picture is read.
  ASSERT_EQ(std::system(("mutool draw -q -r 72 -o '" + png + "' '" + pdf.string() + "' 1 2>/dev/null").c_str()), 0);
  Png page(png);
  // This point is the only one expected to change with the parameter; the next one lies inside the
  // frame and stays white both times.
  EXPECT_EQ(page.At(4, 400), GetParam() ? kRed : kWhite);
  EXPECT_EQ(page.At(300, 600), kWhite);
  // The view is drawn in PDF mode in both cases, so a white edge means the handler held back, not
  // that the drawing was skipped.
  EXPECT_TRUE(fixture_.Host().GetJournal().Contains("draw", "view of spread " + ToHex(spread_) + " (PDF)"));
}

INSTANTIATE_TEST_SUITE_P(Modes, ViewDrawingPdf, ::testing::Bool());

}  // namespace
}  // namespace uiservicestest
