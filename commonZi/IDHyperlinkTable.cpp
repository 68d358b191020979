/*
 * Builds arrays of wrappers for one story by scanning the document's hyperlink table. Nothing is
 * cached: each call reads the table again and makes new wrappers. Hyperlinks are matched by their
 * source's story, destinations by their own.
 */
#include "commonZi/IDHyperlinkTable.h"

#include "commonZi/ArrayPtrIDHyperlink.h"
#include "commonZi/ArrayPtrIDHyperlinkDestination.h"
#include "commonZi/IDHyperlink.h"
#include "commonZi/IDHyperlinkDestination.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/hyperlinks/IHyperlinkBookmark.h"
#include "host/hyperlinks/IHyperlinkTable.h"

IDHyperlinkTable::IDHyperlinkTable(const hs::UIDRef& document)
    : document_(document)
{
    // A reference without a database leaves table_ null, which both readers answer with an empty
    // array.
    if (document.GetDataBase() != nullptr)
        table_ = hs::InterfacePtr<hs::IHyperlinkTable>(document, hs::IID_IHYPERLINKTABLE);
}

IDHyperlinkTable::~IDHyperlinkTable() = default;

std::shared_ptr<ArrayPtrIDHyperlink> IDHyperlinkTable::GetHyperlinks(hs::UID story) const
{
    auto hyperlinks = std::make_shared<ArrayPtrIDHyperlink>();
    if (!table_)
        return hyperlinks;
    for (hs::int32 i = 0; i < table_->GetHyperlinkCount(); ++i)
    {
        // The wrapper comes before the test because the story is known only through the
        // hyperlink's source; one that does not match is released as the pass ends.
        auto hyperlink = std::make_shared<IDHyperlink>(document_.GetDataBase(), table_->GetNthHyperlink(i));
        if (hyperlink->GetSourceStoryUID() == story)
            hyperlinks->push_back(hyperlink);
    }
    return hyperlinks;
}

std::shared_ptr<ArrayPtrIDHyperlinkDestination> IDHyperlinkTable::GetTextDestinations(hs::UID story) const
{
    auto destinations = std::make_shared<ArrayPtrIDHyperlinkDestination>();
    if (!table_)
        return destinations;
    for (const hs::UID uid : table_->GetDestinations())
    {
        auto destination = std::make_shared<IDHyperlinkDestination>(document_.GetDataBase(), uid);
        if (!destination->IsTextAnchor() || destination->GetStoryUID() != story)
            continue;
        // Bookmarks name their destination, not the reverse, so they are searched for each
        // destination kept. If bookmarks 1 and 3 both point at uid, 1 is recorded and the break
        // skips 3.
        for (hs::int32 i = 0; i < table_->GetBookmarkCount(); ++i)
        {
            const hs::UID bookmarkUID = table_->GetNthBookmark(i);
            hs::InterfacePtr<hs::IHyperlinkBookmark> bookmark(hs::UIDRef(document_.GetDataBase(), bookmarkUID),
                                                              hs::IID_IHYPERLINKBOOKMARK);
            if (bookmark && bookmark->GetDestinationUID() == uid)
            {
                if (bookmarkUID != hs::kInvalidUID)
                    destination->SetBookmarkUID(bookmarkUID);
                break;
            }
        }
        destinations->push_back(destination);
    }
    return destinations;
}
