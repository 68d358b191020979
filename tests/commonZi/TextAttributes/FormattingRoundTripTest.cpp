// Host formatting through content XML and back: a story whose paragraphs and runs (and a table,
// its rows, columns and cells) carry formatting is written as content XML by the text style bundle
// in the story walker's order, serialised, parsed and read into an unformatted copy of the story in
// the text reader's order; every attribute in force in the copy is then compared, whole, with the
// original's. What content XML does not carry is named where it is left out of the comparison.

#include "TextStyleStory.h"

#include "commonZi/ZiLanguageUtils.h"
#include "host/database/IDataBase.h"
#include "host/fonts/IPMFont.h"
#include "host/documents/IDocument.h"
#include "host/session/ISession.h"
#include "host/swatches/SwatchIDs.h"
#include "host/tables/ITableAttrAccessor.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ILanguage.h"
#include "host/text/ILanguageList.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ICompositionStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace formatting_round_trip_test {

using namespace hs;

// One paragraph of the story: its name and the formatting the original gives it.
struct Case {
    const char* name;
    std::function<void(class RoundTripStory&)> format;
};

// A story of one "ab\r" paragraph per case, and with a table step a 2 x 3 table after them, in a
// document with three swatches, two font families (Futura, which the machine lacks, and Arial), a
// paragraph style and a character style applied everywhere (content XML names them), a second
// character style and a table style. The copy is built by the same steps, so style, swatch and
// family UIDs agree; only the original gets the formatting.
class RoundTripStory {
public:
    RoundTripStory(DocBuilder& doc, const std::vector<Case>& cases, bool formatted,
                   const std::function<void(RoundTripStory&)>& formatTable = {})
        : doc_(doc), styles_(doc), text_(doc)
    {
        red_ = doc.AddSwatch("red", kColorSpaceRGB, {1, 0, 0});
        green_ = doc.AddSwatch("green", kColorSpaceRGB, {0, 1, 0});
        blue_ = doc.AddSwatch("blue", kColorSpaceRGB, {0, 0, 1});
        arial_ = styles_.FontFamily("Arial");
        futura_ = styles_.FontFamily("Futura");
        const UID body = styles_.AddStyle(false, kInvalidUID, "Body");
        const UID plain = styles_.AddStyle(true, kInvalidUID, "Plain");
        strong_ = styles_.AddStyle(true, kInvalidUID, "Strong");
        std::string text;
        for (std::size_t i = 0; i < cases.size(); ++i)
            text += "ab\r";
        story_ = text_.AddStory(text);
        if (formatTable) {
            const UID style = styles_.AddStyle(false, kInvalidUID, "Results: two columns");
            table_ = text_.AddTable(story_, static_cast<int32>(text.size()), 2, 3);
            InterfacePtr<ITableAttrAccessor>(UIDRef(doc_.GetDataBase(), table_), IID_ITABLEATTRACCESSOR)->SetTableStyleUID(style);
            for (const GridAddress& cell : Cells())
                text_.SetCellText(table_, cell, "c");
        }
        const int32 end = Model()->GetPrimaryStoryThreadSpan();
        text_.ApplyStyle(story_, 0, end, body);
        text_.ApplyStyle(story_, 0, end, plain, kCharAttrStrandBoss);
        if (!formatted)
            return;
        if (formatTable)
            formatTable(*this);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            at_ = static_cast<int32>(3 * i);
            cases[i].format(*this);
        }
    }

    // The formatting steps of a case: on its paragraph, on its run "ab", on the run's first letter,
    // a character style on its second letter.
    template <class I>
    void Para(uint32 cls, const typename I::ValueType& value)
    {
        text_.ApplyAttribute(story_, at_, 3, StyleBuilder::Attribute<I>(cls, value).get(), kParaAttrStrandBoss);
    }
    template <class I>
    void Run(uint32 cls, const typename I::ValueType& value)
    {
        text_.ApplyAttribute(story_, at_, 2, StyleBuilder::Attribute<I>(cls, value).get(), kCharAttrStrandBoss);
    }
    template <class I>
    void FirstLetter(uint32 cls, const typename I::ValueType& value)
    {
        text_.ApplyAttribute(story_, at_, 1, StyleBuilder::Attribute<I>(cls, value).get(), kCharAttrStrandBoss);
    }
    void SecondLetterStyle(UID style) { text_.ApplyStyle(story_, at_ + 1, 1, style, kCharAttrStrandBoss); }

    UID Red() const { return red_; }
    UID Green() const { return green_; }
    UID Blue() const { return blue_; }
    UID Arial() const { return arial_; }
    UID Futura() const { return futura_; }
    UID Strong() const { return strong_; }
    IDocument* Document() const { return document_.get(); }

    // What the story writer and reader ask of their fixture.
    UIDRef Story() const { return UIDRef(doc_.GetDataBase(), story_); }
    UIDRef Table() const { return table_ == kInvalidUID ? UIDRef() : UIDRef(doc_.GetDataBase(), table_); }
    InterfacePtr<ITextModel> Model() const { return text_.Model(story_); }
    std::vector<GridAddress> Cells() const
    {
        const InterfacePtr<ITableModel> model(Table(), IID_ITABLEMODEL);
        return model ? model->GetCells() : std::vector<GridAddress>{};
    }
    bool CellRange(const GridAddress& cell, int32* start, int32* length) const
    {
        const InterfacePtr<ITableModel> model(Table(), IID_ITABLEMODEL);
        const InterfacePtr<ITableCellThreads> threads(Table(), IID_ITABLECELLTHREADS);
        return model && threads && threads->GetCellTextRange(model->GetGridID(cell), start, length);
    }
    // A formatting step of the table: the attributes applied as one list.
    void Apply(const std::vector<InterfacePtr<IPMUnknown>>& attributes, const std::function<bool16(ITableCommands&, const AttributeBossList&)>& to)
    {
        AttributeBossList list;
        for (const auto& attribute : attributes)
            list.ApplyAttribute(attribute.get());
        const InterfacePtr<ITableCommands> commands(Table(), IID_ITABLECOMMANDS);
        ASSERT_TRUE(to(*commands, list));
    }

private:
    DocBuilder& doc_;
    StyleBuilder styles_;
    TextBuilder text_;
    UID red_ = kInvalidUID, green_ = kInvalidUID, blue_ = kInvalidUID, arial_ = kInvalidUID, futura_ = kInvalidUID;
    UID strong_ = kInvalidUID, story_ = kInvalidUID, table_ = kInvalidUID;
    int32 at_ = 0;
    const InterfacePtr<IDocument> document_{doc_.GetDocument(), IID_IDOCUMENT};
};

// One line of a formatting listing: where, the class in hexadecimal, the value.
std::string Line(const std::string& where, uint32 cls, const std::string& value)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", cls);
    return where + " " + hex + " = " + value + "\n";
}

// The settings of a line or rule that is off: content XML carries "off" alone for it.
constexpr uint32 kUnderlineSettings[] = {0x1B94, 0x1B91, 0x1B95, 0x1B8D, 0x1B93, 0x1B92, 0x1B90, 0x1B8F};
constexpr uint32 kStrikethroughSettings[] = {0x1B9E, 0x1B9A, 0x1B9D, 0x1B96, 0x1B9C, 0x1B9B, 0x1B99, 0x1B98};
constexpr uint32 kRuleAboveSettings[] = {0x1B71, 0x1B52, 0x1B4D, 0x1B4F, 0x1B50, 0x1B51};
constexpr uint32 kRuleBelowSettings[] = {0x1B72, 0x1B59, 0x1B54, 0x1B56, 0x1B57, 0x1B58};

// Every text attribute in force at each letter of each paragraph and at its end, one line per
// class: the value as the host describes it (a UID by the name of what it names); a run without a
// font family of its own by the family of the font in force (the default font, which content XML
// names). The settings of a line or rule that is off are left out.
std::string Formatting(const RoundTripStory& story, const std::vector<Case>& cases)
{
    const InterfacePtr<ITextScanner> scanner(story.Model().get(), IID_ITEXTSCANNER);
    IDataBase* db = story.Story().GetDataBase();
    std::string text;
    for (int32 at = 0; at < 3 * static_cast<int32>(cases.size()); ++at) {
        static const char* const kPlaces[] = {"@a", "@b", "@end"};
        const std::string where = cases[static_cast<std::size_t>(at / 3)].name + std::string(kPlaces[at % 3]);
        IComposedStyle* style = scanner->QueryStyleAt(at);
        const InterfacePtr<ICompositionStyle> composition(style, IID_ICOMPOSITIONSTYLE);
        std::set<uint32> off;
        const auto leaveOut = [&off](bool isOff, std::span<const uint32> classes) {
            if (isOff)
                off.insert(classes.begin(), classes.end());
        };
        leaveOut(style->GetUnderlineMode() != 1, kUnderlineSettings);
        leaveOut(style->GetStrikethrough() == kFalse, kStrikethroughSettings);
        leaveOut(composition->GetRule(kTrue, nullptr, nullptr, nullptr) == kFalse, kRuleAboveSettings);
        leaveOut(composition->GetRule(kFalse, nullptr, nullptr, nullptr) == kFalse, kRuleBelowSettings);
        for (const AttrCatalogueEntry& entry : GetAttrCatalogue()) {
            if ((entry.valueIID >= 0xB600 && entry.valueIID < 0xB700) || off.contains(entry.attributeClass))
                continue;  // table and cell classes; settings of what is off
            const InterfacePtr<IPMUnknown> attribute(style->QueryAttribute(ClassID{entry.attributeClass}, PMIID{entry.valueIID}));
            std::string value = DescribeAttributeValue(attribute.get(), ClassID{entry.attributeClass}, db).GetUTF8String();
            if (entry.attributeClass == 0x1B2B && value.empty()) {
                const InterfacePtr<IPMFont> font(style->QueryFont());
                value = font ? font->GetFamilyName().GetUTF8String() : "(none)";
            }
            text += Line(where, entry.attributeClass, value);
        }
    }
    return text;
}

// Every table and cell attribute of the table, of each row and column and of each cell, one line
// per class.
std::string TableFormatting(const RoundTripStory& story)
{
    const InterfacePtr<ITableModel> model(story.Table(), IID_ITABLEMODEL);
    const InterfacePtr<ITableAttrAccessor> access(story.Table(), IID_ITABLEATTRACCESSOR);
    IDataBase* db = story.Story().GetDataBase();
    std::string text;
    const auto describe = [&](const std::string& scope, const std::function<IPMUnknown*(ClassID, PMIID)>& query) {
        for (const AttrCatalogueEntry& entry : GetAttrCatalogue()) {
            if (entry.valueIID < 0xB600 || entry.valueIID >= 0xB700)
                continue;
            const InterfacePtr<IPMUnknown> attribute(query(ClassID{entry.attributeClass}, PMIID{entry.valueIID}));
            text += Line(scope, entry.attributeClass, DescribeAttributeValue(attribute.get(), ClassID{entry.attributeClass}, db).GetUTF8String());
        }
    };
    describe("table", [&](ClassID cls, PMIID iid) { return access->QueryTableAttribute(cls, iid); });
    for (int32 row = 0; row < model->GetTotalRows(); ++row)
        describe("row " + std::to_string(row), [&](ClassID cls, PMIID iid) { return access->QueryRowAttribute(row, cls, iid); });
    for (int32 col = 0; col < model->GetTotalCols(); ++col)
        describe("column " + std::to_string(col), [&](ClassID cls, PMIID iid) { return access->QueryColumnAttribute(col, cls, iid); });
    for (const GridAddress& cell : model->GetCells())
        describe("cell " + std::to_string(cell.row) + "," + std::to_string(cell.col),
                 [&](ClassID cls, PMIID iid) { return access->QueryCellAttribute(cell, cls, iid, nullptr, 1); });
    return text;
}

// The languages the cases name, in the application's list, from which a document takes them.
void AddApplicationLanguages()
{
    const InterfacePtr<ILanguageList> application(static_cast<ILanguageList*>(QuerySessionPreferences(IID_ILANGUAGELIST)));
    ASSERT_TRUE(application);
    IDataBase* db = GetDataBase(application.get());
    for (const auto& [name, id] : std::vector<std::pair<std::string, int16>>{{"English: UK", 0x040D}, {"Galego", 0x0150}}) {
        const UID uid = db->NewUID(kLanguageBoss);
        InterfacePtr<ILanguage>(UIDRef(db, uid), IID_ILANGUAGE)->Set(PMString(name), id);
        application->AppendLanguage(uid);
    }
}

class FormattingRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override { AddApplicationLanguages(); }

    // The original's formatting and the copy's after the round trip: the paragraphs of the cases
    // and, with a table step, the table; the content XML between them goes with a failure.
    void RoundTrip(const std::vector<Case>& cases, const std::function<void(RoundTripStory&)>& formatTable = {})
    {
        DocBuilder sourceDoc;
        const RoundTripStory source(sourceDoc, cases, true, formatTable);
        const std::string xml = text_style_story::StoryWriter(source, source.Document()).Write();
        DocBuilder targetDoc;
        const RoundTripStory target(targetDoc, cases, false, formatTable);
        text_style_story::StoryReader(target, target.Document()).Read(xml);
        EXPECT_EQ(Formatting(target, cases), Formatting(source, cases)) << xml;
        if (formatTable)
            EXPECT_EQ(TableFormatting(target), TableFormatting(source)) << xml;
    }

    TestHost host_;
};

using R = ITextAttrRealNumber;
using B = ITextAttrBoolean;
using I16 = ITextAttrInt16;

template <class I>
InterfacePtr<IPMUnknown> A(uint32 cls, const typename I::ValueType& value)
{
    return StyleBuilder::Attribute<I>(cls, value);
}

// Every character key. Each paragraph follows one formatted otherwise, so a run that has no colour
// swatch, no language or no font family of its own (the default font) after one that has them
// must come back without them; the text after the second letter of "language-then-another-style"
// changes character style as well.
TEST_F(FormattingRoundTripTest, CharacterFormattingComesBackWhole)
{
    RoundTrip({
        {"size-leading-shift", [](RoundTripStory& s) {
             s.Run<R>(0x1B03, 14);
             s.Run<R>(0x1B1B, 16.5);
             s.Run<R>(0x1B10, 3);
             s.Run<ITextAttrPositionMode>(0x1B3C, 1);
             s.Run<ITextAttrCapitalMode>(0x1B11, 2);
             s.Run<B>(0x1B08, kFalse);
             s.Run<B>(0x1B24, kTrue);
         }},
        {"colour-spacing-language", [](RoundTripStory& s) {
             s.Run<ITextAttrUID>(0x1B01, s.Red());
             s.Run<R>(0x1B42, 50);
             s.Run<R>(0x1B0B, 0.05);
             s.Run<R>(0x1B13, -0.02);
             s.Run<ITextAttrClassID>(0x1B07, ClassID{0x13803});
             s.Run<R>(0x1B06, 1.5);
             s.Run<R>(0x1B15, 0.8);
             s.Run<ITextAttrUID>(0x1B1D, GetOrAddDocLanguageById(s.Document(), 0x040D));
         }},
        {"face", [](RoundTripStory& s) {
             s.Run<ITextAttrUID>(0x1B2B, s.Arial());
             s.Run<ITextAttrFontStyle>(0x1B02, PMString("Bold"));
         }},
        {"face-missing-here", [](RoundTripStory& s) {
             s.Run<ITextAttrUID>(0x1B2B, s.Futura());
             s.Run<ITextAttrFontStyle>(0x1B02, PMString("Book"));
         }},
        {"underline", [](RoundTripStory& s) {
             s.Run<ITextAttrUnderlineMode>(0x1B2A, 1);
             s.Run<R>(0x1B94, 2);
             s.Run<R>(0x1B91, 1.5);
             s.Run<ITextAttrUID>(0x1B8D, s.Green());
             s.Run<R>(0x1B93, 40);
             s.Run<B>(0x1B92, kTrue);
             s.Run<R>(0x1B90, 30);
             s.Run<B>(0x1B8F, kTrue);
         }},
        {"underline-in-the-text-colour", [](RoundTripStory& s) {
             s.Run<ITextAttrUID>(0x1B01, s.Red());
             s.Run<ITextAttrUnderlineMode>(0x1B2A, 1);
         }},
        {"strikethrough", [](RoundTripStory& s) {
             s.Run<B>(0x1B3D, kTrue);
             s.Run<ITextAttrUID>(0x1B96, s.Blue());
             s.Run<R>(0x1B9C, 60);
             s.Run<R>(0x1B99, 20);
         }},
        {"features-named-language", [](RoundTripStory& s) {
             OneOTFeature liga, smcp;
             std::copy_n("liga", 4, liga.tag.begin());
             std::copy_n("smcp", 4, smcp.tag.begin());
             s.Run<ITextAttrOTFeatureList>(0x42AE, {liga, smcp});
             s.Run<ITextAttrUID>(0x1B1D, GetOrAddDocLanguageById(s.Document(), 0x0150));
         }},
        {"language-then-another-style", [](RoundTripStory& s) {
             s.FirstLetter<ITextAttrUID>(0x1B1D, GetOrAddDocLanguageById(s.Document(), 0x040D));
             s.SecondLetterStyle(s.Strong());
         }},
        {"automatic", [](RoundTripStory& s) {
             s.Run<R>(0x1B1B, -1);
             s.Run<R>(0x1B13, 1e8);
             s.Run<R>(0x1B0B, -9999);
             s.Run<R>(0x1B42, -9999);
         }},
        {"plain", [](RoundTripStory&) {}},
    });
}

// Every paragraph key of alignment, indents, spaces, drop caps, baseline, rules, keeps,
// hyphenation, justification and column span.
TEST_F(FormattingRoundTripTest, ParagraphFormattingComesBackWhole)
{
    RoundTrip({
        {"indents", [](RoundTripStory& s) {
             s.Para<ITextAttrAlignment>(0x1B7E, 2);
             s.Para<R>(0x1B16, 12);
             s.Para<R>(0x1B17, 6.25);
             s.Para<R>(0x1B18, -3);
             s.Para<R>(0x1B65, 4);
             s.Para<R>(0x1B27, 5);
             s.Para<R>(0x1B26, 7);
             s.Para<I16>(0x1B0D, 2);
             s.Para<I16>(0x1B0E, 3);
             s.Para<ITextAttrBool>(0x4266, kTrue);
             s.Para<ITextAttrGridAlignment>(0x1B73, 2);
         }},
        {"rules", [](RoundTripStory& s) {
             s.Para<B>(0x1B5C, kTrue);
             s.Para<ITextAttrInt64>(0x1B71, Int64Halves{12, 0});
             s.Para<ITextAttrRuleWidth>(0x1B52, 2);
             s.Para<R>(0x1B4D, 1.5);
             s.Para<R>(0x1B4F, 2);
             s.Para<R>(0x1B50, 3);
             s.Para<R>(0x1B51, 4);
             s.Para<B>(0x1B5D, kTrue);
             s.Para<ITextAttrInt64>(0x1B72, Int64Halves{7, 1});
             s.Para<ITextAttrRuleWidth>(0x1B59, 1);
             s.Para<R>(0x1B54, 0.5);
             s.Para<R>(0x1B56, -2);
         }},
        {"keeps", [](RoundTripStory& s) {
             s.Para<I16>(0x1B39, 1);
             s.Para<I16>(0x1B3A, 3);
             s.Para<I16>(0x1B3B, 4);
             s.Para<B>(0x1B38, kTrue);
             s.Para<ITextAttrKeepMode>(0x1B37, 2);
             s.Para<B>(0x1B40, kTrue);
         }},
        {"hyphenation", [](RoundTripStory& s) {
             s.Para<ITextAttrHyphenMode>(0x1B1F, 0);
             s.Para<I16>(0x1B23, 6);
             s.Para<I16>(0x1B20, 3);
             s.Para<I16>(0x1B21, 4);
             s.Para<I16>(0x1B14, 2);
             s.Para<R>(0x1B25, 18.5);
             s.Para<B>(0x1B22, kFalse);
             s.Para<B>(0x1B68, kTrue);
             s.Para<B>(0x1B85, kTrue);
         }},
        {"justification", [](RoundTripStory& s) {
             s.Para<R>(0x1B2F, 0.75);
             s.Para<R>(0x1B2D, 0.95);
             s.Para<R>(0x1B2E, 1.4);
             s.Para<R>(0x1B32, -0.05);
             s.Para<R>(0x1B31, 0.1);
             s.Para<R>(0x1B35, 0.97);
             s.Para<R>(0x1B34, 1.03);
             s.Para<R>(0x1B1A, 1.25);
             s.Para<ITextAttrAlignment>(0x1B6B, 3);
         }},
        {"span", [](RoundTripStory& s) {
             s.Para<I16>(0x1BBD, 2);
             s.Para<I16>(0x1BBE, 3);
             s.Para<R>(0x1BC3, 6);
             s.Para<R>(0x1BC4, 12);
             s.Para<R>(0x1BBF, 4);
             s.Para<R>(0x1BC0, 8);
         }},
        {"plain", [](RoundTripStory&) {}},
    });
}

// The table-wide keys (header and footer, properties, borders, spacings, strokes, patterns), a
// row's and a column's dimensions and keeps, and the cell keys of two cells.
TEST_F(FormattingRoundTripTest, TableFormattingComesBackWhole)
{
    using TR = ITableAttrRealNumber;
    using TE = ITableAttrEnum;
    using TN = ITableAttrInt32;
    using TB = ITableAttrBoolean;
    using TP = ITableAttrIntPair;
    using TU = ITableAttrUID;
    RoundTrip({{"plain", [](RoundTripStory&) {}}}, [&](RoundTripStory& s) {
        // The whole table: header and footer, properties, a border, spacings, strokes and patterns.
        s.Apply({A<TB>(0x1040A, kTrue), A<TE>(0x10409, 2), A<TU>(0x10451, s.Red()), A<TN>(0xB631, 7),
                 A<TE>(0xB683, 1), A<TR>(0xB653, 1.5), A<TP>(0xB655, IntPair{3, 4}), A<TU>(0xB654, s.Blue()),
                 A<TR>(0xB6AC, 80), A<TB>(0xB6BE, kTrue), A<TU>(0x10429, s.Green()), A<TR>(0x10418, 20),
                 A<TR>(0xB662, 6), A<TR>(0xB663, 4.5), A<TU>(0xB638, s.Green()), A<TR>(0xB637, 0.25),
                 A<TE>(0xB698, 2), A<TU>(0xB67F, s.Red()), A<TR>(0xB6B2, 30), A<TU>(0xB684, s.Blue()),
                 A<TR>(0xB690, 2)},
                [](ITableCommands& c, const AttributeBossList& l) { return c.ApplyTableOverrides(&l); });
        // Rows and columns.
        s.Apply({A<TE>(0xB69F, 1), A<TR>(0xB60C, 20), A<TR>(0xB66E, 14), A<TR>(0xB66F, 90), A<TE>(0xB6A1, 2)},
                [](ITableCommands& c, const AttributeBossList& l) { return c.ApplyRowOverrides(&l, 1, 1); });
        s.Apply({A<TR>(0xB60D, 72), A<TR>(0xB6DF, 10), A<TR>(0xB6E0, 200)},
                [](ITableCommands& c, const AttributeBossList& l) { return c.ApplyColumnOverrides(&l, 2, 1); });
        // Cells: strokes, a diagonal, the fill, a gradient, insets, justification, baseline,
        // properties and priorities.
        s.Apply({A<TR>(0xB647, 2), A<TP>(0xB64F, IntPair{1, 2}), A<TU>(0xB64A, s.Red()), A<TR>(0xB6AA, 50),
                 A<TB>(0xB6BC, kTrue), A<TU>(0x10422, s.Blue()), A<TR>(0x10411, 25), A<TB>(0x10433, kTrue),
                 A<TR>(0xB6D8, 0.5), A<TU>(0xB6DA, s.Green()), A<TB>(0xB6D7, kTrue), A<TU>(0xB63D, s.Blue()),
                 A<TR>(0xB63E, 40), A<TB>(0xB639, kTrue), A<TR>(0xB62B, 4.5), A<TR>(0xB62E, 3),
                 A<TE>(0xB677, 2), A<TR>(0xB678, 6), A<TE>(0xB676, 1), A<TR>(0xB6D2, 4.5), A<TR>(0xB675, 30),
                 A<TE>(0xB6E1, 1), A<TN>(0xB630, 9), A<TB>(0xB6DE, kTrue), A<TE>(0xB6FB, 3), A<TB>(0xB6D6, kTrue)},
                [&s](ITableCommands& c, const AttributeBossList& l) {
                    const InterfacePtr<ITableModel> model(s.Table(), IID_ITABLEMODEL);
                    return c.ApplyCellOverrides(&l, model->GetCellArea({1, 1}));
                });
        s.Apply({A<TU>(0xB63D, s.Red()), A<TR>(0xB63E, 100), A<TR>(0xB62C, 2)},
                [&s](ITableCommands& c, const AttributeBossList& l) {
                    const InterfacePtr<ITableModel> model(s.Table(), IID_ITABLEMODEL);
                    return c.ApplyCellOverrides(&l, model->GetCellArea({0, 2}));
                });
    });
}

}  // namespace formatting_round_trip_test
