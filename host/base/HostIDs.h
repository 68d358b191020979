#pragma once
// The ID namespaces of the host: one strong type each.

#include "host/base/StrongId.h"

#include <string>

namespace hs {

struct ClassIDTag;
struct PMIIDTag;
struct ImplementationIDTag;
struct ServiceIDTag;
struct ProtocolIDTag;
struct BlackBoxKeyTag;
struct WidgetIDTag;
struct ActionIDTag;
struct ScriptElementIDTag;
struct DrawMessageIDTag;
struct PluginIDTag;

using ClassID = StrongId<ClassIDTag>;
using PMIID = StrongId<PMIIDTag>;
using ImplementationID = StrongId<ImplementationIDTag>;
using ServiceID = StrongId<ServiceIDTag>;
// Notification protocols are interface IDs in the host's model; the separate type keeps them
// apart from the IIDs under which objects are queried.
using ProtocolID = StrongId<ProtocolIDTag>;
using BlackBoxKey = StrongId<BlackBoxKeyTag>;
using WidgetID = StrongId<WidgetIDTag>;
using ActionID = StrongId<ActionIDTag>;
// Four characters packed big-endian, e.g. 'VyDk'.
using ScriptElementID = StrongId<ScriptElementIDTag>;
using DrawMessageID = StrongId<DrawMessageIDTag>;
using PluginID = StrongId<PluginIDTag>;

inline constexpr ClassID kInvalidClass{};
inline constexpr PMIID kInvalidInterfaceID{};
inline constexpr ImplementationID kInvalidImpl{};

// "0x1A2B" for journal lines and dumps.
std::string ToHex(std::uint32_t value);
template <class Tag>
std::string ToHex(StrongId<Tag> id) {
  return ToHex(id.Get());
}

}  // namespace hs
