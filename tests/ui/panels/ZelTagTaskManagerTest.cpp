// The tag task manager on a stand-in document with a real undo history: the reports it records,
// the warnings of a pass and what the pass undoes.

#include "ui/panels/ZelTagTaskManager.h"

#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/framework/CPMUnknown.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "session/ZelPrivileges.h"
#include "testing/model/FakeZelTagUtils.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/shell/orders/OrderHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// The box texts are compared whole. By the expectations below, the first belongs to
// ContentNodeUpdated, the second to ItemChanged and TaggedTextEdited, the third to DocumentChanged
// and the fourth to Event7.
constexpr const char* kTagWarning = "El elemento contiene etiquetas y no se puede eliminar. Elimine las etiquetas primero.";
constexpr const char* kAnchoredWarning = "You can not delete an anchored EI if you have not been checkout.";
constexpr const char* kAddWarning = "You do not have permission to add items.";
constexpr const char* kMasterWarning = "You can not override master page items on this page.";
// These two work in opposite directions: holding 1085 keeps a tag report from being recorded,
// while lacking 1123 keeps a document-changed report from being recorded. SetUp grants 1123 alone,
// so both kinds are recorded.
constexpr int kTaggedContentPrivilege = 1085;
constexpr int kAddItemsPrivilege = 1123;

/** Grants the general privileges of the set; read through the facade, which keeps the first fake. */
std::set<int> gTagTaskPrivileges;

// Answers from the set at namespace scope rather than from a member, so a test changes the
// privileges by assigning the set, whichever fake object the facade still asks.
class TagTaskPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit TagTaskPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        return gTagTaskPrivileges.count(privilegeId) != 0 && configUnitId == 0 && scopeId == 0;
    }
};

// The tests drive the manager as the tag utilities would: Edit adds undo steps, reports record
// entries at the current depth, and RunTasks shows boxes, which Warnings() reads, and undoes
// steps, which Text() shows. The manager in manager_ is separate from the one Install() creates.
class ZelTagTaskManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The set outlives the fixture, so it is filled anew here; otherwise a test that cleared
        // it would change the next one.
        gTagTaskPrivileges = {kAddItemsPrivilege};
        ASSERT_NE(InstallWorkspaceFake<TagTaskPrivileges>(), nullptr);
        tags_ = InstallWorkspaceFake<FakeZelTagUtils>();
        ASSERT_NE(tags_, nullptr);
        InstallTestBlobs();
        ASSERT_NE(InstallWorkspaceFake<FakeModelUtils>(), nullptr);
    }

    void TearDown() override
    {
        ZelTagTaskManager::Uninstall();
        manager_.reset();
        CloseDocument();
        builder_.reset();
        // The privileges' facade holds the workspace until told: let the host release it.
        ZelPrivileges::GetInstance().Detach();
    }

    /** Opens the front document: a system document (id 812) unless systemId is 0, with a story. */
    void OpenDocument(int systemId = 812, bool readOnly = false)
    {
        // The document is closed while the builder that holds its database still exists. The
        // explicit reset then destroys the old builder before the next one is built.
        CloseDocument();
        builder_.reset();
        builder_ = std::make_unique<hs::DocBuilder>();
        hs::TextBuilder text(*builder_);
        story_ = text.AddStory();
        document_ = KelDocument(builder_->GetDocument());
        document_.SetDocumentId(systemId);
        document_.SetDocType(1);
        document_.SetReadOnly(readOnly);
        // Tag reports with object type 6 depend on these types: EI 30 is recorded, EI 31 is not,
        // and an id not set here counts as type 0.
        document_.SetEiType(30, 101);
        document_.SetEiType(31, 100);
        base_ = Depth();
    }

    void CloseDocument()
    {
        if (document_.IsValid())
            document_.Close();
        document_ = KelDocument();
    }

    /** One undo step: appends the letter to the story. */
    void Edit(const std::wstring& letter)
    {
        const hs::UIDRef story(builder_->GetDataBase(), story_);
        const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
        const hs::InterfacePtr<hs::ITextModelCmds> commands(story, hs::IID_ITEXTMODELCMDS);
        // The story ends with one closing character, so the letter goes in before it. With "ab" in
        // the story TotalLength() is 3, the insert position is 2 and the letter c gives "abc".
        const hs::InterfacePtr<hs::ICommand> insert(
            commands->InsertCmd(model->TotalLength() - 1, std::make_shared<hs::WideString>(letter)));
        ASSERT_EQ(hs::CmdUtils::ProcessCommand(insert), hs::kSuccess);
    }

    std::string Text() const
    {
        const hs::InterfacePtr<hs::ITextModel> model(hs::UIDRef(builder_->GetDataBase(), story_), hs::IID_ITEXTMODEL);
        return model->GetText(0, model->TotalLength() - 1).GetUTF8String();
    }

    int Depth() const { return GetUndoStepCount(builder_->GetDataBase()); }

    /** Creates the manager when none exists; the listener the tag utilities would call. */
    IZelTagUtils::Listener& Reports()
    {
        // Made on first use, so manager_.reset() followed by Reports() gives a manager with empty
        // lists. Call this before using manager_ directly.
        if (!manager_)
            manager_ = std::make_unique<ZelTagTaskManager>();
        return *manager_;
    }

    /** The messages of the boxes shown since the last call; each a "Zel" warning. */
    std::vector<std::string> Warnings()
    {
        std::vector<std::string> texts;
        const std::vector<ScriptedRequest>& requests = modal_.Requests();
        // seen_ lives in the fixture, so each call goes on where the last one stopped: after two
        // boxes it is 2, and the next call reads from index 2.
        for (; seen_ < requests.size(); ++seen_) {
            const ScriptedRequest& request = requests[seen_];
            EXPECT_EQ(request.title, "Zel");
            EXPECT_EQ(request.iconKind, 2);
            texts.push_back(request.message.toStdString());
        }
        return texts;
    }

    hs::TestHost host_;
    FakeZelTagUtils* tags_ = nullptr;
    ScriptedModalService modal_;
    std::size_t seen_ = 0;
    std::unique_ptr<hs::DocBuilder> builder_;
    hs::UID story_ = hs::kInvalidUID;
    KelDocument document_;
    int base_ = 0;
    std::unique_ptr<ZelTagTaskManager> manager_;
};

// The edge cases of the reports: each row edits "abc" with reports between the steps, runs one
// pass (two when asked) and checks the warnings and the text the undo leaves.
struct TagTaskRow
{
    const char* name;
    std::function<void(IZelTagUtils::Listener& reports, const std::function<void(const wchar_t*)>& edit)> script;
    std::vector<std::string> firstPass;
    std::string textAfterFirst;
    std::vector<std::string> secondPass;
    std::string textAfterSecond;
};

TEST_F(ZelTagTaskManagerTest, ReportsRecordedAndUndoneOnTheNextPassAsTheRulesSay)
{
    // In the comments on the rows, depth n means n steps above the freshly opened document:
    // undoing to depth 1 leaves "a", to depth 2 "ab".
    const TagTaskRow rows[] = {
        {"two tag reports keep one entry with the second depth",
         [](IZelTagUtils::Listener& r, const auto& edit) {
             // Reports come at depths 1 and 2, then a third edit. The undo goes from 3 back to 2;
             // had the first depth been kept, "a" would remain.
             edit(L"a");
             r.ContentNodeUpdated(5, 7, 1);
             edit(L"b");
             r.ContentNodeUpdated(5, 7, 2);
             edit(L"c");
         },
         {kTagWarning}, "ab", {}, "ab"},
        {"two document-changed reports keep the first depth",
         [](IZelTagUtils::Listener& r, const auto& edit) {
             // The same steps under the opposite rule: the entry stays at depth 1, so c and b are
             // both undone.
             edit(L"a");
             r.DocumentChanged();
             edit(L"b");
             r.DocumentChanged();
             edit(L"c");
         },
         {kAddWarning}, "a", {}, "a"},
        {"items changed after document changed cancels the add",
         [](IZelTagUtils::Listener& r, const auto& edit) {
             edit(L"a");
             r.DocumentChanged();
             edit(L"b");
             r.ItemsChanged();
         },
         {}, "ab", {}, "ab"},
        {"tagged text edited alone warns, undoes nothing and holds the adds back one pass",
         [](IZelTagUtils::Listener& r, const auto& edit) {
             // The first pass leaves both letters. The add entry from depth 1 is still there for
             // the second pass, which warns and undoes b.
             edit(L"a");
             r.DocumentChanged();
             edit(L"b");
             r.TaggedTextEdited();
         },
         {kAnchoredWarning}, "ab", {kAddWarning}, "a"},
        {"an equal depth still undoes one step",
         [](IZelTagUtils::Listener& r, const auto& edit) {
             // The report comes at depth 2 and no edit follows, so there is no difference to undo,
             // yet b goes all the same.
             edit(L"a");
             edit(L"b");
             r.ContentNodeUpdated(5, 7, 1);
         },
         {kTagWarning}, "a", {}, "a"},
        {"item changed replaces the anchored entry and undoes to the latest depth",
         [](IZelTagUtils::Listener& r, const auto& edit) {
             edit(L"a");
             r.ItemChanged();
             edit(L"b");
             r.ItemChanged();
             edit(L"c");
         },
         {kAnchoredWarning}, "ab", {}, "ab"},
        {"one warning per list, in list order",
         [](IZelTagUtils::Listener& r, const auto& edit) {
             // The master reports come first, at depth 1, and the tag report at depth 2, yet the
             // tag box is shown first. Two Event7 calls give one box, and the text ends at the
             // lower depth.
             edit(L"a");
             r.Event7();
             r.Event7();
             edit(L"b");
             r.ContentNodeUpdated(6, 30, 4);
             r.ContentNodeUpdated(6, 31, 4); // EI type 100: not recorded
             edit(L"c");
         },
         {kTagWarning, kMasterWarning}, "a", {}, "a"},
    };
    for (const TagTaskRow& row : rows) {
        SCOPED_TRACE(row.name);
        Warnings();
        // The old manager goes before its document is closed, so no entry of the previous row
        // reaches this one.
        manager_.reset();
        CloseDocument();
        OpenDocument();
        row.script(Reports(), [this](const wchar_t* letter) { Edit(letter); });
        // One button answer is queued ahead for each box the row expects over both passes; the
        // held-back row queues two.
        for (std::size_t i = 0; i < row.firstPass.size() + row.secondPass.size(); ++i)
            modal_.Answer(1);
        manager_->RunTasks();
        EXPECT_EQ(Warnings(), row.firstPass);
        EXPECT_EQ(Text(), row.textAfterFirst);
        // A second pass shows that the entries were used up: one left behind would warn again or
        // undo another step.
        manager_->RunTasks();
        EXPECT_EQ(Warnings(), row.secondPass);
        EXPECT_EQ(Text(), row.textAfterSecond);
        EXPECT_TRUE(manager_->GetTagReverts().empty());
        EXPECT_TRUE(manager_->GetAddReverts().empty());
        EXPECT_TRUE(manager_->GetAnchoredReverts().empty());
        EXPECT_TRUE(manager_->GetMasterReverts().empty());
        EXPECT_FALSE(manager_->IsAnchored());
    }
}

TEST_F(ZelTagTaskManagerTest, TagReportsFollowTheEiTypeAndThePrivilege)
{
    // Object type 6 is judged by the EI's type, while type 5 is recorded even with the unknown id
    // 99. The privilege overrides both, so 30 and 99 appear with and without it.
    const struct {
        hs::int32 objectType;
        hs::int32 objectId;
        bool privileged;
        bool recorded;
    } rows[] = {
        {6, 30, false, true},   // EI of type 101
        {6, 31, false, false},  // EI of type 100
        {6, 99, false, false},  // EI the document does not know: type 0
        {6, 30, true, false},
        {5, 99, false, true},   // any other content
        {5, 99, true, false},
    };
    OpenDocument();
    Edit(L"a");
    for (const auto& row : rows) {
        gTagTaskPrivileges = row.privileged ? std::set<int>{kTaggedContentPrivilege} : std::set<int>{};
        // A new manager for each row, so a list size of 0 or 1 speaks of that row's single report.
        ZelTagTaskManager manager;
        manager.ContentNodeUpdated(row.objectType, row.objectId, 3);
        ASSERT_EQ(manager.GetTagReverts().size(), row.recorded ? 1u : 0u)
            << row.objectType << "/" << row.objectId << (row.privileged ? " privileged" : "");
        if (row.recorded) {
            EXPECT_EQ(manager.GetTagReverts()[0].document, builder_->GetDocument());
            EXPECT_EQ(manager.GetTagReverts()[0].depth, Depth());
        }
    }
}

TEST_F(ZelTagTaskManagerTest, ReadOnlyAndOutsideDocumentsGiveOnlyTagEntries)
{
    // A read-only system document still takes the anchored entry but no add or master entry;
    // system id 0 takes none of the three. The last row shows that a writable system document
    // takes them all.
    const struct {
        int systemId;
        bool readOnly;
        std::size_t adds;
        std::size_t masters;
        std::size_t anchored;
    } rows[] = {{812, true, 0, 0, 1}, {0, false, 0, 0, 0}, {812, false, 1, 1, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.systemId) + (row.readOnly ? " read-only" : ""));
        manager_.reset();
        CloseDocument();
        OpenDocument(row.systemId, row.readOnly);
        Edit(L"a");
        Reports().DocumentChanged();
        Reports().Event7();
        Reports().ItemChanged();
        Reports().ContentNodeUpdated(5, 9, 1);
        EXPECT_EQ(manager_->GetAddReverts().size(), row.adds);
        EXPECT_EQ(manager_->GetMasterReverts().size(), row.masters);
        EXPECT_EQ(manager_->GetAnchoredReverts().size(), row.anchored);
        EXPECT_EQ(manager_->GetTagReverts().size(), 1u) << "a tag entry regardless";
    }

    // The open document is the last row's, writable and with id 812, which has just taken an add
    // entry. The missing entry is therefore due to the privilege alone.
    gTagTaskPrivileges.clear();
    manager_.reset();
    Reports().DocumentChanged();
    EXPECT_TRUE(manager_->GetAddReverts().empty()) << "without privilege 1123 nothing is added";
}

TEST_F(ZelTagTaskManagerTest, NoFrontDocumentAndAClosedDocumentUndoNothing)
{
    // No document has been opened, so builder_ is null and Text() and Depth() cannot be used; the
    // journal tells whether anything was undone.
    Reports().ContentNodeUpdated(5, 9, 1);
    ASSERT_EQ(manager_->GetTagReverts().size(), 1u);
    EXPECT_EQ(manager_->GetTagReverts()[0].document, hs::UIDRef()) << "no front document: a null reference";
    for (int i = 0; i < 3; ++i)
        modal_.Answer(1);
    manager_->RunTasks();
    EXPECT_EQ(Warnings(), std::vector<std::string>{kTagWarning});
    EXPECT_EQ(host_.GetJournal().Count("undo"), 0u);

    OpenDocument();
    Edit(L"a");
    Reports().ContentNodeUpdated(5, 9, 1);
    Reports().Event7();
    // The document goes between report and pass, so the entries outlive it: both boxes still
    // appear and the tag list is emptied, but no step is undone.
    CloseDocument();
    manager_->RunTasks();
    EXPECT_EQ(Warnings(), (std::vector<std::string>{kTagWarning, kMasterWarning}));
    EXPECT_EQ(host_.GetJournal().Count("undo"), 0u) << "the closed document's history is gone";
    EXPECT_TRUE(manager_->GetTagReverts().empty());
}

TEST_F(ZelTagTaskManagerTest, InstalledManagerListensAndAnswersTheIdleTasksHook)
{
    OrderHooks::RunTagTasks();
    EXPECT_EQ(ZelTagTaskManager::GetInstance(), nullptr);

    ZelTagTaskManager::Install();
    ZelTagTaskManager* manager = ZelTagTaskManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    ZelTagTaskManager::Install();
    EXPECT_EQ(ZelTagTaskManager::GetInstance(), manager) << "one instance";
    // Two Install() calls but a single AddListener: the second call does not register the manager
    // again.
    ASSERT_EQ(tags_->Names(), std::vector<std::string>{"AddListener"});
    const std::string listener = tags_->Calls()[0].arguments[0];

    OpenDocument();
    Edit(L"a");
    Edit(L"b");
    manager->ContentNodeUpdated(5, 9, 1);
    Edit(L"c");
    modal_.Answer(1);
    OrderHooks::RunTagTasks();
    EXPECT_EQ(Warnings(), std::vector<std::string>{kTagWarning});
    EXPECT_EQ(Text(), "ab");

    // Uninstall has to take back the instance, the hook and the listener; a hook left set would
    // call into a manager that is gone. TearDown calls it again, so a repeat must work too.
    ZelTagTaskManager::Uninstall();
    EXPECT_EQ(ZelTagTaskManager::GetInstance(), nullptr);
    EXPECT_TRUE(OrderHooks::RunTagTasks.Empty());
    ASSERT_FALSE(tags_->Calls().empty());
    EXPECT_EQ(tags_->Calls().back().name, "RemoveListener");
    EXPECT_EQ(tags_->Calls().back().arguments[0], listener) << "the same listener";
}

} // namespace
