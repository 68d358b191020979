// Annotation layers: list operations and their owner notifications, drawing order, the stored form
// and damaged layer records.

#include "AnnotTestSupport.h"

#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "common/VyMemSerializer.h"
#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "commonZi/Annotations/VyDrawContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using annot_test::ByteBuilder;
using annot_test::Bytes;
using annot_test::RecordingOwner;

// A text note whose draw calls name it in the shared journal.
class JournalShape : public VyAnnotTextShape
{
public:
    // The empty author name and password leave the id as the only thing that tells these notes'
    // authors apart.
    JournalShape(std::string name, std::vector<std::string>* journal, double x = 0,
                 std::int32_t authorId = 0)
        : VyAnnotTextShape(x, 0, 10, 10), name_(std::move(name)), journal_(journal)
    {
        SetAuthor(authorId, L"", L"");
    }
    // The context is ignored, so journal checks need no back end and record only which shape was
    // asked and when.
    void Draw(VyDrawContext&) override { journal_->push_back("draw " + name_); }
    void DrawSelection(VyDrawContext&) override { journal_->push_back("frame " + name_); }

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

// Three 10 by 10 notes at x = 0, 20 and 40 with authors 0, 1 and 2, s0 lowest. The pointers in
// shapes_ only borrow: they stay valid across the move into layer_, but dangle once the layer
// destroys the shape.
class AnnotLayer : public testing::Test
{
protected:
    AnnotLayer()
    {
        for (int i = 0; i < 3; ++i) {
            auto shape = std::make_unique<JournalShape>("s" + std::to_string(i), &journal_, i * 20.0,
                                                        i);
            shapes_[i] = shape.get();
            layer_.AddShape(std::move(shape));
        }
        // Adding the three notes has already notified the owner, so the count starts again from 0
        // and each test sees only what its own calls cause.
        owner_.dirtyCount = 0;
    }

    std::vector<VyAnnotShape*> Shapes() const
    {
        std::vector<VyAnnotShape*> shapes;
        layer_.GetShapes(shapes);
        return shapes;
    }

    std::vector<VyAnnotShape*> Deleted() const
    {
        std::vector<VyAnnotShape*> shapes;
        layer_.GetDeletedShapes(shapes);
        return shapes;
    }

    // Members are destroyed in reverse order, so journal_ and owner_ stand before layer_: the
    // layer and its shapes hold pointers to both and must go first.
    std::vector<std::string> journal_;
    RecordingOwner owner_;
    VyAnnotLayer layer_{&owner_};
    VyAnnotShape* shapes_[3] = {};
};

TEST_F(AnnotLayer, AddShapeOwnsPutsOnTopAndMarksDirty)
{
    EXPECT_EQ(Shapes(), (std::vector<VyAnnotShape*>{shapes_[0], shapes_[1], shapes_[2]}));
    EXPECT_EQ(shapes_[2]->GetOwner(), &layer_);
    auto stroke = std::make_unique<VyAnnotBezier>(0, 0);
    VyAnnotShape* added = stroke.get();
    layer_.AddShape(std::move(stroke));
    EXPECT_EQ(Shapes().back(), added);
    EXPECT_EQ(owner_.dirtyCount, 1);
    added->SetColour(1, 0, 0, 1);
    EXPECT_EQ(owner_.dirtyCount, 2) << "a shape's change marks the layer dirty";
    // Selection is not part of the stored form, so it must not ask for the layer to be saved
    // again.
    added->SetSelected(true);
    EXPECT_EQ(owner_.dirtyCount, 2);
}

TEST_F(AnnotLayer, SelectingNeitherDuplicatesNorMarksDirty)
{
    layer_.SelectShape(shapes_[1]);
    layer_.SelectShape(shapes_[1]);
    layer_.SelectShape(shapes_[0]);
    // The repeated call adds no second entry, and the list keeps the order of selection, not of
    // stacking: s1 comes before s0.
    EXPECT_EQ(layer_.GetSelectedShapes(), (std::vector<VyAnnotShape*>{shapes_[1], shapes_[0]}));
    EXPECT_TRUE(shapes_[1]->IsSelected());
    layer_.Deselect(shapes_[1]);
    EXPECT_FALSE(shapes_[1]->IsSelected());
    EXPECT_EQ(layer_.GetSelectedShapes(), (std::vector<VyAnnotShape*>{shapes_[0]}));
    layer_.DeselectAll();
    EXPECT_FALSE(shapes_[0]->IsSelected());
    EXPECT_TRUE(layer_.GetSelectedShapes().empty());
    EXPECT_EQ(owner_.dirtyCount, 0);
}

TEST_F(AnnotLayer, RemoveShapeHandsTheShapeBack)
{
    layer_.SelectShape(shapes_[1]);
    // Ownership passes to the caller, so the layer has to drop its owner pointer in the shape and
    // its entry in the selection, or both would outlive the tie between them.
    std::unique_ptr<VyAnnotShape> removed = layer_.RemoveShape(shapes_[1]);
    ASSERT_EQ(removed.get(), shapes_[1]);
    EXPECT_EQ(removed->GetOwner(), nullptr);
    EXPECT_FALSE(removed->IsSelected());
    EXPECT_TRUE(layer_.GetSelectedShapes().empty());
    EXPECT_EQ(Shapes(), (std::vector<VyAnnotShape*>{shapes_[0], shapes_[2]}));
    EXPECT_EQ(owner_.dirtyCount, 1);

    // This note lives on the stack and was not added to the layer. Removal must return null, since
    // a unique_ptr to it would delete memory that was not allocated.
    VyAnnotTextShape stranger(0, 0, 1, 1);
    stranger.SetSelected(true);
    EXPECT_EQ(layer_.RemoveShape(&stranger), nullptr);
    EXPECT_FALSE(stranger.IsSelected()) << "only deselected";
    EXPECT_EQ(owner_.dirtyCount, 1);
}

TEST_F(AnnotLayer, DeleteSelectedKeepsTheShapesInTheDeletedList)
{
    layer_.SelectShape(shapes_[2]);
    layer_.SelectShape(shapes_[0]);
    layer_.DeleteSelected();
    // Two shapes go in one call, but the owner is told once.
    EXPECT_EQ(owner_.dirtyCount, 1);
    EXPECT_EQ(Shapes(), (std::vector<VyAnnotShape*>{shapes_[1]}));
    // The deleted list follows the order of selection, s2 before s0, although s0 lies below s2 in
    // the stack. The shapes stay alive there, which is why shapes_[0] can still be asked on the
    // next line.
    EXPECT_EQ(Deleted(), (std::vector<VyAnnotShape*>{shapes_[2], shapes_[0]}));
    EXPECT_FALSE(shapes_[0]->IsSelected());
    EXPECT_TRUE(layer_.GetSelectedShapes().empty());

    // Clear empties the deleted list as well, so shapes_ must not be dereferenced from here on;
    // the checks look at the lists only.
    layer_.Clear();
    EXPECT_EQ(owner_.dirtyCount, 2);
    EXPECT_TRUE(Shapes().empty());
    EXPECT_TRUE(Deleted().empty());
}

TEST_F(AnnotLayer, DeleteShapesOfOthersKeepsOwnAndAnonymousShapes)
{
    // Authors 0, 1 and 2; the user is 1.
    layer_.SelectShape(shapes_[2]);
    // Author 0 counts as anonymous and stays, 1 is the user's own, and 2 goes. That shape is
    // selected beforehand to show that the selection keeps no pointer to a shape that has left the
    // layer.
    layer_.DeleteShapesOfOthers(1);
    EXPECT_EQ(Shapes(), (std::vector<VyAnnotShape*>{shapes_[0], shapes_[1]}));
    EXPECT_TRUE(layer_.GetSelectedShapes().empty());
    EXPECT_EQ(owner_.dirtyCount, 1);
}

TEST_F(AnnotLayer, HitTestAsksFromTheTopDown)
{
    // Notes of 10 x 10 at x = 0, 20, 40; one more on top covering the middle one, whose handle 2
    // is also hit.
    auto top = std::make_unique<VyAnnotTextShape>(15, -5, 40, 40);
    VyAnnotShape* topShape = top.get();
    layer_.AddShape(std::move(top));
    int handle = -1;
    // The middle note spans x 20 to 30, so its handle 2 sits at (25, 0), close enough to (26, 5)
    // to be hit. The top note spans 15 to 55 and has no handle near the point, so it answers with
    // 9, its body.
    EXPECT_EQ(layer_.HitTest(26, 5, handle), topShape);
    EXPECT_EQ(handle, 9);
    // On a note this small the handles overlap: (0, 0) is within reach of 1 at (0, 0), 2 at (5, 0)
    // and 4 at (0, 5), and the lowest number wins.
    EXPECT_EQ(layer_.HitTest(0, 0, handle), shapes_[0]);
    EXPECT_EQ(handle, 1);
    // A miss also resets the handle to 0, so the 1 of the previous call does not linger.
    EXPECT_EQ(layer_.HitTest(500, 500, handle), nullptr);
    EXPECT_EQ(handle, 0);
}

TEST_F(AnnotLayer, DrawsEveryShapeThenTheSelectionFrames)
{
    layer_.SelectShape(shapes_[1]);
    VyDrawContext context;
    // The frame of s1 comes after the drawing of s2, which lies above it, so a selected shape's
    // frame is not covered by its neighbours.
    layer_.Draw(context);
    EXPECT_EQ(journal_, (std::vector<std::string>{"draw s0", "draw s1", "draw s2", "frame s1"}));
}

// The stored form of a layer.

Bytes GoldenTextRecord()
{
    // Only position, size, author name and text are set by the round trip test. The rest are the
    // values of a new note: times 0, line width 0, opaque white background, font size 12 and
    // opaque black text.
    return ByteBuilder()
        .I32(1).U32(2).I32(0).I32(0).I32(0).I32(0).WStr(L"A").I64(0).I64(0)
        .F64(1).F64(2).F64(0).F64(0).F64(0).F64(1).F64(0).WStr(L"")
        .U32(1).F64(30).F64(20).F64(1).F64(1).F64(1).F64(1).F64(12).WStr(L"note").F64(0).F64(0).F64(0).F64(1)
        .Get();
}

// The start (3, 4) appears twice, as the shape's position and as the first of the two stored
// points.
Bytes GoldenStrokeRecord()
{
    return ByteBuilder()
        .I32(2).U32(2).I32(0).I32(0).I32(0).I32(0).WStr(L"").I64(0).I64(0)
        .F64(3).F64(4).F64(0).F64(0).F64(0).F64(1).F64(0).WStr(L"")
        .U32(1).U32(2).F64(3).F64(4).F64(5).F64(6)
        .Get();
}

// The shape count stands at byte 4 and the first record at byte 8. A deleted shape has one more
// integer in front of its record, equal to the kind that the record itself starts with: here 2,
// then the stroke's own 2.
Bytes GoldenLayer()
{
    return ByteBuilder()
        .I32(1).I32(1).Append(GoldenTextRecord())
        .I32(1).I32(2).Append(GoldenStrokeRecord())
        .Get();
}

// The serializer starts without a buffer and grows its own, so the bytes are copied out before it
// is destroyed. EXPECT is used because ASSERT can only return from a void function.
Bytes Written(const VyAnnotLayer& layer)
{
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    EXPECT_TRUE(layer.Write(out));
    return Bytes(out.GetData(), out.GetData() + out.GetSize());
}

bool ReadLayer(const Bytes& bytes, VyAnnotLayer& layer)
{
    VyMemSerializer in(bytes.data(), bytes.size(), VySerializer::kModeRead);
    return layer.Read(in);
}

std::size_t CountOf(const VyAnnotLayer& layer, bool deleted)
{
    std::vector<VyAnnotShape*> shapes;
    deleted ? layer.GetDeletedShapes(shapes) : layer.GetShapes(shapes);
    return shapes.size();
}

TEST(VyAnnotLayerStoredForm, EmptyLayerIsTwelveBytes)
{
    VyAnnotLayer layer(nullptr);
    EXPECT_EQ(Written(layer), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(VyAnnotLayerStoredForm, ShapeAndDeletedShapeRoundTripUnselected)
{
    RecordingOwner owner;
    VyAnnotLayer layer(&owner);
    auto text = std::make_unique<VyAnnotTextShape>(1, 2, 30, 20);
    text->SetAuthor(0, L"A", L"");
    text->SetText(L"note");
    auto stroke = std::make_unique<VyAnnotBezier>(3, 4);
    stroke->AddPoint(5, 6);
    VyAnnotShape* strokeShape = stroke.get();
    VyAnnotShape* textShape = text.get();
    layer.AddShape(std::move(text));
    layer.AddShape(std::move(stroke));
    layer.SelectShape(strokeShape);
    layer.DeleteSelected();
    // The text note is selected while the layer is written, yet the bytes match the golden ones
    // and the note comes back unselected.
    layer.SelectShape(textShape);
    EXPECT_EQ(Written(layer), GoldenLayer());

    VyAnnotLayer read(&owner);
    ASSERT_TRUE(ReadLayer(GoldenLayer(), read));
    std::vector<VyAnnotShape*> shapes, deleted;
    read.GetShapes(shapes);
    read.GetDeletedShapes(deleted);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(shapes[0]->GetKind(), VyAnnotShape::kTextKind);
    EXPECT_FALSE(shapes[0]->IsSelected());
    EXPECT_EQ(shapes[0]->GetOwner(), &read);
    EXPECT_TRUE(read.GetSelectedShapes().empty());
    EXPECT_EQ(deleted[0]->GetKind(), VyAnnotShape::kBezierKind);
    EXPECT_EQ(static_cast<VyAnnotBezier*>(deleted[0])->GetPoints().size(), 2u);
    // Writing the layer that was read gives the same bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(Written(read), GoldenLayer());
}

struct DamageRow
{
    const char* name;
    std::function<Bytes()> bytes;
    // The numbers of live and deleted shapes that must remain after the failed read.
    std::size_t shapes;
    std::size_t deleted;
};

// Silences the log while damaged layers are read: unknown kinds would log beside the test.
class QuietLog
{
public:
    // The logger is one instance shared by all tests, so the old level is kept and put back; the
    // test that expects a warning in the log depends on that.
    QuietLog() : level_(VyLogger::GetInstance().GetLevel()) { VyLogger::GetInstance().SetLevel(6); }
    ~QuietLog() { VyLogger::GetInstance().SetLevel(level_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    int level_;
};

class DamagedLayer : public testing::TestWithParam<DamageRow>
{
    QuietLog quiet_;
};

TEST_P(DamagedLayer, FailsAndKeepsTheShapesReadBefore)
{
    const DamageRow& row = GetParam();
    VyAnnotLayer layer(nullptr);
    // Failure does not roll back: shapes completed before the damage stay in the layer, while the
    // one being read is dropped.
    EXPECT_FALSE(ReadLayer(row.bytes(), layer));
    EXPECT_EQ(CountOf(layer, false), row.shapes);
    EXPECT_EQ(CountOf(layer, true), row.deleted);
}

// Overwrites four bytes of its own copy, in the byte order of the machine, which must be
// little-endian like the golden bytes. The caller must leave four bytes after the offset; memcpy
// allows any alignment.
Bytes WithInt(Bytes bytes, std::size_t at, std::int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

// Skips the leading integer, the shape count and the one text record. The deleted shape's record
// then starts 8 bytes further on, after the count and the extra kind.
const std::size_t kDeletedCountAt = 8 + GoldenTextRecord().size();

// A count of 2 keeps one shape, because the first record is sound and only the second attempt
// fails. The count 0x7FFFFFFF keeps none, so it is refused before the first record is read. Damage
// from the deleted count onwards leaves the one live shape in place.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedLayer,
    testing::Values(
        DamageRow{"NegativeShapeCount", [] { return WithInt(GoldenLayer(), 4, -1); }, 0, 0},
        DamageRow{"ShapeCountPastTheEnd", [] { return WithInt(GoldenLayer(), 4, 2); }, 1, 0},
        DamageRow{"HugeShapeCount", [] { return WithInt(GoldenLayer(), 4, 0x7FFFFFFF); }, 0, 0},
        DamageRow{"NegativeDeletedCount", [] { return WithInt(GoldenLayer(), kDeletedCountAt, -5); }, 1, 0},
        DamageRow{"DeletedCountPastTheEnd", [] { return WithInt(GoldenLayer(), kDeletedCountAt, 2); }, 1, 0},
        DamageRow{"ShapeKind3", [] { return WithInt(GoldenLayer(), 8, 3); }, 0, 0},
        DamageRow{"DeletedKind99", [] { return WithInt(GoldenLayer(), kDeletedCountAt + 8, 99); }, 1, 0},
        DamageRow{"CutInTheDeletedShape", [] { Bytes b = GoldenLayer(); b.resize(b.size() - 1); return b; }, 1, 0},
        DamageRow{"CutAfterTheShapes", [] { Bytes b = GoldenLayer(); b.resize(kDeletedCountAt); return b; }, 1, 0}),
    [](const testing::TestParamInfo<DamageRow>& info) { return std::string(info.param.name); });

TEST(VyAnnotLayerStoredForm, EveryCutLayerFails)
{
    const Bytes golden = GoldenLayer();
    // The full length is left out because it is the one that reads successfully.
    for (std::size_t length = 0; length < golden.size(); ++length) {
        VyAnnotLayer layer(nullptr);
        VyMemSerializer in(golden.data(), length, VySerializer::kModeRead);
        EXPECT_FALSE(layer.Read(in)) << length;
    }
}

std::string ReadLogs(const std::filesystem::path& folder)
{
    std::string all;
    // The directory is listed in no fixed order, which does not matter to callers that only count
    // matches.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        all += TestTemporaryHome::ReadFile(entry.path());
    return all;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(VyAnnotLayerStoredForm, UnknownKindLogsOneWarningNamingIt)
{
    TestTemporaryHome logs;
    VyLogger::GetInstance().SetFolder(logs.Path());
    VyLogger::GetInstance().SetName("annot");
    VyAnnotLayer layer(nullptr);
    // The 99 goes into the record's own kind, not into the extra integer before it, and that is
    // the value the message must name.
    EXPECT_FALSE(ReadLayer(WithInt(GoldenLayer(), kDeletedCountAt + 8, 99), layer));
    const std::string log = ReadLogs(logs.Path());
    EXPECT_EQ(Count(log, "[WARN]"), 1u) << log;
    EXPECT_EQ(Count(log, "unknown shape kind 99"), 1u) << log;
}

TEST(VyAnnotLayerStoredForm, MutatedLayersReadWithoutCrashing)
{
    const QuietLog quiet;
    const Bytes golden = GoldenLayer();
    // The fixed seed repeats the same damage on every run with the same standard library.
    std::mt19937 random(34);
    std::uniform_int_distribution<std::size_t> position(0, golden.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = golden;
        // One to four changes a round, for instance 4 in round 3. A random byte may equal the old
        // one, so a round can leave the layer intact.
        const int changes = 1 + round % 4;
        for (int i = 0; i < changes; ++i)
            bytes[position(random)] = static_cast<std::uint8_t>(byte(random));
        // Every fifth round is also cut. This has to follow the changes, because their positions
        // range over the full golden length and would fall past the end of a shortened buffer.
        if (round % 5 == 0)
            bytes.resize(position(random));
        VyAnnotLayer layer(nullptr);
        VyMemSerializer in(bytes.data(), bytes.size(), VySerializer::kModeRead);
        // Either result is accepted. A layer that does read is written again, so that odd values
        // which passed the reader also go through the writer.
        if (layer.Read(in)) {
            VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
            layer.Write(out);
        }
    }
}

} // namespace
