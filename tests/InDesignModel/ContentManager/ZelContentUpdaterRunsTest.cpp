// The content updater's text marks, run formatting, and character, paragraph and list styles.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "ContentManagerTestSupport.h"
#include "InDesignModel/Core/ModelDocumentFixture.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "ContentUpdaterTestSupport.h"
#include "host/database/Dump.h"
#include "host/commands/data/IIntData.h"
#include "host/documents/IDocument.h"
#include "host/styles/StyleIDs.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"
#include "session/ConfigCacheTestSupport.h"
#include "session/ZelLoginData.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace {

// Class numbers of the attributes the tests set and look up. Each is wrapped in hs::ClassID where
// it is used, and Value reads it through the interface matching that attribute.
constexpr hs::uint32 kFontStyleClass = 0x1B02;
constexpr hs::uint32 kCapitalModeClass = 0x1B11;
constexpr hs::uint32 kPositionClass = 0x1B3C;
constexpr hs::uint32 kFontFamilyClass = 0x1B2B;
constexpr hs::uint32 kFontSizeClass = 0x1B03;
constexpr hs::uint32 kNumberingFormatClass = 0x1A40B;
constexpr hs::uint32 kNumberTextClass = 0x1A423;

TEST(ZelContentUpdaterMarksTest, CharacterMarksSetTheRunStateExactly)
{
    // Values are compared with regard to case: "On" and "Superscript" are accepted as marks but
    // leave the state off. "all_caps" likewise does not set caps; in this table only
    // "small_lowercase" does.
    const struct {
        const wchar_t* target;
        const wchar_t* data;
        bool bold, italic, caps;
        int script;
    } rows[] = {
        {L"CBOLD", L"on", true, false, false, 0},
        {L"CBOLD", L"On", false, false, false, 0},
        {L"CITALIC", L"on", false, true, false, 0},
        {L"CCAP", L"small_lowercase", false, false, true, 0},
        {L"CCAP", L"all_caps", false, false, false, 0},
        {L"CSCRIPT", L"superscript", false, false, false, 1},
        {L"CSCRIPT", L"subscript", false, false, false, 2},
        {L"CSCRIPT", L"Superscript", false, false, false, 0},
    };
    for (const auto& row : rows) {
        // A new updater for each row keeps one mark's state out of the next. Reading marks needs
        // no document, hence the null pointer.
        ZelContentUpdater updater(nullptr);
        updater.ReadAttributeInstruction(L"CBOLD", L"off");
        // True means the mark was taken as character formatting, even when its value switches
        // nothing on.
        EXPECT_TRUE(updater.ReadAttributeInstruction(row.target, row.data)) << row.target;
        const auto& state = updater.GetRunState();
        EXPECT_EQ(state.bold, row.bold) << row.target << " " << row.data;
        EXPECT_EQ(state.italic, row.italic) << row.target << " " << row.data;
        EXPECT_EQ(state.caps, row.caps) << row.target << " " << row.data;
        EXPECT_EQ(state.script, row.script) << row.target << " " << row.data;
    }

    ZelContentUpdater updater(nullptr);
    ASSERT_TRUE(updater.ReadAttributeInstruction(L"CCAP", L"small_lowercase"));
    EXPECT_TRUE(updater.ReadAttributeInstruction(L"CCAP", L"normal"));
    EXPECT_FALSE(updater.GetRunState().caps) << "another value turns caps off again";
    EXPECT_FALSE(updater.ReadAttributeInstruction(L"CBOLD", L"")) << "no data, not read";
    // The return value does not say whether anything was stored. A paragraph style mark answers
    // false and still sets the state, as the next check shows.
    EXPECT_FALSE(updater.ReadAttributeInstruction(L"PSTYLENAME", L"News Body"));
    EXPECT_EQ(updater.GetRunState().paragraphStyle, L"News Body");
    EXPECT_FALSE(updater.ReadAttributeInstruction(L"CUNDERLINE", L"on"));
}

// A mark's data and the character style path expected in the run state afterwards; an empty path
// means no named style.
struct StyleMarkRow {
    const wchar_t* value;
    const wchar_t* style;
};

/** Each "CPI" value read after an earlier one leaves the row's character style path. */
void ExpectCharacterStyles(std::initializer_list<StyleMarkRow> rows)
{
    for (const auto& row : rows) {
        ZelContentUpdater updater(nullptr);
        // Starting from a style already set makes an empty expectation meaningful: the mark has to
        // clear "Earlier", not merely fail to set anything.
        updater.ReadAttributeInstruction(L"CPI", L"on:1:Earlier");
        // Character style marks answer false as well, whether they set a path or clear it.
        EXPECT_FALSE(updater.ReadAttributeInstruction(L"CPI", row.value));
        EXPECT_EQ(updater.GetRunState().characterStyle, row.style) << row.value;
    }
}

TEST(ZelContentUpdaterMarksTest, CharacterStyleMarkInItsPathForm)
{
    // The path is what follows the id, and its levels are divided by a hash, a backslash and a
    // hash. Empty fields are passed over, so "on::7::Plain" gives "Plain" too. A bare "on", any
    // "off" and the upper-case "ON" clear the style.
    ExpectCharacterStyles({
        {L"on:7:Print#\\#Strong", L"Print#\\#Strong"},
        {L"on:7:Plain", L"Plain"},
        {L"on::7::Plain", L"Plain"},
        {L"on", L""},
        {L"off:7:Plain", L""},
        {L"ON:7:Plain", L""},
    });
}

TEST(ZelContentUpdaterMarksTest, ListMarkGivesKindAndLevel)
{
    // Kind 0 is no list, 1 bulleted and 2 numbered. In full numbering marks a marker near the end
    // decides the kind: "N:2:...:B:1.:" starts with N and yet gives kind 1 at level 2.
    const struct {
        const wchar_t* value;
        int kind, level;
        const char* why;
    } rows[] = {
        {L"none", 0, 7, "no list; the level stays"},
        {L"b", 0, 7, "the tag is case-sensitive"},
        {L"", 2, 7, "no data: the mark is not read"},
        {L":", 0, 7, "an empty tag"},
        {L"B:", 1, 1, "a bare bullet tag"},
        {L"B:L:U:8226:-1::::-1::\t", 1, 1, "bullet fields carry no level"},
        {L"N:2:1234::1.:L:-1::ON:1:OFF:N:1.:", 2, 2, "numbering marker"},
        {L"N:2:1234::1.:L:-1::ON:1:OFF:B:1.:", 1, 2, "bullet marker"},
        {L"N:3:1234::1.:L:-1::ON:1:OFF::1.:", 2, 3, "empty marker"},
        {L"N:2:107639:A:a.:L:-1::ON:1:OFF:B:a.:", 1, 2, "a format with its own tag"},
        {L"N:2:1234:::-1::ON:1:OFF:B::", 1, 2, "empty number text, no alignment"},
        {L"N:2:1234::1.:R:12:Num Char:ON:1:OFF:B:1.:", 1, 2, "a named character style"},
        {L"N:", 2, 7, "too few fields: numbered"},
        {L"N:x:1234::1.:L:-1::ON:1:OFF:B:1.:", 2, 7, "a level that does not read stops reading"},
        {L"N:4:12x4::1.:L:-1::ON:1:OFF:B:1.:", 2, 4, "a format that does not read keeps the level"},
        // Every field non-empty: the marker stands where the positional reading looks for it.
        {L"N:2:107639:A:1.:L:5:Style:ON:1:OFF:B:1.", 1, 2, "positional reading: bulleted"},
        {L"N:2:107639:A:1.:C:5:Style:ON:1:OFF:N:1.", 2, 2, "positional reading: numbered"},
    };
    for (const auto& row : rows) {
        ZelContentUpdater updater(nullptr);
        // Leaves kind 2 and level 7 behind. A 7 in the table therefore means the row's mark did
        // not touch the level, and a 2 can mean that the kind was kept.
        updater.ReadAttributeInstruction(L"PBN", L"N:7");
        // If this starting level were not reached, the rows that expect 7 would prove nothing.
        ASSERT_EQ(updater.GetRunState().listLevel, 7);
        EXPECT_FALSE(updater.ReadAttributeInstruction(L"PBN", row.value));
        EXPECT_EQ(updater.GetRunState().listKind, row.kind) << row.why;
        EXPECT_EQ(updater.GetRunState().listLevel, row.level) << row.why;
    }
}

/** The instruction definitions the server answers: 5 names a style inside a group. */
class ZelContentUpdaterCustomPITest : public config_cache_test::ConfigCacheTest
{
protected:
    // The base fixture prepares server_ first. The answer has one definition with id 5 whose name
    // uses a slash between group and style.
    void SetUp() override
    {
        ConfigCacheTest::SetUp();
        using config_cache_test::I;
        using config_cache_test::S;
        server_.SetAnswer(278, config_cache_test::ListAnswer({config_cache_test::ValueRow(
                                   {I(5), S(L"Print/Strong"), S(L""), S(L""), S(L""), I(1)})}));
    }
};

TEST_F(ZelContentUpdaterCustomPITest, CharacterStyleMarkByInstructionId)
{
    // With no path in the mark, the id is looked up: 5 gives "Print/Strong", with the slash turned
    // into the path separator. An unknown id or one that is not a number clears the style. When
    // the mark carries a path, as in "on:5:Plain", that path is used instead.
    ExpectCharacterStyles({
        {L"on:5", L"Print#\\#Strong"},
        {L"on:6", L""},
        {L"on:x", L""},
        {L"off:5", L""},
        {L"on:5:Plain", L"Plain"},
    });
    // Each of the five rows has its own updater, so the definitions must be kept outside the
    // updater for a single request to serve them all.
    EXPECT_EQ(Count(278), 1) << "the definitions are read once";
}

/** A model document with a story, character and paragraph styles, and readings of what the
    story's strands hold. */
class ZelContentUpdaterRunsTest : public ModelDocumentFixture
{
protected:
    // The style and text builders work on the fixture's own Builder(), so styles, stories and
    // updater share one document.
    void SetUp() override
    {
        ModelDocumentFixture::SetUp();
        styles_ = std::make_unique<hs::StyleBuilder>(Builder());
        text_ = std::make_unique<hs::TextBuilder>(Builder());
        document_ = hs::InterfacePtr<hs::IDocument>(Builder().GetDocument(), hs::IID_IDOCUMENT);
        ASSERT_TRUE(document_);
        updater_ = std::make_unique<ZelContentUpdater>(document_.get());
    }

    // ConfigureListStyles attaches process-wide login data. Detaching here keeps the list style
    // names out of the next test, and it also runs for tests that never attached any. The updater
    // goes before the base fixture takes the document down.
    void TearDown() override
    {
        ZelLoginData::GetInstance().Detach();
        updater_.reset();
        ModelDocumentFixture::TearDown();
    }

    // Makes the new story the current one: Overrides and StyleAt read whatever model_ points to.
    // An earlier story stays in the document, and a test that still needs it must keep its model.
    hs::UID NewStory(const std::string& text)
    {
        story_ = text_->AddStory(text);
        model_ = text_->Model(story_);
        return story_;
    }

    // Holds only what is set locally at the position, not what a style supplies. Without a second
    // argument it reads the character strand.
    std::shared_ptr<const hs::AttributeBossList> Overrides(hs::int32 position, hs::ClassID strandClass = hs::kCharAttrStrandBoss)
    {
        const hs::InterfacePtr<hs::IAttributeStrand> strand(
            static_cast<hs::IAttributeStrand*>(model_->QueryStrand(strandClass, hs::IID_IATTRIBUTESTRAND)));
        return strand->GetLocalOverrides(position);
    }

    // The strand class chooses between the paragraph style and the character style at the same
    // position.
    hs::UID StyleAt(hs::int32 position, hs::ClassID strandClass)
    {
        const hs::InterfacePtr<hs::IAttributeStrand> strand(
            static_cast<hs::IAttributeStrand*>(model_->QueryStrand(strandClass, hs::IID_IATTRIBUTESTRAND)));
        return strand->GetStyleUID(position);
    }

    // An empty optional means the attribute is not in the list, which differs from an attribute
    // that is present with the value 0.
    template <class I>
    std::optional<typename I::ValueType> Value(const hs::AttributeBossList& list, hs::uint32 attributeClass)
    {
        const hs::InterfacePtr<I> value(static_cast<I*>(list.QueryByClassID(hs::ClassID(attributeClass), I::kDefaultIID)));
        if (!value)
            return std::nullopt;
        return value->Get();
    }

    // The result is dropped on purpose, since style and list marks answer false even when they are
    // read.
    void Mark(const wchar_t* target, const wchar_t* data) { updater_->ReadAttributeInstruction(target, data); }

    // Sets the level in the style itself, so it reaches paragraphs through the style and does not
    // appear among their overrides.
    void SetListLevel(hs::UID style, hs::int32 level)
    {
        styles_->SetAttribute(style, hs::TextBuilder::IntAttribute(hs::kTextAttrListLevelBoss, level).get());
    }

    // Puts both names into the workspace's login data and then attaches the shared instance.
    // TearDown detaches it again.
    void ConfigureListStyles(const std::wstring& numbering, const std::wstring& bullets)
    {
        const hs::InterfacePtr<IZelLoginData> login(Host()->GetWorkspaceRef(), IZelLoginData::kDefaultIID);
        ASSERT_TRUE(login);
        login->SetNumberingStyleName(numbering);
        login->SetBulletStyleName(bullets);
        ZelLoginData::GetInstance().Attach();
    }

    std::unique_ptr<hs::StyleBuilder> styles_;
    std::unique_ptr<hs::TextBuilder> text_;
    hs::InterfacePtr<hs::IDocument> document_;
    std::unique_ptr<ZelContentUpdater> updater_;
    // NewStory sets story_ and model_ together. A test that exchanges only model_ makes the
    // reading helpers look at another story while story_ stays as it was.
    hs::UID story_ = hs::kInvalidUID;
    hs::InterfacePtr<hs::ITextModel> model_;
};

TEST_F(ZelContentUpdaterRunsTest, CharacterStyleByPath)
{
    styles_->AddStyle(true, hs::kInvalidUID, "Strong");
    const hs::UID print = styles_->AddGroup(true, hs::kInvalidUID, "Print");
    // A group with an empty name, to show that an empty piece in a path is matched like any other
    // and not skipped.
    const hs::UID empty = styles_->AddGroup(true, hs::kInvalidUID, "");
    const hs::UID inEmpty = styles_->AddStyle(true, empty, "Note");
    const hs::UID news = styles_->AddGroup(true, print, "News");
    // "Strong" exists at the root, in Print and in Print's News. Only the path can tell the three
    // apart.
    const hs::UID deep = styles_->AddStyle(true, news, "Strong");
    const hs::UID printStrong = styles_->AddStyle(true, print, "Strong");
    const hs::UID rootPlain = styles_->AddStyle(true, hs::kInvalidUID, "Plain");

    // Each piece is one level and the last must be a style. The path with a trailing separator has
    // three pieces, Print, Strong and an empty one, so it looks for something below Strong and
    // finds nothing.
    const struct {
        const wchar_t* path;
        hs::UID expected;
        const char* why;
    } rows[] = {
        {L"Print#\\#Strong", printStrong, "a style inside a group"},
        {L"pRINT#\\#NEWS#\\#strong", deep, "letter case differs, two levels"},
        {L"Plain", rootPlain, "a style at the root"},
        {L"#\\#Note", inEmpty, "an empty piece names a group without a name"},
        {L"Print", hs::kInvalidUID, "a group is no style"},
        {L"Print#\\#Plain", hs::kInvalidUID, "not in that group"},
        {L"Print#\\#News", hs::kInvalidUID, "a group at the last level"},
        {L"Print#\\#Strong#\\#", hs::kInvalidUID, "a trailing empty piece is one more level"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FindCharacterStyleByPath(document_.get(), row.path), row.expected) << row.why;
    // A null document is accepted and simply gives no style.
    EXPECT_EQ(FindCharacterStyleByPath(nullptr, L"Plain"), hs::kInvalidUID);
}

TEST_F(ZelContentUpdaterRunsTest, ParagraphStyleDepthFirstWithoutRegardToCase)
{
    // The order of creation matters. The search meets Head, then goes into Body and finds Text,
    // before it would reach TEXT at the root.
    const hs::UID before = styles_->AddStyle(false, hs::kInvalidUID, "Head");
    const hs::UID group = styles_->AddGroup(false, hs::kInvalidUID, "Body");
    const hs::UID inner = styles_->AddStyle(false, group, "Text");
    const hs::UID later = styles_->AddStyle(false, hs::kInvalidUID, "TEXT");
    EXPECT_EQ(FindParagraphStyle(document_.get(), L"text"), inner) << "the group is searched where it stands";
    // Guards the check above: with equal UIDs it could not tell the two candidates apart.
    EXPECT_NE(inner, later);
    EXPECT_EQ(FindParagraphStyle(document_.get(), L"HEAD"), before);
    EXPECT_EQ(FindParagraphStyle(document_.get(), L"Body"), hs::kInvalidUID) << "group names play no part";
    EXPECT_EQ(FindParagraphStyle(document_.get(), L"Tex"), hs::kInvalidUID);
}

TEST_F(ZelContentUpdaterRunsTest, BoldAndItalicAskTheFamilyForTheirFace)
{
    const hs::UID arial = styles_->FontFamily("Arial");
    const hs::UID lacking = styles_->FontFamily("Lacking Sans");
    // The families come from the paragraph styles: the run's own overrides are cleared first.
    const hs::UID arialBody = styles_->AddStyle(false, hs::kInvalidUID, "Arial body");
    styles_->SetAttribute(arialBody, hs::StyleBuilder::Attribute<hs::ITextAttrUID>(kFontFamilyClass, arial).get());
    const hs::UID lackingBody = styles_->AddStyle(false, hs::kInvalidUID, "Lacking body");
    styles_->SetAttribute(lackingBody, hs::StyleBuilder::Attribute<hs::ITextAttrUID>(kFontFamilyClass, lacking).get());
    NewStory("Arial text\rlacking text\r");
    // "Arial text" with its return is 11 characters and "lacking text" with its return is 13, so
    // each paragraph gets exactly its own style.
    text_->ApplyStyle(story_, 0, 11, arialBody);
    text_->ApplyStyle(story_, 11, 13, lackingBody);
    // Covers the first paragraph with the family that has no faces. If the updater read the font
    // before clearing this, none of the three rows would get a face.
    text_->ApplyAttribute(story_, 0, 10, hs::StyleBuilder::Attribute<hs::ITextAttrUID>(kFontFamilyClass, lacking).get());

    const struct {
        const wchar_t* bold;
        const wchar_t* italic;
        const char* face;
    } rows[] = {{L"on", L"on", "Bold Italic"}, {L"on", L"off", "Bold"}, {L"off", L"on", "Italic"}};
    for (const auto& row : rows) {
        // Both marks are set for every row, since the run state carries over from one row to the
        // next.
        Mark(L"CBOLD", row.bold);
        Mark(L"CITALIC", row.italic);
        updater_->ApplyCharacterAttributes(model_.get(), 0, 5);
        EXPECT_EQ(Value<hs::ITextAttrFontStyle>(*Overrides(0), kFontStyleClass), hs::PMString(row.face)) << row.face;
        EXPECT_EQ(Value<hs::ITextAttrUID>(*Overrides(0), kFontFamilyClass), std::nullopt)
            << "the run's own family override is cleared before the font is read";
    }

    // The state still asks for italic from the last row. The range 11 to 18 is "lacking", whose
    // family offers no such face, so no font style is written.
    updater_->ApplyCharacterAttributes(model_.get(), 11, 7);
    EXPECT_TRUE(Overrides(11)->IsEmpty()) << "no face of a family the machine lacks, no font style";
}

TEST_F(ZelContentUpdaterRunsTest, CapsScriptAndPlainRuns)
{
    NewStory("0123456789abcdef\r");
    // An older script override over all sixteen characters. The three ranges below show it
    // replaced, cleared and left alone.
    text_->ApplyAttribute(story_, 0, 16, hs::StyleBuilder::Attribute<hs::ITextAttrPositionMode>(kPositionClass, 1).get());

    Mark(L"CCAP", L"small_lowercase");
    Mark(L"CSCRIPT", L"subscript");
    updater_->ApplyCharacterAttributes(model_.get(), 0, 4);
    const auto formatted = Overrides(0);
    EXPECT_EQ(Value<hs::ITextAttrCapitalMode>(*formatted, kCapitalModeClass), 1);
    EXPECT_EQ(Value<hs::ITextAttrPositionMode>(*formatted, kPositionClass), 2);
    // Exactly caps and script remain. The old script value is replaced, and no font style is
    // written for a run that is neither bold nor italic.
    EXPECT_EQ(formatted->CountBosses(), 2);

    // Without the reset, the caps and subscript of the first run would be applied to the second
    // one too.
    updater_->ResetRunState();
    updater_->ApplyCharacterAttributes(model_.get(), 4, 4);
    EXPECT_TRUE(Overrides(4)->IsEmpty()) << "a plain run keeps no overrides";
    // The second call covers 4 to 8, so position 8 is the first one past the end.
    EXPECT_EQ(Value<hs::ITextAttrPositionMode>(*Overrides(8), kPositionClass), 1) << "after the range, untouched";
}

TEST_F(ZelContentUpdaterRunsTest, ClearingStopsAtTheRangeEnd)
{
    NewStory("0123456789abcdef\r");
    text_->ApplyAttribute(story_, 0, 10, hs::StyleBuilder::Attribute<hs::ITextAttrCapitalMode>(kCapitalModeClass, 1).get());
    // Script covers 2 to 8 inside caps from 0 to 10. The list of overrides thus changes at 2 and
    // at 8, and clearing 0 to 5 has to pass one change and cut a run in the middle.
    text_->ApplyAttribute(story_, 2, 6, hs::StyleBuilder::Attribute<hs::ITextAttrPositionMode>(kPositionClass, 1).get());
    updater_->ClearCharacterOverrides(model_.get(), 0, 5);
    for (hs::int32 position : {0, 2, 4})
        EXPECT_TRUE(Overrides(position)->IsEmpty()) << position;
    // Position 5 keeps both attributes, as the cut falls inside the script run. Position 9 lies
    // beyond that run and has caps alone.
    EXPECT_EQ(Value<hs::ITextAttrCapitalMode>(*Overrides(5), kCapitalModeClass), 1);
    EXPECT_EQ(Value<hs::ITextAttrPositionMode>(*Overrides(5), kPositionClass), 1);
    EXPECT_EQ(Value<hs::ITextAttrCapitalMode>(*Overrides(9), kCapitalModeClass), 1);
}

TEST_F(ZelContentUpdaterRunsTest, EveryRunGetsTheNamedOrTheDefaultCharacterStyle)
{
    const hs::UID print = styles_->AddGroup(true, hs::kInvalidUID, "Print");
    const hs::UID strong = styles_->AddStyle(true, print, "Strong");
    const hs::UID other = styles_->AddStyle(true, hs::kInvalidUID, "Other");
    NewStory("one two three\r");
    // Gives all thirteen characters a known style, so each of the three ranges shows whether it
    // was replaced.
    text_->ApplyStyle(story_, 0, 13, other, hs::kCharAttrStrandBoss);

    Mark(L"CPI", L"on:5:Print#\\#Strong");
    updater_->ApplyCharacterAttributes(model_.get(), 0, 3);
    EXPECT_EQ(StyleAt(0, hs::kCharAttrStrandBoss), strong);

    // Turning the style off does not skip the run: the document's default character style is
    // applied and has a valid UID of its own.
    Mark(L"CPI", L"off");
    updater_->ApplyCharacterAttributes(model_.get(), 4, 3);
    const hs::UID none = StyleAt(4, hs::kCharAttrStrandBoss);
    EXPECT_NE(none, other) << "the default style replaces the old one";
    EXPECT_NE(none, hs::kInvalidUID);

    Mark(L"CPI", L"on:5:Missing");
    // The range 8 to 13 is "three". The missing name leads neither to the default style nor to an
    // error, and the old style stays.
    updater_->ApplyCharacterAttributes(model_.get(), 8, 5);
    EXPECT_EQ(StyleAt(8, hs::kCharAttrStrandBoss), other) << "a style not found changes nothing";
}

// What the story walker writes comes back from a merge: the characters it writes as marks, the
// character style the text had, and every formatting mark it writes, as an override only where the
// styles do not give it already.
TEST_F(ZelContentUpdaterRunsTest, MarkedCharactersStylesAndEveryFormattingMarkComeBack)
{
    // The style sits inside a group, while the mark below gives only its bare name. The lookup for
    // that mark therefore has to go into groups.
    const hs::UID emphasis = styles_->AddStyle(true, styles_->AddGroup(true, hs::kInvalidUID, "News"), "Emphasis");
    NewStory("");
    // Most marks come in pairs that set a value and then put it back, so the plain words between
    // them show whether each one ends where it should.
    const content_updater_test_support::ParsedNode node(
        "<T>Be<?DISCHYPHEN?>fore<?EMSPACE?>page <?PAGENUMBER?><?BREAKPAGE?> <?CFONTSIZE 18?>big<?CFONTSIZE 12?> "
        "<?CSTYLENAME Emphasis?>styled<?CSTYLENAME [None]?> <?CTRACKING 50?>wide<?CTRACKING 0?> <?CCAP all?>all"
        "<?CCAP none?>&#13;<?PALIGN center?>centred</T>");
    ZelBaseContentUpdater::StoryContext context;
    context.nodeId = 3;
    context.objectType = kSObjectTypeEditorialItem;
    context.eiId = 100;
    updater_->UpdateStory(node.Root(), Ref(story_), context);

    // Four marks become characters: the discretionary hyphen U+00AD, the em space U+2003, the page
    // number U+0018 and the page break U+E00C. The other marks leave nothing in the text.
    const std::u16string text = u"Be\u00ADfore\u2003page \u0018\uE00C big styled wide all\rcentred";
    ASSERT_EQ(model_->GetText(0, static_cast<hs::int32>(text.size())).GetUTF16(), text);
    const hs::InterfacePtr<hs::ITextScanner> scanner(model_, hs::IID_ITEXTSCANNER);
    // Finds a word's first occurrence, so each word looked up must not appear earlier in the text.
    const auto at = [&text](const char16_t* word) { return static_cast<hs::int32>(text.find(word)); };
    EXPECT_EQ(scanner->QueryStyleAt(at(u"big"))->GetPointSize(), 18.0);
    // The second size mark sets 12 again, so "styled" no longer has the 18 of "big".
    EXPECT_EQ(scanner->QueryStyleAt(at(u"styled"))->GetPointSize(), 12.0);
    EXPECT_EQ(StyleAt(at(u"styled"), hs::kCharAttrStrandBoss), emphasis);
    // The [None] mark ends the character style before "wide".
    EXPECT_NE(StyleAt(at(u"wide"), hs::kCharAttrStrandBoss), emphasis);
    // The value "all" gives capitalization 2, which differs from the 1 that small_lowercase gives
    // in the caps test.
    EXPECT_EQ(scanner->QueryStyleAt(at(u"all"))->GetCapitalization(), 2);
    EXPECT_TRUE(Overrides(at(u"wide"))->ContainsAttribute(hs::ClassID(0x1B0B))) << "tracking, a key the run state does not know";
    EXPECT_FALSE(Overrides(at(u"Be"))->ContainsAttribute(hs::ClassID(0x1B0B))) << "what the styles give: no override";
    EXPECT_FALSE(Overrides(at(u"Be"))->ContainsAttribute(hs::ClassID(kFontSizeClass)));
    // The alignment mark follows the return, so it belongs to the second paragraph only; the first
    // one has no paragraph overrides.
    EXPECT_FALSE(Overrides(at(u"centred"), hs::kParaAttrStrandBoss)->IsEmpty()) << "the alignment";
    EXPECT_TRUE(Overrides(at(u"Be"), hs::kParaAttrStrandBoss)->IsEmpty());
}

TEST_F(ZelContentUpdaterRunsTest, ParagraphStyleFromTheMark)
{
    const hs::UID group = styles_->AddGroup(false, hs::kInvalidUID, "News");
    const hs::UID body = styles_->AddStyle(false, group, "Body");
    NewStory("para\r");
    // No style has this name. The second mark replaces it, so the last mark before the paragraph
    // is applied counts.
    Mark(L"PSTYLENAME", L"news body");
    Mark(L"PSTYLENAME", L"body");
    // Passed by reference: it tells the updater which style the paragraph has and receives the one
    // that was applied.
    hs::UID current = hs::kInvalidUID;
    updater_->ApplyParagraphAttributes(model_.get(), 0, 4, current);
    EXPECT_EQ(current, body);
    EXPECT_EQ(StyleAt(0, hs::kParaAttrStrandBoss), body);
}

TEST_F(ZelContentUpdaterRunsTest, NumberedLevelTwoPicksTheFirstStyleOfTheFamilyAtThatLevel)
{
    ConfigureListStyles(L"Num", L"Bul");
    // All three numbering styles begin with the configured "Num". This first one gets no level 2
    // and has to be passed over, and "Num two again" also fits but comes later.
    styles_->AddStyle(false, hs::kInvalidUID, "Num one");
    const hs::UID levelTwo = styles_->AddStyle(false, hs::kInvalidUID, "Num two");
    SetListLevel(levelTwo, 2);
    const hs::UID laterTwo = styles_->AddStyle(false, hs::kInvalidUID, "Num two again");
    SetListLevel(laterTwo, 2);
    const hs::UID bullet = styles_->AddStyle(false, hs::kInvalidUID, "Bul");
    NewStory("first\rsecond\r");

    Mark(L"PBN", L"N:2:1234::1.:L:-1::ON:1:OFF:N:1.:");
    hs::UID current = hs::kInvalidUID;
    updater_->ApplyParagraphAttributes(model_.get(), 0, 5, current);
    EXPECT_EQ(StyleAt(0, hs::kParaAttrStrandBoss), levelTwo);

    // A bullet mark carries no level and sets it to 1, so the 2 from the numbering mark is gone.
    // The style "Bul", with no level of its own set, is the match.
    Mark(L"PBN", L"B:L:U:8226:-1::::-1::");
    // Back to no current style, so that the bullet style is applied. With another style still
    // current, its values would be written as overrides instead.
    current = hs::kInvalidUID;
    // "first" and its return take six characters, so the second paragraph starts at 6.
    updater_->ApplyParagraphAttributes(model_.get(), 6, 6, current);
    EXPECT_EQ(StyleAt(6, hs::kParaAttrStrandBoss), bullet);
}

TEST_F(ZelContentUpdaterRunsTest, ListStyleAgainstTheCurrentStyle)
{
    ConfigureListStyles(L"Num", L"Bul");
    const hs::UID list = styles_->AddStyle(false, hs::kInvalidUID, "Num two");
    SetListLevel(list, 2);
    // Number text and format are set along with the level so that the row with overrides can check
    // that all three values are copied.
    styles_->SetAttribute(list, hs::StyleBuilder::Attribute<hs::ITextAttrString>(kNumberTextClass, hs::PMString("^#.")).get());
    styles_->SetAttribute(list, hs::StyleBuilder::Attribute<hs::ITextAttrClassIDRef>(kNumberingFormatClass, hs::ClassID(0x1A477)).get());
    const hs::UID body = styles_->AddStyle(false, hs::kInvalidUID, "Body");

    const struct {
        hs::UID current;
        hs::UID expectedStyle;
        bool overrides;
        const char* why;
    } rows[] = {
        {hs::kInvalidUID, list, false, "no current style: the list style is applied"},
        {body, body, true, "another style: the list values become overrides"},
        {list, list, false, "the list style already: nothing"},
    };
    for (const auto& row : rows) {
        NewStory("item\r");
        // The story has to agree with the current style handed to the updater, or the row would
        // describe a paragraph that cannot occur.
        if (row.current != hs::kInvalidUID)
            text_->ApplyStyle(story_, 0, 4, row.current);
        // One updater serves all rows, so the list state from the previous row is dropped before
        // the mark is read again.
        updater_->ResetRunState();
        Mark(L"PBN", L"N:2:107639:A:1.:L:-1::ON:1:OFF:N:1.:");
        // A copy, because the call takes it by reference and the table row must keep its own value
        // for the message and the checks.
        hs::UID current = row.current;
        updater_->ApplyParagraphAttributes(model_.get(), 0, 4, current);
        EXPECT_EQ(StyleAt(0, hs::kParaAttrStrandBoss), row.expectedStyle) << row.why;
        const auto overrides = Overrides(0, hs::kParaAttrStrandBoss);
        if (!row.overrides) {
            // Holds for two different reasons: the list style was just applied, or it was there
            // already. In both cases its values come from the style.
            EXPECT_TRUE(overrides->IsEmpty()) << row.why;
            continue;
        }
        const hs::InterfacePtr<hs::IIntData> level(
            static_cast<hs::IIntData*>(overrides->QueryByClassID(hs::kTextAttrListLevelBoss, hs::IID_ITEXTATTRINT)));
        ASSERT_TRUE(level) << row.why;
        // The values come from the list style and not from the mark, whose own format number and
        // number text look different.
        EXPECT_EQ(level->Get(), 2);
        EXPECT_EQ(Value<hs::ITextAttrString>(*overrides, kNumberTextClass), hs::PMString("^#."));
        EXPECT_EQ(Value<hs::ITextAttrClassIDRef>(*overrides, kNumberingFormatClass), hs::ClassID(0x1A477));
    }
}

TEST_F(ZelContentUpdaterRunsTest, RunsWrittenByTheStoryWalkerReadBackIntoAnEmptyStory)
{
    const hs::UID arial = styles_->FontFamily("Arial");
    const hs::UID news = styles_->AddGroup(false, hs::kInvalidUID, "News");
    const hs::UID body = styles_->AddStyle(false, news, "Body");
    styles_->SetAttribute(body, hs::StyleBuilder::Attribute<hs::ITextAttrUID>(kFontFamilyClass, arial).get());
    // 0 "bold italic both\r" 17 "caps sup sub plain\r"
    const hs::UID source = NewStory("bold italic both\rcaps sup sub plain\r");
    // NewStory for the target points model_ elsewhere, so the source model is kept here.
    const hs::InterfacePtr<hs::ITextModel> sourceModel = model_;
    // One less than the thread's span leaves the story's closing return out of what is styled,
    // written and compared.
    const hs::int32 length = sourceModel->GetPrimaryStoryThreadSpan() - 1;
    text_->ApplyStyle(source, 0, length, body);
    const auto fontStyle = [](const char* face) {
        return hs::StyleBuilder::Attribute<hs::ITextAttrFontStyle>(kFontStyleClass, hs::PMString(face));
    };
    // The first paragraph has "bold" at 0, "italic" at 5 and "both" at 12. The second starts at 17
    // with "caps", then "sup" at 22, "sub" at 26 and "plain" at 30.
    text_->ApplyAttribute(source, 0, 4, fontStyle("Bold").get());
    text_->ApplyAttribute(source, 5, 6, fontStyle("Italic").get());
    text_->ApplyAttribute(source, 12, 4, fontStyle("Bold Italic").get());
    text_->ApplyAttribute(source, 17, 4, hs::StyleBuilder::Attribute<hs::ITextAttrCapitalMode>(kCapitalModeClass, 1).get());
    text_->ApplyAttribute(source, 22, 3, hs::StyleBuilder::Attribute<hs::ITextAttrPositionMode>(kPositionClass, 1).get());
    text_->ApplyAttribute(source, 26, 3, hs::StyleBuilder::Attribute<hs::ITextAttrPositionMode>(kPositionClass, 2).get());

    // Xerces must be initialised before the generator creates its DOM document.
    content_manager_test::InitialiseXmlOnce();
    CVyKelXMLGenerator generator;
    XERCES_CPP_NAMESPACE::DOMElement* node = generator.GetDocument()->createElement(u"T");
    generator.GetDocument()->getDocumentElement()->appendChild(node);
    // Push and pop enclose the writing, so the generator has the source story's style at hand
    // while it writes the runs.
    generator.PushStyle(sourceModel.get());
    generator.WriteCellText(node, sourceModel.get(), 0, length);
    generator.PopStyle();

    const hs::UID target = NewStory("");
    ZelBaseContentUpdater::StoryContext context;
    context.nodeId = 3;
    context.objectType = kSObjectTypeEditorialItem;
    context.eiId = 100;
    // The node goes straight from writer to updater without being turned into text, so only the
    // marks themselves are tested.
    updater_->UpdateStory(node, Ref(target), context);
    ASSERT_EQ(model_->GetText(0, length).GetUTF16(), sourceModel->GetText(0, length).GetUTF16());

    const hs::InterfacePtr<hs::ITextModel> targetModel = model_;
    // The positions take the first and last characters of formatted runs and the gaps between
    // them. For "bold" these are 0 and 3, and 4 is the plain space after it, where a run reaching
    // too far would show.
    for (const hs::int32 position : {0, 3, 4, 5, 10, 12, 15, 17, 20, 22, 24, 26, 28, 30, 33}) {
        // Overrides and StyleAt read model_, so it is switched to the source for the expected
        // values and to the target for the written ones.
        model_ = sourceModel;
        const auto expected = Overrides(position);
        const hs::UID expectedStyle = StyleAt(position, hs::kParaAttrStrandBoss);
        model_ = targetModel;
        const auto written = Overrides(position);
        EXPECT_EQ(StyleAt(position, hs::kParaAttrStrandBoss), expectedStyle) << position;
        EXPECT_EQ(Value<hs::ITextAttrFontStyle>(*written, kFontStyleClass),
                  Value<hs::ITextAttrFontStyle>(*expected, kFontStyleClass)) << position;
        EXPECT_EQ(Value<hs::ITextAttrCapitalMode>(*written, kCapitalModeClass),
                  Value<hs::ITextAttrCapitalMode>(*expected, kCapitalModeClass)) << position;
        EXPECT_EQ(Value<hs::ITextAttrPositionMode>(*written, kPositionClass),
                  Value<hs::ITextAttrPositionMode>(*expected, kPositionClass)) << position;
    }
}

// A node of whole paragraphs, a paragraph continued across text nodes, marks between them and
// formatting written into a short story and into a long one (kept for undo whole, and as the edits
// themselves): the paragraphs get their styles and faces, and undo and redo give the document back
// byte for byte.
TEST_F(ZelContentUpdaterRunsTest, AnUpdateUndoesAndRedoesByteForByte)
{
    const hs::UID arial = styles_->FontFamily("Arial");
    const hs::UID news = styles_->AddGroup(false, hs::kInvalidUID, "News");
    const hs::UID body = styles_->AddStyle(false, news, "Body");
    const hs::UID head = styles_->AddStyle(false, news, "Head");
    styles_->SetAttribute(body, hs::StyleBuilder::Attribute<hs::ITextAttrUID>(kFontFamilyClass, arial).get());
    const std::string xml =
        "<T>Title&#13;<?PSTYLENAME Body?>First body&#13;Second <?CBOLD on?>bold<?CBOLD off?> and plain&#13;"
        "<?PSTYLENAME Head?><?CSCRIPT superscript?>Raised head&#13;<?CSCRIPT none?><?PSTYLENAME Body?>Last</T>";
    const content_updater_test_support::ParsedNode node(xml);
    ASSERT_NE(node.Root(), nullptr);
    // The first line of the dump is cut off, and what remains is compared as text. Equal strings
    // therefore mean equal contents from the second line on.
    const auto objects = [this] {
        const std::string dump = hs::Dump(*DataBase());
        return dump.substr(dump.find('\n') + 1);
    };
    std::string longText;
    // Adds whole paragraphs until the text has at least 6000 characters, which gives the long
    // case; "xy" is the short one.
    for (int p = 0; longText.size() < 6000; ++p)
        longText += "Existing paragraph " + std::to_string(p) + "\r";
    for (const std::string& existing : {std::string("xy"), longText}) {
        SCOPED_TRACE(existing.size());
        NewStory(existing);
        // Gives the first paragraph a style and its first two characters script value 2, so that
        // undo has existing formatting to restore. It also lets the checks show that the new text
        // does not pick that script value up.
        text_->ApplyStyle(story_, 0, 1, head);
        text_->ApplyAttribute(story_, 0, 2, hs::StyleBuilder::Attribute<hs::ITextAttrPositionMode>(kPositionClass, 2).get());
        ZelBaseContentUpdater::StoryContext context;
        context.nodeId = 3;
        context.objectType = kSObjectTypeEditorialItem;
        context.eiId = 100;
        // The first update makes the document's implementations it asks for (in their first
        // state, which undo leaves): once undone, the document holds them all.
        updater_->UpdateStory(node.Root(), Ref(story_), context);
        // Undone at once: only the second, measured update is compared, against a document that
        // already holds these implementations.
        ASSERT_TRUE(History()->Undo(DataBase()));
        const std::string before = objects();
        const int steps = UndoSteps();
        updater_->UpdateStory(node.Root(), Ref(story_), context);
        // One more step for the whole update, so a single Undo below is enough to take back text,
        // styles and overrides together.
        ASSERT_EQ(UndoSteps(), steps + 1) << "one undo step";

        // The new text starts right after the existing characters. In the short case "Title"
        // therefore continues the paragraph of "xy"; the long text ends in a return, so there it
        // starts a new one.
        const hs::int32 at = static_cast<hs::int32>(existing.size());
        const std::u16string written = u"Title\rFirst body\rSecond bold and plain\rRaised head\rLast";
        ASSERT_EQ(model_->GetText(at, static_cast<hs::int32>(written.size())).GetUTF16(), written);
        // Offsets are sums of the pieces before them: "Title" with its return is 6, "First body"
        // with its return brings 17, and "Second " brings 24, where "bold" starts. An empty face
        // or position means that no such override may be present.
        const struct {
            hs::int32 offset;
            hs::UID paragraphStyle;
            const char* face;
            std::optional<hs::int32> position;
        } rows[] = {
            {0, hs::kInvalidUID, nullptr, std::nullopt},   // "Title": no paragraph mark yet
            {6, body, nullptr, std::nullopt},              // "First body"
            {17, body, nullptr, std::nullopt},             // "Second "
            {24, body, "Bold", std::nullopt},              // "bold"
            {29, body, nullptr, std::nullopt},             // " and plain"
            {39, head, nullptr, 1},                        // "Raised head"
            {51, body, nullptr, std::nullopt},             // "Last"
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.offset);
            // "Title" stands before the first paragraph mark, so no particular style is required
            // of it.
            if (row.paragraphStyle != hs::kInvalidUID) {
                EXPECT_EQ(StyleAt(at + row.offset, hs::kParaAttrStrandBoss), row.paragraphStyle);
            }
            const auto overrides = Overrides(at + row.offset);
            EXPECT_EQ(Value<hs::ITextAttrFontStyle>(*overrides, kFontStyleClass),
                      row.face ? std::optional<hs::PMString>(hs::PMString(row.face)) : std::nullopt);
            // Only the raised head carries superscript, value 1; the "none" mark before "Last"
            // ends it.
            EXPECT_EQ(Value<hs::ITextAttrPositionMode>(*overrides, kPositionClass), row.position);
        }
        EXPECT_EQ(StyleAt(0, hs::kParaAttrStrandBoss), head) << "the text before the node keeps its style";

        // Recorded before the undo, since redo is measured against this state and not only against
        // the visible text.
        const std::string after = objects();
        ASSERT_TRUE(History()->Undo(DataBase()));
        EXPECT_EQ(objects(), before);
        ASSERT_TRUE(History()->Redo(DataBase()));
        EXPECT_EQ(objects(), after);
    }
}

}  // namespace
