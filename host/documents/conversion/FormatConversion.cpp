/*
 * Rewrites the loaded contents of a document file in place, as the conversion providers direct.
 * Run walks the providers and the conversions they declare, and hands each known conversion to
 * ConvertObjects, which asks the provider about an object's class first and its chunks second. The
 * passes share one Contents, so a later conversion sees the classes and chunk IDs an earlier one
 * left. Plug-in answers go into variables set beforehand to a harmless default.
 */
#include "host/documents/conversion/FormatConversion.h"

#include "host/base/HostConstants.h"
#include "host/documents/conversion/IConversionProvider.h"
#include "host/journal/Journal.h"
#include "host/objects/ClassTable.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/journal/PlugInCall.h"
#include "host/services/ServiceRegistry.h"

#include <string>

namespace hs {

namespace {

std::string VersionText(const ConversionVersion& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor);
}

// Host state and black-box data belong to the host; conversions see the persistent chunks only.
bool IsHostChunk(ClassID boss, ImplementationID impl) {
  // Two host-state IDs are tested because an object whose class binds no host state keeps it under
  // kUnboundHostStateImpl.
  return impl == kBlackBoxDataImpl || impl == kUnboundHostStateImpl ||
         impl == ClassTable::Running()->GetHostStateImpl(boss);
}

void ConvertObjects(IConversionProvider& provider, int32 conversion, DocumentFile::Contents& contents) {
  // The loop head has no increment: erase returns the next object, and the other path advances at
  // the end of the body.
  for (auto it = contents.objects.begin(); it != contents.objects.end();) {
    const UID uid = it->first;
    ObjectState& object = it->second;
    auto status = IConversionProvider::kNothingToConvert;
    CallPlugIn("IConversionProvider::ShouldConvertClass",
               [&] { status = provider.ShouldConvertClass(object.boss, conversion); });
    // A root marked for removal falls through with its class unchanged, and its chunks are still
    // offered for conversion.
    if (status == IConversionProvider::kMustRemove && uid != contents.root) {
      Journal::Write("conversion", "removed object " + std::to_string(uid) + " of class " + ToHex(object.boss));
      it = contents.objects.erase(it);
      continue;
    }
    if (status == IConversionProvider::kMustConvert) {
      ClassID converted = object.boss;
      CallPlugIn("IConversionProvider::ConvertClass", [&] { converted = provider.ConvertClass(object.boss, conversion); });
      Journal::Write("conversion", "object " + std::to_string(uid) + " class " + ToHex(object.boss) + " -> " +
                                       ToHex(converted));
      object.boss = converted;
    }
    // Chunks are gathered in a new map because a conversion may change their keys while the old
    // map is being walked.
    std::map<ImplementationID, std::vector<uchar>> chunks;
    for (auto& [impl, bytes] : object.chunks) {
      // Reset for each chunk, so that a host chunk, which is not offered to the provider, does not
      // inherit the previous answer.
      status = IConversionProvider::kNothingToConvert;
      if (!IsHostChunk(object.boss, impl))
        CallPlugIn("IConversionProvider::ShouldConvertImplementation",
                   [&, impl = impl] { status = provider.ShouldConvertImplementation(impl, conversion); });
      ImplementationID target = impl;
      if (status == IConversionProvider::kMustRemove) {
        Journal::Write("conversion", "dropped " + ToHex(impl) + " of object " + std::to_string(uid));
        continue;
      }
      if (status == IConversionProvider::kMustConvert) {
        CallPlugIn("IConversionProvider::ConvertTag", [&, impl = impl] { target = provider.ConvertTag(impl, conversion); });
        Journal::Write("conversion", "moved " + ToHex(impl) + " of object " + std::to_string(uid) + " to " +
                                         ToHex(target));
      }
      // The first chunk to reach an ID keeps it. If chunk 5 moves to 9 and the object also has an
      // unchanged 9 later in map order, that later one is dropped.
      if (!chunks.emplace(target, std::move(bytes)).second)
        Journal::Write("conversion", "dropped " + ToHex(impl) + " of object " + std::to_string(uid) + ": " +
                                         ToHex(target) + " is taken");
    }
    object.chunks = std::move(chunks);
    ++it;
  }
}

}  // namespace

void FormatConversion::Run(DocumentFile::Contents& contents) {
  Journal::Write("conversion", "file format " + std::to_string(contents.version.major) + "." +
                                   std::to_string(contents.version.minor));
  for (IPMUnknown* providerBoss : ServiceRegistry::Running()->FindProviders(kConversionService)) {
    InterfacePtr<IConversionProvider> provider(providerBoss, IID_ICONVERSIONPROVIDER);
    if (!provider) continue;
    int32 count = 0;
    PluginID plugin;
    CallPlugIn("IConversionProvider::CountConversions", [&] {
      count = provider->CountConversions();
      plugin = provider->GetPluginID();
    });
    // The index n names the conversion in GetNthConversion and again in the ShouldConvert and
    // Convert calls. The versions are just journaled here; the provider's answers decide what
    // changes.
    for (int32 n = 0; n < count; ++n) {
      ConversionVersion from, to;
      bool16 known = kFalse;
      CallPlugIn("IConversionProvider::GetNthConversion", [&] { known = provider->GetNthConversion(n, &from, &to); });
      if (!known) continue;
      Journal::Write("conversion", "provider " + ToHex(GetClass(providerBoss)) + " converts " + ToHex(plugin) +
                                       " data " + VersionText(from) + " -> " + VersionText(to));
      ConvertObjects(*provider, n, contents);
    }
  }
}

}  // namespace hs
