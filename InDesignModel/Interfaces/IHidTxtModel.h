#pragma once
// The model of a hidden text: a piece of story text that belongs to a position without being shown.

#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

namespace hs
{
class ITextModel;
}

/**
    On the hidden-text object (class 0xC1A47): an object anchored in a story by one U+FEFF owned
    item, owning a story thread (dictionary = its UID, key 0) that is never composed. Error codes:
    0 success, 1 failure, others passed on from the host. Main thread only, inside command
    processing. The interface ID is also the continue-tag command's class ID (another namespace).
*/
class IHidTxtModel : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A1F};

    /** The text model of the story that anchors the object (the caller releases it); null for none. */
    virtual hs::ITextModel* QueryTextModel() const = 0;
    /** The anchor character's index and length (1 for a live anchor); false when not anchored. */
    virtual hs::bool16 GetAnchorRange(hs::int32* start, hs::int32* length) const = 0;
    /** The span of the object's thread; false when the story has none or there is no story. */
    virtual hs::bool16 GetThreadSpan(hs::int32* start, hs::int32* length) const = 0;
    /** Anchors the object at the index of the story (the anchor character is there already) and
        gives it its thread holding one paragraph return. */
    virtual hs::ErrorCode InsertIntoStory(hs::UID story, hs::int32 index) = 0;
    /** Takes the thread out of the story and clears the anchor record. */
    virtual hs::ErrorCode RemoveFromStory() = 0;
    /** Whether the object's thread is present in the story text. */
    virtual hs::bool16 IsInStory() const = 0;
    /** Persistent; an equal value changes nothing (the object is not marked changed). */
    virtual void SetInStory(hs::bool16 inStory) = 0;
};
