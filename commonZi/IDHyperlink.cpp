/*
 * Wraps one hyperlink of a database and answers questions about its source, its destination and
 * the document it leads to. The source and destination wrappers are made on first request and then
 * kept, and the shorter getters go through them. The target document's id comes either from the
 * database itself or from the hyperlink's name.
 */
#include "commonZi/IDHyperlink.h"

#include "common/VyConversions.h"
#include "common/VyLogger.h"
#include "commonZi/IDHyperlinkDestination.h"
#include "commonZi/IDHyperlinkSource.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/database/IDataBase.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/hyperlinks/IHyperlink.h"
#include "host/hyperlinks/IHyperlinkUtils.h"
#include "host/objects/UtilsBoss.h"

#include <exception>

namespace {

// The text between the first "-ID" and the "-V" after it; false when either is missing.
bool FindIdText(const std::wstring& name, std::wstring& text)
{
    // "Story-ID123-V2" gives "123". Text without both signs leaves the output untouched, while
    // "-ID-V1" succeeds with an empty text.
    if (name.size() < 3)
        return false;
    const std::size_t id = name.find(L"-ID");
    if (id == std::wstring::npos || name.size() - (id + 3) < 2)
        return false;
    const std::size_t version = name.find(L"-V", id + 3);
    if (version == std::wstring::npos)
        return false;
    text = name.substr(id + 3, version - (id + 3));
    return true;
}

}  // namespace

IDHyperlink::IDHyperlink(hs::IDataBase* db, hs::UID uid)
    : uid_(uid), db_(db), hyperlink_(hs::UIDRef(db, uid), hs::IID_IHYPERLINK)
{
}

IDHyperlink::~IDHyperlink() = default;

hs::UID IDHyperlink::GetSourceUID() const
{
    // A UID that gives no hyperlink interface leaves the pointer null, and the getters then answer
    // with an invalid UID.
    return hyperlink_ ? hyperlink_->GetSourceUID() : hs::kInvalidUID;
}

hs::UID IDHyperlink::GetDestinationUID() const
{
    return hyperlink_ ? hyperlink_->GetDestination().GetUID() : hs::kInvalidUID;
}

std::shared_ptr<IDHyperlinkSource> IDHyperlink::GetSource()
{
    // The wrapper is made even for an invalid UID, so callers never get null. It keeps the UID it
    // was made with.
    if (!source_)
        source_ = std::make_shared<IDHyperlinkSource>(db_, GetSourceUID());
    return source_;
}

std::shared_ptr<IDHyperlinkDestination> IDHyperlink::GetDestination()
{
    if (!destination_)
        destination_ = std::make_shared<IDHyperlinkDestination>(db_, GetDestinationUID());
    return destination_;
}

hs::UID IDHyperlink::GetSourceStoryUID()
{
    return GetSource()->GetStoryUID();
}

int IDHyperlink::GetSourceStart()
{
    return GetSource()->GetStart();
}

int IDHyperlink::GetSourceLength()
{
    return GetSource()->GetLength();
}

bool IDHyperlink::IsURL()
{
    return GetDestination()->IsURL();
}

std::wstring IDHyperlink::GetDestinationURL()
{
    return GetDestination()->GetURL();
}

std::wstring IDHyperlink::GetDestinationName()
{
    return GetDestination()->GetName();
}

std::wstring IDHyperlink::GetName() const
{
    hs::InterfacePtr<hs::IHyperlinkUtils> utils(hs::UtilsBoss::QueryUtils<hs::IHyperlinkUtils>());
    return utils ? PMStringToWString(utils->GetName(db_, uid_)) : std::wstring();
}

bool IDHyperlink::UsesNamedTarget() const
{
    return hyperlink_ && hyperlink_->IsNamedTarget();
}

// Without a named target the link counts as leading into its own document, found through the
// database's root. Otherwise the id is read from the name, and 0 stands for none.
int IDHyperlink::GetTargetDocumentId()
{
    if (!UsesNamedTarget())
    {
        if (db_ == nullptr)
            return 0;
        return KelDocument(hs::UIDRef(db_, db_->GetRootUID())).GetDocumentId();
    }
    const std::wstring name = GetName();
    std::wstring text;
    if (!FindIdText(name, text))
        return 0;
    try
    {
        // The fixed locale keeps the user's number format out of the parsing.
        return ParseIntForLocale(text, "C");
    }
    catch (const std::exception&)
    {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"Hyperlink {} names no target document id", name);
        return 0;
    }
}
