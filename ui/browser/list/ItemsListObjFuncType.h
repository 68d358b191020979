#pragma once
// The function-object type under which an item is listed.

class ZelItem;

// The item's function-object type for kind 4, else 0: the second part of the (kind, type, CE)
// identity of items lists.
int ItemsListObjFuncType(const ZelItem& item);
