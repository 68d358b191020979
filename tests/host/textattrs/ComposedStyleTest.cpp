// Composed styles: a paragraph style based on another, a character style and local overrides,
// resolved at text positions; the scanner's uniform runs and attribute queries.

#include "host/fonts/IPMFont.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/IHyphenationStyle.h"
#include "host/textattrs/IListStyle.h"
#include "host/textattrs/IStyleFlags.h"
#include "host/textattrs/ITextScanner.h"
#include "host/styles/IStyleInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using namespace hs;

template <class I>
InterfacePtr<IPMUnknown> Attr(uint32 attributeClass, const typename I::ValueType& value) {
  return StyleBuilder::Attribute<I>(attributeClass, value);
}

class ComposedStyleTest : public ::testing::Test {
protected:
  ComposedStyleTest() : styles_(doc_), text_(doc_) {}

  InterfacePtr<ITextScanner> Scanner(UID story) { return InterfacePtr<ITextScanner>(UIDRef(doc_.GetDataBase(), story), IID_ITEXTSCANNER); }

  TestHost host_;
  DocBuilder doc_;
  StyleBuilder styles_;
  TextBuilder text_;
};

TEST_F(ComposedStyleTest, StylesChainsAndOverridesResolveInOrder) {
  // "Alpha beta\rGamma\r": Body (based on Base) on both paragraphs, the character style Emph on
  // "beta", the second paragraph aligned right by its own override and "Ga" set italic locally.
  TabStop stop;
  stop.SetPosition(36.0);
  TabStopTable tabs;
  tabs.Insert(stop);
  const UID base = styles_.AddStyle(false, kInvalidUID, "Base");
  styles_.SetAttribute(base, Attr<ITextAttrRealNumber>(0x1B03, 10.0));
  styles_.SetAttribute(base, Attr<ITextAttrAlignment>(0x1B7E, 1));
  styles_.SetAttribute(base, Attr<ITextAttrRealNumber>(0x1B16, 5.0));
  styles_.SetAttribute(base, Attr<ITextAttrTabs>(0x1B29, tabs));
  styles_.SetAttribute(base, Attr<ITextAttrHyphenMode>(0x1B1F, 0));
  styles_.SetAttribute(base, Attr<ITextAttrListType>(0x1A401, 1));
  styles_.SetAttribute(base, Attr<ITextAttrOTFeatureList>(0x42AE, {OneOTFeature{{'l', 'i', 'g', 'a'}, 0}}));
  styles_.SetAttribute(base, Attr<ITextAttrBoolean>(0x1B5C, kTrue));
  styles_.SetAttribute(base, Attr<ITextAttrRealNumber>(0x1B4D, 2.0));
  const UID group = styles_.AddGroup(false, kInvalidUID, "Main");
  const UID body = styles_.AddStyle(false, group, "Body", base);
  styles_.SetAttribute(body, Attr<ITextAttrRealNumber>(0x1B03, 11.0));
  styles_.SetAttribute(body, Attr<ITextAttrRealNumber>(0x1B1B, 14.0));
  const UID emph = styles_.AddStyle(true, kInvalidUID, "Emph");
  styles_.SetAttribute(emph, Attr<ITextAttrFontStyle>(0x1B02, PMString("Bold")));
  styles_.SetAttribute(emph, Attr<ITextAttrRealNumber>(0x1B03, 13.0));

  const UID story = text_.AddStory("Alpha beta\rGamma\r");
  text_.ApplyStyle(story, 0, 17, body);
  text_.ApplyStyle(story, 6, 4, emph, kCharAttrStrandBoss);
  text_.ApplyAttribute(story, 11, 6, Attr<ITextAttrAlignment>(0x1B7E, 2), kParaAttrStrandBoss);
  text_.ApplyAttribute(story, 11, 2, Attr<ITextAttrFontStyle>(0x1B02, PMString("Italic")));

  InterfacePtr<ITextScanner> scanner = Scanner(story);
  ASSERT_TRUE(scanner);
  InterfacePtr<IStyleFlags> flags(UIDRef(doc_.GetDataBase(), story), IID_ISTYLEFLAGS);
  ASSERT_TRUE(flags);
  using Facet = std::function<std::string(IComposedStyle*)>;
  const auto composition = [](IComposedStyle* s) { return InterfacePtr<ICompositionStyle>(s, IID_ICOMPOSITIONSTYLE); };
  const auto text = [](auto value) {
    std::ostringstream out;
    out << value;
    return out.str();
  };
  struct Row {
    const char* facet;
    Facet read;
    std::array<const char*, 3> at;  // positions 0, 7, 11
  };
  const Row rows[] = {
      {"point size", [&](IComposedStyle* s) { return text(s->GetPointSize()); }, {"11", "13", "11"}},
      {"leading auto", [&](IComposedStyle* s) { return text(s->GetAutoLeading()) + "/" + text(s->GetLeading()); }, {"0/14", "0/14", "0/14"}},
      {"alignment", [&](IComposedStyle* s) { return text(composition(s)->GetAlignment()); }, {"1", "1", "2"}},
      {"indents", [&](IComposedStyle* s) { return text(composition(s)->GetLeftIndent()) + "/" + text(composition(s)->GetRightIndent()); }, {"5/0", "5/0", "5/0"}},
      {"tab table", [&](IComposedStyle* s) { auto t = composition(s)->GetTabStops(); return text(t.size()) + "@" + text(t.empty() ? -1.0 : t[0].GetPosition()); }, {"1@36", "1@36", "1@36"}},
      {"hyphenation",
       [&](IComposedStyle* s) {
         InterfacePtr<IHyphenationStyle> h(s, IID_IHYPHENATIONSTYLE);
         return text(h->GetHyphenate()) + "/" + text(h->GetMinWordLength()) + "/" + text(h->GetZone());
       },
       {"0/5/36", "0/5/36", "0/5/36"}},
      {"list type", [&](IComposedStyle* s) { return text(InterfacePtr<IListStyle>(s, IID_ILISTSTYLE)->GetListType()); }, {"1", "1", "1"}},
      {"bold/italic flags", [&](IComposedStyle* s) { return text(flags->GetStyleFlags(s)); }, {"0", "2", "1"}},
      {"OpenType features", [&](IComposedStyle* s) { return text(composition(s)->GetOTFeatureCount()) + composition(s)->GetOTFeatureTag(0); }, {"1liga", "1liga", "1liga"}},
      {"rule above",
       [&](IComposedStyle* s) {
         PMReal e = 0;
         composition(s)->GetRuleDetails(kTrue, nullptr, nullptr, nullptr, &e, nullptr, nullptr, nullptr, nullptr);
         return text(composition(s)->GetRule(kTrue, nullptr, nullptr, nullptr)) + "/" + text(e);
       },
       {"1/2", "1/2", "1/2"}},
      {"rule below (default)", [&](IComposedStyle* s) { return text(composition(s)->GetRule(kFalse, nullptr, nullptr, nullptr)); }, {"0", "0", "0"}},
      {"font style", [&](IComposedStyle* s) { return s->GetFontStyleName().GetUTF8String(); }, {"Regular", "Bold", "Italic"}},
      {"font (default face)", [&](IComposedStyle* s) { InterfacePtr<IPMFont> f(s->QueryFont()); return f ? f->GetFamilyName().GetUTF8String() : ""; }, {"Times New Roman", "Times New Roman", "Times New Roman"}},
  };
  const int32 positions[] = {0, 7, 11};
  for (std::size_t i = 0; i < 3; ++i) {
    IComposedStyle* style = scanner->QueryStyleAt(positions[i]);
    ASSERT_TRUE(style);
    for (const Row& row : rows) EXPECT_EQ(row.read(style), row.at[i]) << row.facet << " at " << positions[i];
  }
  // Run lengths: up to the character style, through it, and the local override.
  const int32 lengths[] = {6, 4, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    int32 length = -1;
    scanner->QueryStyleAt(i == 1 ? 6 : positions[i], &length);
    EXPECT_EQ(length, lengths[i]) << i;
  }
}

TEST_F(ComposedStyleTest, AColourChangeShortensTheRunAndTheWiderRangeIsNotUniform) {
  const UID story = text_.AddStory("abcdef");
  text_.ApplyAttribute(story, 0, 6, Attr<ITextAttrUID>(0x1B01, 7));
  text_.ApplyAttribute(story, 3, 3, Attr<ITextAttrUID>(0x1B01, 8));
  InterfacePtr<ITextScanner> scanner = Scanner(story);
  int32 length = 0;
  ASSERT_TRUE(scanner->QueryStyleAt(0, &length));
  EXPECT_EQ(length, 3);

  EXPECT_FALSE(scanner->QueryAttributeAt(0, 6, ClassID(0x1B01))) << "two colours over the range";
  InterfacePtr<ITextAttrUID> colour(static_cast<ITextAttrUID*>(scanner->QueryAttributeAt(0, length, ClassID(0x1B01))));
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->Get(), 7u);
  InterfacePtr<ITextAttrRealNumber> size(static_cast<ITextAttrRealNumber*>(scanner->QueryAttributeAt(0, 6, ClassID(0x1B03))));
  ASSERT_TRUE(size) << "unset everywhere: the default is uniform";
  EXPECT_EQ(size->Get(), 12.0);

  struct Row {
    const char* what;
    int32 start, end;
    uint32 attributeClass;
  };
  for (const Row& row : {Row{"empty range", 2, 2, 0x1B01}, Row{"past the end", 0, 99, 0x1B01}, Row{"negative", -1, 2, 0x1B01},
                         Row{"unknown class", 0, 2, 0x7F7F7F7F}})
    EXPECT_FALSE(scanner->QueryAttributeAt(row.start, row.end, ClassID(row.attributeClass))) << row.what;
  EXPECT_FALSE(scanner->QueryStyleAt(99, &length));
  EXPECT_EQ(length, 0);
}

TEST_F(ComposedStyleTest, AStyleChangeReachesLaterQueriesAndLoopingChainsEnd) {
  const UID a = styles_.AddStyle(false, kInvalidUID, "A");
  const UID b = styles_.AddStyle(false, kInvalidUID, "B", a);
  styles_.SetAttribute(a, Attr<ITextAttrRealNumber>(0x1B03, 9.0));
  const UID story = text_.AddStory("xy");
  text_.ApplyStyle(story, 0, 3, b);
  InterfacePtr<ITextScanner> scanner = Scanner(story);
  EXPECT_EQ(scanner->QueryStyleAt(0)->GetPointSize(), 9.0);
  styles_.SetAttribute(a, Attr<ITextAttrRealNumber>(0x1B03, 8.0));
  EXPECT_EQ(scanner->QueryStyleAt(0)->GetPointSize(), 8.0);
  styles_.SetAttribute(b, Attr<ITextAttrRealNumber>(0x1B03, 7.0));
  InterfacePtr<IStyleInfo>(UIDRef(doc_.GetDataBase(), a), IID_ISTYLEINFO)->SetBasedOn(b);
  EXPECT_EQ(scanner->QueryStyleAt(0)->GetPointSize(), 7.0) << "a loop A -> B -> A ends; the applied style wins";
}

}  // namespace

namespace {

// The scanner remembers the composition it answered at each character run: an edit that gives a
// run new formatting, and a character run across two paragraphs of different styles, are answered
// from what the story holds now.
TEST_F(ComposedStyleTest, EachRunIsAnsweredWithItsCurrentFormattingAfterEditsAndAcrossParagraphs) {
  const UID small = styles_.AddStyle(false, kInvalidUID, "Small");
  const UID large = styles_.AddStyle(false, kInvalidUID, "Large");
  styles_.SetAttribute(small, Attr<ITextAttrRealNumber>(0x1B03, 9.0));
  styles_.SetAttribute(large, Attr<ITextAttrRealNumber>(0x1B03, 15.0));
  const UID story = text_.AddStory("abcdef\rghijk");
  text_.ApplyStyle(story, 0, 7, small);
  text_.ApplyStyle(story, 7, 6, large);
  text_.ApplyAttribute(story, 0, 2, Attr<ITextAttrUID>(0x1B01, 7));
  InterfacePtr<ITextScanner> scanner = Scanner(story);

  // Character run 1 (from 2 to the end) lies in both paragraphs: asked alternately.
  struct Row {
    int32 position;
    double size;
  };
  for (int pass = 0; pass < 2; ++pass)
    for (const Row& row : {Row{0, 9.0}, Row{3, 9.0}, Row{8, 15.0}, Row{4, 9.0}, Row{10, 15.0}})
      EXPECT_EQ(scanner->QueryStyleAt(row.position)->GetPointSize(), row.size) << "at " << row.position << ", pass " << pass;

  // The first run gets a size of its own, then loses its colour: the same run index, new lists.
  text_.ApplyAttribute(story, 0, 2, Attr<ITextAttrRealNumber>(0x1B03, 20.0));
  EXPECT_EQ(scanner->QueryStyleAt(1)->GetPointSize(), 20.0);
  text_.ApplyAttribute(story, 0, 2, Attr<ITextAttrRealNumber>(0x1B03, 11.0));
  EXPECT_EQ(scanner->QueryStyleAt(1)->GetPointSize(), 11.0);
  EXPECT_EQ(scanner->QueryStyleAt(3)->GetPointSize(), 9.0);
  text_.ApplyStyle(story, 0, 7, large);
  EXPECT_EQ(scanner->QueryStyleAt(3)->GetPointSize(), 15.0) << "a new paragraph style on the first paragraph";
}

}  // namespace
