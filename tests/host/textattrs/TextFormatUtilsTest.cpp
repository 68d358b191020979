// The formatting answers of the text utilities: font names from the run's attributes and list
// numbers of numbered paragraphs.

#include "host/objects/UtilsBoss.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextUtils.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"
#include "host/textattrs/detail/TextFormatUtils.h"

#include <gtest/gtest.h>

namespace {

using namespace hs;

// GoogleTest builds a new fixture for each TEST_F, so each test gets its own host and an empty
// document, and no styles or stories carry over.
class TextFormatUtilsTest : public ::testing::Test {
protected:
  TextFormatUtilsTest() : styles_(doc_), text_(doc_), utils_(UtilsBoss::QueryUtils<ITextUtils>()) {}

  // Members are built in this order and destroyed in reverse. styles_ and text_ take doc_ in their
  // constructors, so doc_ has to stay above them, and host_ comes first so that it outlives
  // everything else here.
  TestHost host_;
  DocBuilder doc_;
  StyleBuilder styles_;
  TextBuilder text_;
  InterfacePtr<ITextUtils> utils_;
};

TEST_F(TextFormatUtilsTest, FontNamesComeFromTheFamilyAndStyleAttributes) {
  ASSERT_TRUE(utils_);
  InterfacePtr<IPMUnknown> family = StyleBuilder::Attribute<ITextAttrUID>(0x1B2B, styles_.FontFamily("Myriad Pro"));
  InterfacePtr<IPMUnknown> style = StyleBuilder::Attribute<ITextAttrFontStyle>(0x1B02, PMString("Bold"));
  PMString familyName;
  PMString styleName;
  ASSERT_TRUE(utils_->GetFontNames(family, style, doc_.GetDataBase(), kTrue, &familyName, &styleName));
  EXPECT_EQ(familyName, PMString("Myriad Pro"));
  EXPECT_EQ(styleName, PMString("Bold"));
  // The family UID is looked up in the database passed in. 4711 was never handed out by styles_,
  // so the lookup has to fail, as does the null style attribute below.
  InterfacePtr<IPMUnknown> unknown = StyleBuilder::Attribute<ITextAttrUID>(0x1B2B, 4711);
  EXPECT_FALSE(utils_->GetFontNames(unknown, style, doc_.GetDataBase(), kTrue, &familyName, &styleName));
  EXPECT_FALSE(utils_->GetFontNames(family, nullptr, doc_.GetDataBase(), kTrue, &familyName, &styleName));
}

TEST_F(TextFormatUtilsTest, ListNumbersCountTheNumberedParagraphsAbove) {
  const UID numbered = styles_.AddStyle(false, kInvalidUID, "Numbered");
  styles_.SetAttribute(numbered, StyleBuilder::Attribute<ITextAttrListType>(0x1A401, 2));
  styles_.SetAttribute(numbered, StyleBuilder::Attribute<ITextAttrString>(0x1A423, PMString(".")));
  // Paragraphs: a, b, c numbered; d plain; e numbered; f numbered in lower roman; g at level 1.
  const UID story = text_.AddStory("a\rb\rc\rd\re\rf\rg\r");
  // Each paragraph takes two characters, the letter and its return, so a starts at 0, d at 6 and g
  // at 12. Range 0 to 5 therefore styles a, b and c, and 8 to 13 styles e, f and g.
  text_.ApplyStyle(story, 0, 6, numbered);
  text_.ApplyStyle(story, 8, 6, numbered);
  text_.ApplyAttribute(story, 10, 2, StyleBuilder::Attribute<ITextAttrClassIDRef>(0x1A40B, ClassID(0x1A479)), kParaAttrStrandBoss);
  text_.ApplyAttribute(story, 12, 2, TextBuilder::IntAttribute(ClassID(0x1A418), 1), kParaAttrStrandBoss);
  text_.ApplyAttribute(story, 2, 2, TextBuilder::IntAttribute(ClassID(0x1A407), 7), kParaAttrStrandBoss);
  InterfacePtr<ITextScanner> scanner(UIDRef(doc_.GetDataBase(), story), IID_ITEXTSCANNER);
  struct Row {
    int32 position;
    const char* text;  // nullptr: not numbered
    int32 count;
  };
  // Position 5 is the return of c, which must answer like the rest of its paragraph. The 7 set on
  // b comes back as the count but leaves its number at 2. The plain d makes e start again at 1, f
  // is second after e and so "ii.", and g counts alone on its level.
  const Row rows[] = {{0, "1.", 0}, {2, "2.", 7}, {5, "3.", 0}, {6, nullptr, 0}, {8, "1.", 0}, {10, "ii.", 0}, {12, "1.", 0}};
  for (const Row& row : rows) {
    PMString text;
    // Starting at -1 makes an untouched count fail against the expected 0.
    int32 count = -1;
    const bool numberedHere = utils_->GetListNumber(scanner, row.position, &text, &count) != kFalse;
    EXPECT_EQ(numberedHere, row.text != nullptr) << row.position;
    if (!row.text) continue;
    EXPECT_EQ(text.GetUTF8String(), row.text) << row.position;
    EXPECT_EQ(count, row.count) << row.position;
  }
}

TEST(ListNumberFormat, FormatsByTheNumberingClass) {
  struct Row {
    uint32 format;
    int32 number;
    const char* text;
  };
  // Letters run past 26 by doubling up: 26 is Z, 27 is AA and 28 is AB. 1999 splits into m, cm, xc
  // and ix. 4000 in the roman class is expected to fall back to plain digits.
  for (const Row& row : {Row{0x1A477, 12, "12"}, Row{0x1A478, 14, "XIV"}, Row{0x1A479, 1999, "mcmxcix"}, Row{0x1A47A, 28, "AB"},
                         Row{0x1A47B, 26, "z"}, Row{0x1A472, 3, "3"}, Row{0x1A478, 4000, "4000"}})
    EXPECT_EQ(textattrs::FormatListNumber(ClassID(row.format), row.number), row.text) << std::hex << row.format;
}

}  // namespace
