/*
 * Tells the host that data of format 5.1 reaches 5.2 in one step, and which stored data is thrown
 * away on the way. GetNthConversion gives the version pair for an index, and
 * ShouldConvertImplementation decides for a single implementation, handing whatever is not singled
 * out here to the base class.
 */
#include "InDesignModel/Scripting/VyDataConversionProvider.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyDataConversionProvider, kVyDataConversionProviderImpl);

namespace {

// Implementations with the user-interface plug-in's prefix that it does not register.
constexpr hs::ImplementationID kDroppedInterfaceDataImpl{0x186205};
constexpr hs::ImplementationID kDroppedInterfaceDataNextImpl{0x186206};

} // namespace

VyDataConversionProvider::VyDataConversionProvider(hs::IPMUnknown* boss) : CConversionProvider(boss, kZelModelPluginID) {}

hs::bool16 VyDataConversionProvider::GetNthConversion(hs::int32 n, hs::ConversionVersion* from,
                                                      hs::ConversionVersion* to) const
{
    if (n != 0)
        return hs::kFalse;
    // Either output may be null, so a caller can ask for one version alone.
    if (from)
        *from = {5, 1};
    if (to)
        *to = {5, 2};
    return hs::kTrue;
}

hs::IConversionProvider::ConversionStatus VyDataConversionProvider::ShouldConvertImplementation(
    hs::ImplementationID impl, hs::int32 conversion) const
{
    // The conversion index is not looked at for these three, so a second conversion would drop
    // them as well.
    if (impl == kDroppedInterfaceDataImpl || impl == kDroppedInterfaceDataNextImpl || impl == kVyPageDataPersistImpl)
        return kMustRemove;
    return CConversionProvider::ShouldConvertImplementation(impl, conversion);
}
