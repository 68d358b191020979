/*
 * Checks that commands run between BeginCommandSequence and EndCommandSequence count as one undo
 * step, and that a failure among them undoes them all. Each test builds its own SequenceDocument,
 * edits its single story through real insert commands and compares the text, undo history, journal
 * or object dump with the state before. The holder passed by reference links the two calls: Begin
 * fills it and End sets it back to null, whether the sequence succeeded or failed.
 */
#include "commonZi/ContentManager/ZelCommandSequence.h"

#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/Dump.h"
#include "host/database/IDataBase.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The objects of the database as Dump shows them (its first line, with the modified flag, left out).
std::string DumpObjects(hs::IDataBase& db)
{
    const std::string dump = hs::Dump(db);
    // Without a newline, find gives npos, and adding 1 wraps to 0, so the whole dump is returned.
    return dump.substr(dump.find('\n') + 1);
}

class SequenceDocument {
public:
    SequenceDocument()
        : text_(builder_)
        , story_(text_.AddStory("Text"))
    {
        // The setup edits are marked as saved before a test takes its baseline.
        builder_.MarkSaved();
    }

    // Inserts through the story's insert command; the command's result.
    hs::ErrorCode Insert(hs::int32 position, const std::wstring& text)
    {
        hs::InterfacePtr<hs::ITextModelCmds> commands(hs::UIDRef(Db(), story_), hs::IID_ITEXTMODELCMDS);
        hs::InterfacePtr<hs::ICommand> insert(commands->InsertCmd(position, std::make_shared<hs::WideString>(text)));
        return hs::CmdUtils::ProcessCommand(insert);
    }
    std::string Text() const
    {
        hs::InterfacePtr<hs::ITextModel> model(hs::UIDRef(Db(), story_), hs::IID_ITEXTMODEL);
        // The model's length counts one closing character beyond the inserted text, so the last
        // position is left out: "Text" is read back as 4 characters.
        return model->GetText(0, model->TotalLength() - 1).GetUTF8String();
    }
    hs::InterfacePtr<hs::ICommandHistory> History() const
    {
        hs::InterfacePtr<hs::IPMUnknown> processor(hs::GetExecutionContextSession()->QueryCommandProcessor());
        return hs::InterfacePtr<hs::ICommandHistory>(processor, hs::IID_ICOMMANDHISTORY);
    }
    hs::IDataBase* Db() const { return builder_.GetDataBase(); }
    hs::Journal& Journal() { return host_.GetJournal(); }

private:
    // Members are built in this order and destroyed in reverse: the host must exist before the
    // builder and outlive it, and text_ holds on to builder_.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    hs::UID story_;
};

TEST(ZelCommandSequenceTest, TwoCommandsUndoAsOneStep)
{
    SequenceDocument doc;
    const std::string before = DumpObjects(*doc.Db());
    // The count is taken as a baseline, since building the document may already have added steps.
    const hs::int32 steps = doc.History()->GetUndoStepCount(doc.Db());

    hs::ICommandSequence* holder = nullptr;
    BeginCommandSequence(holder);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(doc.Insert(0, L"New "), hs::kSuccess);
    // After the first insert the story reads "New Text", 8 characters, so position 8 appends at
    // its end.
    EXPECT_EQ(doc.Insert(8, L"!"), hs::kSuccess);
    EXPECT_EQ(EndCommandSequence(holder), hs::kSuccess);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(doc.Text(), "New Text!");
    EXPECT_EQ(doc.History()->GetUndoStepCount(doc.Db()), steps + 1);

    doc.Journal().Clear();
    ASSERT_TRUE(doc.History()->Undo(doc.Db()));
    EXPECT_EQ(doc.Text(), "Text");
    EXPECT_EQ(doc.Journal().Texts("undo").size(), 1u) << "one step undone";
    // Comparing inside EXPECT_TRUE keeps two full dumps out of the failure message.
    EXPECT_TRUE(DumpObjects(*doc.Db()) == before) << "the objects are as before";
}

TEST(ZelCommandSequenceTest, AnErrorOfTheSecondCommandRollsBackBoth)
{
    SequenceDocument doc;
    const std::string before = DumpObjects(*doc.Db());
    hs::ICommandSequence* holder = nullptr;
    BeginCommandSequence(holder);
    EXPECT_EQ(doc.Insert(0, L"New "), hs::kSuccess);
    // Position 1000 lies far beyond the 8 characters now in the story, so this command fails after
    // the first one succeeded.
    const hs::ErrorCode failed = doc.Insert(1000, L"!");
    ASSERT_NE(failed, hs::kSuccess);
    EXPECT_EQ(EndCommandSequence(holder), failed);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), failed) << "the error stays pending";
    // Ending the sequence leaves the global error set, so it is cleared here before the document
    // is read and torn down.
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    EXPECT_EQ(doc.Text(), "Text");
    EXPECT_TRUE(DumpObjects(*doc.Db()) == before) << "the objects are as before";
}

TEST(ZelCommandSequenceTest, AnEmptyHolderEndsNothing)
{
    // The document is needed only for its host and journal; no sequence is begun, so ending a null
    // holder must succeed and log nothing.
    SequenceDocument doc;
    doc.Journal().Clear();
    hs::ICommandSequence* holder = nullptr;
    EXPECT_EQ(EndCommandSequence(holder), hs::kSuccess);
    EXPECT_EQ(doc.Journal().Count("sequence"), 0u);
}

} // namespace
