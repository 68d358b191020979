/*
 * Supplies the kind code, cloning and text format for a slider-edited number, leaving the rest to
 * the base class.
 */
#include "ui/browser/ZelQueryParameterInteger.h"

#include "common/VyTextUtils.h"

ZelQueryParameterInteger::ZelQueryParameterInteger(std::wstring name, int markerFlag, double minimum, double maximum,
                                                   double step)
    : ZelQueryParameterNumber(2, std::move(name), markerFlag, minimum, maximum, step)
{
}

ZelQueryParameterInteger::~ZelQueryParameterInteger() = default;

std::unique_ptr<ZelQueryParameter> ZelQueryParameterInteger::Clone() const
{
    auto clone = std::make_unique<ZelQueryParameterInteger>(GetName(), GetMarkerFlag(), GetMinimum(), GetMaximum(),
                                                            GetStep());
    CopyValueTo(*clone);
    return clone;
}

std::wstring ZelQueryParameterInteger::FormatNumber(double value) const
{
    // Nothing here rounds to a whole number; whole values depend on the range and step given: 2.5
    // would give "2.500000".
    return FormatDoubleForLocale(value, "C");
}
