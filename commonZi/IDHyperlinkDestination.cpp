/*
 * Looks up the host interfaces of one hyperlink destination once, in the constructor, each reached
 * through the one before it. The getters then test the pointer they need and answer false, empty,
 * 0 or the invalid UID when it is null.
 */
#include "commonZi/IDHyperlinkDestination.h"

#include "commonZi/ZiSessionUtils.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/hyperlinks/IAnchoredTextPosition.h"
#include "host/hyperlinks/IHyperlinkAnchorData.h"
#include "host/hyperlinks/IHyperlinkBookmark.h"
#include "host/hyperlinks/IHyperlinkDestination.h"

namespace {

// A destination of neither type answers false to both IsTextAnchor and IsURL.
constexpr hs::int32 kTextAnchorType = 0;
constexpr hs::int32 kURLType = 2;

}  // namespace

IDHyperlinkDestination::IDHyperlinkDestination(hs::IDataBase* db, hs::UID uid)
    : uid_(uid),
      db_(db),
      destination_(hs::UIDRef(db, uid), hs::IID_IHYPERLINKDESTINATION),
      anchor_(destination_.get(), hs::IID_IHYPERLINKANCHORDATA)
{
    // The position is an object of its own, named by UID in the anchor data, hence the second
    // lookup in the same database.
    if (anchor_ && anchor_->GetPositionUID() != hs::kInvalidUID)
        position_ = hs::InterfacePtr<hs::IAnchoredTextPosition>(hs::UIDRef(db, anchor_->GetPositionUID()),
                                                                hs::IID_IANCHOREDTEXTPOSITION);
}

IDHyperlinkDestination::~IDHyperlinkDestination() = default;

bool IDHyperlinkDestination::IsTextAnchor() const
{
    return destination_ && destination_->GetType() == kTextAnchorType;
}

bool IDHyperlinkDestination::IsURL() const
{
    return destination_ && destination_->GetType() == kURLType;
}

std::wstring IDHyperlinkDestination::GetURL() const
{
    return destination_ ? PMStringToWString(destination_->GetURL()) : std::wstring();
}

std::wstring IDHyperlinkDestination::GetName() const
{
    if (!destination_)
        return {};
    // The bookmark is looked up again at each call; if its UID yields none, the destination's own
    // name still serves.
    if (HasBookmark())
        if (hs::InterfacePtr<hs::IHyperlinkBookmark> bookmark(hs::UIDRef(db_, bookmark_), hs::IID_IHYPERLINKBOOKMARK);
            bookmark)
            return PMStringToWString(bookmark->GetName());
    return PMStringToWString(destination_->GetName());
}

hs::UID IDHyperlinkDestination::GetStoryUID() const
{
    return anchor_ ? anchor_->GetStoryUID() : hs::kInvalidUID;
}

int IDHyperlinkDestination::GetTextIndex() const
{
    // 0 also stands for a missing position, so it does not prove an anchor at index 0.
    return position_ ? position_->GetTextIndex() : 0;
}
