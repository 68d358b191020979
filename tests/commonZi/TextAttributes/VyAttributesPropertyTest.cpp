// Generated formatting through the text-attribute field strings: the fields of a value split and
// joined again, numbers written and read, and a paragraph and its first run formatted with drawn
// host values, written as instructions, taken and applied to an unformatted copy, and written
// again: every key gives back the same text.

#include "commonZi/TextAttributes/AttributeRoundTrip.h"
#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCBLShiftAttr.h"
#include "commonZi/TextAttributes/VyCCapAttr.h"
#include "commonZi/TextAttributes/VyCColorAttr.h"
#include "commonZi/TextAttributes/VyCFontSizeAttr.h"
#include "commonZi/TextAttributes/VyCHScaleAttr.h"
#include "commonZi/TextAttributes/VyCKerningAttr.h"
#include "commonZi/TextAttributes/VyCLeadingAttr.h"
#include "commonZi/TextAttributes/VyCLigatureAttr.h"
#include "commonZi/TextAttributes/VyCNoBreakAttr.h"
#include "commonZi/TextAttributes/VyCScriptAttr.h"
#include "commonZi/TextAttributes/VyCStrikethroughAttr.h"
#include "commonZi/TextAttributes/VyCTrackingAttr.h"
#include "commonZi/TextAttributes/VyCUnderlineAttr.h"
#include "commonZi/TextAttributes/VyCVScaleAttr.h"
#include "commonZi/TextAttributes/VyPAlignAttr.h"
#include "commonZi/TextAttributes/VyPAlignBLineAttr.h"
#include "commonZi/TextAttributes/VyPAlignOFLAttr.h"
#include "commonZi/TextAttributes/VyPBLineAttr.h"
#include "commonZi/TextAttributes/VyPBNAttr.h"
#include "commonZi/TextAttributes/VyPDCCharsAttr.h"
#include "commonZi/TextAttributes/VyPDCLinesAttr.h"
#include "commonZi/TextAttributes/VyPFLIndentAttr.h"
#include "commonZi/TextAttributes/VyPLIndentAttr.h"
#include "commonZi/TextAttributes/VyPLLIndentAttr.h"
#include "commonZi/TextAttributes/VyPRIndentAttr.h"
#include "commonZi/TextAttributes/VyPSAfterAttr.h"
#include "commonZi/TextAttributes/VyPSBeforeAttr.h"
#include "commonZi/TextAttributes/VyPTabsAttr.h"
#include "commonZi/TextAttributes/VyStyle.h"
#include "SeededProperty.h"
#include "common/VyTextUtils.h"
#include "host/documents/IDocument.h"
#include "host/swatches/SwatchIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/TabStop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace attributes_property_test
{

using namespace hs;
using Attributes = attribute_round_trip::Attributes;
using Instructions = std::vector<attribute_round_trip::Instruction>;

// ---- The field grammar ----

TEST(VyAttrFieldsPropertyTest, FieldsAndNumbersReadBackAsWritten)
{
    seeded_property::Check([] {
        // Empty fields keep their place: every value splits into fields that join into it again.
        const auto value = *rc::gen::container<std::wstring>(rc::gen::element(L':', L'a', L'b', L' ')).as("value");
        RC_ASSERT(VyAttrFields::Join(VyAttrFields::Split(value)) == value);

        const auto real = *rc::gen::suchThat(rc::gen::arbitrary<double>(), [](double d) { return std::isfinite(d); }).as("real");
        RC_ASSERT(VyAttrFields::ReadReal(VyAttrFields::RealText(real)) == real);
        const auto integer = *rc::gen::arbitrary<int32>().as("integer");
        RC_ASSERT(VyAttrFields::ReadInt(VyAttrFields::IntText(integer)) == integer);
    });
}

// ---- Formatting of a paragraph and its first run ----

// The paragraph keys, the list, tab and line keys and the character keys whose host values are
// drawn below, in the order of their containers.
Attributes Members(VyStyle* owner)
{
    Attributes members;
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
    members.push_back(std::make_unique<VyPTabsAttr>(owner));
    members.push_back(std::make_unique<VyPBLineAttr>(owner));
    members.push_back(std::make_unique<VyPBNAttr>(owner));
    members.push_back(std::make_unique<VyCFontSizeAttr>(owner));
    members.push_back(std::make_unique<VyCLeadingAttr>(owner));
    members.push_back(std::make_unique<VyCBLShiftAttr>(owner));
    members.push_back(std::make_unique<VyCScriptAttr>(owner));
    members.push_back(std::make_unique<VyCCapAttr>(owner));
    members.push_back(std::make_unique<VyCLigatureAttr>(owner));
    members.push_back(std::make_unique<VyCNoBreakAttr>(owner));
    members.push_back(std::make_unique<VyCColorAttr>(owner));
    members.push_back(std::make_unique<VyCTrackingAttr>(owner));
    members.push_back(std::make_unique<VyCKerningAttr>(owner));
    members.push_back(std::make_unique<VyCHScaleAttr>(owner));
    members.push_back(std::make_unique<VyCVScaleAttr>(owner));
    members.push_back(std::make_unique<VyCUnderlineAttr>(owner));
    members.push_back(std::make_unique<VyCStrikethroughAttr>(owner));
    return members;
}

// A real a host value can hold: finite, often a plain one.
rc::Gen<double> HostReal()
{
    return rc::gen::oneOf(rc::gen::suchThat(rc::gen::arbitrary<double>(), [](double d) { return std::isfinite(d); }),
                          rc::gen::map(rc::gen::inRange(-2000, 2000), [](int n) { return n / 4.0; }),
                          rc::gen::just(-9999.0));
}

// A document of the round trip: two swatches, a character style, a font family and two paragraphs.
struct FormattedDocument
{
    FormattedDocument() : styles(doc), text(doc)
    {
        red = doc.AddSwatch("red", kColorSpaceRGB, {1, 0, 0});
        green = doc.AddSwatch("green", kColorSpaceRGB, {0, 1, 0});
        story = text.AddStory("First paragraph\rSecond\r");
        text.ApplyStyle(story, 0, 23, styles.AddStyle(false, kInvalidUID, "Body"));
        charStyle = styles.AddStyle(true, kInvalidUID, "Bullet char");
        arial = styles.FontFamily("Arial");
        document = InterfacePtr<IDocument>(doc.GetDocument(), IID_IDOCUMENT);
    }
    UIDRef Story() const { return UIDRef(doc.GetDataBase(), story); }

    void Para(const InterfacePtr<IPMUnknown>& attribute) { text.ApplyAttribute(story, 0, kParagraph, attribute.get(), kParaAttrStrandBoss); }
    void Run(const InterfacePtr<IPMUnknown>& attribute) { text.ApplyAttribute(story, 0, kRun, attribute.get(), kCharAttrStrandBoss); }
    template <class I>
    void Para(uint32 cls, const typename I::ValueType& value)
    {
        Para(StyleBuilder::Attribute<I>(cls, value));
    }
    template <class I>
    void Run(uint32 cls, const typename I::ValueType& value)
    {
        Run(StyleBuilder::Attribute<I>(cls, value));
    }

    // Applies the list: the character classes to the run, the others to the paragraph.
    void Apply(const AttributeBossList& list)
    {
        for (int32 i = 0; i < list.CountBosses(); ++i) {
            const uint32 cls = list.GetClassN(i).Get();
            const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(ClassID{cls});
            const InterfacePtr<IPMUnknown> attribute(entry ? list.QueryBossN(i, PMIID{entry->valueIID}) : nullptr);
            RC_ASSERT(attribute != nullptr);
            const bool character = cls < 0x1A400 && cls != 0x1B7E && cls != 0x1B16 && cls != 0x1B17 && cls != 0x1B18 &&
                                   cls != 0x1B65 && cls != 0x1B27 && cls != 0x1B26 && cls != 0x1B0D && cls != 0x1B0E &&
                                   cls != 0x4266 && cls != 0x1B73 && cls != 0x1B29;
            if (character)
                Run(attribute);
            else
                Para(attribute);
        }
    }

    static constexpr int32 kParagraph = 16;
    static constexpr int32 kRun = 5;

    DocBuilder doc;
    StyleBuilder styles;
    TextBuilder text;
    UID red = kInvalidUID, green = kInvalidUID, story = kInvalidUID, charStyle = kInvalidUID, arial = kInvalidUID;
    InterfacePtr<IDocument> document;
};

void DrawParagraph(FormattedDocument& d)
{
    d.Para<ITextAttrAlignment>(0x1B7E, *rc::gen::inRange(0, 10).as("alignment"));
    for (const uint32 cls : {0x1B16u, 0x1B17u, 0x1B18u, 0x1B65u, 0x1B27u, 0x1B26u})
        d.Para<ITextAttrRealNumber>(cls, *HostReal().as("indent or space"));
    d.Para<ITextAttrInt16>(0x1B0D, *rc::gen::arbitrary<int16>().as("drop-cap characters"));
    d.Para<ITextAttrInt16>(0x1B0E, *rc::gen::arbitrary<int16>().as("drop-cap lines"));
    d.Para<ITextAttrBool>(0x4266, *rc::gen::arbitrary<bool>() ? kTrue : kFalse);
    d.Para<ITextAttrGridAlignment>(0x1B73, *rc::gen::inRange(0, 3).as("baseline grid"));

    TabStopTable tabs;
    const int count = *rc::gen::inRange(0, 4).as("tab stops");
    for (int i = 0; i < count; ++i) {
        TabStop stop;
        stop.SetAlignment(*rc::gen::inRange(0, 4).as("tab alignment"));
        stop.SetPosition(*HostReal().as("tab position"));
        // A ":" or "|" in a leader cannot be told from the separators of the stored form: left out.
        const auto leader = *rc::gen::container<std::u16string>(rc::gen::element(u'.', u'-', u' ', u'_', u'=', u'x')).as("leader");
        stop.SetLeader(leader.substr(0, TabStop::kMaxLeaderLength));
        stop.SetAlignToChar(*rc::gen::element(U'.', U',', U';', U'x').as("alignment character"));
        tabs.Insert(stop);
    }
    d.Para<ITextAttrTabs>(0x1B29, tabs);
}

void DrawList(FormattedDocument& d)
{
    const int type = *rc::gen::inRange(0, 3).as("list type");
    d.Para<ITextAttrListType>(0x1A401, type);
    // A ":" inside a number text cannot be told from the separators of the stored form: left out.
    const auto text = rc::gen::container<std::string>(rc::gen::element('.', ')', ' ', '\t', '-', 'a'));
    if (type == 1) {
        d.Para<ITextAttrBulletChar>(0x1A406, BulletChar{*rc::gen::inRange(0, 3).as("bullet kind"),
                                                        *rc::gen::inRange(0x21, 0x3000).as("bullet code")});
        d.Para<ITextAttrUID>(0x1A41F, *rc::gen::element(kInvalidUID, d.charStyle).as("bullet character style"));
        d.Para<ITextAttrUID>(0x1A413, *rc::gen::element(kInvalidUID, d.arial).as("bullet family"));
        d.Para<ITextAttrFontStyle>(0x1A414, PMString(*rc::gen::element<std::string>("", "Regular", "Bold").as("bullet face")));
        d.Para<ITextAttrString>(0x1A424, PMString(*text.as("text after")));
    } else if (type == 2) {
        d.Para(TextBuilder::IntAttribute(kTextAttrListLevelBoss, *rc::gen::inRange(1, 10).as("list level")));
        d.Para<ITextAttrClassIDRef>(0x1A40B, ClassID{*rc::gen::element(0x1A472u, 0x1A474u, 0x1A477u, 0x1A478u, 0x1A480u).as("format")});
        d.Para<ITextAttrString>(0x1A423, PMString(*text.as("number text")));
        d.Para<ITextAttrUID>(0x1A420, *rc::gen::element(kInvalidUID, d.charStyle).as("number character style"));
        d.Para<ITextAttrBoolean>(0x1A419, *rc::gen::arbitrary<bool>() ? kTrue : kFalse);
        d.Para<ITextAttrBoolean>(0x1A41D, *rc::gen::arbitrary<bool>() ? kTrue : kFalse);
    }
}

void DrawLine(FormattedDocument& d, const uint32 (&classes)[9], bool underline)
{
    if (underline)
        d.Run<ITextAttrUnderlineMode>(classes[0], *rc::gen::inRange(0, 3).as("underline mode"));
    else
        d.Run<ITextAttrBoolean>(classes[0], *rc::gen::arbitrary<bool>().as("strikethrough") ? kTrue : kFalse);
    d.Run<ITextAttrRealNumber>(classes[1], *HostReal().as("line weight"));
    d.Run<ITextAttrRealNumber>(classes[2], *HostReal().as("line offset"));
    d.Run<ITextAttrUID>(classes[4], *rc::gen::element(kInvalidUID, d.red, d.green).as("line colour"));
    d.Run<ITextAttrRealNumber>(classes[5], *HostReal().as("line tint"));
    d.Run<ITextAttrBoolean>(classes[6], *rc::gen::arbitrary<bool>() ? kTrue : kFalse);
    d.Run<ITextAttrRealNumber>(classes[7], *HostReal().as("gap tint"));
    d.Run<ITextAttrBoolean>(classes[8], *rc::gen::arbitrary<bool>() ? kTrue : kFalse);
}

void DrawRun(FormattedDocument& d)
{
    for (const uint32 cls : {0x1B03u, 0x1B1Bu, 0x1B10u, 0x1B0Bu, 0x1B06u, 0x1B15u})
        d.Run<ITextAttrRealNumber>(cls, *HostReal().as("size, leading, shift, tracking or scale"));
    d.Run<ITextAttrPositionMode>(0x1B3C, *rc::gen::inRange(0, 4).as("position"));
    d.Run<ITextAttrCapitalMode>(0x1B11, *rc::gen::inRange(0, 5).as("capitals"));
    d.Run<ITextAttrBoolean>(0x1B08, *rc::gen::arbitrary<bool>() ? kTrue : kFalse);
    d.Run<ITextAttrBoolean>(0x1B24, *rc::gen::arbitrary<bool>() ? kTrue : kFalse);
    d.Run<ITextAttrUID>(0x1B01, *rc::gen::element(kInvalidUID, d.red, d.green).as("text colour"));
    d.Run<ITextAttrRealNumber>(0x1B42, *HostReal().as("text tint"));
    d.Run<ITextAttrClassID>(0x1B07, ClassID{*rc::gen::element(0x13803u, 0x3E64u).as("kerning method")});
    d.Run<ITextAttrRealNumber>(0x1B13, *HostReal().as("kerning"));
    DrawLine(d, {0x1B2A, 0x1B94, 0x1B91, 0x1B95, 0x1B8D, 0x1B93, 0x1B92, 0x1B90, 0x1B8F}, true);
    DrawLine(d, {0x1B3D, 0x1B9E, 0x1B9A, 0x1B9D, 0x1B96, 0x1B9C, 0x1B9B, 0x1B99, 0x1B98}, false);
}

// The instructions of both lists that differ, as text.
std::string Differences(const Instructions& written, const Instructions& again)
{
    const auto text = [](const attribute_round_trip::Instruction& pi) {
        return Utf16ToUtf8Lossy(pi.first) + " \"" + Utf16ToUtf8Lossy(pi.second) + "\"";
    };
    std::string differences;
    for (std::size_t i = 0; i < std::max(written.size(), again.size()); ++i) {
        const std::string first = i < written.size() ? text(written[i]) : "(none)";
        const std::string second = i < again.size() ? text(again[i]) : "(none)";
        if (first != second)
            differences += "written " + first + ", again " + second + "\n";
    }
    return differences;
}

// Drawn formatting, written, taken into the keys of an unformatted copy, applied and written again:
// the same instructions. The copy is built by the same steps, so style and swatch UIDs agree.
TEST(VyAttributesPropertyTest, DrawnFormattingComesBackAsTheSameInstructions)
{
    TestHost host;
    seeded_property::Check([] {
        TabStop::tl_DefaultAlignChar = U'.';
        FormattedDocument source;
        DrawParagraph(source);
        DrawList(source);
        DrawRun(source);
        VyStyle sourceOwner(source.document.get());
        const Instructions written = attribute_round_trip::WriteAll(Members(&sourceOwner), source.Story(), 0);

        FormattedDocument target;
        VyStyle targetOwner(target.document.get());
        const auto list = attribute_round_trip::TakeAndApply(Members(&targetOwner), written);
        target.Apply(*list);
        const Instructions again = attribute_round_trip::WriteAll(Members(&targetOwner), target.Story(), 0);
        if (again != written)
            RC_FAIL(Differences(written, again));
    });
    TabStop::tl_DefaultAlignChar = U'.';
}

} // namespace attributes_property_test
