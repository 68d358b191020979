#pragma once
// The commands of an item kind's popup menu: filling the menu and carrying out the chosen one.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ZelItem;

/**
    One kind's popup-menu commands. FillMenu appends the kind's entries, each enabled or not for the
    selected items; Execute carries out one command id on them (an unknown id does nothing). Actions
    are short-lived: one fills a menu, a fresh one runs the chosen command. The modifier flags are
    kept for the commands. Message thread only.
*/
class ZelMenuAction
{
public:
    ZelMenuAction() = default;
    virtual ~ZelMenuAction() = default;

    ZelMenuAction(const ZelMenuAction&) = delete;
    ZelMenuAction& operator=(const ZelMenuAction&) = delete;

    virtual void Execute(int commandId, const std::vector<ZelItem*>& items) = 0;
    virtual void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) = 0;

    void SetShiftDown(bool value) { shiftDown_ = value; }
    void SetAltDown(bool value) { altDown_ = value; }
    void SetCtrlDown(bool value) { ctrlDown_ = value; }
    bool IsShiftDown() const { return shiftDown_; }
    bool IsAltDown() const { return altDown_; }
    bool IsCtrlDown() const { return ctrlDown_; }

private:
    bool shiftDown_ = false;
    bool altDown_ = false;
    bool ctrlDown_ = false;
};
