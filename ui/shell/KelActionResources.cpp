#include "ui/shell/KelActionResources.h"

#include "host/actions/ActionIDs.h"
#include "host/plugins/PlugInResources.h"
#include "ui/shell/ZelPluginIDs.h"

#include <iterator>

void AddActionComponentResources(hs::PlugInResources& r)
{
    r.bosses.push_back({kKelActionComponentBoss, {{hs::IID_IACTIONCOMPONENT, kKelActionComponentImpl}}});
    const hs::ActionDefinition actions[] = {
        {kAboutActionID, "About Zel...", kKelActionComponentBoss},
        {kAboutPluginActionID, "About Zel Plug-in...", kKelActionComponentBoss},
        {kCheckInLayoutActionID, "Check In Layout", kKelActionComponentBoss},
        {kCheckInContentActionID, "Check In Content", kKelActionComponentBoss},
        {kCheckInLayoutContentActionID, "Check In Layout and Content", kKelActionComponentBoss},
        {kCheckInLayoutRevisionActionID, "Check In Layout as Revision", kKelActionComponentBoss},
        {kCheckInContentRevisionActionID, "Check In Content as Revision", kKelActionComponentBoss},
        {kCheckInLayoutContentRevisionActionID, "Check In Layout and Content as Revision", kKelActionComponentBoss},
        {kUndoCheckOutActionID, "Undo Check Out", kKelActionComponentBoss},
        {kToggleTagMarksActionID, "Tag Marks", kKelActionComponentBoss},
        {kCommitActionID, "Commit", kKelActionComponentBoss},
        {kResetPreviewSnapshotsActionID, "Reset Preview Snapshots", kKelActionComponentBoss},
        {kToggleContinueTagActionID, "Continue Tag", kKelActionComponentBoss},
        {kToggleShowUntaggedTextActionID, "Show Untagged Text", kKelActionComponentBoss},
        {kProcessDamImagesActionID, "Process DAM Images", kKelActionComponentBoss},
        {kUpdateDamImagesActionID, "Update DAM Images", kKelActionComponentBoss},
        {kToggleShowRedPageActionID, "Show Red Page", kKelActionComponentBoss},
        {kToggleShowAnnotLayerActionID, "Show Annotation Layer", kKelActionComponentBoss},
        {kMergeServerVersionActionID, "Merge Server Version", kKelActionComponentBoss},
        {kPdfPresetsActionID, "PDF Presets...", kKelActionComponentBoss},
        {kLocalLoginActionID, "Local Login...", kKelActionComponentBoss},
        {kLocalLogoutActionID, "Local Logout", kKelActionComponentBoss},
        {kCreateEiActionID, "Create EI...", kKelActionComponentBoss},
        {kSaveSystemCopyActionID, "Save System Copy...", kKelActionComponentBoss},
        {kToggleShowInsertionPointsActionID, "Show Insertion Points", kKelActionComponentBoss},
        {kCheckOutLayoutContentActionID, "Check Out Layout and Content", kKelActionComponentBoss},
        {kCheckOutLayoutActionID, "Check Out Layout", kKelActionComponentBoss},
        {kCheckOutContentActionID, "Check Out Content", kKelActionComponentBoss},
        {kDetachFromEiActionID, "Detach from EI", kKelActionComponentBoss},
        {kUpdateDocumentStylesActionID, "Update Document Styles", kKelActionComponentBoss},
        {kRemoveDeletedEisActionID, "Remove Deleted EIs", kKelActionComponentBoss},
        {kDeveloperTestActionID, "Developer Test", kKelActionComponentBoss},
        {kImportDocumentStylesActionID, "Import Document Styles", kKelActionComponentBoss},
        {kPreviewEiActionID, "Preview EI", kKelActionComponentBoss},
        {kChooseInsertionPointEiActionID, "Choose EI for Insertion Points", kKelActionComponentBoss},
        {kCreateInsertionPointActionID, "Create Insertion Point", kKelActionComponentBoss},
        {kRemoveBoxesFromEiActionID, "Remove Boxes from EI", kKelActionComponentBoss},
        {kRemoveBoxesAndAnchoredFromEiActionID, "Remove Boxes and Anchored Items from EI", kKelActionComponentBoss},
        {kUnassignSelectionActionID, "Unassign Selection", kKelActionComponentBoss},
        {kCheckInAllDocumentsActionID, "Check In All Documents", kKelActionComponentBoss},
        {kUndoCheckOutAllDocumentsActionID, "Undo Check Out of All Documents", kKelActionComponentBoss},
        {kVerifyTagsActionID, "Verify Tags", kKelActionComponentBoss},
        {kRemoveOrphanInsertionPointsActionID, "Remove Orphan Insertion Points", kKelActionComponentBoss},
        {kGenerateImageDescriptionsActionID, "Generate Image Descriptions", kKelActionComponentBoss},
        {hs::kHostSharedActionID, "Host shared action", kKelActionComponentBoss},
    };
    r.actions.insert(r.actions.end(), std::begin(actions), std::end(actions));
    const hs::StringTableEntry strings[] = {
        {"0x186200kVyKel4IDCSAboutBoxStringKey", "Zel client for the page-layout host.\nVersion 6.1.16"},
        {"0x186200kCommitCompletedStringKey", "The layout has been written into the EI content."},
        {"0x186200kVyKel4IDCSDisableTagMarksMenuItemKey", "Hide Tag Marks"},
        {"0x186200kVyKel4IDCSEnableTagMarksMenuItemKey", "Show Tag Marks"},
    };
    r.strings.insert(r.strings.end(), std::begin(strings), std::end(strings));
}
