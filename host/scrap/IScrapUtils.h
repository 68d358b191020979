#pragma once
// The scrap as the layout's copy and paste use it.

#include "host/base/UIDList.h"
#include "host/objects/IPMUnknown.h"
#include "host/scrap/ScrapIDs.h"

namespace hs {

// A utility interface (0x16103): the scrap half of the layout's copy and paste, and the selection
// half: the active selection, selecting and deselecting page items.
class IScrapUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISCRAPUTILS;

  // The session's clipboard (0x7514), with a reference; null when there is none.
  virtual IPMUnknown* QueryScrapController() const = 0;
  // Copies the items to the scrap (command 0xF04) and makes it the current scrap; 0 on success.
  virtual ErrorCode CopyToScrap(const UIDList& items) = 0;
  // True when the clipboard is free, the scrap holds page items and a document is in front.
  virtual bool16 CanPaste() const = 0;
  // Pastes the scrap (command 0xF05) onto the first layer of the front document's first spread,
  // where the items were; the pasted items in copied order, which become the layout selection. 0 on
  // success.
  virtual ErrorCode PasteIntoActiveContext(UIDList* pasted) = 0;

  // The selection half.
  // The active context's selection (its selection manager, 0x182) with a reference; null without a
  // front document.
  virtual IPMUnknown* QueryActiveSelection() const = 0;
  // Replaces the selection of the item's document by the one item; 1 for an item that is not a live
  // page item of an open document.
  virtual ErrorCode SelectPageItem(const UIDRef& item) = 0;
  // Takes the items out of their document's layout selection; others stay selected, in order.
  virtual void DeselectPageItems(const UIDList& items) = 0;
};

}  // namespace hs
