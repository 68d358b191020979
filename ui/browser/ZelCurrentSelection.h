#pragma once
// The process-wide current selection of items.

#include <vector>

class ZelItem;

/**
    The items currently selected and the list selected before them; each list holds one reference
    to each of its items. Nothing in the user-interface plug-in sets the selection yet, so its
    readers find it empty. Clear releases everything (shut-down); references still held when the
    process ends are abandoned, not released. Main thread only. Not copyable.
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
    // list becomes the previous one and the list before it is released.
    void SetSelection(const std::vector<ZelItem*>& items);
    const std::vector<ZelItem*>& GetSelection() const;
    // Releases the items of both lists and empties them.
    void Clear();

private:
    ZelCurrentSelection();

    std::vector<ZelItem*> current_;
    std::vector<ZelItem*> previous_;
};
