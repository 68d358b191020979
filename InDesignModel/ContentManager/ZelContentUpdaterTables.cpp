// Tables of the content updater: table, cell, dimension and inset marks.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "InDesignModel/ContentManager/PlacingImageScope.h"
#include "InDesignModel/ContentManager/ZelContentUpdaterImages.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonZi/KelPageItem.h"
#include "host/layout/utils/IPathUtils.h"
#include "host/tables/ITableGeometry.h"

#include "common/VyConversions.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableUtils.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/ITextAttrValue.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace
{

// Numbers in the marks are read in the "C" locale, so the decimal separator is a point whatever
// locale the user runs: "12.5" reads the same everywhere.
constexpr char kNumberLocale[] = "C";

// Row, column and cell attribute classes the dimension and inset marks set.
constexpr hs::uint32 kColumnWidth = 0xB60D;
constexpr hs::uint32 kColumnMinWidth = 0xB6DF;
constexpr hs::uint32 kColumnMaxWidth = 0xB6E0;
constexpr hs::uint32 kRowHeight = 0xB60C;
constexpr hs::uint32 kRowMinHeight = 0xB66E;
constexpr hs::uint32 kRowMaxHeight = 0xB66F;
constexpr hs::uint32 kRowSizing = 0xB69F;
constexpr hs::uint32 kInsetTop = 0xB62B;
constexpr hs::uint32 kInsetLeft = 0xB62C;
constexpr hs::uint32 kInsetBottom = 0xB62D;
constexpr hs::uint32 kInsetRight = 0xB62E;

// The row and column sizes a table is inserted with, in points.
constexpr double kInsertRowHeight = 60.0;
constexpr double kInsertColumnWidth = 100.0;

// In the text a table shows as a run of these two units; the code that looks for the position
// behind a table steps over both kinds.
constexpr char16_t kTableAnchor = 0x16;
constexpr char16_t kTableContinued = 0x17;

// Splits a mark's value at its colons. The methods below address the parts by fixed index, so the
// order of the parts is the format of the mark.
std::vector<std::wstring> Parts(const std::wstring& value)
{
    return SplitString(value, L":", true);
}

// Reads the parts from the first as integers, stopping at the first that is not wholly a number;
// the count read comes back.
std::size_t ReadIntegers(const std::vector<std::wstring>& parts, std::vector<std::int32_t>& out)
{
    // The output is cleared first, so the count returned is that of this call alone: "3", "2",
    // "x", "0" gives 2, and the "0" after the bad part is not looked at.
    out.clear();
    for (const std::wstring& part : parts) {
        try {
            out.push_back(ParseLongForLocale(part, kNumberLocale));
        } catch (const std::bad_cast&) {
            break;
        }
    }
    return out.size();
}

// A real, or empty when the part is not wholly a number.
std::optional<double> ReadReal(const std::wstring& part)
{
    try {
        return ParseDoubleForLocale(part, kNumberLocale);
    } catch (const std::bad_cast&) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> ReadInteger(const std::wstring& part)
{
    try {
        return ParseLongForLocale(part, kNumberLocale);
    } catch (const std::bad_cast&) {
        return std::nullopt;
    }
}

// Reads the named parts (0-based) as reals; empty when one is missing or not a number.
std::optional<std::vector<double>> ReadReals(const std::vector<std::wstring>& parts, std::size_t first,
                                             std::size_t count)
{
    // The length is checked before any part is read: first 1 and count 3 need at least four parts.
    // Parts beyond the range are ignored.
    if (parts.size() < first + count)
        return std::nullopt;
    std::vector<double> values;
    for (std::size_t i = first; i < first + count; ++i) {
        const std::optional<double> value = ReadReal(parts[i]);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// Creates one attribute of the given class, sets its value and adds it to the list. Value cannot
// be deduced from the argument, so callers name it, which also fixes the type the argument
// converts to. An attribute that cannot be created is left out, and the others in the list still
// apply.
template <class Value>
void AddAttribute(hs::AttributeBossList& list, hs::uint32 attributeClass, const typename Value::ValueType& value)
{
    const hs::InterfacePtr<Value> made(
        static_cast<Value*>(hs::CreateObject(hs::ClassID(attributeClass), Value::kDefaultIID)));
    if (!made)
        return;
    made->Set(value);
    list.ApplyAttribute(made.get());
}

// The position after the anchor characters of the table in the text, -1 when the table is not
// anchored there: read afresh, so that text written in front of the anchor while the table is
// open does not move the cursor back into what was written.
std::int32_t AfterTableAnchor(hs::ITextModel* model, hs::UID table)
{
    // A null model gives an empty strand pointer, so the check below also covers the model before
    // it is used.
    const hs::InterfacePtr<hs::IOwnedItemStrand> strand(
        model != nullptr ? static_cast<hs::IOwnedItemStrand*>(model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND))
                         : nullptr);
    if (!strand || table == hs::kInvalidUID)
        return -1;
    hs::IDataBase* db = hs::GetDataBase(model);
    const std::int32_t length = model->TotalLength();
    for (std::int32_t at = 0; at < length; ++at) {
        // The unit is tested first because the owned item is looked up just for anchor units; an
        // anchor that belongs to another table is passed over by comparing the table model's UID.
        if (model->GetUnit(at) != kTableAnchor)
            continue;
        const hs::InterfacePtr<hs::ITableFrame> frame(hs::UIDRef(db, strand->GetOwnedUID(at, hs::kTableFrameBoss)),
                                                      hs::IID_ITABLEFRAME);
        if (!frame || frame->GetModelRef().GetUID() != table)
            continue;
        std::int32_t after = at;
        // The length is tested before the unit is read, so a table at the very end of the text
        // gives the text length as its position.
        while (after < length && (model->GetUnit(after) == kTableAnchor || model->GetUnit(after) == kTableContinued))
            ++after;
        return after;
    }
    return -1;
}

} // namespace

// Dispatches one table mark to its handler. It returns true just when a table was opened; closing,
// cell, dimension and inset marks return false, as do a failed insertion and an empty target. The
// cursor is changed in place by cell marks and by closing.
bool ZelContentUpdater::ProcessTableInstruction(hs::ITextModel* model, const std::wstring& target,
                                                const std::wstring& data, std::int32_t& cursor)
{
    // An empty value is a value too: an empty "TABLE" closes the innermost table.
    if (target.empty())
        return false;
    // Index Length() - 1 needs a non-empty list, so this may be called only after the IsEmpty
    // check further down.
    const auto innermost = [this]() {
        return hs::InterfacePtr<hs::ITableModel>(tableList_.GetRef(tableList_.Length() - 1), hs::IID_ITABLEMODEL);
    };
    if (target == L"TABLE") {
        const std::vector<std::wstring> parts = Parts(data);
        if (!parts.empty() && parts.front() == L"on") {
            // InsertTable returns nothing; success shows as growth of tableList_, so its length is
            // taken beforehand.
            const std::int32_t tablesBefore = tableList_.Length();
            InsertTable(model, data, cursor);
            const bool inserted = tableList_.Length() > tablesBefore;
            // The entry is pushed for a failed table too, so that the closing mark belonging to it
            // does not close an outer table. The stack depths are recorded before the table's own
            // position is pushed, which makes positionDepth the index of that position; the run
            // state is saved to be restored later.
            openTables_.push_back(OpenTable{inserted, positionStack_.size(), cellStack_.size(), runState_});
            // A table that could not be made opens nothing: the text goes on at the cursor, in order.
            if (!inserted)
                return false;
            // The position behind the table's anchor run: with the cursor at 10 and three anchor
            // units there, 13 is stored. The cursor itself stays at 10 until a cell mark or the
            // close moves it.
            positionStack_.push_back(cursor + CountTableAnchors(model, cursor));
            return true;
        }
        // Any first part other than "on" closes, not just an empty value.
        CloseTable(model, cursor);
        return false;
    }
    // While the innermost open table is one that failed, its cell, dimension and inset marks are
    // dropped; otherwise they would act on the outer table, which is then the last in tableList_.
    if (tableList_.IsEmpty() || openTables_.empty() || !openTables_.back().inserted)
        return false;
    if (target == L"TABLECELL") {
        // Each cell mark, opening or closing, returns to the run state from before the table, so
        // that formatting set in one cell does not carry into the next.
        runState_ = openTables_.back().outer;
        ProcessTableCell(data, model, innermost().get(), cursor);
    }
    else if (target == L"TCDIMENSIONS")
        ApplyColumnDimensions(innermost().get(), data);
    else if (target == L"TRDIMENSIONS")
        ApplyRowDimensions(innermost().get(), data);
    else if (target == L"TEINSET")
        ApplyCellInsets(innermost().get(), data);
    return false;
}

// Undoes what opening the table pushed: the entry in openTables_, the table in tableList_, and
// whatever lies above the recorded depths in the cell and position stacks.
void ZelContentUpdater::CloseTable(hs::ITextModel* model, std::int32_t& cursor)
{
    // A close without an open table closes nothing; one whose table could not be made moves nothing.
    if (openTables_.empty())
        return;
    const OpenTable table = openTables_.back();
    openTables_.pop_back();
    // The marks met inside a table that could not be made govern the text after it, as if the
    // table marks were not there.
    if (!table.inserted)
        return;
    // This comes after the check for a failed table, which has no entry in tableList_; removing
    // one for it would drop the enclosing table.
    runState_ = table.outer;
    hs::UID closed = hs::kInvalidUID;
    if (!tableList_.IsEmpty()) {
        closed = tableList_.GetRef(tableList_.Length() - 1).GetUID();
        tableList_.Remove(tableList_.Length() - 1);
    }
    // Cells left open inside the table close with it; the cursor returns after the table's anchor.
    cellStack_.resize(std::min(cellStack_.size(), table.cellDepth));
    if (positionStack_.size() > table.positionDepth) {
        // The stored position is the fallback. With positionDepth 0 and stack 13, 40 (a cell still
        // open), the cursor becomes 13 and the stack is emptied; the lookup below replaces 13 if
        // the anchor is found elsewhere by now.
        cursor = positionStack_[table.positionDepth];
        positionStack_.resize(table.positionDepth);
    }
    if (const std::int32_t after = AfterTableAnchor(model, closed); after >= 0)
        cursor = after;
}

// The four containers are cleared together because the depths in openTables_ refer to the sizes of
// the cell and position stacks, and its inserted entries pair with tableList_.
void ZelContentUpdater::ResetTables()
{
    tableList_.Clear();
    cellStack_.clear();
    positionStack_.clear();
    openTables_.clear();
}

// Inserts the table at the cursor, then finds its model through the frame owned by the unit at
// that same position and appends it to tableList_. An early return leaves the list as it was,
// which the caller takes as failure. The cursor is passed by value and does not move here.
void ZelContentUpdater::InsertTable(hs::ITextModel* model, const std::wstring& value, std::int32_t cursor)
{
    const std::optional<TableShape> shape = ParseTableValue(value);
    if (!shape || model == nullptr)
        return;
    const hs::InterfacePtr<hs::ITableUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITableUtils>());
    if (!utils)
        return;
    utils->InsertTable(model, cursor, shape->rows, shape->columns, shape->headerRows, shape->footerRows,
                       kInsertRowHeight, kInsertColumnWidth, hs::kTextCellContentBoss, 1);
    const hs::InterfacePtr<hs::IOwnedItemStrand> strand(static_cast<hs::IOwnedItemStrand*>(
        model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    if (!strand)
        return;
    const hs::UID owned = strand->GetOwnedUID(cursor, hs::kTableFrameBoss);
    if (owned == hs::kInvalidUID)
        return;
    const hs::InterfacePtr<hs::ITableFrame> frame(hs::UIDRef(hs::GetDataBase(model), owned), hs::IID_ITABLEFRAME);
    if (!frame)
        return;
    const hs::UIDRef table = frame->GetModelRef();
    if (table.GetUID() != hs::kInvalidUID)
        tableList_.Append(table.GetUID());
}

// For "on:x:3:2:1:0" the result is 3 rows, 2 columns, 1 header row and 0 footer rows. Fewer than
// six parts, or one of the four that is not a number, gives no shape, and no table is inserted.
std::optional<ZelContentUpdater::TableShape> ZelContentUpdater::ParseTableValue(const std::wstring& value) const
{
    // Parts 3 to 6 are rows, columns, header and footer rows; the first two are not numbers ("on").
    const std::vector<std::wstring> parts = Parts(value);
    if (parts.size() < 6)
        return std::nullopt;
    std::vector<std::int32_t> numbers;
    if (ReadIntegers(std::vector<std::wstring>(parts.begin() + 2, parts.begin() + 6), numbers) < 4)
        return std::nullopt;
    return TableShape{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// Counts the unbroken run of anchor units starting at the position; 0 when there is none, the
// model is null or the position is negative.
std::int32_t ZelContentUpdater::CountTableAnchors(hs::ITextModel* model, std::int32_t position) const
{
    if (model == nullptr || position < 0)
        return 0;
    const std::int32_t length = model->TotalLength();
    std::int32_t count = 0;
    for (std::int32_t at = position; at < length; ++at) {
        const char16_t unit = model->GetUnit(at);
        if (unit != kTableAnchor && unit != kTableContinued)
            break;
        ++count;
    }
    return count;
}

// Opens or closes a cell of the innermost table. Opening moves the cursor to the start of the
// cell's text and pushes one entry on each of the two stacks; closing pops one from each, so they
// stay in step.
void ZelContentUpdater::ProcessTableCell(const std::wstring& value, hs::ITextModel* model, hs::ITableModel* table,
                                         std::int32_t& cursor)
{
    if (table == nullptr)
        return;
    const std::vector<std::wstring> parts = Parts(value);
    if (!parts.empty() && parts.front() == L"off") {
        // Only a cell opened inside the innermost table closes: a close without one leaves the
        // table's own position (the cursor after its anchor) where it is.
        const std::size_t tableCells = openTables_.empty() ? 0 : openTables_.back().cellDepth;
        // One more than the recorded depth, because the table's own position lies there. With
        // positionDepth 2, a cell closes only when at least four positions are stacked, and the
        // table's is on top afterwards.
        const std::size_t tablePositions = openTables_.empty() ? 0 : openTables_.back().positionDepth + 1;
        if (cellStack_.size() <= tableCells || positionStack_.size() <= tablePositions)
            return;
        cellStack_.pop_back();
        positionStack_.pop_back();
        cursor = positionStack_.back();
        // Text written since the table was opened may have shifted the anchor, so the stored
        // position is used just when the anchor is not found.
        if (const std::int32_t after = AfterTableAnchor(model, hs::GetUID(table)); after >= 0)
            cursor = after;
        return;
    }
    // Merging comes before the lookup of the grid id and text range, so that both are those of the
    // merged cell.
    const hs::GridArea area = ParseCellArea(value);
    const bool single = area.bottomRow - area.topRow == 1 && area.rightCol - area.leftCol == 1;
    if (!single) {
        const hs::InterfacePtr<hs::ITableCommands> commands(table, hs::IID_ITABLECOMMANDS);
        if (commands)
            commands->MergeCells(area);
    }
    const hs::InterfacePtr<hs::ITableCellThreads> threads(table, hs::IID_ITABLECELLTHREADS);
    const hs::GridAddress address = area.TopLeft();
    // When the cell cannot be reached, the method returns before anything is pushed, and the
    // cursor stays where it was.
    if (!threads || model == nullptr || !table->IsValidGridAddress(address))
        return;
    const hs::int32 gridId = table->GetGridID(address);
    hs::int32 start = 0;
    hs::int32 length = 0;
    if (gridId == 0 || !threads->GetCellTextRange(gridId, &start, &length))
        return;
    cursor = start;
    positionStack_.push_back(cursor);
    // The cell's address is kept for the inset marks and pictures that follow, which do not carry
    // one of their own.
    cellStack_.push_back({address.row, address.col, cursor});
}

// Turns a start and an extent into an area whose bottom and right are exclusive: "on:1:2:1:3"
// gives rows 1 to 2 and columns 2 to 5, that is one row and three columns. A part that is missing
// or not a number reads as 0.
hs::GridArea ZelContentUpdater::ParseCellArea(const std::wstring& value) const
{
    const std::vector<std::wstring> parts = Parts(value);
    const auto part = [&parts](std::size_t index) -> std::int32_t {
        if (index >= parts.size())
            return 0;
        return ReadInteger(parts[index]).value_or(0);
    };
    const std::int32_t row = part(1);
    const std::int32_t column = part(2);
    return {row, column, row + part(3), column + part(4)};
}

// The value holds column, width, minimum and maximum: "0:80:20:0" sets column 0 to width 80 and
// minimum 20. Everything is read before anything is applied, so a malformed value changes nothing.
void ZelContentUpdater::ApplyColumnDimensions(hs::ITableModel* table, const std::wstring& value)
{
    const hs::InterfacePtr<hs::ITableCommands> commands(table, hs::IID_ITABLECOMMANDS);
    if (!commands)
        return;
    const std::vector<std::wstring> parts = Parts(value);
    const std::optional<std::int32_t> column = parts.empty() ? std::nullopt : ReadInteger(parts[0]);
    const std::optional<std::vector<double>> reals = ReadReals(parts, 1, 3);
    if (!column || !reals)
        return;
    hs::AttributeBossList list;
    AddAttribute<hs::ITableAttrRealNumber>(list, kColumnWidth, (*reals)[0]);
    AddAttribute<hs::ITableAttrRealNumber>(list, kColumnMinWidth, (*reals)[1]);
    // A maximum of 0 stands for none, so that attribute is left out of the list.
    if ((*reals)[2] != 0)
        AddAttribute<hs::ITableAttrRealNumber>(list, kColumnMaxWidth, (*reals)[2]);
    commands->ApplyColumnOverrides(&list, *column, 1);
}

// As for columns, but with the sizing value second: "2:1:30:15:0" gives row 2, sizing 1, height
// 30, minimum 15 and no maximum.
void ZelContentUpdater::ApplyRowDimensions(hs::ITableModel* table, const std::wstring& value)
{
    const hs::InterfacePtr<hs::ITableCommands> commands(table, hs::IID_ITABLECOMMANDS);
    if (!commands)
        return;
    const std::vector<std::wstring> parts = Parts(value);
    // The size is checked before indexing; the three reals starting at index 2 then require five
    // parts in all.
    const std::optional<std::int32_t> row = parts.size() < 2 ? std::nullopt : ReadInteger(parts[0]);
    const std::optional<std::int32_t> sizing = parts.size() < 2 ? std::nullopt : ReadInteger(parts[1]);
    const std::optional<std::vector<double>> reals = ReadReals(parts, 2, 3);
    if (!row || !sizing || !reals)
        return;
    hs::AttributeBossList list;
    AddAttribute<hs::ITableAttrRealNumber>(list, kRowHeight, (*reals)[0]);
    AddAttribute<hs::ITableAttrRealNumber>(list, kRowMinHeight, (*reals)[1]);
    if ((*reals)[2] != 0)
        AddAttribute<hs::ITableAttrRealNumber>(list, kRowMaxHeight, (*reals)[2]);
    AddAttribute<hs::ITableAttrEnum>(list, kRowSizing, *sizing);
    commands->ApplyRowOverrides(&list, *row, 1);
}

// The four reals are top, left, bottom and right, in that order, and go to the cell opened last.
// All four must be readable, or the insets stay unchanged.
void ZelContentUpdater::ApplyCellInsets(hs::ITableModel* table, const std::wstring& value)
{
    if (cellStack_.empty() || table == nullptr)
        return;
    const std::optional<std::vector<double>> reals = ReadReals(Parts(value), 0, 4);
    if (!reals)
        return;
    const OpenCell& cell = cellStack_.back();
    // The area is asked from the table rather than taken as one by one, since the cell may have
    // been merged when it was opened.
    const hs::GridArea area = table->GetCellArea({cell.row, cell.column});
    SetCellInsets(table, area, (*reals)[0], (*reals)[1], (*reals)[2], (*reals)[3]);
}

void ZelContentUpdater::SetCellInsets(hs::ITableModel* table, const hs::GridArea& area, double top, double left,
                                      double bottom, double right)
{
    const hs::InterfacePtr<hs::ITableCommands> commands(table, hs::IID_ITABLECOMMANDS);
    if (!commands)
        return;
    // The four insets are gathered in one list and applied with a single command.
    hs::AttributeBossList list;
    AddAttribute<hs::ITableAttrRealNumber>(list, kInsetTop, top);
    AddAttribute<hs::ITableAttrRealNumber>(list, kInsetLeft, left);
    AddAttribute<hs::ITableAttrRealNumber>(list, kInsetBottom, bottom);
    AddAttribute<hs::ITableAttrRealNumber>(list, kInsetRight, right);
    commands->ApplyCellOverrides(&list, area);
}

// Puts a picture into the cell opened last: a frame is made with the cell's bounds, given its
// record, filled from the picture sources, transformed, and at the end placed in the cell. The
// unnamed integer is not used.
void ZelContentUpdater::ParseTableCellGraphicContent(const XERCES_CPP_NAMESPACE::DOMElement* element,
                                                     hs::ITextModel* model, std::int32_t, hs::ITableModel* table,
                                                     const std::wstring& preview, std::int32_t binaryId, bool embedded,
                                                     const std::wstring& embeddedName)
{
    // The document observers leave the placement alone: the frame keeps the binary id it is placed from.
    const PlacingImageScope placing;
    if (cellStack_.empty() || table == nullptr)
        return;
    const hs::GridAddress cell{cellStack_.back().row, cellStack_.back().column};
    if (!table->IsValidGridAddress(cell))
        return;
    const hs::InterfacePtr<hs::ITableGeometry> geometry(table, hs::IID_ITABLEGEOMETRY);
    const hs::InterfacePtr<hs::IPathUtils> paths(hs::UtilsBoss::QueryUtils<hs::IPathUtils>());
    hs::IDataBase* db = hs::GetDataBase(table);
    if (!geometry || !paths || db == nullptr)
        return;
    // The frame is created without a parent, in the table's database; it joins the cell in the
    // last step.
    const hs::UID made = paths->CreateRectangleFrame(hs::UIDRef(db, hs::kInvalidUID), geometry->GetCellBounds(cell), 2,
                                                     hs::kTrue, 2, 1);
    if (made == hs::kInvalidUID)
        return;
    const hs::UIDRef frameRef(db, made);
    // The record is prepared before the picture is placed, as the placement works from the binary
    // id.
    zel_updater_images::PrepareInlineRecord(frameRef, model, binaryId, preview);
    if (element != nullptr)
        zel_graphic::KeepUnknownAttributes(KelPageItem(frameRef), *element);
    zel_updater_images::PlaceFromSources(*this, frameRef, binaryId, embedded, embeddedName);
    // The cell's picture keeps the transformation recorded with it, as a frame's does; it is fitted
    // only without one, or in a document of no system type.
    if (element != nullptr && XERCES_CPP_NAMESPACE::XMLString::equals(element->getTagName(), u"GRAPHIC"))
        ApplyImageTransform(frameRef, element, !zel_updater_images::RecordsTransform(*element) || !InSystemDocument());
    const hs::InterfacePtr<hs::ITableCommands> commands(table, hs::IID_ITABLECOMMANDS);
    if (commands)
        commands->PlaceFrameInCell(cell, made);
}
