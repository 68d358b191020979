/*
 * Supplies empty handlers, so a listener overrides just the notifications it needs.
 */
#include "ui/browser/ZelCurrentSelectionListener.h"

ZelCurrentSelectionListener::~ZelCurrentSelectionListener() = default;

void ZelCurrentSelectionListener::CurrentSelectionChanged(const std::vector<ZelItem*>&) {}

void ZelCurrentSelectionListener::CurrentSelectionItemClicked(ZelItem*, int) {}
