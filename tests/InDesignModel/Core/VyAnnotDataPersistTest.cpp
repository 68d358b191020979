// The spread's stored annotation layer: exact bytes, replacing on read, save and reopen without
// marking the document, and crafted prefixes and payloads.

#include "InDesignModel/Core/VyAnnotDataPersist.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "LargestAllocation.h"
#include "ModelDocumentFixture.h"
#include "common/VyMemSerializer.h"
#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "host/streams/IPMStream.h"
#include "host/streams/StreamUtil.h"

#include <cstring>
#include <vector>

namespace annot_persist_test
{

using Bytes = std::vector<hs::uchar>;

// Copies the integer's native bytes, and the expected form 01 00 00 00 in
// AnEmptySpreadStoresTwentyBytes is little-endian, so the tests rely on a little-endian machine.
Bytes I32(std::int32_t value)
{
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// A shape's own record, as its class writes it.
Bytes Record(const VyAnnotShape& shape)
{
    // The serializer starts with no buffer and size 0, so the record ends up in memory of its own.
    // The bytes are copied out before it goes out of scope.
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    EXPECT_TRUE(shape.Write(out));
    return Bytes(out.GetData(), out.GetData() + out.GetSize());
}

std::unique_ptr<VyAnnotTextShape> Note()
{
    auto text = std::make_unique<VyAnnotTextShape>(1, 2, 30, 20);
    text->SetText(L"note");
    return text;
}

std::unique_ptr<VyAnnotBezier> Stroke()
{
    auto stroke = std::make_unique<VyAnnotBezier>(3, 4);
    stroke->AddPoint(5, 6);
    return stroke;
}

// The stored form of a layer with the note and the deleted stroke, written by hand: prefix 1, N,
// then version 1, one shape, the note, one deleted entry of kind 2 and the stroke.
Bytes NoteAndDeletedStroke()
{
    // A live shape's record follows the count directly, while a deleted entry has its kind written
    // in front of its record.
    const Bytes layer = Concat({I32(1), I32(1), Record(*Note()), I32(1), I32(2), Record(*Stroke())});
    // N counts the layer's bytes without the 8 bytes of prefix and N itself.
    return Concat({I32(1), I32(static_cast<std::int32_t>(layer.size())), layer});
}

// Written() and Read() drive the same ReadWrite call, and the stream handed to it decides the
// direction. Tests fill the spread's layer, send bytes one way or the other, and compare either
// the bytes or the text from Counts().
class VyAnnotDataPersistTest : public ModelDocumentFixture
{
protected:
    void SetUp() override
    {
        ModelDocumentFixture::SetUp();
        spread_ = Ref(Builder().GetSpreads().at(0));
        // The document starts out unmodified, which the tests on IsModified() need as their
        // starting point.
        Builder().MarkSaved();
    }

    hs::InterfacePtr<IVyAnnotDataPersist> Persist() { return hs::InterfacePtr<IVyAnnotDataPersist>(spread_, IVyAnnotDataPersist::kDefaultIID); }
    // The layer is looked up again through spread_ at every call, so assigning a new spread_ after
    // a reopen is enough to reach the reopened document's layer.
    VyAnnotLayer& Layer() { return *Persist()->GetAnnotLayer(); }

    Bytes Written()
    {
        const hs::InterfacePtr<hs::IPMStream> stream(hs::StreamUtil::CreateMemoryStreamWrite());
        Persist()->ReadWrite(stream.get(), kVyAnnotDataPersistImpl);
        return hs::StreamUtil::GetWrittenBytes(stream.get());
    }
    void Read(const Bytes& bytes)
    {
        const hs::InterfacePtr<hs::IPMStream> stream(hs::StreamUtil::CreateMemoryStreamRead(bytes));
        Persist()->ReadWrite(stream.get(), kVyAnnotDataPersistImpl);
    }
    // "shapes/deleted", e.g. "1/1".
    std::string Counts()
    {
        std::vector<VyAnnotShape*> shapes, deleted;
        Layer().GetShapes(shapes);
        Layer().GetDeletedShapes(deleted);
        return std::to_string(shapes.size()) + "/" + std::to_string(deleted.size());
    }
    // The layer holding the note and, deleted, the stroke.
    void Fill()
    {
        // The raw pointer is taken before the move, because AddShape takes over the stroke and the
        // local pointer is empty afterwards. Selecting only the stroke lets DeleteSelected leave
        // the note alone, so one call adds "1/1" and a second call makes it "2/2".
        auto stroke = Stroke();
        VyAnnotShape* strokeShape = stroke.get();
        Layer().AddShape(Note());
        Layer().AddShape(std::move(stroke));
        Layer().SelectShape(strokeShape);
        Layer().DeleteSelected();
    }

    hs::UIDRef spread_;
};

TEST_F(VyAnnotDataPersistTest, AnEmptySpreadStoresTwentyBytes)
{
    // Prefix 1, then N = 0x0C for the 12 bytes that follow: version 1, no shapes, no deleted
    // shapes. With the 8 bytes in front that makes 20.
    EXPECT_EQ(Written(), (Bytes{0x01, 0, 0, 0, 0x0C, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(VyAnnotDataPersistTest, ANoteAndADeletedStrokeWriteAndReadTheHandWrittenForm)
{
    Fill();
    EXPECT_EQ(Written(), NoteAndDeletedStroke());

    // Emptying the layer first makes sure the counts below come from the read and not from Fill().
    Layer().Clear();
    Read(NoteAndDeletedStroke());
    EXPECT_EQ(Counts(), "1/1");
    std::vector<VyAnnotShape*> shapes;
    Layer().GetShapes(shapes);
    EXPECT_EQ(shapes.at(0)->GetKind(), VyAnnotShape::kTextKind);
    // Writing again after the read shows that no field was lost on the way in, which the counts
    // and the kind alone would miss.
    EXPECT_EQ(Written(), NoteAndDeletedStroke());
}

TEST_F(VyAnnotDataPersistTest, ReadingReplacesShapesAndDeletedShapes)
{
    // Filling twice makes the outcomes differ: a read that appended would give "3/3", one that
    // replaces gives "1/1".
    Fill();
    Fill();
    EXPECT_EQ(Counts(), "2/2");
    Read(NoteAndDeletedStroke());
    EXPECT_EQ(Counts(), "1/1");
}

TEST_F(VyAnnotDataPersistTest, ReadingNeverMarksTheDocument)
{
    ASSERT_FALSE(DataBase()->IsModified());
    Read(NoteAndDeletedStroke());
    EXPECT_EQ(Counts(), "1/1");
    EXPECT_FALSE(DataBase()->IsModified()) << "no MarkDirty reached PreDirty while reading";
    // The counter-check: the flag does react to a change of this layer, so its staying false above
    // means something.
    Layer().AddShape(Note());
    EXPECT_TRUE(DataBase()->IsModified()) << "an edit after the read does";
}

TEST_F(VyAnnotDataPersistTest, ShapesSurviveSaveAndReopenAndTheReopenedDocumentIsUnmodified)
{
    Fill();
    Layer().AddShape(Stroke());
    SaveCloseReopen();
    // Reopening gives a new database, so the old reference is rebuilt from the UID, which the save
    // keeps.
    spread_ = Ref(spread_.GetUID());
    EXPECT_EQ(Counts(), "2/1");
    EXPECT_FALSE(DataBase()->IsModified());
    // Loading the layer must not leave a step the user could undo.
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(CountErrorLines(), 0u);
}

// A layer whose stored form passes 64 MiB reads back whole: one note of 32 Mi + 1000 UTF-16 units,
// its record made from an empty note's by putting the text block in front of its text colour.
TEST_F(VyAnnotDataPersistTest, ALayerStoredOverSixtyFourMebibytesReadsBackWhole)
{
    // Two bytes a unit give 67,110,864 bytes of text, 2,000 more than 64 MiB, so the text alone
    // passes the mark.
    constexpr std::size_t kUnits = 32u * 1024u * 1024u + 1000u;
    const Bytes empty = Record(VyAnnotTextShape(1, 2, 30, 20));
    const std::size_t colour = 32;  // the text colour: four doubles after the text block
    // The second number is N, held at 0 until the full size is known and patched in below.
    Bytes stored = Concat({I32(1), I32(0), I32(1), I32(1)});
    stored.reserve(stored.size() + empty.size() + kUnits * 2 + 4);
    // Drops the last 36 bytes of the empty note's record: the 4-byte length of its empty text
    // block and the 32 bytes of colour. The new length and text go in here, and the colour is put
    // back after them.
    stored.insert(stored.end(), empty.begin(), empty.end() - static_cast<long>(colour + 4));
    const Bytes blockLength = I32(static_cast<std::int32_t>(kUnits * 2));
    stored.insert(stored.end(), blockLength.begin(), blockLength.end());
    for (std::size_t i = 0; i < kUnits; ++i) {
        // The low byte comes first and a zero high byte follows. The differing last letter shows a
        // text that was cut or shifted at its end.
        stored.push_back(i + 1 == kUnits ? 'z' : 'a');
        stored.push_back(0);
    }
    stored.insert(stored.end(), empty.end() - static_cast<long>(colour), empty.end());
    stored.insert(stored.end(), {0, 0, 0, 0});  // no deleted shapes
    const std::int32_t length = static_cast<std::int32_t>(stored.size() - 8);
    std::memcpy(stored.data() + 4, &length, 4);
    ASSERT_GT(length, 64 * 1024 * 1024);

    {
        // Moves the bytes into the stream instead of calling Read(), which takes a const reference
        // and would copy more than 64 MiB.
        const hs::InterfacePtr<hs::IPMStream> stream(hs::StreamUtil::CreateMemoryStreamRead(std::move(stored)));
        Persist()->ReadWrite(stream.get(), kVyAnnotDataPersistImpl);
    }
    std::vector<VyAnnotShape*> shapes;
    Layer().GetShapes(shapes);
    ASSERT_EQ(shapes.size(), 1u);
    const auto* note = dynamic_cast<const VyAnnotTextShape*>(shapes.front());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetText().size(), kUnits);
    EXPECT_EQ(note->GetText().back(), L'z');
    EXPECT_EQ(CountErrorLines(), 0u);
}

// counts is the expected "shapes/deleted" after the read, and errors the number of error lines the
// read itself may add.
struct CraftedRow {
    const char* name;
    Bytes bytes;
    const char* counts;
    std::size_t errors;
};

TEST_F(VyAnnotDataPersistTest, CraftedInputsKeepOrReplaceTheLayerAsTheyShould)
{
    const Bytes note = Record(*Note());
    const Bytes stroke = Record(*Stroke());
    const Bytes twoShapes = Concat({I32(1), I32(2), note, note, I32(0)});
    const Bytes kindThree = Concat({I32(1), I32(2), note, I32(3), I32(0), I32(0)});
    // Half a stroke record, so the reader runs out of bytes inside the second shape.
    const Bytes cutStroke(stroke.begin(), stroke.begin() + static_cast<long>(stroke.size() / 2));
    const Bytes shapeCut = Concat({I32(1), I32(2), note, cutStroke});
    // A missing, zero or negative N leaves the layer at "2/2", and only the negative one logs an
    // error. With a positive N the old layer goes, and the shapes read before the data ends or
    // turns bad stay, so a good note before a bad entry gives "1/0".
    const CraftedRow rows[] = {
        {"4-byte prefix", I32(1), "2/2", 0},
        {"N = 0", Concat({I32(1), I32(0), twoShapes}), "2/2", 0},
        {"N = -1", Concat({I32(1), I32(-1), twoShapes}), "2/2", 1},
        {"N = 0x7FFFFFFF, 30 bytes of no layer there", Concat({I32(1), I32(0x7FFFFFFF), Bytes(30, 1)}), "0/0", 0},
        {"N above 64 MiB, two shapes there", Concat({I32(1), I32(64 * 1024 * 1024 + 1), twoShapes}), "2/0", 0},
        {"N larger than what follows", Concat({I32(1), I32(4096), twoShapes}), "2/0", 0},
        {"kind 3 in the middle", Concat({I32(1), I32(static_cast<std::int32_t>(kindThree.size())), kindThree}), "1/0", 0},
        {"a shape cut short", Concat({I32(1), I32(static_cast<std::int32_t>(shapeCut.size())), shapeCut}), "1/0", 0},
    };
    for (const CraftedRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts again from "2/2", a count no replaced layer here ends with, so kept and
        // replaced can be told apart.
        Layer().Clear();
        Fill();
        Fill();
        const std::size_t errorsBefore = CountErrorLines();
        gLargestAllocation = 0;
        // Tracking covers the read alone, so allocations made by Fill() do not count.
        gTrackAllocations = true;
        Read(row.bytes);
        gTrackAllocations = false;
        EXPECT_EQ(Counts(), row.counts);
        EXPECT_EQ(CountErrorLines() - errorsBefore, row.errors);
        // A buffer sized from N = 0x7FFFFFFF would take about 2 GiB, so this limit fails if the
        // stated length is believed before the stream is looked at.
        EXPECT_LT(gLargestAllocation.load(), 128u * 1024u) << "the buffer holds what is there";
    }
}

} // namespace annot_persist_test
