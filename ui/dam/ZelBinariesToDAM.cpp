/*
 * Builds the upload record for a frame's linked image and computes the key by which two frames
 * with the same file are recognised. Construction sets a default file type; Fill then requires a
 * placed image with a linked file that is not embedded before it copies file, page, choice and
 * type into the record. Fill and LinkKeyOf both get the key from LinkKeyOfFile, so a key taken
 * from a frame compares directly with one stored in a record.
 */
#include "ui/dam/ZelBinariesToDAM.h"

#include "common/VyTextUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZiPlaceUtils.h"
#include "host/base/IDFile.h"
#include "host/base/URI.h"
#include "host/database/IDataBase.h"
#include "host/links/ILinkUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "session/ZelCEManager.h"
#include "session/ZelLoginData.h"
#include "ui/dam/ZelBinaryImport.h"

namespace
{

// The image must be inserted when the document ties binaries to editorial items and the frame's
// item (or, for a frame without item or on a page item, that of the frame holding the story in
// which it or its group is anchored) is not a page.
bool IsMandatoryImage(const KelDocument& document, const KelPageItem& frame)
{
    if (document.GetBinaryEiLink() == 0)
        return false;
    std::int32_t eiId = frame.GetEiId();
    if (eiId == 0 || document.GetEiType(eiId) == kPageEiType) {
        ZiPageItem holder;
        if (frame.GetAnchorFrame(holder))
            eiId = KelPageItem(holder).GetEiId();
        // An id of 0 here means that the frame that decides has no item, so nothing makes the
        // image mandatory. A frame on a page item without an anchoring frame keeps its id and is
        // turned down by the last test.
        if (eiId == 0)
            return false;
    }
    return document.GetEiType(eiId) != kPageEiType;
}

std::wstring LinkKeyOfFile(const hs::ILinkUtils& links, const hs::IDFile& file)
{
    hs::URI uri;
    return links.IDFileToURI(file, uri) ? Utf8ToUtf16(uri.GetURI()) : std::wstring();
}

} // namespace

ZelBinariesToDAM::ZelBinariesToDAM()
{
    const std::vector<ZelBinaryFileType>& types = GetBinaryFileTypes();
    binaryType = types.empty() ? 0 : types.front().id;
}

bool ZelBinariesToDAM::Fill(const KelDocument& document, const KelPageItem& item)
{
    frame = item;
    const hs::UIDRef content = frame.GetFirstChildRef();
    // The null test must come first, because the class is looked up through the content's
    // database.
    if (content.IsNull() || !IsPlacedGraphicClass(content.GetDataBase()->GetClass(content.GetUID())))
        return false;
    const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    if (!links)
        return false;
    const hs::IDFile file = links->GetFileOfContent(content);
    if (file.GetPath().empty() || links->IsEmbedded(content))
        return false;

    fileName = file.GetPath().filename().wstring();
    linkKey = LinkKeyOfFile(*links, file);
    filePath = file.GetPath().wstring();
    // The page name is written only when the frame is on a page, and the type below only when the
    // path supplies one; otherwise both keep their earlier values, so Fill counts on a newly
    // constructed record.
    KelPage page;
    if (frame.GetPage(page))
        pageName = page.GetPageString();
    mandatory = IsMandatoryImage(document, frame);
    // A mandatory image starts as ignored (-1) when its frame already has an asset id and as
    // insert (1) when it has none. An optional one starts at 1 or 0 by the login option.
    if (mandatory)
        choice = frame.GetBinaryId() != 0 ? -1 : 1;
    else
        choice = ZelLoginData::GetInstance().GetDamOption() ? 1 : 0;
    // The type set for the frame's virtual path replaces the default: with a default of 4 and a
    // path value of 7 the record ends with 7, with a path value of 0 it stays at 4.
    if (const std::int32_t pathId = frame.GetVirtualPathId(); pathId != 0)
        if (const int type = ZelCEManager::GetInstance().GetVirtualPathValue(document.GetCeId(), pathId); type != 0)
            binaryType = type;
    return true;
}

std::wstring ZelBinariesToDAM::LinkKeyOf(const KelPageItem& item)
{
    const hs::UIDRef content = item.GetFirstChildRef();
    const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    if (content.IsNull() || !links)
        return {};
    const hs::IDFile file = links->GetFileOfContent(content);
    return file.GetPath().empty() ? std::wstring() : LinkKeyOfFile(*links, file);
}
