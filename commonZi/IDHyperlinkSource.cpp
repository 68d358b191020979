/*
 * Resolves a hyperlink source to its text range in one chain, run by the constructor: the source,
 * its range data, then the range made from the reference and kind in that data. A break leaves the
 * later pointers null.
 */
#include "commonZi/IDHyperlinkSource.h"

#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/hyperlinks/IHyperlinkSource.h"
#include "host/hyperlinks/IHyperlinkSourceRangeData.h"
#include "host/hyperlinks/ITextRange.h"
#include "host/hyperlinks/SBOSRefInstantiate.h"

IDHyperlinkSource::IDHyperlinkSource(hs::IDataBase* db, hs::UID uid)
    : uid_(uid),
      db_(db),
      source_(hs::UIDRef(db, uid), hs::IID_IHYPERLINKSOURCE),
      rangeData_(source_.get(), hs::IID_IHYPERLINKSOURCERANGEDATA)
{
    if (rangeData_)
        range_.reset(static_cast<hs::ITextRange*>(
            hs::SBOSRefInstantiate::Instantiate(rangeData_->GetRangeRef(), rangeData_->GetRangeKind())));
}

IDHyperlinkSource::~IDHyperlinkSource() = default;

hs::UID IDHyperlinkSource::GetStoryUID() const
{
    // Needs the range data alone, so it can answer even when no range was made.
    return rangeData_ ? rangeData_->GetStoryUID() : hs::kInvalidUID;
}

int IDHyperlinkSource::GetStart() const
{
    return range_ ? range_->GetStart() : 0;
}

int IDHyperlinkSource::GetLength() const
{
    return range_ ? range_->GetLength() : 0;
}
