// Link questions about page items (0x8C4D).

#include "host/base/FileUtils.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/links/IEmbeddedContent.h"
#include "host/links/ILinkUtils.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

#include <fstream>

namespace hs {

namespace {

// Answers questions about the link and the embedded bytes behind a page item. The methods that
// take an item first find its content with ContentOf, then go on to the content's link or to its
// IEmbeddedContent interface. GetFileOfContent builds on GetLink, while IDFileToURI needs no item
// at all.
class LinkUtils final : public CPMUnknown<ILinkUtils> {
public:
  explicit LinkUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetLink(const UIDRef& item) const override {
    const UID content = links::ContentOf(item.GetDataBase(), item.GetUID());
    return content == kInvalidUID ? kInvalidUID : links::LinkOf(item.GetDataBase(), content);
  }

  IDFile GetFileOfContent(const UIDRef& item) const override {
    const UID link = GetLink(item);
    // An item without a link gives an empty IDFile. Whether the file exists is not checked here.
    return link == kInvalidUID ? IDFile() : IDFile(links::LinkPath(item.GetDataBase(), link));
  }

  bool16 IsEmbedded(const UIDRef& item) const override {
    InterfacePtr<IEmbeddedContent> embedded(UIDRef(item.GetDataBase(), links::ContentOf(item.GetDataBase(), item.GetUID())),
                                            IID_IEMBEDDEDCONTENT);
    // Content that does not answer IEmbeddedContent counts as not embedded.
    return embedded && embedded->IsEmbedded() ? kTrue : kFalse;
  }

  ErrorCode WriteEmbeddedContent(const UIDRef& item, const IDFile& file) const override {
    InterfacePtr<IEmbeddedContent> embedded(UIDRef(item.GetDataBase(), links::ContentOf(item.GetDataBase(), item.GetUID())),
                                            IID_IEMBEDDEDCONTENT);
    // Checked before the stream is opened, because opening with trunc empties an existing file; a
    // call refused here leaves the target as it was.
    if (!embedded || !embedded->IsEmbedded() || file.IsEmpty()) return kFailure;
    std::ofstream out(file.GetPath(), std::ios::binary | std::ios::trunc);
    const std::vector<uchar>& bytes = embedded->GetBytes();
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return kFailure;
    // Buffered bytes may reach the disk only on closing, so an error such as a full disk can first
    // appear here. The stream is therefore tested again before the journal records the file as
    // written.
    out.close();
    if (!out) return kFailure;
    Journal::Write("file", "written " + file.GetPath().string());
    return kSuccess;
  }

  bool16 IDFileToURI(const IDFile& file, URI& uri) const override {
    if (file.IsEmpty()) return kFalse;
    uri = URI::FromFile(file);
    return kTrue;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LinkUtils, kLinkUtilsImpl);

}  // namespace hs
