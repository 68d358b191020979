/*
 * Runs the character attributes in both directions against a simulated host. For writing, a story
 * is given attribute values, the attribute object gets that story as its source, and Write sends
 * key and value instructions to a sink that the test empties and compares. For reading,
 * TakeFromText stores a value and ApplyToList turns it into entries of an AttributeBossList, which
 * Contents renders as text. Attribute objects remember what they last wrote, so a test uses either
 * a fresh object per case or one object over several positions to check what is left out. The
 * round trip at the end joins both directions across two documents.
 */
#include "InstructionCollector.h"

#include "commonZi/TextAttributes/AttributeRoundTrip.h"
#include "commonZi/TextAttributes/VyAttrFields.h"
#include "commonZi/TextAttributes/VyCBLShiftAttr.h"
#include "commonZi/TextAttributes/VyCCPIStyleNameAttr.h"
#include "commonZi/TextAttributes/VyCCapAttr.h"
#include "commonZi/TextAttributes/VyCColorAttr.h"
#include "commonZi/TextAttributes/VyCFontFaceAttr.h"
#include "commonZi/TextAttributes/VyCFontSizeAttr.h"
#include "commonZi/TextAttributes/VyCFontStyleAttr.h"
#include "commonZi/TextAttributes/VyCHScaleAttr.h"
#include "commonZi/TextAttributes/VyCKerningAttr.h"
#include "commonZi/TextAttributes/VyCLanguageAttr.h"
#include "commonZi/TextAttributes/VyCLeadingAttr.h"
#include "commonZi/TextAttributes/VyCLigatureAttr.h"
#include "commonZi/TextAttributes/VyCNoBreakAttr.h"
#include "commonZi/TextAttributes/VyCOTFeaturesAttr.h"
#include "commonZi/TextAttributes/VyCScriptAttr.h"
#include "commonZi/TextAttributes/VyCStyleNameAttr.h"
#include "commonZi/TextAttributes/VyCTrackingAttr.h"
#include "commonZi/TextAttributes/VyCVScaleAttr.h"
#include "commonZi/TextAttributes/VyFontUsed.h"
#include "commonZi/TextAttributes/VyStyle.h"
#include "commonZi/ZiLanguageUtils.h"
#include "common/XercesTestEnvironment.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/documents/DocumentConstants.h"
#include "host/fonts/FontIDs.h"
#include "host/fonts/IFontFamily.h"
#include "host/journal/Faults.h"
#include "host/runtime/Host.h"
#include "host/session/ISession.h"
#include "host/swatches/SwatchIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/ILanguage.h"
#include "host/text/ILanguageList.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/IStyleFlags.h"
#include "host/textattrs/ITextAttrValue.h"
#include "session/ConfigCacheTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace hs;

namespace char_attributes_test
{

using Instructions = std::vector<std::pair<std::wstring, std::wstring>>;
using Pairs = std::vector<std::pair<uint32, std::wstring>>;
using Factory = std::function<std::unique_ptr<VyAttributes>(VyStyle*)>;

// Puts off construction until a test has an owner, so a table row can name its attribute type
// without holding an object. Each call gives a new attribute, which keeps remembered values from
// leaking between rows.
template <class A>
Factory Make()
{
    return [](VyStyle* owner) { return std::make_unique<A>(owner); };
}

using Sink = InstructionCollector;

// Replaces every "{name}" of the text by the number.
std::wstring Fill(std::wstring text, const std::vector<std::pair<std::wstring, UID>>& names)
{
    // The closing brace is part of the searched text, so "{red}" does not match inside "{red2}".
    // The inner loop ends because the inserted digits contain no brace: with a UID of 12,
    // "#FF0000:{red}:50" becomes "#FF0000:12:50" and the next search finds nothing.
    for (const auto& [name, uid] : names)
        for (std::size_t at; (at = text.find(L"{" + name + L"}")) != std::wstring::npos;)
            text.replace(at, name.size() + 2, std::to_wstring(uid));
    return text;
}

// The classes and values of a list, as text (a font family by its name, a list of features by
// their tags).
Pairs Contents(const AttributeBossList& list)
{
    // Entries keep the order of the list, so a comparison with expected pairs checks the order of
    // the applied attributes as well as their values.
    Pairs out;
    for (int32 i = 0; i < list.CountBosses(); ++i) {
        const ClassID cls = list.GetClassN(i);
        // Stays in the result when an entry answers none of the interfaces tried below, which
        // makes an unexpected kind of attribute visible in a failed comparison instead of dropping
        // it.
        std::wstring value = L"?";
        // The casts below rely on this query: a pointer is cast to a value interface after the
        // object has answered for that interface's id. The first interface that answers decides
        // how the value is read.
        const auto query = [&](PMIID iid) { return InterfacePtr<IPMUnknown>(list.QueryBossN(i, iid)); };
        if (auto r = query(IID_ITEXTATTRREALNUMBER))
            value = VyAttrFields::RealText(static_cast<ITextAttrRealNumber*>(r.get())->Get());
        else if (auto b = query(IID_ITEXTATTRBOOLEAN))
            value = static_cast<ITextAttrBoolean*>(b.get())->Get() ? L"true" : L"false";
        else if (auto u = query(IID_ITEXTATTRUID))
            value = std::to_wstring(static_cast<ITextAttrUID*>(u.get())->Get());
        else if (auto c = query(IID_ITEXTATTRCLASSID))
            value = std::to_wstring(static_cast<ITextAttrClassID*>(c.get())->Get().Get());
        else if (auto s = query(IID_ITEXTATTRFONTSTYLE))
            value = static_cast<ITextAttrFontStyle*>(s.get())->Get().GetWString();
        else if (auto f = query(IID_ITEXTATTROTFEATURELIST)) {
            // Drops the "?" so that an empty feature list reads as an empty text. A list of liga
            // and smcp reads as "liga;smcp;", the separator following each tag.
            value.clear();
            for (const OneOTFeature& feature : static_cast<ITextAttrOTFeatureList*>(f.get())->Get())
                value += std::wstring(feature.tag.begin(), feature.tag.end()) + L";";
        } else
            for (PMIID iid : {IID_ITEXTATTRPOSITIONMODE, IID_ITEXTATTRCAPITALMODE})
                if (auto n = query(iid))
                    value = std::to_wstring(static_cast<ITextAttrPositionMode*>(n.get())->Get());
        out.emplace_back(cls.Get(), value);
    }
    return out;
}

// Applies every attribute of the list to the character strand of the range.
void ApplyToRun(TextBuilder& text, UID story, int32 start, int32 length, const AttributeBossList& list)
{
    // The kinds of value an entry may hold. A new kind of attribute must be added both here and in
    // Contents, or ApplyToRun skips it silently and Contents shows "?".
    static const PMIID kValueInterfaces[] = {IID_ITEXTATTRREALNUMBER, IID_ITEXTATTRBOOLEAN,    IID_ITEXTATTRUID,
                                             IID_ITEXTATTRCLASSID,    IID_ITEXTATTRFONTSTYLE,  IID_ITEXTATTROTFEATURELIST,
                                             IID_ITEXTATTRPOSITIONMODE, IID_ITEXTATTRCAPITALMODE};
    for (int32 i = 0; i < list.CountBosses(); ++i)
        for (const PMIID iid : kValueInterfaces)
            if (InterfacePtr<IPMUnknown> attribute(list.QueryBossN(i, iid)); attribute) {
                // The break after this call keeps an entry from being applied a second time
                // through another of its interfaces.
                text.ApplyAttribute(story, start, length, attribute.get(), kCharAttrStrandBoss);
                break;
            }
}

// A container of the face and style pair whose font substitutions are the given records.
class FontOwner : public VyStyle {
public:
    // The face is added before the style, and the tests apply them in that order, because the face
    // may replace the style's value when it finds a substitution. With withStyle false the style
    // pointer stays null and the face has no partner.
    FontOwner(IDocument* document, std::vector<VyFontUsed> records, bool withStyle = true)
        : VyStyle(document), records_(std::move(records))
    {
        // Ownership goes to the container with the unique_ptr; the pointer kept here is borrowed
        // and serves the tests for direct calls.
        face = static_cast<VyCFontFaceAttr*>(AddAttribute(std::make_unique<VyCFontFaceAttr>(this)));
        if (withStyle)
            style = static_cast<VyCFontStyleAttr*>(AddAttribute(std::make_unique<VyCFontStyleAttr>(this)));
    }
    // Answers from the records given to the constructor, so a test decides which family and style
    // pairs have a replacement. The result is one name holding family and style together, such as
    // "Arial Bold".
    PMString LookupFont(const PMString& family, const PMString& styleName) const override
    {
        return PMString(VyFontUsed::Lookup(records_, family.GetWString(), styleName.GetWString()));
    }
    VyCFontFaceAttr* face = nullptr;
    // Null when the container was built without a style.
    VyCFontStyleAttr* style = nullptr;

private:
    std::vector<VyFontUsed> records_;
};

// A document with three swatches (red, green, red again), a character style in groups and a
// story per case.
class VyCharAttributesTest : public ::testing::Test {
protected:
    VyCharAttributesTest() : styles_(doc_), text_(doc_)
    {
        // The first and third swatches share the same RGB value on purpose. A colour alone then
        // leads to the first of them, and the UID in a value is what selects the other.
        red_ = doc_.AddSwatch("red", kColorSpaceRGB, {1, 0, 0});
        green_ = doc_.AddSwatch("green", kColorSpaceRGB, {0, 1, 0});
        red2_ = doc_.AddSwatch("red again", kColorSpaceRGB, {1, 0, 0});
        document_ = InterfacePtr<IDocument>(doc_.GetDocument(), IID_IDOCUMENT);
        owner_ = std::make_unique<VyStyle>(document_.get());
    }
    // Supplies Fill with the swatch UIDs, which are known once the fixture has been built. Tables
    // therefore write "{red}" where a UID belongs.
    std::vector<std::pair<std::wstring, UID>> Names() const { return {{L"red", red_}, {L"green", green_}, {L"red2", red2_}}; }
    InterfacePtr<IPMUnknown> Source(UID story) const
    {
        return InterfacePtr<IPMUnknown>(UIDRef(doc_.GetDataBase(), story), IID_ITEXTMODEL);
    }
    // A story "abcdef" whose first five characters carry the attributes.
    UID RunWith(const std::vector<InterfacePtr<IPMUnknown>>& attributes)
    {
        // Every call adds a new story, so attributes of an earlier case cannot show up in a later
        // one.
        const UID story = text_.AddStory("abcdef\r");
        for (const auto& attribute : attributes)
            text_.ApplyAttribute(story, 0, 5, attribute.get());
        return story;
    }
    // What the attribute writes at position 0 of the story ("" for nothing).
    std::wstring Written(VyAttributes& attribute, UID story)
    {
        // The sink is local, so it holds what this one Write call produced and nothing from
        // before.
        Sink sink;
        attribute.SetSource(Source(story));
        attribute.Write(0, sink.Document(), sink.Parent());
        const Instructions taken = sink.Take();
        // The last instruction stands for the result when several were written. No instruction at
        // all gives "(nothing)", which keeps that case apart from an instruction whose value is
        // empty.
        return taken.empty() ? L"(nothing)" : taken.back().second;
    }
    Pairs Applied(VyAttributes& attribute, const std::wstring& value)
    {
        // Taking under the attribute's own key has to succeed, and so does applying, even where
        // the caller expects an empty list: a true result from ApplyToList does not mean that an
        // entry was added.
        EXPECT_TRUE(attribute.TakeFromText(attribute.GetKey(), value)) << value;
        auto list = std::make_shared<AttributeBossList>();
        EXPECT_TRUE(attribute.ApplyToList(list));
        return Contents(*list);
    }
    UID AddAppLanguage(const char* name, int16 id) { return AddLanguage(name, id); }

public:
    // A language added to the application's list.
    static UID AddLanguage(const char* name, int16 id)
    {
        // This list belongs to the session preferences and not to a document. The new language is
        // therefore created in the database of the list itself, since a UID has meaning only
        // within its own database.
        const InterfacePtr<ILanguageList> application(static_cast<ILanguageList*>(QuerySessionPreferences(IID_ILANGUAGELIST)));
        IDataBase* db = GetDataBase(application.get());
        const UID uid = db->NewUID(kLanguageBoss);
        InterfacePtr<ILanguage>(UIDRef(db, uid), IID_ILANGUAGE)->Set(PMString(name), id);
        application->AppendLanguage(uid);
        return uid;
    }

protected:
    UID DocLanguage(int16 id) const
    {
        // Gives kInvalidUID while the document has no language of this id, which the language test
        // uses to see whether a copy was made.
        return InterfacePtr<ILanguageList>(doc_.GetDocument(), IID_ILANGUAGELIST)->FindByID(id);
    }
    std::wstring FamilyName(UID family) const
    {
        // A UID that leads to no family object gives "(none)", as happens when an empty family
        // name was applied.
        const InterfacePtr<IFontFamily> named(UIDRef(doc_.GetDataBase(), family), IID_IFONTFAMILY);
        return named ? named->GetFamilyName().GetWString() : L"(none)";
    }

    // The order of these members matters. They are constructed from top to bottom, so the host
    // exists before the document and the document before the two builders that refer to it.
    // Destruction runs the other way, so the owner goes before its document and the host goes
    // last.
    TestHost host_;
    DocBuilder doc_;
    StyleBuilder styles_;
    TextBuilder text_;
    UID red_ = kInvalidUID, green_ = kInvalidUID, red2_ = kInvalidUID;
    InterfacePtr<IDocument> document_;
    std::unique_ptr<VyStyle> owner_;
};

// The interface must be named by the caller, because the compiler cannot deduce it from a nested
// ValueType. In return the argument converts freely: the int -1 or a braced list of features can
// be passed directly.
template <class I>
InterfacePtr<IPMUnknown> Attr(uint32 cls, const typename I::ValueType& value)
{
    return StyleBuilder::Attribute<I>(cls, value);
}

// Builds one run per row, writes it with a fresh attribute and compares the value at position 0.
TEST_F(VyCharAttributesTest, EachKeyWritesTheRunsValue)
{
    // The application's list needs this language before the next line asks the document for it.
    // French is requested without such a step because the simulated application already has it.
    AddAppLanguage("English: USA Legal", 0x010D);
    const UID english = GetOrAddDocLanguageById(document_.get(), 0x010D);
    const UID french = GetOrAddDocLanguageById(document_.get(), 0x000C);
    // Stops here if the language could not be had, since the "en_US" row would otherwise run on an
    // invalid UID and fail with a misleading message.
    ASSERT_NE(english, kInvalidUID);
    struct Row {
        const char* what;
        // Called with the fixture's owner inside the loop, not while the table is being built.
        Factory make;
        // A function and not a ready list, so the attributes of a row are made when its turn
        // comes.
        std::function<std::vector<InterfacePtr<IPMUnknown>>()> run;
        // May contain swatch placeholders such as "{red}", which Fill resolves before the
        // comparison.
        std::wstring expected;
    };
    using R = ITextAttrRealNumber;
    // Kerning is spread over two attributes, the amount and the method, and both go into one text:
    // -0.02 is written in thousandths as -20, and method 0x13803 as "optical", giving
    // "-20:optical". Both -9999 and 1e8 as amounts are written as "auto".
    const auto kerning = [](PMReal value, uint32 method) {
        return std::vector{Attr<R>(0x1B13, value), Attr<ITextAttrClassID>(0x1B07, ClassID{method})};
    };
    // A colour also needs two attributes, swatch and tint. The text is the swatch's RGB in hex,
    // its UID and the tint: red at 50 gives "#FF0000", the UID, then "50". A tint of 150 is capped
    // at 100, -9999 becomes "auto", and without a swatch the tint stands alone.
    const auto colour = [](UID swatch, PMReal tint) { return std::vector{Attr<ITextAttrUID>(0x1B01, swatch), Attr<R>(0x1B42, tint)}; };
    // Tags are four characters long and are written one after another with no separator. Of
    // "liga", "-bad" and "smcp" the middle one is left out because it starts with a minus, which
    // gives "ligasmcp".
    const auto features = [](std::vector<std::string> tags) {
        std::vector<OneOTFeature> list;
        for (const std::string& tag : tags) {
            OneOTFeature feature;
            std::copy(tag.begin(), tag.end(), feature.tag.begin());
            list.push_back(feature);
        }
        return std::vector{Attr<ITextAttrOTFeatureList>(0x42AE, list)};
    };
    // Several units change on the way out. A baseline shift of 3 is written as -3, tracking of
    // 0.05 in thousandths as 50, and a scale of 1.5 in percent as 150. A real number of -9999
    // means "auto" for tracking and scales, whereas leading uses -1 for it. A run without a shift
    // still writes "0", but a run without features writes nothing.
    const Row rows[] = {
        {"size", Make<VyCFontSizeAttr>(), [] { return std::vector{Attr<R>(0x1B03, 14.5)}; }, L"14.5"},
        {"auto leading", Make<VyCLeadingAttr>(), [] { return std::vector{Attr<R>(0x1B1B, -1)}; }, L"auto"},
        {"leading", Make<VyCLeadingAttr>(), [] { return std::vector{Attr<R>(0x1B1B, 15)}; }, L"15"},
        {"baseline shift 3", Make<VyCBLShiftAttr>(), [] { return std::vector{Attr<R>(0x1B10, 3)}; }, L"-3"},
        {"no baseline shift", Make<VyCBLShiftAttr>(), [] { return std::vector<InterfacePtr<IPMUnknown>>{}; }, L"0"},
        {"superscript", Make<VyCScriptAttr>(), [] { return std::vector{Attr<ITextAttrPositionMode>(0x1B3C, 1)}; }, L"superscript"},
        {"unknown position", Make<VyCScriptAttr>(), [] { return std::vector{Attr<ITextAttrPositionMode>(0x1B3C, 7)}; }, L"none"},
        {"all caps", Make<VyCCapAttr>(), [] { return std::vector{Attr<ITextAttrCapitalMode>(0x1B11, 2)}; }, L"all"},
        {"OpenType small caps", Make<VyCCapAttr>(), [] { return std::vector{Attr<ITextAttrCapitalMode>(0x1B11, 3)}; },
         L"small_everything"},
        {"no ligatures", Make<VyCLigatureAttr>(), [] { return std::vector{Attr<ITextAttrBoolean>(0x1B08, kFalse)}; }, L"off"},
        {"no break", Make<VyCNoBreakAttr>(), [] { return std::vector{Attr<ITextAttrBoolean>(0x1B24, kTrue)}; }, L"on"},
        {"tracking", Make<VyCTrackingAttr>(), [] { return std::vector{Attr<R>(0x1B0B, 0.05)}; }, L"50"},
        {"tracking auto", Make<VyCTrackingAttr>(), [] { return std::vector{Attr<R>(0x1B0B, -9999)}; }, L"auto"},
        {"horizontal scale", Make<VyCHScaleAttr>(), [] { return std::vector{Attr<R>(0x1B06, 1.5)}; }, L"150"},
        {"vertical scale auto", Make<VyCVScaleAttr>(), [] { return std::vector{Attr<R>(0x1B15, -9999)}; }, L"auto"},
        {"optical kerning", Make<VyCKerningAttr>(), [&] { return kerning(-0.02, 0x13803); }, L"-20:optical"},
        {"kerning -9999", Make<VyCKerningAttr>(), [&] { return kerning(-9999, 0x3E64); }, L"auto:metrics"},
        {"kerning 1e8", Make<VyCKerningAttr>(), [&] { return kerning(1e8, 0x3E64); }, L"auto:metrics"},
        {"colour", Make<VyCColorAttr>(), [&] { return colour(red_, 50); }, L"#FF0000:{red}:50"},
        {"tint above 100", Make<VyCColorAttr>(), [&] { return colour(green_, 150); }, L"#00FF00:{green}:100"},
        {"tint -9999", Make<VyCColorAttr>(), [&] { return colour(red2_, -9999); }, L"#FF0000:{red2}:auto"},
        {"no colour swatch", Make<VyCColorAttr>(), [&] { return colour(kInvalidUID, 30); }, L"30"},
        {"language in the table", Make<VyCLanguageAttr>(), [&] { return std::vector{Attr<ITextAttrUID>(0x1B1D, english)}; }, L"en_US"},
        {"language by name", Make<VyCLanguageAttr>(), [&] { return std::vector{Attr<ITextAttrUID>(0x1B1D, french)}; }, L"French"},
        {"features", Make<VyCOTFeaturesAttr>(), [&] { return features({"liga", "-bad", "smcp"}); }, L"ligasmcp"},
        {"no features", Make<VyCOTFeaturesAttr>(), [] { return std::vector<InterfacePtr<IPMUnknown>>{}; }, L"(nothing)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new object per row is needed because an attribute may keep silent about a value equal
        // to the one it wrote before.
        const auto attribute = row.make(owner_.get());
        EXPECT_EQ(Written(*attribute, RunWith(row.run())), Fill(row.expected, Names()));
    }
}

// The opposite direction: a text value is taken and applied, and the resulting entries are
// compared by class id, value and order.
TEST_F(VyCharAttributesTest, EachKeyAppliesItsValue)
{
    AddAppLanguage("English: USA Legal", 0x010D);
    struct Row {
        Factory make;
        std::wstring value;
        // Class id and value as Contents renders them. Class ids held as values appear in decimal,
        // so the kerning method 0x13803 is expected as 79875 and 0x3E64 as 15972.
        Pairs expected;
    };
    // Words are matched with their exact case: "Superscript" and "All" fall back to 0 and "On" to
    // false. A colour takes the swatch of the given UID if its RGB agrees; "#FF0000" with green's
    // UID goes to red, the first swatch of that colour, and "#123456" matches none, so the tint is
    // applied alone. Feature text is cut into groups of four: "-abc", "liga", "éabc", "smcp" and
    // the short rest "ss", of which the two plain tags remain.
    const Row rows[] = {
        {Make<VyCFontSizeAttr>(), L"12", {{0x1B03, L"12"}}},
        {Make<VyCLeadingAttr>(), L"auto", {{0x1B1B, L"-1"}}},
        {Make<VyCBLShiftAttr>(), L"-3", {{0x1B10, L"3"}}},
        {Make<VyCScriptAttr>(), L"subscript", {{0x1B3C, L"2"}}},
        {Make<VyCScriptAttr>(), L"Superscript", {{0x1B3C, L"0"}}},
        {Make<VyCCapAttr>(), L"All", {{0x1B11, L"0"}}},
        {Make<VyCCapAttr>(), L"small_lowercase", {{0x1B11, L"1"}}},
        {Make<VyCLigatureAttr>(), L"on", {{0x1B08, L"true"}}},
        {Make<VyCLigatureAttr>(), L"On", {{0x1B08, L"false"}}},
        {Make<VyCNoBreakAttr>(), L"off", {{0x1B24, L"false"}}},
        {Make<VyCTrackingAttr>(), L"auto", {{0x1B0B, L"-9999"}}},
        {Make<VyCTrackingAttr>(), L"50", {{0x1B0B, L"0.05"}}},
        {Make<VyCHScaleAttr>(), L"120", {{0x1B06, L"1.2"}}},
        {Make<VyCHScaleAttr>(), L"auto", {{0x1B06, L"-9999"}}},
        {Make<VyCVScaleAttr>(), L"80", {{0x1B15, L"0.8"}}},
        {Make<VyCKerningAttr>(), L"auto:metrics", {{0x1B13, L"100000000"}, {0x1B07, L"15972"}}},
        {Make<VyCKerningAttr>(), L"-20:optical", {{0x1B13, L"-0.02"}, {0x1B07, L"79875"}}},
        {Make<VyCKerningAttr>(), L"auto", {{0x1B13, L"100000000"}, {0x1B07, L"15972"}}},
        {Make<VyCColorAttr>(), L"#FF0000:{red2}:40", {{0x1B01, L"{red2}"}, {0x1B42, L"40"}}},
        {Make<VyCColorAttr>(), L"#FF0000:{green}:40", {{0x1B01, L"{red}"}, {0x1B42, L"40"}}},
        {Make<VyCColorAttr>(), L"#123456:{red}:40", {{0x1B42, L"40"}}},
        {Make<VyCColorAttr>(), L"#00FF00:{green}", {{0x1B01, L"{green}"}, {0x1B42, L"0"}}},
        {Make<VyCColorAttr>(), L"#00FF00:{green}:auto", {{0x1B01, L"{green}"}, {0x1B42, L"-9999"}}},
        {Make<VyCColorAttr>(), L"100", {{0x1B01, L"0"}, {0x1B42, L"100"}}},
        {Make<VyCColorAttr>(), L"auto", {{0x1B01, L"0"}, {0x1B42, L"-9999"}}},
        {Make<VyCOTFeaturesAttr>(), L"ligasmcp", {{0x42AE, L"liga;smcp;"}}},
        {Make<VyCOTFeaturesAttr>(), L"lig", {{0x42AE, L""}}},
        {Make<VyCOTFeaturesAttr>(), L"-abcliga\u00e9abcsmcpss", {{0x42AE, L"liga;smcp;"}}},
        {Make<VyCFontStyleAttr>(), L"Bold Italic", {{0x1B02, L"Bold Italic"}}},
        {Make<VyCStyleNameAttr>(), L"Body", {}},
        {Make<VyCCPIStyleNameAttr>(), L"on:3", {}},
    };
    for (const Row& row : rows) {
        const std::wstring value = Fill(row.value, Names());
        SCOPED_TRACE(value);
        const auto attribute = row.make(owner_.get());
        // A copy, because the table is const and the placeholders in the expected values still
        // have to be replaced.
        Pairs expected = row.expected;
        for (auto& [cls, text] : expected)
            text = Fill(text, Names());
        // These two keys are accepted when read but change no text: ApplyToList returns false and
        // leaves the list empty. They cannot go through Applied, which expects a true result.
        if (attribute->GetKey() == std::wstring(L"CSTYLENAME") || attribute->GetKey() == std::wstring(L"CPI")) {
            attribute->TakeFromText(attribute->GetKey(), value);
            auto list = std::make_shared<AttributeBossList>();
            EXPECT_FALSE(attribute->ApplyToList(list)) << "taken only";
            EXPECT_TRUE(list->IsEmpty());
            continue;
        }
        EXPECT_EQ(Applied(*attribute, value), expected);
    }
}

// Follows one attribute through a lookup by id, a lookup by name and two failures, watching the
// document's own list of languages.
TEST_F(VyCharAttributesTest, LanguagesAreLookedUpByTableIdThenByNameAndCopiedIntoTheDocument)
{
    AddAppLanguage("English: USA Legal", 0x010D);
    // The document must start without the language, or finding it afterwards would not show that
    // applying made the copy.
    ASSERT_EQ(DocLanguage(0x010D), kInvalidUID);
    VyCLanguageAttr language(owner_.get());
    language.SetSource(Source(text_.AddStory("x\r")));
    // Has to run before the expected value below is computed, because applying is what puts the
    // language into the document and gives it a UID there.
    const Pairs byId = Applied(language, L"en_US");
    EXPECT_EQ(byId, (Pairs{{0x1B1D, std::to_wstring(DocLanguage(0x010D))}})) << "copied from the application's list by the table's id";
    // Guards the comparison above: had the lookup failed on both sides, two invalid UIDs would
    // have compared equal.
    ASSERT_NE(DocLanguage(0x010D), kInvalidUID);
    // The table is matched by exact case, so "en_us" misses it and is then tried as a language
    // name, without success. The result is an empty list, not an error.
    EXPECT_EQ(Applied(language, L"en_us"), Pairs{}) << "not in the table, and no language has that name";
    // "French" is no key of the table, so it is found by its name and then copied in the same way.
    const Pairs byName = Applied(language, L"French");
    EXPECT_EQ(byName, (Pairs{{0x1B1D, std::to_wstring(DocLanguage(0x000C))}}));
    EXPECT_NE(DocLanguage(0x000C), kInvalidUID);
    EXPECT_EQ(Applied(language, L"en_GB"), Pairs{}) << "0x040D is nowhere, and no language is named so";
}

// Taking a value only stores it. The text is read as a number when it is applied, so a malformed
// value is accepted first and fails later with std::bad_cast.
TEST_F(VyCharAttributesTest, NumbersThatDoNotReadThrowAfterEarlierAttributesStay)
{
    // A number must fill its whole field: a trailing "pt" or "%", a decimal comma and an empty
    // text all fail. "Auto" fails too, since only the lower-case word is recognised and the rest
    // is read as a number. In the colour row the UID field "x1" is what does not read.
    const std::pair<Factory, std::wstring> rows[] = {
        {Make<VyCFontSizeAttr>(), L"12pt"},     {Make<VyCLeadingAttr>(), L"Auto"}, {Make<VyCTrackingAttr>(), L""},
        {Make<VyCKerningAttr>(), L"1,5:metrics"}, {Make<VyCColorAttr>(), L"#FF0000:x1:50"}, {Make<VyCColorAttr>(), L""},
        {Make<VyCHScaleAttr>(), L"150%"},
    };
    for (const auto& [make, value] : rows) {
        SCOPED_TRACE(value);
        const auto attribute = make(owner_.get());
        ASSERT_TRUE(attribute->TakeFromText(attribute->GetKey(), value));
        auto list = std::make_shared<AttributeBossList>();
        EXPECT_THROW(attribute->ApplyToList(list), std::bad_cast);
        // The exception leaves the value in place, so the attribute still counts as having
        // something to apply.
        EXPECT_TRUE(attribute->IsPending());
    }
}

// Colour and kerning each make two entries. If one of them cannot be made the other must not be
// added either, since a swatch without its tint or an amount without its method would be half a
// value.
TEST_F(VyCharAttributesTest, ColourAndKerningAddNothingUnlessBothObjectsCanBeMade)
{
    // Both faults hit the second entry of a pair, the tint and the kerning method. The first one
    // can still be made, so the empty lists below show that it was held back.
    host_->GetFaults().HideInterface(ClassID{0x1B42}, IID_ITEXTATTRREALNUMBER);
    host_->GetFaults().HideInterface(ClassID{0x1B07}, IID_ITEXTATTRCLASSID);
    VyCColorAttr colour(owner_.get());
    EXPECT_EQ(Applied(colour, Fill(L"#FF0000:{red}:50", Names())), Pairs{});
    VyCKerningAttr kerning(owner_.get());
    EXPECT_EQ(Applied(kerning, L"-20:optical"), Pairs{});
}

// Shows why an empty feature list has to be written: without it, a reader would have no sign that
// the features of one run stop at the next.
TEST_F(VyCharAttributesTest, FeaturesOfARunAreClearedForThePlainRunAfterIt)
{
    const UID story = text_.AddStory("abcdef\r");
    OneOTFeature liga;
    liga.tag = {'l', 'i', 'g', 'a'};
    text_.ApplyAttribute(story, 0, 3, Attr<ITextAttrOTFeatureList>(0x42AE, {liga}).get());
    VyCOTFeaturesAttr writer(owner_.get());
    writer.SetSource(Source(story));
    Sink sink;
    // The same writer visits all positions, two in the run with features and two behind it. The
    // second position of each pair repeats the value before it and adds no instruction, so two
    // remain.
    for (int32 position : {0, 1, 3, 4})
        writer.Write(position, sink.Document(), sink.Parent());
    const Instructions written = sink.Take();
    EXPECT_EQ(written, (Instructions{{L"COTFEATURES", L"liga"}, {L"COTFEATURES", L""}}));

    // A plain story from the start writes nothing.
    VyCOTFeaturesAttr plain(owner_.get());
    // With a new object nothing was written before, so there is nothing to clear and the plain
    // text stays silent.
    EXPECT_EQ(Written(plain, text_.AddStory("abc\r")), L"(nothing)");

    // Read back into a plain story: the second run takes the empty list, not the first run's.
    const UID target = text_.AddStory("abcdef\r");
    VyCOTFeaturesAttr reader(owner_.get());
    // Start and length for each written instruction in turn: characters 0 to 2 take the features
    // and 3 to 5 the empty list.
    const std::pair<int32, int32> runs[] = {{0, 3}, {3, 3}};
    for (std::size_t i = 0; i < written.size(); ++i) {
        // Puts away the value taken for the previous run before the next one is taken.
        reader.Reset();
        ASSERT_TRUE(reader.TakeFromText(written[i].first, written[i].second));
        auto list = std::make_shared<AttributeBossList>();
        reader.ApplyToList(list);
        ApplyToRun(text_, target, runs[i].first, runs[i].second, *list);
    }
    VyCOTFeaturesAttr check(owner_.get());
    check.SetSource(Source(target));
    // Take emptied the sink after the first pass, so it can be used again and will hold just the
    // instructions of the target story.
    for (int32 position : {0, 1, 3, 4})
        check.Write(position, sink.Document(), sink.Parent());
    EXPECT_EQ(sink.Take(), written);
}

// Style flags that also call a 24-point run bold, so that a run can turn bold while its style
// name stays the same.
class SizeBoldFlags : public IStyleFlags {
public:
    // Bold follows from the name or from the size. "Regular" at 24 points gives bold alone,
    // "Italic" at 12 italic alone, and "Italic" at 24 would give both. A null style has no flags.
    int32 GetStyleFlags(const IComposedStyle* style) const override
    {
        if (style == nullptr)
            return 0;
        const std::string name = style->GetFontStyleName().GetUTF8String();
        int32 flags = name.find("Bold") != std::string::npos || style->GetPointSize() >= 24 ? kBold : 0;
        return flags | (name.find("Italic") != std::string::npos ? kItalic : 0);
    }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    // Reference counts are ignored because the object is a member of StoryWithFlags and lives and
    // dies with it, whatever number of interface pointers refer to it.
    void AddRef() const override {}
    void Release() const override {}
};

// A source that answers the story's interfaces, and the flags above for 0xA27E.
class StoryWithFlags : public IPMUnknown {
public:
    explicit StoryWithFlags(InterfacePtr<IPMUnknown> story) : story_(std::move(story)) {}
    IPMUnknown* QueryInterface(PMIID iid) const override
    {
        // The flags are answered here and any other interface comes from the real story. The
        // const_cast is needed because this method is const while the interface it returns is not.
        return iid == IID_ISTYLEFLAGS ? const_cast<SizeBoldFlags*>(&flags_) : story_->QueryInterface(iid);
    }
    // The object lives on the test's stack, so a release must not delete it. It has to outlive
    // every interface pointer made from it.
    void AddRef() const override {}
    void Release() const override {}

private:
    InterfacePtr<IPMUnknown> story_;
    SizeBoldFlags flags_;
};

// Walks one pair of attributes over five runs that differ in one respect at a time, and checks
// which of the four keys appear at each step.
TEST_F(VyCharAttributesTest, FaceAndStyleAreWrittenTogetherAndTheSwitchesOnlyWhenTheyChange)
{
    const UID story = text_.AddStory("aabbccddee\r");
    const UID arial = styles_.FontFamily("Arial");
    const UID times = styles_.FontFamily("Times New Roman");
    // Formats two characters from the start position with a family, a style name and a size.
    const auto run = [&](int32 start, UID family, const char* style, PMReal size) {
        text_.ApplyAttribute(story, start, 2, Attr<ITextAttrUID>(0x1B2B, family).get());
        text_.ApplyAttribute(story, start, 2, Attr<ITextAttrFontStyle>(0x1B02, PMString(style)).get());
        text_.ApplyAttribute(story, start, 2, Attr<ITextAttrRealNumber>(0x1B03, size).get());
    };
    run(0, arial, "Regular", 12);
    run(2, times, "Regular", 12);
    // Differs from the run before it only in size, which SizeBoldFlags turns into bold.
    run(4, times, "Regular", 24);
    run(6, times, "Italic", 12);
    // Equal to the run before it, so nothing should be written there.
    run(8, times, "Italic", 12);

    // The source outlives the owner, whose attributes hold it until they go.
    StoryWithFlags source(Source(story));
    FontOwner owner(document_.get(), {});
    owner.face->SetSource(InterfacePtr<IPMUnknown>(&source));
    owner.style->SetSource(InterfacePtr<IPMUnknown>(&source));
    Sink sink;
    // Writes the face first and then the style, as the expected order requires. Taking the
    // instructions each time leaves the sink empty, so every expectation covers a single position.
    const auto writeAt = [&](int32 position) {
        owner.face->Write(position, sink.Document(), sink.Parent());
        owner.style->Write(position, sink.Document(), sink.Parent());
        return sink.Take();
    };
    // On the first write nothing is remembered yet, so both switches appear even though they are
    // off. They come between the face and the style name.
    EXPECT_EQ(writeAt(0), (Instructions{{L"CFONTFACE", L"Arial"}, {L"CBOLD", L"off"}, {L"CITALIC", L"off"}, {L"CFONTSTYLE", L"Regular"}}));
    EXPECT_EQ(writeAt(2), (Instructions{{L"CFONTFACE", L"Times New Roman"}, {L"CFONTSTYLE", L"Regular"}}))
        << "a new family with the same style name writes both";
    EXPECT_EQ(writeAt(4), (Instructions{{L"CBOLD", L"on"}})) << "bold with the same style name";
    // Going from 24 to 12 points ends the bold, and the name "Italic" starts the italic, so both
    // switches change here together with the style name.
    EXPECT_EQ(writeAt(6), (Instructions{{L"CFONTFACE", L"Times New Roman"}, {L"CBOLD", L"off"}, {L"CITALIC", L"on"},
                                        {L"CFONTSTYLE", L"Italic"}}))
        << "a new style name writes the face again too";
    EXPECT_EQ(writeAt(8), Instructions{});
    // Reset clears the remembered names but not the remembered switches, as the next expectation
    // shows.
    owner.face->Reset();
    owner.style->Reset();
    EXPECT_EQ(writeAt(8), (Instructions{{L"CFONTFACE", L"Times New Roman"}, {L"CFONTSTYLE", L"Italic"}}))
        << "after a reset, the names again but not the unchanged switches";
}

// Compares two sources for the style attribute, a story and then the document, to show what
// remains when no style can be found.
TEST_F(VyCharAttributesTest, StyleWithoutFlagsWritesNoNameAndBothSwitchesOff)
{
    // A source that is not a story has no style flags (nor a scanner): only the switches.
    const UID story = text_.AddStory("ab\r");
    text_.ApplyAttribute(story, 0, 2, Attr<ITextAttrUID>(0x1B2B, styles_.FontFamily("Arial")).get());
    FontOwner owner(document_.get(), {});
    owner.style->SetSource(InterfacePtr<IPMUnknown>(UIDRef(doc_.GetDataBase(), story), IID_ITEXTMODEL));
    Sink sink;
    owner.style->Write(0, sink.Document(), sink.Parent());
    const Instructions withFlags = sink.Take();
    // Two switches and the style name. The check is a fatal one because back() on an empty vector
    // is undefined.
    ASSERT_EQ(withFlags.size(), 3u);
    EXPECT_EQ(withFlags.back(), (std::pair<std::wstring, std::wstring>{L"CFONTSTYLE", L"Regular"}));

    // A second owner, so that nothing remembered from the first source can hold back the switches.
    FontOwner bare(document_.get(), {});
    bare.style->SetSource(InterfacePtr<IPMUnknown>(document_.get(), IID_IDOCUMENT));
    bare.style->Write(0, sink.Document(), sink.Parent());
    EXPECT_EQ(sink.Take(), (Instructions{{L"CBOLD", L"off"}, {L"CITALIC", L"off"}}));
}

// Checks the family and the style that reach the list, with and without substitution records, and
// then two cases in which the face has to stay out of it.
TEST_F(VyCharAttributesTest, FaceAppliesTheFamilyOrItsSubstitution)
{
    // The rows below need a family that the document knows but that counts as missing, since a
    // substitution is looked up for such a family.
    doc_.AddFont("Futura", true);
    struct Row {
        const char* what;
        std::vector<VyFontUsed> records;
        std::wstring family, style;
        std::wstring appliedFamily, appliedStyle;
    };
    // A replacement is one name that must be split into family and style: "Courier New Italic"
    // gives "Courier New" and "Italic". In that row the first record fails on its style "Light",
    // the second matches, and the third, which would match too, is not reached. If the replacement
    // is itself unavailable or there is no record, the original names are applied.
    const Row rows[] = {
        {"available", {}, L"Arial", L"Bold", L"Arial", L"Bold"},
        {"missing, substituted", {{L"Futura", L"Book", L"Arial Bold"}}, L"Futura", L"Book", L"Arial", L"Bold"},
        {"first record wins",
         {{L"Futura", L"Light", L"Times New Roman"}, {L"Futura", L"Book", L"Courier New Italic"}, {L"Futura", L"Book", L"Arial"}},
         L"Futura", L"Book", L"Courier New", L"Italic"},
        {"replacement unavailable", {{L"Futura", L"Book", L"Lost Sans"}}, L"Futura", L"Book", L"Futura", L"Book"},
        {"missing, no substitution", {}, L"Futura", L"Book", L"Futura", L"Book"},
        {"no family", {}, L"", L"Book", L"(none)", L"Book"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FontOwner owner(document_.get(), row.records);
        ASSERT_TRUE(owner.face->TakeFromText(L"CFONTFACE", row.family));
        // Both values must be taken before the face is applied. The lookup needs family and style
        // together, and a replacement changes the style as well: "Book" arrives in the list as
        // "Bold".
        ASSERT_TRUE(owner.style->TakeFromText(L"CFONTSTYLE", row.style));
        auto list = std::make_shared<AttributeBossList>();
        EXPECT_TRUE(owner.face->ApplyToList(list));
        EXPECT_TRUE(owner.style->ApplyToList(list));
        const Pairs applied = Contents(*list);
        // Fatal, because the lines below index both entries.
        ASSERT_EQ(applied.size(), 2u);
        EXPECT_EQ(applied[0].first, 0x1B2Bu);
        // The list holds the UID of a family, which the table cannot know, so it is turned back
        // into a name for the comparison.
        EXPECT_EQ(FamilyName(static_cast<UID>(std::stoul(applied[0].second))), row.appliedFamily);
        EXPECT_EQ(applied[1], (std::pair<uint32, std::wstring>{0x1B02, row.appliedStyle}));
        // After applying, the face itself holds the name of the family that was used, so a
        // substituted "Futura" now reads "Arial". An empty name stays empty.
        EXPECT_EQ(owner.face->GetValue(), row.family.empty() ? L"" : row.appliedFamily);
    }
    // Without a style attribute the face applies nothing.
    FontOwner alone(document_.get(), {}, false);
    ASSERT_TRUE(alone.face->TakeFromText(L"CFONTFACE", L"Arial"));
    auto list = std::make_shared<AttributeBossList>();
    // Applying still reports success although nothing was added, as the empty list in the next
    // line shows.
    EXPECT_TRUE(alone.face->ApplyToList(list));
    EXPECT_TRUE(list->IsEmpty());

    // Nor without the workspace's font group list; the style still applies its name.
    host_->GetFaults().HideInterface(kDocWorkspaceBoss, IID_IFONTGROUPLIST);
    FontOwner owner(document_.get(), {});
    ASSERT_TRUE(owner.face->TakeFromText(L"CFONTFACE", L"Arial"));
    ASSERT_TRUE(owner.style->TakeFromText(L"CFONTSTYLE", L"Bold"));
    // Uses the same list again, which is still empty at this point, so the single entry expected
    // below can come only from the style.
    EXPECT_TRUE(owner.face->ApplyToList(list));
    EXPECT_TRUE(owner.style->ApplyToList(list));
    EXPECT_EQ(Contents(*list), (Pairs{{0x1B02, L"Bold"}}));
}

// The custom instructions come from the simulated server; each test runs in its own process, so
// this one reads the definitions first.
class VyCharCustomInstructionTest : public config_cache_test::ConfigCacheTest {
protected:
    // Identifies the request for the instruction definitions, both when the answer is set and when
    // the requests are counted.
    static constexpr int kCustomPI = 278;
    TestHost host_;
    // Must stay above the two builders, whose initialisers refer to it.
    DocBuilder doc_;
    StyleBuilder styles_{doc_};
    TextBuilder text_{doc_};
};

// Checks that a character style is matched to an instruction by the path of its groups and its
// name joined with slashes, and that both attributes write only when their value changes.
TEST_F(VyCharCustomInstructionTest, TheStylesGroupPathNamesTheInstruction)
{
    using config_cache_test::I;
    using config_cache_test::S;
    // Of the six columns, the test varies the id, the name and the kind; the three in between hold
    // filler text.
    const auto row = [](int id, const wchar_t* name, int kind) {
        return config_cache_test::ValueRow({I(id), S(name), S(L"t2"), S(L"t3"), S(L"t4"), I(kind)});
    };
    // For the style Print/News/Body three rows match, since case is ignored: ids 7, 1 and 4. Id 1
    // drops out because of its kind 3, and the lower of 7 and 4 is taken. Id 2 is lower still, but
    // "News/Body" lacks the outermost group and does not match. The style "Other" has no row, so
    // its instruction is "off".
    server_.SetAnswer(kCustomPI, config_cache_test::ListAnswer({row(7, L"print/news/body", 1), row(1, L"Print/News/Body", 3),
                                                                row(4, L"PRINT/news/BODY", 2), row(9, L"Loose", 1),
                                                                row(2, L"News/Body", 1)}));
    const UID print = styles_.AddGroup(true, kInvalidUID, "Print");
    const UID news = styles_.AddGroup(true, print, "News");
    const UID body = styles_.AddStyle(true, news, "Body");
    const UID loose = styles_.AddStyle(true, kInvalidUID, "Loose");
    const UID other = styles_.AddStyle(true, news, "Other");
    const UID story = text_.AddStory("aabbccdd\r");
    text_.ApplyStyle(story, 0, 2, body, kCharAttrStrandBoss);
    text_.ApplyStyle(story, 2, 2, loose, kCharAttrStrandBoss);
    text_.ApplyStyle(story, 4, 2, other, kCharAttrStrandBoss);

    VyStyle owner(InterfacePtr<IDocument>(doc_.GetDocument(), IID_IDOCUMENT).get());
    VyCCPIStyleNameAttr instruction(&owner);
    VyCStyleNameAttr name(&owner);
    const InterfacePtr<IPMUnknown> source(UIDRef(doc_.GetDataBase(), story), IID_ITEXTMODEL);
    instruction.SetSource(source);
    name.SetSource(source);
    Sink sink;
    // Position 6 has no character style. Position 1 goes back into the first run, which must write
    // both values again because they differ from the last ones written.
    for (int32 position : {0, 2, 4, 6, 1}) {
        name.Write(position, sink.Document(), sink.Parent());
        instruction.Write(position, sink.Document(), sink.Parent());
    }
    EXPECT_EQ(sink.Take(), (Instructions{{L"CSTYLENAME", L"Body"}, {L"CPI", L"on:4"},  // kind 3 never, lowest id of 1 and 2
                                         {L"CSTYLENAME", L"Loose"}, {L"CPI", L"on:9"},  // outside groups: the bare name
                                         {L"CSTYLENAME", L"Other"}, {L"CPI", L"off"},
                                         // no character style: no name, "off" unchanged
                                         {L"CSTYLENAME", L"Body"}, {L"CPI", L"on:4"}}));
    EXPECT_EQ(config_cache_test::RequestsFor(server_, kCustomPI).size(), 1u) << "read once for the process";
}

// A character container of the members built here, in the container's order, with font
// substitutions.
class CharacterOwner : public FontOwner {
public:
    // The base class has already added the face and the style, so they come first in the
    // container, the face ahead of the style it may change. Seventeen attributes result in total.
    CharacterOwner(IDocument* document, std::vector<VyFontUsed> records) : FontOwner(document, std::move(records))
    {
        AddAttribute(std::make_unique<VyCFontSizeAttr>(this));
        AddAttribute(std::make_unique<VyCLeadingAttr>(this));
        AddAttribute(std::make_unique<VyCBLShiftAttr>(this));
        AddAttribute(std::make_unique<VyCScriptAttr>(this));
        AddAttribute(std::make_unique<VyCCapAttr>(this));
        AddAttribute(std::make_unique<VyCLigatureAttr>(this));
        AddAttribute(std::make_unique<VyCNoBreakAttr>(this));
        AddAttribute(std::make_unique<VyCColorAttr>(this));
        AddAttribute(std::make_unique<VyCLanguageAttr>(this));
        AddAttribute(std::make_unique<VyCTrackingAttr>(this));
        AddAttribute(std::make_unique<VyCKerningAttr>(this));
        AddAttribute(std::make_unique<VyCHScaleAttr>(this));
        AddAttribute(std::make_unique<VyCVScaleAttr>(this));
        AddAttribute(std::make_unique<VyCOTFeaturesAttr>(this));
        AddAttribute(std::make_unique<VyCStyleNameAttr>(this));
    }
};

// One document of the round trip: the same swatches, character style and text each time; the
// source's runs also carry their own formatting.
struct CharacterDocument {
    // Builds either side of the round trip. With local false the document gets its swatches, style
    // and story but no direct formatting, so whatever formatting it shows later came through the
    // instructions.
    explicit CharacterDocument(bool local) : styles(doc), text(doc)
    {
        // Runs for both documents and in the same order. A written colour contains the UID of its
        // swatch, so source and target can give equal texts only if their swatches have equal
        // UIDs.
        red = doc.AddSwatch("red", kColorSpaceRGB, {1, 0, 0});
        green = doc.AddSwatch("green", kColorSpaceRGB, {0, 1, 0});
        story = text.AddStory("aabbcc\r");
        text.ApplyStyle(story, 0, 2, styles.AddStyle(true, kInvalidUID, "Body"), kCharAttrStrandBoss);
        if (!local)
            return;
        const InterfacePtr<IDocument> document(doc.GetDocument(), IID_IDOCUMENT);
        // The application's list must already hold this language, so the test has to add it before
        // it constructs the source.
        const UID english = GetOrAddDocLanguageById(document.get(), 0x010D);
        const UID french = GetOrAddDocLanguageById(document.get(), 0x000C);
        OneOTFeature liga;
        liga.tag = {'l', 'i', 'g', 'a'};
        OneOTFeature smcp;
        smcp.tag = {'s', 'm', 'c', 'p'};
        using R = ITextAttrRealNumber;
        // The first run sets every value that the attributes above can carry, the second
        // concentrates on the "auto" values, and the third uses the family to be substituted, a
        // tint without a swatch and the other number that stands for automatic kerning.
        const std::vector<InterfacePtr<IPMUnknown>> runs[] = {
            {Attr<ITextAttrUID>(0x1B2B, styles.FontFamily("Arial")), Attr<ITextAttrFontStyle>(0x1B02, PMString("Bold")),
             Attr<R>(0x1B03, 14), Attr<R>(0x1B1B, 15), Attr<R>(0x1B10, 3), Attr<ITextAttrPositionMode>(0x1B3C, 1),
             Attr<ITextAttrCapitalMode>(0x1B11, 2), Attr<ITextAttrBoolean>(0x1B08, kFalse), Attr<ITextAttrBoolean>(0x1B24, kTrue),
             Attr<ITextAttrUID>(0x1B01, red), Attr<R>(0x1B42, 50), Attr<ITextAttrUID>(0x1B1D, english), Attr<R>(0x1B0B, 0.05),
             Attr<R>(0x1B13, -0.02), Attr<ITextAttrClassID>(0x1B07, ClassID{0x13803}), Attr<R>(0x1B06, 1.5), Attr<R>(0x1B15, 0.8),
             Attr<ITextAttrOTFeatureList>(0x42AE, {liga, smcp})},
            {Attr<ITextAttrUID>(0x1B2B, styles.FontFamily("Times New Roman")), Attr<ITextAttrFontStyle>(0x1B02, PMString("Italic")),
             Attr<ITextAttrPositionMode>(0x1B3C, 2), Attr<ITextAttrCapitalMode>(0x1B11, 1), Attr<ITextAttrUID>(0x1B01, green),
             Attr<R>(0x1B42, -9999), Attr<ITextAttrUID>(0x1B1D, french), Attr<R>(0x1B0B, -9999), Attr<R>(0x1B13, -9999),
             Attr<R>(0x1B06, -9999)},
            {Attr<ITextAttrUID>(0x1B2B, styles.FontFamily("Futura")), Attr<ITextAttrFontStyle>(0x1B02, PMString("Book")),
             Attr<R>(0x1B42, 30), Attr<R>(0x1B13, 1e8)},
        };
        // Run n covers the two characters from 2 * n, so the three runs start at 0, 2 and 4, the
        // positions that the test visits.
        for (int32 run = 0; run < 3; ++run)
            for (const auto& attribute : runs[run])
                text.ApplyAttribute(story, 2 * run, 2, attribute.get());
    }
    UIDRef Story() const { return UIDRef(doc.GetDataBase(), story); }
    InterfacePtr<IDocument> Document() const { return InterfacePtr<IDocument>(doc.GetDocument(), IID_IDOCUMENT); }

    // Declared ahead of the builders, which are constructed from it.
    DocBuilder doc;
    StyleBuilder styles;
    TextBuilder text;
    UID red = kInvalidUID, green = kInvalidUID, story = kInvalidUID;
};

// The instructions without the switches written for readers only.
Instructions Masked(Instructions instructions)
{
    // Works on its own copy, so the caller's instructions keep their switches.
    std::erase_if(instructions, [](const auto& pi) { return pi.first == L"CBOLD" || pi.first == L"CITALIC"; });
    return instructions;
}

// For each run: write it from the source, take and apply the result to the target, write it again
// from there and compare the two sets of instructions.
TEST(VyCharAttributesRoundTripTest, TakenAndAppliedGivesTheSameInstructions)
{
    TestHost host;
    // Comes before the source document, whose constructor asks for this language. The helper is
    // static and public because this test has no fixture object.
    VyCharAttributesTest::AddLanguage("English: USA Legal", 0x010D);
    CharacterDocument source(true);
    source.doc.AddFont("Futura", true);
    CharacterDocument target(false);
    const std::vector<VyFontUsed> records = {{L"Futura", L"Book", L"Arial Bold"}};
    for (int32 position : {0, 2, 4}) {
        SCOPED_TRACE(position);
        // New containers for each position make each attribute write its value instead of leaving
        // out what equals the previous run.
        CharacterOwner writer(source.Document().get(), records);
        const auto written = attribute_round_trip::WriteAll(writer.GetAttributes(), source.Story(), position);
        // Ends the test early if the writer produced too little, since two nearly empty sets could
        // compare equal without proving anything.
        ASSERT_GE(written.size(), 14u);

        // Belongs to the target, because swatches, fonts and languages have to be resolved in the
        // document that receives them.
        CharacterOwner reader(target.Document().get(), records);
        const auto list = attribute_round_trip::TakeAndApply(reader.GetAttributes(), written);
        // Goes to the same two characters in the target that the instructions were written from in
        // the source.
        ApplyToRun(target.text, target.story, position, 2, *list);
        CharacterOwner check(target.Document().get(), records);
        Instructions expected = Masked(written);
        // The source writes its own names, "Futura" and "Book", and the record takes effect when
        // the face is applied. The target therefore has "Arial" and "Bold", while the other values
        // must come back unchanged.
        if (position == 4)  // the substituted run carries the replacement's names
            for (auto& [key, value] : expected)
                value = key == L"CFONTFACE" ? L"Arial" : key == L"CFONTSTYLE" ? L"Bold" : value;
        EXPECT_EQ(Masked(attribute_round_trip::WriteAll(check.GetAttributes(), target.Story(), position)), expected);
    }
}

}  // namespace char_attributes_test
