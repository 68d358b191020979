// Bringing a page's files in: the binaries and virtual-path files its frames refer to.

#include "commonZi/KelPage.h"

#include "InDesignModel/Interfaces/IVyTransPageData.h"
#include "common/VyImportImageException.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/objects/InterfacePtr.h"

#include <vector>

namespace {

// One flag of the page's transient data; false without it.
bool ReadPageTransientFlag(const KelPage& page, bool (IVyTransPageData::*flag)() const)
{
    // The query may come back empty, so the result is tested before use.
    const hs::InterfacePtr<IVyTransPageData> data(page.GetUIDRef(), IVyTransPageData::kDefaultIID);
    // The null test runs first, so the member pointer is not called on a page that lacks the
    // interface.
    return data && ((*data).*flag)();
}

}  // namespace

// The first frame that fails ends the import with an exception, so the frames after it are not
// tried.
void KelPage::ImportFiles(bool skipEmbedded, bool skipTextFrames) const
{
    std::vector<KelPageItem> frames;
    GetItems(frames, true, true, true, true);
    for (KelPageItem& frame : frames) {
        if ((skipEmbedded && frame.IsImageEmbedded()) || (skipTextFrames && frame.IsTextFrame()))
            continue;
        // A binary takes precedence: a frame with binary id 12 and a virtual path too gets the
        // binary alone. An id of 0 or below falls through to the virtual path.
        if (frame.GetBinaryId() > 0) {
            // False here means no binary or a failed download. A failed relink leaves PlaceBinary
            // as its own exception, which carries the path.
            if (!frame.PlaceBinary(false))
                ThrowImportImageException(VyImportImageException());
        } else if (frame.GetVirtualPathId() != 0 && !frame.GetRelativeVirtualPath().empty()) {
            if (!frame.PlaceVirtualPathFile(false))
                ThrowImportImageException(VyImportImageException());
        }
    }
}

bool KelPage::GetTransientFlag1() const
{
    return ReadPageTransientFlag(*this, &IVyTransPageData::GetFlag1);
}

bool KelPage::GetTransientFlag2() const
{
    return ReadPageTransientFlag(*this, &IVyTransPageData::GetFlag2);
}

bool KelPage::GetTransientFlag3() const
{
    return ReadPageTransientFlag(*this, &IVyTransPageData::GetFlag3);
}
