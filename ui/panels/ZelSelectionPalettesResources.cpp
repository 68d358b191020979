/*
 * Adds the resource rows of three palettes that differ only in name, ids and size.
 * AddSelectionPalettesResources holds those values, and AddSelectionPaletteRows turns each set
 * into two class rows and one panel row.
 */
#include "ui/panels/ZelSelectionPalettesResources.h"

#include "host/plugins/PlugInResources.h"
#include "host/views/ViewIDs.h"
#include "ui/panels/ZelSelectionPalettesIDs.h"
#include "ui/panels/host/ZelPanelHostIDs.h"

namespace
{

// Filled by position, so the order of the fields matters: the panel and view ids share their
// types, and a swapped pair would still compile.
struct SelectionPaletteRows
{
    const char* name;
    hs::ClassID panelBoss;
    hs::WidgetID panelWidget;
    hs::ClassID viewBoss;
    hs::WidgetID viewWidget;
    hs::ImplementationID view;
    hs::PMRect bounds;
};

// Each call appends to the table, so three calls give six class rows and three panel rows.
void AddSelectionPaletteRows(hs::PlugInResources& resources, const SelectionPaletteRows& rows)
{
    resources.bosses.push_back(
        {rows.panelBoss,
         {{hs::IID_ICONTROLVIEW, kJucePanelViewImpl}, {hs::IID_IPANELCONTROLDATA, hs::kPanelControlDataImpl}}});
    resources.bosses.push_back(
        {rows.viewBoss, {{hs::IID_ICONTROLVIEW, rows.view}, {hs::IID_IDRAGDROPSOURCE, kVyIDCCDragDropSourceImpl}}});
    // The bounds are used twice, so the view fills its panel; for the import palette both are 250
    // by 240.
    resources.panels.push_back(
        {rows.name, {rows.panelBoss, rows.panelWidget, rows.bounds, {{rows.viewBoss, rows.viewWidget, rows.bounds, {}}}}});
}

} // namespace

void AddSelectionPalettesResources(hs::PlugInResources& resources)
{
    AddSelectionPaletteRows(resources, {kImportPaletteName, kZelImportPanelBoss, kZelImportPanelWidget, kZelImportViewBoss,
                                        kZelImportViewWidget, kZelImportViewImpl, {0, 0, 250, 240}});
    AddSelectionPaletteRows(resources, {kTemplateBoxPaletteName, kZelTemplateBoxPanelBoss, kZelTemplateBoxPanelWidget,
                                        kZelTemplateBoxViewBoss, kZelTemplateBoxViewWidget, kZelTemplateBoxViewImpl,
                                        {0, 0, 200, 60}});
    AddSelectionPaletteRows(resources, {kToolInfoPaletteName, kZelToolInfoPanelBoss, kZelToolInfoPanelWidget,
                                        kZelToolInfoViewBoss, kZelToolInfoViewWidget, kZelToolInfoViewImpl,
                                        {0, 0, 300, 400}});
}
