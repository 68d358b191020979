// The text-command hooks: what their answers make the text commands do, the order of their
// calls, nesting, and their place before the story's Update.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/journal/Journal.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/commands/ITextEditCmdData.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

// Runs one text edit for each table row with a hook script in place, then compares the story's
// text, the recorded hook calls and the nesting depth with the row. The script changes Hooks()
// before the command runs; Run builds and processes the command, and Calls reads back the hook
// entries other than the begin and end ones. A separate test puts hook and observer entries in one
// list to fix their order.
enum class Edit { kInsert, kDelete, kReplace, kPaste };

// What length means depends on the edit: the range removed by a delete or replace, the number of
// units copied from index 0 for a paste, and nothing for an insert. The result includes the
// story's final \r.
struct HookCase {
  std::string name;
  Edit edit;
  int32 start;
  int32 length;
  std::string text;
  std::function<void(HookScript&)> script;
  std::string result;
  // The "hook" journal entries between the command's begin and end calls.
  std::vector<std::string> calls;
  // Stays 0 for rows whose edit makes no delete calls, and reaches 2 when a hook deletes inside a
  // delete.
  int32 maxDepth = 0;
};

class TextHooksTest : public ::testing::TestWithParam<HookCase> {
protected:
  TextHooksTest() : text_(doc_), db_(doc_.GetDataBase()) {}

  std::string Text(UID story) {
    InterfacePtr<ITextModel> model = text_.Model(story);
    return model->GetText(0, model->TotalLength()).GetUTF8String();
  }
  ErrorCode Run(UID story, const HookCase& c) {
    InterfacePtr<ITextModel> model = text_.Model(story);
    InterfacePtr<ITextModelCmds> commands(model, IID_ITEXTMODELCMDS);
    const auto text = std::make_shared<WideString>(PMString(c.text).GetWString());
    InterfacePtr<ICommand> command;
    switch (c.edit) {
      case Edit::kInsert: command.reset(commands->InsertCmd(c.start, text)); break;
      case Edit::kDelete: command.reset(commands->DeleteCmd(c.start, c.length)); break;
      case Edit::kReplace: command.reset(commands->ReplaceCmd(c.start, c.length, text)); break;
      case Edit::kPaste: {
        TextEdit edit;
        edit.kind = TextEdit::Kind::kInsertFragment;
        edit.start = c.start;
        // The fragment is the story's own beginning, so pasting 5 units at 11 into "Hello world"
        // gives "Hello worldHello".
        edit.fragment = model->GetData().Copy(0, c.length);
        command.reset(text::MakeEditCommand(UIDRef(db_, story), edit));
        break;
      }
    }
    return CmdUtils::ProcessCommand(command);
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const std::string& call : fixture_.Texts("hook")) {
      // The space in " end" keeps the filter from dropping an entry in which a longer word merely
      // finishes with those letters.
      if (call.find("begin") == std::string::npos && call.find(" end") == std::string::npos) calls.push_back(call);
    }
    return calls;
  }

  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
  IDataBase* db_;
};

TEST_P(TextHooksTest, AnswersShapeTheEdit) {
  const HookCase& c = GetParam();
  const UID story = text_.AddStory("Hello world");
  Hooks().record = true;
  // Calling an empty std::function throws, so rows that give {} as their script are skipped here
  // and keep the hooks' default answers.
  if (c.script) c.script(Hooks());
  fixture_.Host().GetJournal().Clear();
  ASSERT_EQ(Run(story, c), kSuccess);
  EXPECT_EQ(Text(story), c.result);
  EXPECT_EQ(Calls(), c.calls);
  EXPECT_EQ(Hooks().maxDepth, c.maxDepth);
  EXPECT_EQ(Hooks().depth, 0) << "every delete pre-process has its post-process";
}

// In DeleteInsideDelete the hook first removes one unit at 0, so the outer range moves from 5 to 4
// and its post call reports 4 6. A refused delete still gets its post call, with length 0, while a
// refused insert gets none. Empty text does not refuse a replace: {2, 3, 0} means three units
// removed and none written.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextHooksTest,
    ::testing::Values(
        HookCase{"InsertAsTyped", Edit::kInsert, 5, 0, ",", {}, "Hello, world\r",
                 {"pre insert 5 \",\"", "post insert 5 \",\""}},
        HookCase{"InsertReplaced", Edit::kInsert, 5, 0, ",", [](HookScript& s) { s.insertText = "!!"; }, "Hello!! world\r",
                 {"pre insert 5 \",\"", "post insert 5 \"!!\""}},
        HookCase{"InsertRefused", Edit::kInsert, 5, 0, ",", [](HookScript& s) { s.insertText = ""; }, "Hello world\r",
                 {"pre insert 5 \",\""}},
        HookCase{"Delete", Edit::kDelete, 5, 6, "", {}, "Hello\r", {"pre delete 5 6 depth 1", "post delete 5 6 depth 1"}, 1},
        HookCase{"DeleteRefused", Edit::kDelete, 5, 6, "", [](HookScript& s) { s.refuseDelete = true; }, "Hello world\r",
                 {"pre delete 5 6 depth 1", "post delete 5 0 depth 1"}, 1},
        HookCase{"DeleteInsideDelete", Edit::kDelete, 5, 6, "", [](HookScript& s) { s.nestedDelete = true; }, "ello\r",
                 {"pre delete 5 6 depth 1", "pre delete 0 1 depth 2", "post delete 0 1 depth 2", "post delete 4 6 depth 1"}, 2},
        HookCase{"ReplaceMidRun", Edit::kReplace, 2, 3, "LP", {}, "HeLP world\r", {"pre replace 2 3 \"LP\"", "post replace {2, 3, 2}"}},
        HookCase{"ReplaceByTheHooksText", Edit::kReplace, 2, 3, "LP", [](HookScript& s) { s.replaceText = ""; },
                 "He world\r", {"pre replace 2 3 \"LP\"", "post replace {2, 3, 0}"}},
        HookCase{"Paste", Edit::kPaste, 11, 5, "", {}, "Hello worldHello\r", {"pre paste 11 5", "post paste 11 count 5"}}),
    [](const auto& info) { return info.param.name; });

TEST(TextHooks, RunInsideTheCommandBeforeTheStorysUpdate) {
  TextFixture fixture;
  DocBuilder doc;
  TextBuilder text(doc);
  const UID story = text.AddStory("abc");
  fixture.ObserveStory(UIDRef(doc.GetDataBase(), story));
  Hooks().record = true;
  fixture.Host().GetJournal().Clear();
  InterfacePtr<ITextModelCmds> commands(text.Model(story), IID_ITEXTMODELCMDS);
  InterfacePtr<ICommand> insert(commands->InsertCmd(1, std::make_shared<WideString>(PMString("x").GetWString())));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  std::vector<std::string> order;
  for (const auto& entry : fixture.Host().GetJournal().Entries()) {
    // Both kinds go into one list because their order relative to each other is what is tested;
    // two separate lists could not show it.
    if (entry.kind == "hook" || entry.kind == "test") order.push_back(entry.kind + ": " + entry.text);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"hook: pre begin", "hook: post begin", "hook: pre insert 1 \"x\"",
                                             "hook: post insert 1 \"x\"", "hook: pre end", "hook: post end",
                                             "test: Update 0x202 change 0x7F000D10", "test: LazyUpdate 0x202"}));
}

}  // namespace
}  // namespace texttest
