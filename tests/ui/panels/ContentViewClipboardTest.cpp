/*
 * Drives the content view's copy, cut, paste, paste-before and escape keys and checks that the row
 * tree, the XML document and the clipboard stay in step. A test selects a row by its node id,
 * presses a key, and then reads back child ids, the selected row and the root's "lastid", which
 * starts at 20 and grows with each cloned element. Refusals are seen through the alert count of
 * the look and feel. Row pointers taken before a cut are compared afterwards to tell a moved row
 * from a new one.
 */
#include "ui/panels/ContentView.h"

#include "ContentViewFixture.h"
#include "ContentViewTestSupport.h"
#include "commonclient/Content/KelXMLContent.h"
#include "ui/panels/ZelXMLTreeViewItem.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>

#include <memory>

namespace
{
const juce::KeyPress kCopyKey('c', juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress kCutKey('x', juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress kPasteKey('v', juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress kPasteBeforeKey('v', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress kEscapeKey(juce::KeyPress::escapeKey);

// Every sequence ends with the content still valid against the fixture schema, whose "nodeid"
// values must be unique.
class ContentViewClipboardTest : public ShownContentViewTest
{
protected:
    // The content is validated before the base class takes the fixture down. This check also
    // covers tests that never look at the XML themselves.
    void TearDown() override
    {
        EXPECT_EQ(XmllintErrors(*content_, ContentViewDataPath("content-view.xsd")), "");
        ShownContentViewTest::TearDown();
    }

    // Opens the rows before the search, because a row below a closed parent may not have been made
    // yet.
    ZelXMLTreeViewItem* Row(const std::string& nodeId)
    {
        OpenAllRows(view_->GetRootRow());
        return FindRowByNodeIdText(view_->GetRootRow(), nodeId);
    }
    // Deselects other rows, so the next key acts on this one. A missing row ends just this helper,
    // not the calling test, which goes on with the old selection.
    void Select(const std::string& nodeId)
    {
        ZelXMLTreeViewItem* row = Row(nodeId);
        ASSERT_NE(row, nullptr) << nodeId;
        row->setSelected(true, true);
    }
    // Presses the key in the tree; every key is taken.
    void Press(const juce::KeyPress& key) { EXPECT_TRUE(view_->keyPressed(key, &view_->GetTree())); }
    // The list is empty both for a row without child rows and for a missing row, so an expected
    // empty list does not prove that the row exists.
    std::vector<std::string> ChildIds(const std::string& nodeId)
    {
        std::vector<std::string> ids;
        ZelXMLTreeViewItem* row = Row(nodeId);
        for (int i = 0; row != nullptr && i < row->getNumSubItems(); ++i)
            ids.push_back(RecordingContentViewListener::RowText(dynamic_cast<ZelXMLTreeViewItem*>(row->getSubItem(i))));
        return ids;
    }
    std::wstring RootLastId()
    {
        const VyXMLChConv name("lastid");
        return VyXMLChConv(content_->GetDocument()->getDocumentElement()->getAttribute(name.GetXMLCh())).GetWideText();
    }
};

TEST_F(ContentViewClipboardTest, CopiesArePastedAsClonesWithFreshIdsAndNoText)
{
    Select("5");
    Press(kCopyKey);
    // BOX 18 is selected anew in each round because a paste moves the selection to the clone;
    // otherwise the second paste would go into clone 21.
    for (int i = 0; i < 2; ++i)
    {
        Select("18");
        Press(kPasteKey);
    }
    EXPECT_EQ(lookAndFeel_.alerts, 0);
    // PARA 5 with its EM 6 twice into BOX 18: 21 (22) and 23 (24).
    EXPECT_EQ(ChildIds("18"), (std::vector<std::string>{"19", "20", "21", "23"}));
    EXPECT_EQ(ChildIds("21"), (std::vector<std::string>{"22"}));
    EXPECT_EQ(ChildIds("23"), (std::vector<std::string>{"24"}));
    EXPECT_EQ(RecordingContentViewListener::RowText(view_->GetSelectedRow()), "23") << "the clone's row is selected";
    EXPECT_EQ(VyXMLChConv(Row("21")->GetNode()->getTextContent()).GetWideText(), L"") << "text is not copied";
    // Two pastes of two elements each take four ids: 20 + 4 = 24.
    EXPECT_EQ(RootLastId(), L"24");
    EXPECT_EQ(view_->GetClipboard().GetRow(), Row("5")) << "the clipboard stays";
    EXPECT_TRUE(content_->IsModified());
    EXPECT_EQ(ChildIds("5"), (std::vector<std::string>{"6"})) << "the source is unchanged";

    // Before a row: the clone goes in front of the selected PARA 19 in BOX.
    Select("19");
    // The third paste from the same copy, so the clone's number goes on at 25.
    Press(kPasteBeforeKey);
    EXPECT_EQ(ChildIds("18").front(), "25");
    EXPECT_EQ(RecordingContentViewListener::RowText(view_->GetSelectedRow()), "25");
}

TEST_F(ContentViewClipboardTest, ACutElementMovesWithItsRowAndEmptiesTheClipboard)
{
    // The pointer is kept from before the cut, so that the checks below can tell whether the same
    // row object turns up under BOX.
    ZelXMLTreeViewItem* caption = Row("9");
    Select("9");
    Press(kCutKey);
    EXPECT_TRUE(view_->GetClipboard().IsCut());
    Select("18");
    Press(kPasteKey);
    EXPECT_EQ(Row("9"), caption) << "the row moves, it is not made again";
    // The row's parent and the element's parent are checked separately, since the row tree and the
    // document are two structures that must both change.
    EXPECT_EQ(caption->getParentItem(), Row("18"));
    EXPECT_EQ(caption->GetNode()->getParentNode(), Row("18")->GetNode());
    EXPECT_TRUE(ChildIds("7").empty());
    EXPECT_TRUE(view_->GetClipboard().IsEmpty());
    EXPECT_EQ(RootLastId(), L"20") << "no new ids";

    // Before a row.
    ZelXMLTreeViewItem* para = Row("19");
    // A new cut is needed here, as the paste of the first one emptied the clipboard.
    Select("19");
    Press(kCutKey);
    Select("5");
    Press(kPasteBeforeKey);
    EXPECT_EQ(Row("19"), para);
    // PARA 19 leaves BOX 18 and becomes the first child of 4, directly before PARA 5 in the rows
    // as well as in the document.
    EXPECT_EQ(ChildIds("4").front(), "19");
    EXPECT_EQ(para->GetNode()->getNextElementSibling(), Row("5")->GetNode());
    EXPECT_EQ(lookAndFeel_.alerts, 0);
}

TEST_F(ContentViewClipboardTest, RefusedActionsOnlySoundTheAlert)
{
    struct Step
    {
        const char* select;
        juce::KeyPress key;
        bool alert;
    };
    // The order matters, as each step meets the clipboard left by the ones before. The first four
    // run with it empty. The cut of 18 then survives three refused pastes, which is why the first
    // Escape on row 5 succeeds and the paste after it has nothing to take. The later copy of 5
    // makes the paste before the root fail for its target, not for an empty clipboard.
    const Step steps[] = {
        {"1", kCopyKey, true},          // not the root
        {"1", kCutKey, true},           // not the root
        {"5", kPasteKey, true},         // nothing to paste
        {"18", kEscapeKey, true},       // nothing to empty
        {"18", kCutKey, false},         // BOX cut
        {"19", kPasteKey, true},        // into its own child
        {"18", kPasteKey, true},        // into itself
        {"19", kPasteBeforeKey, true},  // before its own child
        {"5", kEscapeKey, false},       // emptied
        {"5", kPasteKey, true},
        {"5", kCopyKey, false},
        {"1", kPasteBeforeKey, true},   // before the root
        {"5", juce::KeyPress('e', juce::ModifierKeys::ctrlModifier, 0), true},  // no key action
        {"5", juce::KeyPress(juce::KeyPress::downKey), true},
    };
    for (const Step& step : steps)
    {
        Select(step.select);
        // Counted after the selection, so the difference belongs to the key alone.
        const int before = lookAndFeel_.alerts;
        Press(step.key);
        EXPECT_EQ(lookAndFeel_.alerts - before, step.alert ? 1 : 0) << step.select << " " << step.key.getTextDescription();
        EXPECT_EQ(RecordingContentViewListener::RowText(view_->GetSelectedRow()), step.select) << "keys never move it";
    }
    // Refused pastes use up no ids, and the cut BOX still has its place and children because a cut
    // alone moves nothing.
    EXPECT_EQ(RootLastId(), L"20");
    EXPECT_EQ(ChildIds("18"), (std::vector<std::string>{"19", "20"}));
}

TEST_F(ContentViewClipboardTest, AnElementWithoutNodeIdIsNotPasted)
{
    // The element has no id to look it up by, so its row is found among the children of 4 by its
    // empty id text.
    ZelXMLTreeViewItem* note = nullptr;
    for (int i = 0; i < Row("4")->getNumSubItems(); ++i)
    {
        auto* row = dynamic_cast<ZelXMLTreeViewItem*>(Row("4")->getSubItem(i));
        if (RecordingContentViewListener::RowText(row).empty())
            note = row;
    }
    ASSERT_NE(note, nullptr);
    note->setSelected(true, true);
    Press(kCopyKey);
    Select("18");
    Press(kPasteKey);
    // One alert for both keys means that the copy was accepted and the paste refused. A refused
    // copy would have left the clipboard empty and made the paste alert as well.
    EXPECT_EQ(lookAndFeel_.alerts, 1);
    EXPECT_EQ(ChildIds("18"), (std::vector<std::string>{"19", "20"}));
    EXPECT_EQ(RootLastId(), L"20");
}

TEST_F(ContentViewClipboardTest, TheRowMenuOffersTheClipboardByItsRules)
{
    // The menu comes from a right click on the selected row; here straight from the view.
    auto entries = [this](const std::string& nodeId) {
        // Lists each entry as "id text [shortcut]" with " on" added when it is enabled. The checks
        // below index this list by position, not by item id: 0 Edit, 1 Copy, 2 Cut, 3 Paste, 4
        // Paste before.
        std::vector<std::string> shown;
        const juce::PopupMenu menu = view_->BuildRowMenu(Row(nodeId));
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const juce::PopupMenu::Item& item = it.getItem();
            shown.push_back(std::to_string(item.itemID) + " " + item.text.toStdString() + " [" +
                            item.shortcutKeyDescription.toStdString() + "]" + (item.isEnabled ? " on" : ""));
        }
        return shown;
    };
    // With an empty clipboard both pastes are off even on an ordinary row; on the root the other
    // entries are off too.
    EXPECT_EQ(entries("3"), (std::vector<std::string>{"1 Edit [ctrl + E] on", "3 Copy [ctrl + C] on", "2 Cut [ctrl + X] on",
                                                       "4 Paste [ctrl + V]", "5 Paste before [ctrl + shift + V]"}));
    EXPECT_EQ(entries("1"), (std::vector<std::string>{"1 Edit [ctrl + E]", "3 Copy [ctrl + C]", "2 Cut [ctrl + X]",
                                                       "4 Paste [ctrl + V]", "5 Paste before [ctrl + shift + V]"}));
    Select("18");
    Press(kCutKey);
    EXPECT_EQ(entries("19")[3], "4 Paste [ctrl + V]") << "into the cut row's own child";
    EXPECT_EQ(entries("5")[3], "4 Paste [ctrl + V] on");
    EXPECT_EQ(entries("5")[4], "5 Paste before [ctrl + shift + V] on");
    // The root can take the cut element as a child but has no place in front of it, so just one of
    // the two pastes is on.
    EXPECT_EQ(entries("1")[3], "4 Paste [ctrl + V] on");
    EXPECT_EQ(entries("1")[4], "5 Paste before [ctrl + shift + V]");
    // Edit needs an EI with content and a "manual" or "external" node.
    EXPECT_EQ(entries("5")[0], "1 Edit [ctrl + E] on");
    EXPECT_EQ(entries("4")[0], "1 Edit [ctrl + E]");
    Press(kEscapeKey);
    // Same kind and id as the shown item, but with the content flag 0 and editable 1. Edit on node
    // 3, offered at the start of the test, has to go.
    ZelItemRef empty = MakeItem(kEiKind, kFixtureEiId, 0, 1);
    view_->SetItem(empty.Get());
    OpenAllRows(view_->GetRootRow());
    EXPECT_EQ(entries("3")[0], "1 Edit [ctrl + E]");
}
} // namespace
