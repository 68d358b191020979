// Tables in the content tree, written by the story walk that meets their anchor: the
// "TABLEGRAPHIC" elements, the table, row and cell marks, cell text-flow ids, nested tables and
// graphic cells with their image matrix.

#include "GeneratorGraphicsFixture.h"
#include "commonZi/KelPngAnswer.h"
#include "common/ScopedTempFolder.h"
#include "commonZi/ZelTextModel.h"
#include "host/base/IDFile.h"
#include "host/geometry/PMMatrix.h"
#include "host/links/IImageAttributes.h"
#include "host/links/IPlacedImage.h"
#include "host/links/LinkIDs.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableFrameList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/text/ITextModel.h"

#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <fstream>
#include <set>
#include <string>
#include <vector>


namespace generator_tables_test
{

using namespace generator_test;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;


// Checks how tables anchored in a story are written into the content tree. The fixture's story
// holds "T"; each test adds a table after it, adjusts the model where needed and calls WriteStory,
// whose walk writes the table when it reaches the anchor. Marks and elements land as siblings
// under the node, so TableItems flattens them into one ordered list and tests address entries by
// index. For a plain table that list runs preview, table on, row on, cell on, cell off and so on
// to table off. Graphic cells are checked through their "GRAPHIC" element, and the listener here
// shows that they are not reported.
class CountingListener : public CVyKelXMLGenerator::Listener
{
public:
    void GraphicWritten(const hs::UIDRef&, DOMElement*) override { ++calls; }
    int calls = 0;
};

class GeneratorTablesTest : public GeneratorFixture
{
protected:
    GeneratorTablesTest()
    {
        const hs::UID frame = text_.AddTextFrame(Spread(), {0, 0, 400, 600});
        story_ = text_.StoryOf(frame);
        text_.Insert(story_, 0, "T");
    }
    /** A table after "T" of the size; its cells hold "r<row>c<col>". */
    hs::UID AddTable(hs::int32 rows, hs::int32 cols, hs::int32 position = 1)
    {
        // The last two arguments come back as the fourth and fifth fields of the table's opening
        // mark, the 1 and 0 in ":2:2:1:0:".
        const hs::UID table = text_.AddTable(story_, position, rows, cols, 1, 0);
        for (hs::int32 r = rows - 1; r >= 0; --r)
            for (hs::int32 c = cols - 1; c >= 0; --c)
                text_.SetCellText(table, {r, c}, "r" + std::to_string(r) + "c" + std::to_string(c));
        return table;
    }
    hs::InterfacePtr<hs::ITableModel> Model(hs::UID table) const
    {
        return hs::InterfacePtr<hs::ITableModel>(Ref(table), hs::IID_ITABLEMODEL);
    }
    void WriteStory()
    {
        // The range ends one short of the primary thread's span. Cell text is not part of this
        // range; it is written when the walk meets the table's anchor.
        const hs::InterfacePtr<hs::ITextModel> model = text_.Model(story_);
        generator_.WriteTextRange(Ref(story_), hs::RangeData(0, model->GetPrimaryStoryThreadSpan() - 1), node_, kEiType,
                                  kEiId);
    }
    /** "TARGET data" of the node's table instructions, "<TABLEGRAPHIC uid>" and "<GRAPHIC>" in order. */
    std::vector<std::wstring> TableItems() const
    {
        std::vector<std::wstring> items;
        // Looks at direct children only, which is enough because nested tables are written to the
        // same level. Text and other nodes are passed over.
        for (DOMNode* child = node_->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            const std::wstring name = VyXMLChConv(child->getNodeName()).GetWideText();
            // The type test must come with the name test: "TABLEGRAPHIC" also starts with "TABLE"
            // but is an element, and the cast below is valid only for a processing instruction.
            if (child->getNodeType() == DOMNode::PROCESSING_INSTRUCTION_NODE && name.starts_with(L"TABLE")) {
                const auto* mark = static_cast<const XERCES_CPP_NAMESPACE::DOMProcessingInstruction*>(child);
                items.push_back(name + L" " + VyXMLChConv(mark->getData()).GetWideText());
            } else if (name == L"TABLEGRAPHIC") {
                items.push_back(L"<TABLEGRAPHIC " + Attribute(static_cast<const DOMElement*>(child), u"uid") + L">");
            } else if (name == L"GRAPHIC") {
                items.push_back(L"<GRAPHIC>");
            }
        }
        return items;
    }
    std::vector<const DOMElement*> Elements(const char16_t* name) const
    {
        std::vector<const DOMElement*> found;
        // Direct children only, in document order, like TableItems.
        for (const DOMElement* child = node_->getFirstElementChild(); child != nullptr; child = child->getNextElementSibling())
            if (VyXMLChConv(child->getTagName()).GetWideText() == VyXMLChConv(name).GetWideText())
                found.push_back(child);
        return found;
    }
    static std::wstring N(hs::int64 value) { return std::to_wstring(value); }

    hs::UID story_ = hs::kInvalidUID;
};

TEST_F(GeneratorTablesTest, TwoByTwoTextTableGivesItsMarksInGridOrder)
{
    // Flow ids are handed out from this value itself: the first cell gets 40 and the fourth 43.
    document_.SetLastTextFlowId(40);
    const hs::UID table = AddTable(2, 2);
    const hs::UID tableFrame = Model(table)->GetTableFrameUID();
    WriteStory();
    ExpectGolden("TextTable2x2", Serialise(*node_));
    const std::wstring t = N(table);
    // A cell's opening mark reads row, column, rows spanned, columns spanned, flow id. The table's
    // ends with the document id and the table's UID joined by an underscore.
    EXPECT_EQ(TableItems(), (std::vector<std::wstring>{
                                L"<TABLEGRAPHIC " + N(tableFrame) + L">",
                                L"TABLE on:" + t + L":2:2:1:0:5_" + t,
                                L"TABLEROW on:0",
                                L"TABLECELL on:0:0:1:1:40",
                                L"TABLECELL off",
                                L"TABLECELL on:0:1:1:1:41",
                                L"TABLECELL off",
                                L"TABLEROW off",
                                L"TABLEROW on:1",
                                L"TABLECELL on:1:0:1:1:42",
                                L"TABLECELL off",
                                L"TABLECELL on:1:1:1:1:43",
                                L"TABLECELL off",
                                L"TABLEROW off",
                                L"TABLE off:" + t,
                            }));
    const DOMElement* graphic = Elements(u"TABLEGRAPHIC").at(0);
    EXPECT_EQ(Attribute(graphic, u"isinline"), L"true");
    EXPECT_EQ(Attribute(graphic, u"dopreview"), L"true");
}

TEST_F(GeneratorTablesTest, CellFlowIdsAreKeptUnderTheTableModelAndMoveTheCounter)
{
    document_.SetLastTextFlowId(40);
    const hs::UID table = AddTable(2, 2);
    WriteStory();
    // Four cells move the counter from 40 to 44, the next id to hand out. It is read through a new
    // KelDocument, so the value comes from the document and not from the fixture's object.
    EXPECT_EQ(KelDocument(builder_.GetDocument()).GetLastTextFlowId(), 44);
    ZelTextModel flows(Ref(story_));
    EXPECT_EQ(flows.GetCellFlowId(table, 0, 0), 40);
    EXPECT_EQ(flows.GetCellFlowId(table, 1, 1), 43);

    const std::vector<std::wstring> first = TableItems();
    // A new node, so that the list below holds the second writing only and index 3 is again the
    // first cell.
    node_ = NewNode();
    WriteStory();
    EXPECT_EQ(TableItems().at(3), first.at(3));
    // Still 44: the second writing finds the ids stored for the cells and uses no new ones.
    EXPECT_EQ(KelDocument(builder_.GetDocument()).GetLastTextFlowId(), 44);
}

TEST_F(GeneratorTablesTest, CellMergedOverTwoRowsSpansTwo)
{
    const hs::UID table = AddTable(2, 2);
    std::vector<hs::ITableModel::Cell> cells = Model(table)->GetCellRecords();
    // The bottom row is exclusive: from row 0 to 2 the cell covers rows 0 and 1, hence the span of
    // 2.
    cells.at(0).area.bottomRow = 2;
    // The records are in row order, (0, 0), (0, 1), (1, 0), (1, 1), so index 2 is the covered
    // cell. It must go, or two records would claim the same place.
    cells.erase(cells.begin() + 2);  // (1, 0) now lies under the merged cell
    Model(table)->SetCellRecords(cells);
    WriteStory();
    const std::vector<std::wstring> items = TableItems();
    EXPECT_TRUE(items.at(3).starts_with(L"TABLECELL on:0:0:2:1:")) << items.at(3);
    // Row 1 opens at index 8 and its first cell mark is for column 1: the covered cell gets no
    // mark, and the next one keeps its own column number.
    EXPECT_TRUE(items.at(9).starts_with(L"TABLECELL on:1:1:1:1:")) << items.at(9);
    EXPECT_EQ(items.at(8), L"TABLEROW on:1");
}

TEST_F(GeneratorTablesTest, TableThroughTwoFramesGivesTwoPreviewsBeforeItsMarks)
{
    const hs::UID table = AddTable(1, 1);
    const hs::UID first = Model(table)->GetTableFrameUID();
    const hs::UID second = builder_.AddObject(hs::kTableFrameBoss);
    // Both links are set: the new frame points to the table, and the table's frame list names the
    // frame as following the first.
    hs::InterfacePtr<hs::ITableFrame>(Ref(second), hs::IID_ITABLEFRAME)->SetModel(table);
    hs::InterfacePtr<hs::ITableFrameList>(Ref(table), hs::IID_ITABLEFRAMELIST)->SetFollowingFrames({second});
    WriteStory();
    const std::vector<std::wstring> items = TableItems();
    EXPECT_EQ(items.at(0), L"<TABLEGRAPHIC " + N(first) + L">");
    EXPECT_EQ(items.at(1), L"<TABLEGRAPHIC " + N(second) + L">");
    EXPECT_TRUE(items.at(2).starts_with(L"TABLE on:"));
    const std::vector<const DOMElement*> graphics = Elements(u"TABLEGRAPHIC");
    const std::wstring a = Attribute(graphics.at(0), u"preview");
    const std::wstring b = Attribute(graphics.at(1), u"preview");
    EXPECT_NE(a, b);
    // "table_" has 6 characters and ".png" 4, which leaves 36 for the middle part that tells the
    // two previews apart.
    EXPECT_TRUE(a.starts_with(L"table_") && a.ends_with(L".png") && a.size() == 46) << a.size();
}

TEST_F(GeneratorTablesTest, NestedTableIsWrittenInsideItsCell)
{
    const hs::UID outer = AddTable(1, 2);
    hs::int32 start = 0;
    // Asks where the text of cell (0, 1) begins in the story; the length is not needed, so null is
    // passed for it.
    hs::InterfacePtr<hs::ITableCellThreads>(Ref(outer), hs::IID_ITABLECELLTHREADS)
        ->GetCellTextRange(Model(outer)->GetGridID({0, 1}), &start, nullptr);
    const hs::UID inner = text_.AddTable(story_, start, 1, 1, 0, 0);
    ASSERT_NE(inner, hs::kInvalidUID);
    WriteStory();
    const std::vector<std::wstring> items = TableItems();
    const std::wstring o = N(outer);
    const std::wstring i = N(inner);
    // The outer table takes entries 0 to 5 up to the opening of its second cell. Entries 6 to 13
    // are the inner preview, its six marks and the outer cell's closing mark.
    const std::vector<std::wstring> nested(items.begin() + 6, items.begin() + 14);
    EXPECT_TRUE(items.at(5).starts_with(L"TABLECELL on:0:1:1:1:")) << items.at(5);
    EXPECT_EQ(nested.at(0), L"<TABLEGRAPHIC " + N(Model(inner)->GetTableFrameUID()) + L">");
    EXPECT_EQ(nested.at(1), L"TABLE on:" + i + L":1:1:0:0:5_" + i);
    EXPECT_EQ(nested.at(6), L"TABLE off:" + i);
    EXPECT_EQ(nested.at(7), L"TABLECELL off");
    EXPECT_EQ(items.back(), L"TABLE off:" + o);
    // Every style opened during the nested walk has been closed again.
    EXPECT_EQ(generator_.GetStyleDepth(), 0U);
}

// A graphic cell's "GRAPHIC": fixed attributes, the image's pixel size and the matrix from image
// pixels to the frame's axes.
TEST_F(GeneratorTablesTest, GraphicCellWithRotatedImageGivesItsMatrix)
{
    const hs::UID table = AddTable(1, 2);
    // The frame's own box starts at (5, 8), not at zero, so the matrix is right only if that
    // corner is subtracted. It is 100 by 50 points, the size of the image at 144 dpi.
    const hs::UID frame = text_.AddGraphicCell(table, {0, 1}, {5, 8, 105, 58});
    ASSERT_NE(frame, hs::kInvalidUID);
    const ScopedTempFolder folder;
    const std::filesystem::path file = folder.Path() / "cell.png";
    std::ofstream(file, std::ios::binary) << kel_png_answer::PngBytes();
    const hs::UID image = builder_.AddPlacedFile(frame, hs::IDFile(file.wstring()));
    ASSERT_NE(image, hs::kInvalidUID);
    // A 200 x 100 pixel image at 144 dpi, moved by (10, 20) in a frame turned by 90 degrees.
    const hs::InterfacePtr<hs::IPlacedImage> placed(Ref(image), hs::IID_IPLACEDIMAGE);
    const hs::InterfacePtr<hs::IImageAttributes> attributes(Ref(placed->GetImageDataUID()), hs::IID_IIMAGEATTRIBUTES);
    attributes->SetTag(hs::kImageTagWidth, 200);
    attributes->SetTag(hs::kImageTagHeight, 100);
    // The resolution is in fixed point with 16 fractional bits, hence the shift. 72 / 144 gives
    // 0.5 points per pixel.
    attributes->SetTag(hs::kImageTagXResolution, 144 << 16);
    attributes->SetTag(hs::kImageTagYResolution, 144 << 16);
    builder_.SetInnerToParent(image, hs::PMMatrix::Translation(10, 20));
    // A quarter turn plus a move by (30, 40). The move does not show in the expected matrix, which
    // stops at the frame's axes.
    builder_.SetInnerToParent(frame, hs::PMMatrix(0, 1, -1, 0, 30, 40));
    KelPageItem(Ref(frame)).SetPreviewName(L"inl_cell.png");
    KelPageItem(Ref(frame)).SetBinaryId(31);
    CountingListener listener;
    generator_.AddListener(&listener);
    WriteStory();
    // The graphic cell is written without telling the listener, unlike graphics written through
    // WriteGraphic.
    EXPECT_EQ(listener.calls, 0);

    // (x, y) -> (0.5 x, 0.5 y) pixels to points -> + (10, 20) - (5, 8) -> turned (x, y) -> (-y, x):
    // (0.5 x, 0.5 y) + (5, 12) -> (-(0.5 y + 12), 0.5 x + 5).
    ASSERT_EQ(Elements(u"GRAPHIC").size(), 1U);
    const DOMElement* graphic = Elements(u"GRAPHIC").front();
    // The digits are row, then column: x = mat00 x + mat01 y + mat02. Pixel (200, 100) gives x =
    // -50 - 12 = -62 and y = 100 + 5 = 105, the same as turning (105, 62).
    const std::vector<std::pair<const char16_t*, std::wstring>> expected = {
        {u"mat00", L"0.000000"},   {u"mat10", L"0.500000"},  {u"mat01", L"-0.500000"}, {u"mat11", L"0.000000"},
        {u"mat02", L"-12.000000"}, {u"mat12", L"5.000000"},  {u"previewwidth", L"200"}, {u"previewheight", L"100"},
        {u"boxid", L"0"},          {u"docid", L"5"},         {u"binaryId", L"31"},      {u"preview", L"inl_cell.png"},
        {u"src", L"file://" + hs::IDFile(file.wstring()).GetFullPath()},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(Attribute(graphic, name), value) << VyXMLChConv(name).GetWideText();
    EXPECT_FALSE(graphic->hasAttribute(u"res"));
    const std::vector<std::wstring> items = TableItems();
    // A graphic cell's mark stops after the spans: it has no flow id, as the text cells do.
    EXPECT_EQ(items.at(5), L"TABLECELL on:0:1:1:1");
    EXPECT_EQ(items.at(6), L"<GRAPHIC>");
    EXPECT_TRUE(KelPageItem(Ref(frame)).HasPreview());
}

TEST_F(GeneratorTablesTest, NodeGraphicOfACellFrameRefersToItsTable)
{
    const hs::UID table = AddTable(1, 1);
    const KelPageItem frame(Ref(text_.AddGraphicCell(table, {0, 0}, {0, 0, 50, 50})));
    const DOMElement* graphic = generator_.WriteGraphic(frame.GetUIDRef(), node_, kDocId, kEiType, kEiId, true);
    // The reference names the table's UID, not the cell or its frame, and goes on the node as
    // "tableref".
    EXPECT_EQ(Attribute(node_, u"tableref"), std::to_wstring(kDocId) + L"_" + std::to_wstring(table));
    EXPECT_TRUE(Attribute(graphic, u"preview").starts_with(L"inl_"));
    // The frame gets an "inl_" name although it is written without the inline flag, so the name
    // alone does not tell an inline graphic.
    EXPECT_FALSE(graphic->hasAttribute(u"isinline"));
}

TEST_F(GeneratorTablesTest, GraphicCellWithoutImageGivesIdentityAndNoSize)
{
    const hs::UID table = AddTable(1, 1);
    const hs::UID frame = text_.AddGraphicCell(table, {0, 0}, {0, 0, 50, 50});
    // A name of the wrong kind to start with: in a cell it must be replaced by a new "inl_" name.
    KelPageItem(Ref(frame)).SetPreviewName(L"prev_1_1.png");
    WriteStory();
    ASSERT_EQ(Elements(u"GRAPHIC").size(), 1U);
    ExpectGolden("EmptyGraphicCell", Serialise(*Elements(u"GRAPHIC").front()));
    const std::wstring stored = KelPageItem(Ref(frame)).GetPreviewName();
    EXPECT_TRUE(stored.starts_with(L"inl_")) << stored;
    // The new name has to be in the record and on the element alike, or the preview could not be
    // found again from the frame.
    EXPECT_EQ(Attribute(Elements(u"GRAPHIC").front(), u"preview"), stored);
}

}  // namespace generator_tables_test
