/*
 * Checks ContentView through its public calls: SetItem takes an item, the content manager hands
 * out a reference-counted content, and the tree, the list of allowed names and the property panel
 * are compared with it. A tree row exists only once its parent has been opened, so lookups depend
 * on what was opened before. Selecting a row refills the names and properties, while edits and
 * added or removed rows are passed to the view as its panels would pass them. Each test starts
 * with the fixture item already shown and its root row selected.
 */
#include "ui/panels/ContentView.h"

#include "ContentViewFixture.h"
#include "ContentViewTestSupport.h"
#include "commonclient/Content/KelXMLContent.h"
#include "ui/panels/ZelXMLTreeViewItem.h"
#include "ui/properties/ZelProperty.h"
#include "ui/properties/ZelPropertyComponent.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>

#include <map>
#include <memory>

namespace
{
class ContentViewTest : public ShownContentViewTest
{
protected:
    // Opens the whole tree first, because the lookup walks existing rows only and would return
    // null for a node under a parent that was never opened. The row belongs to the tree, so the
    // pointer is good only until the row is removed.
    ZelXMLTreeViewItem* Row(const std::string& nodeId)
    {
        OpenAllRows(view_->GetRootRow());
        return FindRowByNodeIdText(view_->GetRootRow(), nodeId);
    }

    // The panel's properties as "key=value text" in order.
    std::vector<std::string> ShownProperties()
    {
        std::vector<ZelPropertyComponent*> editors;
        view_->GetPropertyPanel().GetEditors(editors);
        std::vector<std::string> shown;
        for (ZelPropertyComponent* editor : editors)
        {
            const ZelProperty& property = editor->GetProperty();
            // Panel order is kept, so comparisons against an expected list check the order as well
            // as the values.
            shown.push_back(property.GetBaseKey() + "=" + juce::String(property.GetValueText().c_str()).toStdString() +
                            (property.IsEditable() ? "" : " (read-only)"));
        }
        return shown;
    }

    // The row must not be null. An attribute the element lacks reads as an empty string, as
    // getAttribute defines it.
    std::wstring Attribute(const ZelXMLTreeViewItem* row, const char* name)
    {
        const VyXMLChConv xmlName(name);
        return VyXMLChConv(row->GetNode()->getAttribute(xmlName.GetXMLCh())).GetWideText();
    }
};

TEST_F(ContentViewTest, AnItemsContentIsShownUnderItsSchemaNameAndReleasedWhenItGoes)
{
    EXPECT_EQ(view_->GetContent(), content_);
    EXPECT_EQ(view_->GetSchemaLabel().getName(), "SchemaLabel");
    EXPECT_EQ(view_->GetSchemaLabel().getText(), "Schema: Article");
    // Stops the test here if the count is wrong, since the next check indexes the first request.
    ASSERT_EQ(manager_->Requests().size(), 1u);
    EXPECT_EQ(manager_->Requests()[0], (FixtureContentManager::ContentRequest{kEiKind, kFixtureEiId, true, false}));
    // One reference is the manager's own, the other was added by GetContent for the view.
    EXPECT_EQ(content_->GetRefCount(), 2) << "the view holds one reference";
    EXPECT_TRUE(view_->GetRootRow()->isSelected());
    EXPECT_EQ(view_->GetPropertiesRow(), view_->GetRootRow());

    // Another item without content: nothing shown, the reference released.
    ZelItemRef other = MakeItem(kEiKind, 99, 1, 1);
    // The content flag passed here is still 1, so the null content expected below does not come
    // from a cleared flag.
    view_->SetItem(other.Get());
    EXPECT_EQ(view_->GetContent(), nullptr);
    EXPECT_EQ(view_->GetRootRow(), nullptr);
    EXPECT_EQ(view_->GetSchemaLabel().getText(), "Schema: ");
    EXPECT_EQ(content_->GetRefCount(), 1);
    EXPECT_TRUE(ShownProperties().empty());

    view_->SetItem(item_.Get());
    EXPECT_EQ(content_->GetRefCount(), 2);
    // TearDown tests view_ for null, so the view may be destroyed early to observe the count
    // falling back to the manager's one reference.
    view_.reset();
    EXPECT_EQ(content_->GetRefCount(), 1) << "destruction releases the content";
}

TEST_F(ContentViewTest, RowsAreMadeOnOpeningWithoutGraphicsTablesOrFormulas)
{
    ZelXMLTreeViewItem* root = view_->GetRootRow();
    EXPECT_EQ(root->getNumSubItems(), 0) << "no rows before the first opening";
    OpenAllRows(root);
    // CONTENT > HEAD (TITLE, SUBTITLE), BODY (PARA (EM), IMAGE (CAPTION), TABLE (PARA), IMAGE, FORMULA,
    // NOTE (EM), BOX (PARA, EXTRA)).
    struct Case
    {
        std::string nodeId;
        int rows;
        // True exactly where rows is above 0, so a leaf offers no open button.
        bool openButton;
        std::wstring summary;
    };
    // BODY (4) counts 7 rows: PARA, IMAGE, TABLE, IMAGE, FORMULA, NOTE and BOX. Summaries of
    // images stand in brackets, empty ones when there is no name to show, and the text of 3 ends
    // in mid-word after 19 characters.
    const Case cases[] = {
        {"1", 2, true, L""},
        {"4", 7, true, L""},
        {"5", 1, true, L"Line one  two"},
        {"7", 1, true, L"[photo.jpg]"},
        {"10", 1, true, L""},
        {"14", 0, false, L"[]"},
        {"16", 0, false, L""},
        {"3", 0, false, L"A headline long eno"},
        {"12abc", 0, false, L"Sub"},
    };
    for (const Case& c : cases)
    {
        ZelXMLTreeViewItem* row = FindRowByNodeIdText(root, c.nodeId);
        ASSERT_NE(row, nullptr) << c.nodeId;
        EXPECT_EQ(row->getNumSubItems(), c.rows) << c.nodeId;
        EXPECT_EQ(row->mightContainSubItems(), c.openButton) << c.nodeId;
        EXPECT_EQ(row->GetSummary(), c.summary) << c.nodeId;
    }
    // Every row was opened above, so null means that no row is made for the element, not that its
    // parent is still closed.
    EXPECT_EQ(FindRowByNodeIdText(root, "8"), nullptr) << "GRAPHIC";
    EXPECT_EQ(FindRowByNodeIdText(root, "11"), nullptr) << "TABLEGRAPHIC";
}

TEST_F(ContentViewTest, TheSelectedRowShowsItsAllowedNamesAndTypedAttributes)
{
    struct Case
    {
        std::string nodeId;
        std::vector<std::wstring> names;
        std::vector<std::string> properties;
    };
    // Numbers are compared in their text form: a decimal has six places, as in 2.500000, and align
    // appears as an integer. The vywidget entry is expected for 3 and 20 only.
    const Case cases[] = {
        // Typed attributes set from the element; "duplicateNode" left out; the three fixed ones last.
        {"3",
         {L"EM"},
         {"lang=en", "urgent=1", "weight=2.500000", "priority=7", "align=3", "published=2024-05-01",
          "nodeid=3 (read-only)", "nodeType=manual (read-only)", "vywidget=headline (read-only)"}},
        // Nested groups walked; defaults where the element has no attribute.
        {"4", {L"PARA", L"IMAGE", L"TABLE", L"FORMULA", L"NOTE", L"BOX"},
         {"nodeid=4 (read-only)", "nodeType=unknown (read-only)"}},
        {"7", {L"CAPTION"}, {"isAIImage=true", "nodeid=7 (read-only)", "nodeType=unknown (read-only)"}},
        // "12abc" is not a whole number.
        {"12abc", {L"EM"}, {"nodeid=0 (read-only)", "nodeType=external (read-only)"}},
        // Not declared by the schema: no names, only the fixed properties.
        {"20", {}, {"nodeid=20 (read-only)", "nodeType=unknown (read-only)", "vywidget=w1 (read-only)"}},
    };
    for (const Case& c : cases)
    {
        ZelXMLTreeViewItem* row = Row(c.nodeId);
        ASSERT_NE(row, nullptr) << c.nodeId;
        // The second argument deselects the other rows, so exactly one row drives the names and
        // properties in each pass.
        row->setSelected(true, true);
        EXPECT_EQ(view_->GetPropertiesRow(), row) << c.nodeId;
        EXPECT_EQ(view_->GetAllowedNames(), c.names) << c.nodeId;
        // The view is itself the list of allowed names, one list row for each name.
        EXPECT_EQ(view_->getNumRows(), static_cast<int>(c.names.size())) << c.nodeId;
        EXPECT_EQ(ShownProperties(), c.properties) << c.nodeId;
    }
    view_->ClearSelection();
    EXPECT_EQ(view_->GetPropertiesRow(), nullptr);
    EXPECT_TRUE(view_->GetAllowedNames().empty());
    EXPECT_TRUE(ShownProperties().empty());
}

TEST_F(ContentViewTest, AnAttributeEditIsWrittenBackAsTextByItsType)
{
    ZelXMLTreeViewItem* title = Row("3");
    title->setSelected(true, true);
    std::vector<ZelPropertyComponent*> editors;
    view_->GetPropertyPanel().GetEditors(editors);
    // Holds copies, so the properties stay usable whatever happens to the panel's editors,
    // including after the row is removed at the end.
    std::map<std::string, ZelProperty> byKey;
    for (ZelPropertyComponent* editor : editors)
        byKey.emplace(editor->GetProperty().GetBaseKey(), editor->GetProperty());

    struct Case
    {
        const char* key;
        void (*change)(ZelProperty&);
        std::wstring text;
    };
    // The text written can differ from the value held: urgent becomes "false" rather than 0, -3.25
    // gains six decimals, and the integer 2 of align is written as the schema's word "center".
    const Case cases[] = {
        {"lang", [](ZelProperty& p) { p.SetTextValue(L"fr"); }, L"fr"},
        {"urgent", [](ZelProperty& p) { p.SetBoolValue(false); }, L"false"},
        {"weight", [](ZelProperty& p) { p.SetDecimalValue(-3.25); }, L"-3.250000"},
        {"priority", [](ZelProperty& p) { p.SetIntValue(1234567); }, L"1234567"},
        {"align", [](ZelProperty& p) { p.SetIntValue(2); }, L"center"},
        {"published", [](ZelProperty& p) { p.SetDateValue("2025-01-02"); }, L"2025-01-02"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(byKey.contains(c.key)) << c.key;
        ZelProperty property = byKey.at(c.key);
        c.change(property);
        // Cleared in every pass, so that the flag checked below was set by this edit and not by an
        // earlier one.
        content_->SetModified(false);
        view_->PropertyChanged(property);
        EXPECT_EQ(Attribute(title, c.key), c.text) << c.key;
        EXPECT_TRUE(content_->IsModified()) << c.key;
    }

    // Once the row is gone, an edit is not written.
    ZelProperty lang = byKey.at("lang");
    lang.SetTextValue(L"de");
    // Fetched while the row still exists, since title must not be used after RemoveNodeRow. The
    // element outlives its row and still carries "fr" from the first case, which a written edit
    // would turn into "de".
    xercesc::DOMElement* element = title->GetNode();
    view_->RemoveNodeRow(title);
    view_->PropertyChanged(lang);
    const VyXMLChConv name("lang");
    EXPECT_EQ(VyXMLChConv(element->getAttribute(name.GetXMLCh())).GetWideText(), L"fr");
}

// The lookup reads 12 from "12abc", whereas the nodeid property of the same row shows 0 because
// that needs a whole number.
TEST_F(ContentViewTest, RowsAreFoundByTheLeadingNumberOfTheirNodeId)
{
    EXPECT_FALSE(view_->SelectNodeById(12)) << "the row of 12abc does not exist before HEAD is opened";
    // Id 1 is the root row itself. Opening it makes the row of HEAD (2), to which the variable is
    // then moved.
    ZelXMLTreeViewItem* head = FindRowByNodeIdText(view_->GetRootRow(), "1");
    head->setOpen(true);
    head = FindRowByNodeIdText(view_->GetRootRow(), "2");
    head->setOpen(true);
    // Closing hides the rows without deleting them, so 12 can now be found, and selecting it has
    // to reopen both HEAD and the root.
    head->setOpen(false);
    view_->GetRootRow()->setOpen(false);

    ASSERT_TRUE(view_->SelectNodeById(12));
    ZelXMLTreeViewItem* subtitle = view_->GetSelectedRow();
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(RecordingContentViewListener::RowText(subtitle), "12abc");
    EXPECT_TRUE(head->isOpen());
    EXPECT_TRUE(view_->GetRootRow()->isOpen());

    subtitle->GetNode()->setTextContent(VyXMLChConv("New\tsubtitle").GetXMLCh());
    // A change to the element alone leaves the row's cached summary; RefreshNode reads it again
    // and shows the tab as a space.
    EXPECT_EQ(subtitle->GetSummary(), L"Sub");
    view_->RefreshNode(12);
    EXPECT_EQ(subtitle->GetSummary(), L"New subtitle");
    EXPECT_FALSE(view_->SelectNodeById(404));
}

TEST_F(ContentViewTest, RowsAreAddedAndRemovedForTheTreePanel)
{
    // This is the root; opening it creates the BODY row without creating BODY's own rows.
    ZelXMLTreeViewItem* body = FindRowByNodeIdText(view_->GetRootRow(), "1");
    body->setOpen(true);
    body = FindRowByNodeIdText(view_->GetRootRow(), "4");
    ASSERT_EQ(body->getNumSubItems(), 0) << "BODY never opened";

    // The element joins the content first; the parent's rows are made with it, once.
    xercesc::DOMElement* note = content_->AppendNewElement(body->GetNode(), L"NOTE");
    ZelXMLTreeViewItem* added = view_->AddNodeRow(note, body, nullptr, true);
    ASSERT_NE(added, nullptr);
    // Seven existing children and the new NOTE make 8. A count of 9 would mean that NOTE got one
    // row from the first filling and another from the call.
    EXPECT_EQ(body->getNumSubItems(), 8);
    EXPECT_EQ(body->getSubItem(7), added);
    EXPECT_EQ(view_->GetSelectedRow(), added);

    // Before a row, not selected.
    ZelXMLTreeViewItem* para = FindRowByNodeIdText(body, "5");
    xercesc::DOMElement* first = content_->CreateElement(L"PARA");
    body->GetNode()->insertBefore(first, para->GetNode());
    // The third argument is the row to insert before, null meaning at the end; the last one says
    // whether to select the new row.
    ZelXMLTreeViewItem* before = view_->AddNodeRow(first, body, para, false);
    EXPECT_EQ(body->getSubItem(0), before);
    EXPECT_EQ(view_->GetSelectedRow(), added);

    view_->RemoveNodeRow(added);
    // Eight rows, one inserted and one removed, leave 8.
    EXPECT_EQ(body->getNumSubItems(), 8);
    EXPECT_EQ(view_->GetSelectedRow(), body) << "the parent row is selected";
}

TEST_F(ContentViewTest, EditableAndContentFlagsComeFromTheEiRecord)
{
    struct Case
    {
        int kind;
        int contentFlag;
        int editable;
        bool isEditable;
        bool hasContent;
    };
    // With kind 6 the two flags act independently; with kind 4 both answers are false although
    // both flags are 1.
    const Case cases[] = {{6, 1, 1, true, true}, {6, 0, 1, true, false}, {6, 1, 0, false, true}, {4, 1, 1, false, false}};
    for (const Case& c : cases)
    {
        // The pointer difference is the index of the case, giving the ids 100 to 103.
        ZelItemRef item = MakeItem(c.kind, 100 + static_cast<int>(&c - cases), c.contentFlag, c.editable);
        view_->SetItem(item.Get());
        EXPECT_EQ(view_->IsEditableEi(), c.isEditable) << c.kind << c.contentFlag << c.editable;
        EXPECT_EQ(view_->HasEiContent(), c.hasContent) << c.kind << c.contentFlag << c.editable;
        // Detaches the view before the local item reference ends with this pass.
        view_->SetItem(nullptr);
    }
}
} // namespace

namespace
{
// A schema whose integer default is not a number: the attributes are left out, the fixed ones stay.
const char* const kOddDefaultSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:complexType name="OddType"><xs:attribute name="nodeid" type="xs:string"/>
    <xs:attribute name="count" type="xs:int" default="7x"/></xs:complexType>
  <xs:element name="ODD" type="OddType"/>
</xs:schema>)";

TEST_F(ContentViewTest, ASchemaDefaultThatIsNotANumberLeavesOnlyTheFixedProperties)
{
    // Served before SetItem, which is when the view asks for the content.
    manager_->Serve(kEiKind, 6, R"(<ODD nodeid="1" count="3"/>)", kOddDefaultSchema, L"Odd");
    ZelItemRef odd = MakeItem(kEiKind, 6, 1, 1);
    view_->SetItem(odd.Get());
    ASSERT_NE(view_->GetRootRow(), nullptr);
    EXPECT_EQ(view_->GetPropertiesRow(), view_->GetRootRow());
    // The element's own count of 3 is a valid number, yet count is missing: the default "7x" alone
    // is enough to drop it.
    EXPECT_EQ(ShownProperties(), (std::vector<std::string>{"nodeid=1 (read-only)", "nodeType=unknown (read-only)"}));
}
} // namespace

namespace
{
// Paints on a transparent image and samples the top right pixel, away from the text that starts at
// the left. The Graphics ends before the pixel is read, so the drawing is complete.
juce::Colour PaintedBackground(const std::function<void(juce::Graphics&)>& paint)
{
    juce::Image image(juce::Image::ARGB, 200, 20, true);
    {
        juce::Graphics g(image);
        paint(g);
    }
    return image.getPixelAt(199, 0);
}

TEST_F(ContentViewTest, RowsPaintTheSelectedOddAndEvenColours)
{
    view_->GetRootRow()->setOpen(true);
    ZelXMLTreeViewItem* root = view_->GetRootRow();
    ZelXMLTreeViewItem* head = FindRowByNodeIdText(root, "2");
    ZelXMLTreeViewItem* body = FindRowByNodeIdText(root, "4");
    // The root is row 0, so HEAD is odd and BODY even; the colour checks rely on this numbering.
    ASSERT_EQ(head->getRowNumberInTree(), 1);
    ASSERT_EQ(body->getRowNumberInTree(), 2);
    // The scheme leaves odd and even rows transparent; distinct colours show which one is painted.
    const juce::Colour selected = juce::Colours::green;
    const juce::Colour odd = juce::Colours::red;
    const juce::Colour even = juce::Colours::blue;
    lookAndFeel_.setColour(ZelLookAndFeel::SelectedRowColourId, selected);
    lookAndFeel_.setColour(ZelLookAndFeel::OddRowColourId, odd);
    lookAndFeel_.setColour(ZelLookAndFeel::EvenRowColourId, even);

    // Only alpha is compared for the selection: an opaque 255 times 0.6 gives 153.
    root->setSelected(true, true);
    // The tree has no keyboard focus here: the selection is painted at 60 %.
    EXPECT_EQ(PaintedBackground([&](juce::Graphics& g) { root->paintItem(g, 200, 20); }).getAlpha(),
              selected.withMultipliedAlpha(0.6f).getAlpha());
    EXPECT_EQ(PaintedBackground([&](juce::Graphics& g) { head->paintItem(g, 200, 20); }), odd);
    EXPECT_EQ(PaintedBackground([&](juce::Graphics& g) { body->paintItem(g, 200, 20); }), even);

    body->setSelected(true, true);
    // The list needs rows 0 and 1 to exist. It also counts from 0, so its first row takes the even
    // colour.
    ASSERT_EQ(view_->getNumRows(), 6);
    EXPECT_EQ(PaintedBackground([&](juce::Graphics& g) { view_->paintListBoxItem(0, g, 200, 20, false); }), even);
    EXPECT_EQ(PaintedBackground([&](juce::Graphics& g) { view_->paintListBoxItem(1, g, 200, 20, false); }), odd);
}
} // namespace
