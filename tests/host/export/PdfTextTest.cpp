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
#include "host/layout/ISectionList.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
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
#include "host/text/ILanguage.h"
#include "host/text/ILanguageList.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/Composer.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/TabStop.h"

#include <hb.h>
#include <hyphen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <thread>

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

// The advance of the text shaped by HarfBuzz alone on a font file, at the size.
class HarfBuzzMeasure {
public:
  HarfBuzzMeasure(const std::string& file, unsigned index) {
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    face_ = hb_face_create(blob, index);
    hb_blob_destroy(blob);
    font_ = hb_font_create(face_);
    upem_ = hb_face_get_upem(face_);
  }
  explicit HarfBuzzMeasure(const fonts::FontFace& face) : HarfBuzzMeasure(face.File(), unsigned(face.Index())) {}
  ~HarfBuzzMeasure() {
    hb_font_destroy(font_);
    hb_face_destroy(face_);
  }
  HarfBuzzMeasure(const HarfBuzzMeasure&) = delete;
  HarfBuzzMeasure& operator=(const HarfBuzzMeasure&) = delete;

  double operator()(const std::u16string& part, double size) const {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(part.data()), int(part.size()), 0, int(part.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font_, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    double advance = 0;
    for (unsigned i = 0; i < count; ++i) advance += positions[i].x_advance;
    hb_buffer_destroy(buffer);
    return advance / upem_ * size;
  }
  double operator()(const std::string& part, double size) const { return (*this)(PMString(part).GetUTF16(), size); }

private:
  hb_face_t* face_ = nullptr;
  hb_font_t* font_ = nullptr;
  double upem_ = 1000;
};

// The greedy breaks of a paragraph measured word by word with HarfBuzz on the face's file, as a
// test would set it by hand: a line takes words while the text of the line (without the space at
// its end) is no wider than the column.
std::vector<int32> HarfBuzzBreaks(const fonts::FontFace& face, const std::u16string& text, double size, double width) {
  const HarfBuzzMeasure harfBuzz(face);
  const auto measure = [&](const std::u16string& part) { return harfBuzz(part, size); };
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

// Paragraph settings as a typesetter sets them: indents (left, right, first line), space before
// and after, and tab stops of each alignment, read back from the page PDF by pdftotext and
// measured with HarfBuzz on the face's file.
TEST_F(PdfText, IndentsSpacesAndTabStopsPlaceTheWordsOfThePagePdf) {
  const std::string first = "Indented words of a paragraph that runs on to a second line with more words after them";
  const std::string content = first + "\rSecond\ra\tleft\tright\tmid\t12.50";
  const UID story = text_.AddStory(content);
  const PMRect frame{72, 100, 372, 500};
  text_.AddTextFrame(spread_, frame, story);
  const auto paragraph = [&](int32 start, const InterfacePtr<IPMUnknown>& value) {
    text_.ApplyAttribute(story, start, 1, value.get(), kParaAttrStrandBoss);
  };
  const int32 second = int32(first.size()) + 1, third = second + 7;
  paragraph(0, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B16, 10.0));       // left indent
  paragraph(0, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B18, 24.0));       // first-line indent
  paragraph(0, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B17, 30.0));       // right indent
  paragraph(0, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B27, 6.0));        // space after
  paragraph(second, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B26, 18.0));  // space before
  TabStopTable tabs;
  for (const auto& [position, alignment] : {std::pair<PMReal, int32>{100, TabStop::kTabAlignLeft},
                                            {200, TabStop::kTabAlignRight},
                                            {240, TabStop::kTabAlignCenter},
                                            {280, TabStop::kTabAlignChar}}) {
    TabStop tab;
    tab.SetPosition(position);
    tab.SetAlignment(alignment);
    tab.SetAlignToChar(u'.');
    tabs.Insert(tab);
  }
  paragraph(third, StyleBuilder::Attribute<ITextAttrTabs>(0x1B29, tabs));

  const std::vector<Word> words = WordsOf(PagePdf(doc_.GetPages().at(0), "paragraphs.pdf"));
  const auto find = [&](const std::string& text) {
    for (const Word& word : words) {
      if (word.text == text) return word;
    }
    ADD_FAILURE() << "no word " << text;
    return Word{};
  };
  const std::shared_ptr<const fonts::FontFace> times = fonts::FontSource::Shared().FaceFor("Times New Roman", "Regular");
  const HarfBuzzMeasure measure(*times);
  const double left = frame.left, right = frame.right;
  // The first line from the left and first-line indents, the second from the left indent; no
  // word reaches into the right indent, and the first word of the second line would have.
  const std::vector<text::ComposedLine>& lines = CompositionOf(story).lines;
  ASSERT_EQ(lines.size(), 4u);
  const std::string secondLine = first.substr(size_t(lines[1].start));
  const std::string opening = secondLine.substr(0, secondLine.find(' '));
  const Word indented = find("Indented"), wrapped = find(opening);
  EXPECT_NEAR(indented.xMin, left + 34, 0.05);
  EXPECT_NEAR(wrapped.xMin, left + 10, 0.05);
  double firstLineEnd = 0;
  for (const Word& word : words) {
    if (std::abs(word.yMin - indented.yMin) < 0.01) firstLineEnd = std::max(firstLineEnd, word.xMax);
  }
  EXPECT_LE(firstLineEnd, right - 30 + 0.05);
  EXPECT_GT(firstLineEnd + measure(" " + opening, 12), right - 30) << opening << " did not fit the first line";
  // Between the paragraphs: the leading, the first's space after and the second's space before.
  EXPECT_NEAR(find("Second").yMin - wrapped.yMin, 14.4 + 6 + 18, 0.05);
  // The tab stops, from the column's edge: left, right, centred and on the decimal point.
  EXPECT_NEAR(find("left").xMin, left + 100, 0.05);
  EXPECT_NEAR(find("right").xMax, left + 200, 0.05);
  EXPECT_NEAR((find("mid").xMin + find("mid").xMax) / 2, left + 240, 0.05);
  EXPECT_NEAR(find("12.50").xMin + measure(std::string("12"), 12), left + 280, 0.05);
}

// The places the hyphenation dictionary itself gives for a word (lower case), read with libhyphen
// from Debian's pattern file: the number of characters before each.
std::vector<int32> DictionaryPoints(const std::string& file, const std::u32string& word) {
  HyphenDict* dictionary = hnj_hyphen_load((std::string("/usr/share/hyphen/") + file).c_str());
  EXPECT_TRUE(dictionary) << file;
  if (!dictionary) return {};
  std::string bytes;
  std::vector<int32> characterOf;
  for (size_t i = 0; i < word.size(); ++i) {
    const char32_t c = word[i];
    std::string encoded;
    if (!dictionary->utf8) encoded += char(c);
    else if (c < 0x80) encoded += char(c);
    else encoded += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    for (char b : encoded) bytes += b, characterOf.push_back(int32(i));
  }
  std::vector<char> hyphens(bytes.size() + 5);
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  hnj_hyphen_hyphenate2(dictionary, bytes.c_str(), int(bytes.size()), hyphens.data(), nullptr, &rep, &pos, &cut);
  std::vector<int32> points;
  for (size_t b = 0; b + 1 < bytes.size(); ++b) {
    if ((hyphens[b] & 1) && characterOf[b + 1] != characterOf[b]) points.push_back(characterOf[b + 1]);
  }
  hnj_hyphen_free(dictionary);
  return points;
}

// Hyphenation by the pattern dictionary of the text's language, under the paragraph's settings:
// 10 pt Courier New (6 pt a letter) in a 120 pt column, the word at the end of the first line.
TEST_F(PdfText, WordsAreHyphenatedWhereTheirLanguagesDictionarySays) {
  struct Case {
    const char* name;
    std::string before;  // the words before, on the first line
    std::u32string word;
    const char* language;  // the document's language, or none (English: USA)
    const char* file;
    int16 minWord = 5, afterFirst = 2, beforeLast = 2;
    bool capitalized = true;
    PMReal zone = 36;
  };
  const Case cases[] = {
      {"English", "aaaa bbbbb ", U"documentation", nullptr, "hyph_en_US.dic"},
      {"Spanish", "aaaa bbbbb ", U"contenedores", "Spanish", "hyph_es_ES.dic"},
      {"French", "aaaa bbbbb ", U"d\u00e9veloppement", "French", "hyph_fr.dic"},
      {"ShorterThanTheMinimumWord", "aaaa bbbbb ", U"documentation", nullptr, "hyph_en_US.dic", 14},
      {"SevenLettersAfterTheHyphen", "aaaa bbbbb ", U"documentation", nullptr, "hyph_en_US.dic", 5, 2, 7},
      {"CapitalizedWordsNot", "aaaa bbbbb ", U"Documentation", nullptr, "hyph_en_US.dic", 5, 2, 2, false},
      {"OutsideTheZone", "aaaa bbbb cccc ", U"documentation", nullptr, "hyph_en_US.dic"},
      {"InsideAWiderZone", "aaaa bbbb cccc ", U"documentation", nullptr, "hyph_en_US.dic", 5, 2, 2, true, 40},
  };
  InterfacePtr<ILanguageList> application(host_->GetWorkspaceRef(), IID_ILANGUAGELIST);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string word = PMString(std::wstring(c.word.begin(), c.word.end())).GetUTF8String();
    const UID story = text_.AddStory(c.before + word + " end");
    const int32 length = text_.Model(story)->GetPrimaryStoryThreadSpan() - 1;
    // A page of its own.
    const UID spread = doc_.AddSpread(1);
    const UID page = layout::PagesOf(db_, spread).at(0);
    const PMRect area = layout::BoundsInSpread(db_, page);
    text_.AddTextFrame(spread, {area.left + 72, area.top + 100, area.left + 192, area.top + 300}, story);
    Family(story, 0, length, "Courier New", "Regular");
    Apply<ITextAttrRealNumber>(story, 0, length, kPointSize, 10.0);
    Apply<ITextAttrHyphenMode>(story, 0, length, kHyphenate, 1);
    Apply<ITextAttrInt16>(story, 0, length, 0x1B23, c.minWord);
    Apply<ITextAttrInt16>(story, 0, length, 0x1B20, c.afterFirst);
    Apply<ITextAttrInt16>(story, 0, length, 0x1B21, c.beforeLast);
    Apply<ITextAttrBoolean>(story, 0, length, 0x1B22, c.capitalized ? kTrue : kFalse);
    Apply<ITextAttrRealNumber>(story, 0, length, 0x1B25, c.zone);
    if (c.language) {
      InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddLanguageCmdBoss));
      add->SetItemList(UIDList(doc_.GetDocument()));
      InterfacePtr<ILanguage> source(UIDRef(host_->GetWorkspaceRef().GetDataBase(), application->FindByName(PMString(c.language))),
                                     IID_ILANGUAGE);
      ASSERT_TRUE(source);
      InterfacePtr<ILanguage>(add, IID_ILANGUAGE)->CopyFrom(source);
      ASSERT_EQ(CmdUtils::ProcessCommand(add), kSuccess);
      InterfacePtr<ILanguageList> document(doc_.GetDocument(), IID_ILANGUAGELIST);
      Apply<ITextAttrUID>(story, 0, length, 0x1B1D, document->FindByID(source->GetLanguageID()));
    }
    // The dictionary's own answer: its last place with the letters the settings ask for before
    // and after it whose part fits the room left with its hyphen; none when the word is too short,
    // a capitalised one is not to be hyphenated, or it begins within the zone.
    const int32 room = (120 - int32(c.before.size()) * 6) / 6;
    std::u32string lower = c.word;
    for (char32_t& ch : lower) ch = ch < 0x80 ? char32_t(std::tolower(int(ch))) : ch;
    int32 expected = 0;
    const bool hyphenates = int32(c.word.size()) >= c.minWord && (c.capitalized || !std::isupper(int(c.word[0]))) &&
                            120 - (int32(c.before.size()) - 1) * 6 >= c.zone;
    for (int32 point : DictionaryPoints(c.file, lower)) {
      if (hyphenates && point >= c.afterFirst && int32(c.word.size()) - point >= c.beforeLast && point + 1 <= room) expected = point;
    }
    const std::vector<Word> words = WordsOf(PagePdf(page, std::string(c.name) + ".pdf"));
    std::vector<std::string> lines(1);
    double y = words.empty() ? 0 : words.front().yMin;
    for (const Word& w : words) {
      if (w.yMin > y + 1) lines.emplace_back(), y = w.yMin;
      lines.back() += (lines.back().empty() ? "" : " ") + w.text;
    }
    const std::u32string head = c.word.substr(0, size_t(expected)), tail = c.word.substr(size_t(expected));
    const auto utf8 = [](const std::u32string& text) { return PMString(std::wstring(text.begin(), text.end())).GetUTF8String(); };
    const std::string first = c.before.substr(0, c.before.size() - 1);
    if (expected > 0) {
      EXPECT_EQ(lines, (std::vector<std::string>{first + " " + utf8(head) + "-", utf8(tail) + " end"}));
    } else {
      EXPECT_EQ(lines, (std::vector<std::string>{first, word + " end"}));
    }
  }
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

// A character as mutool's structured text reads it from a PDF: its origin, its box, its colour
// and the font it is drawn in.
struct Char {
  std::string text;
  double x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
  std::string colour;
  std::string font;
};

// XML text with its character references and entities as UTF-8.
std::string Unescape(const std::string& xml) {
  std::string text;
  for (size_t i = 0; i < xml.size();) {
    const size_t end = xml[i] == '&' ? xml.find(';', i) : std::string::npos;
    if (end == std::string::npos) {
      text += xml[i++];
      continue;
    }
    const std::string entity = xml.substr(i + 1, end - i - 1);
    if (entity == "amp") text += '&';
    else if (entity == "lt") text += '<';
    else if (entity == "gt") text += '>';
    else if (entity == "quot") text += '"';
    else if (entity == "apos") text += '\'';
    else if (entity.rfind("#x", 0) == 0) text += PMString(std::wstring(1, wchar_t(std::stoul(entity.substr(2), nullptr, 16)))).GetUTF8String();
    i = end + 1;
  }
  return text;
}

std::vector<Char> CharsOf(const std::filesystem::path& pdf) {
  const std::string xml = RunTool("mutool draw -F stext -o - '" + pdf.string() + "'");
  static const std::regex item(
      R"re(<font name="([^"]*)"|<char quad="([-0-9.]+) ([-0-9.]+) [-0-9.]+ [-0-9.]+ [-0-9.]+ [-0-9.]+ ([-0-9.]+) ([-0-9.]+)" x="([-0-9.]+)" y="([-0-9.]+)" color="([^"]*)" c="([^"]*)"/>)re");
  std::vector<Char> chars;
  std::string font;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it) {
    if ((*it)[1].matched) {
      font = (*it)[1];
      continue;
    }
    chars.push_back({Unescape((*it)[9]), std::stod((*it)[6]), std::stod((*it)[7]), std::stod((*it)[2]), std::stod((*it)[3]),
                     std::stod((*it)[4]), std::stod((*it)[5]), (*it)[8], font});
  }
  return chars;
}

// HarfBuzz's own advance of each glyph of the text (kerning on), at the size.
std::vector<double> HarfBuzzAdvances(const std::string& file, unsigned index, const std::u16string& text, double size) {
  hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
  hb_face_t* face = hb_face_create(blob, index);
  hb_font_t* font = hb_font_create(face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0, int(text.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  std::vector<double> advances;
  for (unsigned i = 0; i < count; ++i) advances.push_back(positions[i].x_advance / double(hb_face_get_upem(face)) * size);
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return advances;
}

// Kerning holds across a change of formatting that keeps face and size: a colour, tracking on the
// second letter, a run of its own; each letter's origin in the PDF (read by mutool) is where
// HarfBuzz's own shaping of the two letters puts it.
TEST_F(PdfText, KerningReachesAcrossAChangeOfColourOrSpacing) {
  struct Case {
    const char* name;
    uint32 attribute;  // applied to the second letter; 0: none
  };
  const UID red = doc_.AddSwatch("Red", kColorSpaceRGB, {1, 0, 0});
  const std::shared_ptr<const fonts::FontFace> times = fonts::FontSource::Shared().FaceFor("Times New Roman", "Regular");
  const std::vector<double> kerned = HarfBuzzAdvances(times->File(), unsigned(times->Index()), u"AV", 22);
  const std::vector<double> alone = HarfBuzzAdvances(times->File(), unsigned(times->Index()), u"A", 22);
  ASSERT_EQ(kerned.size(), 2u);
  ASSERT_GT(alone.at(0) - kerned[0], 1) << "A and V kern in the face";
  const Case cases[] = {{"Plain", 0}, {"RedV", kColour}, {"TrackedV", 0x1B0B}};
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    const UID story = text_.AddStory("AV");
    const PMReal top = 100 + 60 * PMReal(k);
    text_.AddTextFrame(spread_, {72, top, 300, top + 50}, story);
    Apply<ITextAttrRealNumber>(story, 0, 2, kPointSize, 22.0);
    if (c.attribute == kColour) Apply<ITextAttrUID>(story, 1, 1, kColour, red);
    if (c.attribute == 0x1B0B) Apply<ITextAttrRealNumber>(story, 1, 1, 0x1B0B, 0.05);
  }
  const std::vector<Char> chars = CharsOf(PagePdf(doc_.GetPages().at(0), "kerning.pdf"));
  ASSERT_EQ(chars.size(), 2 * std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].name);
    const Char& a = chars[2 * k];
    const Char& v = chars[2 * k + 1];
    EXPECT_EQ(a.text + v.text, "AV");
    EXPECT_NEAR(v.x - a.x, kerned[0], 0.01);
    EXPECT_EQ(v.colour, cases[k].attribute == kColour ? "#ff0000" : "#000000");
  }
}

// Characters the face lacks: Chinese, a check mark and Hebrew in Times are set in the faces
// fontconfig falls back to for them (faces whose coverage holds them, as fontconfig lists it),
// each advancing as HarfBuzz shapes it in that face's file, drawn in the PDF (mutool) and on
// screen, and read back as itself. A character no face on the machine has is said in the
// journal and read as no other character.
TEST_F(PdfText, CharactersTheFaceLacksAreSetInTheFaceThatHasThem) {
  const std::string content = "Times \u4e2d\u6587 \u2713 \u05e9\u05dc\u05d5\u05dd \ua000 end";
  const UID story = text_.AddStory(content);
  text_.AddTextFrame(spread_, {72, 100, 540, 200}, story);
  const int32 length = text_.Model(story)->GetPrimaryStoryThreadSpan() - 1;
  Apply<ITextAttrRealNumber>(story, 0, length, kPointSize, 24.0);
  const UID page = doc_.GetPages().at(0);
  const std::filesystem::path pdf = PagePdf(page, "fallback.pdf");
  const std::vector<Char> chars = CharsOf(pdf);
  // The PDF drawn by mutool and the page as the view draws it, at 72 dpi.
  const std::filesystem::path ppm = folder_ / "fallback.ppm";
  RunTool("mutool draw -r 72 -o '" + ppm.string() + "' '" + pdf.string() + "'");
  Pixels printed, screen;
  ASSERT_TRUE(ReadPpm(ppm, printed.rgb));
  exporting::Scene scene{db_, layout::SpreadOf(db_, page), kInvalidUID, layout::BoundsInSpread(db_, page)};
  scene.drawEvents = DrawMode::kScreen;
  std::string error;
  ASSERT_TRUE(exporting::RenderPixels(scene, 1, 1, 72, screen.rgb, error)) << error;
  const auto inked = [](const Pixels& pixels, const Char& c) {
    int dark = 0;
    for (int y = int(c.top); y < int(c.bottom); ++y)
      for (int x = int(c.left); x < int(c.right); ++x) dark += pixels.At(x, y)[0] < 128;
    return dark;
  };
  for (const char* shown : {"\u4e2d", "\u6587", "\u2713", "\u05e9", "\u05dc", "\u05d5", "\u05dd"}) {
    SCOPED_TRACE(shown);
    const auto at = std::find_if(chars.begin(), chars.end(), [&](const Char& c) { return c.text == shown; });
    ASSERT_NE(at, chars.end());
    ASSERT_NE(at + 1, chars.end());
    EXPECT_EQ(at->font.find("NimbusRoman"), std::string::npos) << at->font;
    // The face's file among those fontconfig lists as holding the character (mutool may cut the
    // font's name short).
    const std::u16string unit = PMString(shown).GetUTF16();
    char code[16];
    std::snprintf(code, sizeof code, "%x", unsigned(unit.at(0)));
    const std::string listing = RunTool(std::string("fc-list --format '%{file}\\t%{postscriptname}\\n' ':charset=") + code + "'");
    std::string file;
    for (size_t line = 0; line < listing.size();) {
      const size_t end = listing.find('\n', line), tab = listing.find('\t', line);
      if (tab < end) {
        const std::string name = listing.substr(tab + 1, end - tab - 1);
        if (name == at->font || (file.empty() && name.rfind(at->font, 0) == 0)) file = listing.substr(line, tab - line);
      }
      line = end == std::string::npos ? listing.size() : end + 1;
    }
    ASSERT_FALSE(file.empty()) << at->font << " holds the character, as fontconfig lists it: " << listing;
    // The stretch of characters in that face, shaped by HarfBuzz (left to right): this one's advance.
    auto first = at;
    while (first != chars.begin() && (first - 1)->font == at->font) --first;
    std::u16string stretch;
    for (auto c = first; c != chars.end() && c->font == at->font; ++c) stretch += PMString(c->text).GetUTF16();
    // (The PDF keeps widths in thousandths of an em: a face of 2048 units an em rounds.)
    EXPECT_NEAR((at + 1)->x - at->x, HarfBuzzAdvances(file, 0, stretch, 24).at(size_t(at - first)), 0.05);
    EXPECT_GT(inked(printed, *at), 8) << "in the PDF";
    EXPECT_GT(inked(screen, *at), 8) << "on screen";
  }
  EXPECT_TRUE(host_.GetJournal().Contains("fonts", "no font on this machine has the character U+A000"));
  const std::string text = RunTool("pdftotext '" + pdf.string() + "' -");
  EXPECT_NE(text.find("Times \u4e2d\u6587 \u2713"), std::string::npos) << text;
  EXPECT_EQ(text.find("\u4e2d"), text.rfind("\u4e2d")) << "one \u4e2d only: " << text;
}

// At a hyphenated line's end the letter before the hyphen kerns with the hyphen, not with the
// letter that went to the next line: "al-ways" in 22 pt Times, where "l" and "w" kern.
TEST_F(PdfText, TheHyphenStandsWhereTheLetterBeforeItKernsWithIt) {
  const std::shared_ptr<const fonts::FontFace> times = fonts::FontSource::Shared().FaceFor("Times New Roman", "Regular");
  const std::vector<double> hyphenated = HarfBuzzAdvances(times->File(), unsigned(times->Index()), u"al-", 22);
  const std::vector<double> word = HarfBuzzAdvances(times->File(), unsigned(times->Index()), u"always", 22);
  ASSERT_GT(std::abs(hyphenated.at(1) - word.at(1)), 0.3) << "l kerns with w";
  const UID story = text_.AddStory("always");
  text_.AddTextFrame(spread_, {72, 100, 72 + hyphenated[0] + hyphenated[1] + hyphenated[2] + 2, 200}, story);
  Apply<ITextAttrRealNumber>(story, 0, 6, kPointSize, 22.0);
  Apply<ITextAttrHyphenMode>(story, 0, 6, kHyphenate, 1);
  const std::vector<Char> chars = CharsOf(PagePdf(doc_.GetPages().at(0), "hyphen.pdf"));
  ASSERT_EQ(chars.size(), 7u);
  EXPECT_EQ(chars[0].text + chars[1].text + chars[2].text, "al-");
  EXPECT_NEAR(chars[1].x - chars[0].x, hyphenated[0], 0.01);
  EXPECT_NEAR(chars[2].x - chars[1].x, hyphenated[1], 0.01);
}

// A folio is shaped as the text around it: "iv" (a section numbered in lower-case roman from 4) in
// 24 pt Times with kerning off stands unkerned in the page's PDF.
TEST_F(PdfText, AFolioIsShapedWithTheFeaturesOfItsText) {
  const UID page = doc_.GetPages().at(0);
  for (UID masterPage : layout::PagesOf(db_, doc_.GetMasterSpreads().front())) {
    const PMRect corner = layout::BoundsInSpread(db_, masterPage);
    const UID story = text_.AddStory("\x18");
    text_.AddTextFrame(doc_.GetMasterSpreads().front(), {corner.left + 72, corner.top + 72, corner.left + 300, corner.top + 120}, story);
    Apply<ITextAttrRealNumber>(story, 0, 1, kPointSize, 24.0);
    Apply<ITextAttrClassID>(story, 0, 1, 0x1B07, kInvalidClass);
  }
  InterfacePtr<ISectionList>(doc_.GetDocument(), IID_ISECTIONLIST)->SetSection({page, 4, ISectionList::kRomanLower, PMString()});
  const std::shared_ptr<const fonts::FontFace> times = fonts::FontSource::Shared().FaceFor("Times New Roman", "Regular");
  const std::vector<double> alone = HarfBuzzAdvances(times->File(), unsigned(times->Index()), u"i", 24);
  const std::vector<double> kerned = HarfBuzzAdvances(times->File(), unsigned(times->Index()), u"iv", 24);
  ASSERT_GT(std::abs(alone.at(0) - kerned.at(0)), 0.3) << "i and v kern in the face";
  const std::vector<Char> chars = CharsOf(PagePdf(page, "folio.pdf"));
  std::string all;
  for (const Char& c : chars) all += c.text + "@" + std::to_string(c.x) + " ";
  ASSERT_EQ(chars.size(), 2u) << all;
  EXPECT_EQ(chars[0].text + chars[1].text, "iv");
  EXPECT_NEAR(chars[1].x - chars[0].x, alone[0], 0.01);
}

// The font file's descender in ems (positive), as HarfBuzz reads its horizontal extents.
double HarfBuzzDescent(const std::string& file, unsigned index) {
  hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
  hb_face_t* face = hb_face_create(blob, index);
  hb_font_t* font = hb_font_create(face);
  hb_font_extents_t extents{};
  hb_font_get_h_extents(font, &extents);
  const double descent = -double(extents.descender) / double(hb_face_get_upem(face));
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return descent;
}

// A line's baseline stands above its bottom (its top plus its leading, 1.2 times its largest size)
// by the largest descent of its faces at their sizes, as the font files give it: Times at 24 pt,
// Courier at 30 pt, and both on one line. mutool reads each word's origin.
TEST_F(PdfText, TheBaselineStandsAboveTheLinesBottomByItsFacesDescent) {
  const std::shared_ptr<const fonts::FontFace> times = fonts::FontSource::Shared().FaceFor("Times New Roman", "Regular");
  const std::shared_ptr<const fonts::FontFace> courier = fonts::FontSource::Shared().FaceFor("Courier New", "Regular");
  const double timesDescent = HarfBuzzDescent(times->File(), unsigned(times->Index()));
  const double courierDescent = HarfBuzzDescent(courier->File(), unsigned(courier->Index()));
  ASSERT_GT(std::abs(timesDescent - 0.25), 0.02) << "the face's descent is not a quarter of its size";
  struct Case {
    const char* name;
    bool timesWord, courierWord;
    double size, descent;
  };
  const Case cases[] = {{"Times", true, false, 24, timesDescent * 24},
                        {"Courier", false, true, 30, courierDescent * 30},
                        {"Both", true, true, 30, std::max(timesDescent * 24, courierDescent * 30)}};
  const UID page = doc_.GetPages().at(0);
  const PMRect pageBounds = layout::BoundsInSpread(db_, page);
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const std::string content = std::string(c.timesWord ? "Hg" : "") + (c.timesWord && c.courierWord ? " " : "") + (c.courierWord ? "Hg" : "");
    const UID story = text_.AddStory(content);
    const PMReal top = 100 + 80 * PMReal(k);
    text_.AddTextFrame(spread_, {72, top, 400, top + 70}, story);
    const int32 length = int32(content.size());
    Apply<ITextAttrRealNumber>(story, 0, length, kPointSize, c.timesWord ? 24.0 : 30.0);
    if (c.courierWord) {
      Family(story, length - 2, 2, "Courier New", "Regular");
      Apply<ITextAttrRealNumber>(story, length - 2, 2, kPointSize, 30.0);
    }
  }
  const std::vector<Char> chars = CharsOf(PagePdf(page, "baseline.pdf"));
  size_t at = 0;
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    const double top = 100 + 80 * double(k) - double(pageBounds.top);
    const size_t count = c.timesWord && c.courierWord ? 5 : 2;
    ASSERT_GE(chars.size(), at + count);
    for (size_t i = at; i < at + count; ++i) {
      if (chars[i].text == " ") continue;
      EXPECT_NEAR(chars[i].y, top + 1.2 * c.size - c.descent, 0.01) << chars[i].text;
    }
    at += count;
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

// Pages whose text is set in three faces (two TrueType, one OpenType with CFF outlines), each with
// glyphs of its own, exported one after another on one thread (as a check-in makes page after
// page, the faces kept loaded from PDF to PDF) give byte for byte the PDFs each page gives alone on
// a thread that never loaded a face; each embeds its three subsets and reads back its text.
TEST_F(PdfText, PagesExportedInARowAreThoseEachGivesAlone) {
  doc_.AddSpread(1);
  doc_.AddSpread(1);
  const std::vector<UID> pages = doc_.GetPages();
  ASSERT_EQ(pages.size(), 3u);
  const std::array<std::string, 3> texts{"Quaint jumbo fox", "Gravity kept awake", "Zesty wharf lynx"};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PMRect bounds = layout::BoundsInSpread(db_, pages[i]);
    const std::string line = texts[i] + " " + texts[i] + " " + texts[i];
    const UID story = text_.AddStory(line);
    text_.AddTextFrame(layout::SpreadOf(db_, pages[i]), {bounds.left + 72, bounds.top + 100, bounds.left + 540, bounds.top + 200},
                       story);
    const int32 part = static_cast<int32>(texts[i].size()) + 1;
    Family(story, 0, part, "DejaVu Serif", "Book");
    Family(story, part, part, "DejaVu Sans Mono", "Book");
    Family(story, 2 * part, part - 1, "Arial", "Regular");
  }
  const auto bytes = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // Composed here, so that the threads below only draw.
  for (UID page : pages) PagePdf(page, "composed.pdf");

  std::vector<std::string> alone;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::filesystem::path file = folder_ / ("alone-" + std::to_string(i) + ".pdf");
    bool written = false;
    std::string error;
    std::thread fresh([&] {
      const exporting::Scene scene{db_, layout::SpreadOf(db_, pages[i]), kInvalidUID, layout::BoundsInSpread(db_, pages[i])};
      written = exporting::WritePdf(file, {scene}, {}, error);
    });
    fresh.join();
    ASSERT_TRUE(written) << error;
    alone.push_back(bytes(file));
    ASSERT_FALSE(alone.back().empty());
  }
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const std::filesystem::path pdf = PagePdf(pages[i], "row-" + std::to_string(round) + "-" + std::to_string(i) + ".pdf");
      EXPECT_TRUE(bytes(pdf) == alone[i]) << "round " << round << ", page " << i + 1;
      const std::string line = texts[i] + " " + texts[i] + " " + texts[i];
      EXPECT_EQ(RunTool("pdftotext '" + pdf.string() + "' -"), line + "\n\n\f");
      const std::string listing = RunTool("pdffonts '" + pdf.string() + "'");
      static const std::regex row(R"re([A-Z]{6}\+(\S+)\s+.*\syes\s+yes\s+yes\s+\d+\s+\d+)re");
      std::vector<std::string> fonts;
      for (auto it = std::sregex_iterator(listing.begin(), listing.end(), row); it != std::sregex_iterator(); ++it) {
        fonts.push_back((*it)[1]);
      }
      std::sort(fonts.begin(), fonts.end());
      EXPECT_EQ(fonts, (std::vector<std::string>{"DejaVuSansMono", "DejaVuSerif", "NimbusSans-Regular"})) << listing;
    }
  }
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
