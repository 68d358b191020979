/*
 * Logs a call through Record in the RecordedCalls base and then takes its result from a public
 * member, so a test decides what the code under test gets back. No method here writes an answer
 * field, so a setter has no effect on what the matching getter returns. Record throws for an
 * operation named to ThrowOn, and in that case neither the answer nor the hook is reached. A test
 * sets answers, hooks and ThrowOn first, runs its code and then compares Calls() or Names().
 */
#pragma once
// A recording IZelTagUtils, for tests of code that uses it on the session workspace.

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

#include <functional>

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are, except that
    queryTagAtHook, when set, answers QueryTagAt and may fill its range, and
    queryInsPointAttributeHook, when set, answers QueryInsPointAttribute.
*/
class FakeZelTagUtils final : public hs::CPMUnknown<IZelTagUtils>, public RecordedCalls
{
public:
    explicit FakeZelTagUtils(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // The range is logged by address because it is an out argument, so a test can't read its
    // values from the log. It changes only if queryTagAtHook writes to it.
    IVyKelDataTagTextAttr* QueryTagAt(hs::ITextModel* textModel, hs::int32 index, hs::RangeData& range) override
    {
        Record("QueryTagAt", {ArgumentText(textModel), ArgumentText(index), ArgumentText(&range)});
        // An empty std::function tests as false, so the fixed answer applies until a hook is set.
        // The hook gets no text model; a test that needs to tell models apart has to look at the
        // first logged argument.
        return queryTagAtHook ? queryTagAtHook(index, range) : queryTagAtAnswer;
    }
    // The tag name is logged as UTF-8 text and the three numbers in decimal: L"price", 7, 2, 31
    // gives "price", "7", "2", "31". The same pointer comes back on each call, whatever the
    // arguments.
    IVyKelDataTagTextAttr* CreateTagAttribute(const std::wstring& tagName, hs::int32 nodeId, hs::int32 objectType,
                                              hs::int32 objectId) override
    {
        Record("CreateTagAttribute",
               {ArgumentText(tagName), ArgumentText(nodeId), ArgumentText(objectType), ArgumentText(objectId)});
        return createTagAttributeAnswer;
    }
    bool RangeHasTags(hs::ITextModel* textModel, hs::int32 start, hs::int32 length) override
    {
        Record("RangeHasTags", {ArgumentText(textModel), ArgumentText(start), ArgumentText(length)});
        return rangeHasTagsAnswer;
    }
    // Although start is a reference, the log holds its value at the time of the call, not its
    // address. With start 5 and length 3 the log has "5" and "3", and start is still 5 afterwards.
    hs::ErrorCode ApplyTagAttribute(hs::ITextModel* textModel, hs::int32& start, hs::int32 length,
                                    IVyKelDataTagTextAttr* tag) override
    {
        Record("ApplyTagAttribute",
               {ArgumentText(textModel), ArgumentText(start), ArgumentText(length), ArgumentText(tag)});
        return applyTagAttributeAnswer;
    }
    // The text argument is logged by its content on entry, unlike the range of QueryTagAt, which
    // is logged by address. A caller that passes an empty string logs an empty argument and still
    // has an empty string afterwards, even if the answer reports success.
    hs::ErrorCode GetRangeText(hs::ITextModel* textModel, hs::int32& start, hs::int32 count,
                               std::wstring& text) override
    {
        Record("GetRangeText", {ArgumentText(textModel), ArgumentText(start), ArgumentText(count), ArgumentText(text)});
        return getRangeTextAnswer;
    }
    // The value goes only to the log. A test that expects IsHighlightTags to follow must set
    // isHighlightTagsAnswer itself; SetContinueTag, SetShowUntaggedText and SetNotifySuspended are
    // likewise separate from their getters.
    hs::ErrorCode SetHighlightTags(bool value) override
    {
        Record("SetHighlightTags", {ArgumentText(value)});
        return setHighlightTagsAnswer;
    }
    // The target is logged as "uid:<n>" but the range by address, so a test can compare the target
    // by value and the range only by identity.
    void PlaceContentNode(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId, const hs::UIDRef& target,
                          const hs::RangeData& range) override
    {
        Record("PlaceContentNode", {ArgumentText(objectType), ArgumentText(objectId), ArgumentText(nodeId),
                                    ArgumentText(target), ArgumentText(&range)});
        // The hook runs after logging, so the call is already in Calls() when the hook looks there
        // or throws. The check is needed because calling an empty std::function throws
        // std::bad_function_call.
        if (placeContentNodeHook)
            placeContentNodeHook();
    }
    void UpdateContentNode(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) override
    {
        Record("UpdateContentNode", {ArgumentText(objectType), ArgumentText(objectId), ArgumentText(nodeId)});
        if (updateContentNodeHook)
            updateContentNodeHook();
    }
    // Unlike UpdateContentNode, this operation has no hook; a test can make it fail only through
    // ThrowOn.
    void UpdateContent(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) override
    {
        Record("UpdateContent", {ArgumentText(objectType), ArgumentText(objectId), ArgumentText(nodeId)});
    }
    bool IsHighlightTags() override
    {
        Record("IsHighlightTags");
        return isHighlightTagsAnswer;
    }
    hs::ErrorCode RemoveTagAttribute(hs::ITextModel* textModel, hs::int32& start, hs::int32 length) override
    {
        Record("RemoveTagAttribute", {ArgumentText(textModel), ArgumentText(start), ArgumentText(length)});
        return removeTagAttributeAnswer;
    }
    hs::ErrorCode RemoveTagsFromTable(const hs::UIDRef& frame) override
    {
        Record("RemoveTagsFromTable", {ArgumentText(frame)});
        return removeTagsFromTableAnswer;
    }
    void UpdateStoryContent(const hs::UIDRef& frame) override
    {
        Record("UpdateStoryContent", {ArgumentText(frame)});
    }
    bool IsManagedDocument(hs::IPMUnknown* object) override
    {
        Record("IsManagedDocument", {ArgumentText(object)});
        return isManagedDocumentAnswer;
    }
    hs::ErrorCode SetContinueTag(bool value) override
    {
        Record("SetContinueTag", {ArgumentText(value)});
        return setContinueTagAnswer;
    }
    bool IsContinueTag() override
    {
        Record("IsContinueTag");
        return isContinueTagAnswer;
    }
    hs::ErrorCode SetShowUntaggedText(bool value) override
    {
        Record("SetShowUntaggedText", {ArgumentText(value)});
        return setShowUntaggedTextAnswer;
    }
    bool IsShowUntaggedText() override
    {
        Record("IsShowUntaggedText");
        return isShowUntaggedTextAnswer;
    }
    // The listener is logged by address and not stored, so the Notify operations below reach no
    // listener. A test that needs a callback has to call the listener itself.
    void AddListener(Listener* listener) override
    {
        Record("AddListener", {ArgumentText(listener)});
    }
    void RemoveListener(Listener* listener) override
    {
        Record("RemoveListener", {ArgumentText(listener)});
    }
    // Suspending does not silence the log: the Notify operations are recorded whatever value was
    // passed here.
    void SetNotifySuspended(bool value) override
    {
        Record("SetNotifySuspended", {ArgumentText(value)});
    }
    bool GetNotifySuspended() override
    {
        Record("GetNotifySuspended");
        return getNotifySuspendedAnswer;
    }
    void NotifyDocumentChanged() override
    {
        Record("NotifyDocumentChanged");
    }
    void NotifyItemsChanged() override
    {
        Record("NotifyItemsChanged");
    }
    void ApplyTagChanges(const hs::UIDRef& document) override
    {
        Record("ApplyTagChanges", {ArgumentText(document)});
    }
    void NotifyItemChanged(const hs::UIDRef& item) override
    {
        Record("NotifyItemChanged", {ArgumentText(item)});
    }
    void NotifyTaggedTextEdited(const hs::UIDRef& item) override
    {
        Record("NotifyTaggedTextEdited", {ArgumentText(item)});
    }
    // The id is not written into the returned attribute. If the code under test reads it back, the
    // test must prepare the attribute to answer it.
    IZelInsPointDataAttr* CreateInsPointAttribute(hs::int32 insertionPointId) override
    {
        Record("CreateInsPointAttribute", {ArgumentText(insertionPointId)});
        return createInsPointAttributeAnswer;
    }
    // The position is logged as it was on entry and is not moved on, so code that inserts several
    // points in a row sees only the changes it makes itself.
    hs::ErrorCode InsertInsertionPoint(hs::ITextModel* textModel, hs::int32& position,
                                       hs::int32 insertionPointId) override
    {
        Record("InsertInsertionPoint",
               {ArgumentText(textModel), ArgumentText(position), ArgumentText(insertionPointId)});
        return insertInsertionPointAnswer;
    }
    // The hook receives the text model and the index, so it can answer differently for each place,
    // for example an attribute at index 4 and null elsewhere.
    IZelInsPointDataAttr* QueryInsPointAttribute(hs::ITextModel* textModel, hs::int32 index) override
    {
        Record("QueryInsPointAttribute", {ArgumentText(textModel), ArgumentText(index)});
        return queryInsPointAttributeHook ? queryInsPointAttributeHook(textModel, index) : queryInsPointAttributeAnswer;
    }
    void RemoveInsertionPoints(hs::ITextModel* textModel, hs::int32& start, hs::int32 length) override
    {
        Record("RemoveInsertionPoints", {ArgumentText(textModel), ArgumentText(start), ArgumentText(length)});
    }
    void RemoveInsPointsFromTable(const hs::UIDRef& frame) override
    {
        Record("RemoveInsPointsFromTable", {ArgumentText(frame)});
    }
    void NotifyEvent7() override
    {
        Record("NotifyEvent7");
    }
    void NotifyNodeSelected(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) override
    {
        Record("NotifyNodeSelected", {ArgumentText(objectType), ArgumentText(objectId), ArgumentText(nodeId)});
    }

    // The pointer answers are plain pointers: the fake neither adds a reference when it returns
    // them nor deletes them, so the test must keep the objects alive while they may be used.
    IVyKelDataTagTextAttr* queryTagAtAnswer{};
    IVyKelDataTagTextAttr* createTagAttributeAnswer{};
    bool rangeHasTagsAnswer{};
    // Error codes start value-initialised, so an operation reports code 0 until a test sets
    // another.
    hs::ErrorCode applyTagAttributeAnswer{};
    hs::ErrorCode getRangeTextAnswer{};
    hs::ErrorCode setHighlightTagsAnswer{};
    bool isHighlightTagsAnswer{};
    hs::ErrorCode removeTagAttributeAnswer{};
    hs::ErrorCode removeTagsFromTableAnswer{};
    bool isManagedDocumentAnswer{};
    hs::ErrorCode setContinueTagAnswer{};
    bool isContinueTagAnswer{};
    hs::ErrorCode setShowUntaggedTextAnswer{};
    bool isShowUntaggedTextAnswer{};
    bool getNotifySuspendedAnswer{};
    IZelInsPointDataAttr* createInsPointAttributeAnswer{};
    hs::ErrorCode insertInsertionPointAnswer{};
    IZelInsPointDataAttr* queryInsPointAttributeAnswer{};
    // Receives the caller's own range, so what it assigns there is what the caller sees after
    // QueryTagAt returns.
    std::function<IVyKelDataTagTextAttr*(hs::int32 index, hs::RangeData& range)> queryTagAtHook;
    std::function<IZelInsPointDataAttr*(hs::ITextModel* textModel, hs::int32 index)> queryInsPointAttributeHook;
    // Run after PlaceContentNode is recorded (it may throw).
    std::function<void()> placeContentNodeHook;
    // Run after UpdateContentNode is recorded (it may throw).
    std::function<void()> updateContentNodeHook;
};
