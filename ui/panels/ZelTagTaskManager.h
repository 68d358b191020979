#pragma once
// Undoes, on the next idle pass, the document edits that the model's tag utilities refuse.

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "host/base/UIDRef.h"

#include <cstdint>
#include <vector>

/**
    The user-interface plug-in's listener of the tag utilities for edits the model reports as not
    allowed: each report records the front document and the depth of its undo history; RunTasks, on
    the next idle pass, tells the user why (at most one warning per list and pass, untranslated) and
    undoes every recorded document back to its depth, at least one step (CommitUndoSteps).

    One instance lives while the plug-in is loaded (Install at load, Uninstall at unload); it adds
    itself to the session's tag utilities at construction and removes itself at destruction, and
    answers the idle task's RunTagTasks hook. Entries wait from the report to the next pass; a pass
    empties every list it handles. A report that arrives while a pass undoes waits for the next pass.
    Host main thread only. Not copyable.
*/
class ZelTagTaskManager final : public IZelTagUtils::Listener
{
public:
    /** One document to undo: its reference (null without a front document) and its undo depth when
        the entry was made. Entries are compared by document only. */
    struct RevertEntry
    {
        hs::UIDRef document;
        std::int32_t depth = 0;
    };

    ZelTagTaskManager();
    ~ZelTagTaskManager() override;

    ZelTagTaskManager(const ZelTagTaskManager&) = delete;
    ZelTagTaskManager& operator=(const ZelTagTaskManager&) = delete;

    /** Creates the instance and registers its RunTasks on OrderHooks::RunTagTasks; nothing when it
        exists. */
    static void Install();
    /** Unregisters the hook and destroys the instance; nothing when there is none. */
    static void Uninstall();
    /** The installed instance; null while there is none. */
    static ZelTagTaskManager* GetInstance();

    /** Replaces the tag-revert entry of the document by this one, at the end of the list. */
    void AddTagRevert(const hs::UIDRef& document, std::int32_t depth);
    /** The document is closing: its entries keep their warnings but undo nothing, so that a
        document opened later in its place is never undone for it. */
    void DocumentClosing(const hs::UIDRef& document);
    /** Shows the warnings and undoes the recorded entries: tag reverts, then anchored reverts when
        the anchored flag is set (the add reverts then wait), else the add reverts (dropped unread
        when items changed), then master reverts. */
    void RunTasks();

    const std::vector<RevertEntry>& GetTagReverts() const { return tagReverts_; }
    const std::vector<RevertEntry>& GetAddReverts() const { return addReverts_; }
    const std::vector<RevertEntry>& GetAnchoredReverts() const { return anchoredReverts_; }
    const std::vector<RevertEntry>& GetMasterReverts() const { return masterReverts_; }
    bool IsItemsChanged() const { return itemsChanged_; }
    bool IsAnchored() const { return anchored_; }

    // IZelTagUtils::Listener
    void ContentNodeUpdated(hs::int32 objectType, hs::int32 objectId, hs::int32 nodeId) override;
    void DocumentChanged() override;
    void ItemsChanged() override;
    void ItemChanged() override;
    void TaggedTextEdited() override;
    void Event7() override;

private:
    // Shows the warning when the list holds entries, then undoes them first to last and empties it.
    static void RevertAll(std::vector<RevertEntry>& entries, const wchar_t* warning);
    // Empties the list, then undoes its entries first to last.
    static void UndoAll(std::vector<RevertEntry>& entries);
    // Appends the entry unless the list holds one for its document.
    static void AddFirst(std::vector<RevertEntry>& entries, const RevertEntry& entry);
    // Appends the entry after dropping the one the list holds for its document.
    static void AddLast(std::vector<RevertEntry>& entries, const RevertEntry& entry);

    std::vector<RevertEntry> tagReverts_;
    std::vector<RevertEntry> addReverts_;
    std::vector<RevertEntry> anchoredReverts_;
    bool itemsChanged_ = false;
    bool anchored_ = false;
    std::vector<RevertEntry> masterReverts_;
};
