// Languages: the application's list, a document's list, and the add-language command between them.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/runtime/Host.h"
#include "host/text/ILanguage.h"
#include "host/text/ILanguageList.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

// Finds a language in the application's list, carries it into an empty document list by a command,
// and finds it there again by ID and by name. Both lists answer the same interface, one on the
// workspace and one on the document, so the same lookups serve before and after. The command takes
// the document as its item and the language through its own ILanguage, which has to be filled
// before the command is processed.
TEST(LanguagesTest, AddLanguageCopiesAnApplicationLanguageIntoTheDocument) {
  TextFixture fixture;
  DocBuilder doc;
  InterfacePtr<ILanguageList> application(fixture.Host()->GetWorkspaceRef(), IID_ILANGUAGELIST);
  InterfacePtr<ILanguageList> document(doc.GetDocument(), IID_ILANGUAGELIST);
  ASSERT_TRUE(application && document);
  EXPECT_EQ(document->GetLanguageCount(), 0);
  const UID german = application->FindByName(PMString("German: 2006 Reform"));
  ASSERT_NE(german, kInvalidUID);
  EXPECT_EQ(application->FindByID(0x0207), german);
  EXPECT_EQ(application->FindByID(0x7777), kInvalidUID);
  int32 usable = 0;
  // The count is compared with the list's own length, so the check holds however many usable
  // languages the application has.
  for (int32 i = 0; i < application->GetLanguageCount(); ++i) usable += application->IsUsable(i) ? 1 : 0;
  EXPECT_EQ(usable, application->GetLanguageCount() - 1) << "all but [No Language]";

  InterfacePtr<ILanguage> source(application->QueryLanguageByID(0x0207));
  InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddLanguageCmdBoss));
  add->SetItemList(UIDList(doc.GetDocument()));
  InterfacePtr<ILanguage>(add, IID_ILANGUAGE)->CopyFrom(source);
  ASSERT_EQ(CmdUtils::ProcessCommand(add), kSuccess);

  ASSERT_EQ(document->GetLanguageCount(), 1);
  const UID added = document->FindByID(0x0207);
  EXPECT_NE(added, kInvalidUID);
  EXPECT_EQ(document->FindByName(PMString("German: 2006 Reform")), added);
  EXPECT_EQ(doc.GetDataBase()->GetClass(added), kLanguageBoss) << "the language lives in the document";
  InterfacePtr<ILanguage> copy(document->QueryLanguageByID(0x0207));
  EXPECT_EQ(copy->GetName().GetUTF8String(), "German: 2006 Reform");
}

}  // namespace
}  // namespace texttest
