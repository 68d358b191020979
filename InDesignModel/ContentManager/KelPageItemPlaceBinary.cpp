// Placing a frame's binary downloaded from the server.

#include "commonZi/KelPageItem.h"

#include "InDesignModel/ContentManager/PlacingImageScope.h"
#include "common/VyImportImageException.h"
#include "common/VyTranslations.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"

bool KelPageItem::PlaceBinary(bool showErrors)
{
    const std::int32_t binaryId = GetBinaryId();
    // No binary and a failed download both return false; a failed relink throws instead, so
    // callers have two kinds of failure to handle.
    if (binaryId == 0)
        return false;
    KelDocument document(GetDocumentUIDRef());
    std::wstring path;
    if (!document.DownloadBinary(binaryId, path, showErrors))
        return false;
    bool relinked = false;
    {
        // The inner block ends this scope before the result is tested, so the flag has its former
        // value again when the throw below runs.
        const PlacingImageScope placing;
        relinked = RelinkContent(path, true);
    }
    if (!relinked)
        ThrowImportImageException(VyImportImageException(Translate(L"Placing: ") + path));
    return true;
}
