#pragma once
// A query parameter holding a number edited with a slider.

#include "ui/browser/ZelQueryParameterNumber.h"

/** Kind 2: the text is the number in fixed notation with six decimals in the "C"
    locale (12 gives "12.000000"). Message thread only. */
class ZelQueryParameterInteger : public ZelQueryParameterNumber
{
public:
    ZelQueryParameterInteger(std::wstring name, int markerFlag, double minimum, double maximum, double step);
    ~ZelQueryParameterInteger() override;

    std::unique_ptr<ZelQueryParameter> Clone() const override;

protected:
    std::wstring FormatNumber(double value) const override;
};
