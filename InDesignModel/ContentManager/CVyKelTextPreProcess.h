#pragma once
// The model's hook before text commands: refuses edits the user may not make and records which
// tagged runs a deletion or replacement changes.

#include "host/text/CTextCommandPreProcess.h"

/**
    Registered with the host's text commands (pre-process service). Insertions, deletions and
    replacements in editorial-item text of a system document are refused while the user holds
    privilege 1121 (nothing is inserted or deleted); a deletion holding a table frame that may not
    be modified is refused and the tag utilities' listeners hear TaggedTextEdited. Otherwise the
    text update manager learns the runs a deletion or replacement touches. The other hooks are the
    host base's. No member; never lets an exception out (a failure is logged and the host base
    answers). Main thread only.
*/
class CVyKelTextPreProcess final : public hs::CTextCommandPreProcess
{
public:
    explicit CVyKelTextPreProcess(hs::IPMUnknown* boss);

    hs::bool16 DeletePreProcess(hs::ITextModel* model, hs::int32& start, hs::int32& length) override;
    std::shared_ptr<hs::WideString> InsertPreProcess(hs::ITextModel* model, hs::int32 start,
                                                     const std::shared_ptr<hs::WideString>& text,
                                                     hs::ILanguage* language) override;
    std::shared_ptr<hs::WideString> ReplacePreProcess(hs::ITextModel* model, hs::int32& start, hs::int32& length,
                                                      const std::shared_ptr<hs::WideString>& text,
                                                      hs::ILanguage* language) override;

    /** The EI id stored in the frame holding the story's first text frame; 0 without frames. */
    static hs::int32 GetStoryEiId(const hs::UIDRef& story);

private:
    // The deletion's steps after the read-only, merging and managed tests.
    hs::bool16 DeleteTaggedText(hs::ITextModel* model, hs::int32& start, hs::int32& length);
};
