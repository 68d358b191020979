// The seven preference commands: the value copied to the session, the announcement on the front
// document's workspace, undo, a command without data and a session without a document.

#include "InDesignModel/Core/VyKelPreferencesCommand.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "ModelDocumentFixture.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/documents/IDocument.h"
#include "host/framework/CObserver.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/notify/ISubject.h"
#include "host/objects/ObjectModel.h"

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace preference_command_test
{

constexpr hs::ClassID kObserverBoss{0x7F001110};
constexpr hs::ImplementationID kObserverImpl{0x7F001111};
// A class with the red page command's implementation but no preferences interface, so the command
// finds no data on itself.
constexpr hs::ClassID kRedPageWithoutDataCmd{0x7F001112};

// What the observer heard: "<change> <protocol> <sender is the command>".
std::vector<std::string> gHeard;
// Compared by address only and never dereferenced. Run() sets it just before processing a command.
const void* gExpectedSender = nullptr;

// Turns each notification into one line of text in gHeard, so a test can check the number, order
// and content of announcements with a single vector comparison.
class RecordingObserver final : public hs::CObserver
{
public:
    explicit RecordingObserver(hs::IPMUnknown* boss) : CObserver(boss) {}
    void Update(hs::ClassID change, hs::ISubject*, hs::ProtocolID protocol, void* changedBy) override
    {
        std::ostringstream text;
        // std::hex stays in force for both numbers, so the change and the protocol come out in
        // hexadecimal, as Heard() expects them.
        text << std::hex << change.Get() << " " << protocol.Get() << " " << (changedBy == gExpectedSender ? "command" : "other");
        gHeard.push_back(text.str());
    }
};

// Ties the class to its implementation ID, through which the boss added in AddTestClasses creates
// it.
HS_REGISTER_IMPLEMENTATION(RecordingObserver, kObserverImpl);

// The same red page command with data that throws, to see what an exception during the copy does.
constexpr hs::ClassID kRedPageWithFailingDataCmd{0x7F001113};
constexpr hs::ImplementationID kFailingPreferencesImpl{0x7F001114};

// Command data whose every read throws.
class FailingPreferences final : public hs::CPMUnknown<IVyKelPreferences>
{
public:
    explicit FailingPreferences(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    // The setters do nothing, so filling the data succeeds and the failure comes only when the
    // command reads it.
    void SetHighlightTags(bool) override {}
    bool GetHighlightTags() const override { return Fail(); }
    void SetContinueTag(bool) override {}
    bool GetContinueTag() const override { return Fail(); }
    void SetShowUntaggedText(bool) override {}
    bool GetShowUntaggedText() const override { return Fail(); }
    void SetShowRedPage(bool) override {}
    bool GetShowRedPage() const override { return Fail(); }
    void SetShowAnnotLayer(bool) override {}
    bool GetShowAnnotLayer() const override { return Fail(); }
    void SetFlag6(bool) override {}
    bool GetFlag6() const override { return Fail(); }
    void SetFlag7(bool) override {}
    bool GetFlag7() const override { return Fail(); }
    void SetAnnotDefaultValue1(double) override {}
    double GetAnnotDefaultValue1() const override { return Fail(); }
    void SetAnnotDefaultValue2(double) override {}
    double GetAnnotDefaultValue2() const override { return Fail(); }
    void SetAnnotDefaultColour1(double, double, double, double) override {}
    void GetAnnotDefaultColour1(double&, double&, double&, double&) const override { Fail(); }
    void SetAnnotDefaultColour2(double, double, double, double) override {}
    void GetAnnotDefaultColour2(double&, double&, double&, double&) const override { Fail(); }
    void SetAnnotDefaultColour3(double, double, double, double) override {}
    void GetAnnotDefaultColour3(double&, double&, double&, double&) const override { Fail(); }
    void SetShowInsertionPoints(bool) override {}
    bool GetShowInsertionPoints() const override { return Fail(); }

private:
    // Declared bool so that getters of bool and double can both return the call. It always throws,
    // so no value ever comes back.
    static bool Fail() { throw std::runtime_error("preferences unreadable"); }
};

HS_REGISTER_IMPLEMENTATION(FailingPreferences, kFailingPreferencesImpl);

// set fills a command's data and read turns any preferences object into text. Using one read for
// both the command's data and the session makes the two comparable as strings, whatever types lie
// underneath.
struct CommandRow {
    const char* name;
    hs::ClassID command;
    // Sets the row's values on a preferences object (the command's data).
    std::function<void(IVyKelPreferences&)> set;
    // The row's values as text.
    std::function<std::string(const IVyKelPreferences&)> read;
};

// Takes the getter as a member pointer, so one function serves the three colours. Colour 1 of the
// annotation defaults row gives "0.1,0.2,0.3,0.4".
std::string Colour(const IVyKelPreferences& p, void (IVyKelPreferences::*get)(double&, double&, double&, double&) const)
{
    double c[4];
    (p.*get)(c[0], c[1], c[2], c[3]);
    std::ostringstream text;
    text << c[0] << "," << c[1] << "," << c[2] << "," << c[3];
    return text.str();
}

// Each value has to differ from what a fresh session holds, or the row would prove nothing; the
// test asserts this. That is why some flags are set to false and others to true.
const CommandRow kRows[] = {
    {"highlight", kVyKelSetTagHilitedCmdBoss, [](IVyKelPreferences& p) { p.SetHighlightTags(false); },
     [](const IVyKelPreferences& p) { return std::to_string(p.GetHighlightTags()); }},
    {"continue tag", kVyKelSetContinueTagCmdBoss, [](IVyKelPreferences& p) { p.SetContinueTag(true); },
     [](const IVyKelPreferences& p) { return std::to_string(p.GetContinueTag()); }},
    {"show untagged", kVyKelSetShowUntaggedTextCmdBoss, [](IVyKelPreferences& p) { p.SetShowUntaggedText(true); },
     [](const IVyKelPreferences& p) { return std::to_string(p.GetShowUntaggedText()); }},
    {"show red page", kVyKelSetShowRedPageCmdBoss, [](IVyKelPreferences& p) { p.SetShowRedPage(true); },
     [](const IVyKelPreferences& p) { return std::to_string(p.GetShowRedPage()); }},
    {"show annotation layer", kVyKelSetShowAnnotLayerCmdBoss, [](IVyKelPreferences& p) { p.SetShowAnnotLayer(false); },
     [](const IVyKelPreferences& p) { return std::to_string(p.GetShowAnnotLayer()); }},
    {"show insertion points", kVyKelSetShowInsertionPointsCmdBoss, [](IVyKelPreferences& p) { p.SetShowInsertionPoints(true); },
     [](const IVyKelPreferences& p) { return std::to_string(p.GetShowInsertionPoints()); }},
    {"annotation defaults", kVyKelSetAnnotDefaultValuesCmdBoss,
     [](IVyKelPreferences& p) {
         // All the numbers go through one command, and the values within a colour differ, so
         // swapped components or mixed-up colours show in the text.
         p.SetAnnotDefaultValue1(3.5);
         p.SetAnnotDefaultValue2(7.25);
         p.SetAnnotDefaultColour1(0.1, 0.2, 0.3, 0.4);
         p.SetAnnotDefaultColour2(0.5, 0.6, 0.7, 0.8);
         p.SetAnnotDefaultColour3(0.9, 0.8, 0.7, 0.6);
     },
     [](const IVyKelPreferences& p) {
         std::ostringstream text;
         text << p.GetAnnotDefaultValue1() << " " << p.GetAnnotDefaultValue2() << " "
              << Colour(p, &IVyKelPreferences::GetAnnotDefaultColour1) << " "
              << Colour(p, &IVyKelPreferences::GetAnnotDefaultColour2) << " "
              << Colour(p, &IVyKelPreferences::GetAnnotDefaultColour3);
         return text.str();
     }},
};

// Watches the workspace of the front document while the commands change the session's preferences.
// Run() sends a command through, the observer writes to gHeard, and the tests compare that with
// Heard() and the session's values with the row's.
class VyKelPreferencesCommandTest : public ModelDocumentFixture
{
protected:
    // Adds the observer and the two odd command classes to the plug-in's resources. They must be
    // known before anything is created from them, as SetUp does with the observer right after the
    // base set-up.
    void AddTestClasses(hs::PlugInResources& resources) override
    {
        resources.bosses.push_back({kObserverBoss, {{hs::IID_IOBSERVER, kObserverImpl}}});
        resources.bosses.push_back({kRedPageWithoutDataCmd, {{hs::IID_ICOMMAND, kVyKelSetShowRedPageCmdImpl}}});
        resources.bosses.push_back({kRedPageWithFailingDataCmd,
                                    {{hs::IID_ICOMMAND, kVyKelSetShowRedPageCmdImpl},
                                     {IVyKelPreferences::kDefaultIID, kFailingPreferencesImpl}}});
    }
    void SetUp() override
    {
        ModelDocumentFixture::SetUp();
        // gHeard is a global and outlives a test, so lines from an earlier one are dropped here.
        gHeard.clear();
        observer_ = hs::InterfacePtr<hs::IObserver>(static_cast<hs::IObserver*>(hs::CreateObject(kObserverBoss, hs::IID_IOBSERVER)));
        const hs::InterfacePtr<hs::IDocument> document(Builder().GetDocument(), hs::IDocument::kDefaultIID);
        // The subject is the document's workspace and not the session's, although the values
        // themselves are kept in the session.
        documentSubject_ = hs::InterfacePtr<hs::ISubject>(document->GetDocWorkSpace(), hs::ISubject::kDefaultIID);
        documentSubject_->AttachObserver(observer_.get(), VyKelPreferencesCommand::kPreferencesProtocol);
    }
    void TearDown() override
    {
        // The pointer is empty when a test has already detached the observer and closed the
        // document. Otherwise the observer is detached while the document still exists, before the
        // base class takes it down.
        if (documentSubject_)
            documentSubject_->DetachObserver(observer_.get(), VyKelPreferencesCommand::kPreferencesProtocol);
        ModelDocumentFixture::TearDown();
    }

    hs::InterfacePtr<IVyKelPreferences> Session() { return hs::InterfacePtr<IVyKelPreferences>(Host()->GetWorkspaceRef(), IVyKelPreferences::kDefaultIID); }
    hs::IDataBase* SessionDataBase() { return Host()->GetWorkspaceRef().GetDataBase(); }

    // Runs a command of the class after letting set fill its data (when it has any).
    hs::ErrorCode Run(hs::ClassID commandClass, const std::function<void(IVyKelPreferences&)>& set)
    {
        const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(commandClass));
        if (!command)
            return hs::kFailure;
        // Comes back empty for the class without data; set is then skipped and the command runs
        // all the same.
        const hs::InterfacePtr<IVyKelPreferences> data(command.get(), IVyKelPreferences::kDefaultIID);
        if (data)
            set(*data);
        // Must be set before processing, because the observer compares senders while the command
        // runs.
        gExpectedSender = command.get();
        return hs::CmdUtils::ProcessCommand(command.get());
    }

    // The line expected in gHeard for one announcement: the change in hexadecimal, protocol 244 in
    // hexadecimal, and the command itself as sender.
    static std::string Heard(hs::ClassID change)
    {
        std::ostringstream text;
        text << std::hex << change.Get() << " 244 command";
        return text.str();
    }

    hs::InterfacePtr<hs::IObserver> observer_;
    hs::InterfacePtr<hs::ISubject> documentSubject_;
};

// For each row: note the session's value, work out the wanted one, run the command, check value
// and announcement, then undo. The undo also puts the session back for the next row.
TEST_F(VyKelPreferencesCommandTest, EachCommandCopiesItsValuesAnnouncesAndUndoes)
{
    for (const CommandRow& row : kRows) {
        SCOPED_TRACE(row.name);
        // Drops whatever the previous row left, including anything its undo may have announced.
        gHeard.clear();
        const std::string before = row.read(*Session());
        // This command is never processed. It only serves to read the wanted text back from a
        // command's own data, without touching the session.
        const hs::InterfacePtr<hs::ICommand> probe(hs::CmdUtils::CreateCommand(row.command));
        ASSERT_TRUE(probe);
        const hs::InterfacePtr<IVyKelPreferences> data(probe.get(), IVyKelPreferences::kDefaultIID);
        ASSERT_TRUE(data);
        row.set(*data);
        const std::string wanted = row.read(*data);
        // If the value were already in place, a command that copies nothing would pass the checks
        // below.
        ASSERT_NE(wanted, before);

        ASSERT_EQ(Run(row.command, row.set), hs::kSuccess);
        EXPECT_EQ(row.read(*Session()), wanted);
        // Comparing the whole vector also fails on a second announcement. The change announced is
        // the command's own class ID.
        EXPECT_EQ(gHeard, std::vector<std::string>{Heard(row.command)});

        // The step is undone on the session's database, since the preferences belong to the
        // session and not to the open document.
        ASSERT_TRUE(History()->Undo(SessionDataBase()));
        EXPECT_EQ(row.read(*Session()), before) << "undo restores the previous value";
    }
}

TEST_F(VyKelPreferencesCommandTest, CommandNamesAreTheirKeys)
{
    const struct {
        hs::ClassID command;
        const char* key;
    } rows[] = {
        {kVyKelSetAnnotDefaultValuesCmdBoss, "0x186200kVyKelAnnotDefaultValuesKey"},
        {kVyKelSetContinueTagCmdBoss, "0xc1a00kVyKelContinueTagSequenceStringKey"},
        {kVyKelSetShowAnnotLayerCmdBoss, "0x186200kVyKelShowAnnotLayerKey"},
        {kVyKelSetShowInsertionPointsCmdBoss, "0xc1a00kVyKelSetShowInsertionPointsCmdStringKey"},
        {kVyKelSetShowRedPageCmdBoss, "0xc1a00kVyKelShowRedPageCmdStringKey"},
        {kVyKelSetShowUntaggedTextCmdBoss, "0xc1a00kVyKelShowUntaggedTextSequenceStringKey"},
        {kVyKelSetTagHilitedCmdBoss, "0xc1a00kVyKelSetTagHilitedSequenceStringKey"},
    };
    for (const auto& row : rows) {
        const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(row.command));
        ASSERT_TRUE(command) << row.key;
        // CreateName hands over a new string, which the unique_ptr frees.
        std::unique_ptr<hs::PMString> name(command->CreateName());
        ASSERT_TRUE(name) << row.key;
        EXPECT_EQ(name->GetUTF8String(), row.key);
        // The name has to stay marked for translation, as it is a key to look up and not text for
        // display.
        EXPECT_TRUE(name->IsTranslatable()) << row.key;
    }
}

// Missing data counts as success and not as failure: the value stays and the announcement still
// goes out.
TEST_F(VyKelPreferencesCommandTest, ACommandWithoutDataChangesNothingAndStillAnnounces)
{
    const bool before = Session()->GetShowRedPage();
    ASSERT_EQ(Run(kRedPageWithoutDataCmd, [](IVyKelPreferences&) {}), hs::kSuccess);
    EXPECT_EQ(Session()->GetShowRedPage(), before);
    // The change announced is the regular red page class and not kRedPageWithoutDataCmd, the class
    // that was run, so it comes from the implementation and not from the boss.
    EXPECT_EQ(gHeard, std::vector<std::string>{Heard(kVyKelSetShowRedPageCmdBoss)});
}

TEST_F(VyKelPreferencesCommandTest, AnExceptionInTheCopyFailsTheCommandWithOneErrorLine)
{
    const std::size_t errorsBefore = CountErrorLines();
    // The exception thrown by GetShowRedPage() must not escape ProcessCommand; it has to arrive
    // here as an error code, and the log gains exactly one line.
    EXPECT_NE(Run(kRedPageWithFailingDataCmd, [](IVyKelPreferences&) {}), hs::kSuccess);
    EXPECT_FALSE(Session()->GetShowRedPage());
    EXPECT_EQ(CountErrorLines() - errorsBefore, 1u);
    // The global error code outlasts the command, so it is reset to keep the failure from reaching
    // the teardown or a later test.
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
}

TEST_F(VyKelPreferencesCommandTest, WithoutADocumentTheValueChangesAndNothingIsAnnounced)
{
    // Detaches and lets go of the document's subject before the document closes. The empty pointer
    // also tells TearDown that nothing is left to detach.
    documentSubject_->DetachObserver(observer_.get(), VyKelPreferencesCommand::kPreferencesProtocol);
    documentSubject_ = {};
    ASSERT_EQ(Documents().Close(Builder().GetDocument()), hs::kSuccess);
    // The observer now listens on the session's workspace, which shows that the announcement is
    // dropped and not sent there in place of the missing document.
    const hs::InterfacePtr<hs::ISubject> sessionSubject(Host()->GetWorkspaceRef(), hs::ISubject::kDefaultIID);
    sessionSubject->AttachObserver(observer_.get(), VyKelPreferencesCommand::kPreferencesProtocol);

    ASSERT_EQ(Run(kVyKelSetShowRedPageCmdBoss, [](IVyKelPreferences& p) { p.SetShowRedPage(true); }), hs::kSuccess);
    EXPECT_TRUE(Session()->GetShowRedPage());
    EXPECT_TRUE(gHeard.empty());
    // TearDown detaches only from the document's subject, so this attachment has to be undone
    // here.
    sessionSubject->DetachObserver(observer_.get(), VyKelPreferencesCommand::kPreferencesProtocol);
}

} // namespace preference_command_test
