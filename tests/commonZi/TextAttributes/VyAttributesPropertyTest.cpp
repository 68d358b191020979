// Generated formatting through the text-attribute field strings: the fields of a value split and
// joined again, numbers written and read, and a paragraph and its first run formatted with drawn
// host values, written as instructions, taken and applied to an unformatted copy, and written
// again: every key gives back the same text. The same for a table cell and for a whole table with its
// rows and columns.

#include "TableAttributeFixture.h"

#include "InstructionCollector.h"
#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCharStyle.h"
#include "commonZi/TextAttributes/VyFontUsed.h"
#include "commonZi/TextAttributes/VyParaStyle.h"
#include "commonZi/TextAttributes/VyTableCellStyle.h"
#include "commonZi/TextAttributes/VyTableStyle.h"
#include "SeededProperty.h"
#include "common/VyTextUtils.h"
#include "commonZi/ZiLanguageUtils.h"
#include "host/documents/IDocument.h"
#include "host/swatches/SwatchIDs.h"
#include "host/tables/ITableAttrAccessor.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/TabStop.h"
#include "host/database/IDataBase.h"
#include "host/session/ISession.h"
#include "host/text/ILanguage.h"
#include "host/text/ILanguageList.h"
#include "host/text/TextIDs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace attributes_property_test
{

using namespace hs;
using Instructions = InstructionCollector::Instructions;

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

// The paragraph and character containers of one story, driven as the story writer and the text
// reader drive them: every key in the containers' own order.
struct Containers
{
    explicit Containers(IDocument* document) : paragraph(document), character(&fontsUsed, document) {}

    Instructions Write(const UIDRef& story)
    {
        InstructionCollector sink;
        const InterfacePtr<IPMUnknown> source(story, IID_ITEXTMODEL);
        paragraph.SetSource(source);
        character.SetSource(source);
        paragraph.Write(0, sink.Document(), sink.Parent());
        character.Write(0, sink.Document(), sink.Parent());
        return sink.Take();
    }
    // The named styles applied to the paragraph and the run of the story, and their attributes
    // added to the list.
    std::shared_ptr<AttributeBossList> TakeAndApply(const Instructions& instructions, const UIDRef& story,
                                                    int32 paragraphLength, int32 runLength)
    {
        for (const auto& [key, value] : instructions)
            if (!paragraph.TakeFromText(key, value))
                character.TakeFromText(key, value);
        const InterfacePtr<IPMUnknown> source(story, IID_ITEXTMODEL);
        paragraph.SetSource(source);
        character.SetSource(source);
        paragraph.ApplyNamedStyle(0, paragraphLength);
        character.ApplyNamedStyle(0, runLength);
        auto list = std::make_shared<AttributeBossList>();
        paragraph.ApplyToList(list);
        character.ApplyToList(list);
        return list;
    }

    const std::vector<VyFontUsed> fontsUsed;
    VyParaStyle paragraph;
    VyCharStyle character;
};

// A real a host value can hold: finite, often a plain one.
rc::Gen<double> HostReal()
{
    return rc::gen::oneOf(rc::gen::suchThat(rc::gen::arbitrary<double>(), [](double d) { return std::isfinite(d); }),
                          rc::gen::map(rc::gen::inRange(-2000, 2000), [](int n) { return n / 4.0; }),
                          rc::gen::just(-9999.0));
}

// The paragraph classes of the multi-field keys drawn by the value kind the catalogue gives them:
// rules above and below (switch, stroke type, width mode, four measurements), keep options,
// hyphenation, justification and column span.
constexpr uint32 kCataloguedParagraphClasses[] = {
    0x1B5C, 0x1B71, 0x1B52, 0x1B4D, 0x1B4F, 0x1B50, 0x1B51, 0x1B5D, 0x1B72, 0x1B59, 0x1B54, 0x1B56, 0x1B57, 0x1B58,
    0x1B39, 0x1B3A, 0x1B3B, 0x1B38, 0x1B37, 0x1B40, 0x1B1F, 0x1B23, 0x1B20, 0x1B21, 0x1B14, 0x1B25, 0x1B22, 0x1B68,
    0x1B85, 0x1B2F, 0x1B2D, 0x1B2E, 0x1B32, 0x1B30, 0x1B31, 0x1B35, 0x1B33, 0x1B34, 0x1B1A, 0x1B6B, 0x1BBD, 0x1BBE,
    0x1BC3, 0x1BC4, 0x1BBF, 0x1BC0};
// The single-value and tab classes of the paragraph.
constexpr uint32 kParagraphClasses[] = {0x1B7E, 0x1B16, 0x1B17, 0x1B18, 0x1B65, 0x1B27, 0x1B26,
                                        0x1B0D, 0x1B0E, 0x4266, 0x1B73, 0x1B29};

bool IsParagraphClass(uint32 cls)
{
    const auto in = [cls](const auto& classes) { return std::find(std::begin(classes), std::end(classes), cls) != std::end(classes); };
    return cls >= 0x1A400 || in(kCataloguedParagraphClasses) || in(kParagraphClasses);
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
        times = styles.FontFamily("Times New Roman");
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
            if (IsParagraphClass(cls))
                Para(attribute);
            else
                Run(attribute);
        }
    }

    static constexpr int32 kParagraph = 16;
    static constexpr int32 kRun = 5;

    DocBuilder doc;
    StyleBuilder styles;
    TextBuilder text;
    UID red = kInvalidUID, green = kInvalidUID, story = kInvalidUID, charStyle = kInvalidUID, arial = kInvalidUID,
        times = kInvalidUID;
    InterfacePtr<IDocument> document;
};

// A value of the kind the catalogue gives the class, as a paragraph attribute.
void DrawCatalogued(FormattedDocument& d, uint32 cls)
{
    const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(ClassID{cls});
    RC_ASSERT(entry != nullptr);
    switch (entry->valueIID) {
    case 0x1B02:
        d.Para<ITextAttrBoolean>(cls, *rc::gen::arbitrary<bool>() ? kTrue : kFalse);
        break;
    case 0x1B06:
        d.Para<ITextAttrRealNumber>(cls, *HostReal());
        break;
    case 0x1B07:
        d.Para<ITextAttrInt16>(cls, *rc::gen::arbitrary<int16>());
        break;
    case 0x1B09:
        d.Para<ITextAttrAlignment>(cls, *rc::gen::inRange(-1, 8));
        break;
    case 0x1B0B:
        d.Para<ITextAttrHyphenMode>(cls, *rc::gen::arbitrary<int32>());
        break;
    case 0x1B0E:
        d.Para<ITextAttrKeepMode>(cls, *rc::gen::inRange(-1, 6));
        break;
    case 0x1B13:
        d.Para<ITextAttrRuleWidth>(cls, *rc::gen::inRange(-1, 4));
        break;
    case 0x1B6E:
        d.Para<ITextAttrInt64>(cls, Int64Halves{*rc::gen::arbitrary<uint32>(), *rc::gen::arbitrary<uint32>()});
        break;
    default:
        RC_FAIL("a class whose value kind the test does not draw: " + std::to_string(cls));
    }
}

void DrawParagraph(FormattedDocument& d)
{
    for (const uint32 cls : kCataloguedParagraphClasses)
        DrawCatalogued(d, cls);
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

// The languages of the locales the stored form names by code, and one it names by its name.
constexpr int16 kLocaleLanguages[] = {0x010D, 0x020D, 0x040D, 0x0112, 0x0312, 0x0007, 0x0113, 0x0120, 0x0220, 0x0126};
constexpr int16 kNamedLanguage = 0x0150;

// The languages the drawn runs name, in the application's list, from which a document takes them.
void AddApplicationLanguages()
{
    const InterfacePtr<ILanguageList> application(static_cast<ILanguageList*>(QuerySessionPreferences(IID_ILANGUAGELIST)));
    ASSERT_TRUE(application);
    IDataBase* db = GetDataBase(application.get());
    std::vector<std::pair<std::string, int16>> languages{{"Galego", kNamedLanguage}};
    for (const int16 id : kLocaleLanguages)
        languages.emplace_back("Locale " + std::to_string(id), id);
    for (const auto& language : languages) {
        const UID uid = db->NewUID(kLanguageBoss);
        InterfacePtr<ILanguage>(UIDRef(db, uid), IID_ILANGUAGE)->Set(PMString(language.first), language.second);
        application->AppendLanguage(uid);
    }
}

void DrawRun(FormattedDocument& d)
{
    if (const UID style = *rc::gen::element(kInvalidUID, d.charStyle).as("character style"); style != kInvalidUID)
        d.text.ApplyStyle(d.story, 0, FormattedDocument::kRun, style, kCharAttrStrandBoss);
    d.Run<ITextAttrUID>(0x1B2B, *rc::gen::element(d.arial, d.times).as("font family"));
    d.Run<ITextAttrFontStyle>(0x1B02, PMString(*rc::gen::element<std::string>("Regular", "Bold", "Italic").as("font style")));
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

    // The language: one of the locales the stored form names by code, one it names by its name, or none.
    const int language = *rc::gen::element(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11).as("language");
    if (language < 10)
        d.Run<ITextAttrUID>(0x1B1D, GetOrAddDocLanguageById(d.document.get(), kLocaleLanguages[language]));
    else if (language == 10)
        d.Run<ITextAttrUID>(0x1B1D, GetOrAddDocLanguageById(d.document.get(), kNamedLanguage));

    // OpenType features by their four-character tags (the stored form carries the tags only).
    std::vector<OneOTFeature> features;
    const int featureCount = *rc::gen::inRange(0, 4).as("OpenType features");
    for (int i = 0; i < featureCount; ++i) {
        const auto tag = *rc::gen::container<std::string>(4, rc::gen::oneOf(rc::gen::inRange('a', static_cast<char>('z' + 1)),
                                                                             rc::gen::inRange('0', static_cast<char>('9' + 1))))
                              .as("feature tag");
        OneOTFeature feature;
        std::copy(tag.begin(), tag.end(), feature.tag.begin());
        features.push_back(feature);
    }
    d.Run<ITextAttrOTFeatureList>(0x42AE, features);
}

// The instructions of both lists that differ, as text.
std::string Differences(const Instructions& written, const Instructions& again)
{
    const auto text = [](const std::pair<std::wstring, std::wstring>& pi) {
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
    AddApplicationLanguages();
    seeded_property::Check([] {
        TabStop::tl_DefaultAlignChar = U'.';
        FormattedDocument source;
        DrawParagraph(source);
        DrawList(source);
        DrawRun(source);
        const Instructions written = Containers(source.document.get()).Write(source.Story());

        FormattedDocument target;
        target.Apply(*Containers(target.document.get())
                          .TakeAndApply(written, target.Story(), FormattedDocument::kParagraph, FormattedDocument::kRun));
        const Instructions again = Containers(target.document.get()).Write(target.Story());
        if (again != written)
            RC_FAIL(Differences(written, again));
    });
    TabStop::tl_DefaultAlignChar = U'.';
}

// ---- Formatting of a table cell ----

// The classes the cell keys read: the four edges' strokes (weight, type, colour, tint, overprint,
// gap colour, gap tint, gap overprint), the diagonal line, the fill, the gradients, the insets, the
// vertical justification, the first baseline, the properties and the stroke priorities.
constexpr uint32 kCellClasses[] = {
    0xB647, 0xB64F, 0xB64A, 0xB6AA, 0xB6BC, 0x10422, 0x10411, 0x10433, 0xB645, 0xB64D, 0xB649, 0xB6A8, 0xB6BA,
    0x10420, 0x1040F, 0x10431, 0xB648, 0xB650, 0xB64C, 0xB6AB, 0xB6BD, 0x10423, 0x10412, 0x10434, 0xB646, 0xB64E,
    0xB64B, 0xB6A9, 0xB6BB, 0x10421, 0x10410, 0x10432, 0xB6D8, 0xB6D9, 0xB6DA, 0xB6DB, 0xB6DC, 0x10424, 0x10413,
    0x10435, 0xB6D7, 0xB63D, 0xB63E, 0xB639, 0xB6CD, 0xB62B, 0xB62C, 0xB62D, 0xB62E, 0xB677, 0xB678, 0xB676,
    0xB6D2, 0xB675, 0xB6E1, 0xB630, 0xB6DE, 0x10463, 0xB6FB, 0xB6FC, 0xB6F9, 0xB6FA, 0xB6D5, 0xB6D6};

// A value of the kind the catalogue gives the table class (of a table, row, column or cell).
InterfacePtr<IPMUnknown> DrawTableAttribute(uint32 cls, const table_attribute_fixture::TableDocument& d)
{
    using table_attribute_fixture::Attr;
    const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(ClassID{cls});
    RC_ASSERT(entry != nullptr);
    switch (entry->valueIID) {
    case 0xB614:
        return Attr<ITableAttrRealNumber>(cls, *HostReal());
    case 0xB602:
        return Attr<ITableAttrEnum>(cls, *rc::gen::inRange(-1, 6));
    case 0xB61D:
        return Attr<ITableAttrInt32>(cls, *rc::gen::arbitrary<int32>());
    case 0xB648:
        return Attr<ITableAttrBoolean>(cls, *rc::gen::arbitrary<bool>() ? kTrue : kFalse);
    case 0xB626:
        return Attr<ITableAttrIntPair>(cls, IntPair{*rc::gen::arbitrary<int32>(), *rc::gen::arbitrary<int32>()});
    case 0xB61C:
        return Attr<ITableAttrUID>(cls, *rc::gen::element(kInvalidUID, d.Red(), d.Blue()));
    case 0xB64A: {
        GradientGeometry geometry{*HostReal(), *HostReal(), {}};
        for (PMReal& value : geometry.values)
            value = *HostReal();
        return Attr<ITableAttrGradient>(cls, geometry);
    }
    default:
        RC_FAIL("a class whose value kind the test does not draw: " + std::to_string(cls));
    }
}

Instructions WriteCell(table_attribute_fixture::TableDocument& d)
{
    InstructionCollector sink;
    VyTableCellStyle(d.Owner().GetContext()).WriteCell(d.Table(), {0, 0}, sink.Document(), sink.Parent());
    return sink.Take();
}

// Drawn cell formatting, written, taken into the keys of a copy of the table, applied to its cell
// and written again: the same instructions.
TEST(VyAttributesPropertyTest, DrawnCellFormattingComesBackAsTheSameInstructions)
{
    TestHost host;
    seeded_property::Check([] {
        table_attribute_fixture::TableDocument source(1, 1);
        std::vector<InterfacePtr<IPMUnknown>> attributes;
        for (const uint32 cls : kCellClasses)
            attributes.push_back(DrawTableAttribute(cls, source));
        const AttributeBossList list = table_attribute_fixture::ListOf(attributes);
        RC_ASSERT(source.Commands()->ApplyCellOverrides(&list, source.Table()->GetCellArea({0, 0})));
        const Instructions written = WriteCell(source);
        RC_ASSERT(written.size() == 13u);

        table_attribute_fixture::TableDocument target(1, 1);
        VyTableCellStyle reader(target.Owner().GetContext());
        for (const auto& [key, value] : written)
            reader.TakeFromText(key, value);
        reader.ApplyToCell(target.Table(), 0, 0);
        const Instructions again = WriteCell(target);
        if (again != written)
            RC_FAIL(Differences(written, again));
    });
}

// ---- Formatting of a whole table ----

// The table-wide classes the table keys read: header and footer, properties, the four outer borders,
// the spacings, and the column and row strokes, fill patterns and stroke patterns.
constexpr uint32 kWholeTableClasses[] = {
    0x1040A, 0x1040B, 0x10409, 0x10408, 0x10451, 0x10458, 0x10450, 0x10457, 0x10452, 0xB631, 0xB683, 0x10453,
    0x10459, 0x10454, 0x1045A, 0x1040E, 0xB653, 0xB655, 0xB654, 0xB6AC, 0xB6BE, 0x10429, 0x10418, 0x1043A,
    0xB656, 0xB658, 0xB657, 0xB6AD, 0xB6BF, 0x1042A, 0x10419, 0x1043B, 0xB659, 0xB65B, 0xB65A, 0xB6AE, 0xB6C0,
    0x1042B, 0x1041A, 0x1043C, 0xB65C, 0xB65E, 0xB65D, 0xB6AF, 0xB6C1, 0x1042C, 0x1041B, 0x1043D, 0xB662, 0xB663,
    0xB638, 0x10428, 0x10439, 0x10417, 0xB6CB, 0xB6B9, 0xB660, 0xB637, 0xB698, 0xB697, 0xB67F, 0xB681, 0xB6C4,
    0xB6B2, 0xB680, 0xB682, 0xB6C5, 0xB6B3, 0xB6E5, 0xB6E4, 0xB68A, 0xB68C, 0x1042F, 0x10440, 0x1041E, 0xB6C8,
    0xB6B6, 0xB68E, 0xB692, 0xB68B, 0xB68D, 0x10430, 0x10441, 0x1041F, 0xB6C9, 0xB6B7, 0xB68F, 0xB693, 0xB635,
    0x10427, 0x10438, 0x10416, 0xB6CA, 0xB6B8, 0xB65F, 0xB634, 0xB696, 0xB695, 0xB67B, 0xB67D, 0xB6C2, 0xB6B0,
    0xB67C, 0xB67E, 0xB6C3, 0xB6B1, 0xB6E3, 0xB6E2, 0xB684, 0xB686, 0x1042D, 0x1043E, 0x1041C, 0xB6C6, 0xB6B4,
    0xB688, 0xB690, 0xB685, 0xB687, 0x1042E, 0x1043F, 0x1041D, 0xB6C7, 0xB6B5, 0xB689, 0xB691};
// The classes of each row (dimensions and keeps) and of each column (dimensions).
constexpr uint32 kRowClasses[] = {0xB69F, 0xB60C, 0xB66E, 0xB66F, 0xB6A1, 0x10407};
constexpr uint32 kColumnClasses[] = {0xB60D, 0xB6DF, 0xB6E0};

// A table of rows x columns whose table style is named: the properties key is written only then.
// Built by the same steps in each document, so that style and swatch UIDs agree.
struct NamedTable : table_attribute_fixture::TableDocument
{
    NamedTable(int32 rows, int32 columns) : TableDocument(rows, columns)
    {
        const UID style = StyleBuilder(Builder()).AddStyle(false, kInvalidUID, "Results: two columns");
        InterfacePtr<ITableAttrAccessor>(Table().get(), IID_ITABLEATTRACCESSOR)->SetTableStyleUID(style);
    }

    AttributeBossList Drawn(std::span<const uint32> classes) const
    {
        std::vector<InterfacePtr<IPMUnknown>> attributes;
        for (const uint32 cls : classes)
            attributes.push_back(DrawTableAttribute(cls, *this));
        return table_attribute_fixture::ListOf(attributes);
    }

    Instructions Write()
    {
        InstructionCollector sink;
        VyTableStyle(Owner().GetContext()).WriteTable(Table(), sink.Document(), sink.Parent());
        return sink.Take();
    }
};

// Drawn formatting of a table, its rows and its columns, written, taken into the keys of a copy of
// the table, applied to it and written again: the same instructions.
TEST(VyAttributesPropertyTest, DrawnTableFormattingComesBackAsTheSameInstructions)
{
    TestHost host;
    seeded_property::Check([] {
        const int32 rows = *rc::gen::inRange(1, 4).as("rows");
        const int32 columns = *rc::gen::inRange(1, 4).as("columns");
        NamedTable source(rows, columns);
        const AttributeBossList table = source.Drawn(kWholeTableClasses);
        RC_ASSERT(source.Commands()->ApplyTableOverrides(&table));
        for (int32 row = 0; row < rows; ++row) {
            const AttributeBossList list = source.Drawn(kRowClasses);
            RC_ASSERT(source.Commands()->ApplyRowOverrides(&list, row, 1));
        }
        for (int32 column = 0; column < columns; ++column) {
            const AttributeBossList list = source.Drawn(kColumnClasses);
            RC_ASSERT(source.Commands()->ApplyColumnOverrides(&list, column, 1));
        }
        const Instructions written = source.Write();
        RC_ASSERT(written.size() == 13u + 2u * static_cast<std::size_t>(rows) + static_cast<std::size_t>(columns));

        NamedTable target(rows, columns);
        VyTableStyle reader(target.Owner().GetContext());
        for (const auto& [key, value] : written)
            reader.TakeFromText(key, value);
        reader.ApplyToTable(target.Table());
        const Instructions again = target.Write();
        if (again != written)
            RC_FAIL(Differences(written, again));
    });
}

} // namespace attributes_property_test
