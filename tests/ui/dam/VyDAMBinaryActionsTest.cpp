// The asset actions against the simulated server: the lock-holder question, check-out into the
// local "Binaries" folder, undo of a check-out and deletion, with their refusals and failures.

#include "DAMActionsTest.h"

#include "TestTemporaryHome.h"
#include "ui/dam/VyDAMBinaryActions.h"

namespace dam_actions_test {

namespace {

using BinaryActionsTest = DAMActionsTest;

// A holder of 0 means nobody, and -1 means that the query failed, so callers can tell the two
// apart. A null item answers 0 without asking the server: five calls, but only four requests.
TEST_F(BinaryActionsTest, LockHolderIsAskedWithTheIdAndMinusOneAndAFailureAnswersMinusOne)
{
    holders = {{5, 0}, {6, kUserId}, {7, 44}};
    failingHolderQueries = {8};
    EXPECT_EQ(GetBinaryCheckedOutBy(nullptr), 0);
    EXPECT_EQ(GetBinaryCheckedOutBy(Binary(5, L"a.png")), 0);
    EXPECT_EQ(GetBinaryCheckedOutBy(Binary(6, L"b.png")), kUserId);
    EXPECT_EQ(GetBinaryCheckedOutBy(Binary(7, L"c.png")), 44);
    EXPECT_EQ(GetBinaryCheckedOutBy(Binary(8, L"d.png")), -1);

    const std::vector<SimRequest> sent = server_.Journal().RequestsForCode(kGetBinaryInfo);
    ASSERT_EQ(sent.size(), 4u);
    for (const SimRequest& request : sent) {
        ASSERT_EQ(request.params->items.size(), 2u);
        EXPECT_EQ(request.params->items[1].number, -1);
    }
    EXPECT_EQ(SentIds(kGetBinaryInfo), (std::vector<int>{5, 6, 7, 8}));
}

// The item is called photo.png while the server names the file "photo v2.png". The server's name
// wins, both on disk and in localName, which tells the caller what to open.
TEST_F(BinaryActionsTest, CheckOutWritesTheAttachmentIntoBinariesUnderItsName)
{
    ServeCheckOut("photo v2.png", L"photo v2.png", "PNGBYTES");
    std::wstring localName;
    ASSERT_TRUE(CheckOutBinary(Binary(31, L"photo.png"), true, localName, -1));
    EXPECT_EQ(localName, L"photo v2.png");
    EXPECT_EQ(server_call_test::ReadFile(BinariesFolder() / "photo v2.png"), "PNGBYTES");

    const std::vector<SimRequest> sent = server_.Journal().RequestsForCode(kCheckOutBinaries);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<SimValue>& params = sent[0].params->items;
    ASSERT_EQ(params.size(), 3u);
    // The ids travel as an array even for a single asset. The bool argument and the extra value
    // follow it as second and third parameters.
    ASSERT_EQ(params[0].kind, SimValue::Kind::Array);
    ASSERT_EQ(params[0].items.size(), 1u);
    EXPECT_EQ(params[0].items[0].number, 31);
    EXPECT_EQ(params[1].kind, SimValue::Kind::Bool);
    EXPECT_EQ(params[1].number, 1);
    EXPECT_EQ(params[2].number, -1);
    // With extra -1 the lock holder is asked for once as part of the check-out.
    EXPECT_EQ(Count(kGetBinaryInfo), 1);
}

// A check-out answer of two files: the binary's own and a second one, named like the local copy of
// another asset the user may hold. That copy is compared with the file received and, when it
// differs, replaced only when the user says so, as the binary's own copy is.
TEST_F(BinaryActionsTest, EveryFileOfTheAnswerThatWouldReplaceADifferingLocalCopyIsAskedAbout)
{
    // The number after the colon is the byte count of the attachment: 5 for AAAAA, 6 for SERVER.
    const SimValue own = SimValue::File("BinariesFile", "a.png:5", "AAAAA", L"a.png");
    const SimValue second = SimValue::File("BinariesFile", "b.png:6", "SERVER", L"b.png");
    // The answer holds two rows, with the asset id in field 0 and the file in field 3. Only asset
    // 31 is asked for; the row of asset 32 comes along unasked, and its file may meet a local
    // copy.
    server_.SetScript(kCheckOutBinaries, [own, second](const SimRequest&) {
        return SimAnswer::Data({SimValue::Array({SimServerRow(SDInfoBinaries::kFieldCount).Int(0, 31).Value(3, own).ToValue(),
                                                 SimServerRow(SDInfoBinaries::kFieldCount).Int(0, 32).Value(3, second).ToValue()})});
    });
    const fs::path local = BinariesFolder() / "b.png";
    const std::string question = "You already have this file checked out, and your local copy differs from the "
                                 "server's: it may hold changes that are not checked in. Keep your local copy?\n\nb.png";
    struct Case
    {
        const char* name;
        const char* localBytes; // null: no local copy
        // Scripted replies to the question: 1 keeps the local copy, 2 takes the server's. Empty
        // where no question may come up.
        std::vector<int> answers;
        bool asked;
        std::string kept;
    };
    const Case cases[] = {
        {"edited, kept", "my edits", {1}, true, "my edits"},
        {"edited, server's copy chosen", "my edits", {2}, true, "SERVER"},
        {"the same bytes", "SERVER", {}, false, "SERVER"},
        {"no local copy", nullptr, {}, false, "SERVER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves a b.png behind, so it is removed first; otherwise the case
        // without a local copy would not start without one. The error code keeps a failed removal
        // from throwing.
        std::error_code ignored;
        fs::remove(local, ignored);
        if (c.localBytes != nullptr)
            TestTemporaryHome::WriteFile(local, c.localBytes);
        ScriptedModalService modal;
        for (const int answer : c.answers)
            modal.Answer(answer);
        std::wstring localName;
        ASSERT_TRUE(CheckOutBinary(Binary(31, L"a.png"), false, localName, 0));
        EXPECT_EQ(localName, L"a.png");
        // From the second case on a.png is already there, but with the same bytes, so it raises no
        // question and the request count below concerns b.png alone.
        EXPECT_EQ(server_call_test::ReadFile(BinariesFolder() / "a.png"), "AAAAA");
        EXPECT_EQ(server_call_test::ReadFile(local), c.kept);
        ASSERT_EQ(modal.Requests().size(), c.asked ? 1u : 0u);
        if (c.asked)
            EXPECT_EQ(modal.Requests()[0].message.toStdString(), question);
    }
}

// The attachment arrives with an empty name field, so the copy is stored under the name of the
// item that was checked out.
TEST_F(BinaryActionsTest, AnEmptyNameFieldMeansTheItemsOwnFileName)
{
    ServeCheckOut("photo.png", L"", "BYTES");
    std::wstring localName;
    ASSERT_TRUE(CheckOutBinary(Binary(31, L"photo.png"), false, localName, -1));
    EXPECT_EQ(localName, L"photo.png");
    EXPECT_TRUE(fs::exists(BinariesFolder() / "photo.png"));
}

// Seen from Binaries, "../x.png" would land in its parent folder. The check-out has to fail as a
// whole: false is returned, localName stays empty and an error is logged.
TEST_F(BinaryActionsTest, ANameFieldWithAPathFailsTheCheckOutAndWritesNothingOutsideBinaries)
{
    ServeCheckOut("x.png", L"../x.png", "BYTES");
    std::wstring localName;
    EXPECT_FALSE(CheckOutBinary(Binary(31, L"photo.png"), false, localName, -1));
    EXPECT_TRUE(localName.empty());
    EXPECT_FALSE(fs::exists(BinariesFolder().parent_path() / "x.png"));
    // Searches the whole temporary home, not just the parent folder, so a copy that ended up in
    // some other folder is found too. An x.png inside Binaries would be tolerated.
    for (const auto& entry : fs::recursive_directory_iterator(home_.Path())) {
        if (entry.path().filename() == "x.png") {
            EXPECT_EQ(entry.path().parent_path(), BinariesFolder()) << entry.path();
        }
    }
    EXPECT_NE(server_call_test::ReadLogs(LogFolder()).find("[ERROR]"), std::string::npos);
}

struct LockCase
{
    const char* name;
    int holder;          // or kFailedQuery
    // With -1 another user's lock stops the check-out; with 0 it goes ahead in spite of the lock.
    int extra;
    bool sent;           // the check-out command goes out
};

// A failed holder query is treated like another user's lock: not knowing the holder refuses the
// check-out. A refusal shows one alert and sends no check-out command.
TEST_F(BinaryActionsTest, AnotherUsersLockRefusesOnlyWithExtraMinusOne)
{
    const LockCase cases[] = {
        {"nobody", 0, -1, true},
        {"the user", kUserId, -1, true},
        {"another user", 44, -1, false},
        {"failed query", kFailedQuery, -1, false},
        {"another user, extra 0", 44, 0, true},
    };
    ServeCheckOut("a.png", L"a.png", "A");
    int id = 100;
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets an id of its own, from 101 on, so a holder set for one case cannot
        // affect the next.
        SetHolder(++id, c.holder);
        // The journal keeps growing over the cases, so the command is counted as a difference.
        const int before = Count(kCheckOutBinaries);
        ScriptedModalService modal;
        // Only a refusal brings up an alert that needs an answer.
        if (!c.sent)
            modal.Answer(1);
        std::wstring localName;
        EXPECT_EQ(CheckOutBinary(Binary(id, L"a.png"), false, localName, c.extra), c.sent);
        EXPECT_EQ(Count(kCheckOutBinaries) - before, c.sent ? 1 : 0);
        if (!c.sent) {
            ASSERT_EQ(modal.Requests().size(), 1u);
            EXPECT_EQ(modal.Requests()[0].message, "The file is check out by another user");
            EXPECT_EQ(modal.Requests()[0].title, "Zel");
        }
    }
}

// Undo needs a lock, and it has to be the user's own unless privilege 1055 is granted. The
// privilege does not help when nobody holds the lock. The local copy goes only after the server
// has taken the command.
TEST_F(BinaryActionsTest, UndoByLockHolderOrWithPrivilege1055DeletesTheLocalCopy)
{
    struct UndoCase
    {
        const char* name;
        int holder;
        bool privilege;
        bool commandFails;
        bool result;
        // Null where the command is sent. That includes the failing command, which returns false
        // without an alert.
        const char* message;
    };
    const UndoCase cases[] = {
        {"own lock", kUserId, false, false, true, nullptr},
        {"another's lock with 1055", 44, true, false, true, nullptr},
        {"another's lock without 1055", 44, false, false, false, "This file is checked out by another user."},
        {"not checked out", 0, true, false, false, "The file is not checked out"},
        {"command fails", kUserId, false, true, false, nullptr},
    };
    int id = 200;
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        holders[id] = c.holder;
        // The set of privileges is shared state outside the fixture's own members, so each case
        // writes it anew instead of relying on what the case before left.
        dam_test::grantedPrivileges = c.privilege ? std::set<int>{1055} : std::set<int>{};
        // With an empty script the server takes the command, which the first two cases need to
        // succeed.
        if (c.commandFails)
            server_.SetAnswer(kUndoCheckoutBinaries, SimAnswer::Error(36, L"refused"));
        else
            server_.SetScript(kUndoCheckoutBinaries, {});
        // A separate file for each case, such as "asset 201.png", so a copy that an earlier case
        // left behind cannot decide this one.
        const fs::path copy = BinariesFolder() / ("asset " + std::to_string(id) + ".png");
        TestTemporaryHome::WriteFile(copy, "copy");
        const int before = Count(kUndoCheckoutBinaries);
        ScriptedModalService modal;
        if (c.message != nullptr)
            modal.Answer(1);
        EXPECT_EQ(UndoCheckOutBinary(Binary(id, copy.filename().wstring())), c.result);
        const bool sent = c.message == nullptr;
        EXPECT_EQ(Count(kUndoCheckoutBinaries) - before, sent ? 1 : 0);
        if (sent) {
            // The list also holds the ids of earlier cases; the last entry is this case's.
            EXPECT_EQ(SentIds(kUndoCheckoutBinaries).back(), id);
        }
        // The copy is gone exactly when the undo succeeded. After a refusal or a failed command
        // the user still has the file, and any changes in it.
        EXPECT_EQ(fs::exists(copy), !c.result);
        if (c.message != nullptr) {
            ASSERT_EQ(modal.Requests().size(), 1u);
            EXPECT_EQ(modal.Requests()[0].message, c.message);
        }
    }
}

// The name points out of Binaries at a real file beside it. The lock is still released on the
// server and the call succeeds; only the deletion of the local file is skipped.
TEST_F(BinaryActionsTest, UndoDeletesNothingForAFileNameThatIsNotPlain)
{
    holders[9] = kUserId;
    TestTemporaryHome::WriteFile(BinariesFolder().parent_path() / "keep.png", "keep");
    EXPECT_TRUE(UndoCheckOutBinary(Binary(9, L"../keep.png")));
    EXPECT_TRUE(fs::exists(BinariesFolder().parent_path() / "keep.png"));
    EXPECT_EQ(Count(kUndoCheckoutBinaries), 1);
}

// With extra -1 the holder decides: the user's own lock opens the dialog, a foreign lock or a
// failed query gives one alert, and no lock gives another. With extra 0 or 3 the dialog opens
// whoever holds the lock.
TEST_F(BinaryActionsTest, CheckInOpensTheCheckInDialogOnlyForTheLockHolderUnlessExtraIsGiven)
{
    struct CheckInCase
    {
        const char* name;
        int holder; // or kFailedQuery
        int extra;
        const char* message; // null: the dialog runs
    };
    const CheckInCase cases[] = {
        {"own lock", kUserId, -1, nullptr},
        {"another user", 44, -1, "The file is checked out by another user."},
        {"failed query", kFailedQuery, -1, "The file is checked out by another user."},
        {"nobody", 0, -1, "The file is not checked out."},
        {"another user, extra 0", 44, 0, nullptr},
        {"nobody, extra 3", 0, 3, nullptr},
    };
    int id = 300;
    for (const CheckInCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetHolder(++id, c.holder);
        ScriptedModalService modal;
        // The same answer serves both outcomes: it ends the dialog with result 1, or it dismisses
        // the alert. Either way exactly one request is made.
        modal.Answer(1);
        EXPECT_EQ(CheckInBinary(Binary(id, L"a.png"), c.extra), c.message == nullptr);
        ASSERT_EQ(modal.Requests().size(), 1u);
        const ScriptedRequest& request = modal.Requests()[0];
        if (c.message == nullptr) {
            EXPECT_EQ(request.kind, ScriptedRequest::Kind::Dialog);
            EXPECT_EQ(request.title, "Check in asset");
        } else {
            EXPECT_EQ(request.kind, ScriptedRequest::Kind::Alert);
            EXPECT_EQ(request.message, c.message);
        }
    }
    // A null item returns false at once, with no modal service set up to answer anything.
    EXPECT_FALSE(CheckInBinary(nullptr, -1));
}

// Dialog result 1 becomes true and 0 becomes false. A null item gives false without a dialog.
TEST_F(BinaryActionsTest, AssignEditableFileAnswersHowTheDialogEnded)
{
    ZelItem* binary = Binary(12, L"a.png");
    for (const int result : {1, 0}) {
        ScriptedModalService modal;
        modal.Answer(result);
        EXPECT_EQ(AssignEditableFile(binary), result == 1);
        ASSERT_EQ(modal.Requests().size(), 1u);
        EXPECT_EQ(modal.Requests()[0].title, "Assign edit file");
    }
    EXPECT_FALSE(AssignEditableFile(nullptr));
}

// There is one question for the whole list, then one command per asset in list order. The first
// refused command ends the run with false, and assets deleted before it are not brought back.
TEST_F(BinaryActionsTest, DeleteAsksOnceAndStopsAtTheFirstFailure)
{
    // Refuses asset 2 alone, the middle one of three, so the test can see both that asset 1 went
    // through and that asset 3 was never tried.
    server_.SetScript(kDeleteBinaries, [](const SimRequest& request) {
        return FirstParam(request) == 2 ? SimAnswer::Error(36, L"in use") : SimAnswer::Data({});
    });
    const std::vector<ZelItem*> binaries = {Binary(1, L"a.png"), Binary(2, L"b.png"), Binary(3, L"c.png")};
    {
        ScriptedModalService modal;
        // Answer 2 declines the question: false is returned and no command goes out.
        modal.Answer(2);
        EXPECT_FALSE(DeleteBinaries(binaries));
        ASSERT_EQ(modal.Requests().size(), 1u);
        EXPECT_EQ(modal.Requests()[0].message, "Are you sure to delete these binaries?");
        EXPECT_EQ(modal.Requests()[0].iconKind, 1);
        EXPECT_EQ(Count(kDeleteBinaries), 0);
    }
    {
        ScriptedModalService modal;
        modal.Answer(1);
        EXPECT_FALSE(DeleteBinaries(binaries));
        EXPECT_EQ(modal.Requests().size(), 1u);
        // Asset 2 was sent and refused, so the loop stopped there and id 3 is absent.
        EXPECT_EQ(SentIds(kDeleteBinaries), (std::vector<int>{1, 2}));
    }
    server_.SetScript(kDeleteBinaries, {});
    // Drops the ids 1 and 2 of the failed run; otherwise they would stand before the 1 and 3
    // expected below.
    server_.Journal().Clear();
    {
        ScriptedModalService modal;
        modal.Answer(1);
        EXPECT_TRUE(DeleteBinaries({binaries[0], binaries[2]}));
        EXPECT_EQ(SentIds(kDeleteBinaries), (std::vector<int>{1, 3}));
    }
    // An empty list returns false, and no question is scripted for it.
    EXPECT_FALSE(DeleteBinaries({}));
}

} // namespace

} // namespace dam_actions_test
