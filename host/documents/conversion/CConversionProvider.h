#pragma once
// The base of conversion-provider implementations.

#include "host/documents/conversion/IConversionProvider.h"
#include "host/framework/CPMUnknown.h"

namespace hs {

// Converts nothing: no conversions, every class and implementation left as it is. A provider
// overrides CountConversions and GetNthConversion to declare its conversions and the Should...
// questions for what they change.
class CConversionProvider : public CPMUnknown<IConversionProvider> {
public:
  CConversionProvider(IPMUnknown* boss, PluginID plugin) : CPMUnknown(boss), plugin_(plugin) {}

  PluginID GetPluginID() const override { return plugin_; }
  int32 CountConversions() const override { return 0; }
  bool16 GetNthConversion(int32 n, ConversionVersion* from, ConversionVersion* to) const override { return kFalse; }
  ConversionStatus ShouldConvertImplementation(ImplementationID impl, int32 conversion) const override {
    return kNothingToConvert;
  }
  ImplementationID ConvertTag(ImplementationID impl, int32 conversion) const override { return impl; }
  ConversionStatus ShouldConvertClass(ClassID boss, int32 conversion) const override { return kNothingToConvert; }
  ClassID ConvertClass(ClassID boss, int32 conversion) const override { return boss; }

private:
  PluginID plugin_;
};

}  // namespace hs
