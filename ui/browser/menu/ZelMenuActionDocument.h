#pragma once
// The popup-menu action of documents (kind 7): checking out their pages.

#include "ui/browser/menu/ZelMenuAction.h"

/**
    Entries 1049 "Check out" (privilege 10) and 1050 "Check out read only" (privilege 13). Both ask
    the server which pages the selected documents have and run a page check-out order for them at
    once, layout, content and all editorial items included.
*/
class ZelMenuActionDocument final : public ZelMenuAction
{
public:
    static constexpr int kCheckout = 1049;
    static constexpr int kCheckoutReadOnly = 1050;

    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;

    /** No pages: the warning "The documents has no pages" and no order. An order error not shown
        yet is shown in a warning box. */
    static void CheckoutDocumentPages(const std::vector<ZelItem*>& items, bool readOnly);
};
