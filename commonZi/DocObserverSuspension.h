#pragma once

#include "host/notify/IObserver.h"
#include "host/objects/InterfacePtr.h"

/** Holds the model plug-in's observer of a document disabled for its life and gives it back its
    former state, also when the work in between throws. Nothing without an observer. */
class DocObserverSuspension
{
public:
    // The model plug-in's document observer on the document.
    static constexpr hs::PMIID kObserverIID{0xC1A2E};

    explicit DocObserverSuspension(const hs::UIDRef& document) : observer_(document, kObserverIID)
    {
        if (!observer_)
            return;
        wasEnabled_ = observer_->IsEnabled();
        observer_->SetEnabled(false);
    }
    ~DocObserverSuspension()
    {
        if (observer_)
            observer_->SetEnabled(wasEnabled_);
    }
    DocObserverSuspension(const DocObserverSuspension&) = delete;
    DocObserverSuspension& operator=(const DocObserverSuspension&) = delete;

private:
    hs::InterfacePtr<hs::IObserver> observer_;
    bool wasEnabled_ = false;
};
