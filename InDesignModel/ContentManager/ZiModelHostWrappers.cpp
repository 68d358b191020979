// The members of the host wrappers that only the model plug-in uses.

#include "commonZi/ZiDocument.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPageItem.h"

bool ZiPageItem::IsThreaded() const { return false; }

bool ZiPageItem::IsLastFrameOfThread() const { return true; }

void GetColumnFrame(hs::UIDRef& frame, const hs::IPMUnknown*, int) { frame = hs::UIDRef(); }

void ZiDocument::RunHostAction4122(int) const {}
