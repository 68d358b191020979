#pragma once
// Walks the content-tagged runs of a story's text.

#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "host/base/PMString.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/RangeData.h"
#include "host/text/TextRange.h"

#include <cstdint>

/**
    Visits, in text order, the runs of a range that carry the content-tag text attribute with a
    content type other than 0, as the session's tag utilities report them (IZelTagUtils::QueryTagAt).
    After Next answered true the run and the values of its tag are current. SetTag and RemoveTag
    change attributes, not characters, so the walk stays valid after them. Missing host interfaces
    end the walk or make the changes answer false; nothing throws. Not copyable; main thread only.
*/
class CVyKelTagIterator
{
public:
    /** Positioned before the first run; an invalid range walks nothing. */
    explicit CVyKelTagIterator(const hs::TextRange& range);
    virtual ~CVyKelTagIterator() = default;
    CVyKelTagIterator(const CVyKelTagIterator&) = delete;
    CVyKelTagIterator& operator=(const CVyKelTagIterator&) = delete;

    /** Loads the next tagged run; false when none is left. */
    bool Next();

    hs::RangeData GetRange() const { return run_; }
    std::int32_t GetContentType() const { return contentType_; }
    std::int32_t GetContentId() const { return contentId_; }
    std::int32_t GetNode() const { return node_; }
    const hs::PMString& GetName() const { return name_; }
    /** The current run's tag; null before the first run and after the last. */
    hs::InterfacePtr<IVyKelDataTagTextAttr> GetTag() const { return tag_; }

    /** Removes the tag from the current run; on success the tag utilities update the content of
        the tag's values. False without a text model, tag utilities or when the removal fails. */
    bool RemoveTag();
    /** Gives the current run a new tag with the current name and the values; the iterator then
        holds them. False without a current tag or when creating or applying the tag fails. */
    bool SetTag(std::int32_t contentType, std::int32_t contentId, std::int32_t node);

private:
    hs::TextRange range_;
    std::int32_t position_;
    hs::InterfacePtr<IVyKelDataTagTextAttr> tag_;
    hs::RangeData run_;
    std::int32_t contentType_ = 0;
    std::int32_t contentId_ = 0;
    std::int32_t node_ = 0;
    hs::PMString name_;

public:
    // Defined by the model plug-in only.
    /** Makes the current run newLength characters long from its start, growing or shrinking the
        walked range by the same amount (not below an empty range); the walk goes on at the new
        run end. */
    void ResizeCurrent(std::int32_t newLength);
    /** Removes the tag from the current run through the session's tag utilities; false without a
        text model or tag utilities or when the removal fails. */
    bool RemoveCurrentTag();
};

/** True when a run of the story's text carries the content-tag attribute, whatever its values. */
bool HasTagAttributeRun(const hs::UIDRef& story);
