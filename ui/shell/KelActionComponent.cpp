/*
 * Serves the plug-in's menu entries in two directions. On a refresh, the context document and the
 * session state are read once into ActionRefreshValues, then ComputeActionState decides entry by
 * entry and its answer is written into the host's list. When an entry is chosen, PerformAction
 * sends its ID to a member, to a toggle helper or to an operation from KelActionOperations that
 * may be unset. The enabling rules stand on the refresh side and the switch does not repeat them,
 * so a new action needs a rule in the one and a case in the other.
 */
#include "ui/shell/KelActionComponent.h"

#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "InDesignModel/Interfaces/IZelKillUserMessage.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyAIException.h"
#include "common/openai/AIImageDescription.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"
#include "host/actions/ActionIDs.h"
#include "host/actions/ActionStateList.h"
#include "host/alerts/CAlert.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/documents/IDocument.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/IActiveContext.h"
#include "session/ZelClientConfig.h"
#include "session/ZelPrivileges.h"
#include "session/detail/SessionWorkspace.h"
#include "ui/dam/ZelDAMImageUpdater.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/shell/KelActionOperations.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/ZelViewPreferences.h"
#include "ui/toolkit/ZelErrorManager.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace
{

// The model plug-in's preference commands behind the view toggles; each carries its own
// IVyKelPreferences data.
constexpr hs::ClassID kActionShowRedPageCmdClass{0xC1A30};
constexpr hs::ClassID kActionShowInsertionPointsCmdClass{0xC1A4D};
constexpr hs::ClassID kActionShowAnnotLayerCmdClass{0xC1A3A};

constexpr const char* kActionAboutBoxKey = "0x186200kVyKel4IDCSAboutBoxStringKey";
constexpr const char* kActionAboutPluginKey = "0x186200kVyKel4IDCSAboutPluginStringKey";
constexpr const char* kActionDisableTagMarksKey = "0x186200kVyKel4IDCSDisableTagMarksMenuItemKey";
constexpr const char* kActionEnableTagMarksKey = "0x186200kVyKel4IDCSEnableTagMarksMenuItemKey";

// The block of action offsets the component answers for, and the refreshed range.
constexpr std::int64_t kActionLastOffset = 122;
// Both ends belong to the range: 0x0C to 0x7A within the block makes 111 IDs.
constexpr std::uint32_t kActionFirstRefreshed = 0x18620C;
constexpr std::uint32_t kActionLastRefreshed = 0x18627A;

// Document types of the system's other documents.
constexpr std::int32_t kActionOtherServerDocType = 3;
constexpr std::int32_t kActionStylesDocType = 9;

// Privileges: presets (general), import of document styles (general), box removal (general),
// EI creation (in the document's scope).
constexpr int kActionPresetsPrivilege = 620;
constexpr int kActionImportStylesPrivilege = 1083;
constexpr int kActionRemoveBoxesPrivilege = 1133;
constexpr int kActionCreateEiPrivilege = 52;

hs::InterfacePtr<hs::IDocument> QueryActionContextDocument(hs::IActiveContext* context)
{
    // A missing context and a context without a document both end in an empty pointer, which the
    // callers turn into a null UIDRef.
    hs::IPMUnknown* document = context != nullptr ? context->GetContextDocument() : nullptr;
    return hs::InterfacePtr<hs::IDocument>(document, hs::IDocument::kDefaultIID);
}

bool IsActionServerClientStopped()
{
    const hs::InterfacePtr<IZelKillUserMessage> messages(QuerySessionWorkspaceInterface<IZelKillUserMessage>());
    // When the workspace does not offer the interface, the client counts as running, so entries
    // are not disabled for that reason.
    return messages && messages->IsServerClientStopped();
}

bool IsActionLocalMode()
{
    return VyLocalLoginUtils::GetInstance().IsLocalMode();
}

bool HasGeneralActionPrivilege(int privilegeId)
{
    // The two zeros take the places where the EI creation rule passes the document's own ids; this
    // question is tied to no document.
    return ZelPrivileges::GetInstance().HasPrivilege(privilegeId, 0, 0);
}

/** The checked-out test: both sets with both flags, else the set of the one flag; a valid page
    document only. */
bool HasCheckedOutEis(const KelDocument& document, bool layout, bool content)
{
    // The test for two false flags is needed: without it the return below would find nothing to
    // check and answer true.
    if (!document.IsValid() || document.GetDocType() != kPageDocumentType || (!layout && !content))
        return false;
    std::set<int> layoutEis;
    std::set<int> contentEis;
    if (layout)
        document.GetLayoutCheckedOutEis(layoutEis);
    if (content)
        document.GetContentCheckedOutEis(contentEis);
    // Each requested set must hold something, but not the same EI. With both flags, layout {7} and
    // content {9} pass, while layout {7} and an empty content set fail.
    return (!layout || !layoutEis.empty()) && (!content || !contentEis.empty());
}

/** A valid page document in which the layout or the content of some EI is held. */
bool HoldsCheckedOutEis(const KelDocument& document)
{
    // The order matters: the type is read only from a valid document, and the EIs are counted only
    // for a page document.
    return document.IsValid() && document.GetDocType() == kPageDocumentType && document.CountCheckedOutEis() > 0;
}

bool CanRevertCheckOut(const KelDocument& document)
{
    // A document at version 0 cannot be reverted even if it holds EIs. The read-only test is made
    // here because the rule that calls this passes only GateA, which does not look at it.
    return HoldsCheckedOutEis(document) && document.GetVersion() != 0 && !document.IsReadOnly();
}

/** Some open page document holds the layout or the content of some EI. */
bool AnyOpenDocumentHoldsCheckedOutEis()
{
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    // Stops at the first document that holds something. Both all-documents entries ask on their
    // own, so one refresh can walk the open documents twice.
    for (const ZiDocument& each : open)
        if (HoldsCheckedOutEis(KelDocument(each)))
            return true;
    return false;
}

bool IsImageDescriptionConfigured()
{
    // Only VyAIException is turned into an answer here; an exception of another type goes on to
    // the caller.
    try {
        return AIImageDescription::GetInstance().IsConfigured();
    } catch (const VyAIException&) {
        // A refused setup: the service is not configured (the next refresh asks again).
        return false;
    }
}

hs::ActionState CheckedState(bool on)
{
    // Checked includes enabled: a toggle that is on can still be chosen, to switch it off.
    return on ? hs::kActionEnabledChecked : hs::kActionEnabled;
}

hs::ActionState EnabledState(bool enabled)
{
    return enabled ? hs::kActionEnabled : hs::kActionDisabled;
}

/** What one refresh reads once: the context document, its type and read-only flag, the stopped
    flag. Local mode is read where a rule needs it. */
struct ActionRefreshValues
{
    // Borrowed without a reference. The InterfacePtr in RefreshActionStates keeps the document
    // alive, so these values must not outlive that call.
    hs::IDocument* contextDocument = nullptr;
    KelDocument document;
    std::int32_t type = 0;
    bool readOnly = false;
    bool stopped = false;

    // Closed when there is no server to work with: in local mode, or when the server client has
    // stopped.
    bool GateA() const { return IsActionLocalMode() || stopped; }
    // The stricter gate, for actions that a read-only document rules out as well.
    bool GateB() const { return GateA() || readOnly; }
    bool IsPage() const { return type == kPageDocumentType; }
    bool IsStyles() const { return type == kActionStylesDocType; }
};

bool ReadTagUtilsFlag(bool (IZelTagUtils::*read)())
{
    const hs::InterfacePtr<IZelTagUtils> tags(QuerySessionWorkspaceInterface<IZelTagUtils>());
    // The member pointer lets one function serve several flags. The outer parentheses are required
    // because a call binds tighter than the member-pointer operator. Without the interface the
    // flag reads as off.
    return tags && ((*tags).*read)();
}

bool ReadViewPreference(bool (IVyKelPreferences::*read)() const)
{
    const hs::InterfacePtr<IVyKelPreferences> preferences = QueryViewPreferences();
    // Missing preferences read as off, so the toggle appears unchecked.
    return preferences && ((*preferences).*read)();
}

/** The state the table gives the action, or nothing when the entry is left as the host has it. */
std::optional<hs::int16> ComputeActionState(const ActionRefreshValues& v, hs::ActionID action)
{
    // The first rule that matches the ID ends the function. An empty result is not the same as
    // disabled: it makes the caller skip the entry, while disabled is written into the list.
    const std::uint32_t id = action.Get();
    const KelDocument& document = v.document;
    if (id == kCheckInLayoutActionID.Get() || id == kCheckInLayoutRevisionActionID.Get()) {
        if (v.GateA())
            return hs::kActionDisabled;
        // A page document gets a definite answer either way. Another type, such as 3, falls
        // through to the empty result and keeps the state the list already has.
        if (v.IsPage())
            return EnabledState(HasCheckedOutEis(document, true, false));
        return std::nullopt;
    }
    if (id == kCheckInContentActionID.Get() || id == kCheckInContentRevisionActionID.Get()) {
        if (v.GateA())
            return hs::kActionDisabled;
        if (v.IsPage())
            return EnabledState(HasCheckedOutEis(document, false, true));
        return std::nullopt;
    }
    if (id == kCheckInLayoutContentActionID.Get() || id == kCheckInLayoutContentRevisionActionID.Get()) {
        if (v.GateA())
            return hs::kActionDisabled;
        if (v.IsPage())
            return EnabledState(HasCheckedOutEis(document, true, true));
        // A styles document needs its own rule, because HasCheckedOutEis is false for anything but
        // a page document.
        if (v.IsStyles())
            return hs::kActionEnabled;
        return std::nullopt;
    }
    if (id == kUndoCheckOutActionID.Get() || id == kMergeServerVersionActionID.Get()) {
        if (v.GateA())
            return hs::kActionDisabled;
        // Stricter than the check-in rules: besides held EIs the document needs a version other
        // than 0 and must not be read-only.
        if (v.IsPage())
            return EnabledState(CanRevertCheckOut(document));
        if (v.IsStyles())
            return hs::kActionEnabled;
        return std::nullopt;
    }
    if (id == kToggleTagMarksActionID.Get())
        return EnabledState(!v.GateA());
    // For these six a document that is no page is disabled outright, unlike the group after it,
    // which leaves the entry alone in that case.
    if (id == kCommitActionID.Get() || id == kSaveSystemCopyActionID.Get() || id == kCheckOutLayoutContentActionID.Get() ||
        id == kCheckOutLayoutActionID.Get() || id == kCheckOutContentActionID.Get() || id == kDetachFromEiActionID.Get())
        return v.GateB() ? hs::kActionDisabled : EnabledState(v.IsPage());
    if (id == kResetPreviewSnapshotsActionID.Get() || id == kRemoveDeletedEisActionID.Get() ||
        id == kVerifyTagsActionID.Get() || id == kRemoveOrphanInsertionPointsActionID.Get()) {
        if (v.GateB())
            return hs::kActionDisabled;
        if (v.IsPage())
            return hs::kActionEnabled;
        return std::nullopt;
    }
    // The gate is tested first, so the flag is read only when the entry can be used; the check
    // mark then shows the flag's present value.
    if (id == kToggleContinueTagActionID.Get())
        return v.GateA() ? hs::kActionDisabled : CheckedState(ReadTagUtilsFlag(&IZelTagUtils::IsContinueTag));
    if (id == kToggleShowUntaggedTextActionID.Get())
        return v.GateA() ? hs::kActionDisabled : CheckedState(ReadTagUtilsFlag(&IZelTagUtils::IsShowUntaggedText));
    if (id == kProcessDamImagesActionID.Get()) {
        if (v.GateA())
            return hs::kActionDisabled;
        // This document type is enabled without looking at EIs, while a page document must hold
        // the content of at least one.
        if (v.type == kActionOtherServerDocType)
            return hs::kActionEnabled;
        if (v.IsPage())
            return EnabledState(HasCheckedOutEis(document, false, true));
        return std::nullopt;
    }
    if (id == kUpdateDamImagesActionID.Get())
        return EnabledState(!v.GateA());
    if (id == kChooseInsertionPointEiActionID.Get())
        return EnabledState(!v.GateB());
    if (id == kToggleShowRedPageActionID.Get())
        return v.GateA() ? hs::kActionDisabled : CheckedState(ReadViewPreference(&IVyKelPreferences::GetShowRedPage));
    if (id == kToggleShowInsertionPointsActionID.Get())
        return v.GateA() ? hs::kActionDisabled
                         : CheckedState(ReadViewPreference(&IVyKelPreferences::GetShowInsertionPoints));
    // No gate here: the annotation layer can be switched in local mode and after the server client
    // has stopped.
    if (id == kToggleShowAnnotLayerActionID.Get())
        return CheckedState(ReadViewPreference(&IVyKelPreferences::GetShowAnnotLayer));
    if (id == kPdfPresetsActionID.Get())
        return EnabledState(!v.GateA() && HasGeneralActionPrivilege(kActionPresetsPrivilege));
    if (id == kLocalLoginActionID.Get() || id == kLocalLogoutActionID.Get()) {
        const VyLocalLoginUtils& local = VyLocalLoginUtils::GetInstance();
        // One rule serves two opposite entries. In local mode with a user logged in, the login
        // entry wants false but finds true and is disabled, while the logout entry wants true and
        // is enabled. With nobody logged in it is the other way round.
        const bool wantsLoggedIn = id == kLocalLogoutActionID.Get();
        return EnabledState(local.IsLocalMode() && local.IsLoggedIn() == wantsLoggedIn && !v.stopped);
    }
    if (id == kCreateEiActionID.Get()) {
        // Excluded documents leave here, so the privilege below is asked only with the ids of a
        // writable page document.
        if (v.GateB() || !v.IsPage())
            return hs::kActionDisabled;
        const bool allowed = ZelPrivileges::GetInstance().HasPrivilege(kActionCreateEiPrivilege, document.GetCeId(),
                                                                       document.GetPrivilegeScopeId());
        // The privilege alone is not enough: the document must already hold the layout or the
        // content of some EI.
        return EnabledState(allowed && HoldsCheckedOutEis(document));
    }
    if (id == kUpdateDocumentStylesActionID.Get())
        return EnabledState(!v.GateB() && v.IsPage());
    if (id == kDeveloperTestActionID.Get())
        return EnabledState(ZelClientConfig::GetInstance().GetDeveloperTest());
    // The document pointer is tested apart from the type, so that a type of 0 with no document in
    // front does not enable the entry.
    if (id == kImportDocumentStylesActionID.Get())
        return EnabledState(!v.GateA() && v.contextDocument != nullptr && v.type == 0 &&
                            HasGeneralActionPrivilege(kActionImportStylesPrivilege));
    // Only the stopped flag counts here, not GateA: local mode and a read-only page leave the
    // preview available.
    if (id == kPreviewEiActionID.Get())
        return EnabledState(v.IsPage() && !v.stopped);
    // The component is asked last, and only for a writable page document with the server client
    // running.
    if (id == kCreateInsertionPointActionID.Get())
        return EnabledState(!v.GateB() && v.IsPage() && KelActionComponent::CanCreateInsertionPoint(v.contextDocument));
    if (id == kRemoveBoxesFromEiActionID.Get() || id == kRemoveBoxesAndAnchoredFromEiActionID.Get() ||
        id == kUnassignSelectionActionID.Get())
        return EnabledState(!v.GateB() && HasGeneralActionPrivilege(kActionRemoveBoxesPrivilege) && v.IsPage());
    // The front document plays no part: the entries can be enabled while a document that holds
    // nothing, or none at all, is in front.
    if (id == kCheckInAllDocumentsActionID.Get() || id == kUndoCheckOutAllDocumentsActionID.Get())
        return EnabledState(!v.GateA() && AnyOpenDocumentHoldsCheckedOutEis());
    if (id == kGenerateImageDescriptionsActionID.Get()) {
        // The service is asked for its setup only when the gate is open. An unconfigured service
        // disables the entry for every document type.
        if (v.GateB() || !IsImageDescriptionConfigured())
            return hs::kActionDisabled;
        if (v.IsPage())
            return hs::kActionEnabled;
        return std::nullopt;
    }
    // An ID inside the refreshed range that has no rule above keeps the state it came with.
    return std::nullopt;
}

/** Hands the refresh to the host's own action component, which sets the host's shared action. */
void DelegateHostActionRefresh(hs::IActiveContext* context, hs::ActionStateList* list, hs::IPMUnknown* widget,
                               hs::IPMUnknown* view)
{
    // A host component is created for this one call and released on return. It gets the whole list
    // and not just the shared entry.
    const hs::InterfacePtr<hs::IActionComponent> host(
        hs::CreateObject2<hs::IActionComponent>(hs::kHostActionComponentBoss, hs::IID_IACTIONCOMPONENT));
    if (host)
        host->RefreshActionStates(context, list, widget, view);
}

void ToggleTagUtilsFlag(bool (IZelTagUtils::*read)(), hs::ErrorCode (IZelTagUtils::*write)(bool))
{
    const hs::InterfacePtr<IZelTagUtils> tags(QuerySessionWorkspaceInterface<IZelTagUtils>());
    // Reads and writes through the same interface, so the new value is the opposite of the one
    // just read.
    if (tags)
        ((*tags).*write)(!((*tags).*read)());
}

/** Runs the model's preference command with the opposite of the session's value in its own data. */
void ToggleViewPreference(hs::ClassID commandClass, bool (IVyKelPreferences::*read)() const,
                          void (IVyKelPreferences::*write)(bool))
{
    // The session's preferences are only read here. The change is made by the command, so that it
    // goes through the host's command processing.
    const hs::InterfacePtr<IVyKelPreferences> session = QueryViewPreferences();
    if (!session)
        return;
    const bool value = ((*session).*read)();
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(commandClass));
    const hs::InterfacePtr<IVyKelPreferences> data(command.get(), IVyKelPreferences::kDefaultIID);
    // A command whose data cannot be reached is not processed, since it would run without the new
    // value.
    if (!data)
        return;
    ((*data).*write)(!value);
    // If the session held true, the command now carries false; processing it is what makes the
    // toggle take effect.
    hs::CmdUtils::ProcessCommand(command.get());
}

void ShowAboutBox(const char* key)
{
    hs::CAlert::ModalAlert(hs::PMString(key), hs::PMString("OK"), hs::PMString(""), hs::PMString(""), 1, 1);
}

void RunCheckIn(bool revision, bool layout, bool content)
{
    const KelActionOperations& operations = KelActionOperations::Current();
    // The operation may be unset; choosing the entry then does nothing.
    if (operations.checkInActiveDocument)
        operations.checkInActiveDocument(revision, layout, content);
}

} // namespace

KelActionComponent::KelActionComponent(hs::IPMUnknown* boss) : CActionComponent(boss) {}

KelActionComponent::~KelActionComponent() = default;

void KelActionComponent::RefreshActionStates(hs::IActiveContext* context, hs::ActionStateList* list,
                                             hs::IPMUnknown* widget, hs::IPMUnknown* view)
{
    if (list == nullptr)
        return;
    // Everything the rules share is gathered before the loop, so all entries of one refresh are
    // judged by the same document and the same stopped flag.
    ActionRefreshValues values;
    values.stopped = IsActionServerClientStopped();
    // Must stay in scope until the loop has ended: values keeps only the raw pointer taken from
    // it.
    const hs::InterfacePtr<hs::IDocument> document = QueryActionContextDocument(context);
    values.contextDocument = document.get();
    // With no document in front the wrapper is built on a null reference. The rules that count EIs
    // test IsValid for this case.
    values.document = KelDocument(document ? hs::GetUIDRef(document.get()) : hs::UIDRef());
    values.type = values.document.GetDocType();
    values.readOnly = values.document.IsReadOnly();

    for (hs::int32 index = 0; index < list->Length(); ++index) {
        const hs::ActionID action = list->GetNthAction(index);
        // Tested before the range check, which could otherwise skip this ID because it belongs to
        // the host.
        if (action == hs::kHostSharedActionID) {
            DelegateHostActionRefresh(context, list, widget, view);
            continue;
        }
        // IDs outside the range are passed over, so neither their name nor their state changes
        // here.
        if (action.Get() < kActionFirstRefreshed || action.Get() > kActionLastRefreshed)
            continue;
        // This entry changes its text instead of carrying a check mark: while tags are highlighted
        // it offers to disable them, otherwise to enable them. With the gate closed the text stays
        // as it was, and the state set below disables the entry.
        if (action == kToggleTagMarksActionID && !values.GateA()) {
            const bool highlighting = ReadTagUtilsFlag(&IZelTagUtils::IsHighlightTags);
            list->SetNthActionName(index,
                                   hs::PMString(highlighting ? kActionDisableTagMarksKey : kActionEnableTagMarksKey));
        }
        // The condition tests whether there is a state, not its value, so a state whose number is
        // 0 would still be written.
        if (const std::optional<hs::int16> state = ComputeActionState(values, action))
            list->SetNthActionState(index, *state);
    }
}

void KelActionComponent::PerformAction(hs::IActiveContext* context, hs::ActionID action, hs::IPMUnknown*,
                                       hs::IPMUnknown*)
{
    // Holds the reference for the whole call; the raw pointer passed to the members below depends
    // on it.
    const hs::InterfacePtr<hs::IDocument> documentPtr = QueryActionContextDocument(context);
    hs::IDocument* document = documentPtr.get();
    const hs::UIDRef documentRef = document ? hs::GetUIDRef(document) : hs::UIDRef();
    KelDocument kelDocument(documentRef);
    const std::int32_t documentId = kelDocument.GetDocumentId();

    // Both IDs are widened to signed 64 bits before subtracting. An ID 2 below the first gives -2
    // and is caught by the test for negative values, where unsigned 32-bit arithmetic would wrap
    // to 4294967294.
    const std::int64_t offset = static_cast<std::int64_t>(action.Get()) - static_cast<std::int64_t>(kAboutActionID.Get());
    // Leaves before the user action is noted, so an ID from outside the block does not make
    // earlier errors show again.
    if (offset < 0 || offset > kActionLastOffset)
        return;
    // A menu entry chosen is a new action of the user: an error it meets again is shown again.
    ZelErrorManager::NoteUserAction();

    // Its entries may be unset, so each case below that uses one tests it first.
    const KelActionOperations& operations = KelActionOperations::Current();
    // The case labels call Get(), which works only while the IDs are compile-time constants. Two
    // actions with the same ID would not compile.
    switch (action.Get()) {
    // The system and the plug-in each have their own text: two entries showing one text told nothing.
    case kAboutActionID.Get():
        ShowAboutBox(kActionAboutBoxKey);
        return;
    case kAboutPluginActionID.Get():
        ShowAboutBox(kActionAboutPluginKey);
        return;
    // The six check-in cases differ only in the flags for revision, layout and content, in that
    // order. Layout without a revision is false, true, false.
    case kCheckInLayoutActionID.Get():
        RunCheckIn(false, true, false);
        return;
    case kCheckInContentActionID.Get():
        RunCheckIn(false, false, true);
        return;
    case kCheckInLayoutContentActionID.Get():
        RunCheckIn(false, true, true);
        return;
    case kCheckInLayoutRevisionActionID.Get():
        RunCheckIn(true, true, false);
        return;
    case kCheckInContentRevisionActionID.Get():
        RunCheckIn(true, false, true);
        return;
    case kCheckInLayoutContentRevisionActionID.Get():
        RunCheckIn(true, true, true);
        return;
    case kUndoCheckOutActionID.Get():
        if (operations.undoCheckOutActiveDocument)
            operations.undoCheckOutActiveDocument();
        return;
    case kToggleTagMarksActionID.Get():
        ToggleTagUtilsFlag(&IZelTagUtils::IsHighlightTags, &IZelTagUtils::SetHighlightTags);
        return;
    case kCommitActionID.Get():
        // Commit is called only with a document, whereas members such as CreateEiFromSelection and
        // SaveSystemCopy get the pointer even when it is null.
        if (document != nullptr)
            Commit(document);
        return;
    case kResetPreviewSnapshotsActionID.Get():
        ResetPreviewSnapshots();
        return;
    case kToggleContinueTagActionID.Get():
        ToggleTagUtilsFlag(&IZelTagUtils::IsContinueTag, &IZelTagUtils::SetContinueTag);
        return;
    case kToggleShowUntaggedTextActionID.Get():
        ToggleTagUtilsFlag(&IZelTagUtils::IsShowUntaggedText, &IZelTagUtils::SetShowUntaggedText);
        return;
    case kProcessDamImagesActionID.Get():
        if (operations.uploadDocumentImages)
            operations.uploadDocumentImages();
        return;
    case kUpdateDamImagesActionID.Get():
        // The updater is a temporary that lives for this statement only. Its entry is also enabled
        // with no document in front, and the reference is null then.
        ZelDAMImageUpdater(documentRef).Update();
        return;
    // The three view toggles differ in their command class and in the getter and setter pair. The
    // pair must belong to one preference, because the value read by the first is inverted and
    // written by the second.
    case kToggleShowRedPageActionID.Get():
        ToggleViewPreference(kActionShowRedPageCmdClass, &IVyKelPreferences::GetShowRedPage,
                             &IVyKelPreferences::SetShowRedPage);
        return;
    case kToggleShowAnnotLayerActionID.Get():
        ToggleViewPreference(kActionShowAnnotLayerCmdClass, &IVyKelPreferences::GetShowAnnotLayer,
                             &IVyKelPreferences::SetShowAnnotLayer);
        return;
    case kToggleShowInsertionPointsActionID.Get():
        ToggleViewPreference(kActionShowInsertionPointsCmdClass, &IVyKelPreferences::GetShowInsertionPoints,
                             &IVyKelPreferences::SetShowInsertionPoints);
        return;
    case kMergeServerVersionActionID.Get():
        if (operations.mergeServerVersion)
            operations.mergeServerVersion(documentId);
        return;
    case kPdfPresetsActionID.Get():
        ShowPdfPresets();
        return;
    case kLocalLoginActionID.Get():
        // The dialog's answer is not used.
        static_cast<void>(VyLocalLoginUtils::GetInstance().ShowLoginDialog());
        return;
    case kLocalLogoutActionID.Get():
        LocalLogout();
        return;
    case kCreateEiActionID.Get():
        CreateEiFromSelection(document);
        return;
    case kSaveSystemCopyActionID.Get():
        SaveSystemCopy(document);
        return;
    // The two flags of the three check-out cases are layout and content, as in the check-in cases.
    case kCheckOutLayoutContentActionID.Get():
        CheckOutSelection(document, true, true);
        return;
    case kCheckOutLayoutActionID.Get():
        CheckOutSelection(document, true, false);
        return;
    case kCheckOutContentActionID.Get():
        CheckOutSelection(document, false, true);
        return;
    case kDetachFromEiActionID.Get():
        DetachMasterFrames(document);
        return;
    case kUpdateDocumentStylesActionID.Get():
        UpdateDocumentStyles(documentRef);
        return;
    case kRemoveDeletedEisActionID.Get():
        RemoveDeletedEis(documentRef);
        return;
    case kDeveloperTestActionID.Get():
        DeveloperTest(document);
        return;
    case kImportDocumentStylesActionID.Get():
        if (operations.importDocumentStyles)
            operations.importDocumentStyles(kelDocument);
        return;
    case kPreviewEiActionID.Get():
        PreviewEi(document);
        return;
    case kChooseInsertionPointEiActionID.Get():
        ChooseInsertionPointEi(document);
        return;
    case kCreateInsertionPointActionID.Get():
        CreateInsertionPoint(document);
        return;
    case kRemoveBoxesFromEiActionID.Get():
        RemoveBoxes(documentRef, false);
        return;
    case kRemoveBoxesAndAnchoredFromEiActionID.Get():
        RemoveBoxes(documentRef, true);
        return;
    case kUnassignSelectionActionID.Get():
        UnassignSelectedItems(documentRef);
        return;
    // No document is passed to this action or the next: their rule looks at all open documents,
    // not at the one in front.
    case kCheckInAllDocumentsActionID.Get():
        CheckInAllDocuments();
        return;
    case kUndoCheckOutAllDocumentsActionID.Get():
        UndoCheckOutAllDocuments();
        return;
    case kVerifyTagsActionID.Get():
        VerifyTags(documentRef);
        return;
    case kRemoveOrphanInsertionPointsActionID.Get():
        RemoveOrphanInsertionPoints(documentRef);
        return;
    case kGenerateImageDescriptionsActionID.Get():
        GenerateImageDescriptions(documentRef);
        return;
    // An ID in the block without a case does nothing more, but it has already been noted as a user
    // action.
    default:
        return;
    }
}

HS_REGISTER_IMPLEMENTATION(KelActionComponent, kKelActionComponentImpl);
