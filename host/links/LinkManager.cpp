// The link manager of a document (0x8C41, persistent).
//
// Stored form: the resource UIDs and the link UIDs (each a uint32 count and the values), in the
// order they were made.

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/ILink.h"
#include "host/links/ILinkManager.h"
#include "host/links/ILinkResource.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>

namespace hs {

namespace {

// Keeps a document's lists of resource and link UIDs and answers questions about them by querying
// the objects behind the UIDs. The lists may hold UIDs whose objects are gone: GetLinks and
// GetResources filter these out on each call, and the searches by URI, object and resource run
// over the filtered lists. AddLink and AddResource append without looking for duplicates.
class LinkManager final : public CPMUnknown<ILinkManager> {
public:
  explicit LinkManager(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Returns the first live resource with an equal URI, so callers that come through here share one
  // resource per URI. When none matches, create decides between making a new resource and
  // answering kInvalidUID. An empty URI gives kInvalidUID even with create set.
  UID GetResourceForURI(const URI& uri, int32, bool16 create) override {
    if (uri.GetURI().empty()) return kInvalidUID;
    IDataBase* db = GetDataBase();
    for (UID resource : GetResources()) {
      if (InterfacePtr<ILinkResource> data{UIDRef(db, resource), IID_ILINKRESOURCE}; data && data->GetURI() == uri) return resource;
    }
    return create ? links::NewResource(db, uri) : kInvalidUID;
  }

  // Only writes the current state to the journal. Nothing has to be refreshed, because
  // GetResourceState looks at the disk each time it is called.
  void RefreshResourceState(UID resource, bool16) override {
    Journal::Write("link", "refresh resource " + std::to_string(resource) + " state " + std::to_string(GetResourceState(resource)));
  }

  bool16 ResourceExists(UID resource) const override {
    // Both tests are needed: the UID must have been recorded by this manager, and its object must
    // still be in the database. A valid UID of some other kind of object does not pass.
    return std::find(resources_.begin(), resources_.end(), resource) != resources_.end() && GetDataBase()->IsValidUID(resource)
               ? kTrue
               : kFalse;
  }

  int32 GetResourceState(UID resource) const override {
    // -1 marks a UID that is not a live resource of this document, as distinct from
    // kResourceStateMissing, where the resource exists but its file does not.
    if (!ResourceExists(resource)) return -1;
    std::error_code code;
    // The error_code overload reports trouble by returning false instead of throwing, so a path
    // that cannot be examined counts as missing, and so does a directory.
    return std::filesystem::is_regular_file(links::ResourcePath(GetDataBase(), resource), code) ? kResourceStateOK
                                                                                               : kResourceStateMissing;
  }

  URI GetResourceURI(UID resource) const override {
    InterfacePtr<ILinkResource> data(UIDRef(GetDataBase(), resource), IID_ILINKRESOURCE);
    return data ? data->GetURI() : URI();
  }

  void GetLinksOfObject(UID object, UIDList& links) const override {
    // The caller's list is replaced, not extended, and is bound to this document's database.
    links = UIDList(GetDataBase());
    for (UID link : GetLinks()) {
      if (InterfacePtr<ILink> data{UIDRef(GetDataBase(), link), IID_ILINK}; data && data->GetObject() == object) links.Append(link);
    }
  }

  void GetLinksOfResource(UID resource, UIDList& links, bool16) const override {
    links = UIDList(GetDataBase());
    for (UID link : GetLinks()) {
      if (InterfacePtr<ILink> data{UIDRef(GetDataBase(), link), IID_ILINK}; data && data->GetResource() == resource) links.Append(link);
    }
  }

  // The links whose link object and content still exist.
  std::vector<UID> GetLinks() const override {
    IDataBase* db = GetDataBase();
    std::vector<UID> live;
    for (UID link : links_) {
      InterfacePtr<ILink> data(UIDRef(db, link), IID_ILINK);
      // A link whose object is gone is hidden but stays in links_, so it is listed again if that
      // object's UID becomes valid again.
      if (data && db->IsValidUID(data->GetObject())) live.push_back(link);
    }
    return live;
  }

  std::vector<UID> GetResources() const override {
    std::vector<UID> live;
    for (UID resource : resources_) {
      if (GetDataBase()->IsValidUID(resource)) live.push_back(resource);
    }
    return live;
  }

  void AddLink(UID link) override {
    PreDirty();
    links_.push_back(link);
  }
  void RemoveLink(UID link) override {
    PreDirty();
    // Removes each entry equal to link; an unknown UID leaves the list as it was.
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
  }
  void AddResource(UID resource) override {
    PreDirty();
    resources_.push_back(resource);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    layout::TransferUInt32List(stream, resources_);
    layout::TransferUInt32List(stream, links_);
  }

private:
  std::vector<uint32> resources_;
  std::vector<uint32> links_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(LinkManager, kLinkManagerImpl);

}  // namespace hs
