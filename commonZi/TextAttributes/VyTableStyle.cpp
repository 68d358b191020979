/*
 * Keeps the sixteen table attributes in one fixed list and walks it to write a table's formatting
 * or to apply values read from text. The constructor fills the list through Add, which also hands
 * the attribute to the VyStyle base, so both work on the same objects. Values must have reached
 * the attributes before ApplyToTable runs, since it skips those with nothing pending.
 */
#include "commonZi/TextAttributes/VyTableStyle.h"

#include "commonZi/TextAttributes/VyTBBordersAttr.h"
#include "commonZi/TextAttributes/VyTCDimenionsAttr.h"
#include "commonZi/TextAttributes/VyTColFillPatternAttr.h"
#include "commonZi/TextAttributes/VyTColStokePatternAttr.h"
#include "commonZi/TextAttributes/VyTColStrokeAttr.h"
#include "commonZi/TextAttributes/VyTHeaderFooterAttr.h"
#include "commonZi/TextAttributes/VyTLBordersAttr.h"
#include "commonZi/TextAttributes/VyTPropertyAttr.h"
#include "commonZi/TextAttributes/VyTRBordersAttr.h"
#include "commonZi/TextAttributes/VyTRDimenionsAttr.h"
#include "commonZi/TextAttributes/VyTRKeepsAttr.h"
#include "commonZi/TextAttributes/VyTRowFillPatternAttr.h"
#include "commonZi/TextAttributes/VyTRowStokeAttr.h"
#include "commonZi/TextAttributes/VyTRowStrokePatternAttr.h"
#include "commonZi/TextAttributes/VyTSpacingsAttr.h"
#include "commonZi/TextAttributes/VyTTBordersAttr.h"
#include "host/tables/ITableModel.h"

using namespace hs;

VyTableStyle::VyTableStyle(IDocument* context) : VyStyle(context)
{
    // The order of these calls is the order in which keys are written and applied, so moving a
    // line changes both.
    Add(std::make_unique<VyTHeaderFooterAttr>(this));
    Add(std::make_unique<VyTPropertyAttr>(this));
    Add(std::make_unique<VyTLBordersAttr>(this));
    Add(std::make_unique<VyTRBordersAttr>(this));
    Add(std::make_unique<VyTTBordersAttr>(this));
    Add(std::make_unique<VyTBBordersAttr>(this));
    Add(std::make_unique<VyTSpacingsAttr>(this));
    Add(std::make_unique<VyTRDimenionsAttr>(this));
    Add(std::make_unique<VyTRKeepsAttr>(this));
    Add(std::make_unique<VyTCDimenionsAttr>(this));
    Add(std::make_unique<VyTColStrokeAttr>(this));
    Add(std::make_unique<VyTColFillPatternAttr>(this));
    Add(std::make_unique<VyTColStokePatternAttr>(this));
    Add(std::make_unique<VyTRowStokeAttr>(this));
    Add(std::make_unique<VyTRowFillPatternAttr>(this));
    Add(std::make_unique<VyTRowStrokePatternAttr>(this));
}

bool VyTableStyle::WriteTable(const InterfacePtr<ITableModel>& table, XERCES_CPP_NAMESPACE::DOMDocument* document,
                              XERCES_CPP_NAMESPACE::DOMElement* parent)
{
    // The attributes' results are dropped, so one that returns false does not stop those after it.
    for (VyTableAttr* attribute : tableAttributes_)
        attribute->WriteTable(table, document, parent);
    return true;
}

bool VyTableStyle::ApplyToTable(const InterfacePtr<ITableModel>& table)
{
    for (VyTableAttr* attribute : tableAttributes_) {
        if (!attribute->IsPending())
            continue;
        // The guard wraps a single value, not the loop: if the second of three values raises, the
        // third still gets its turn. A false result from ApplyValue is ignored too.
        for (const std::wstring& value : attribute->GetValues())
            RunOrWarn(KeyOf(*attribute), value, [&] { attribute->ApplyValue(table, value); });
    }
    return true;
}

void VyTableStyle::Add(std::unique_ptr<VyTableAttr> attribute)
{
    // The pointer must be taken before the move gives the attribute away. This list owns nothing
    // and depends on the base keeping the object alive.
    tableAttributes_.push_back(attribute.get());
    AddAttribute(std::move(attribute));
}
