#pragma once
// The IDs of the host's selection: the abstract selection, its concrete selections, their targets
// and suites, and the active-selection messages.
//
// Published numbers where the plug-ins observe them; the others from the stand-in's private range
// in the 0x7Fx016xx block (classes 0x7F0016xx, implementations 0x7F1016xx, interfaces 0x7F2016xx).

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

namespace hs {

// Bosses. One abstract selection per document; it owns one concrete selection per kind. The
// plug-ins add their suites to these classes: abstract suites on the abstract selection, concrete
// suites on the concrete selection of their kind.
inline constexpr ClassID kAbstractSelectionBoss{0x7F001600};
inline constexpr ClassID kLayoutSelectionBoss{0x7F001601};
inline constexpr ClassID kTextSelectionBoss{0x7F001602};

// Interfaces with published numbers.
inline constexpr PMIID IID_ILAYOUTTARGET{0x17F};
inline constexpr PMIID IID_ISELECTIONMANAGER{0x182};
inline constexpr PMIID IID_IINTEGRATORTARGET{0x19E};
inline constexpr PMIID IID_ITEXTTARGET{0x27E};
inline constexpr PMIID IID_ILAYOUTSELECTIONSUITE{0x2C62};
inline constexpr PMIID IID_ISELECTIONUTILS{0x16103};
inline constexpr PMIID IID_ITEXTSELECTIONSUITE{0x1D30F};

// Interfaces of the stand-in's own.
inline constexpr PMIID IID_ISELECTIONDATA{0x7F201600};
inline constexpr PMIID IID_ISELECTIONOWNER{0x7F201601};
inline constexpr PMIID IID_IACTIVESELECTIONS{0x7F201602};

// Implementations.
inline constexpr ImplementationID kSelectionManagerImpl{0x7F101600};
inline constexpr ImplementationID kIntegratorTargetImpl{0x7F101601};
inline constexpr ImplementationID kSelectionDataImpl{0x7F101602};
inline constexpr ImplementationID kSelectionOwnerImpl{0x7F101603};
inline constexpr ImplementationID kLayoutTargetImpl{0x7F101604};
inline constexpr ImplementationID kLayoutSelectionSuiteImpl{0x7F101605};
inline constexpr ImplementationID kTextTargetImpl{0x7F101606};
inline constexpr ImplementationID kTextSelectionSuiteImpl{0x7F101607};
inline constexpr ImplementationID kActiveSelectionsImpl{0x7F101608};

// What an active-selection observer's Update is told (its theChange; changedBy is the
// SelectionMessage).
inline constexpr ClassID kSelectionChangedMessage{0x7F001610};
inline constexpr ClassID kSelectionAttributeChangedMessage{0x7F001611};

}  // namespace hs
