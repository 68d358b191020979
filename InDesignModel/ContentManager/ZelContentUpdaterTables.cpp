// Tables of the content updater: table, cell, dimension and inset marks.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

bool ZelContentUpdater::ProcessTableInstruction(hs::ITextModel*, const std::wstring&, const std::wstring&,
                                                std::int32_t&)
{
    return false;
}

void ZelContentUpdater::InsertTable(hs::ITextModel*, const std::wstring&, std::int32_t) {}

std::optional<ZelContentUpdater::TableShape> ZelContentUpdater::ParseTableValue(const std::wstring&) const
{
    return std::nullopt;
}

std::int32_t ZelContentUpdater::CountTableAnchors(hs::ITextModel*, std::int32_t) const
{
    return 0;
}

void ZelContentUpdater::ProcessTableCell(const std::wstring&, hs::ITextModel*, hs::ITableModel*, std::int32_t&) {}

hs::GridArea ZelContentUpdater::ParseCellArea(const std::wstring&) const
{
    return {};
}

void ZelContentUpdater::ApplyColumnDimensions(hs::ITableModel*, const std::wstring&) {}

void ZelContentUpdater::ApplyRowDimensions(hs::ITableModel*, const std::wstring&) {}

void ZelContentUpdater::ApplyCellInsets(hs::ITableModel*, const std::wstring&) {}

void ZelContentUpdater::SetCellInsets(hs::ITableModel*, const hs::GridArea&, double, double, double, double) {}

void ZelContentUpdater::ParseTableCellGraphicContent(const XERCES_CPP_NAMESPACE::DOMElement*, hs::ITextModel*,
                                                     std::int32_t, hs::ITableModel*, const std::wstring&, std::int32_t,
                                                     bool, const std::wstring&)
{
}
