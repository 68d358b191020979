/*
 * Describes where an EI's content stands in the layout and how its text flows. WriteEiLayout boxes
 * the EI's frames and writes a story's text flow from the first frame of its thread. Boxing a text
 * frame also searches the tables of its story: frames anchored in text cells go back through
 * WriteBox, and graphic cells are exported as previews into the archive, which must be open. The
 * flows then name those previews, using the name CellPreviewName keeps in the frame. Writing boxes
 * and flows also raises the shared lastTextFlowId_.
 */
#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyXMLChConv.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZelTextModel.h"
#include "commonZi/ZiItemTraversal.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/ITransform.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextUtils.h"
#include "host/text/TextRange.h"

#include <xercesc/dom/DOM.hpp>

using namespace XERCES_CPP_NAMESPACE;

namespace ei_layout
{

// The parent only supplies the owner document. The element stays detached until the caller appends
// it, so it can be filled first and placed last.
DOMElement* NewElement(DOMElement& parent, const wchar_t* name)
{
    return parent.getOwnerDocument()->createElement(VyXMLChConv(std::wstring(name)).GetXMLCh());
}

void SetIntAttribute(DOMElement& element, const wchar_t* name, int value)
{
    zel_graphic::SetAttribute(element, name, zel_graphic::IntText(value));
}

void SetRealAttribute(DOMElement& element, const wchar_t* name, double value)
{
    zel_graphic::SetAttribute(element, name, zel_graphic::RealText(value));
}

// Gives 0 without a text model, which AnchoredItems answers with an empty list.
hs::int32 TotalStoryLength(const hs::UIDRef& story)
{
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    return model ? model->TotalLength() : 0;
}

// The UIDs of the items anchored in [start, start + length) of the story, in text order.
std::vector<hs::UIDRef> AnchoredItems(const hs::UIDRef& story, hs::int32 start, hs::int32 length)
{
    std::vector<hs::UIDRef> items;
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<hs::ITextUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
    // A length of 0 is a normal case: WriteTableCellPreviews passes length - 1, which is 0 for a
    // cell range of one character.
    if (!model || !utils || length <= 0)
        return items;
    // The host utility gives bare UIDs; the story's database completes them to references.
    for (const hs::ITextUtils::OwnedItemInfo& owned : utils->CollectOwnedItems(model.get(), start, length))
        items.emplace_back(story.GetDataBase(), owned.uid);
    return items;
}

// The table model of an anchored item; null when the item is no table.
hs::UIDRef TableModelOf(const hs::UIDRef& item)
{
    // A null reference from here leads to a null ITableModel pointer, which is how the callers
    // pass over anchored items that are no tables.
    const hs::InterfacePtr<hs::ITableFrame> table(item, hs::IID_ITABLEFRAME);
    return table ? table->GetModelRef() : hs::UIDRef();
}

// The frame of an inline object (the item anchored in the text, whose first child is the frame);
// any other item as it is.
hs::UIDRef InlineFrameOrItem(const hs::UIDRef& item)
{
    const hs::UIDRef child = ZiPageItem(item).GetFirstChildRef();
    ZiPageItem container;
    // Having a child does not make an item an inline object, since a group has children too. The
    // child must name this very item as its inline container.
    if (!child.IsNull() && ZiPageItem(child).GetInlineContainer(&container) && container.GetUIDRef() == item)
        return child;
    return item;
}

// The preview name of a graphic cell's frame, a new "inl_" name stored in the frame when empty.
std::wstring CellPreviewName(KelPageItem& frame)
{
    std::wstring name = frame.GetPreviewName();
    // The name has to be stored because two callers need the same one: WriteTableCellPreviews for
    // the archive entry and WriteTables for the "preview" attribute. Otherwise each could make up
    // a different name.
    if (name.empty()) {
        name = zel_graphic::InlinePreviewName(name);
        frame.SetPreviewName(name);
    }
    return name;
}

}  // namespace ei_layout

using namespace ei_layout;

void ZelContentManagerUtil::WriteEiLayout(DOMElement& root, int eiId, int n, int contentType, int objectId)
{
    // The attribute takes n; eiId serves only to find the tree and the frames.
    SetIntAttribute(root, L"idei", n);
    if (GetEiTree(eiId)->type == 1)
        return;
    std::vector<KelPageItem> frames;
    document_->GetEiFrames({eiId}, frames, true, false);
    DOMElement* items = nullptr;
    DOMElement* textFlows = nullptr;
    for (const KelPageItem& frame : frames) {
        bool inTaggedGroup = false;
        // Climbs through the enclosing groups. One tagged group at any height leaves the frame
        // out: a frame in an untagged group that stands inside a group with tag index 7 is
        // skipped.
        for (ZiPageItem item = frame, group; item.GetParentGroup(&group, false); item = group) {
            if (KelPageItem(group.GetUIDRef()).GetTagIndex() != 0) {
                inTaggedGroup = true;
                break;
            }
        }
        // The second test drops listed frames whose own EI id is a different one.
        if (inTaggedGroup || frame.GetEiId() != eiId)
            continue;
        // Both containers are made at the first kept frame, so an EI without one gets neither, and
        // "ITEMS" stands before "TEXTFLOWS".
        if (items == nullptr) {
            items = NewElement(root, L"ITEMS");
            root.appendChild(items);
            textFlows = NewElement(root, L"TEXTFLOWS");
            root.appendChild(textFlows);
        }
        WriteBox(frame, *items, contentType, objectId);
        // Later frames of the thread show the same story and would repeat its flow.
        if (frame.IsTextFrame() && frame.GetFirstThreadFrame().IsSame(frame))
            WriteTextFlow(frame, *textFlows);
    }
}

void ZelContentManagerUtil::WriteBox(const KelPageItem& frame, DOMElement& items, int contentType, int objectId)
{
    // An inline object is boxed as the frame it holds.
    KelPageItem item = frame;
    // The reference is switched on a copy, as the caller's frame must keep pointing at the
    // anchored object.
    item.SetUIDRef(InlineFrameOrItem(frame.GetUIDRef()));
    const hs::InterfacePtr<hs::IGeometry> geometry(item.GetUIDRef(), hs::IID_IGEOMETRY);
    const hs::InterfacePtr<hs::ITransform> transform(item.GetUIDRef(), hs::IID_ITRANSFORM);
    // Without geometry there are no bounds and so no box. A missing transform is tolerated; the
    // default matrix is used then.
    if (!geometry)
        return;
    const hs::PMMatrix innerToSpread = transform ? transform->GetInnerToSpreadMatrix() : hs::PMMatrix();
    // The stroke box is in the item's inner coordinates; the matrix brings it into those of the
    // spread, to which x, y, width and height below refer.
    const hs::PMRect bounds = innerToSpread.Transform(geometry->GetStrokeBoundingBox());

    DOMElement* box = nullptr;
    // The tag index is tested before the text type, so a tagged text frame becomes an "IMAGEBOX"
    // too. Untagged text frames later in a thread, and untagged items of other types, get no box.
    if (item.IsGraphicFrame() || item.GetTagIndex() != 0) {
        box = NewElement(items, L"IMAGEBOX");
        SetIntAttribute(*box, L"nodeid", item.GetTagIndex());
        zel_graphic::SetAttribute(*box, L"ismath", L"false");
        zel_graphic::SetAttribute(*box, L"fitimage", L"false");
    } else if (item.IsTextFrame() && item.GetFirstThreadFrame().IsSame(item)) {
        box = NewElement(items, L"TEXTBOX");
        SetIntAttribute(*box, L"TextFlowId", GetTextFlowId(item));
        // Runs before this box is appended, so the boxes of frames in table cells stand ahead of
        // the "TEXTBOX" around them. An untagged text frame anchored in a cell leads here again,
        // and the tables of its story are searched in turn.
        WriteTableCellPreviews(item, items, contentType, objectId);
    } else {
        return;
    }
    SetRealAttribute(*box, L"x", bounds.Left());
    SetRealAttribute(*box, L"y", bounds.Top());
    SetRealAttribute(*box, L"width", bounds.Width());
    SetRealAttribute(*box, L"height", bounds.Height());
    SetIntAttribute(*box, L"id", static_cast<int>(item.GetUIDRef().GetUID()));
    SetIntAttribute(*box, L"spread", GetSpreadIndex(item));
    SetIntAttribute(*box, L"zorder", GetZOrder(item));
    items.appendChild(box);
}

void ZelContentManagerUtil::WriteTableCellPreviews(const KelPageItem& textFrame, DOMElement& items, int contentType,
                                                   int objectId)
{
    const hs::UIDRef story = GetFrameStoryRef(textFrame.GetUIDRef());
    if (story.IsNull())
        return;
    // The whole story is searched, not just the part this frame shows. WriteBox calls this for the
    // first frame of a thread, so cells shown by later frames are covered as well.
    for (const hs::UIDRef& anchored : AnchoredItems(story, 0, TotalStoryLength(story))) {
        const hs::UIDRef modelRef = TableModelOf(anchored);
        const hs::InterfacePtr<hs::ITableModel> table(modelRef, hs::IID_ITABLEMODEL);
        if (!table)
            continue;
        const hs::InterfacePtr<hs::ITableCellThreads> threads(modelRef, hs::IID_ITABLECELLTHREADS);
        for (const hs::GridAddress& cell : table->GetCells()) {
            const hs::ClassID kind = table->GetCellContentType(cell);
            if (kind == hs::kTextCellContentBoss) {
                hs::int32 start = 0;
                hs::int32 length = 0;
                // Only text cells need the thread interface; without it they are skipped, while
                // graphic cells still get their previews.
                if (!threads || !threads->GetCellTextRange(table->GetGridID(cell), &start, &length))
                    continue;
                // The last character of the cell's range is left out: start 40 and length 6 search
                // positions 40 to 44.
                for (const hs::UIDRef& inCell : AnchoredItems(story, start, length - 1)) {
                    const hs::InterfacePtr<hs::IGeometry> pageItem(InlineFrameOrItem(inCell), hs::IID_IGEOMETRY);
                    // The lookup only sorts out items without geometry. WriteBox gets the anchored
                    // item itself, since it finds the held frame on its own.
                    if (pageItem)
                        WriteBox(KelPageItem(inCell), items, contentType, objectId);
                }
            } else if (kind == hs::kGraphicCellContentBoss) {
                KelPageItem frame(hs::UIDRef(modelRef.GetDataBase(), table->GetGraphicCellFrame(cell)));
                if (!frame.IsValid())
                    continue;
                const std::wstring name = CellPreviewName(frame);
                // The name can come from the frame and becomes part of a path in the Temp folder
                // and of an entry name; one with folders in it could lead elsewhere. Such a cell
                // is logged and gets no preview file.
                if (!IsPlainFileName(name)) {
                    VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Cell preview name is not a plain file name: {}", name);
                    continue;
                }
                const std::filesystem::path temp = GetTempFolder() / std::filesystem::path(name);
                // The export writes to a path, so the image passes through a temporary file, which
                // StoreTempFile adds to the archive and removes. A failed export adds no entry,
                // and the loop goes on with the next cell.
                if (frame.ExportImage(temp.wstring(), nullptr, nullptr, nullptr, nullptr))
                    StoreTempFile(temp, L"previews/" + name);
            }
        }
    }
}

void ZelContentManagerUtil::WriteTextFlow(const KelPageItem& textFrame, DOMElement& textFlows)
{
    const hs::UIDRef story = GetFrameStoryRef(textFrame.GetUIDRef());
    if (story.IsNull())
        return;
    DOMElement* flow = NewElement(textFlows, L"TEXTFLOW");
    SetIntAttribute(*flow, L"id", GetTextFlowId(textFrame));
    // Runs are neither filtered nor merged: two runs with the same node id give two "NODE"
    // elements, in the order of the iterator.
    CVyKelTagIterator runs(hs::TextRange(story, 0, TotalStoryLength(story)));
    while (runs.Next()) {
        DOMElement* node = NewElement(*flow, L"NODE");
        SetIntAttribute(*node, L"id", runs.GetNode());
        WriteTables(textFrame, runs.GetRange(), *node);
        flow->appendChild(node);
    }
    textFlows.appendChild(flow);
}

void ZelContentManagerUtil::WriteTables(const KelPageItem& textFrame, const hs::RangeData& range, DOMElement& node)
{
    const hs::UIDRef story = GetFrameStoryRef(textFrame.GetUIDRef());
    if (story.IsNull())
        return;
    // Restricting the search to the run's range puts a "TABLE" under the "NODE" of the text it is
    // anchored in.
    for (const hs::UIDRef& anchored : AnchoredItems(story, range.Start(), range.Length())) {
        const hs::UIDRef modelRef = TableModelOf(anchored);
        const hs::InterfacePtr<hs::ITableModel> table(modelRef, hs::IID_ITABLEMODEL);
        if (!table)
            continue;
        const hs::InterfacePtr<hs::ITableCellThreads> threads(modelRef, hs::IID_ITABLECELLTHREADS);
        DOMElement* tableElement = NewElement(node, L"TABLE");
        // Two UIDs are in use here: the "id" attribute takes that of the anchored item, while the
        // cell flow ids below are looked up with that of the table model.
        SetIntAttribute(*tableElement, L"id", static_cast<int>(anchored.GetUID()));
        for (const hs::GridAddress& cell : table->GetCells()) {
            // Stays 0 for a cell without a text thread, or when the table has no thread interface.
            int id = 0;
            if (threads && threads->GetCellThread(table->GetGridID(cell)) >= 0)
                id = ZelTextModel(story).GetCellFlowId(modelRef.GetUID(), cell.row, cell.col);
            DOMElement* cellElement = NewElement(*tableElement, L"CELLTEXTFLOW");
            SetIntAttribute(*cellElement, L"id", id);
            SetIntAttribute(*cellElement, L"column", cell.col);
            SetIntAttribute(*cellElement, L"row", cell.row);
            // A graphic cell whose frame is not valid keeps its "CELLTEXTFLOW" with id, column and
            // row, and just lacks the preview attributes.
            if (table->GetCellContentType(cell) == hs::kGraphicCellContentBoss) {
                KelPageItem frame(hs::UIDRef(modelRef.GetDataBase(), table->GetGraphicCellFrame(cell)));
                if (frame.IsValid()) {
                    zel_graphic::SetAttribute(*cellElement, L"preview", CellPreviewName(frame));
                    zel_graphic::SetAttribute(*cellElement, L"PATH", zel_graphic::LinkedSource(frame));
                    SetIntAttribute(*cellElement, L"virtualpathid", frame.GetVirtualPathId());
                    zel_graphic::SetAttribute(*cellElement, L"relativevirtualpath", frame.GetRelativeVirtualPath());
                }
            }
            tableElement->appendChild(cellElement);
        }
        node.appendChild(tableElement);
    }
}

int ZelContentManagerUtil::GetTextFlowId(const KelPageItem& frame)
{
    const hs::UIDRef story = GetFrameStoryRef(frame.GetUIDRef());
    if (story.IsNull())
        return 0;
    const int id = ZelTextModel(story).GetStoryFlowId();
    // Keeps the counter above the ids returned so far, in whatever order they come: starting at 0,
    // id 7 raises it to 8 and a following id 3 leaves it at 8. A frame without a story does not
    // touch it.
    lastTextFlowId_ = std::max(lastTextFlowId_, id + 1);
    return id;
}

// Counts from zero, so a frame on the third spread gives 2. A result of 0 can mean the first
// spread or that no spread was found.
int ZelContentManagerUtil::GetSpreadIndex(const KelPageItem& frame)
{
    KelPage page;
    if (!frame.GetPage(page))
        return 0;
    const hs::UIDRef spread = page.GetSpreadRef();
    const hs::UIDRef documentRef = document_->GetUIDRef();
    const hs::InterfacePtr<hs::ISpreadList> spreads(documentRef, hs::IID_ISPREADLIST);
    if (spread.IsNull() || !spreads)
        return 0;
    for (hs::int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        if (spreads->GetNthSpreadUID(i) == spread.GetUID())
            return i;
    }
    return 0;
}

// Gives 0 when no stacking position is reported for the frame.
int ZelContentManagerUtil::GetZOrder(const KelPageItem& frame)
{
    int position = 0;
    return frame.GetStackingPosition(position) ? position : 0;
}
