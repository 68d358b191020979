// The document-styles check: a document's paragraph and character styles against a reference styles
// document written to a file, the marks, the report, the update and the failures.

#include "commonZi/TextAttributes/DocStylesCheck.h"

#include "common/ScopedTempFolder.h"
#include "commonZi/KelDocument.h"
#include "host/base/IDFile.h"
#include "host/base/Utf16.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/ISysFileData.h"
#include "host/documents/IDocument.h"
#include "host/framework/CObserver.h"
#include "host/journal/Journal.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/IStyleInfo.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "host/text/ILanguage.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace doc_styles_check_test
{

namespace fs = std::filesystem;
using hs::InterfacePtr;
using hs::kInvalidUID;
using hs::UID;

// Each class must be paired with the setter whose value interface it carries: point size and left
// indent go through SetReal, colour and language through SetReference, the rest through SetOthers.
// The setters use the queried interface without testing it.
constexpr hs::ClassID kColourAttr{0x1B01};
constexpr hs::ClassID kPointSizeAttr{0x1B03};
constexpr hs::ClassID kLeftIndentAttr{0x1B16};
constexpr hs::ClassID kLanguageAttr{0x1B1D};
constexpr hs::ClassID kFontStyleAttr{0x1B02};
constexpr hs::ClassID kLigaturesAttr{0x1B08};
constexpr hs::ClassID kDropCapLinesAttr{0x1B0E};
constexpr hs::ClassID kCapitalisationAttr{0x1B11};
constexpr hs::ClassID kHyphenateCapitalisedAttr{0x1B22};
constexpr hs::ClassID kNoBreakAttr{0x1B24};
constexpr hs::ClassID kTabStopsAttr{0x1B29};

// Only the position of each stop is set, the rest keeps its defaults, so two tables made here can
// differ in nothing but the number and place of their stops.
hs::TabStopTable TabsAt(std::initializer_list<double> positions)
{
    hs::TabStopTable tabs;
    for (double position : positions) {
        hs::TabStop stop;
        stop.SetPosition(position);
        tabs.Insert(stop);
    }
    return tabs;
}

// The style hierarchies of one document, built outside commands.
class Styles
{
public:
    // Keeps a reference to the builder, which must therefore outlive this object. The workspace is
    // looked up once, since both style group managers are reached through it.
    explicit Styles(const hs::DocBuilder& builder)
        : builder_(builder),
          workspace_(InterfacePtr<hs::IDocument>(builder.GetDocument(), hs::IID_IDOCUMENT)->GetDocWorkSpace())
    {
    }

    // With the default parent the group lands at the top level. `character` picks the hierarchy,
    // and a parent must come from that same hierarchy.
    UID Group(const std::string& name, UID parent = kInvalidUID, bool character = false)
    {
        return Manager(character)->NewStyleGroup(parent, hs::PMString(name));
    }
    // The name is taken as given, so a test can plant a style that already carries a mark, such as
    // "***A" or "!!!B".
    UID Style(const std::string& name, UID parent = kInvalidUID, bool character = false)
    {
        return Manager(character)->NewStyle(parent, hs::PMString(name));
    }
    // Makes a fresh default attribute, overwrites its value and applies it to the style, so each
    // call gives the style exactly one attribute.
    void SetReal(UID style, hs::ClassID attribute, double value)
    {
        const InterfacePtr<hs::IPMUnknown> made = hs::NewDefaultAttribute(attribute);
        InterfacePtr<hs::ITextAttrRealNumber>(made.get(), hs::IID_ITEXTATTRREALNUMBER)->Set(value);
        Apply(style, made.get());
    }
    // Any value kind: the attribute's value interface I set to the value.
    template <class I>
    void SetValue(UID style, hs::ClassID attribute, const typename I::ValueType& value)
    {
        // The interface type supplies both the ID to query and the type of the value, so a caller
        // names only the interface and cannot mix the two up.
        const InterfacePtr<hs::IPMUnknown> made = hs::NewDefaultAttribute(attribute);
        InterfacePtr<I>(made.get(), I::kDefaultIID)->Set(value);
        Apply(style, made.get());
    }
    // A paragraph style "A" with the switches, modes, texts and tab stops that the rows vary.
    void SetOthers(const char* fontStyle, hs::bool16 ligatures, hs::int16 dropCapLines, hs::int32 capitalisation,
                   hs::bool16 hyphenateCapitalised, hs::bool16 noBreak, const hs::TabStopTable& tabs)
    {
        // Creates a new style on each call, so a row calls it once per document. The rows share
        // the base values "Bold", 1, 3, 2, 0, 1 and stops at 36 and 72, and change one of them at
        // a time.
        const UID style = Style("A");
        SetValue<hs::ITextAttrFontStyle>(style, kFontStyleAttr, hs::PMString(fontStyle));
        SetValue<hs::ITextAttrBoolean>(style, kLigaturesAttr, ligatures);
        SetValue<hs::ITextAttrInt16>(style, kDropCapLinesAttr, dropCapLines);
        SetValue<hs::ITextAttrCapitalMode>(style, kCapitalisationAttr, capitalisation);
        SetValue<hs::ITextAttrBoolean>(style, kHyphenateCapitalisedAttr, hyphenateCapitalised);
        SetValue<hs::ITextAttrBoolean>(style, kNoBreakAttr, noBreak);
        SetValue<hs::ITextAttrTabs>(style, kTabStopsAttr, tabs);
    }
    // A UID has meaning only inside its own database, so the object must have been added to the
    // same document as the style.
    void SetReference(UID style, hs::ClassID attribute, UID object)
    {
        const InterfacePtr<hs::IPMUnknown> made = hs::NewDefaultAttribute(attribute);
        InterfacePtr<hs::ITextAttrUID>(made.get(), hs::IID_ITEXTATTRUID)->Set(object);
        Apply(style, made.get());
    }
    void SetBasedOn(UID style, UID basedOn)
    {
        // Both UIDs are read in this builder's database; a base style taken from the other
        // document's Styles would point at an unrelated object.
        InterfacePtr<hs::IStyleInfo>(hs::UIDRef(builder_.GetDataBase(), style), hs::IID_ISTYLEINFO)->SetBasedOn(basedOn);
    }
    UID AddLanguage(const std::string& name)
    {
        const UID language = const_cast<hs::DocBuilder&>(builder_).AddObject(hs::kLanguageBoss);
        // The second value is the same for every language made here, so two languages can differ
        // only in name and UID.
        InterfacePtr<hs::ILanguage>(hs::UIDRef(builder_.GetDataBase(), language), hs::IID_ILANGUAGE)
            ->Set(hs::PMString(name), 0x0007);
        return language;
    }
    // The full names of every style, in hierarchy order, the character root style left out.
    std::vector<std::wstring> Names(bool character = false) const
    {
        std::vector<std::wstring> names;
        const InterfacePtr<hs::IStyleGroupHierarchy> root(Manager(character)->QueryRootHierarchy());
        // The root style's UID comes from the same manager as the hierarchy, so the comparison in
        // Collect is made within one kind of style.
        Collect(*root, Manager(character)->GetRootStyleUID(), names);
        return names;
    }

private:
    InterfacePtr<hs::IStyleGroupManager> Manager(bool character) const
    {
        // Paragraph and character styles are two managers on the same workspace, told apart only
        // by the interface ID.
        return InterfacePtr<hs::IStyleGroupManager>(workspace_, character ? hs::IID_ICHARSTYLEGROUPMANAGER
                                                                          : hs::IID_IPARASTYLEGROUPMANAGER);
    }
    void Apply(UID style, const hs::IPMUnknown* attribute)
    {
        InterfacePtr<hs::IStyleAttributes>(hs::UIDRef(builder_.GetDataBase(), style), hs::IID_ISTYLEATTRIBUTES)
            ->ApplyAttribute(attribute);
    }
    static void Collect(const hs::IStyleGroupHierarchy& group, UID rootStyle, std::vector<std::wstring>& names)
    {
        for (hs::int32 i = 0; i < group.GetChildCount(); ++i) {
            const InterfacePtr<hs::IStyleGroupHierarchy> child(group.QueryChild(i));
            if (child->GetHierarchyType() == hs::IStyleGroupHierarchy::kStyleGroupNode)
                Collect(*child, rootStyle, names);
            else if (group.GetChildUID(i) != rootStyle)
                names.push_back(hs::U16ToWide(child->GetFullName().GetUTF16()));
        }
    }

    const hs::DocBuilder& builder_;
    hs::UIDRef workspace_;
};

// A document under check (open, built here) and a reference written to a file by each test.
class DocStylesCheckTest : public ::testing::Test
{
protected:
    // Builds the reference's styles, writes it to the file and closes it; answers its path.
    std::wstring WriteReference(const std::function<void(hs::DocBuilder&, Styles&)>& build,
                                const std::string& name = "styles.hsd")
    {
        // The reference has a builder of its own, separate from the fixture's document, so its
        // UIDs and swatches are unrelated to those of the document under check.
        hs::DocBuilder builder;
        Styles styles(builder);
        build(builder, styles);
        const hs::IDFile file(folder_.Path() / name);
        // An ASSERT cannot be used here, because it needs a function returning void; a failed
        // write is recorded and the test goes on.
        EXPECT_TRUE(builder.WriteFile(file));
        // The reference must be closed before its path is handed out, because Run refuses the path
        // of an open document. Tests read their close and open counts after this call, so this
        // close is not among those they measure.
        ZiDocument(builder.GetDocument()).Close();
        return file.GetFullPath();
    }

    int Closes() const
    {
        // Counts over the whole journal, closes made during setup included, so a test takes a
        // number before the run and compares against it afterwards.
        const std::vector<std::string> lines = host_.GetJournal().Texts("document");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [](const std::string& line) { return line.rfind("close ", 0) == 0; }));
    }
    std::size_t OpenDocuments() const
    {
        // Asks the host for the open documents rather than reading the journal, so it shows a
        // document left open even when the number of closes looks right.
        std::vector<ZiDocument> open;
        GetOpenDocuments(open);
        return open.size();
    }

    ScopedTempFolder folder_;
    // Mutable because the const helpers reach the journal through it.
    mutable hs::TestHost host_;
    hs::DocBuilder builder_;
    // Initialised from builder_, so it has to stay declared after it.
    Styles styles_{builder_};
};

// One comparison: the two documents' styles, and the findings (paragraph styles) and the
// document's paragraph style names after a run.
struct CheckRow
{
    // Also becomes the generated test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // A plain function pointer, so a row's lambda can capture nothing; everything it needs comes
    // in as arguments, the reference's pair before the document's.
    void (*build)(hs::DocBuilder& referenceBuilder, Styles& reference, hs::DocBuilder& documentBuilder,
                  Styles& document);
    // Findings hold the full name without the mark the run adds, whereas namesAfter holds the
    // names with it: "X" is found and "***X" is left in the document.
    std::vector<std::wstring> obsolete;
    std::vector<std::wstring> modified;
    std::vector<std::wstring> namesAfter;
};

// GoogleTest finds this by the argument's namespace and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const CheckRow& row, std::ostream* out)
{
    *out << row.name;
}

// Keeps the order of the entries, so the comparisons in the tests check the order of the findings
// as well as their names.
std::vector<std::wstring> NamesOf(const std::vector<StyleEntry>& entries)
{
    std::vector<std::wstring> names;
    for (const StyleEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

class DocStylesCheckTableTest : public DocStylesCheckTest, public ::testing::WithParamInterface<CheckRow>
{
};

// Each row runs twice: the second run removes the first run's marks and finds the same.
TEST_P(DocStylesCheckTableTest, FindsMarksAndReruns)
{
    const CheckRow& row = GetParam();
    // The row fills both documents inside this one callback: the reference through the arguments,
    // the document under check through the fixture's members.
    const std::wstring path = WriteReference(
        [&](hs::DocBuilder& builder, Styles& styles) { row.build(builder, styles, builder_, styles_); });
    // One object serves both runs, so findings left over from the first run would show up as
    // duplicates in the second.
    DocStylesCheck check(builder_.GetDocument());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Stops the test on failure, since the checks below would read findings of a run that did
        // not finish.
        ASSERT_TRUE(check.Run(path, false));
        EXPECT_EQ(NamesOf(check.GetObsoleteParagraphStyles()), row.obsolete);
        EXPECT_EQ(NamesOf(check.GetModifiedParagraphStyles()), row.modified);
        EXPECT_EQ(check.HasObsolete(), !row.obsolete.empty());
        EXPECT_EQ(check.HasModified(), !row.modified.empty());
        // The report covers character styles too. Comparing it with the paragraph findings alone
        // works because no row creates a character style.
        EXPECT_EQ(check.GetReport().empty(), row.obsolete.empty() && row.modified.empty());
        // After the second run this also proves that marks do not pile up: "***X" stays as it is
        // and does not become "******X".
        EXPECT_EQ(styles_.Names(), row.namesAfter);
    }
    EXPECT_TRUE(fs::exists(fs::path(path))) << "kept without the delete flag";
}

INSTANTIATE_TEST_SUITE_P(
    Comparisons, DocStylesCheckTableTest,
    ::testing::Values(
        CheckRow{"EqualStylesLoseOldMarks",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     // Both kinds of old mark are taken off before comparing, so "***A" and "!!!B"
                     // match "A" and "B" and end up with plain names.
                     r.SetReal(r.Style("A"), kLeftIndentAttr, 5);
                     r.Style("B");
                     d.SetReal(d.Style("***A"), kLeftIndentAttr, 5);
                     d.Style("!!!B");
                 },
                 {},
                 {},
                 {L"A", L"B"}},
        CheckRow{"ObsoleteParagraphStyle",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     // The reference has no "X", so it is marked where it stands; the order of the
                     // styles does not change.
                     r.Style("A");
                     d.Style("A");
                     d.Style("X");
                 },
                 {L"X"},
                 {},
                 {L"A", L"***X"}},
        CheckRow{"IndentWithinTolerance",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetReal(r.Style("A"), kLeftIndentAttr, 5);
                     // A difference of 1e-9 counts as equal; together with the next row this
                     // places the tolerance between 1e-9 and 1e-3.
                     d.SetReal(d.Style("A"), kLeftIndentAttr, 5 + 1e-9);
                 },
                 {},
                 {},
                 {L"A"}},
        CheckRow{"IndentBeyondTolerance",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetReal(r.Style("A"), kLeftIndentAttr, 5);
                     d.SetReal(d.Style("A"), kLeftIndentAttr, 5 + 1e-3);
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"AttributeOnlyInTheDocument",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.Style("A");
                     // The reference's "A" has no point size of its own, so a value set only on
                     // the document's side is a modification.
                     d.SetReal(d.Style("A"), kPointSizeAttr, 9);
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"InheritedValueCounts",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     const UID referenceBase = r.Style("Base");
                     r.SetReal(referenceBase, kLeftIndentAttr, 2);
                     // The reference's "A" gets its indent of 2 from "Base" alone, while the
                     // document's "A" sets the same 2 itself. They must compare equal, so what
                     // counts is the effective value, not where it is stored.
                     r.SetBasedOn(r.Style("A"), referenceBase);
                     const UID documentBase = d.Style("Base");
                     d.SetReal(documentBase, kLeftIndentAttr, 2);
                     const UID own = d.Style("A");
                     d.SetBasedOn(own, documentBase);
                     d.SetReal(own, kLeftIndentAttr, 2);
                 },
                 {},
                 {},
                 {L"Base", L"A"}},
        CheckRow{"BasedOnOtherName",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     const UID rb = r.Style("B");
                     r.Style("C");
                     // No attribute is set at all: "A" is based on "B" here and on "C" in the
                     // document, and that name alone makes it modified. "B" and "C" exist in both
                     // and stay unmarked.
                     r.SetBasedOn(r.Style("A"), rb);
                     d.Style("B");
                     const UID dc = d.Style("C");
                     d.SetBasedOn(d.Style("A"), dc);
                 },
                 {},
                 {L"A"},
                 {L"B", L"C", L"!!!A"}},
        CheckRow{"ModifiedInAGroup",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetReal(r.Style("Body", r.Group("Print")), kLeftIndentAttr, 1);
                     // The mark goes in front of the style's own name, after the group separator,
                     // and not in front of the whole path.
                     d.SetReal(d.Style("Body", d.Group("Print")), kLeftIndentAttr, 2);
                 },
                 {},
                 {L"Print\uE00BBody"},
                 {L"Print\uE00B!!!Body"}},
        CheckRow{"ReferenceGroupMissingFromTheDocument",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.Style("A");
                     // The check looks from the document to the reference only: a style that just
                     // the reference has is no finding and is not created by Run.
                     r.SetReal(r.Style("S", r.Group("G")), kLeftIndentAttr, 1);
                     d.Style("A");
                 },
                 {},
                 {},
                 {L"A"}},
        CheckRow{"GroupTheReferenceLacks",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.Style("A");
                     r.Style("S");
                     d.Style("A");
                     // The reference has an "S" at the top level, but styles are matched by their
                     // full path, so the one in group "H" is obsolete.
                     d.Style("S", d.Group("H"));
                 },
                 {L"H\uE00BS"},
                 {},
                 {L"A", L"H\uE00B***S"}},
        CheckRow{"NormalParagraphStyleNeverMarked",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.Style("A");
                     d.Style("A");
                     // The style is still listed as obsolete, since the reference has no group
                     // "G", but its name is left alone.
                     d.Style("NormalParagraphStyle", d.Group("G"));
                 },
                 {L"G\uE00BNormalParagraphStyle"},
                 {},
                 {L"A", L"G\uE00BNormalParagraphStyle"}},
        CheckRow{"MarkedNameAlreadyTaken",
                 [](hs::DocBuilder&, Styles&, hs::DocBuilder&, Styles& d) {
                     // The reference is empty, so both styles are obsolete. "***X" cannot lose its
                     // mark because "X" exists, and "X" cannot gain one because "***X" exists, so
                     // both names stay and both are listed.
                     d.Style("X");
                     d.Style("***X");
                 },
                 {L"X", L"***X"},
                 {},
                 {L"X", L"***X"}},
        CheckRow{"SwatchOfAnotherColour",
                 [](hs::DocBuilder& rb, Styles& r, hs::DocBuilder& db, Styles& d) {
                     // Name and second argument are the same on both sides and only the components
                     // differ, so the swatch's colour must be compared and not its name.
                     r.SetReference(r.Style("A"), kColourAttr, rb.AddSwatch("Red", 5, {1, 0, 0}));
                     d.SetReference(d.Style("A"), kColourAttr, db.AddSwatch("Red", 5, {0, 0, 1}));
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"SwatchOfTheSameColourUnderAnotherNameAndUID",
                 [](hs::DocBuilder& rb, Styles& r, hs::DocBuilder& db, Styles& d) {
                     r.SetReference(r.Style("A"), kColourAttr, rb.AddSwatch("Red", 5, {1, 0, 0}));
                     // The filler takes the first free UID, so the matching swatch gets another
                     // UID than in the reference. Neither the UID nor the name may count when the
                     // colour is equal.
                     db.AddSwatch("Filler", 5, {0, 1, 0});
                     d.SetReference(d.Style("A"), kColourAttr, db.AddSwatch("Crimson", 5, {1, 0, 0}));
                 },
                 {},
                 {},
                 {L"A"}},
        CheckRow{"LanguageOfTheSameNameUnderAnotherUID",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetReference(r.Style("A"), kLanguageAttr, r.AddLanguage("Deutsch"));
                     // Shifts the UID of the document's "Deutsch", so the two languages can only
                     // be matched by name.
                     d.AddLanguage("Filler");
                     d.SetReference(d.Style("A"), kLanguageAttr, d.AddLanguage("Deutsch"));
                 },
                 {},
                 {},
                 {L"A"}},
        CheckRow{"SameSwitchesModesTextsAndTabs",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     // The control for the rows below: with all seven values equal nothing is
                     // found, so each later finding comes from the one value that row changes.
                     r.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                     d.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                 },
                 {},
                 {},
                 {L"A"}},
        CheckRow{"FontStyleDiffers",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                     // Only the text changes, "Bold" to "Italic".
                     d.SetOthers("Italic", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"LigaturesDiffer",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                     // Only the second argument changes, from 1 to 0.
                     d.SetOthers("Bold", 0, 3, 2, 0, 1, TabsAt({36, 72}));
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"DropCapLinesDiffer",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                     // Only the line count changes, from 3 to 2.
                     d.SetOthers("Bold", 1, 2, 2, 0, 1, TabsAt({36, 72}));
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"CapitalisationDiffers",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                     // Only the mode changes, from 2 to 1.
                     d.SetOthers("Bold", 1, 3, 1, 0, 1, TabsAt({36, 72}));
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"HyphenationSwitchDiffers",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                     // Changes from 0 to 1, the opposite direction to the other two switch rows.
                     d.SetOthers("Bold", 1, 3, 2, 1, 1, TabsAt({36, 72}));
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"NoBreakDiffers",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                     d.SetOthers("Bold", 1, 3, 2, 0, 0, TabsAt({36, 72}));
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"TabStopsDiffer",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 72}));
                     // Both tables have two stops and the first is equal; only the second moves,
                     // from 72 to 80, so comparing the number of stops or the first one would miss
                     // it.
                     d.SetOthers("Bold", 1, 3, 2, 0, 1, TabsAt({36, 80}));
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}},
        CheckRow{"LanguageOfAnotherName",
                 [](hs::DocBuilder&, Styles& r, hs::DocBuilder&, Styles& d) {
                     r.SetReference(r.Style("A"), kLanguageAttr, r.AddLanguage("Deutsch"));
                     // The counterpart of the row with two languages called "Deutsch": both
                     // documents take the same steps and only the language's name differs.
                     d.SetReference(d.Style("A"), kLanguageAttr, d.AddLanguage("Dansk"));
                 },
                 {},
                 {L"A"},
                 {L"!!!A"}}),
    [](const ::testing::TestParamInfo<CheckRow>& info) { return std::string(info.param.name); });

TEST_F(DocStylesCheckTest, ReportListsTheFourSectionsInOrder)
{
    const std::wstring path = WriteReference([](hs::DocBuilder&, Styles& r) {
        r.SetReal(r.Style("Body", r.Group("Print")), kLeftIndentAttr, 1);
        r.SetReal(r.Style("Em", kInvalidUID, true), kPointSizeAttr, 10);
    });
    // One finding for each section: "Body" differs in indent (1 against 3), "Old" is missing from
    // the reference, "Em" differs in size (10 against 11) and "Gone" sits in a group the reference
    // lacks.
    styles_.SetReal(styles_.Style("Body", styles_.Group("Print")), kLeftIndentAttr, 3);
    styles_.Style("Old");
    styles_.SetReal(styles_.Style("Em", kInvalidUID, true), kPointSizeAttr, 11);
    styles_.Style("Gone", styles_.Group("Web", kInvalidUID, true), true);

    DocStylesCheck check(builder_.GetDocument());
    ASSERT_TRUE(check.Run(path, false));
    // The report shows the unmarked names, with " | " in place of the separator character,
    // although the styles have been renamed by then.
    EXPECT_EQ(check.GetReport(), L"Obsolete paragraph styles:\n"
                                 L"    Old\n"
                                 L"Obsolete character styles:\n"
                                 L"    Web | Gone\n"
                                 L"Modifyed paragraph styles:\n"
                                 L"    Print | Body\n"
                                 L"Modifyed character styles:\n"
                                 L"    Em\n");
    EXPECT_EQ(styles_.Names(), (std::vector<std::wstring>{L"Print\uE00B!!!Body", L"***Old"}));
    // Only styles are marked: the group "Web" is missing from the reference as well but keeps its
    // name.
    EXPECT_EQ(styles_.Names(true), (std::vector<std::wstring>{L"!!!Em", L"Web\uE00B***Gone"}));
}

TEST_F(DocStylesCheckTest, UnreadableReferenceChangesNothing)
{
    const fs::path path = folder_.Path() / "damaged.hsd";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Run opens the file.
    std::ofstream(path) << "not a document";
    // Any run that got past opening the reference would strip this mark or set it anew, so the old
    // mark shows whether the styles were touched.
    styles_.Style("***X");
    const int closes = Closes();
    const std::size_t open = OpenDocuments();

    DocStylesCheck check(builder_.GetDocument());
    // The delete flag is set on purpose, so that the file still being there at the end means
    // something.
    EXPECT_FALSE(check.Run(path.wstring(), true));
    EXPECT_FALSE(check.HasObsolete());
    EXPECT_EQ(check.GetReport(), L"");
    EXPECT_EQ(styles_.Names(), std::vector<std::wstring>{L"***X"}) << "nothing marked or unmarked";
    EXPECT_EQ(Closes(), closes);
    EXPECT_EQ(OpenDocuments(), open);
    EXPECT_TRUE(fs::exists(path)) << "a file that did not open is not deleted";
}

TEST_F(DocStylesCheckTest, PathOfAnOpenDocumentIsRefused)
{
    styles_.Style("X");
    const hs::IDFile file(folder_.Path() / "page.hsd");
    ASSERT_TRUE(builder_.WriteFile(file));
    KelDocument page;
    ASSERT_TRUE(page.Open(file.GetFullPath(), true));
    const int closes = Closes();

    // The page is checked against its own file, so the reference path belongs to a document that
    // is already open.
    DocStylesCheck check(page.GetUIDRef());
    // Going on would end with closing and deleting the reference, here the very document under
    // check; the lines below make sure that neither happens.
    EXPECT_FALSE(check.Run(file.GetFullPath(), true));
    EXPECT_FALSE(check.HasObsolete());
    EXPECT_EQ(Closes(), closes);
    EXPECT_TRUE(KelDocument::FindOpenDocumentByPath(file.GetFullPath()).IsValid());
    EXPECT_TRUE(fs::exists(file.GetPath()));
    page.Close();
}

class DocStylesCheckDeleteTest : public DocStylesCheckTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DocStylesCheckDeleteTest, ReferenceIsClosedAndDeletedOnlyWithTheFlag)
{
    const bool deleteFile = GetParam();
    const std::wstring path = WriteReference([](hs::DocBuilder&, Styles& r) { r.Style("A"); });
    styles_.Style("A");
    const int closes = Closes();
    const std::size_t open = OpenDocuments();

    DocStylesCheck check(builder_.GetDocument());
    EXPECT_TRUE(check.Run(path, deleteFile));
    // Exactly one close and an unchanged number of open documents together show that Run opened
    // the reference itself and closed it again.
    EXPECT_EQ(Closes(), closes + 1);
    EXPECT_EQ(OpenDocuments(), open);
    // With the flag false the file must stay, with true it must be gone; the close above is
    // expected either way.
    EXPECT_EQ(fs::exists(fs::path(path)), !deleteFile);
}

INSTANTIATE_TEST_SUITE_P(Flags, DocStylesCheckDeleteTest, ::testing::Bool());

// Records the data of every load-styles command processed on the document it is attached to.
class LoadStylesRecorder final : public hs::CObserver
{
public:
    // The same ID is used to install the recorder, to query it from the document and to attach it,
    // so all three must change together.
    static constexpr hs::PMIID kIID{0x7E7701};
    explicit LoadStylesRecorder(hs::IPMUnknown* boss) : CObserver(boss, kIID) {}

    void Update(hs::ClassID change, hs::ISubject*, hs::ProtocolID, void* changedBy) override
    {
        auto* command = static_cast<hs::ICommand*>(changedBy);
        // Lets through only load-styles commands that have not run yet. A notification for the
        // same command in a later state is dropped, which keeps the record to one line per
        // command.
        if (change != hs::kLoadStylesCmdBoss || command == nullptr || command->GetCommandState() != hs::ICommand::kNotDone)
            return;
        const InterfacePtr<hs::IBoolData> option(command, hs::IID_IBOOLDATA);
        const InterfacePtr<hs::ISysFileData> file(command, hs::IID_ISYSFILEDATA);
        // The second "bool data" ID is read here as an integer, so the interface type and the ID
        // must be kept as this pair.
        const InterfacePtr<hs::IIntData> kind(command, hs::IID_IBOOLDATA2);
        const InterfacePtr<hs::IIntData> stylesOption(command, hs::IID_ILOADSTYLESOPTIONDATA);
        // Only the file name is written, so the line does not depend on the temporary folder:
        // "load styles 1 styles.hsd 2 0".
        hs::Journal::Write("test", "load styles " + std::to_string(option->Get()) + " " +
                                       file->GetSysFile().GetPath().filename().string() + " " +
                                       std::to_string(kind->Get()) + " " + std::to_string(stylesOption->Get()));
    }
};

class DocStylesCheckUpdateTest : public DocStylesCheckTest
{
protected:
    void SetUp() override
    {
        // Has to come before the query below, which finds the recorder on the document only once
        // the add-in is installed.
        ASSERT_TRUE(hs::InstallAddIn(hs::kDocBoss, LoadStylesRecorder::kIID,
                                     [](hs::IPMUnknown* boss) { return new LoadStylesRecorder(boss); }));
        const InterfacePtr<hs::IObserver> recorder(builder_.GetDocument(), LoadStylesRecorder::kIID);
        // Attached under the command manager's protocol, which is how Update gets to see the
        // commands processed on this document.
        InterfacePtr<hs::ISubject>(builder_.GetDocument(), hs::IID_ISUBJECT)
            ->AttachObserver(recorder.get(), hs::IID_ICOMMANDMGR, LoadStylesRecorder::kIID);
        path_ = WriteReference([](hs::DocBuilder&, Styles& r) {
            r.SetReal(r.Style("A"), kLeftIndentAttr, 4);
            r.Style("C");
        });
        // Starts the document with one old mark of each kind: "A" differs from the reference (1
        // against 4), "B" is unknown to it, and the reference's "C" is absent here.
        styles_.SetReal(styles_.Style("!!!A"), kLeftIndentAttr, 1);
        styles_.Style("***B");
        // Drops what the setup wrote, so that Steps begins with the first command of the call
        // under test.
        host_.GetJournal().Clear();
    }

    // The journal's command beginnings and the recorder's lines, in order.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const hs::JournalEntry& entry : host_.GetJournal().Entries()) {
            // Cuts a command's line before its item list, which would tie the test to UIDs. Where
            // " items " does not occur, as in the recorder's lines, the search yields npos and the
            // whole line is kept.
            if (entry.kind == "test" || (entry.kind == "command" && entry.text.rfind("begin ", 0) == 0))
                steps.push_back(entry.text.substr(0, entry.text.find(" items ")));
        }
        return steps;
    }

    std::wstring path_;
};

TEST_F(DocStylesCheckUpdateTest, UnmarksLoadsThenChecks)
{
    DocStylesCheck check(builder_.GetDocument());
    EXPECT_TRUE(check.Update(path_, false));
    // The first two renames take the marks off "A" and "B", then the reference is loaded, and the
    // last rename marks "B" again. The recorder's line follows the load's beginning because it is
    // written before that command is done.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"begin 0xCA97 \"Rename Style\"", "begin 0xCA97 \"Rename Style\"",
                                                 "begin 0x2BE \"Load Styles\"", "load styles 1 styles.hsd 2 0",
                                                 "begin 0xCA97 \"Rename Style\""}));
    EXPECT_EQ(NamesOf(check.GetObsoleteParagraphStyles()), std::vector<std::wstring>{L"B"});
    EXPECT_FALSE(check.HasModified()) << "the loaded reference attributes replaced the document's";
    // Loading gave "A" the reference's indent of 4 and brought in "C" at the end; "B" is not in
    // the reference and so is the only style marked.
    EXPECT_EQ(styles_.Names(), (std::vector<std::wstring>{L"A", L"***B", L"C"}));
}

TEST_F(DocStylesCheckUpdateTest, FailedLoadStillChecks)
{
    // Makes only the load fail; the renames before and after it use another command class and
    // still work.
    host_->GetFaults().FailCommandClass(hs::kLoadStylesCmdBoss);
    DocStylesCheck check(builder_.GetDocument());
    // The answer is false because of the load, yet the check that follows has filled the findings
    // and set the marks.
    EXPECT_FALSE(check.Update(path_, false));
    EXPECT_EQ(NamesOf(check.GetObsoleteParagraphStyles()), std::vector<std::wstring>{L"B"});
    EXPECT_EQ(NamesOf(check.GetModifiedParagraphStyles()), std::vector<std::wstring>{L"A"});
    // Nothing was loaded, so "A" keeps its indent of 1 against 4 and is marked as modified, and
    // "C" is still absent.
    EXPECT_EQ(styles_.Names(), (std::vector<std::wstring>{L"!!!A", L"***B"}));
}

} // namespace doc_styles_check_test
