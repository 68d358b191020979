/*
 * Gathers the cell attributes and passes each write or apply request to them in turn. The
 * constructor registers them through Add, which gives ownership to the base style and keeps plain
 * pointers of the cell type for the loops. Both loops follow the order of registration.
 */
#include "commonZi/TextAttributes/VyTableCellStyle.h"

#include "commonZi/TextAttributes/VyTEBStrokeAttr.h"
#include "commonZi/TextAttributes/VyTEDiagnalsLineAttr.h"
#include "commonZi/TextAttributes/VyTEFBaselineAttr.h"
#include "commonZi/TextAttributes/VyTEFillColorAttr.h"
#include "commonZi/TextAttributes/VyTEGradientFillAttr.h"
#include "commonZi/TextAttributes/VyTEGradientStokeAttr.h"
#include "commonZi/TextAttributes/VyTEInsetAttr.h"
#include "commonZi/TextAttributes/VyTELStrokeAttr.h"
#include "commonZi/TextAttributes/VyTEPrioriyAttr.h"
#include "commonZi/TextAttributes/VyTEPropertyAttr.h"
#include "commonZi/TextAttributes/VyTERStrokeAttr.h"
#include "commonZi/TextAttributes/VyTETStrokeAttr.h"
#include "commonZi/TextAttributes/VyTEVJustificationAttr.h"
#include "host/tables/ITableModel.h"

using namespace hs;

VyTableCellStyle::VyTableCellStyle(IDocument* context) : VyStyle(context)
{
    // This order is also the order in which keys are written to the document and pending values
    // are applied, so moving a line changes the output.
    Add(std::make_unique<VyTEPropertyAttr>(this));
    Add(std::make_unique<VyTEPrioriyAttr>(this));
    Add(std::make_unique<VyTEInsetAttr>(this));
    Add(std::make_unique<VyTEVJustificationAttr>(this));
    Add(std::make_unique<VyTEFBaselineAttr>(this));
    Add(std::make_unique<VyTETStrokeAttr>(this));
    Add(std::make_unique<VyTELStrokeAttr>(this));
    Add(std::make_unique<VyTEBStrokeAttr>(this));
    Add(std::make_unique<VyTERStrokeAttr>(this));
    Add(std::make_unique<VyTEDiagnalsLineAttr>(this));
    Add(std::make_unique<VyTEFillColorAttr>(this));
    Add(std::make_unique<VyTEGradientFillAttr>(this));
    Add(std::make_unique<VyTEGradientStokeAttr>(this));
}

bool VyTableCellStyle::WriteCell(const InterfacePtr<ITableModel>& table, const GridAddress& cell,
                                 XERCES_CPP_NAMESPACE::DOMDocument* document, XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // Each result is dropped: an attribute that appended nothing does not stop the others.
    for (VyTableCellAttr* attribute : cellAttributes_)
        attribute->WriteCell(table, cell, document, parent);
    return true;
}

bool VyTableCellStyle::ApplyToCell(const InterfacePtr<ITableModel>& table, int32 a, int32 b)
{
    // RunOrWarn wraps one attribute at a time, so a value that raises std::bad_cast costs its own
    // key only. The pending test comes first, so idle attributes are not run.
    for (VyTableCellAttr* attribute : cellAttributes_)
        if (attribute->IsPending())
            RunOrWarn(KeyOf(*attribute), attribute->GetValue(), [&] { attribute->ApplyToCell(table, a, b); });
    return true;
}

void VyTableCellStyle::Add(std::unique_ptr<VyTableCellAttr> attribute)
{
    // The pointer must be taken before the move, which leaves the unique_ptr empty. It stays
    // usable only as long as the base holds the attribute.
    cellAttributes_.push_back(attribute.get());
    AddAttribute(std::move(attribute));
}
