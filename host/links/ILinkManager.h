#pragma once
// The links of a document and the resources (files) they lead to.

#include "host/base/URI.h"
#include "host/base/UIDList.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the document (0x8C41), persistent: every resource and every link of the document.
class ILinkManager : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINKMANAGER;

  // The resource of the URI; with create, a new one when the document has none yet (the options
  // are accepted as the host takes them). kInvalidUID when there is none (or the URI is empty).
  virtual UID GetResourceForURI(const URI& uri, int32 options, bool16 create) = 0;
  // Checks the resource's file again (the state is the file's as it is now).
  virtual void RefreshResourceState(UID resource, bool16 synchronous) = 0;
  virtual bool16 ResourceExists(UID resource) const = 0;
  // kResourceStateOK while the file exists, kResourceStateMissing when it does not; -1 for an
  // unknown resource.
  virtual int32 GetResourceState(UID resource) const = 0;
  virtual URI GetResourceURI(UID resource) const = 0;
  // The links whose linked object is the UID, in the order they were made.
  virtual void GetLinksOfObject(UID object, UIDList& links) const = 0;
  // The links that lead to the resource (the flag is accepted as the host takes it).
  virtual void GetLinksOfResource(UID resource, UIDList& links, bool16 flag) const = 0;
  virtual std::vector<UID> GetLinks() const = 0;
  virtual std::vector<UID> GetResources() const = 0;

  // Bookkeeping of the host's link operations.
  virtual void AddLink(UID link) = 0;
  virtual void RemoveLink(UID link) = 0;
  virtual void AddResource(UID resource) = 0;
};

}  // namespace hs
