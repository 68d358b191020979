#pragma once
// A reduced document observer that the system registers on documents and never attaches.

#include "host/base/HostIDs.h"
#include "host/framework/CObserver.h"

/** Bound on documents under kObserverIID; it keeps the base's behaviour throughout. */
class KelSLDocObserver final : public hs::CObserver
{
public:
    /** The interface the observer is bound under. */
    static constexpr hs::PMIID kObserverIID{0xC1A40};

    explicit KelSLDocObserver(hs::IPMUnknown* boss);
};
