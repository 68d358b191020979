// Literal find/change in one story, set up the way callers do it: the settings commands, then
// the change-all command over a story scope handed over by a text walker.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IStringData.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/findchange/IChangeAllCmdData.h"
#include "host/text/findchange/IFindChangeUtils.h"
#include "host/text/findchange/ITextWalker.h"

#include <gtest/gtest.h>

#include <functional>

namespace texttest {
namespace {

// Runs one settings command. The option data is set to 0 first, then the callback fills in the
// value this command carries, and processing comes last, so the callback works on a command that
// has not run yet.
ErrorCode Setting(ClassID command, const std::function<void(ICommand*)>& set) {
  InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(command));
  InterfacePtr<IIntData>(cmd, IID_IFINDCHANGEOPTIONDATA)->Set(0);
  set(cmd);
  return CmdUtils::ProcessCommand(cmd);
}

// Stores the six settings, makes a scope if the search target is empty, then runs the change-all
// command. The result is the first failing setting's code in list order, or else the change-all
// command's own.
ErrorCode ReplaceAll(const std::string& find, const std::string& replace, const UIDRef& story) {
  const auto integer = [](int32 v) { return [v](ICommand* c) { InterfacePtr<IIntData>(c, IID_IINTDATA)->Set(v); }; };
  const auto text = [](const std::string& t) { return [t](ICommand* c) { InterfacePtr<IStringData>(c, IID_ISTRINGDATA)->Set(PMString(t)); }; };
  const auto flag = [](bool16 b) { return [b](ICommand* c) { InterfacePtr<IBoolData>(c, IID_IBOOLDATA)->Set(b); }; };
  // The braced list is built from left to right before the loop body starts, so all six commands
  // have run by the time the first code is checked.
  for (ErrorCode code : {Setting(kFindChangeModeCmdBoss, integer(0)), Setting(kFindTextCmdBoss, text(find)),
                         Setting(kReplaceTextCmdBoss, text(replace)), Setting(kFindChangeScopeCmdBoss, integer(3)),
                         Setting(kFindChangeOption1CmdBoss, flag(kFalse)), Setting(kFindChangeOption2CmdBoss, flag(kTrue))}) {
    if (code != kSuccess) return code;
  }
  InterfacePtr<ICommand> changeAll(CmdUtils::CreateCommand(kChangeAllCmdBoss));
  InterfacePtr<IPMUnknown> service(Host::Get()->GetWorkspaceRef(), IID_IFINDCHANGEOPTIONS);
  InterfacePtr<ISearchTarget> target(service, IID_ISEARCHTARGET);
  InterfacePtr<IChangeAllCmdData>(changeAll, IID_ICHANGEALLCMDDATA)->Set(target);
  // A target that is already there is used as it stands, and the story argument then plays no
  // part.
  if (!target->HasTarget()) {
    InterfacePtr<IFindChangeUtils> utils(UtilsBoss::QueryUtils<IFindChangeUtils>());
    SearchScope scope;
    // If no scope can be made, the caller gets kSuccess with the settings stored and nothing
    // replaced.
    if (!utils->MakeStoryScope(story, &scope)) return kSuccess;
    InterfacePtr<ITextWalker> walker(CreateObject2<ITextWalker>(kTextWalkerBoss));
    walker->Initialize(scope, service);
  }
  return CmdUtils::ProcessCommand(changeAll);
}

TEST(FindChangeTest, ReplacesEveryLiteralOccurrenceInOneStoryKeepingRuns) {
  TextFixture fixture;
  DocBuilder doc;
  TextBuilder text(doc);
  const UID story = text.AddStory("{name} met {name}; {Name} stays.");
  const UID other = text.AddStory("{name}");
  // Six units from 0 cover the first "{name}" exactly, so the tag lies on text that is about to be
  // replaced.
  text.ApplyAttribute(story, 0, 6, TextFixture::Tag("field", 1));
  ASSERT_EQ(ReplaceAll("{name}", "Ann", UIDRef(doc.GetDataBase(), story)), kSuccess);
  InterfacePtr<ITextModel> model = text.Model(story);
  EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF8String(), "Ann met Ann; {Name} stays.\r")
      << "literal and case-sensitive";
  EXPECT_EQ(text.Model(other)->GetText(0, 7).GetUTF8String(), "{name}\r") << "one story only";
  // "Ann" now fills 0 to 2, so index 1 lies inside the replacement.
  InterfacePtr<IAttributeStrand> strand(static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
  EXPECT_TRUE(strand->GetLocalOverrides(1)->ContainsAttribute(kTagAttrBoss)) << "the replacement keeps the match's attributes";
  // The settings stay in the session; the scope was used up.
  EXPECT_EQ(ReplaceAll("Ann", "", UIDRef(doc.GetDataBase(), story)), kSuccess);
  // An empty replacement deletes each match, which leaves the spaces and the semicolon around
  // them.
  EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF8String(), " met ; {Name} stays.\r");
}

}  // namespace
}  // namespace texttest
