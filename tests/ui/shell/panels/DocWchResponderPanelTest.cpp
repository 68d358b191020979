// The document responder empties the annotation panel's selection when a document closes.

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

} // namespace
