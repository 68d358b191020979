#pragma once
// Walking, renumbering and removing the insertion points of a story's text.

#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "host/base/UIDRef.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/TextRange.h"

#include <map>

/**
    Walks the insertion points of a text range forwards or backwards: one U+FEFF character each,
    carrying the insertion-point attribute (class 0xC1A5B) as the session's tag utilities report it
    (IZelTagUtils::QueryInsPointAttribute). After Next or Previous answered true the iterator
    stands on the marker and holds its data; it holds nothing after a false answer. It does not
    observe the text: after changing the text other than through RemoveCurrent the caller sets the
    scan position again. Without the tag utilities no position holds an insertion point. A run
    that reports no characters ends a walk with false. Not copyable; main thread only.
*/
class ZelInsPointIterator
{
public:
    /** Scans from the range's start; an invalid range walks nothing. */
    explicit ZelInsPointIterator(const hs::TextRange& range);
    virtual ~ZelInsPointIterator() = default;
    ZelInsPointIterator(const ZelInsPointIterator&) = delete;
    ZelInsPointIterator& operator=(const ZelInsPointIterator&) = delete;

    /** The next insertion point from the scan position. With wrap the walk goes on from the
        range's start and stops before the position it started from. */
    bool Next(bool wrap);
    /** The nearest insertion point before the scan position, standing on the start of its run;
        the range's first position is never examined. With wrap the walk goes on from the range's
        end and stops after the position it started from. */
    bool Previous(bool wrap);

    /** The id of the insertion point it stands on as it was when the iterator got there; 0 when
        it stands on none. */
    hs::int32 GetCurrentId() const;
    hs::int32 GetCurrentPosition() const { return current_; }
    void SetPosition(hs::int32 position) { scan_ = position; }
    /** Marks the current marker with a new id (by command); the iterator's data keeps the old id
        until it moves. A failure is not reported. */
    void SetCurrentId(hs::int32 id);
    /** Clears the attribute from the current position and deletes the character when it is the
        marker U+FEFF, the scan then going on at that position; true only when it was deleted. */
    bool RemoveCurrent();

private:
    hs::TextRange range_;
    hs::int32 scan_;
    hs::int32 current_ = -1;
    hs::InterfacePtr<IZelInsPointDataAttr> data_;
};

/** Renumbers the insertion points of the story the text frame shows: an id that is a key of the
    map gets the mapped id, others stay. */
void RenumberStoryInsPoints(const hs::UIDRef& textFrame, const std::map<hs::int32, hs::int32>& ids);

/** RenumberStoryInsPoints for every story shown by a text frame among the document's page items
    (groups expanded, masters left out, the frames of stories included), once per story however
    many frames it runs through, so mapped ids never chain. */
void RenumberDocumentInsPoints(const hs::UIDRef& document, const std::map<hs::int32, hs::int32>& ids);
