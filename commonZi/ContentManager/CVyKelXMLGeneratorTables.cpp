// The generator's tables: a "TABLEGRAPHIC" element per table frame, then the table, row and cell
// marks with the style writers' attribute marks, each text cell's text and each graphic cell's
// "GRAPHIC" element.

#include "commonZi/ContentManager/CVyKelXMLGenerator.h"

#include "common/VyTextUtils.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "commonZi/ZelTextModel.h"
#include "host/database/IDataBase.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ITransform.h"
#include "host/links/IImageAttributes.h"
#include "host/links/IPlacedImage.h"
#include "host/links/LinkIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableFrameList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/TableIDs.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using namespace XERCES_CPP_NAMESPACE;
using zel_graphic::RealText;
using zel_graphic::SetAttribute;

namespace {

// The numbers in decimal, joined by ":".
std::wstring Joined(std::initializer_list<std::int64_t> numbers)
{
    std::wstring text;
    for (const std::int64_t number : numbers)
        text += (text.empty() ? L"" : L":") + std::to_wstring(number);
    return text;
}

// The table frames of the table, in flow order: the model's frame list, or its one frame.
std::vector<hs::UID> TableFramesOf(const hs::ITableModel& table)
{
    if (const hs::InterfacePtr<hs::ITableFrameList> list(&table, hs::IID_ITABLEFRAMELIST); list)
        return list->GetFrames();
    if (table.GetTableFrameUID() == hs::kInvalidUID)
        return {};
    return {table.GetTableFrameUID()};
}

// The image attributes of the placed content: its own or those of its image data.
hs::InterfacePtr<hs::IImageAttributes> ImageAttributesOf(const hs::UIDRef& image)
{
    if (hs::InterfacePtr<hs::IImageAttributes> own(image, hs::IID_IIMAGEATTRIBUTES); own)
        return own;
    const hs::InterfacePtr<hs::IPlacedImage> placed(image, hs::IID_IPLACEDIMAGE);
    if (!placed || placed->GetImageDataUID() == hs::kInvalidUID)
        return {};
    return hs::InterfacePtr<hs::IImageAttributes>(hs::UIDRef(image.GetDataBase(), placed->GetImageDataUID()),
                                                  hs::IID_IIMAGEATTRIBUTES);
}

// What a graphic cell's preview is drawn from: the image's resolution and pixel size, and the
// matrix from image pixels to the frame's own axes at its top-left corner.
struct CellImage {
    double xResolution = 72.0;
    double yResolution = 72.0;
    hs::uint32 pixelWidth = 0;
    hs::uint32 pixelHeight = 0;
    hs::PMMatrix matrix;
};

CellImage ReadCellImage(const hs::UIDRef& frame, const hs::IGeometry& frameGeometry)
{
    CellImage image;
    const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame, hs::IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() == 0)
        return image;
    const hs::UIDRef content(frame.GetDataBase(), hierarchy->GetChildUID(0));
    if (const hs::InterfacePtr<hs::IImageAttributes> attributes = ImageAttributesOf(content)) {
        hs::uint32 value = 0;
        // Resolutions are 16.16 fixed point; an unset or zero one keeps 72.
        if (attributes->GetTag(hs::kImageTagXResolution, &value) && value != 0)
            image.xResolution = value / 65536.0;
        if (attributes->GetTag(hs::kImageTagYResolution, &value) && value != 0)
            image.yResolution = value / 65536.0;
        if (attributes->GetTag(hs::kImageTagWidth, &value))
            image.pixelWidth = value;
        if (attributes->GetTag(hs::kImageTagHeight, &value))
            image.pixelHeight = value;
    }
    const hs::InterfacePtr<hs::IHierarchy> contentHierarchy(content, hs::IID_IHIERARCHY);
    const hs::InterfacePtr<hs::ITransform> contentTransform(content, hs::IID_ITRANSFORM);
    const hs::InterfacePtr<hs::ITransform> frameTransform(frame, hs::IID_ITRANSFORM);
    if (!contentHierarchy || !contentTransform || !frameTransform)
        return image;
    // (a, b, c, d, tx, ty) maps (x, y) to (a x + c y + tx, b x + d y + ty); "m1 then m2" is
    // m1 x m2. The image's inner-to-parent matrix then the move to the frame's top-left, then the
    // frame's rotation, scaling and skew without its place on the spread (PostConcat, the spread
    // side); image pixels to points come first (PreConcat of 72 / resolution, the pixel side).
    // The content updater inverts exactly this matrix when it places a preview back.
    const hs::PMRect bounds = frameGeometry.GetPathBoundingBox();
    hs::PMMatrix matrix = contentTransform->GetInnerToParentMatrix();
    matrix.Translate(-bounds.Left(), -bounds.Top());
    hs::PMMatrix frameToSpread = frameTransform->GetInnerToSpreadMatrix();
    frameToSpread.SetTranslation({0, 0});
    matrix.PostConcat(frameToSpread);
    matrix.PreConcat(hs::PMMatrix::Scaling(72.0 / image.xResolution, 72.0 / image.yResolution));
    image.matrix = matrix;
    return image;
}

}  // namespace

void CVyKelXMLGenerator::WriteTableAnchor(DOMElement* parent, hs::ITextModel* textModel, hs::int32 position)
{
    if (parent == nullptr || textModel == nullptr || document_ == nullptr)
        return;
    hs::IDataBase* db = hs::GetDataBase(textModel);
    const hs::InterfacePtr<hs::IOwnedItemStrand> owned(
        static_cast<hs::IOwnedItemStrand*>(textModel->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    const hs::UID tableFrame = owned ? owned->GetOwnedUID(position, hs::kTableFrameBoss) : hs::kInvalidUID;
    if (db == nullptr || tableFrame == hs::kInvalidUID)
        return;
    const hs::InterfacePtr<hs::ITableFrame> frame(hs::UIDRef(db, tableFrame), hs::IID_ITABLEFRAME);
    const hs::InterfacePtr<hs::ITableModel> table =
        frame ? hs::InterfacePtr<hs::ITableModel>(frame->GetModelRef(), hs::IID_ITABLEMODEL) : hs::InterfacePtr<hs::ITableModel>();
    if (!table)
        return;
    for (const hs::UID part : TableFramesOf(*table)) {
        DOMElement* graphic = document_->createElement(u"TABLEGRAPHIC");
        SetAttribute(*graphic, L"isinline", L"true");
        SetAttribute(*graphic, L"preview", L"table_" + CreateGuidString() + L".png");
        SetAttribute(*graphic, L"uid", zel_graphic::IntText(static_cast<int>(part)));
        SetAttribute(*graphic, L"dopreview", L"true");
        parent->appendChild(graphic);
    }
    WriteTable(parent, table);
}

void CVyKelXMLGenerator::WriteTable(DOMElement* parent, const hs::InterfacePtr<hs::ITableModel>& table)
{
    if (!table || parent == nullptr)
        return;
    const hs::InterfacePtr<hs::ITableTextContainer> container(table.get(), hs::IID_ITABLETEXTCONTAINER);
    const hs::InterfacePtr<hs::ITableCellThreads> threads(table.get(), hs::IID_ITABLECELLTHREADS);
    const hs::InterfacePtr<hs::ITextModel> textModel(container ? container->QueryTextModel() : nullptr);
    VyTextStyle* tableStyle = CurrentStyle();
    hs::IDataBase* db = hs::GetDataBase(table.get());
    if (!threads || !textModel || tableStyle == nullptr || db == nullptr)
        return;
    const KelDocument document(hs::UIDRef(db, db->GetRootUID()));
    const hs::UID tableUID = hs::GetUID(table.get());
    // Rows, columns, header rows, footer rows: the order the content readers take them back in.
    AppendMark(parent, L"TABLE",
               L"on:" + Joined({static_cast<std::int64_t>(tableUID), table->GetTotalRows(), table->GetTotalCols(),
                                  table->GetHeaderRows(), table->GetFooterRows()}) +
                   L":" + std::to_wstring(document.GetDocumentId()) + L"_" + std::to_wstring(tableUID));
    tableStyle->WriteTable(table, document_, parent);

    ZelTextModel flows(hs::UIDRef(db, hs::GetUID(textModel.get())));
    hs::int32 lastRow = 0;
    bool rowOpen = false;
    for (const hs::GridAddress& cell : table->GetCells()) {
        if ((lastRow == 0 && cell.col == 0) || cell.row > lastRow) {
            if (rowOpen)
                AppendMark(parent, L"TABLEROW", L"off");
            lastRow = cell.row;
            AppendMark(parent, L"TABLEROW", L"on:" + std::to_wstring(cell.row));
            rowOpen = true;
        }
        const hs::GridArea area = table->GetCellArea(cell);
        const bool textCell = table->GetCellContentType(cell) == hs::kTextCellContentBoss;
        std::wstring data =
            L"on:" + Joined({cell.row, cell.col, area.bottomRow - area.topRow, area.rightCol - area.leftCol});
        if (textCell)
            data += L":" + std::to_wstring(flows.GetCellFlowId(tableUID, cell.row, cell.col));
        AppendMark(parent, L"TABLECELL", data);
        if (table->GetCellContentType(cell) == hs::kGraphicCellContentBoss)
            WriteGraphicCell(parent, table, cell);
        tableStyle->WriteCell(table, cell, document_, parent);
        hs::int32 start = 0;
        hs::int32 length = 0;
        if (textCell && threads->GetCellTextRange(table->GetGridID(cell), &start, &length)) {
            PushStyle(textModel.get());
            // The pushed writer comes off also when the DOM throws.
            struct PopOnExit {
                CVyKelXMLGenerator& generator;
                ~PopOnExit() { generator.PopStyle(); }
            } pop{*this};
            // The thread's last character is the cell end: not written.
            WriteCellText(parent, textModel.get(), start, length - 1);
        }
        AppendMark(parent, L"TABLECELL", L"off");
    }
    if (rowOpen)
        AppendMark(parent, L"TABLEROW", L"off");
    AppendMark(parent, L"TABLE", L"off:" + std::to_wstring(tableUID));
}

void CVyKelXMLGenerator::WriteGraphicCell(DOMElement* parent, const hs::InterfacePtr<hs::ITableModel>& table,
                                          const hs::GridAddress& cell)
{
    hs::IDataBase* db = hs::GetDataBase(table.get());
    const hs::UID frameUID = table->GetGraphicCellFrame(cell);
    if (db == nullptr || frameUID == hs::kInvalidUID || document_ == nullptr)
        return;
    KelPageItem frame(hs::UIDRef(db, frameUID));
    const KelDocument document(frame.GetDocumentUIDRef());
    if (!document.IsValid())
        return;
    const std::wstring preview = zel_graphic::InlinePreviewName(frame.GetPreviewName());
    frame.SetHasPreview(true);
    frame.SetPreviewName(preview);
    DOMElement* graphic = document_->createElement(u"GRAPHIC");
    if (graphic == nullptr)
        return;
    zel_graphic::SetFrameAttributes(*graphic, frame, preview, document.GetDocumentId(), 0);
    if (const hs::InterfacePtr<hs::IGeometry> geometry(frame.GetUIDRef(), hs::IID_IGEOMETRY); geometry) {
        const CellImage image = ReadCellImage(frame.GetUIDRef(), *geometry);
        SetAttribute(*graphic, L"mat00", RealText(image.matrix.A()));
        SetAttribute(*graphic, L"mat10", RealText(image.matrix.B()));
        SetAttribute(*graphic, L"mat01", RealText(image.matrix.C()));
        SetAttribute(*graphic, L"mat11", RealText(image.matrix.D()));
        SetAttribute(*graphic, L"mat02", RealText(image.matrix.TX()));
        SetAttribute(*graphic, L"mat12", RealText(image.matrix.TY()));
        SetAttribute(*graphic, L"previewwidth", zel_graphic::IntText(static_cast<int>(image.pixelWidth)));
        SetAttribute(*graphic, L"previewheight", zel_graphic::IntText(static_cast<int>(image.pixelHeight)));
    }
    zel_graphic::AddKeptAttributes(*graphic, frame);
    parent->appendChild(graphic);
}
