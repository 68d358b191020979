/*
 * Turns each call on the abstract selection into a lambda and gives it to one of two dispatch
 * helpers together with the operation's name. GuardedAny serves the questions and yields one
 * boolean; GuardedSequence serves operations that change something or fill an out argument and
 * yields an error code. Arguments go to the concrete suites unchanged, so argument checks are left
 * to them.
 */
#include "InDesignModel/Core/CVyKelTextSuiteASB.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Core/ZelSuiteDispatch.h"
#include "host/base/UIDRef.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(CVyKelTextSuiteASB, kCVyKelTextSuiteASBImpl);

namespace {

using TextSuite = IVyKelTextSuite;

} // namespace

// The error code carries a yes or no: 1 means tagged and 0 means not. A concrete suite that
// answers kFailure for tagged text makes any true, which becomes 1 here.
hs::ErrorCode CVyKelTextSuiteASB::SelectionHasTags() const
{
    const bool any = GuardedAny<TextSuite>(this, "IVyKelTextSuite::SelectionHasTags",
                                       [](const TextSuite& suite) { return suite.SelectionHasTags(); });
    return any ? hs::ErrorCode(1) : hs::kSuccess;
}

hs::ErrorCode CVyKelTextSuiteASB::ApplyTagToSelection(IVyKelDataTagTextAttr* tag)
{
    return GuardedSequence<TextSuite>(this, "IVyKelTextSuite::ApplyTagToSelection",
                                  [&](TextSuite& suite) { return suite.ApplyTagToSelection(tag); });
}

// The suites get the caller's own info by reference, so what one suite writes is what a later one
// would start from.
hs::ErrorCode CVyKelTextSuiteASB::GetSelectionTagInfo(KelTagInfo& info)
{
    return GuardedSequence<TextSuite>(this, "IVyKelTextSuite::GetSelectionTagInfo",
                                  [&](TextSuite& suite) { return suite.GetSelectionTagInfo(info); });
}

hs::ErrorCode CVyKelTextSuiteASB::CheckSelectionTagRuns()
{
    return GuardedSequence<TextSuite>(this, "IVyKelTextSuite::CheckSelectionTagRuns",
                                  [](TextSuite& suite) { return suite.CheckSelectionTagRuns(); });
}

hs::ErrorCode CVyKelTextSuiteASB::PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                                          XERCES_CPP_NAMESPACE::DOMElement* element,
                                                          KelXMLContent* content)
{
    return GuardedSequence<TextSuite>(this, "IVyKelTextSuite::PlaceContentInSelection", [&](TextSuite& suite) {
        return suite.PlaceContentInSelection(document, element, content);
    });
}

// Like SelectionHasTags, 1 means yes. A caller must not read it as a failed call.
hs::ErrorCode CVyKelTextSuiteASB::IsCaret()
{
    const bool any = GuardedAny<TextSuite>(this, "IVyKelTextSuite::IsCaret", [](TextSuite& suite) { return suite.IsCaret(); });
    return any ? hs::ErrorCode(1) : hs::kSuccess;
}

// CVyKelTextSuiteCSB writes frames only when it finds one, so the caller should pass in a null
// reference to recognise an empty answer.
hs::ErrorCode CVyKelTextSuiteASB::GetSelectionFrames(hs::UIDRef& frames)
{
    return GuardedSequence<TextSuite>(this, "IVyKelTextSuite::GetSelectionFrames",
                                  [&](TextSuite& suite) { return suite.GetSelectionFrames(frames); });
}

hs::bool16 CVyKelTextSuiteASB::HasTextSelection() const
{
    return GuardedAny<TextSuite>(this, "IVyKelTextSuite::HasTextSelection",
                             [](const TextSuite& suite) { return suite.HasTextSelection(); });
}

hs::ErrorCode CVyKelTextSuiteASB::InsertTextAtSelection(hs::WideString text, KelTextFormatData& format, bool value)
{
    // Capturing by reference holds because the helper returns the result itself, so text and
    // format outlive the lambda.
    return GuardedSequence<TextSuite>(this, "IVyKelTextSuite::InsertTextAtSelection",
                                  [&](TextSuite& suite) { return suite.InsertTextAtSelection(text, format, value); });
}

hs::bool16 CVyKelTextSuiteASB::CheckCaretState() const
{
    return GuardedAny<TextSuite>(this, "IVyKelTextSuite::CheckCaretState",
                             [](const TextSuite& suite) { return suite.CheckCaretState(); });
}

hs::ErrorCode CVyKelTextSuiteASB::InsertInsertionPointAtSelection(hs::int32 insertionPointId)
{
    return GuardedSequence<TextSuite>(this, "IVyKelTextSuite::InsertInsertionPointAtSelection",
                                  [&](TextSuite& suite) { return suite.InsertInsertionPointAtSelection(insertionPointId); });
}
