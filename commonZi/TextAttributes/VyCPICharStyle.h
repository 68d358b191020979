#pragma once
// The container of a run's custom processing-instruction mark ("CPI"); its list is empty.

#include "commonZi/TextAttributes/VyNamedStyle.h"

/** Writes the "CPI" value of a run and takes it back from text; it applies nothing to the host.
    Main thread only; not copyable. */
class VyCPICharStyle : public VyNamedStyle
{
public:
    explicit VyCPICharStyle(hs::IDocument* context = nullptr);
};
