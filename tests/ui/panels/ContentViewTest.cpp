#include "ui/panels/ContentView.h"

#include "ContentViewFixture.h"
#include "commonclient/Content/KelXMLContent.h"
#include "ui/panels/ZelXMLTreeViewItem.h"

#include <gtest/gtest.h>

namespace
{
class ContentViewTest : public ContentViewFixture
{
};

TEST_F(ContentViewTest, AnEiShowsItsContentUnderTheSchemaName)
{
    ContentView view;
    ZelItemRef item = MakeItem(kEiKind, kFixtureEiId, 1, 1);
    view.SetItem(item.Get());
    ASSERT_NE(view.GetRootRow(), nullptr);
    EXPECT_EQ(view.GetContent(), content_);
    EXPECT_EQ(view.GetSchemaLabel().getText(), "Schema: Article");
    ASSERT_EQ(manager_->Requests().size(), 1u);
    EXPECT_EQ(manager_->Requests()[0], (FixtureContentManager::ContentRequest{kEiKind, kFixtureEiId, true, false}));
    EXPECT_EQ(content_->GetRefCount(), 2);
    view.SetItem(nullptr);
    EXPECT_EQ(content_->GetRefCount(), 1);
    EXPECT_EQ(view.GetRootRow(), nullptr);
    EXPECT_EQ(view.GetSchemaLabel().getText(), "Schema: ");
}
} // namespace
