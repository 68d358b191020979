/*
 * Checks the attribute objects that turn paragraph formatting into XML processing instructions and
 * back into host attribute lists. In the writing direction, settings are put on a paragraph style,
 * an attribute reads them from the story at position 0, and an in-memory DOM document collects the
 * instruction it writes. In the reading direction, a key and its text go through TakeFromText,
 * then ApplyToList fills a list that is flattened to class and value pairs for comparison. An
 * attribute remembers its last value between writes, so the shared helpers reset it before each
 * use. The closing round trip joins both directions across two documents that start out with
 * different formatting.
 */
#include "commonZi/TextAttributes/AttributeRoundTrip.h"
#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyAttributes.h"
#include "commonZi/TextAttributes/VyKeyedAttributes.h"
#include "commonZi/TextAttributes/VyPAlignAttr.h"
#include "commonZi/TextAttributes/VyPAlignBLineAttr.h"
#include "commonZi/TextAttributes/VyPAlignOFLAttr.h"
#include "commonZi/TextAttributes/VyPBLineAttr.h"
#include "commonZi/TextAttributes/VyPBoderColorAttr.h"
#include "commonZi/TextAttributes/VyPBoderStrokeAttr.h"
#include "commonZi/TextAttributes/VyPDCCharsAttr.h"
#include "commonZi/TextAttributes/VyPDCLinesAttr.h"
#include "commonZi/TextAttributes/VyPFLIndentAttr.h"
#include "commonZi/TextAttributes/VyPHyphenAttr.h"
#include "commonZi/TextAttributes/VyPJustifyAttr.h"
#include "commonZi/TextAttributes/VyPKOptionsAttr.h"
#include "commonZi/TextAttributes/VyPLIndentAttr.h"
#include "commonZi/TextAttributes/VyPLLIndentAttr.h"
#include "commonZi/TextAttributes/VyPRIndentAttr.h"
#include "commonZi/TextAttributes/VyPRuleAttr.h"
#include "commonZi/TextAttributes/VyPSAfterAttr.h"
#include "commonZi/TextAttributes/VyPSBeforeAttr.h"
#include "commonZi/TextAttributes/VyPSpanColumnAttr.h"
#include "commonZi/TextAttributes/VyPStyleNameAttr.h"
#include "commonZi/TextAttributes/VyStyle.h"
#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"
#include "host/documents/IDocument.h"
#include "host/swatches/SwatchIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace hs;
using namespace XERCES_CPP_NAMESPACE;

namespace
{

using Instructions = std::vector<std::pair<std::wstring, std::wstring>>;

// A DOM document with one element that collects the written instructions.
class InstructionSink {
public:
    InstructionSink()
    {
        // Xerces has to be initialised before the implementation registry is used, so this must
        // stay ahead of the lookup.
        EnsureXercesInitialised();
        DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
        // The caller owns what createDocument returns. The root element TEXT gives the attributes
        // a parent to append to.
        document_.reset(implementation->createDocument(nullptr, u"TEXT", nullptr));
    }
    DOMDocument* Document() const { return document_.get(); }
    DOMElement* Parent() const { return document_->getDocumentElement(); }
    // Walks the root's direct children in document order and keeps the processing instructions as
    // target and data pairs, so a comparison checks their order and number as well as their text.
    Instructions Taken() const
    {
        Instructions result;
        for (DOMNode* node = Parent()->getFirstChild(); node; node = node->getNextSibling())
            if (node->getNodeType() == DOMNode::PROCESSING_INSTRUCTION_NODE) {
                const auto* pi = static_cast<DOMProcessingInstruction*>(node);
                result.emplace_back(VyXMLChConv(pi->getTarget()).GetWideText(), VyXMLChConv(pi->getData()).GetWideText());
            }
        return result;
    }

private:
    std::unique_ptr<DOMDocument> document_;
};

// An attribute whose rendered text the test sets.
class FixedTextAttr : public VyKeyedAttributes {
public:
    // PTEST serves as the instruction target, which is why it appears as the first half of the
    // expected pairs.
    explicit FixedTextAttr(VyStyle* owner) : VyKeyedAttributes(owner, L"PTEST") {}
    // Stands in for reading a host value: it puts the test's text where a rendered value would go,
    // then leaves the decision whether to emit an instruction to the base Write.
    bool Write(int32 position, DOMDocument* document, DOMElement* parent) override
    {
        Text() = next;
        return VyAttributes::Write(position, document, parent);
    }
    std::wstring next;
};

// The attribute classes and values a list holds, as text.
std::vector<std::pair<uint32, std::wstring>> Contents(const AttributeBossList& list)
{
    // Pairs keep the order in which ApplyToList added the attributes, so the expected lists below
    // are sensitive to order.
    std::vector<std::pair<uint32, std::wstring>> out;
    for (int32 i = 0; i < list.CountBosses(); ++i) {
        const ClassID cls = list.GetClassN(i);
        // Stays in the result if none of the interfaces tried below answers, so an unexpected kind
        // of attribute shows up as a mismatch instead of disappearing.
        std::wstring value = L"?";
        // The value's type is found by asking the boss for one interface after another, and the
        // first that answers decides the format. Enumerated values come last because they sit
        // under several different interface IDs, all read through the same alignment type.
        if (InterfacePtr<ITextAttrRealNumber> r(static_cast<ITextAttrRealNumber*>(list.QueryBossN(i, ITextAttrRealNumber::kDefaultIID))); r)
            value = VyAttrFields::RealText(r->Get());
        else if (InterfacePtr<ITextAttrInt16> s(static_cast<ITextAttrInt16*>(list.QueryBossN(i, ITextAttrInt16::kDefaultIID))); s)
            value = std::to_wstring(s->Get());
        else if (InterfacePtr<ITextAttrBoolean> b(static_cast<ITextAttrBoolean*>(list.QueryBossN(i, ITextAttrBoolean::kDefaultIID))); b)
            value = b->Get() ? L"true" : L"false";
        else if (InterfacePtr<ITextAttrBool> b2(static_cast<ITextAttrBool*>(list.QueryBossN(i, ITextAttrBool::kDefaultIID))); b2)
            value = b2->Get() ? L"true" : L"false";
        else if (InterfacePtr<ITextAttrInt64> w(static_cast<ITextAttrInt64*>(list.QueryBossN(i, ITextAttrInt64::kDefaultIID))); w)
            value = std::to_wstring(w->Get().high) + L"/" + std::to_wstring(w->Get().low);
        else
            for (PMIID iid : {PMIID{0x1B09}, PMIID{0x1B0B}, PMIID{0x1B0E}, PMIID{0x1B13}, PMIID{0x1B18}})
                if (InterfacePtr<ITextAttrAlignment> n(static_cast<ITextAttrAlignment*>(list.QueryBossN(i, iid))); n)
                    value = std::to_wstring(n->Get());
        // The class is recorded even where the value could not be read.
        out.emplace_back(cls.Get(), value);
    }
    return out;
}

// A document with three swatches and one story under a paragraph style.
class VyParaAttributesTest : public ::testing::Test {
protected:
    // The style and text builders work on doc_, so it has to be constructed before them. Members
    // are built in declaration order, whatever order this list has.
    VyParaAttributesTest() : styles_(doc_), text_(doc_)
    {
        red_ = doc_.AddSwatch("red", kColorSpaceRGB, {1, 0, 0});
        green_ = doc_.AddSwatch("green", kColorSpaceRGB, {0, 1, 0});
        // A second swatch with the same colour as red_, so that a lookup by UID can be told apart
        // from a lookup by colour.
        red2_ = doc_.AddSwatch("red again", kColorSpaceRGB, {1, 0, 0});
        story_ = text_.AddStory("First paragraph\rSecond\r");
        body_ = styles_.AddStyle(false, kInvalidUID, "Body");
        // The range 0 to 23 is the whole story: 15 characters and a return, then 6 characters and
        // a return.
        text_.ApplyStyle(story_, 0, 23, body_);
        document_ = InterfacePtr<IDocument>(doc_.GetDocument(), IID_IDOCUMENT);
        style_ = std::make_unique<VyStyle>(document_.get());
    }
    template <class I>
    void Set(uint32 cls, const typename I::ValueType& value)
    {
        styles_.SetAttribute(body_, StyleBuilder::Attribute<I>(cls, value).get());
    }
    InterfacePtr<IPMUnknown> Source() const { return InterfacePtr<IPMUnknown>(UIDRef(doc_.GetDataBase(), story_), IID_ITEXTMODEL); }
    // The data the attribute writes at position 0 ("" when nothing).
    std::wstring Written(VyAttributes& attribute)
    {
        InstructionSink sink;
        // The source must be set before Write, since an attribute without one writes nothing.
        // Reset then drops the remembered value; without it, a second call with an unchanged
        // setting would give an empty string.
        attribute.SetSource(Source());
        attribute.Reset();
        attribute.Write(0, sink.Document(), sink.Parent());
        const Instructions taken = sink.Taken();
        // Looks at the first instruction only, which is enough because Write is called once here.
        return taken.empty() ? L"" : taken.front().second;
    }
    // The list the attribute adds for the value.
    std::vector<std::pair<uint32, std::wstring>> Applied(VyAttributes& attribute, const std::wstring& value)
    {
        // Clears whatever an earlier case left pending, so that one attribute object can serve
        // several cases in a row.
        attribute.Reset();
        EXPECT_TRUE(attribute.TakeFromText(attribute.GetKey(), value)) << value;
        // A fresh list per call, so the result holds nothing but what this one value added.
        auto list = std::make_shared<AttributeBossList>();
        EXPECT_TRUE(attribute.ApplyToList(list));
        return Contents(*list);
    }

    // Declaration order matters here: the host is built first and destroyed last, and style_,
    // which is made from document_, is destroyed before it.
    TestHost host_;
    DocBuilder doc_;
    StyleBuilder styles_;
    TextBuilder text_;
    UID red_ = kInvalidUID, green_ = kInvalidUID, red2_ = kInvalidUID, story_ = kInvalidUID, body_ = kInvalidUID;
    InterfacePtr<IDocument> document_;
    std::unique_ptr<VyStyle> style_;
};

using Pairs = std::vector<std::pair<uint32, std::wstring>>;

// Runs one attribute through a series of positions. Write returns true only where an instruction
// is expected, so the three true results match the three entries compared at the end.
TEST_F(VyParaAttributesTest, BaseWritesOnlyChangesAndKeepsTheKnownValue)
{
    FixedTextAttr attribute(style_.get());
    InstructionSink sink;
    attribute.next = L"12";
    EXPECT_TRUE(attribute.Write(0, sink.Document(), sink.Parent()));
    EXPECT_FALSE(attribute.Write(1, sink.Document(), sink.Parent()));
    attribute.next = L"";  // a gap with no host value
    EXPECT_FALSE(attribute.Write(2, sink.Document(), sink.Parent()));
    // The empty value in between did not replace the remembered "12", so the same text after the
    // gap is still no change.
    attribute.next = L"12";
    EXPECT_FALSE(attribute.Write(3, sink.Document(), sink.Parent()));
    // Forgetting the value makes the same "12" count as new, which explains the second identical
    // entry in the expected list.
    attribute.Reset();
    EXPECT_TRUE(attribute.Write(4, sink.Document(), sink.Parent()));
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one of them.
    attribute.next = L"a\x0001" L"b";
    EXPECT_TRUE(attribute.Write(5, sink.Document(), sink.Parent()));
    // The control character is dropped from the instruction data but kept in the remembered value.
    // The next Write compares against that unfiltered text; comparing with the cleaned "ab" would
    // emit the instruction again.
    EXPECT_EQ(attribute.GetValue(), L"a\x0001" L"b");
    EXPECT_FALSE(attribute.Write(6, sink.Document(), sink.Parent()));
    EXPECT_EQ(sink.Taken(), (Instructions{{L"PTEST", L"12"}, {L"PTEST", L"12"}, {L"PTEST", L"ab"}}));
}

TEST_F(VyParaAttributesTest, TakingMatchesTheKeyExactlyAndStaysPending)
{
    VyPLIndentAttr indent(style_.get());
    // The key comparison is case sensitive, and a refused key leaves the attribute with nothing
    // pending and nothing to apply.
    EXPECT_FALSE(indent.TakeFromText(L"plindent", L"3"));
    EXPECT_FALSE(indent.IsPending());
    auto list = std::make_shared<AttributeBossList>();
    EXPECT_FALSE(indent.ApplyToList(list));
    // An empty value is accepted at this stage. The text is parsed as a number in ApplyToList, so
    // the failure surfaces there as std::bad_cast.
    EXPECT_TRUE(indent.TakeFromText(L"PLINDENT", L""));
    EXPECT_TRUE(indent.IsPending());
    EXPECT_THROW(indent.ApplyToList(list), std::bad_cast);
    EXPECT_TRUE(indent.TakeFromText(L"PLINDENT", L"3"));
    EXPECT_TRUE(indent.ApplyToList(list));
    // Applying does not use up the pending value: a second call succeeds too, and the attribute is
    // still pending afterwards.
    EXPECT_TRUE(indent.ApplyToList(list));
    EXPECT_TRUE(indent.IsPending());
}

TEST_F(VyParaAttributesTest, StyleNameCannotEndTheInstruction)
{
    // The name contains "?>", which closes a processing instruction in XML; written unchanged, it
    // would let the rest of the name be parsed as an element X.
    const UID odd = styles_.AddStyle(false, kInvalidUID, "A?><X/>");
    text_.ApplyStyle(story_, 0, 23, odd);
    VyPStyleNameAttr name(style_.get());
    InstructionSink sink;
    name.SetSource(Source());
    ASSERT_TRUE(name.Write(0, sink.Document(), sink.Parent()));
    // The remembered value is the real style name. The change that makes it harmless to the XML is
    // made in the written data alone.
    EXPECT_EQ(name.GetValue(), L"A?><X/>");

    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    const std::unique_ptr<DOMLSSerializer> serializer(implementation->createLSSerializer());
    XMLCh* xml = serializer->writeToString(sink.Document());
    const std::wstring text = VyXMLChConv(xml).GetWideText();
    // The buffer from writeToString belongs to the caller and has to go back through the Xerces
    // release function.
    XMLString::release(&xml);
    const std::string utf8(text.begin(), text.end());  // ASCII only here
    // Skips the XML declaration. It names the encoding of the UTF-16 string the serializer
    // produced, which no longer fits the one-byte characters parsed below.
    const std::string body = utf8.substr(utf8.find("<TEXT"));
    XercesDOMParser parser;
    MemBufInputSource input(reinterpret_cast<const XMLByte*>(body.data()), body.size(), "styles");
    parser.parse(input);
    ASSERT_EQ(parser.getErrorCount(), 0u) << body;
    DOMElement* root = parser.getDocument()->getDocumentElement();
    EXPECT_EQ(root->getElementsByTagName(u"X")->getLength(), 0u);
    ASSERT_NE(root->getFirstChild(), nullptr);
    ASSERT_EQ(root->getFirstChild()->getNodeType(), DOMNode::PROCESSING_INSTRUCTION_NODE);
    // A space between "?" and ">" breaks up the terminator, so the whole name comes back as data
    // of a single instruction.
    EXPECT_EQ(VyXMLChConv(static_cast<DOMProcessingInstruction*>(root->getFirstChild())->getData()).GetWideText(), L"A? ><X/>");
}

TEST(VyAttrFieldsTest, ScaledRealsAreWrittenWithoutNoiseAndReadBack)
{
    for (const double value : {0.07, 0.29, 0.57, 1.1})
        for (const double factor : {100.0, 1000.0}) {
            // Binary multiplication leaves noise, for instance 0.07 * 100 gives 7.000000000000001.
            // The limit of four characters catches that, the longest clean result here being
            // "1100" for 1.1 * 1000.
            const std::wstring text = VyAttrFields::ScaledRealText(value, factor);
            EXPECT_LE(text.size(), 4u) << text;
            // Compared exactly, without a tolerance: dividing the written number by the factor
            // must give back the very same double.
            EXPECT_EQ(VyAttrFields::ReadReal(text) / factor, value) << text;
        }
    EXPECT_EQ(VyAttrFields::ScaledRealText(0.07, 100), L"7");
    // Empty fields survive, including the one after a trailing colon, because fields are
    // identified by position. An empty string gives no fields at all instead of one empty field.
    EXPECT_EQ(VyAttrFields::Split(L"a::b:"), (std::vector<std::wstring>{L"a", L"", L"b", L""}));
    EXPECT_TRUE(VyAttrFields::Split(L"").empty());
}

TEST_F(VyParaAttributesTest, ResolveSwatchTrustsAUidOnlyWhileItsColourMatches)
{
    VyPRuleAttr rule(style_.get(), true);
    const auto text = [](UID uid) { return std::to_wstring(uid); };
    // Two swatches share this colour, and the given UID wins because its own colour matches. A
    // plain search by colour could have returned red_ instead.
    EXPECT_EQ(rule.ResolveSwatch(text(red2_), L"#FF0000"), red2_);
    // The green swatch does not have the requested colour, so its UID is ignored and the first
    // swatch that is red is returned.
    EXPECT_EQ(rule.ResolveSwatch(text(green_), L"#FF0000"), red_);
    // No swatch has this blue, and the valid UID of another colour is not used as a fallback.
    EXPECT_EQ(rule.ResolveSwatch(text(red_), L"#0000FF"), kInvalidUID);
    // The colour text is compared case sensitively, so lowercase digits match neither red swatch.
    EXPECT_EQ(rule.ResolveSwatch(text(red_), L"#ff0000"), kInvalidUID);
    // The UID field must be a number from end to end; trailing characters throw instead of being
    // cut off.
    EXPECT_THROW(rule.ResolveSwatch(L"12x", L"#FF0000"), std::bad_cast);
}

TEST_F(VyParaAttributesTest, SingleValueMembersWriteTheComposedSettings)
{
    // These calls all change the one Body style, and each attribute below then picks out its own
    // class. The classes for the two "off" results are left unset.
    Set<ITextAttrAlignment>(0x1B7E, 3);
    Set<ITextAttrRealNumber>(0x1B16, 12.5);
    Set<ITextAttrRealNumber>(0x1B17, 0.07);
    Set<ITextAttrRealNumber>(0x1B18, -3);
    Set<ITextAttrRealNumber>(0x1B65, 1);
    Set<ITextAttrRealNumber>(0x1B27, 6);
    Set<ITextAttrRealNumber>(0x1B26, 4.25);
    Set<ITextAttrInt16>(0x1B0D, 2);
    Set<ITextAttrInt16>(0x1B0E, 3);
    Set<ITextAttrGridAlignment>(0x1B73, 2);
    VyPStyleNameAttr name(style_.get());
    VyPAlignAttr align(style_.get());
    VyPLIndentAttr left(style_.get());
    VyPRIndentAttr right(style_.get());
    VyPFLIndentAttr first(style_.get());
    VyPLLIndentAttr last(style_.get());
    VyPSAfterAttr after(style_.get());
    VyPSBeforeAttr before(style_.get());
    VyPDCCharsAttr chars(style_.get());
    VyPDCLinesAttr lines(style_.get());
    VyPAlignBLineAttr alignBaseline(style_.get());
    VyPAlignOFLAttr second(style_.get());
    VyPBLineAttr grid(style_.get());
    const std::vector<std::pair<VyAttributes*, std::wstring>> expected = {
        {&name, L"Body"},  {&align, L"justified"}, {&left, L"12.5"},  {&right, L"0.07"},     {&first, L"-3"},
        {&last, L"1"},     {&after, L"6"},         {&before, L"4.25"}, {&chars, L"2"},       {&lines, L"3"},
        {&alignBaseline, L"off"}, {&second, L"off"}, {&grid, L"on"}};
    for (const auto& [attribute, data] : expected)
        EXPECT_EQ(Written(*attribute), data) << attribute->GetKey();

    // An alignment number without a word of its own is written as "default".
    Set<ITextAttrAlignment>(0x1B7E, 9);
    EXPECT_EQ(Written(align), L"default");
    // With no SetSource call there is no text to read from, and Write reports that nothing was
    // written.
    VyPAlignAttr noSource(style_.get());
    InstructionSink sink;
    EXPECT_FALSE(noSource.Write(0, sink.Document(), sink.Parent()));
}

TEST_F(VyParaAttributesTest, SingleValueMembersApplyTheirWords)
{
    VyPAlignAttr align(style_.get());
    VyPBLineAttr grid(style_.get());
    VyPAlignBLineAttr alignBaseline(style_.get());
    VyPLIndentAttr left(style_.get());
    VyPDCCharsAttr chars(style_.get());
    // Words are matched with exact case: "ON" turns the 0x4266 setting off while "on" turns it on.
    // An unknown word is not an error: "maybe" gives the grid the same 2 as "on". The last row
    // shows a number wrapping to 16 bits, 65539 - 65536 = 3.
    const struct {
        VyAttributes* attribute;
        std::wstring value;
        Pairs list;
    } cases[] = {
        {&align, L"default", {{0x1B7E, L"7"}}},        {&align, L"Left", {{0x1B7E, L"7"}}},
        {&align, L"justified right", {{0x1B7E, L"6"}}}, {&grid, L"on", {{0x1B73, L"2"}}},
        {&grid, L"off", {{0x1B73, L"0"}}},              {&grid, L"maybe", {{0x1B73, L"2"}}},
        {&alignBaseline, L"ON", {{0x4266, L"false"}}},  {&alignBaseline, L"on", {{0x4266, L"true"}}},
        {&left, L" 12.5 ", {{0x1B16, L"12.5"}}},        {&chars, L"65539", {{0x1B0D, L"3"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Applied(*c.attribute, c.value), c.list) << c.attribute->GetKey() << " " << c.value;
    // Spaces around a number are tolerated, as the " 12.5 " case shows, but a decimal comma or a
    // unit makes the conversion throw.
    for (const wchar_t* bad : {L"12,5", L"12pt"}) {
        left.Reset();
        left.TakeFromText(L"PLINDENT", bad);
        EXPECT_THROW(left.ApplyToList(std::make_shared<AttributeBossList>()), std::bad_cast) << bad;
    }
    // Taking and applying both report success although the list stays empty, so a true result from
    // ApplyToList does not prove that an attribute was added.
    VyPAlignOFLAttr second(style_.get());
    auto list = std::make_shared<AttributeBossList>();
    EXPECT_TRUE(second.TakeFromText(L"PALIGNOFL", L"on"));
    EXPECT_TRUE(second.ApplyToList(list));
    EXPECT_TRUE(list->IsEmpty());
}

TEST_F(VyParaAttributesTest, RulesWriteFifteenFieldsAndApplyFourMeasurements)
{
    VyPRuleAttr above(style_.get(), true);
    VyPRuleAttr below(style_.get(), false);
    // A rule that is switched off is written as two fields, with none of its measurements.
    EXPECT_EQ(Written(above), L"above:off");
    Set<ITextAttrBoolean>(0x1B5C, kTrue);
    // The value is held as two halves, and the low half is written first: high 1 and low 12 come
    // out as "12:1", and Contents shows them as "1/12".
    Set<ITextAttrInt64>(0x1B71, Int64Halves{1, 12});
    Set<ITextAttrRuleWidth>(0x1B52, 2);
    Set<ITextAttrRealNumber>(0x1B4D, 1.5);
    Set<ITextAttrRealNumber>(0x1B4F, 2);
    Set<ITextAttrRealNumber>(0x1B50, 3);
    Set<ITextAttrRealNumber>(0x1B51, 4);
    EXPECT_EQ(Written(above), L"above:on:12:1:textwidth:1.5:2:3:4:0:auto:0:100:auto:0");
    // Width 3 has no word and is written as an empty field. Reading the empty field gives 65535
    // and not 3, as the applied list below shows.
    Set<ITextAttrRuleWidth>(0x1B52, 3);
    const std::wstring wide = Written(above);
    EXPECT_EQ(wide, L"above:on:12:1::1.5:2:3:4:0:auto:0:100:auto:0");
    // Fifteen fields are written, but seven attributes come back: the switch, the 64-bit value,
    // the width and four measurements. The six fields after the measurements add nothing to the
    // list.
    EXPECT_EQ(Applied(above, wide), (Pairs{{0x1B5C, L"true"}, {0x1B71, L"1/12"}, {0x1B52, L"65535"},
                                           {0x1B4D, L"1.5"}, {0x1B4F, L"2"}, {0x1B50, L"3"}, {0x1B51, L"4"}}));
    EXPECT_EQ(above.ColourTextOrAuto(red_), L"#FF0000");
    EXPECT_EQ(above.ColourTextOrAuto(kInvalidUID), L"auto");

    // Both rules share the key PRULE, so the first field decides which object accepts the text.
    // Each refuses the other's word, and "middle" is refused as well.
    EXPECT_FALSE(above.TakeFromText(L"PRULE", L"below:off"));
    EXPECT_EQ(Applied(below, L"below:off"), (Pairs{{0x1B5D, L"false"}}));
    EXPECT_FALSE(below.TakeFromText(L"PRULE", L"middle:on"));
    // Fields missing after "on" read as zero and the missing width as 65535, so a short text still
    // sets all seven attributes.
    EXPECT_EQ(Applied(above, L"above:on"), (Pairs{{0x1B5C, L"true"}, {0x1B71, L"0/0"}, {0x1B52, L"65535"},
                                                   {0x1B4D, L"0"}, {0x1B4F, L"0"}, {0x1B50, L"0"}, {0x1B51, L"0"}}));
    EXPECT_EQ(Applied(above, L"above:on:12:0:textwidth:1:2:3:4:5:#000000:0:6:auto:0"),
              (Pairs{{0x1B5C, L"true"}, {0x1B71, L"0/12"}, {0x1B52, L"2"}, {0x1B4D, L"1"}, {0x1B4F, L"2"}, {0x1B50, L"3"},
                     {0x1B51, L"4"}}));
    above.Reset();
    above.TakeFromText(L"PRULE", L"above:on:x");
    auto list = std::make_shared<AttributeBossList>();
    // Fields are converted while the list is being filled. The switch is already in it when "x"
    // fails as a number, so after an exception the caller is left with a partly filled list.
    EXPECT_THROW(above.ApplyToList(list), std::bad_cast);
    EXPECT_EQ(Contents(*list), (Pairs{{0x1B5C, L"true"}}));
}

TEST_F(VyParaAttributesTest, BorderIsWrittenOnlyAndOffHere)
{
    VyPBoderColorAttr colour(style_.get());
    VyPBoderStrokeAttr stroke(style_.get());
    EXPECT_EQ(Written(colour), L"");
    EXPECT_EQ(Written(stroke), L"off");
    // Both border attributes accept text and stay pending, yet ApplyToList returns false and adds
    // nothing, so border text that is read in has no effect on the list.
    for (VyAttributes* attribute : {static_cast<VyAttributes*>(&colour), static_cast<VyAttributes*>(&stroke)}) {
        EXPECT_TRUE(attribute->TakeFromText(attribute->GetKey(), L"on:1:1:1:1"));
        auto list = std::make_shared<AttributeBossList>();
        EXPECT_FALSE(attribute->ApplyToList(list));
        EXPECT_TRUE(list->IsEmpty());
        EXPECT_TRUE(attribute->IsPending());
    }
}

TEST_F(VyParaAttributesTest, HyphenationJustificationKeepsAndSpan)
{
    VyPJustifyAttr justify(style_.get());
    // Percentages become fractions, 133 turning into 1.33, except for the last field, which goes
    // into the list as a whole number without scaling.
    EXPECT_EQ(Applied(justify, L"80:100:133:0:0:0:100:100:100:120:0"),
              (Pairs{{0x1B2F, L"0.8"}, {0x1B2D, L"1"}, {0x1B2E, L"1.33"}, {0x1B32, L"0"}, {0x1B30, L"0"}, {0x1B31, L"0"},
                     {0x1B35, L"1"}, {0x1B33, L"1"}, {0x1B34, L"1"}, {0x1B1A, L"1.2"}, {0x1B6B, L"0"}}));
    // A missing last field repeats the one before it; a real too large for the whole-number field is clamped.
    const Pairs huge = Applied(justify, L"80:100:133:0:0:0:100:100:100:1e48");
    ASSERT_EQ(huge.size(), 11u);
    EXPECT_EQ(huge[10], (std::pair<uint32, std::wstring>{0x1B6B, L"2147483647"}));
    EXPECT_EQ(Applied(justify, L"80:100:133:0:0:0:100:100:100:-1e48").at(10).second, L"-2147483648");
    // 0.07 has to come out as a clean "7" here, which relies on the same noise-free scaling that
    // the field tests check.
    Set<ITextAttrRealNumber>(0x1B2F, 0.07);
    EXPECT_EQ(Written(justify), L"7:100:133:0:0:0:100:100:100:120:0");

    VyPHyphenAttr hyphen(style_.get());
    EXPECT_EQ(Written(hyphen), L"1:5:2:2:3:36:1:1:1");
    // The eighth field is the inverse of its setting: turning 0x1B68 on changes the field from 1
    // to 0, and reading 0 back gives true. The ninth works the same way, its 1 being read as false
    // for 0x1B85.
    Set<ITextAttrBoolean>(0x1B68, kTrue);
    Set<ITextAttrRealNumber>(0x1B25, 36.5);
    const std::wstring written = Written(hyphen);
    EXPECT_EQ(written, L"1:5:2:2:3:36.5:1:0:1");
    EXPECT_EQ(Applied(hyphen, written),
              (Pairs{{0x1B1F, L"1"}, {0x1B23, L"5"}, {0x1B20, L"2"}, {0x1B21, L"2"}, {0x1B14, L"3"}, {0x1B25, L"36.5"},
                     {0x1B22, L"true"}, {0x1B68, L"true"}, {0x1B85, L"false"}}));
    // The seventh field is a number read as a flag, so 2 counts as true just like 1.
    const Pairs capitals = Applied(hyphen, L"1:5:2:2:3:36:2:1:1");
    ASSERT_EQ(capitals.size(), 9u);
    EXPECT_EQ(capitals[6], (std::pair<uint32, std::wstring>{0x1B22, L"true"}));

    VyPKOptionsAttr keeps(style_.get());
    EXPECT_EQ(Written(keeps), L"0:2:2:0:0:0");
    // The last field present fills in for the missing ones. With "1:3:2" the remaining three
    // fields read as 2, which gives true for the two flags and 2 for the number between them.
    EXPECT_EQ(Applied(keeps, L"1:3:2"), (Pairs{{0x1B39, L"1"}, {0x1B3A, L"3"}, {0x1B3B, L"2"}, {0x1B38, L"true"},
                                               {0x1B37, L"2"}, {0x1B40, L"true"}}));
    keeps.Reset();
    // An empty field is different from a missing one: it is not filled from its neighbour, and its
    // conversion throws.
    keeps.TakeFromText(L"PKOPTIONS", L"1::2:0:0:0");
    EXPECT_THROW(keeps.ApplyToList(std::make_shared<AttributeBossList>()), std::bad_cast);

    VyPSpanColumnAttr span(style_.get());
    EXPECT_EQ(Written(span), L"1:1:0:0:0:0");
    // The six fields map one to one onto six attributes in the same order, the third and fourth
    // being reals that may have fractions.
    EXPECT_EQ(Applied(span, L"2:3:1.5:2:3:4"),
              (Pairs{{0x1BBD, L"2"}, {0x1BBE, L"3"}, {0x1BC3, L"1.5"}, {0x1BC4, L"2"}, {0x1BBF, L"3"}, {0x1BC0, L"4"}}));
}

// The paragraph members of this family, each owned by the returned list.
attribute_round_trip::Attributes ParagraphMembers(VyStyle* owner)
{
    // The order is fixed so that results from separate calls can be compared entry by entry. There
    // are 21 members, with VyPRuleAttr appearing twice, once for the rule above and once for the
    // rule below.
    attribute_round_trip::Attributes members;
    members.push_back(std::make_unique<VyPStyleNameAttr>(owner));
    members.push_back(std::make_unique<VyPAlignAttr>(owner));
    members.push_back(std::make_unique<VyPLIndentAttr>(owner));
    members.push_back(std::make_unique<VyPRIndentAttr>(owner));
    members.push_back(std::make_unique<VyPFLIndentAttr>(owner));
    members.push_back(std::make_unique<VyPLLIndentAttr>(owner));
    members.push_back(std::make_unique<VyPSAfterAttr>(owner));
    members.push_back(std::make_unique<VyPSBeforeAttr>(owner));
    members.push_back(std::make_unique<VyPDCCharsAttr>(owner));
    members.push_back(std::make_unique<VyPDCLinesAttr>(owner));
    members.push_back(std::make_unique<VyPAlignBLineAttr>(owner));
    members.push_back(std::make_unique<VyPAlignOFLAttr>(owner));
    members.push_back(std::make_unique<VyPRuleAttr>(owner, true));
    members.push_back(std::make_unique<VyPRuleAttr>(owner, false));
    members.push_back(std::make_unique<VyPKOptionsAttr>(owner));
    members.push_back(std::make_unique<VyPBLineAttr>(owner));
    members.push_back(std::make_unique<VyPHyphenAttr>(owner));
    members.push_back(std::make_unique<VyPJustifyAttr>(owner));
    members.push_back(std::make_unique<VyPSpanColumnAttr>(owner));
    members.push_back(std::make_unique<VyPBoderColorAttr>(owner));
    members.push_back(std::make_unique<VyPBoderStrokeAttr>(owner));
    return members;
}

// One document of the round trip: the same swatches, style and text each time; the source
// document also carries local paragraph formatting on its first paragraph.
struct RoundTripDocument {
    // Both documents are built by the same steps, so any difference in what they write comes from
    // the local formatting added after the early return.
    explicit RoundTripDocument(bool local) : styles(doc), text(doc)
    {
        doc.AddSwatch("red", kColorSpaceRGB, {1, 0, 0});
        story = text.AddStory("First paragraph\rSecond\r");
        const UID body = styles.AddStyle(false, kInvalidUID, "Body");
        styles.SetAttribute(body, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B26, 3).get());
        text.ApplyStyle(story, 0, 23, body);
        if (!local)
            return;
        // Applies an attribute straight to the paragraph strand over 0 to 16, which is the first
        // paragraph with its return. The values favour awkward cases: a width without a word, a
        // fraction that is noisy as a percentage, and a flag that is written inverted.
        const auto set = [this](const InterfacePtr<IPMUnknown>& attribute) {
            text.ApplyAttribute(story, 0, 16, attribute.get(), kParaAttrStrandBoss);
        };
        set(StyleBuilder::Attribute<ITextAttrAlignment>(0x1B7E, 2));
        set(StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B16, 7.5));
        set(StyleBuilder::Attribute<ITextAttrInt16>(0x1B0D, 2));
        set(StyleBuilder::Attribute<ITextAttrInt16>(0x1B0E, 3));
        set(StyleBuilder::Attribute<ITextAttrBool>(0x4266, kTrue));
        set(StyleBuilder::Attribute<ITextAttrGridAlignment>(0x1B73, 2));
        set(StyleBuilder::Attribute<ITextAttrBoolean>(0x1B5C, kTrue));
        set(StyleBuilder::Attribute<ITextAttrInt64>(0x1B71, Int64Halves{0, 7}));
        set(StyleBuilder::Attribute<ITextAttrRuleWidth>(0x1B52, 3));
        set(StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B4D, 0.5));
        set(StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B50, 4));
        set(StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B25, 36.5));
        set(StyleBuilder::Attribute<ITextAttrBoolean>(0x1B68, kTrue));
        set(StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B2F, 0.07));
        set(StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B1A, 1.25));
        set(StyleBuilder::Attribute<ITextAttrInt16>(0x1B3A, 4));
        set(StyleBuilder::Attribute<ITextAttrBoolean>(0x1B38, kTrue));
        set(StyleBuilder::Attribute<ITextAttrInt16>(0x1BBD, 2));
        set(StyleBuilder::Attribute<ITextAttrRealNumber>(0x1BC0, 6));
    }
    UIDRef Story() const { return UIDRef(doc.GetDataBase(), story); }

    // The builders below are constructed from doc, so it has to be declared before them.
    DocBuilder doc;
    StyleBuilder styles;
    TextBuilder text;
    UID story = kInvalidUID;
};

TEST(VyParaAttributesRoundTripTest, TakenAndAppliedGivesTheSameInstructions)
{
    // Declared first so that the host exists before the documents are built and outlives them.
    TestHost host;
    RoundTripDocument source(true);
    RoundTripDocument target(false);
    const InterfacePtr<IDocument> sourceDoc(source.doc.GetDocument(), IID_IDOCUMENT);
    const InterfacePtr<IDocument> targetDoc(target.doc.GetDocument(), IID_IDOCUMENT);
    VyStyle sourceOwner(sourceDoc.get());
    VyStyle targetOwner(targetDoc.get());

    const auto written = attribute_round_trip::WriteAll(ParagraphMembers(&sourceOwner), source.Story(), 0);
    ASSERT_EQ(written.size(), 20u);  // the border is off: no colour
    const auto before = attribute_round_trip::WriteAll(ParagraphMembers(&targetOwner), target.Story(), 0);
    // Makes sure the target starts out different; otherwise the final comparison could pass
    // without anything having been applied.
    EXPECT_NE(before, written);

    // A separate set of attributes takes the written text, so the pending values do not mix with
    // the objects used for writing.
    const auto readers = ParagraphMembers(&targetOwner);
    const auto list = attribute_round_trip::TakeAndApply(readers, written);
    attribute_round_trip::ApplyToParagraph(target.text, target.story, 0, 16, *list);
    // Writing with newly made attributes means no remembered value can suppress an instruction, so
    // the result reflects the target's text alone. Equality here covers all 20 instructions, their
    // order included.
    EXPECT_EQ(attribute_round_trip::WriteAll(ParagraphMembers(&targetOwner), target.Story(), 0), written);
}

}  // namespace
