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

namespace
{

TEST(DocWchResponderPanelTest, ClosingADocumentEmptiesTheAnnotationPanelsShapes)
{
    TestTemporaryHome home;
    home.UseAsHome();
    hs::PlugInResources resources;
    resources.id = hs::PluginID(0x7F107D03);
    resources.name = "document-responder-panel-test";
    for (const auto& boss : ZelPluginResources().bosses)
        if (boss.id == kZelDocWchResponderBoss)
            resources.bosses.push_back(boss);
    resources.serviceProviders = {{kZelDocWchResponderBoss}};
    hs::PlugIn plugin(&resources);
    hs::TestHost host;
    ASSERT_TRUE(host.LoadPlugIn(&plugin));
    ASSERT_NE(InstallWorkspaceFake<FakeLoginData>(), nullptr);
    ZelLoginData::GetInstance().Attach();
    {
        hs::DocBuilder closing;
        VyAnnotTextShape note(1, 1, 30, 40);
        ZelAnnotPanel panel;
        panel.SetShapes({&note}, false);
        ASSERT_EQ(panel.GetShapes().size(), 1u);
        ASSERT_EQ(host->GetDocuments().Close(closing.GetDocument()), hs::kSuccess);
        EXPECT_TRUE(panel.GetShapes().empty());
    }
    ZelLoginData::GetInstance().Detach();
    host->ShutDown();
}

// The tag-revert entries of a closing document keep their warning but undo nothing: a document
// opened later may take its place, and its steps are not the closed one's.
TEST(DocWchResponderPanelTest, ClosingADocumentLeavesItsTagRevertsNothingToUndo)
{
    TestTemporaryHome home;
    home.UseAsHome();
    hs::PlugInResources resources;
    resources.id = hs::PluginID(0x7F107D03);
    resources.name = "document-responder-panel-test";
    for (const auto& boss : ZelPluginResources().bosses)
        if (boss.id == kZelDocWchResponderBoss)
            resources.bosses.push_back(boss);
    resources.serviceProviders = {{kZelDocWchResponderBoss}};
    hs::PlugIn plugin(&resources);
    hs::TestHost host;
    ASSERT_TRUE(host.LoadPlugIn(&plugin));
    ASSERT_NE(InstallWorkspaceFake<FakeLoginData>(), nullptr);
    ZelLoginData::GetInstance().Attach();
    ZelTagTaskManager::Install();
    {
        hs::DocBuilder closing;
        hs::DocBuilder staying;
        ZelTagTaskManager& tagTasks = *ZelTagTaskManager::GetInstance();
        tagTasks.AddTagRevert(closing.GetDocument(), 2);
        tagTasks.AddTagRevert(staying.GetDocument(), 3);
        ASSERT_EQ(host->GetDocuments().Close(closing.GetDocument()), hs::kSuccess);
        ASSERT_EQ(tagTasks.GetTagReverts().size(), 2u);
        EXPECT_TRUE(tagTasks.GetTagReverts()[0].document.IsNull()) << "the closed document's entry undoes nothing";
        EXPECT_EQ(tagTasks.GetTagReverts()[1].document, staying.GetDocument());
    }
    ZelTagTaskManager::Uninstall();
    ZelLoginData::GetInstance().Detach();
    host->ShutDown();
}

} // namespace
