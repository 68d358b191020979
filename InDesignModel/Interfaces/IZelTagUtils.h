#pragma once
// The tag utilities of the session: content tags and insertion points on text, the tag
// preferences, listeners, and the content-node operations behind tagged frames.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"

#include <string>

namespace hs {
class ITextModel;
class RangeData;
}  // namespace hs
class IVyKelDataTagTextAttr;
class IZelInsPointDataAttr;

/**
    One object on the session workspace, shared by both plug-ins. Results of type ErrorCode are 0
    for success and 1 for failure. Attribute objects returned by Create and Query operations carry
    one reference for the caller. Main thread only.

    The operations keep this order in both plug-ins (slots 3 to 36 after the three of IPMUnknown).
*/
class IZelTagUtils : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A35};

    /** Callbacks of the user-interface plug-in, on the main thread from AddListener until
        RemoveListener returns; every operation does nothing by default. */
    class Listener
    {
    public:
        virtual void NodeSelected(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) {}
        virtual void TagRemoved() {}
        virtual void ContentNodeUpdated(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) {}
        virtual void DocumentChanged() {}
        virtual void ItemsChanged() {}
        virtual void ItemChanged() {}
        virtual void TaggedTextEdited() {}
        virtual void Event7() {}
        virtual ~Listener() = default;
    };

    // The tag at the text index with its run in range; null when the text is not tagged.
    virtual IVyKelDataTagTextAttr* QueryTagAt(hs::ITextModel* textModel, hs::int32 index, hs::RangeData& range) = 0;
    virtual IVyKelDataTagTextAttr* CreateTagAttribute(const std::wstring& tagName, hs::int32 nodeId,
                                                      hs::int32 objectType, hs::int32 objectId) = 0;
    virtual bool RangeHasTags(hs::ITextModel* textModel, hs::int32 start, hs::int32 length) = 0;
    virtual hs::ErrorCode ApplyTagAttribute(hs::ITextModel* textModel, hs::int32& start, hs::int32 length,
                                            IVyKelDataTagTextAttr* tag) = 0;
    virtual hs::ErrorCode GetRangeText(hs::ITextModel* textModel, hs::int32& start, hs::int32 count,
                                       std::wstring& text) = 0;
    virtual hs::ErrorCode SetHighlightTags(bool value) = 0;
    virtual void PlaceContentNode(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId, const hs::UIDRef& target,
                                  const hs::RangeData& range) = 0;
    virtual void UpdateContentNode(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) = 0;
    virtual void UpdateContent(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) = 0;
    virtual bool IsHighlightTags() = 0;
    virtual hs::ErrorCode RemoveTagAttribute(hs::ITextModel* textModel, hs::int32& start, hs::int32 length) = 0;
    virtual hs::ErrorCode RemoveTagsFromTable(const hs::UIDRef& frame) = 0;
    virtual void UpdateStoryContent(const hs::UIDRef& frame) = 0;
    virtual bool IsManagedDocument(hs::IPMUnknown* object) = 0;
    virtual hs::ErrorCode SetContinueTag(bool value) = 0;
    virtual bool IsContinueTag() = 0;
    virtual hs::ErrorCode SetShowUntaggedText(bool value) = 0;
    virtual bool IsShowUntaggedText() = 0;
    virtual void AddListener(Listener* listener) = 0;
    virtual void RemoveListener(Listener* listener) = 0;
    virtual void SetNotifySuspended(bool value) = 0;
    virtual bool GetNotifySuspended() = 0;
    virtual void NotifyDocumentChanged() = 0;
    virtual void NotifyItemsChanged() = 0;
    virtual void ApplyTagChanges(const hs::UIDRef& document) = 0;
    virtual void NotifyItemChanged(const hs::UIDRef& item) = 0;
    virtual void NotifyTaggedTextEdited(const hs::UIDRef& item) = 0;
    virtual IZelInsPointDataAttr* CreateInsPointAttribute(hs::int32 insertionPointId) = 0;
    virtual hs::ErrorCode InsertInsertionPoint(hs::ITextModel* textModel, hs::int32& position,
                                               hs::int32 insertionPointId) = 0;
    virtual IZelInsPointDataAttr* QueryInsPointAttribute(hs::ITextModel* textModel, hs::int32 index) = 0;
    virtual void RemoveInsertionPoints(hs::ITextModel* textModel, hs::int32& start, hs::int32 length) = 0;
    virtual void RemoveInsPointsFromTable(const hs::UIDRef& frame) = 0;
    virtual void NotifyEvent7() = 0;
    virtual void NotifyNodeSelected(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) = 0;
    virtual ~IZelTagUtils() = default;
};
