// The generic new-UID and delete-UIDs commands, the new-document command and the database
// processing service.

#include "DocumentTestPlugIn.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/documents/IDocumentSetupPrefs.h"
#include "host/documents/commands/INewUIDCmdData.h"
#include "host/documents/utils/IDatabaseProcessor.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"

#include <gtest/gtest.h>

namespace doctest {
namespace {

// The history is a second interface on the session's command processor, so the undo calls here see
// the commands that CmdUtils processed.
InterfacePtr<ICommandHistory> History() {
  InterfacePtr<IPMUnknown> processor(GetExecutionContextSession()->QueryCommandProcessor());
  return InterfacePtr<ICommandHistory>(processor, IID_ICOMMANDHISTORY);
}

TEST(UIDCommands, NewAndDeleteAreUndoneWithTheObjectsData) {
  DocumentFixture fixture;
  DocBuilder builder;
  IDataBase* db = builder.GetDataBase();

  InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kNewUIDCmdBoss));
  InterfacePtr<INewUIDCmdData>(create, IID_INEWUIDCMDDATA)->Set(db, kTextStoryBoss);
  ASSERT_EQ(CmdUtils::ProcessCommand(create), kSuccess);
  // The command puts the new object into its own item list, so the UID can be read only after
  // successful processing.
  const UID story = create->GetItemList()->At(0);
  EXPECT_EQ(db->GetClass(story), kTextStoryBoss);
  builder.SetBlackBox(story, BlackBoxKey(0xC1AA2), Record({3}));

  InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteUIDsCmdBoss));
  remove->SetItemList(UIDList(UIDRef(db, story)));
  ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
  EXPECT_FALSE(db->IsValidUID(story));
  // The delete is the latest step, so one undo brings back the story and leaves its creation
  // alone.
  ASSERT_TRUE(History()->Undo(db));
  InterfacePtr<IBlackBoxData> data(UIDRef(db, story), IID_IBLACKBOXDATA);
  ASSERT_TRUE(data);
  // The length is the 8-byte header plus the single payload byte.
  EXPECT_EQ(data->GetDataLength(BlackBoxKey(0xC1AA2)), 9) << "the deleted object comes back with its blocks";

  InterfacePtr<ICommand> unknown(CmdUtils::CreateCommand(kNewUIDCmdBoss));
  // No boss is defined under this class number, so the command has to fail and not create an
  // object of an unknown class.
  InterfacePtr<INewUIDCmdData>(unknown, IID_INEWUIDCMDDATA)->Set(db, ClassID(0x7E9999));
  EXPECT_NE(CmdUtils::ProcessCommand(unknown), kSuccess);
  // The failed command leaves a global error code behind; it is reset so that it does not carry
  // over into what runs next.
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST(UIDCommands, TheNewDocumentCommandMakesAnUntitledDocumentFromItsSetup) {
  DocumentFixture fixture;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewDocCmdBoss));
  // The setup belongs to the command, so it has to be filled in before processing; the document
  // then carries the same values in its own setup.
  InterfacePtr<IDocumentSetupPrefs> setup(command, IID_IDOCUMENTSETUPPREFS);
  setup->SetPageSize(420, 595);
  setup->SetFacingPages(kTrue);
  setup->SetPageCount(2);
  ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  const UIDRef document = command->GetItemList()->GetRef(0);
  EXPECT_EQ(InterfacePtr<IDocument>(document, IID_IDOCUMENT)->GetName(), PMString("Untitled-1"));
  // The second argument of SetPageSize is the height, so 595 is expected here and not 420.
  EXPECT_EQ(InterfacePtr<IDocumentSetupPrefs>(document, IID_IDOCUMENTSETUPPREFS)->GetPageHeight(), 595);
  // This builder is given the existing document and only reads its pages, so no second
  // new-document signal is raised.
  EXPECT_EQ(DocBuilder(document).GetPages().size(), 2u);
  EXPECT_EQ(fixture.Texts("doc-signal"), std::vector<std::string>{"0xE0C"});
  EXPECT_EQ(History()->GetUndoStepCount(document.GetDataBase()), 0) << "making a document is not undoable";
  // A document that has just been made counts as unmodified, although it has no file yet.
  EXPECT_FALSE(document.GetDataBase()->IsModified());

  // The processor is an interface of the workspace and takes the database as an argument. The
  // journal entry is the evidence that the call arrived with this document and option.
  InterfacePtr<IDatabaseProcessor> processor(fixture.Host()->GetWorkspaceRef(), IID_IDATABASEPROCESSOR);
  processor->ProcessDatabase(document.GetDataBase(), 0);
  EXPECT_TRUE(fixture.Host().GetJournal().Contains("document", "process database of \"Untitled-1\" option 0"));
}

}  // namespace
}  // namespace doctest
