// The document responder empties the annotation panel's selection when a document closes, and
// leaves the tag reverts of the closing document nothing to undo.

#include "FakeLoginData.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "host/documents/DocumentManager.h"
#include "host/framework/PlugIn.h"
#include "host/plugins/PlugInResources.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/ZelLoginData.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/panels/ZelTagTaskManager.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelPluginResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The document responder of the UI plug-in alone, loaded into a host with a user logged in.
class DocWchResponderPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home.UseAsHome();
        resources.id = hs::PluginID(0x7F107D03);
        resources.name = "document-responder-panel-test";
        for (const auto& boss : ZelPluginResources().bosses)
            if (boss.id == kZelDocWchResponderBoss)
                resources.bosses.push_back(boss);
        resources.serviceProviders = {{kZelDocWchResponderBoss}};
        plugin = std::make_unique<hs::PlugIn>(&resources);
        testHost = std::make_unique<hs::TestHost>();
        ASSERT_TRUE(testHost->LoadPlugIn(plugin.get()));
        ASSERT_NE(InstallWorkspaceFake<FakeLoginData>(), nullptr);
        ZelLoginData::GetInstance().Attach();
        attached = true;
    }

    void TearDown() override
    {
        if (attached)
            ZelLoginData::GetInstance().Detach();
        if (testHost)
            testHost->GetHost().ShutDown();
    }

    hs::Host& host() { return testHost->GetHost(); }

    TestTemporaryHome home;
    hs::PlugInResources resources;
    std::unique_ptr<hs::PlugIn> plugin;
    std::unique_ptr<hs::TestHost> testHost;
    bool attached = false;
};

TEST_F(DocWchResponderPanelTest, ClosingADocumentEmptiesTheAnnotationPanelsShapes)
{
    hs::DocBuilder closing;
    VyAnnotTextShape note(1, 1, 30, 40);
    ZelAnnotPanel panel;
    panel.SetShapes({&note}, false);
    ASSERT_EQ(panel.GetShapes().size(), 1u);
    ASSERT_EQ(host().GetDocuments().Close(closing.GetDocument()), hs::kSuccess);
    EXPECT_TRUE(panel.GetShapes().empty());
}

// The tag-revert entries of a closing document keep their warning but undo nothing: a document
// opened later may take its place, and its steps are not the closed one's.
TEST_F(DocWchResponderPanelTest, ClosingADocumentLeavesItsTagRevertsNothingToUndo)
{
    ZelTagTaskManager::Install();
    {
        hs::DocBuilder closing;
        hs::DocBuilder staying;
        ZelTagTaskManager& tagTasks = *ZelTagTaskManager::GetInstance();
        tagTasks.AddTagRevert(closing.GetDocument(), 2);
        tagTasks.AddTagRevert(staying.GetDocument(), 3);
        ASSERT_EQ(host().GetDocuments().Close(closing.GetDocument()), hs::kSuccess);
        ASSERT_EQ(tagTasks.GetTagReverts().size(), 2u);
        EXPECT_TRUE(tagTasks.GetTagReverts()[0].document.IsNull()) << "the closed document's entry undoes nothing";
        EXPECT_EQ(tagTasks.GetTagReverts()[1].document, staying.GetDocument());
    }
    ZelTagTaskManager::Uninstall();
}

} // namespace
