#pragma once
// The plug-in's listener of the host's active selection.

#include "host/base/UIDRef.h"
#include "host/selection/ActiveSelectionObserver.h"

/**
    Registered under 0x186217 on the application, attached under 0x186208 by the start-up service.
    On each change of the active selection (and on a text attribute change of it) it recomputes the
    process-wide selection state (the front document's reference here; its ids and the two flags in
    ZelFrontDocContext) and hands the selection to the palettes, the formula panel's link and the
    model plug-in's place mode (VyKelSelectionReceivers). With no front document the state is
    cleared and the palettes that hold selected frames are told there is no selection. Nothing leaves the host callbacks: a failure is logged. Host main thread only.
*/
class VyKelSelectionObserver final : public hs::ActiveSelectionObserver
{
public:
    explicit VyKelSelectionObserver(hs::IPMUnknown* boss);
    ~VyKelSelectionObserver() override;

    /** Recomputes the selection state for the active selection (may be null) and tells the
        receivers. Needs no observer: the active document is read from the session. */
    static void PublishSelection(hs::IPMUnknown* selection);
    /** The front document as the last publication saw it; null at start and with no front
        document. */
    static const hs::UIDRef& GetCurrentDocument();
    /** The content palette's refresh publishes the active selection through the order hook. */
    static void RegisterOrderHooks();
    static void UnregisterOrderHooks();

protected:
    void OnSelectionChanged(const hs::SelectionMessage* message) override;
    /** Publishes only when the change concerns the text suite (0xC1A33). */
    void OnSelectionAttributeChanged(const hs::SelectionMessage* message) override;

private:
    void PublishCurrentSelection();
};
