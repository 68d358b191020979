#pragma once
// The model's hook after text commands: keeps content tags on typed, pasted and replaced text and
// marks the changed tagged runs for the text update manager.

#include "host/text/CTextCommandPostProcess.h"

#include <vector>

class KelTagInfo;

/**
    Registered with the host's text commands (post-process service). Typed text takes the tag saved
    by the deletion before it or the tag of the run it continues; pasted text loses the tags of
    other editorial items and the tags already found elsewhere in the document (all of them in a
    document outside the system); the runs a command changed are marked for the text update
    manager while XML update is enabled. The other hooks are the host base's. No member; never lets
    an exception out (a failure is logged and the host base runs). Main thread only.
*/
class CVyKelTextPostProcess final : public hs::CTextCommandPostProcess
{
public:
    explicit CVyKelTextPostProcess(hs::IPMUnknown* boss);

    void InsertPostProcess(hs::ITextModel* model, hs::int32 position, const std::shared_ptr<hs::WideString>& text,
                           hs::ILanguage* language) override;
    void ReplacePostProcess(hs::ITextModel* model,
                            const std::shared_ptr<const std::vector<hs::SingleReplacement>>& replacements) override;
    void DeletePostProcess(hs::ITextModel* model, hs::int32 start, hs::int32 length) override;
    void PastePostProcess(hs::ITextModel* model, hs::int32 position, const hs::PasteData* data,
                          hs::int32 count) override;
    using hs::CTextCommandPostProcess::ReplacePostProcess;

    /** Applies the saved tag when it was saved for this story and position; the tag stays saved. */
    static bool ApplySavedTag(hs::ITextModel* model, hs::int32 position, hs::int32 length);
    /** Applies the tag of the run before the text when the run after it has an equal tag or
        continue tag is on. */
    static bool ContinueTag(hs::ITextModel* model, hs::int32 position, hs::int32 length);
    /** Removes other EIs' tags and tags found elsewhere in the document from the pasted range, and
        its insertion points when anything was removed; true when a tag of the story's EI remained
        to look for. */
    static bool CleanPastedTags(hs::ITextModel* model, hs::int32 position, hs::int32 length);
    /** Marks, per tag, whether a run of the range's document outside the range carries it. */
    static std::vector<bool> FindDuplicateTags(const hs::UIDRef& story, hs::int32 start, hs::int32 end,
                                               const std::vector<KelTagInfo>& tags);
};
