#pragma once
// A plug-in's conversion of its data in documents of an older format.

#include "host/base/HostIDs.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// The version of a plug-in's data format (major.minor).
struct ConversionVersion {
  int32 major = 0;
  int32 minor = 0;
};

// Sits on a provider of kConversionService. When a document file of an older stand-in format
// opens (the document is then "converted"), the host runs every declared conversion of every
// provider over the file's objects, before any object exists:
//  - for each object, ShouldConvertClass; kMustConvert replaces the class with ConvertClass's
//    answer, kMustRemove drops the object (never the document itself);
//  - for each chunk of a persistent implementation (not the host state or black-box data),
//    ShouldConvertImplementation; kMustConvert moves the chunk to ConvertTag's implementation,
//    kMustRemove drops the chunk.
// Every call is guarded; the journal (kind "conversion") lists what each conversion changed.
class IConversionProvider : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICONVERSIONPROVIDER;

  enum ConversionStatus : int32 { kNothingToConvert = 0, kMustConvert = 1, kMustRemove = 2 };

  // The plug-in whose data the provider converts.
  virtual PluginID GetPluginID() const = 0;
  virtual int32 CountConversions() const = 0;
  // The formats conversion n goes from and to; kFalse outside 0..count-1.
  virtual bool16 GetNthConversion(int32 n, ConversionVersion* from, ConversionVersion* to) const = 0;
  virtual ConversionStatus ShouldConvertImplementation(ImplementationID impl, int32 conversion) const = 0;
  virtual ImplementationID ConvertTag(ImplementationID impl, int32 conversion) const = 0;
  virtual ConversionStatus ShouldConvertClass(ClassID boss, int32 conversion) const = 0;
  virtual ClassID ConvertClass(ClassID boss, int32 conversion) const = 0;
};

}  // namespace hs
