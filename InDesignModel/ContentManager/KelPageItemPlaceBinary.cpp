// Placing a frame's binary downloaded from the server.

#include "commonZi/KelPageItem.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/VyImportImageException.h"
#include "common/VyTranslations.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"

namespace {

// The session's placing-image flag, set for the lifetime of the object.
class PlacingImageScope
{
public:
    PlacingImageScope() : utils_(QuerySessionModelUtils())
    {
        if (utils_)
            utils_->SetPlacingImage(true);
    }
    ~PlacingImageScope()
    {
        if (utils_)
            utils_->SetPlacingImage(false);
    }
    PlacingImageScope(const PlacingImageScope&) = delete;
    PlacingImageScope& operator=(const PlacingImageScope&) = delete;

private:
    hs::InterfacePtr<IZelModelUtils> utils_;
};

}  // namespace

bool KelPageItem::PlaceBinary(bool showErrors)
{
    const std::int32_t binaryId = GetBinaryId();
    if (binaryId == 0)
        return false;
    KelDocument document(GetDocumentUIDRef());
    std::wstring path;
    if (!document.DownloadBinary(binaryId, path, showErrors))
        return false;
    bool relinked = false;
    {
        const PlacingImageScope placing;
        relinked = RelinkContent(path, true);
    }
    if (!relinked)
        ThrowImportImageException(VyImportImageException(Translate(L"Placing: ") + path));
    return true;
}
