#pragma once
// The model plug-in's implementation of IZelTagUtils on the session workspace.

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "host/framework/CPMUnknown.h"

#include <functional>
#include <vector>

class KelDocument;

/**
    Reads and writes content tags (attribute class 0xC1A09) and insertion points (0xC1A5B) on the
    character-attribute strand of stories through host commands, reads the tag preferences of the
    session and changes them by their commands, and notifies the user-interface plug-in's
    listeners (not owned; a pointer may be listed more than once).

    Listener rounds run over a copy of the list; a listener removed during a round is not called
    after its RemoveListener returned. While notifications are suspended nothing is notified. No
    operation throws: a missing host object gives 1, null or false. The content-node and frame
    operations look contents up in the session's content manager and release every content they
    obtained before returning; they throw nothing. Main thread only.
*/
class ZelTagUtils final : public hs::CPMUnknown<IZelTagUtils>
{
public:
    explicit ZelTagUtils(hs::IPMUnknown* boss);

    /** The run holding the index, grown over neighbouring runs with an exactly equal tag inside
        the story thread holding the index (never over the thread's final character). */
    IVyKelDataTagTextAttr* QueryTagAt(hs::ITextModel* textModel, hs::int32 index, hs::RangeData& range) override;
    IVyKelDataTagTextAttr* CreateTagAttribute(const std::wstring& tagName, hs::int32 nodeId, hs::int32 objectType,
                                              hs::int32 objectId) override;
    /** True for an empty range and for a story whose edit lock is on. */
    bool RangeHasTags(hs::ITextModel* textModel, hs::int32 start, hs::int32 length) override;
    hs::ErrorCode ApplyTagAttribute(hs::ITextModel* textModel, hs::int32& start, hs::int32 length,
                                    IVyKelDataTagTextAttr* tag) override;
    /** The text of the range without table anchors (0x16, 0x17) and inline anchors (U+FFFC); 1,
        with the text untouched, for a bad range or when nothing is left. */
    hs::ErrorCode GetRangeText(hs::ITextModel* textModel, hs::int32& start, hs::int32 count,
                               std::wstring& text) override;
    hs::ErrorCode SetHighlightTags(bool value) override;
    void PlaceContentNode(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId, const hs::UIDRef& target,
                          const hs::RangeData& range) override;
    void UpdateContentNode(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) override;
    void UpdateContent(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) override;
    bool IsHighlightTags() override;
    /** Listeners hear TagRemoved before the command runs. */
    hs::ErrorCode RemoveTagAttribute(hs::ITextModel* textModel, hs::int32& start, hs::int32 length) override;
    /** Untags the story the frame shows and the text cells of every table in it; stops at the
        first failure. 1 without a story. */
    hs::ErrorCode RemoveTagsFromTable(const hs::UIDRef& frame) override;
    void UpdateStoryContent(const hs::UIDRef& frame) override;
    bool IsManagedDocument(hs::IPMUnknown* object) override;
    hs::ErrorCode SetContinueTag(bool value) override;
    bool IsContinueTag() override;
    hs::ErrorCode SetShowUntaggedText(bool value) override;
    bool IsShowUntaggedText() override;
    void AddListener(Listener* listener) override;
    void RemoveListener(Listener* listener) override;
    void SetNotifySuspended(bool value) override { suspended_ = value; }
    bool GetNotifySuspended() override { return suspended_; }
    void NotifyDocumentChanged() override;
    void NotifyItemsChanged() override;
    void ApplyTagChanges(const hs::UIDRef& document) override;
    void NotifyItemChanged(const hs::UIDRef& item) override;
    void NotifyTaggedTextEdited(const hs::UIDRef& item) override;
    IZelInsPointDataAttr* CreateInsPointAttribute(hs::int32 insertionPointId) override;
    /** Inserts U+FEFF at the position and marks it; nothing is marked when the insert fails. */
    hs::ErrorCode InsertInsertionPoint(hs::ITextModel* textModel, hs::int32& position,
                                       hs::int32 insertionPointId) override;
    IZelInsPointDataAttr* QueryInsPointAttribute(hs::ITextModel* textModel, hs::int32 index) override;
    void RemoveInsertionPoints(hs::ITextModel* textModel, hs::int32& start, hs::int32 length) override;
    void RemoveInsPointsFromTable(const hs::UIDRef& frame) override;
    void NotifyEvent7() override;
    void NotifyNodeSelected(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) override;

    /** UpdateContent against the given document (its root UIDRef) in place of the front document:
        the id of object type 6 is mapped through it, the content is marked with its id, the node
        cleared, and NodeSelected and ContentNodeUpdated are notified. Nothing without a document.
        Of the nodes that share the id, only those whose place among them (the value 4 of their
        runs' tags) the test accepts are cleared; every one without a test. */
    void UpdateContentInDocument(const hs::UIDRef& document, hs::int32 objectType, hs::int32 objectId,
                                 hs::int32 nodeId, const std::function<bool(int)>& clearsPlace = {});

private:
    template <class Call>
    void ForEachListener(Call call);
    // Creates the preference command of the class, lets set store the value in its data and
    // processes it; 1 without the command or its data.
    template <class Set>
    static hs::ErrorCode RunPreferenceCommand(hs::ClassID commandClass, Set set);
    // Calls visit(text model, start, length) on the whole story the frame shows, then on the text
    // of every text cell of the tables anchored in it while visit answers 0; 1 without a story.
    template <class Visit>
    static hs::ErrorCode ForStoryAndCells(const hs::UIDRef& frame, Visit visit);
    // The story step of ApplyTagChanges: the first EI tag of each story names its frames' EI.
    static void ApplyStoryTagChanges(const KelDocument& document);

    std::vector<Listener*> listeners_;
    bool suspended_ = false;
};
