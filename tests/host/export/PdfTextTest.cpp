// Text and pages as printed: the words of a page PDF stand where composition put them (read back by
// poppler's pdftotext), lines break where the face's own metrics say, every font is embedded as a
// subset (pdffonts), and master items (a band and a folio) show on each page's screen drawing and
// PDF.

#include "CommandOutput.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/documents/DocumentConstants.h"
#include "host/export/detail/RenderOutput.h"
#include "host/fonts/detail/FontFace.h"
#include "host/fonts/detail/FontSource.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/IFillData.h"
#include "host/tables/GridAddress.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/IFrameList.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/detail/Composer.h"
#include "host/textattrs/ITextAttrValue.h"

#include <hb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

namespace pdftexttest {
namespace {

using namespace hs;

constexpr uint32 kColour = 0x1B01;
constexpr uint32 kFontStyle = 0x1B02;
constexpr uint32 kPointSize = 0x1B03;
constexpr uint32 kHyphenate = 0x1B1F;
constexpr uint32 kFontFamily = 0x1B2B;

std::string RunTool(const std::string& command) { return CommandOutput(command + " 2>&1"); }

// A word as pdftotext -bbox reads it.
struct Word {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

std::vector<Word> WordsOf(const std::filesystem::path& pdf) {
  const std::string html = RunTool("pdftotext -bbox '" + pdf.string() + "' -");
  static const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<Word> words;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
    words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  }
  return words;
}

class PdfText : public ::testing::Test {
protected:
  PdfText() : text_(doc_), styles_(doc_), db_(doc_.GetDataBase()), spread_(doc_.GetSpreads().at(0)) {
    char pattern[] = "/tmp/zel-pdftext-XXXXXX";
    folder_ = ::mkdtemp(pattern) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
  }
  ~PdfText() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  template <class I>
  void Apply(UID story, int32 start, int32 length, uint32 attribute, const typename I::ValueType& value) {
    text_.ApplyAttribute(story, start, length, StyleBuilder::Attribute<I>(attribute, value).get());
  }
  void Family(UID story, int32 start, int32 length, const std::string& family, const std::string& style) {
    Apply<ITextAttrUID>(story, start, length, kFontFamily, styles_.FontFamily(family));
    Apply<ITextAttrFontStyle>(story, start, length, kFontStyle, PMString(style));
  }
  const text::Composition& CompositionOf(UID story) {
    InterfacePtr<IFrameList> frames(UIDRef(db_, story), IID_IFRAMELIST);
    return frames->GetComposition();
  }
  // The page's PDF, one page the page's size.
  std::filesystem::path PagePdf(UID page, const std::string& name) {
    const std::filesystem::path file = folder_ / name;
    std::string error;
    const exporting::Scene scene{db_, layout::SpreadOf(db_, page), kInvalidUID, layout::BoundsInSpread(db_, page)};
    EXPECT_TRUE(exporting::WritePdf(file, {scene}, {}, error)) << error;
    return file;
  }

  TestHost host_;
  DocBuilder doc_;
  TextBuilder text_;
  StyleBuilder styles_;
  IDataBase* db_;
  UID spread_;
  std::filesystem::path folder_;
};

TEST_F(PdfText, EachWordStartsWhereCompositionPutItAndRunsMeetAtTheFontsSpace) {
  // Runs of several faces, sizes and colours on one line: "red" red, "BIG" 18 pt Arial Bold,
  // "blue" 10 pt Arial in blue, the rest 12 pt Times New Roman in black.
  const std::string content = "Plain red words BIG and blue text AVAW office";
  const UID story = text_.AddStory(content);
  const UID frame = text_.AddTextFrame(spread_, {72, 100, 540, 200}, story);
  const UID red = doc_.AddSwatch("Red", kColorSpaceRGB, {1, 0, 0});
  const UID blue = doc_.AddSwatch("Blue", kColorSpaceRGB, {0, 0, 1});
  Apply<ITextAttrUID>(story, 6, 3, kColour, red);
  Family(story, 16, 3, "Arial", "Bold");
  Apply<ITextAttrRealNumber>(story, 16, 3, kPointSize, 18.0);
  Family(story, 24, 4, "Arial", "Regular");
  Apply<ITextAttrRealNumber>(story, 24, 4, kPointSize, 10.0);
  Apply<ITextAttrUID>(story, 24, 4, kColour, blue);

  const text::Composition& composition = CompositionOf(story);
  ASSERT_EQ(composition.lines.size(), 1u);
  const text::ComposedLine& line = composition.lines[0];
  const UID page = doc_.GetPages().at(0);
  const PMRect area = layout::BoundsInSpread(db_, page);
  const PMMatrix toSpread = layout::InnerToSpread(db_, frame);
  const std::vector<Word> words = WordsOf(PagePdf(page, "runs.pdf"));
  std::vector<std::string> texts;
  for (const Word& word : words) texts.push_back(word.text);
  ASSERT_EQ(texts, (std::vector<std::string>{"Plain", "red", "words", "BIG", "and", "blue", "text", "AVAW", "office"}));

  const std::shared_ptr<const fonts::FontFace> times = fonts::FontSource::Shared().FaceFor("Times New Roman", "Regular");
  const std::shared_ptr<const fonts::FontFace> arial = fonts::FontSource::Shared().FaceFor("Arial", "Regular");
  int32 start = 0;
  for (size_t w = 0; w < words.size(); ++w) {
    start = int32(content.find(words[w].text, size_t(start)));
    const PMPoint composed = toSpread.Transform(PMPoint{line.charX[size_t(start)], line.baseline});
    EXPECT_NEAR(words[w].xMin, composed.x - area.left, 0.25) << words[w].text;
    if (w > 0) {
      // The space before the word is set in the face and size of the run it belongs to.
      const char16_t space[] = u" ";
      const double expected = (start - 1 >= 24 && start - 1 < 28 ? arial->Measure(space) * 10 : times->Measure(space) * 12);
      EXPECT_NEAR(words[w].xMin - words[w - 1].xMax, expected, 0.25) << "the space before " << words[w].text;
    }
    start += int32(words[w].text.size());
  }
}

TEST_F(PdfText, TypingThatGrowsACellsRowMovesTheTextAfterTheTableDown) {
  // "Before", a table of one row of two 100 pt columns, then "Text after" and "the end".
  const UID story = text_.AddStory("Before\r\rText after\rthe end");
  text_.AddTextFrame(spread_, {72, 72, 400, 600}, story);
  const UID table = text_.AddTable(story, 7, 1, 2);
  ASSERT_NE(table, kInvalidUID);
  text_.SetCellText(table, GridAddress{0, 0}, "short");
  const PMReal before = CompositionOf(story).lines.at(2).top;
  // Typed into the cell as the keys type (a text command): the cell's text runs to three lines.
  InterfacePtr<ITableCellThreads> threads(UIDRef(db_, table), IID_ITABLECELLTHREADS);
  InterfacePtr<ITableModel> model(UIDRef(db_, table), IID_ITABLEMODEL);
  int32 cell = 0;
  ASSERT_TRUE(threads->GetCellTextRange(model->GetGridID(GridAddress{0, 0}), &cell, nullptr));
  InterfacePtr<ITextModelCmds> commands(text_.Model(story), IID_ITEXTMODELCMDS);
  InterfacePtr<ICommand> typing(
      commands->InsertCmd(cell + 5, std::make_shared<WideString>(PMString(" words grow this cell to three lines").GetWString())));
  ASSERT_EQ(CmdUtils::ProcessCommand(typing), kSuccess);

  // The composition kept and mended after the edit is the one composed afresh.
  const text::Composition& kept = CompositionOf(story);
  const text::Composition fresh = text::ComposeStory(db_, story);
  ASSERT_EQ(kept.lines.size(), fresh.lines.size());
  for (size_t l = 0; l < kept.lines.size(); ++l) {
    EXPECT_EQ(kept.lines[l].top, fresh.lines[l].top) << "line " << l;
    EXPECT_EQ(kept.lines[l].tableRows, fresh.lines[l].tableRows) << "line " << l;
  }
  EXPECT_GT(kept.lines.at(2).top, before + 20) << "the row grew by two lines";

  // In the page PDF, "Text after" stands below the cell's last words.
  const std::vector<Word> words = WordsOf(PagePdf(doc_.GetPages().at(0), "cell.pdf"));
  double cellBottom = 0, textTop = -1;
  for (const Word& word : words) {
    if (word.text == "Text") textTop = word.yMin;
    else if (word.text != "Before" && word.text != "after" && word.text != "the" && word.text != "end")
      cellBottom = std::max(cellBottom, word.yMax);
  }
  ASSERT_GT(textTop, 0);
  EXPECT_GT(cellBottom, 100) << "the cell's third line";
  EXPECT_GE(textTop, cellBottom) << "\"Text after\" is not drawn over the table";
}

// The greedy breaks of a paragraph measured word by word with HarfBuzz on the face's file, as a
// test would set it by hand: a line takes words while the text of the line (without the space at
// its end) is no wider than the column.
std::vector<int32> HarfBuzzBreaks(const fonts::FontFace& face, const std::u16string& text, double size, double width) {
  hb_blob_t* blob = hb_blob_create_from_file(face.File().c_str());
  hb_face_t* hbFace = hb_face_create(blob, unsigned(face.Index()));
  hb_font_t* font = hb_font_create(hbFace);
  const double upem = hb_face_get_upem(hbFace);
  const auto measure = [&](const std::u16string& part) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(part.data()), int(part.size()), 0, int(part.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    double advance = 0;
    for (unsigned i = 0; i < count; ++i) advance += positions[i].x_advance;
    hb_buffer_destroy(buffer);
    return advance / upem * size;
  };
  std::vector<int32> starts{0};
  size_t lineStart = 0;
  size_t lastBreak = 0;  // after the last space that fits
  for (size_t space = text.find(u' '); ; space = text.find(u' ', space + 1)) {
    const size_t wordEnd = space == std::u16string::npos ? text.size() : space;
    if (measure(text.substr(lineStart, wordEnd - lineStart)) > width && lastBreak > lineStart) {
      lineStart = lastBreak;
      starts.push_back(int32(lineStart));
    }
    if (space == std::u16string::npos) break;
    lastBreak = space + 1;
  }
  hb_font_destroy(font);
  hb_face_destroy(hbFace);
  hb_blob_destroy(blob);
  return starts;
}

TEST_F(PdfText, AParagraphBreaksWhereTheFacesOwnMetricsSay) {
  const std::string content =
      "The record of the maritime museum shows the harbour as it was before the war, with its cranes, "
      "warehouses and the long quay where the ferries waited for the morning tide and the fishermen "
      "mended their nets beside the old customs house.";
  struct Case {
    const char* family;
    const char* style;
    double width;
  };
  for (const Case& c : {Case{"Times New Roman", "Regular", 150}, Case{"Arial", "Regular", 173}, Case{"Arial", "Bold", 211}}) {
    SCOPED_TRACE(std::string(c.family) + " " + c.style);
    const UID story = text_.AddStory(content);
    text_.AddTextFrame(spread_, {72, 100, 72 + c.width, 700}, story);
    Family(story, 0, int32(content.size()), c.family, c.style);
    Apply<ITextAttrHyphenMode>(story, 0, int32(content.size()), kHyphenate, 0);
    std::vector<int32> starts;
    for (const text::ComposedLine& line : CompositionOf(story).lines) starts.push_back(line.start);
    const std::shared_ptr<const fonts::FontFace> face = fonts::FontSource::Shared().FaceFor(c.family, c.style);
    EXPECT_EQ(starts, HarfBuzzBreaks(*face, PMString(content).GetUTF16(), 12, c.width));
    EXPECT_GT(starts.size(), 4u);
  }
}

TEST_F(PdfText, EveryFontOfAPagePdfIsEmbeddedAsASubset) {
  const UID story = text_.AddStory("Roman, Sans Bold and Mono");
  text_.AddTextFrame(spread_, {72, 100, 540, 200}, story);
  Family(story, 7, 9, "Arial", "Bold");
  Family(story, 21, 4, "Courier New", "Regular");
  const std::filesystem::path pdf = PagePdf(doc_.GetPages().at(0), "fonts.pdf");
  const std::string listing = RunTool("pdffonts '" + pdf.string() + "'");
  // name, type, encoding, emb, sub, uni per line after the two header lines.
  static const std::regex row(R"re(([A-Z]{6})\+(\S+)\s+.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+)re");
  std::vector<std::string> fonts;
  for (auto it = std::sregex_iterator(listing.begin(), listing.end(), row); it != std::sregex_iterator(); ++it) {
    fonts.push_back((*it)[2]);
    EXPECT_EQ((*it)[3], "yes") << "embedded: " << listing;
    EXPECT_EQ((*it)[4], "yes") << "subset: " << listing;
    EXPECT_EQ((*it)[5], "yes") << "with a character map: " << listing;
  }
  std::sort(fonts.begin(), fonts.end());
  EXPECT_EQ(fonts, (std::vector<std::string>{"NimbusMonoPS-Regular", "NimbusRoman-Regular", "NimbusSans-Bold"})) << listing;
  EXPECT_EQ(RunTool("pdftotext '" + pdf.string() + "' -"), "Roman, Sans Bold and Mono\n\n\f");
  EXPECT_LT(std::filesystem::file_size(pdf), 40000u) << "three subsets, not three whole fonts";
}

// 8-bit RGB pixels of a drawing, one point a pixel.
struct Pixels {
  exporting::RgbPixels rgb;
  std::array<int, 3> At(int x, int y) const {
    const uchar* p = rgb.bytes.data() + size_t(y) * size_t(rgb.rowBytes) + size_t(x) * 3;
    return {p[0], p[1], p[2]};
  }
};

// A binary PPM (P6, 8-bit) as RGB pixels.
bool ReadPpm(const std::filesystem::path& file, exporting::RgbPixels& pixels) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int max = 0;
  if (!(in >> magic >> pixels.width >> pixels.height >> max) || magic != "P6" || max != 255) return false;
  in.get();
  pixels.rowBytes = pixels.width * 3;
  pixels.bytes.resize(size_t(pixels.rowBytes) * size_t(pixels.height));
  return bool(in.read(reinterpret_cast<char*>(pixels.bytes.data()), std::streamsize(pixels.bytes.size())));
}

TEST_F(PdfText, MasterItemsShowBeneathEachPagesOwnWithThePagesFolio) {
  // Three pages following a master of one page: a blue band across its top, a folio "Page <n>"
  // at its foot; page 2 has a frame of its own over the band.
  doc_.AddSpread(1);
  doc_.AddSpread(1);
  const std::vector<UID> pages = doc_.GetPages();
  ASSERT_EQ(pages.size(), 3u);
  const UID master = doc_.GetMasterSpreads().front();
  const UID blue = doc_.AddSwatch("Band", kColorSpaceRGB, {0, 0, 1});
  for (UID masterPage : layout::PagesOf(db_, master)) {
    const PMRect corner = layout::BoundsInSpread(db_, masterPage);
    const UID band = doc_.AddFrame(master, {corner.left, corner.top, corner.right, corner.top + 40});
    InterfacePtr<IFillData>(UIDRef(db_, band), IID_IFILLDATA)->SetFillSwatch(blue);
    text_.AddTextFrame(master, {corner.left + 72, corner.bottom - 60, corner.left + 300, corner.bottom - 30},
                       text_.AddStory(std::string("Page ") + "\x18"));
  }
  const PMRect second = layout::BoundsInSpread(db_, pages[1]);
  const UID own = doc_.AddFrame(layout::SpreadOf(db_, pages[1]), {second.left + 100, second.top + 10, second.left + 200, second.top + 30});
  InterfacePtr<IFillData>(UIDRef(db_, own), IID_IFILLDATA)->SetFillSwatch(doc_.AddSwatch("Own", kColorSpaceRGB, {1, 0, 0}));

  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::filesystem::path pdf = PagePdf(pages[p], "page" + std::to_string(p + 1) + ".pdf");
    EXPECT_EQ(RunTool("pdftotext '" + pdf.string() + "' -"), "Page " + std::to_string(p + 1) + "\n\n\f");
    // The PDF drawn by mutool, the page as a snapshot and as the view draws it on screen.
    const std::filesystem::path ppm = folder_ / ("page" + std::to_string(p + 1) + ".ppm");
    RunTool("mutool draw -r 72 -o '" + ppm.string() + "' '" + pdf.string() + "'");
    const PMRect area = layout::BoundsInSpread(db_, pages[p]);
    for (int how = 0; how < 3; ++how) {
      Pixels pixels;
      if (how == 0) {
        ASSERT_TRUE(ReadPpm(ppm, pixels.rgb));
      } else {
        exporting::Scene scene{db_, layout::SpreadOf(db_, pages[p]), kInvalidUID, area};
        if (how == 2) scene.drawEvents = DrawMode::kScreen;
        std::string error;
        ASSERT_TRUE(exporting::RenderPixels(scene, 1, 1, 72, pixels.rgb, error)) << error;
      }
      SCOPED_TRACE(how == 0 ? "PDF" : how == 1 ? "snapshot" : "screen");
      EXPECT_EQ(pixels.At(20, 20), (std::array<int, 3>{0, 0, 255})) << "the band";
      EXPECT_EQ(pixels.At(150, 20), (std::array<int, 3>{p == 1 ? 255 : 0, 0, p == 1 ? 0 : 255}))
          << "the page's own frame over the band";
      EXPECT_EQ(pixels.At(20, 100), (std::array<int, 3>{255, 255, 255}));
    }
  }
}

}  // namespace
}  // namespace pdftexttest
