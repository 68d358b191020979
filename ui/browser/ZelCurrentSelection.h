#pragma once
// The process-wide current selection of items.

#include "ui/browser/ZelCurrentSelectionListener.h"
#include "ui/toolkit/detail/OrderedListeners.h"

#include <vector>

class ZelItem;

/**
    The items currently selected and the list selected before them; each list holds one reference
    to each of its items. The item lists given it publish their selections and clicks here, and its
    listeners hear of both. While locked, SetSelection changes nothing. Clear releases everything
    and forgets the listeners (shut-down); references still held when the process ends are
    abandoned, not released. Main thread only. Not copyable.
*/
class ZelCurrentSelection
{
public:
    static ZelCurrentSelection& GetInstance();
    ~ZelCurrentSelection();

    ZelCurrentSelection(const ZelCurrentSelection&) = delete;
    ZelCurrentSelection& operator=(const ZelCurrentSelection&) = delete;

    // A list with the same pointers in the same order as the current one changes nothing, and no
    // reference count moves. Any other list becomes current (its items retained); the current
    // list becomes the previous one and the list before it is released; then the listeners hear
    // CurrentSelectionChanged. While locked, nothing happens.
    void SetSelection(const std::vector<ZelItem*>& items);
    const std::vector<ZelItem*>& GetSelection() const;
    // Tells every listener CurrentSelectionItemClicked; the selection itself does not change.
    void ItemClicked(ZelItem* item, int modifierFlags);
    void SetLocked(bool locked);
    bool IsLocked() const;
    // Ignores null and a listener already registered; not owned. Safe during a notification.
    void AddListener(ZelCurrentSelectionListener* listener);
    void RemoveListener(ZelCurrentSelectionListener* listener);
    // Releases the items of both lists, empties them and forgets every listener.
    void Clear();

private:
    ZelCurrentSelection();

    std::vector<ZelItem*> current_;
    std::vector<ZelItem*> previous_;
    bool locked_ = false;
    zel::toolkit::detail::OrderedListeners<ZelCurrentSelectionListener> listeners_;
};
