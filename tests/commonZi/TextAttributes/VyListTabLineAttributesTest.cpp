/*
 * Checks how bullet, numbering, tab stop, underline and strikethrough settings of a paragraph or
 * run turn into colon-separated text and back into attribute lists. A test sets raw attributes on
 * a small in-memory story, has an attribute object write its value at a position, or feeds a value
 * in and compares the resulting list as pairs of class number and text. The last test joins both
 * directions: it writes from a source document, applies the result to a bare target and writes
 * again. The tests share per-thread and per-process state, the default tab alignment character and
 * the attached login data, so guard objects restore or detach these when a scope ends.
 */
#include "commonZi/TextAttributes/AttributeRoundTrip.h"
#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCStrikethroughAttr.h"
#include "commonZi/TextAttributes/VyCUnderlineAttr.h"
#include "commonZi/TextAttributes/VyPBNAttr.h"
#include "commonZi/TextAttributes/VyPTabsAttr.h"
#include "commonZi/TextAttributes/VyStyle.h"
#include "FakeLoginData.h"
#include "host/base/Utf16.h"
#include "host/commands/data/IIntData.h"
#include "host/documents/IDocument.h"
#include "host/styles/StyleIDs.h"
#include "host/swatches/SwatchIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/TabStop.h"
#include "session/ZelLoginData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace hs;

// Named, not anonymous: the test files of a folder are compiled together.
namespace list_tab_line_test
{

using Pairs = std::vector<std::pair<uint32, std::wstring>>;

// One attribute of a list as text, by the value interface its class has.
std::wstring ValueText(const AttributeBossList& list, int32 index)
{
    // The catalogue tells which value interface a class carries, and that interface ID then picks
    // the case below. A class without an entry ends up with ID 0, which has no case, so it shows
    // as "?" and a comparison fails visibly instead of crashing.
    const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(list.GetClassN(index));
    const PMIID iid{entry ? entry->valueIID : 0};
    const InterfacePtr<IPMUnknown> value(list.QueryBossN(index, iid));
    // This guard comes before the casts below, which would otherwise go through a null pointer.
    if (!value)
        return L"?";
    // The cast is unchecked, so each case must name the interface that belongs to its ID. The type
    // cannot be deduced from an argument, which is why the calls spell out operator() with the
    // type in angle brackets.
    const auto as = [&value]<class I>() { return static_cast<const I*>(value.get())->Get(); };
    switch (iid.Get()) {
    case 0x1B01:
        return std::to_wstring(as.operator()<ITextAttrUID>());
    case 0x1B02:
        return as.operator()<ITextAttrBoolean>() ? L"true" : L"false";
    case 0x1B04:
        // Plain integers come through IIntData, which is not one of the ITextAttr interfaces, so
        // this case casts by itself.
        return std::to_wstring(static_cast<const IIntData*>(value.get())->Get());
    case 0x1B06:
        return VyAttrFields::RealText(as.operator()<ITextAttrRealNumber>());
    case 0x1B08:
        return as.operator()<ITextAttrString>().GetWString();
    case 0x1B0D:
        return as.operator()<ITextAttrFontStyle>().GetWString();
    case 0x1B10:
        return std::to_wstring(as.operator()<ITextAttrUnderlineMode>());
    case 0x1A400:
        return std::to_wstring(as.operator()<ITextAttrClassIDRef>().Get());
    case 0x1A401:
        return std::to_wstring(as.operator()<ITextAttrListType>());
    case 0x1A403: {
        const BulletChar bullet = as.operator()<ITextAttrBulletChar>();
        return std::to_wstring(bullet.kind) + L"/" + std::to_wstring(bullet.code);
    }
    case 0x1B05: {
        // Each stop: alignment, position, leader in brackets, alignment character.
        std::wstring text;
        // One stop reads like "3@144[],;": alignment 3 at 144, no leader, aligned to a comma. The
        // closing semicolon separates stops, and an empty table gives an empty string.
        const TabStopTable table = as.operator()<ITextAttrTabs>();
        for (int32 i = 0; i < table.size(); ++i)
            text += std::to_wstring(table[i].GetAlignment()) + L"@" + VyAttrFields::RealText(table[i].GetPosition()) + L"[" +
                    U16ToWide(table[i].GetLeader()) + L"]" + static_cast<wchar_t>(table[i].GetAlignToChar()) + L";";
        return text;
    }
    default:
        return L"?";
    }
}

// Keeps the order in which the list holds its attributes, so comparing two results checks the
// order as well as the values. Several tests rely on that, for instance to see that the list type
// is added last.
Pairs Contents(const AttributeBossList& list)
{
    Pairs out;
    for (int32 i = 0; i < list.CountBosses(); ++i)
        out.emplace_back(list.GetClassN(i).Get(), ValueText(list, i));
    return out;
}

// Gives the thread's default tab alignment character back at the end of its scope.
struct DefaultAlignCharKept {
    // The saved value is taken when the object is created, so it must be declared before anything
    // that changes the default.
    DefaultAlignCharKept() = default;
    // A copy would write the saved character back a second time, at the end of its own scope.
    DefaultAlignCharKept(const DefaultAlignCharKept&) = delete;
    DefaultAlignCharKept& operator=(const DefaultAlignCharKept&) = delete;
    ~DefaultAlignCharKept() { TabStop::tl_DefaultAlignChar = saved; }
    const char32_t saved = TabStop::tl_DefaultAlignChar;
};

// The login data of the model plug-in, a fake with the configured list-style names, attached for
// the lifetime of the object.
struct LoggedIn {
    // The fake is installed before Attach runs, because the member initialiser comes before the
    // constructor body. Tests that need the login declare this object after the test host and
    // check the pointer before they use it.
    LoggedIn() : login(InstallWorkspaceFake<FakeLoginData>()) { ZelLoginData::GetInstance().Attach(); }
    ~LoggedIn() { ZelLoginData::GetInstance().Detach(); }
    // Copying is ruled out so that one Attach is matched by exactly one Detach.
    LoggedIn(const LoggedIn&) = delete;
    LoggedIn& operator=(const LoggedIn&) = delete;
    FakeLoginData* login;
};

// A document with two swatches, character and paragraph styles, a font family and one story of
// three paragraphs: "\n" and "\t" open the second and the third.
class VyListTabLineTest : public ::testing::Test {
protected:
    VyListTabLineTest() : styles_(doc_), text_(doc_)
    {
        red_ = doc_.AddSwatch("red", kColorSpaceRGB, {1, 0, 0});
        green_ = doc_.AddSwatch("green", kColorSpaceRGB, {0, 1, 0});
        // The paragraphs cover 0 to 9, 10 to 19 and 20 to 27, each with its closing return, 28
        // characters in all. The positions 0, 10 and 20 and the lengths 10 and 28 in the tests
        // come from this text, so changing it shifts them.
        story_ = text_.AddStory("Plain one\r\nLine fed\r\tTabbed\r");
        body_ = styles_.AddStyle(false, kInvalidUID, "Body");
        text_.ApplyStyle(story_, 0, 28, body_);
        charStyle_ = styles_.AddStyle(true, kInvalidUID, "Bullet char");
        arial_ = styles_.FontFamily("Arial");
        document_ = InterfacePtr<IDocument>(doc_.GetDocument(), IID_IDOCUMENT);
        // The owner gets a raw document pointer. It is declared after document_, so it is
        // destroyed first and the pointer stays valid for its whole life.
        owner_ = std::make_unique<VyStyle>(document_.get());
    }
    // Applying tab stops changes the thread's default alignment character: each test starts from the
    // host's own and gives back what it found.
    void SetUp() override { TabStop::tl_DefaultAlignChar = U'.'; }
    // Declared ahead of the other members, so it saves the character before SetUp overwrites it
    // and puts it back after the rest of the fixture has been destroyed.
    const DefaultAlignCharKept alignChar_;
    template <class I>
    void Run(uint32 cls, const typename I::ValueType& value, int32 start = 0, int32 length = 10)
    {
        text_.ApplyAttribute(story_, start, length, StyleBuilder::Attribute<I>(cls, value).get(), kCharAttrStrandBoss);
    }
    // The same for paragraph attributes. The strand is the only difference, and an attribute has
    // to go to the strand its writer reads from.
    template <class I>
    void Para(uint32 cls, const typename I::ValueType& value, int32 start = 0, int32 length = 10)
    {
        text_.ApplyAttribute(story_, start, length, StyleBuilder::Attribute<I>(cls, value).get(), kParaAttrStrandBoss);
    }
    // For paragraph attributes whose value is a plain integer, such as the list level 0x1A418 and
    // the count 0x1A407.
    void ParaInt(uint32 cls, int32 value, int32 start = 0, int32 length = 10)
    {
        text_.ApplyAttribute(story_, start, length, TextBuilder::IntAttribute(ClassID{cls}, value).get(), kParaAttrStrandBoss);
    }
    // The data the attribute writes at the position ("" when nothing), after a reset.
    std::wstring Written(VyAttributes& attribute, int32 position = 0)
    {
        // The same attribute object is used many times within a test, so the reset keeps a value
        // from an earlier call out of this one.
        attribute.Reset();
        const auto written = attribute_round_trip::WriteAll(Single(attribute), UIDRef(doc_.GetDataBase(), story_), position);
        // An empty string therefore means that no instruction was written, which differs from a
        // written "off" or "none". List type 5 in the bullet test is such a case.
        return written.empty() ? L"" : written.front().second;
    }
    // The list the attribute adds for the value.
    Pairs Applied(VyAttributes& attribute, const std::wstring& value)
    {
        // Without the reset, fields of the value before could survive into this list. Both steps
        // are expected to succeed here; tests of values that throw call TakeFromText and
        // ApplyToList themselves.
        attribute.Reset();
        EXPECT_TRUE(attribute.TakeFromText(attribute.GetKey(), value)) << value;
        auto list = std::make_shared<AttributeBossList>();
        EXPECT_TRUE(attribute.ApplyToList(list));
        return Contents(*list);
    }
    // A list of one attribute that the caller keeps owning.
    static attribute_round_trip::Attributes Single(VyAttributes& attribute)
    {
        // WriteAll takes a list that owns its attributes, while the tests hold theirs on the
        // stack. This wrapper is what the list owns and deletes; it passes the source and the
        // write on to the real attribute, which must outlive the list.
        struct Forwarding : VyAttributes {
            explicit Forwarding(VyAttributes& inner) : VyAttributes(inner.GetOwner(), inner.GetKey()), inner(inner) {}
            bool Write(int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent) override
            {
                return inner.Write(position, document, parent);
            }
            void SetSource(InterfacePtr<IPMUnknown> source) override { inner.SetSource(std::move(source)); }
            VyAttributes& inner;
        };
        attribute_round_trip::Attributes list;
        list.push_back(std::make_unique<Forwarding>(attribute));
        return list;
    }

    // The order of these members matters: the host exists before the document, and the two
    // builders are constructed from doc_. Destruction runs the other way round, so the host goes
    // last of them.
    TestHost host_;
    DocBuilder doc_;
    StyleBuilder styles_;
    TextBuilder text_;
    UID red_ = kInvalidUID, green_ = kInvalidUID, story_ = kInvalidUID, body_ = kInvalidUID, charStyle_ = kInvalidUID,
        arial_ = kInvalidUID;
    InterfacePtr<IDocument> document_;
    std::unique_ptr<VyStyle> owner_;
};

// ---- Underline and strikethrough ----

TEST_F(VyListTabLineTest, LinesWriteOffOrNineFields)
{
    VyCUnderlineAttr underline(owner_.get());
    VyCStrikethroughAttr strike(owner_.get());
    EXPECT_EQ(Written(underline), L"off");
    EXPECT_EQ(Written(strike), L"off");
    // The fixture gives the run no line attributes at all, so the "off" results above come from
    // defaults.
    Run<ITextAttrUnderlineMode>(0x1B2A, 2);
    EXPECT_EQ(Written(underline), L"off") << "only mode 1 is on";

    // After "on" come nine fields. Unset measures read as "auto", unset tints as 100 and unset
    // switches as 0.
    Run<ITextAttrUnderlineMode>(0x1B2A, 1);
    EXPECT_EQ(Written(underline), L"on:auto:auto:0::100:0:#000000:100:0") << "no swatch anywhere: empty colour field";
    Run<ITextAttrUID>(0x1B01, green_);
    EXPECT_EQ(Written(underline), L"on:auto:auto:0:#00FF00:100:0:#000000:100:0") << "the text colour stands in";
    // Distinct numbers show which class feeds which field: 0x1B94 gives the first after "on",
    // 0x1B91 the second, 0x1B93 the fifth and 0x1B90 the eighth.
    const struct {
        uint32 cls;
        double value;
    } settings[] = {{0x1B94, 2}, {0x1B91, 1.5}, {0x1B93, 50}, {0x1B90, 30}};
    for (const auto& s : settings)
        Run<ITextAttrRealNumber>(s.cls, s.value);
    // A colour of the line's own takes over from the text colour, so the field changes from
    // #00FF00 to #FF0000.
    Run<ITextAttrUID>(0x1B8D, red_);
    Run<ITextAttrBoolean>(0x1B92, kTrue);
    EXPECT_EQ(Written(underline), L"on:2:1.5:0:#FF0000:50:1:#000000:30:0");
    // One tint lies above 100 and the other is the negative number that stands for "auto" in the
    // measures. Both are written as 100.
    Run<ITextAttrRealNumber>(0x1B93, 150);
    Run<ITextAttrRealNumber>(0x1B90, -9999);
    EXPECT_EQ(Written(underline), L"on:2:1.5:0:#FF0000:100:1:#000000:100:0") << "tints out of range";

    // The strikethrough has its own classes, so the underline settings made above do not show in
    // it. Only the green text colour is shared, because 0x1B96 is not set.
    Run<ITextAttrBoolean>(0x1B3D, kTrue);
    Run<ITextAttrRealNumber>(0x1B9E, 0.5);
    Run<ITextAttrBoolean>(0x1B98, kTrue);
    EXPECT_EQ(Written(strike), L"on:0.5:auto:0:#00FF00:100:0:#000000:100:1");
    EXPECT_EQ(Written(strike, 12), L"off") << "the second paragraph has no strikethrough";
}

TEST_F(VyListTabLineTest, LinesApplyTheirFieldsInPlace)
{
    VyCUnderlineAttr underline(owner_.get());
    VyCStrikethroughAttr strike(owner_.get());
    const std::wstring red = std::to_wstring(red_);
    const std::wstring green = std::to_wstring(green_);
    // Each list is compared in field order, with the on/off switch first. "auto" becomes -9999,
    // while an empty colour or one without a swatch, such as #0000FF here, becomes 0. The fourth
    // and eighth fields add nothing, and a value that stops early adds only the fields it has:
    // "on:2:1.5" gives three attributes. The switch is case-sensitive, so "On" turns the line off.
    const struct {
        VyAttributes* attribute;
        std::wstring value;
        Pairs list;
    } cases[] = {
        {&underline, L"off", {{0x1B2A, L"0"}}},
        {&underline, L"On", {{0x1B2A, L"0"}}},
        {&underline, L"on", {{0x1B2A, L"1"}}},
        {&underline,
         L"on:auto:auto:0:#FF0000:50:1:#000000:100:0",
         {{0x1B2A, L"1"}, {0x1B94, L"-9999"}, {0x1B91, L"-9999"}, {0x1B8D, red}, {0x1B93, L"50"}, {0x1B92, L"true"}, {0x1B90, L"100"}, {0x1B8F, L"false"}}},
        {&underline,
         L"on:auto:auto:0::70:0:#000000:100:1",
         {{0x1B2A, L"1"}, {0x1B94, L"-9999"}, {0x1B91, L"-9999"}, {0x1B8D, L"0"}, {0x1B93, L"70"}, {0x1B92, L"false"}, {0x1B90, L"100"}, {0x1B8F, L"true"}}},
        {&underline, L"on:auto:auto:0:#0000FF:70",
         {{0x1B2A, L"1"}, {0x1B94, L"-9999"}, {0x1B91, L"-9999"}, {0x1B8D, L"0"}, {0x1B93, L"70"}}},
        {&underline, L"on:2:1.5", {{0x1B2A, L"1"}, {0x1B94, L"2"}, {0x1B91, L"1.5"}}},
        {&strike, L"off", {{0x1B3D, L"false"}}},
        {&strike,
         L"on:0.5:auto:0:#00FF00:100:0:#000000:100:1",
         {{0x1B3D, L"true"}, {0x1B9E, L"0.5"}, {0x1B9A, L"-9999"}, {0x1B96, green}, {0x1B9C, L"100"}, {0x1B9B, L"false"}, {0x1B99, L"100"},
          {0x1B98, L"true"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Applied(*c.attribute, c.value), c.list) << c.attribute->GetKey() << " " << c.value;

    underline.Reset();
    // Attributes go into the list while the fields are read. When "thick" fails to convert, the
    // switch and the first measure are already there, so a caller that catches the exception holds
    // a partly filled list.
    underline.TakeFromText(L"CUNDERLINE", L"on:auto:thick");
    auto list = std::make_shared<AttributeBossList>();
    EXPECT_THROW(underline.ApplyToList(list), std::bad_cast);
    EXPECT_EQ(Contents(*list), (Pairs{{0x1B2A, L"1"}, {0x1B94, L"-9999"}}));
}

// ---- Tab stops ----

TEST_F(VyListTabLineTest, TabStopsWriteEveryAlignment)
{
    VyPTabsAttr tabs(owner_.get());
    EXPECT_EQ(Written(tabs), L"off");
    TabStopTable table;
    // Alignment 7 has no letter of its own. It is written without the letter field, as "200:.:",
    // and such a stop is read back with alignment 0. The alignment character is written only for
    // alignment 3, which has the letter d.
    const struct {
        int32 alignment;
        double position;
        std::u16string leader;
        char32_t alignChar;
    } stops[] = {{0, 36, u"", U'.'}, {1, 72, u".", U'.'}, {2, 108.5, u"-=", U'.'}, {3, 144, u"", U','}, {7, 200, u".", U'.'}};
    for (const auto& s : stops) {
        TabStop stop;
        stop.SetAlignment(s.alignment);
        stop.SetPosition(s.position);
        stop.SetLeader(s.leader);
        stop.SetAlignToChar(s.alignChar);
        table.Insert(stop);
    }
    Para<ITextAttrTabs>(0x1B29, table);
    const std::wstring written = Written(tabs);
    EXPECT_EQ(written, L"on:l:36::|c:72:.:|r:108.5:-=:|d:144::,|200:.:");
    // The stop at 144 brings in the comma, and the stop at 200, which names no character, inherits
    // it although the source had a full stop there. The text form thus does not keep this
    // character for stops other than d.
    EXPECT_EQ(Applied(tabs, written), (Pairs{{0x1B29, L"0@36[].;1@72[.].;2@108.5[-=].;3@144[],;0@200[.],;"}}))
        << "the alignment character carries over within one value";
}

TEST_F(VyListTabLineTest, TabStopsApplyAndLeaveTheLastAlignmentCharacterAsTheThreadDefault)
{
    VyPTabsAttr tabs(owner_.get());
    // The stops come out ordered by position: "on:l:10::|::|" lists the stop at 0 first. There the
    // empty piece "::" becomes a stop at 0, while nothing after the last bar adds no stop. A
    // leader is cut to eight characters, and a value that does not begin with "on" gives an empty
    // table, the same as "off".
    const struct {
        std::wstring value;
        std::wstring stops;
        char32_t defaultAfter;
    } cases[] = {
        {L"off", L"", U'.'},
        {L"on:d:100:.:,", L"3@100[.],;", U','},
        {L"on:d:100::,", L"3@100[],;", U','},
        {L"on:200:.:", L"0@200[.].;", U'.'},
        {L"on:l:10::|c:20:..:", L"0@10[].;1@20[..].;", U'.'},
        {L"on:l:10::|::|", L"0@0[].;0@10[].;", U'.'},
        {L"on:l:10:123456789:", L"0@10[12345678].;", U'.'},
        {L"on:l:10::|d:20::;|r:30::", L"0@10[].;3@20[];;2@30[];;", U';'},
        {L"x:l:10::", L"", U'.'},
    };
    for (const auto& c : cases) {
        // Set again for each case, because a case with a d stop leaves its own character behind
        // and the next expected result would then depend on the order of the cases.
        TabStop::tl_DefaultAlignChar = U'.';
        EXPECT_EQ(Applied(tabs, c.value), (Pairs{{0x1B29, c.stops}})) << c.value;
        EXPECT_EQ(TabStop::tl_DefaultAlignChar, c.defaultAfter) << c.value;
    }
    // The default a value left is where the next value's stops start.
    TabStop::tl_DefaultAlignChar = U'.';
    // Called only for its side effect: the comma it leaves as the default is used by both stops of
    // the next value, which name no character.
    Applied(tabs, L"on:d:100::,");
    EXPECT_EQ(Applied(tabs, L"on:d:50::|l:70::"), (Pairs{{0x1B29, L"3@50[],;0@70[],;"}}));
    tabs.Reset();
    tabs.TakeFromText(L"PTABS", L"on:l:ten::");
    auto list = std::make_shared<AttributeBossList>();
    // Unlike the line attributes, the tab table is added as one attribute after its stops have
    // been read, so a position that fails to convert leaves the list empty.
    EXPECT_THROW(tabs.ApplyToList(list), std::bad_cast);
    EXPECT_TRUE(list->IsEmpty());
}

// ---- Bullets and numbering ----

TEST(VyPBNHelpersTest, KindsAndInvisibleCharacters)
{
    EXPECT_EQ(BulletKindFromTag(L"U"), 0);
    EXPECT_EQ(BulletKindFromTag(L"F"), 1);
    EXPECT_EQ(BulletKindFromTag(L"G"), 2);
    // Tags are case-sensitive, and one that is neither U nor F counts as kind 2, so the lower-case
    // u does not mean U.
    EXPECT_EQ(BulletKindFromTag(L"u"), 2);
    // The total guards the whole set up to 0x10FFF: a character added or dropped by mistake
    // changes it even when the samples below miss that character.
    int count = 0;
    for (char32_t c = 0; c <= 0x10FFF; ++c)
        count += IsInvisibleChar(c) ? 1 : 0;
    EXPECT_EQ(count, 46);
    // The samples sit close to the edges of the ranges. For example 0x1A is invisible and 0x1B is
    // not, and 0x2063 is invisible while 0x2062 is not.
    for (const char32_t c : {U'\x0A', U'\x0D', U'\x16', U'\x1A', U'\xAD', U'\x200B', U'\x202E', U'\x2063', U'\xFE0F', U'\xFEFF', U'\xFFFF'})
        EXPECT_TRUE(IsInvisibleChar(c)) << static_cast<uint32>(c);
    for (const char32_t c : {U'\x09', U'\x06', U'\x1B', U'\x2027', U'\x2062', U'\xFFFB', U' '})
        EXPECT_FALSE(IsInvisibleChar(c)) << static_cast<uint32>(c);
}

TEST_F(VyListTabLineTest, BulletsWriteTheirFields)
{
    VyPBNAttr pbn(owner_.get());
    EXPECT_EQ(Written(pbn), L"none");
    // Only the list type is set, so the rest shows the defaults: character 8226 of kind U, and -1
    // with an empty name for both the character style and the font family.
    Para<ITextAttrListType>(0x1A401, 1);
    EXPECT_EQ(Written(pbn), L"B:L:U:8226:-1:::-1::");
    Para<ITextAttrBulletChar>(0x1A406, BulletChar{1, 65});
    EXPECT_EQ(Written(pbn), L"B:L:F:65:-1:::-1::");
    Para<ITextAttrBulletChar>(0x1A406, BulletChar{2, 66});
    EXPECT_EQ(Written(pbn), L"B:L:G::-1:::-1::") << "no family: an empty glyph field";
    Para<ITextAttrUID>(0x1A413, arial_);
    Para<ITextAttrFontStyle>(0x1A414, PMString("Bold"));
    Para<ITextAttrUID>(0x1A41F, charStyle_);
    // The text after the bullet holds a colon on purpose. It is the last field, so it is written
    // without escaping and can still be read back whole.
    Para<ITextAttrString>(0x1A424, PMString("\t:after"));
    const std::wstring named = L"B:L:G:66:" + std::to_wstring(charStyle_) + L":Bullet char:Bold:" + std::to_wstring(arial_) + L":Arial:\t:after";
    EXPECT_EQ(Written(pbn), named);
    // What cannot be found here keeps its place, and the other settings still travel.
    Para<ITextAttrFontStyle>(0x1A414, PMString("Heavy"));
    EXPECT_EQ(Written(pbn), L"B:L:G::" + std::to_wstring(charStyle_) + L":Bullet char:Heavy:" + std::to_wstring(arial_) +
                                L":Arial:\t:after")
        << "the family lacks the face: no glyph";
    Para<ITextAttrFontStyle>(0x1A414, PMString("Bold"));
    Para<ITextAttrUID>(0x1A41F, 9999);
    EXPECT_EQ(Written(pbn), L"B:L:G:66:9999::Bold:" + std::to_wstring(arial_) + L":Arial:\t:after")
        << "a character style that is gone: its UID without a name";
    // A list type that is neither none, bullet nor numbering writes no instruction at all, not
    // even "none".
    Para<ITextAttrListType>(0x1A401, 5);
    EXPECT_EQ(Written(pbn), L"");
}

TEST_F(VyListTabLineTest, NumberingWritesFormatTagsMarkersAndTheRenderedNumber)
{
    VyPBNAttr pbn(owner_.get());
    // All three paragraphs are numbered, so the rendered numbers at positions 0, 10 and 20 are 1,
    // 2 and 3.
    Para<ITextAttrListType>(0x1A401, 2, 0, 28);
    ParaInt(0x1A418, 1, 0, 28);
    Para<ITextAttrString>(0x1A423, PMString(".)"), 0, 28);
    EXPECT_EQ(Written(pbn), L"N:1:107639:A:.):L:-1::OFF:0:OFF:N:1.):") << "before login every style matches the empty name";
    // From here on only the first paragraph is changed. The other two keep the default format
    // 107639, which is 0x1A477, and the suffix ".)", as the later expectations show.
    Para<ITextAttrClassIDRef>(0x1A40B, ClassID{0x1A472});
    Para<ITextAttrString>(0x1A423, PMString(""));
    Para<ITextAttrBoolean>(0x1A419, kTrue);
    EXPECT_EQ(Written(pbn), L"N:1:107634:K::L:-1::ON:0:OFF:N:1:");
    // This format has no letter tag, so the tag field is empty while the class number is still
    // written.
    Para<ITextAttrClassIDRef>(0x1A40B, ClassID{0x1A480});
    Para<ITextAttrUID>(0x1A420, charStyle_);
    EXPECT_EQ(Written(pbn), L"N:1:107648:::L:" + std::to_wstring(charStyle_) + L":Bullet char:ON:0:OFF:N:1:");

    // A count of 1 over the first character of the paragraph: a line feed is invisible, a tab not.
    ParaInt(0x1A407, 1, 0, 28);
    EXPECT_EQ(Written(pbn, 10), L"N:1:107639:A:.):L:-1::OFF:1:OFF:N:2.):");
    EXPECT_EQ(Written(pbn, 20), L"N:1:107639:A:.):L:-1::OFF:1:OFF:N:3.:");

    const LoggedIn session;
    FakeLoginData* login = session.login;
    ASSERT_NE(login, nullptr);
    // With names configured, the marker field depends on the paragraph style: "Num list" gives N,
    // "Bul list" gives B, and "Body" on the third paragraph matches neither and leaves it empty.
    login->numberingStyleName = L"Num";
    login->bulletStyleName = L"Bul";
    const UID numbered = styles_.AddStyle(false, kInvalidUID, "Num list");
    const UID bulleted = styles_.AddStyle(false, kInvalidUID, "Bul list");
    // Applying a style keeps the attributes set directly on the paragraphs, so the same format,
    // suffix and count appear again below.
    text_.ApplyStyle(story_, 0, 10, numbered);
    text_.ApplyStyle(story_, 10, 10, bulleted);
    EXPECT_EQ(Written(pbn, 0), L"N:1:107648:::L:" + std::to_wstring(charStyle_) + L":Bullet char:ON:1:OFF:N::")
        << "a count of 1 over a visible character drops the only character";
    EXPECT_EQ(Written(pbn, 10), L"N:1:107639:A:.):L:-1::OFF:1:OFF:B:2.):");
    EXPECT_EQ(Written(pbn, 20), L"N:1:107639:A:.):L:-1::OFF:1:OFF::3.:");
}

TEST_F(VyListTabLineTest, BulletsAndNumberingReadEveryWrittenForm)
{
    VyPBNAttr pbn(owner_.get());
    const std::wstring style = std::to_wstring(charStyle_);
    const std::wstring family = std::to_wstring(arial_);
    const Pairs plainBullet{{0x1A406, L"0/8226"}, {0x1A414, L""}, {0x1A424, L""}, {0x1A401, L"1"}};
    // The alignment field may be missing in both forms, and a bullet value may also lack its kind
    // and character. A UID of -1 adds no attribute, whereas an empty one, as in "B:", adds 0. The
    // format tag, the names and the rendered number are read past. The list type comes last in
    // each list that sets one, and an unknown first letter such as "b" means no list.
    const struct {
        std::wstring value;
        Pairs list;
    } cases[] = {
        {L"none", {{0x1A401, L"0"}}},
        {L"b:L:U:8226:-1:::-1::", {{0x1A401, L"0"}}},
        {L"B:L:U:8226:-1:::-1::", plainBullet},
        {L"B:U:8226:-1:::-1::", plainBullet},
        {L"B:R:F:65:-1:::-1::", {{0x1A406, L"1/65"}, {0x1A414, L""}, {0x1A424, L""}, {0x1A401, L"1"}}},
        {L"B:L:G::-1:::-1::", {{0x1A406, L"2/0"}, {0x1A414, L""}, {0x1A424, L""}, {0x1A401, L"1"}}},
        {L"B:L:-1:::-1::", {{0x1A414, L""}, {0x1A424, L""}, {0x1A401, L"1"}}},
        {L"B:L:G:66:" + style + L":Bullet char:Bold:" + family + L":Arial:\t:after",
         {{0x1A406, L"2/66"}, {0x1A41F, style}, {0x1A414, L"Bold"}, {0x1A413, family}, {0x1A424, L"\t:after"}, {0x1A401, L"1"}}},
        {L"B:",
         {{0x1A406, L"2/0"}, {0x1A41F, L"0"}, {0x1A414, L""}, {0x1A413, L"0"}, {0x1A424, L""}, {0x1A401, L"1"}}},
        {L"N:1:107639:A:.):L:-1::OFF:0:OFF:N:1.):",
         {{0x1A418, L"1"}, {0x1A40B, L"107639"}, {0x1A423, L".)"}, {0x1A419, L"false"}, {0x1A407, L"0"},
          {0x1A41D, L"false"}, {0x1A401, L"2"}}},
        {L"N:3:107634:K::" + style + L":Bullet char:ON:7:ON:B:1:",
         {{0x1A418, L"3"}, {0x1A40B, L"107634"}, {0x1A423, L""}, {0x1A420, style}, {0x1A419, L"true"}, {0x1A407, L"7"},
          {0x1A41D, L"true"}, {0x1A401, L"2"}}},
        {L"N:1:107648:::C:-1::OFF:2:OFF::1:",
         {{0x1A418, L"1"}, {0x1A40B, L"107648"}, {0x1A423, L""}, {0x1A419, L"false"}, {0x1A407, L"2"}, {0x1A41D, L"false"},
          {0x1A401, L"2"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Applied(pbn, c.value), c.list) << c.value;

    // A field that does not read; a name holding ":" shifts the fields after it.
    for (const std::wstring& bad : {std::wstring(L"N:one"), L"B:L:U:8226:" + style + L":a:b:Bold:-1::"}) {
        pbn.Reset();
        pbn.TakeFromText(L"PBN", bad);
        auto list = std::make_shared<AttributeBossList>();
        EXPECT_THROW(pbn.ApplyToList(list), std::bad_cast) << bad;
        // Because the list type is added last, a value that fails halfway cannot turn the
        // paragraph into a list, though other attributes may already have been added.
        EXPECT_FALSE(list->ContainsAttribute(ClassID{0x1A401})) << "no list type: " << bad;
    }
}

TEST_F(VyListTabLineTest, AMarkedNumberingAddsTheConfiguredStyleOfItsLevel)
{
    const LoggedIn session;
    FakeLoginData* login = session.login;
    ASSERT_NE(login, nullptr);
    login->numberingStyleName = L"Num";
    const UID levelOne = styles_.AddStyle(false, kInvalidUID, "Num one");
    const UID levelTwo = styles_.AddStyle(false, kInvalidUID, "Num two");
    // Two styles fit both the name and level 2. The values 20 and 30 tell them apart, and the
    // expected 20 shows that the one created first is used. The value 10 would reveal a style of
    // the wrong level.
    const UID levelTwoLater = styles_.AddStyle(false, kInvalidUID, "Num two later");
    styles_.SetAttribute(levelOne, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B16, 10).get());
    for (const UID style : {levelTwo, levelTwoLater}) {
        styles_.SetAttribute(style, TextBuilder::IntAttribute(kTextAttrListLevelBoss, 2).get());
        styles_.SetAttribute(style, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B16, style == levelTwo ? 20 : 30).get());
    }
    VyPBNAttr pbn(owner_.get());
    const Pairs numbering{{0x1A418, L"2"}, {0x1A40B, L"107639"}, {0x1A423, L""}, {0x1A419, L"false"}, {0x1A407, L"0"}, {0x1A41D, L"false"}};
    Pairs expected = numbering;
    // The attributes of the style go in before the list type. Its level does not appear as a
    // second entry, because the numbering has already added that class with the same value, 2.
    expected.insert(expected.end(), {{0x1B16, L"20"}, {0x1A401, L"2"}});  // the level is the same class
    EXPECT_EQ(Applied(pbn, L"N:2:107639:A::L:-1::OFF:0:OFF:N:1:"), expected);
    expected = numbering;
    expected.emplace_back(0x1A401, L"2");
    EXPECT_EQ(Applied(pbn, L"N:2:107639:A::L:-1::OFF:0:OFF:B:1:"), expected) << "no bullet style configured";
    EXPECT_EQ(Applied(pbn, L"N:2:107639:A::L:-1::OFF:0:OFF::1:"), expected);
}

}  // namespace list_tab_line_test

namespace list_tab_line_test
{

// The members of this test, each owned by the returned list.
attribute_round_trip::Attributes Members(VyStyle* owner)
{
    attribute_round_trip::Attributes members;
    members.push_back(std::make_unique<VyPBNAttr>(owner));
    members.push_back(std::make_unique<VyPTabsAttr>(owner));
    members.push_back(std::make_unique<VyCUnderlineAttr>(owner));
    members.push_back(std::make_unique<VyCStrikethroughAttr>(owner));
    return members;
}

// One document of the round trip: the same swatch, styles, family and text each time; the
// source also carries lists, tab stops and lines of its own.
struct ListDocument {
    explicit ListDocument(bool local) : styles(doc), text(doc)
    {
        // Both documents run these steps in the same order, before the early return. The written
        // values contain UIDs of styles and fonts, so they can only compare equal when both
        // documents use the same ones.
        const UID red = doc.AddSwatch("red", kColorSpaceRGB, {1, 0, 0});
        story = text.AddStory("Bulleted\rNumbered\rPlain\r");
        text.ApplyStyle(story, 0, 25, styles.AddStyle(false, kInvalidUID, "Body"));
        text.ApplyStyle(story, 9, 9, styles.AddStyle(false, kInvalidUID, "Num list"));
        const UID charStyle = styles.AddStyle(true, kInvalidUID, "Bullet char");
        const UID arial = styles.FontFamily("Arial");
        if (!local)
            return;
        const auto para = [this](int32 start, int32 length, const InterfacePtr<IPMUnknown>& attribute) {
            text.ApplyAttribute(story, start, length, attribute.get(), kParaAttrStrandBoss);
        };
        const auto run = [this](int32 start, const InterfacePtr<IPMUnknown>& attribute) {
            text.ApplyAttribute(story, start, 4, attribute.get(), kCharAttrStrandBoss);
        };
        para(0, 9, StyleBuilder::Attribute<ITextAttrListType>(0x1A401, 1));
        para(0, 9, StyleBuilder::Attribute<ITextAttrBulletChar>(0x1A406, BulletChar{2, 0x25CF}));
        para(0, 9, StyleBuilder::Attribute<ITextAttrUID>(0x1A41F, charStyle));
        para(0, 9, StyleBuilder::Attribute<ITextAttrUID>(0x1A413, arial));
        para(0, 9, StyleBuilder::Attribute<ITextAttrFontStyle>(0x1A414, PMString("Bold")));
        para(0, 9, StyleBuilder::Attribute<ITextAttrString>(0x1A424, PMString("\t")));
        TabStopTable tabs;
        for (int32 alignment = 0; alignment < 4; ++alignment) {
            TabStop stop;
            stop.SetAlignment(alignment);
            stop.SetPosition(36.0 * (alignment + 1));
            stop.SetLeader(alignment == 1 ? u"" : u".");
            // The comma goes on all four stops but is written only for alignment 3. The first
            // three therefore come back with another character in the target, which does not show
            // when they are written again.
            stop.SetAlignToChar(U',');
            tabs.Insert(stop);
        }
        para(0, 9, StyleBuilder::Attribute<ITextAttrTabs>(0x1B29, tabs));
        para(9, 9, StyleBuilder::Attribute<ITextAttrListType>(0x1A401, 2));
        para(9, 9, TextBuilder::IntAttribute(kTextAttrListLevelBoss, 1));
        para(9, 9, StyleBuilder::Attribute<ITextAttrClassIDRef>(0x1A40B, ClassID{0x1A478}));
        para(9, 9, StyleBuilder::Attribute<ITextAttrString>(0x1A423, PMString(".")));
        para(9, 9, StyleBuilder::Attribute<ITextAttrBoolean>(0x1A41D, kTrue));
        run(0, StyleBuilder::Attribute<ITextAttrUnderlineMode>(0x1B2A, 1));
        run(0, StyleBuilder::Attribute<ITextAttrUID>(0x1B8D, red));
        run(0, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B94, 1.5));
        run(0, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B93, 60));
        run(9, StyleBuilder::Attribute<ITextAttrBoolean>(0x1B3D, kTrue));
        run(9, StyleBuilder::Attribute<ITextAttrBoolean>(0x1B9B, kTrue));
        run(9, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B99, 20));
    }
    UIDRef Story() const { return UIDRef(doc.GetDataBase(), story); }

    // Applies the list over the range: the line attributes to the characters, the others to the
    // paragraph.
    void Apply(int32 start, int32 length, const AttributeBossList& list)
    {
        for (int32 i = 0; i < list.CountBosses(); ++i) {
            const uint32 cls = list.GetClassN(i).Get();
            const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(ClassID{cls});
            const InterfacePtr<IPMUnknown> attribute(entry ? list.QueryBossN(i, PMIID{entry->valueIID}) : nullptr);
            // The assertion leaves only this method, with the remaining attributes not applied;
            // the caller goes on and its comparison then fails too.
            ASSERT_TRUE(attribute) << cls;
            // The two switches and the range from 0x1B8D to 0x1B9E belong to characters. On the
            // paragraph strand they would not reach the runs that the line writers read.
            const bool line = cls == 0x1B2A || cls == 0x1B3D || (cls >= 0x1B8D && cls <= 0x1B9E);
            text.ApplyAttribute(story, start, length, attribute.get(), line ? kCharAttrStrandBoss : kParaAttrStrandBoss);
        }
    }

    DocBuilder doc;
    StyleBuilder styles;
    TextBuilder text;
    UID story = kInvalidUID;
};

// The instructions with the fields that are written only (line type and gap colour) masked.
std::vector<attribute_round_trip::Instruction> Masked(std::vector<attribute_round_trip::Instruction> instructions)
{
    for (auto& [key, value] : instructions)
        if ((key == L"CUNDERLINE" || key == L"CSTRIKETHROUGH") && value != L"off") {
            std::vector<std::wstring> fields = VyAttrFields::Split(value);
            for (const std::size_t writtenOnly : {3u, 7u})
                if (writtenOnly < fields.size())
                    fields[writtenOnly] = L"*";
            value = VyAttrFields::Join(fields);
        }
    return instructions;
}

TEST(VyListTabLineRoundTripTest, ListsTabsAndLinesComeBackTheSame)
{
    // This test does not use the fixture, so it needs its own guard: applying the source's d stop
    // changes the thread's default.
    const DefaultAlignCharKept alignChar;
    TestHost host;
    const LoggedIn session;
    ASSERT_NE(session.login, nullptr);
    session.login->numberingStyleName = L"Num";
    session.login->bulletStyleName = L"Bul";
    ListDocument source(true);
    ListDocument target(false);
    const InterfacePtr<IDocument> sourceDoc(source.doc.GetDocument(), IID_IDOCUMENT);
    const InterfacePtr<IDocument> targetDoc(target.doc.GetDocument(), IID_IDOCUMENT);
    VyStyle sourceOwner(sourceDoc.get());
    VyStyle targetOwner(targetDoc.get());

    const struct {
        int32 start;
        int32 length;
    } paragraphs[] = {{0, 9}, {9, 9}, {18, 6}};
    for (const auto& p : paragraphs) {
        const auto written = attribute_round_trip::WriteAll(Members(&sourceOwner), source.Story(), p.start);
        // Each member must write something for each paragraph, even if only "none" or "off". An
        // assertion is used because the indexes further down need all four.
        ASSERT_EQ(written.size(), 4u) << p.start;
        // The target has to differ beforehand, or the equality below would prove nothing. The
        // third paragraph is left out because it has no settings of its own in either document.
        if (p.start < 18) {
            EXPECT_NE(attribute_round_trip::WriteAll(Members(&targetOwner), target.Story(), p.start), written) << p.start;
        }
        const auto list = attribute_round_trip::TakeAndApply(Members(&targetOwner), written);
        target.Apply(p.start, p.length, *list);
        EXPECT_EQ(Masked(attribute_round_trip::WriteAll(Members(&targetOwner), target.Story(), p.start)), Masked(written))
            << p.start;
    }
    // The forms this fixture is to cover.
    const auto first = attribute_round_trip::WriteAll(Members(&sourceOwner), source.Story(), 0);
    // 9679 is the decimal form of 0x25CF. The check stops after ten characters, since the UIDs
    // that follow depend on the document.
    EXPECT_EQ(first[0].second.substr(0, 10), L"B:L:G:9679");
    EXPECT_EQ(first[2].second, L"on:1.5:auto:0:#FF0000:60:0:#000000:100:0");
    EXPECT_EQ(first[1].second, L"on:l:36:.:|c:72::|r:108:.:|d:144:.:,");
    const auto second = attribute_round_trip::WriteAll(Members(&sourceOwner), source.Story(), 9);
    // The paragraph starts the numbering, so format 107640 with tag RU renders "I", and the suffix
    // adds the full stop. The marker N comes from the style "Num list".
    EXPECT_EQ(second[0].second, L"N:1:107640:RU:.:L:-1::OFF:0:ON:N:I.:");
    EXPECT_EQ(second[3].second, L"on:auto:auto:0::100:1:#000000:20:0");
}

}  // namespace list_tab_line_test
