/*
 * Tries out the rows that ZelXMLTreeViewItem builds over a small parsed content. The fixture
 * parses the document and puts a root row on it; the tests then open rows, which makes the rows
 * below them, and check counts, summaries and attributes. Content and summaries depend on that
 * order: a row must be opened before its descendants count, and a summary refreshed after its
 * node's text changes.
 */
#include "ui/panels/ZelXMLTreeViewItem.h"

#include "ContentFixtureDocument.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMElement.hpp>

#include <memory>
#include <string>

namespace
{
// A parsed fixture content whose rows are tried out.
class TreeRowsFixture : public ::testing::Test
{
protected:
    TreeRowsFixture() : document_(
            "<CONTENT nodeid=\"1\"><TITLE nodeid=\"2\"/>"
            "<BODY nodeid=\"3\"><P nodeid=\"4\"><B nodeid=\"5\">bold</B></P><GRAPHIC src=\"a.jpg\"/><math/></BODY>"
            "<FIGURE nodeid=\"6\"><GRAPHIC src=\"b.jpg\"/><TABLEGRAPHIC/></FIGURE></CONTENT>")
    {
        root_ = std::make_unique<ZelXMLTreeViewItem>(&document_.Root(), nullptr);
    }

    // Gives null for an index out of range as well as for a row of another type.
    ZelXMLTreeViewItem* Child(juce::TreeViewItem& row, int index)
    {
        return dynamic_cast<ZelXMLTreeViewItem*>(row.getSubItem(index));
    }

    // Declared before root_, so the rows are destroyed before the nodes they point to.
    ContentFixtureDocument document_;
    std::unique_ptr<ZelXMLTreeViewItem> root_;
};
} // namespace

TEST_F(TreeRowsFixture, ChildRowsAreMadeOnFirstOpeningWithoutGraphicsTablesAndFormulas)
{
    EXPECT_EQ(root_->getNumSubItems(), 0) << "nothing before the first opening";
    EXPECT_TRUE(root_->mightContainSubItems());
    EXPECT_EQ(root_->getItemHeight(), 20);
    root_->setOpen(true);
    ASSERT_EQ(root_->getNumSubItems(), 3);
    // Closing first makes the next opening a real change; children added twice would give 6.
    root_->setOpen(false);
    root_->setOpen(true);
    EXPECT_EQ(root_->getNumSubItems(), 3) << "made once";

    ZelXMLTreeViewItem* title = Child(*root_, 0);
    ZelXMLTreeViewItem* body = Child(*root_, 1);
    ZelXMLTreeViewItem* figure = Child(*root_, 2);
    ASSERT_TRUE(title && body && figure);
    EXPECT_FALSE(title->mightContainSubItems());
    EXPECT_TRUE(body->mightContainSubItems());
    EXPECT_FALSE(figure->mightContainSubItems()) << "only a graphic and a table graphic below";
    // The graphic without a row still names the figure through its src.
    EXPECT_EQ(figure->GetSummary(), L"[b.jpg]");

    body->setOpen(true);
    ASSERT_EQ(body->getNumSubItems(), 1) << "the graphic and the formula get no rows";
    EXPECT_EQ(std::u16string(Child(*body, 0)->GetNode()->getAttribute(u"nodeid")), u"4");
}

TEST_F(TreeRowsFixture, ContentLooksOnlyAtExistingRows)
{
    root_->setOpen(true);
    ZelXMLTreeViewItem* body = Child(*root_, 1);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->HasContent(true)) << "the bold text is in rows not made yet";
    body->setOpen(true);
    // Makes the B row, whose text BODY can then find two levels down.
    Child(*body, 0)->setOpen(true);
    EXPECT_FALSE(body->HasContent(false));
    EXPECT_TRUE(body->HasContent(true));
    EXPECT_TRUE(root_->HasContent(true));

    ZelXMLTreeViewItem* title = Child(*root_, 0);
    title->GetNode()->setTextContent(u"Budget\tdebate");
    EXPECT_TRUE(title->GetSummary().empty());
    // The summary is kept, not read from the node, and the tab becomes a space.
    title->UpdateSummary();
    EXPECT_EQ(title->GetSummary(), L"Budget debate");

    title->SetAttribute(L"lang", L"espa\u00f1ol");
    EXPECT_EQ(std::u16string(title->GetNode()->getAttribute(u"lang")), u"espa\u00f1ol");
}
