// The spreads' annotation layers in the host's steps: what a step changes in all users' notes is
// given back, field by field, by its undo, its redo and its refusal; so is a merge of a newer
// version, whether undone or refused by the host.

#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "ModelDocumentFixture.h"
#include "commonZi/Annotations/AnnotationsText.h"
#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "commonZi/KelDocument.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZelMergeDoc.h"
#include "commonZi/ZiPage.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ErrorUtils.h"
#include "host/journal/Faults.h"
#include "host/layout/LayoutIDs.h"
#include "host/testing/RunInsideCommand.h"
#include "session/ZelLoginData.h"
#include "session/detail/SessionWorkspace.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace annot_undo_test
{

using annot_test::AnnotationsText;

constexpr hs::int32 kUser = 5;
// An ordinary command that itself changes nothing: the notes change inside it.
constexpr hs::ClassID kStepCommand{0x212};

// A note by the author with the text, its times and colours set, at (x, 20).
std::unique_ptr<VyAnnotTextShape> Note(hs::int32 author, double x, const std::wstring& text)
{
    auto note = std::make_unique<VyAnnotTextShape>(x, 20, 80, 40);
    note->SetAuthor(author, L"user " + std::to_wstring(author), L"");
    note->SetText(text);
    note->SetCreated(1700000000 + author);
    note->SetModified(1700000100 + author);
    note->SetBackgroundColour(1, 1, 0.5, 1);
    return note;
}

std::unique_ptr<VyAnnotBezier> Stroke(hs::int32 author)
{
    auto stroke = std::make_unique<VyAnnotBezier>(5, 5);
    stroke->SetAuthor(author, L"user " + std::to_wstring(author), L"");
    for (int i = 1; i <= 4; ++i)
        stroke->AddPoint(5 + 10 * i, 5 + (i % 2) * 8);
    stroke->SetLineWidth(2);
    return stroke;
}

// The user is kUser. The document's first spread holds the user's note, an ownerless note, notes
// of users 7 and 8, a stroke of user 8 and a deleted note of user 7; the second spread a note of
// user 7.
class AnnotationStepTest : public ModelDocumentFixture
{
protected:
    void SetUp() override
    {
        ModelDocumentFixture::SetUp();
        login_ = hs::InterfacePtr<IZelLoginData>(QuerySessionWorkspaceInterface<IZelLoginData>());
        ASSERT_TRUE(login_);
        ZelLoginData::GetInstance().Attach();
        login_->SetUserId(kUser);
        Builder().AddSpread(1);
        VyAnnotLayer& first = Layer(0);
        first.AddShape(Note(kUser, 10, L"mine"));
        first.AddShape(Note(0, 100, L"nobody's"));
        first.AddShape(Note(7, 200, L"seven's"));
        first.AddShape(Note(8, 300, L"eight's"));
        first.AddShape(Stroke(8));
        auto deleted = Note(7, 400, L"deleted");
        VyAnnotShape* gone = deleted.get();
        first.AddShape(std::move(deleted));
        first.SelectShape(gone);
        first.DeleteSelected();
        Layer(1).AddShape(Note(7, 10, L"on the second spread"));
        Builder().MarkSaved();
    }

    void TearDown() override
    {
        ZelLoginData::GetInstance().Detach();
        ModelDocumentFixture::TearDown();
    }

public:
    VyAnnotLayer& Layer(std::size_t spread)
    {
        const hs::InterfacePtr<IVyAnnotDataPersist> data(Ref(Builder().GetSpreads().at(spread)),
                                                         IVyAnnotDataPersist::kDefaultIID);
        return *data->GetAnnotLayer();
    }
    VyAnnotShape* Shape(std::size_t spread, std::size_t index)
    {
        std::vector<VyAnnotShape*> shapes;
        Layer(spread).GetShapes(shapes);
        return shapes.at(index);
    }
    std::string Annotations() { return AnnotationsText(Builder().GetDocument()); }
    hs::CommandProcessor& Commands() { return Host()->GetCommands(); }

protected:
    hs::InterfacePtr<IZelLoginData> login_;
};

// A change made to the notes in one host step.
struct StepRow {
    const char* name;
    std::function<void(AnnotationStepTest&)> change;
};

void PrintTo(const StepRow& row, std::ostream* out)
{
    *out << row.name;
}

class AnnotationStepUndoTest : public AnnotationStepTest, public ::testing::WithParamInterface<StepRow>
{
};

// Undo gives back the state before the step and redo the state after it; the same step refused by
// the host (an error set inside it) leaves the state before it.
TEST_P(AnnotationStepUndoTest, UndoRedoAndRefusalGiveBackEveryUsersNotes)
{
    const std::string before = Annotations();
    ASSERT_EQ(hs::RunInsideCommand(kStepCommand, hs::UIDList(Builder().GetDocument()), [this] { GetParam().change(*this); }),
              hs::kSuccess);
    const std::string after = Annotations();
    ASSERT_NE(after, before) << "the step changes the notes";

    ASSERT_TRUE(Commands().Undo(DataBase()));
    EXPECT_EQ(Annotations(), before) << "undone";
    ASSERT_TRUE(Commands().Redo(DataBase()));
    EXPECT_EQ(Annotations(), after) << "redone";
    ASSERT_TRUE(Commands().Undo(DataBase()));
    EXPECT_EQ(Annotations(), before) << "undone again";

    const hs::ErrorCode refused = hs::RunInsideCommand(kStepCommand, hs::UIDList(Builder().GetDocument()), [this] {
        GetParam().change(*this);
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kFailure);
    });
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    EXPECT_NE(refused, hs::kSuccess);
    EXPECT_EQ(Annotations(), before) << "refused";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AnnotationStepUndoTest,
    ::testing::Values(
        StepRow{"AddANote", [](AnnotationStepTest& t) { t.Layer(0).AddShape(Note(kUser, 500, L"new")); }},
        StepRow{"TypeInANote",
                [](AnnotationStepTest& t) {
                    auto* note = static_cast<VyAnnotTextShape*>(t.Shape(0, 0));
                    note->SetText(L"mine, typed");
                    note->Touch();
                }},
        StepRow{"MoveAndWidenAStroke",
                [](AnnotationStepTest& t) {
                    t.Shape(0, 4)->MoveBy(30, 40);
                    t.Shape(0, 4)->SetLineWidth(6);
                }},
        StepRow{"DeleteTheSelection",
                [](AnnotationStepTest& t) {
                    t.Layer(0).SelectShape(t.Shape(0, 2));
                    t.Layer(0).DeleteSelected();
                }},
        StepRow{"DeleteOtherUsersNotes", [](AnnotationStepTest& t) { t.Layer(0).DeleteShapesOfOthers(kUser); }},
        StepRow{"ClearTheLayer", [](AnnotationStepTest& t) { t.Layer(0).Clear(); }},
        StepRow{"TakeANoteOutAndBackOnTop",
                [](AnnotationStepTest& t) {
                    std::unique_ptr<VyAnnotShape> taken = t.Layer(0).RemoveShape(t.Shape(0, 0));
                    taken->SetPosition(50, 60);
                    t.Layer(0).AddShape(std::move(taken));
                }}),
    [](const ::testing::TestParamInfo<StepRow>& info) { return std::string(info.param.name); });

// A newer version of the document: users 7 and 9 changed their notes, and the user's own note
// there is older than the open one. Both documents have one frame of EI 21 on page 101, the newer
// one moved.
class AnnotationMergeUndoTest : public AnnotationStepTest
{
protected:
    void SetUp() override
    {
        AnnotationStepTest::SetUp();
        newer_ = std::make_unique<hs::DocBuilder>();
        newer_->AddSpread(1);
        open_ = KelDocument(Builder().GetDocument());
        newerDocument_ = KelDocument(newer_->GetDocument());
        for (hs::DocBuilder* builder : {&Builder(), newer_.get()}) {
            VyZiPageData(ZiPage(hs::UIDRef(builder->GetDataBase(), builder->GetPages().front()))).SetPageId(101);
        }
        open_.SetDocumentId(7);
        newerDocument_.SetDocumentId(7);
        open_.SetVersion(4);
        newerDocument_.SetVersion(5);
        AddFrame(*open_.GetUIDRef().GetDataBase(), Builder(), 10);
        AddFrame(*newerDocument_.GetUIDRef().GetDataBase(), *newer_, 300);
        const hs::InterfacePtr<IVyAnnotDataPersist> data(
            hs::UIDRef(newer_->GetDataBase(), newer_->GetSpreads().front()), IVyAnnotDataPersist::kDefaultIID);
        const auto spread = static_cast<std::int32_t>(Builder().GetSpreads().front());
        std::vector<std::unique_ptr<VyAnnotTextShape>> notes;
        notes.push_back(Note(7, 210, L"seven's, revised"));
        notes.push_back(Note(9, 600, L"nine's"));
        notes.push_back(Note(kUser, 10, L"mine, old"));
        for (std::unique_ptr<VyAnnotTextShape>& note : notes) {
            note->SetSpreadUID(spread);
            data->GetAnnotLayer()->AddShape(std::move(note));
        }
        Builder().MarkSaved();
    }

    static void AddFrame(hs::IDataBase& db, hs::DocBuilder& builder, double x)
    {
        KelPageItem frame(hs::UIDRef(&db, builder.AddFrame(builder.GetSpreads().front(), {x, 100, x + 100, 150})));
        frame.SetEiId(21);
        frame.SetBoxId(1);
    }

    std::unique_ptr<hs::DocBuilder> newer_;
    KelDocument open_;
    KelDocument newerDocument_;
};

TEST_F(AnnotationMergeUndoTest, AnUndoneMergeGivesBackEveryUsersNotes)
{
    const std::string before = Annotations();
    ASSERT_TRUE(ZelMergeDoc().MergeDocuments(newerDocument_, open_));
    const std::string merged = Annotations();
    EXPECT_NE(merged.find("seven's, revised"), std::string::npos) << merged;
    EXPECT_NE(merged.find("nine's"), std::string::npos) << merged;
    EXPECT_EQ(merged.find("eight's"), std::string::npos) << merged;

    ASSERT_TRUE(Commands().Undo(DataBase()));
    EXPECT_EQ(Annotations(), before);
    ASSERT_TRUE(Commands().Redo(DataBase()));
    EXPECT_EQ(Annotations(), merged);
}

TEST_F(AnnotationMergeUndoTest, AMergeTheHostRefusesKeepsEveryUsersNotes)
{
    const std::string before = Annotations();
    Host()->GetFaults().FailCommandClass(hs::kDeleteCmdBoss);

    EXPECT_FALSE(ZelMergeDoc().MergeDocuments(newerDocument_, open_));

    EXPECT_EQ(open_.GetVersion(), 4);
    EXPECT_EQ(Annotations(), before);
}

}  // namespace annot_undo_test
