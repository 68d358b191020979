// Attribute reports while composing: every attribute of a run with a report is asked, and the
// adornments it adds reach the run's drawing style.

#include "TextTestPlugIn.h"

#include "host/journal/Journal.h"
#include "host/text/AttributeBossList.h"
#include "host/text/AttributeReports.h"
#include "host/text/ITextModel.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

using Adornment = IDrawingStyle::Adornment;

// Composes a story's runs to see which adornments their attribute reports leave, then calls the
// report functions directly with missing arguments and a throwing report. Results are checked both
// in the returned values and in the journal. The text builder is constructed on the document, so
// the document must stay declared before it.
class AttributeReportsTest : public ::testing::Test {
protected:
  AttributeReportsTest() : text_(doc_) {}

  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
};

TEST_F(AttributeReportsTest, RunsGetTheAdornmentsTheirReportsAdd) {
  // "abcdefgh": tag 1 on [1, 3), tag 0 on [3, 4), marker 7 and colour on [4, 5), colour on [5, 6),
  // tag -1 on [6, 7).
  const UID story = text_.AddStory("abcdefgh");
  text_.ApplyAttribute(story, 1, 2, TextFixture::Tag("a", 1));
  text_.ApplyAttribute(story, 3, 1, TextFixture::Tag("b", 0));
  text_.ApplyAttribute(story, 4, 1, TextFixture::Tag("", 7, kInsPointAttrBoss));
  // Overlaps the marker at 4 and reaches one character further, so the text splits again at 5.
  text_.ApplyAttribute(story, 4, 2, TextBuilder::IntAttribute(kTextAttrColorBoss, 2));
  text_.ApplyAttribute(story, 6, 1, TextFixture::Tag("c", -1));
  // The journal lists below are compared whole, so entries from the setup must go first.
  fixture_.Host().GetJournal().Clear();

  const Adornment tag{kTagAttrBoss, kTagAdornmentBoss, 0};
  const Adornment marker{kInsPointAttrBoss, kInsPointAdornmentBoss, 0};
  // Tags 0 and -1 add no adornment, yet their characters stay runs of their own. The range of 9
  // takes in index 8, after the last letter, hence {7, 2}.
  EXPECT_EQ(ComposeRunAdornments(text_.Model(story), 0, 9),
            (std::vector<RunAdornments>{{0, 1, {}}, {1, 2, {tag}}, {3, 1, {}}, {4, 1, {marker}}, {5, 1, {}}, {6, 1, {}}, {7, 2, {}}}));
  EXPECT_EQ(fixture_.Texts("text-adornment"), (std::vector<std::string>{"0xC1A09 0x18620A 0", "0xC1A5B 0x18625D 0"}));
  // Four answers for the runs at 1, 3, 4 and 6; the colour at 4 and 5 has no report and leaves no
  // entry.
  EXPECT_EQ(fixture_.Texts("test"), (std::vector<std::string>{"report 0xC1A09 answers", "report 0xC1A09 answers",
                                                              "report 0xC1A5B answers", "report 0xC1A09 answers"}))
      << "every run's report is made and asked, whatever it adds";

  // A range inside runs cuts them; one outside the story gives nothing.
  EXPECT_EQ(ComposeRunAdornments(text_.Model(story), 2, 2), (std::vector<RunAdornments>{{2, 1, {tag}}, {3, 1, {}}}));
  EXPECT_TRUE(ComposeRunAdornments(text_.Model(story), 20, 3).empty());
  EXPECT_TRUE(ComposeRunAdornments(nullptr, 0, 3).empty());
}

TEST_F(AttributeReportsTest, ReportingNeedsAReportAndSurvivesOneThatThrows) {
  InterfacePtr<IDrawingStyle> style = NewDrawingStyle();
  ASSERT_TRUE(style);
  EXPECT_FALSE(ReportAttribute(TextBuilder::IntAttribute(kTextAttrColorBoss, 1), style)) << "host classes have no report";
  EXPECT_FALSE(ReportAttribute(nullptr, style));
  // The result tells that a report was there to ask, not that it added something.
  EXPECT_TRUE(ReportAttribute(TextFixture::Tag("a", 3), nullptr)) << "no drawing style: the report adds nothing";

  AttributeBossList list;
  list.ApplyAttribute(TextFixture::Tag("bad", kThrowingTagValue));
  list.ApplyAttribute(TextFixture::Tag("", 2, kInsPointAttrBoss));
  list.ApplyAttribute(TextBuilder::IntAttribute(kTextAttrSizeBoss, 12));
  // The throwing report still counts, the size attribute has none: 2 of 3.
  EXPECT_EQ(ReportAttributes(list, style), 2);
  EXPECT_EQ(style->GetAdornments(), (std::vector<Adornment>{{kInsPointAttrBoss, kInsPointAdornmentBoss, 0}}));
  EXPECT_TRUE(fixture_.Host().GetJournal().Contains("exception", "attribute report: report failed"));
}

}  // namespace
}  // namespace texttest
