// Attribute values: every catalogued class makes an attribute holding its default, values survive
// the stored form, comparison follows the value's kind, and tab stops keep their order and the
// per-thread alignment character.

#include "host/journal/Faults.h"
#include "host/objects/ObjectModel.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/text/AttributeBossList.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/ITextAttrDisplayText.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using namespace hs;

// Reads a value through the default interface of its type. If the interface is missing, the check
// fails but the test goes on with an empty value, so one bad attribute does not hide the results
// after it.
template <class I>
typename I::ValueType ValueOf(const InterfacePtr<IPMUnknown>& attribute) {
  InterfacePtr<I> value(attribute, I::kDefaultIID);
  EXPECT_TRUE(value);
  return value ? value->Get() : typename I::ValueType{};
}

// Makes an attribute of the given class and sets its value. If the object cannot be created the
// result is null, which the caller has to expect.
template <class I>
InterfacePtr<IPMUnknown> Make(uint32 attributeClass, const typename I::ValueType& v) {
  InterfacePtr<I> value(static_cast<I*>(CreateObject(ClassID(attributeClass), I::kDefaultIID)));
  if (value) value->Set(v);
  // forget gives up the reference without releasing it, so the returned pointer takes over the one
  // that creation handed out.
  return InterfacePtr<IPMUnknown>(value.forget());
}

TEST(AttrCatalogue, EveryClassMakesAnAttributeHoldingItsDefault) {
  TestHost host;
  std::set<uint32> classes;
  for (const AttrCatalogueEntry& entry : GetAttrCatalogue()) {
    // insert reports false for a class that is already in the set, which is how a double entry in
    // the catalogue is found.
    EXPECT_TRUE(classes.insert(entry.attributeClass).second) << std::hex << entry.attributeClass << " twice";
    InterfacePtr<IPMUnknown> attribute = NewDefaultAttribute(ClassID(entry.attributeClass));
    ASSERT_TRUE(attribute) << std::hex << entry.attributeClass;
    InterfacePtr<IPMUnknown> value(attribute, PMIID(entry.valueIID));
    EXPECT_TRUE(value) << std::hex << entry.attributeClass;
  }
  // Guards the loop above, which would pass without checking anything if the catalogue were empty.
  EXPECT_GT(classes.size(), 250u);
  // Defaults the client's stored formatting relies on.
  EXPECT_EQ(ValueOf<ITextAttrRealNumber>(NewDefaultAttribute(ClassID(0x1B03))), 12.0) << "point size";
  EXPECT_EQ(ValueOf<ITextAttrFontStyle>(NewDefaultAttribute(ClassID(0x1B02))), PMString("Regular"));
  EXPECT_EQ(ValueOf<ITextAttrClassID>(NewDefaultAttribute(ClassID(0x1B07))), ClassID(0x3E64)) << "metrics kerning";
  EXPECT_EQ(ValueOf<ITextAttrClassIDRef>(NewDefaultAttribute(ClassID(0x1A40B))), ClassID(0x1A477));
  EXPECT_EQ(ValueOf<ITextAttrBulletChar>(NewDefaultAttribute(ClassID(0x1A406))), (BulletChar{0, 0x2022}));
  EXPECT_EQ(ValueOf<ITableAttrGradient>(NewDefaultAttribute(ClassID(0xB6CD))), GradientGeometry{});
  EXPECT_FALSE(NewDefaultAttribute(ClassID(0x7F7F7F7F)));

  // Comes last because the same class had to give its default of 12.0 above. With the failure set,
  // the caller gets null.
  host->GetFaults().FailCreateObject(ClassID(0x1B03));
  EXPECT_FALSE(NewDefaultAttribute(ClassID(0x1B03)));
}

TEST(AttrCatalogue, ValuesSurviveTheStoredFormOfAnAttributeList) {
  TestHost host;
  TabStopTable tabs;
  TabStop stop;
  stop.SetPosition(72.5);
  // Each field gets a value other than the plain one, so that a field lost in storage would show
  // in the comparison at the end.
  stop.SetAlignment(TabStop::kTabAlignChar);
  stop.SetLeader(u"._");
  stop.SetAlignToChar(U',');
  tabs.Insert(stop);
  OneOTFeature smallCaps{{'s', 'm', 'c', 'p'}, 0};

  AttributeBossList list;
  list.ApplyAttribute(Make<ITextAttrTabs>(0x1B29, tabs));
  list.ApplyAttribute(Make<ITextAttrOTFeatureList>(0x42AE, {smallCaps}));
  list.ApplyAttribute(Make<ITextAttrInt64>(0x1B71, {7, 9}));
  list.ApplyAttribute(Make<ITextAttrFontStyle>(0x1B02, PMString("Bold Italic")));
  list.ApplyAttribute(Make<ITableAttrIntPair>(0xB64F, {3, -4}));
  // Five different classes give five entries, none replacing another.
  ASSERT_EQ(list.CountBosses(), 5);

  // Built again from separate objects, so equality has to come from the values and not from shared
  // pointers.
  AttributeBossList copy;
  copy.ApplyAttribute(Make<ITextAttrTabs>(0x1B29, tabs));
  copy.ApplyAttribute(Make<ITextAttrOTFeatureList>(0x42AE, {smallCaps}));
  copy.ApplyAttribute(Make<ITextAttrInt64>(0x1B71, {7, 9}));
  copy.ApplyAttribute(Make<ITextAttrFontStyle>(0x1B02, PMString("Bold Italic")));
  copy.ApplyAttribute(Make<ITableAttrIntPair>(0xB64F, {3, -4}));
  EXPECT_TRUE(list.IsEqual(copy));
  // Only the second number differs, -5 against -4, which is enough to make the lists unequal.
  copy.ApplyAttribute(Make<ITableAttrIntPair>(0xB64F, {3, -5}));
  EXPECT_FALSE(list.IsEqual(copy)) << "equality sees the stored value";

  // The interface to ask for depends on the class, so it is looked up in the catalogue. The entry
  // is used without a check, so every class in the list must be a catalogued one.
  const auto boss = [&list](int32 i) {
    return InterfacePtr<IPMUnknown>(list.QueryBossN(i, PMIID(FindAttrCatalogueEntry(list.GetClassN(i))->valueIID)));
  };
  for (int32 i = 0; i < list.CountBosses(); ++i) {
    InterfacePtr<IPMUnknown> attribute = boss(i);
    // Stores the value, makes a new attribute from the bytes and stores that again. Comparing
    // bytes lets one loop cover all five kinds of value.
    InterfacePtr<IPMUnknown> back = AttributeBossList::MakeAttribute(list.GetClassN(i), AttributeBossList::AttributeBytes(attribute));
    ASSERT_TRUE(back);
    EXPECT_EQ(AttributeBossList::AttributeBytes(back), AttributeBossList::AttributeBytes(attribute));
  }
  InterfacePtr<IPMUnknown> tabsBack =
      AttributeBossList::MakeAttribute(ClassID(0x1B29), AttributeBossList::AttributeBytes(boss(0)));
  // Compares the tabs as a value too, since equal bytes alone would not show that the fields can
  // be read back.
  EXPECT_EQ(ValueOf<ITextAttrTabs>(tabsBack), tabs);
}

TEST(AttrCatalogue, ValuesCompareByTheirKind) {
  TestHost host;
  DocBuilder doc;
  const UID swatch = doc.AddSwatch("Red", 6, {255.0, 0.0, 0.0});
  IDataBase* db = doc.GetDataBase();
  // The reference is the database in which UIDs are looked up. It makes no difference to reals,
  // pairs and numbers, which are compared directly.
  struct Row {
    const char* what;
    InterfacePtr<IPMUnknown> first, second;
    uint32 attributeClass;
    IDataBase* reference;
    bool match;
  };
  // For reals, a difference of 5e-9 is within the tolerance and 2e-8 is not. For UIDs the second
  // one must exist in the reference, and the two need not be equal: 4711 against the swatch
  // matches, the reverse does not. Two zeros match even without a database.
  const Row rows[] = {
      {"reals within 1e-8", Make<ITextAttrRealNumber>(0x1B03, 12.0), Make<ITextAttrRealNumber>(0x1B03, 12.0 + 5e-9), 0x1B03, db, true},
      {"reals further apart", Make<ITextAttrRealNumber>(0x1B03, 12.0), Make<ITextAttrRealNumber>(0x1B03, 12.0 + 2e-8), 0x1B03, db, false},
      {"pairs", Make<ITableAttrIntPair>(0xB64F, {1, 2}), Make<ITableAttrIntPair>(0xB64F, {1, 2}), 0xB64F, db, true},
      {"pairs differing", Make<ITableAttrIntPair>(0xB64F, {1, 2}), Make<ITableAttrIntPair>(0xB64F, {2, 1}), 0xB64F, db, false},
      {"ints", Make<ITextAttrCapitalMode>(0x1B11, 2), Make<ITextAttrCapitalMode>(0x1B11, 3), 0x1B11, db, false},
      {"a UID that exists in the reference", Make<ITextAttrUID>(0x1B01, 4711), Make<ITextAttrUID>(0x1B01, swatch), 0x1B01, db, true},
      {"a UID that does not", Make<ITextAttrUID>(0x1B01, swatch), Make<ITextAttrUID>(0x1B01, 4711), 0x1B01, db, false},
      {"no reference database", Make<ITextAttrUID>(0x1B01, swatch), Make<ITextAttrUID>(0x1B01, swatch), 0x1B01, nullptr, false},
      {"both unset", Make<ITextAttrUID>(0x1B01, 0), Make<ITextAttrUID>(0x1B01, 0), 0x1B01, nullptr, true},
      {"a value interface missing", Make<ITextAttrRealNumber>(0x1B03, 1.0), Make<ITextAttrUID>(0x1B01, 0), 0x1B03, db, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(AttributeValuesMatch(row.first, row.second, ClassID(row.attributeClass), row.reference) != kFalse, row.match) << row.what;
}

// Every catalogued attribute describes its value by text (0x9301), naming its value interface;
// equal values give equal texts and a UID is described by the name it has in the given database.
TEST(AttrCatalogue, EveryAttributeDescribesItsValueByText) {
  TestHost host;
  for (const AttrCatalogueEntry& entry : GetAttrCatalogue()) {
    // The text interface sits on the attribute object itself, so a default attribute is enough to
    // ask for it.
    InterfacePtr<ITextAttrDisplayText> text(NewDefaultAttribute(ClassID(entry.attributeClass)), IID_ITEXTATTRDISPLAYTEXT);
    ASSERT_TRUE(text) << std::hex << entry.attributeClass;
    EXPECT_EQ(text->GetValueInterface(), PMIID(entry.valueIID)) << std::hex << entry.attributeClass;
  }

  DocBuilder doc;
  const UID swatch = doc.AddSwatch("Red", 6, {255.0, 0.0, 0.0});
  TabStopTable tabs;
  TabStop stop;
  stop.SetPosition(36);
  tabs.Insert(stop);
  // Passes the document's database along, because a UID can be given its name only there.
  const auto describe = [&doc](const InterfacePtr<IPMUnknown>& attribute) {
    InterfacePtr<ITextAttrDisplayText> text(attribute, IID_ITEXTATTRDISPLAYTEXT);
    return text ? text->GetDisplayText(doc.GetDataBase()).GetUTF8String() : std::string("(none)");
  };
  struct Row {
    const char* what;
    InterfacePtr<IPMUnknown> attribute;
    const char* text;
  };
  // The tab stop shows its position 36 and, near the end, 46, the code of the full stop it aligns
  // to by default. The real is rounded to six places, so 12.0000000004 reads 12. A UID without an
  // object gives an empty text, not an error.
  const Row rows[] = {
      {"a switch", Make<ITextAttrBoolean>(0x1B24, kTrue), "1"},
      {"a mode", Make<ITextAttrCapitalMode>(0x1B11, 2), "2"},
      {"a short", Make<ITextAttrInt16>(0x1B0E, 3), "3"},
      {"a text", Make<ITextAttrFontStyle>(0x1B02, PMString("Bold")), "\"Bold\""},
      {"a real, to a millionth", Make<ITextAttrRealNumber>(0x1B03, 12.0000000004), "12"},
      {"a swatch by its name", Make<ITextAttrUID>(0x1B01, swatch), "Red"},
      {"no object", Make<ITextAttrUID>(0x1B01, 4711), ""},
      {"tab stops", Make<ITextAttrTabs>(0x1B29, tabs), "[36 0 \"\" 46 0]"},
      {"an OpenType feature list", Make<ITextAttrOTFeatureList>(0x42AE, {{{'s', 'm', 'c', 'p'}, 1}}), "[smcp=1]"},
  };
  for (const Row& row : rows) EXPECT_EQ(describe(row.attribute), row.text) << row.what;
  EXPECT_NE(describe(Make<ITextAttrBoolean>(0x1B24, kFalse)), describe(Make<ITextAttrBoolean>(0x1B24, kTrue)));
}

TEST(TabStop, TablesStaySortedAndLeadersKeepWholeCharacters) {
  TabStopTable table;
  // The extra value records the order of insertion: 50 gets 0, the first 10 gets 1, 30 gets 2 and
  // the second 10 gets 3. Sorted by position, the extras read 1, 3, 2, 0.
  for (double position : {50.0, 10.0, 30.0, 10.0}) {
    TabStop stop;
    stop.SetPosition(position);
    stop.SetExtra(static_cast<int16>(table.size()));
    table.Insert(stop);
  }
  ASSERT_EQ(table.size(), 4);
  EXPECT_EQ(table[0].GetPosition(), 10.0);
  EXPECT_EQ(table[0].GetExtra(), 1) << "equal positions keep their insertion order";
  EXPECT_EQ(table[1].GetExtra(), 3);
  EXPECT_EQ(table[3].GetPosition(), 50.0);

  struct Row {
    std::u16string leader;
    std::u16string kept;
  };
  // A leader holds at most 8 UTF-16 units, and the emoji takes two. After seven digits it would
  // need a ninth, so it is dropped whole and 7 units remain. After six digits it fits exactly.
  const Row rows[] = {{u"", u""},
                      {u"12345678", u"12345678"},
                      {u"123456789", u"12345678"},
                      {u"1234567\U0001F600", u"1234567"},
                      {u"123456\U0001F600", u"123456\U0001F600"}};
  for (const Row& row : rows) {
    TabStop stop;
    stop.SetLeader(row.leader);
    EXPECT_EQ(stop.GetLeader(), row.kept);
    // The length counts UTF-16 units, so the last row has 8 although it shows seven characters.
    EXPECT_EQ(stop.GetLeaderLength(), static_cast<int32>(row.kept.size()));
  }
}

TEST(TabStop, TheDefaultAlignCharacterIsPerThread) {
  EXPECT_EQ(TabStop().GetAlignToChar(), U'.');
  char32_t seenByFirst = 0;
  char32_t seenBySecond = 0;
  // The second thread is started by the first after the change, which shows that a new thread
  // begins with the full stop and does not inherit its creator's setting.
  std::thread first([&] {
    TabStop::tl_DefaultAlignChar = U',';
    seenByFirst = TabStop().GetAlignToChar();
    std::thread second([&] { seenBySecond = TabStop().GetAlignToChar(); });
    second.join();
  });
  // Both joins come before the checks, so the two plain variables are fully written by the time
  // this thread reads them.
  first.join();
  EXPECT_EQ(seenByFirst, U',') << "the change stays for the thread that made it";
  EXPECT_EQ(seenBySecond, U'.');
  // This thread's own setting is untouched, so later tests running on it still start from the full
  // stop.
  EXPECT_EQ(TabStop::tl_DefaultAlignChar, U'.');
}

}  // namespace
