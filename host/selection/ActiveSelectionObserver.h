#pragma once
// The base of observers of the active selection.

#include "host/framework/CObserver.h"
#include "host/selection/SelectionMessage.h"

namespace hs {

// Follows the active selection: the selection of the front document, whichever document that is.
// AutoAttach attaches it to the host's active selection (once, however often it is called),
// AutoDetach detaches it; it detaches itself when it goes.
//
// The host calls OnSelectionChanged when the selection changes or the front document changes (the
// change to no front document included), and OnSelectionAttributeChanged when a command changed
// what is selected (the message tells which suites are affected). Both come after the outermost
// command or sequence, after its lazy notifications, and the attribute change again after its undo
// and redo. An exception out of either is caught by the host.
class ActiveSelectionObserver : public CObserver {
public:
  explicit ActiveSelectionObserver(IPMUnknown* boss, PMIID attachIID = IID_IOBSERVER) : CObserver(boss, attachIID) {}
  ~ActiveSelectionObserver() override;

  // Hands the host's messages to the handlers below.
  void Update(ClassID theChange, ISubject* subject, ProtocolID protocol, void* changedBy) override;
  void AutoAttach() override;
  void AutoDetach() override;

protected:
  virtual void OnSelectionChanged(const SelectionMessage* message) {}
  virtual void OnSelectionAttributeChanged(const SelectionMessage* message) {}
  // The abstract selection of the active context (its selection manager, 0x182) with a reference,
  // or null without a front document.
  IPMUnknown* QueryAbstractSelection() const;

private:
  bool attached_ = false;
};

}  // namespace hs
