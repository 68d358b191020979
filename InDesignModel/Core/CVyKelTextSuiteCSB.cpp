/*
 * Carries out the text suite on the text target of one concrete selection. Most operations build a
 * TextSuiteSelection, check that target and model exist, and then pass the range to the session's
 * tag utilities, a tag iterator, the XML walker or the text inserter. Each body runs inside
 * GuardSuiteOperation, which is given the operation's name and a fallback answer. A caret, where
 * start equals end, is treated separately by several operations, since an empty range holds no
 * character to inspect.
 */
#include "InDesignModel/Core/CVyKelTextSuiteCSB.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Core/ZelSuiteDispatch.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/KelTagInfo.h"
#include "commonZi/KelTextFormatData.h"
#include "commonZi/ZiPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IItemLockData.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/selection/ITextTarget.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextUtils.h"
#include "host/text/RangeData.h"
#include "host/text/TextRange.h"

HS_REGISTER_IMPLEMENTATION(CVyKelTextSuiteCSB, kCVyKelTextSuiteCSBImpl);

namespace {

// The text target and its text model, each null when missing.
struct TextSuiteSelection {
    // Asks the owner for its text target and the target for its model; model stays null when there
    // is no target.
    explicit TextSuiteSelection(const hs::IPMUnknown* owner) : target(owner, hs::IID_ITEXTTARGET)
    {
        if (target)
            model = hs::InterfacePtr<hs::ITextModel>(target->QueryTextModel());
    }
    // Must be true, or target checked on its own, before Start, End or Range is called, since
    // those use target without a test.
    bool HasModel() const { return target && model; }
    hs::int32 Start() const { return target->GetStart(); }
    hs::int32 End() const { return target->GetEnd(); }
    hs::TextRange Range(hs::int32 start, hs::int32 end) const
    {
        return hs::TextRange(target->GetTextModelRef(), start, end);
    }

    hs::InterfacePtr<hs::ITextTarget> target;
    hs::InterfacePtr<hs::ITextModel> model;
};

hs::InterfacePtr<IZelTagUtils> QueryTextSuiteTagUtils()
{
    return hs::InterfacePtr<IZelTagUtils>(QuerySessionTagUtils());
}

// Maps a yes to kFailure, for questions whose answer travels as an error code, and a real failure
// to the same value.
hs::ErrorCode TextSuiteResult(bool failed)
{
    return failed ? hs::kFailure : hs::kSuccess;
}

} // namespace

// A missing target, model or utility gives the same kFailure as tagged text, so callers treat an
// unknown selection as tagged.
hs::ErrorCode CVyKelTextSuiteCSB::SelectionHasTags() const
{
    return GuardSuiteOperation("IVyKelTextSuite::SelectionHasTags", hs::ErrorCode(hs::kFailure), [&] {
        const TextSuiteSelection selection(this);
        const hs::InterfacePtr<IZelTagUtils> utils = QueryTextSuiteTagUtils();
        // The cast is needed because all returns of a lambda without a declared return type must
        // have the same type.
        if (!selection.HasModel() || !utils)
            return hs::ErrorCode(hs::kFailure);
        // A caret passes length 0, for which RangeHasTags answers true, so a caret also reports as
        // tagged.
        const bool tagged = utils->RangeHasTags(selection.model.get(), selection.Start(), selection.End() - selection.Start());
        return TextSuiteResult(tagged);
    });
}

hs::ErrorCode CVyKelTextSuiteCSB::ApplyTagToSelection(IVyKelDataTagTextAttr* tag)
{
    return GuardSuiteOperation("IVyKelTextSuite::ApplyTagToSelection", hs::ErrorCode(hs::kFailure), [&] {
        const TextSuiteSelection selection(this);
        const hs::InterfacePtr<IZelTagUtils> utils = QueryTextSuiteTagUtils();
        if (tag == nullptr || !selection.HasModel() || !utils || selection.End() - selection.Start() <= 0)
            return hs::ErrorCode(hs::kFailure);
        // ApplyTagAttribute takes the start by reference, so it gets a local copy; the length is
        // computed from the target itself.
        hs::int32 start = selection.Start();
        return utils->ApplyTagAttribute(selection.model.get(), start, selection.End() - selection.Start(), tag);
    });
}

hs::ErrorCode CVyKelTextSuiteCSB::GetSelectionTagInfo(KelTagInfo& info)
{
    return GuardSuiteOperation("IVyKelTextSuite::GetSelectionTagInfo", hs::ErrorCode(hs::kFailure), [&] {
        // Works on a copy that is assigned back at the end, so an exception on the way leaves the
        // caller's info as it was. The name is not reset here and keeps its old value when no
        // tagged run is found.
        KelTagInfo read = info;
        read.SetHasTag(false);
        read.SetHasMultipleTags(false);
        read.SetIndex(0);
        read.SetObjectType(0);
        read.SetObjectId(0);
        const TextSuiteSelection selection(this);
        if (selection.HasModel()) {
            hs::int32 start = selection.Start();
            const hs::int32 end = selection.End();
            // A caret has no character of its own, so the one before it is read: a caret at 7
            // searches 6 to 7. At 0 the range stays empty.
            if (start == end && start > 0)
                --start;
            CVyKelTagIterator runs(selection.Range(start, end));
            // Ends at the second tagged run. With runs A, B and C, A fills the fields, B sets the
            // multiple flag, and C is never visited.
            while (!read.HasMultipleTags() && runs.Next()) {
                if (read.HasTag()) {
                    read.SetHasMultipleTags(true);
                    // Only the name is blanked for a mixed selection; index, object type and
                    // object id still describe the first run.
                    read.SetName(std::wstring());
                    continue;
                }
                read.SetHasTag(true);
                read.SetName(PMStringToWString(runs.GetName()));
                read.SetIndex(runs.GetNode());
                read.SetObjectType(runs.GetContentType());
                read.SetObjectId(runs.GetContentId());
            }
        }
        info = read;
        return hs::kSuccess;
    });
}

// Removes the tags of the runs the iterator finds in the selection. Having nothing to remove is a
// success; only a failed removal gives kFailure.
hs::ErrorCode CVyKelTextSuiteCSB::CheckSelectionTagRuns()
{
    return GuardSuiteOperation("IVyKelTextSuite::CheckSelectionTagRuns", hs::ErrorCode(hs::kFailure), [&] {
        const TextSuiteSelection selection(this);
        if (!selection.HasModel())
            return hs::kSuccess;
        hs::int32 start = selection.Start();
        const hs::int32 end = selection.End();
        if (start == end && start > 0) {
            const hs::InterfacePtr<IZelTagUtils> utils = QueryTextSuiteTagUtils();
            hs::RangeData run;
            const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(utils ? utils->QueryTagAt(selection.model.get(), start, run)
                                                                    : nullptr);
            // A caret acts only strictly inside a run. For a run from 5 to 10, carets at 5 and 10
            // change nothing, while a caret at 7 goes on with the range 6 to 7.
            if (!tag || start <= run.Start() || start >= run.End())
                return hs::kSuccess;
            --start;
        }
        CVyKelTagIterator runs(selection.Range(start, end));
        while (runs.Next()) {
            // Stops at the first failure; runs untagged before it are not restored here.
            if (!runs.RemoveTag())
                return hs::ErrorCode(hs::kFailure);
        }
        return hs::kSuccess;
    });
}

hs::ErrorCode CVyKelTextSuiteCSB::PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                                          XERCES_CPP_NAMESPACE::DOMElement* element,
                                                          KelXMLContent* content)
{
    return GuardSuiteOperation("IVyKelTextSuite::PlaceContentInSelection", hs::ErrorCode(hs::kFailure), [&] {
        const TextSuiteSelection selection(this);
        // Needs a valid target but not the text model, because the walker is given the model's
        // reference.
        if (!selection.target || !selection.target->IsValid() || document == nullptr || element == nullptr ||
            content == nullptr)
            return hs::ErrorCode(hs::kFailure);
        // The walker writes the selected text under element; content supplies only its type and
        // object id and is not changed here.
        ZelStoryWalker walker(document);
        walker.WriteTextRange(selection.target->GetTextModelRef(),
                              hs::RangeData(selection.Start(), selection.End()), element, content->GetType(),
                              content->GetObjectId());
        return hs::kSuccess;
    });
}

hs::ErrorCode CVyKelTextSuiteCSB::IsCaret()
{
    return GuardSuiteOperation("IVyKelTextSuite::IsCaret", hs::ErrorCode(hs::kFailure), [&] {
        const hs::InterfacePtr<hs::ITextTarget> target(this, hs::IID_ITEXTTARGET);
        // A missing target counts as a caret. A selection from 4 to 4 has length 0 and answers
        // kFailure for yes; 4 to 5 has length 1 and answers kSuccess for no.
        return TextSuiteResult(!target || target->GetEnd() - target->GetStart() < 1);
    });
}

hs::ErrorCode CVyKelTextSuiteCSB::GetSelectionFrames(hs::UIDRef& frames)
{
    return GuardSuiteOperation("IVyKelTextSuite::GetSelectionFrames", hs::ErrorCode(hs::kFailure), [&] {
        const hs::InterfacePtr<hs::ITextTarget> target(this, hs::IID_ITEXTTARGET);
        const hs::InterfacePtr<hs::ITextUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
        // Still a success, with frames left as the caller passed it, just as when no frame is
        // found.
        if (!target || !utils)
            return hs::kSuccess;
        hs::UIDList found(target->GetTextModelRef().GetDataBase());
        utils->CollectSelectionFrames(target.get(), &found);
        // Several frames are reduced to one: the first frame of the thread that the first found
        // frame belongs to. A single frame is returned as it is, even if it stands later in its
        // thread.
        if (found.Length() > 1)
            frames = ZiPageItem(found.GetRef(0)).GetFirstThreadFrame().GetUIDRef();
        else if (found.Length() == 1)
            frames = found.GetRef(0);
        return hs::kSuccess;
    });
}

hs::bool16 CVyKelTextSuiteCSB::HasTextSelection() const
{
    return GuardSuiteOperation("IVyKelTextSuite::HasTextSelection", hs::bool16(hs::kFalse), [&] {
        const hs::InterfacePtr<hs::ITextTarget> target(this, hs::IID_ITEXTTARGET);
        // Only the presence of a target is tested, so a caret answers true as well.
        return target ? hs::bool16(hs::kTrue) : hs::bool16(hs::kFalse);
    });
}

hs::ErrorCode CVyKelTextSuiteCSB::InsertTextAtSelection(hs::WideString text, KelTextFormatData& format,
                                                        bool skipAttributes)
{
    return GuardSuiteOperation("IVyKelTextSuite::InsertTextAtSelection", hs::ErrorCode(hs::kFailure), [&] {
        const TextSuiteSelection selection(this);
        if (!selection.HasModel())
            return hs::ErrorCode(hs::kFailure);
        // Inserts at the start of the selection; InsertText reports 0 for success, and any other
        // value becomes kFailure.
        const int result = KelTextFormatData::InsertText(selection.model.get(), selection.Start(), text.GetWString(),
                                                         format, skipAttributes, 0);
        return TextSuiteResult(result != 0);
    });
}

// True only for a caret in a story that is not locked; a selected range or a missing model gives
// false.
hs::bool16 CVyKelTextSuiteCSB::CheckCaretState() const
{
    return GuardSuiteOperation("IVyKelTextSuite::CheckCaretState", hs::bool16(hs::kFalse), [&] {
        const TextSuiteSelection selection(this);
        if (!selection.HasModel() || selection.Start() != selection.End())
            return hs::bool16(hs::kFalse);
        const hs::InterfacePtr<hs::IItemLockData> lock(selection.model.get(), hs::IID_IITEMLOCKDATA);
        // A story without lock data counts as unlocked.
        const bool locked = lock && lock->GetAttributeLock(hs::kTrue);
        return locked ? hs::bool16(hs::kFalse) : hs::bool16(hs::kTrue);
    });
}

hs::ErrorCode CVyKelTextSuiteCSB::InsertInsertionPointAtSelection(hs::int32 insertionPointId)
{
    return GuardSuiteOperation("IVyKelTextSuite::InsertInsertionPointAtSelection", hs::ErrorCode(hs::kFailure), [&] {
        const TextSuiteSelection selection(this);
        const hs::InterfacePtr<IZelTagUtils> utils = QueryTextSuiteTagUtils();
        if (!selection.HasModel() || !utils)
            return hs::ErrorCode(hs::kFailure);
        // A local copy, because the position is passed by reference. With a selected range the
        // mark goes in at its start.
        hs::int32 position = selection.Start();
        utils->InsertInsertionPoint(selection.model.get(), position, insertionPointId);
        return hs::kSuccess;
    });
}
