#pragma once
// A query parameter holding a number edited with a slider.

#include "ui/browser/ZelQueryParameterNumber.h"

/** Kind 7: the text is the number with two decimals (12.5 gives "12.50"). Message thread only. */
class ZelQueryParameterDouble : public ZelQueryParameterNumber
{
public:
    ZelQueryParameterDouble(std::wstring name, int markerFlag, double minimum, double maximum, double step);
    ~ZelQueryParameterDouble() override;

    std::unique_ptr<ZelQueryParameter> Clone() const override;

protected:
    std::wstring FormatNumber(double value) const override;
};
