#pragma once
// The placing tier's shared steps: resources, links, importing and placing content, and the link
// signals (host-internal).

#include "host/base/URI.h"
#include "host/base/UIDList.h"
#include "host/links/LinkIDs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace hs {
class IDataBase;
}

namespace hs::links {

// The file a file URI names (empty for other URIs).
std::filesystem::path PathOf(const URI& uri);
// The file of a resource or of a link (through its resource).
std::filesystem::path ResourcePath(IDataBase* db, UID resource);
std::filesystem::path LinkPath(IDataBase* db, UID link);

// A new resource for the URI, its file type read from the file's first bytes.
UID NewResource(IDataBase* db, const URI& uri);
// A new link from the content to the resource, stamped with the file's time and size.
UID NewLink(IDataBase* db, UID resource, UID content);
// The first live link of the content (kInvalidUID when none).
UID LinkOf(IDataBase* db, UID content);
// Placed content: the item itself when it has a link object, else a frame's first child.
UID ContentOf(IDataBase* db, UID item);
// The content's bytes: embedded ones, else its link's file. False with error when unreadable.
bool ContentBytes(IDataBase* db, UID content, std::vector<uchar>& bytes, std::string& error);

// Makes placed content (not yet in any hierarchy) from the resource's file: its class from the
// file's bytes, its size, its image data for a raster image, its screen proxy for a raster image
// or PDF, its import options and its link.
// kInvalidUID with error when the file cannot be placed (nothing made).
UID ImportContent(IDataBase* db, UID resource, bool16 option1, bool16 option2, std::string& error);
// Re-reads the content's screen proxy and a raster image's attributes from its file (after an
// update or relink); false when the file cannot be read (the old proxy and attributes stay) or the
// content is not a raster image.
bool RefreshImageData(IDataBase* db, UID content);
// Makes the content the frame's only child, at the frame's top-left at its own size; the former
// content goes with its links.
void PutIntoFrame(IDataBase* db, UID frame, UID content);
// Deletes unplaced content with its links and image data.
void DeleteContent(IDataBase* db, UID content);
// Removes the links of the content and of everything below it from the document.
void ForgetLinksBelow(IDataBase* db, UID item);

// Sends the link signal with the links as its data (0x8C26); with withData false the signal
// carries no data (as some of the host's link signals do).
void SendLinkSignal(ServiceID signal, const UIDList& links, bool withData = true);

}  // namespace hs::links
