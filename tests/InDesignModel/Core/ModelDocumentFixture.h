#pragma once
// A host with the model plug-in's resource table, a test plug-in for the tests' own classes, and
// an open document, for the tests of the model's document, page, spread and story data.

#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/Core/ZelModelResources.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "host/base/IDFile.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/IDataBase.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/Host.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include "testing/LogFolderLines.h"

#include <memory>
#include <string>

/**
    The model's resource table is loaded as an in-process plug-in (the test binary holds the model
    library's registrations); the test may add its own classes to Resources() before SetUp loads
    them. The logger writes into a temporary folder, so a test can count its ERROR lines.
*/
class ModelDocumentFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VyLogger::GetInstance().SetFolder(logs_.Path());
        VyLogger::GetInstance().SetName("modeldoc");
        resources_.id = hs::PluginID(0x7F001100);
        AddTestClasses(resources_);
        ASSERT_TRUE(host_.LoadPlugIn(&model_));
        ASSERT_TRUE(host_.LoadPlugIn(&tests_));
        builder_ = std::make_unique<hs::DocBuilder>();
    }

    /** The process-wide text update queue forgets this test's documents and edits. */
    void TearDown() override { VyKelTextUpdateManager::GetInstance().Reset(); }

    /** Lets a test add its classes to the test plug-in's table before it is loaded. */
    virtual void AddTestClasses(hs::PlugInResources&) {}

    hs::DocBuilder& Builder() { return *builder_; }
    hs::IDataBase* DataBase() { return builder_->GetDataBase(); }
    hs::UIDRef Ref(hs::UID uid) { return hs::UIDRef(DataBase(), uid); }
    hs::DocumentManager& Documents() { return host_->GetDocuments(); }
    hs::TestHost& Host() { return host_; }

    hs::InterfacePtr<hs::ICommandHistory> History()
    {
        const hs::InterfacePtr<hs::IPMUnknown> processor(hs::GetExecutionContextSession()->QueryCommandProcessor());
        return hs::InterfacePtr<hs::ICommandHistory>(processor.get(), hs::IID_ICOMMANDHISTORY);
    }
    int UndoSteps() { return History()->GetUndoStepCount(DataBase()); }

    /** Saves, closes and reopens the document; the builder then works on the reopened one. */
    void SaveCloseReopen()
    {
        const hs::IDFile file(files_.Path() / "model.hsd");
        ASSERT_EQ(Documents().SaveAs(builder_->GetDocument(), file), hs::kSuccess);
        ASSERT_EQ(Documents().Close(builder_->GetDocument()), hs::kSuccess);
        hs::UIDRef reopened;
        ASSERT_EQ(Documents().Open(file, true, &reopened), hs::kSuccess);
        builder_ = std::make_unique<hs::DocBuilder>(reopened);
    }

    /** The ERROR lines the logger wrote so far. */
    std::size_t CountErrorLines() { return CountLogErrorLines(logs_.Path()); }

private:
    TestTemporaryHome logs_;
    TestTemporaryHome files_;
    hs::PlugIn model_{&ZelModelResources()};
    hs::PlugInResources resources_;
    hs::PlugIn tests_{&resources_};
    hs::TestHost host_;
    std::unique_ptr<hs::DocBuilder> builder_;
};
