#pragma once
// The "Properties" tab: the properties of the selected items, each edit sent to the server.

#include <vector>

#include "ui/properties/ZelPropertyPanel.h"

class ZelItem;

/**
    Shows the properties of the selected items (those of the first item's kind, from the sheet of
    that kind) and sends every change the user makes at once: one set-property command for all held
    items, with the first item's kind, every id in selection order, the property's key as stored and
    the new value. On success the editor accepts the value, the answer's update group refreshes the
    item cache, a property that reloads on change rebuilds the panel, and the panel's listeners are
    told; on a refusal the editor shows the old value again (the error manager has shown the
    server's message).

    With several items, an editor whose value differs between them shows an empty, paler field.
    Edits not yet sent go to the items shown so far before other items are shown. Holds one
    reference on each item it shows. Message thread only; not copyable.
*/
class ZelPropertyItemPanel : public ZelPropertyPanel
{
public:
    /** Told after each change the server accepted. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void ItemPropertiesCommitted() = 0;
    };

    ZelPropertyItemPanel();
    ~ZelPropertyItemPanel() override;

    /** Shows the properties of the item, or none for null. */
    void SetItem(ZelItem* item);
    /** Shows the properties of a selection; an empty one clears the panel. */
    void SetItems(const std::vector<ZelItem*>& items);
    /** Sends every editor whose shown value differs from its accepted value, in panel order. */
    void CommitPendingEdits();
    /** The items shown, in selection order (the panel's references). */
    const std::vector<ZelItem*>& GetItems() const { return items_; }

    using ZelPropertyPanel::AddListener;
    using ZelPropertyPanel::RemoveListener;
    /** Not owned; each listener is added once. */
    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);

    /** A user change in an editor: sent at once, unless a commit is running. */
    void PropertyChanged(ZelPropertyComponent* editor) override;

private:
    /** Holds the items instead of the ones held so far; an item in both stays held throughout. */
    void HoldItems(const std::vector<ZelItem*>& items);
    void Rebuild();
    /** Sends the editor's property for the held items; true when the server accepted it. */
    bool Commit(ZelPropertyComponent& editor);
    /** The follow-up of an accepted change: the rebuild it asks for and the listeners. */
    void Committed(bool reload);

    std::vector<ZelItem*> items_;
    std::vector<Listener*> itemListeners_;
    bool busy_ = false;

    JUCE_DECLARE_NON_COPYABLE(ZelPropertyItemPanel)
};
