/*
 * Formats the slider-edited number with two decimals; the base class does the editing and storing.
 * Only the text is rounded: 3.14159 is sent as "3.14" while the number keeps its digits.
 */
#include "ui/browser/ZelQueryParameterDouble.h"

#include <iomanip>
#include <locale>
#include <sstream>

ZelQueryParameterDouble::ZelQueryParameterDouble(std::wstring name, int markerFlag, double minimum, double maximum,
                                                 double step)
    : ZelQueryParameterNumber(7, std::move(name), markerFlag, minimum, maximum, step)
{
}

ZelQueryParameterDouble::~ZelQueryParameterDouble() = default;

std::unique_ptr<ZelQueryParameter> ZelQueryParameterDouble::Clone() const
{
    auto clone = std::make_unique<ZelQueryParameterDouble>(GetName(), GetMarkerFlag(), GetMinimum(), GetMaximum(),
                                                           GetStep());
    CopyValueTo(*clone);
    return clone;
}

std::wstring ZelQueryParameterDouble::FormatNumber(double value) const
{
    std::wostringstream stream;
    // The classic locale keeps the full stop and adds no digit grouping, whatever the global
    // locale is.
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(2) << value;
    return stream.str();
}
