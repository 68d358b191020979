#pragma once
// How the host converts the model plug-in's data in documents of an older format.

#include "host/documents/conversion/CConversionProvider.h"

/**
    One conversion (index 0) of plug-in 0xC1A00's data, from format 5.1 to 5.2: the chunks of the
    implementations 0x186205 and 0x186206 (which no plug-in registers any more) and of the page
    blob 0xC1A07 are dropped (status kMustRemove); everything else, classes included, is left as the
    base leaves it.
*/
class VyDataConversionProvider final : public hs::CConversionProvider
{
public:
    explicit VyDataConversionProvider(hs::IPMUnknown* boss);

    hs::int32 CountConversions() const override { return 1; }
    hs::bool16 GetNthConversion(hs::int32 n, hs::ConversionVersion* from, hs::ConversionVersion* to) const override;
    ConversionStatus ShouldConvertImplementation(hs::ImplementationID impl, hs::int32 conversion) const override;
};
