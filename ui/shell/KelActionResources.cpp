/*
 * Describes the plug-in's menu actions to the host as data; no action is performed here. One boss
 * class ties the action component interface to its implementation, and each row of the action
 * table names that boss, which is how a chosen entry leads to the component's PerformAction and a
 * state refresh to its RefreshActionStates. The string table then supplies the texts that are
 * looked up by key. A new entry therefore needs a row here and handling of the same action ID in
 * the component.
 */
#include "ui/shell/KelActionResources.h"

#include "host/actions/ActionIDs.h"
#include "host/plugins/PlugInResources.h"
#include "ui/shell/ZelPluginIDs.h"

#include <iterator>

// Only appends to the boss, action and string lists of the given resources, so entries from other
// registrations stay in place. Nothing checks for duplicates: a second call on the same resources
// would add each entry again.
void AddActionComponentResources(hs::PlugInResources& r)
{
    // The boss ID has to be the one named in the action rows below, since it is the only link
    // between an action and the implementation that handles it.
    r.bosses.push_back({kKelActionComponentBoss, {{hs::IID_IACTIONCOMPONENT, kKelActionComponentImpl}}});
    // The entries' menus: the session and the server in "Zel", the front document's check-in and
    // files in "Zel Document", the selection's editorial items in "Zel Items", the view toggles in
    // the host's "View" menu; numbers group the entries of a menu. The host disables the entries
    // about the front document while none is open, unless the component enables them.
    constexpr hs::ActionEnabling kDocumentAction = hs::ActionEnabling::kWithFrontDocument;
    // A row gives the action ID, the entry's name, the handling boss, the menu path and the group
    // number, then optionally a string and the enabling rule. The empty string is written out only
    // to reach the enabling rule behind it; rows that stop earlier take the defaults. Rows of one
    // group need not be adjacent: in "Zel Document", Undo Check Out and Merge Server Version both
    // carry 2 though they stand far apart. Remove Orphan Insertion Points is the one "Zel Items"
    // row that needs a front document. The last row has no menu path, so it adds no entry of its
    // own.
    const hs::ActionDefinition actions[] = {
        {kAboutActionID, "About Zel...", kKelActionComponentBoss, "Main:&Zel", 0},
        {kAboutPluginActionID, "About Zel Plug-in...", kKelActionComponentBoss, "Main:&Zel", 0},
        {kCheckInLayoutActionID, "Check In Layout", kKelActionComponentBoss, "Main:Zel &Document", 0, "", kDocumentAction},
        {kCheckInContentActionID, "Check In Content", kKelActionComponentBoss, "Main:Zel &Document", 0, "", kDocumentAction},
        {kCheckInLayoutContentActionID, "Check In Layout and Content", kKelActionComponentBoss, "Main:Zel &Document", 0, "", kDocumentAction},
        {kCheckInLayoutRevisionActionID, "Check In Layout as Revision", kKelActionComponentBoss, "Main:Zel &Document", 1, "", kDocumentAction},
        {kCheckInContentRevisionActionID, "Check In Content as Revision", kKelActionComponentBoss, "Main:Zel &Document", 1, "", kDocumentAction},
        {kCheckInLayoutContentRevisionActionID, "Check In Layout and Content as Revision", kKelActionComponentBoss, "Main:Zel &Document", 1, "", kDocumentAction},
        {kUndoCheckOutActionID, "Undo Check Out", kKelActionComponentBoss, "Main:Zel &Document", 2, "", kDocumentAction},
        {kToggleTagMarksActionID, "Tag Marks", kKelActionComponentBoss, "Main:&View", 10},
        {kCommitActionID, "Commit", kKelActionComponentBoss, "Main:Zel &Document", 3, "", kDocumentAction},
        {kResetPreviewSnapshotsActionID, "Reset Preview Snapshots", kKelActionComponentBoss, "Main:Zel &Document", 3, "", kDocumentAction},
        {kToggleContinueTagActionID, "Continue Tag", kKelActionComponentBoss, "Main:Zel &Items", 3},
        {kToggleShowUntaggedTextActionID, "Show Untagged Text", kKelActionComponentBoss, "Main:&View", 10},
        {kProcessDamImagesActionID, "Process DAM Images", kKelActionComponentBoss, "Main:Zel &Document", 4, "", kDocumentAction},
        {kUpdateDamImagesActionID, "Update DAM Images", kKelActionComponentBoss, "Main:Zel &Document", 4, "", kDocumentAction},
        {kToggleShowRedPageActionID, "Show Red Page", kKelActionComponentBoss, "Main:&View", 10},
        {kToggleShowAnnotLayerActionID, "Show Annotation Layer", kKelActionComponentBoss, "Main:&View", 10},
        {kMergeServerVersionActionID, "Merge Server Version", kKelActionComponentBoss, "Main:Zel &Document", 2, "", kDocumentAction},
        {kPdfPresetsActionID, "PDF Presets...", kKelActionComponentBoss, "Main:&Zel", 2},
        {kLocalLoginActionID, "Local Login...", kKelActionComponentBoss, "Main:&Zel", 1},
        {kLocalLogoutActionID, "Local Logout", kKelActionComponentBoss, "Main:&Zel", 1},
        {kCreateEiActionID, "Create EI...", kKelActionComponentBoss, "Main:Zel &Items", 1},
        {kSaveSystemCopyActionID, "Save System Copy...", kKelActionComponentBoss, "Main:Zel &Document", 3, "", kDocumentAction},
        {kToggleShowInsertionPointsActionID, "Show Insertion Points", kKelActionComponentBoss, "Main:&View", 10},
        {kCheckOutLayoutContentActionID, "Check Out Layout and Content", kKelActionComponentBoss, "Main:Zel &Items", 0},
        {kCheckOutLayoutActionID, "Check Out Layout", kKelActionComponentBoss, "Main:Zel &Items", 0},
        {kCheckOutContentActionID, "Check Out Content", kKelActionComponentBoss, "Main:Zel &Items", 0},
        {kDetachFromEiActionID, "Detach from EI", kKelActionComponentBoss, "Main:Zel &Items", 1},
        {kUpdateDocumentStylesActionID, "Update Document Styles", kKelActionComponentBoss, "Main:Zel &Document", 5, "", kDocumentAction},
        {kRemoveDeletedEisActionID, "Remove Deleted EIs", kKelActionComponentBoss, "Main:Zel &Document", 6, "", kDocumentAction},
        {kDeveloperTestActionID, "Developer Test", kKelActionComponentBoss, "Main:&Zel", 4},
        {kImportDocumentStylesActionID, "Import Document Styles", kKelActionComponentBoss, "Main:Zel &Document", 5, "", kDocumentAction},
        {kPreviewEiActionID, "Preview EI", kKelActionComponentBoss, "Main:Zel &Items", 1},
        {kChooseInsertionPointEiActionID, "Choose EI for Insertion Points", kKelActionComponentBoss, "Main:Zel &Items", 4},
        {kCreateInsertionPointActionID, "Create Insertion Point", kKelActionComponentBoss, "Main:Zel &Items", 4},
        {kRemoveBoxesFromEiActionID, "Remove Boxes from EI", kKelActionComponentBoss, "Main:Zel &Items", 2},
        {kRemoveBoxesAndAnchoredFromEiActionID, "Remove Boxes and Anchored Items from EI", kKelActionComponentBoss, "Main:Zel &Items", 2},
        {kUnassignSelectionActionID, "Unassign Selection", kKelActionComponentBoss, "Main:Zel &Items", 1},
        {kCheckInAllDocumentsActionID, "Check In All Documents", kKelActionComponentBoss, "Main:&Zel", 3},
        {kUndoCheckOutAllDocumentsActionID, "Undo Check Out of All Documents", kKelActionComponentBoss, "Main:&Zel", 3},
        {kVerifyTagsActionID, "Verify Tags", kKelActionComponentBoss, "Main:Zel &Document", 6, "", kDocumentAction},
        {kRemoveOrphanInsertionPointsActionID, "Remove Orphan Insertion Points", kKelActionComponentBoss, "Main:Zel &Items", 4, "", kDocumentAction},
        {kGenerateImageDescriptionsActionID, "Generate Image Descriptions", kKelActionComponentBoss, "Main:Zel &Document", 6, "", kDocumentAction},
        {hs::kHostSharedActionID, "Host shared action", kKelActionComponentBoss},
    };
    // The rows are copied into the list, so the local array may go away when the function returns.
    r.actions.insert(r.actions.end(), std::begin(actions), std::end(actions));
    // The first text of a row is the lookup key and must match the component's spelling exactly;
    // only the second is shown to the user and can be reworded freely. The version number stands
    // in both about texts, so the two have to change together. The adjacent literals of the
    // plug-in text join into one string, which is why the first piece ends in a space. The disable
    // key holds "Hide Tag Marks" and the enable key "Show Tag Marks": each names what choosing the
    // entry will do, not the present state.
    const hs::StringTableEntry strings[] = {
        {"0x186200kVyKel4IDCSAboutBoxStringKey", "Zel client for the page-layout host.\nVersion 6.1.16"},
        {"0x186200kVyKel4IDCSAboutPluginStringKey",
         "Zel Plug-in: the user-interface plug-in (ZelPlugin) with its model plug-in (ZelModelPlugin), which "
         "bring the Zel content server's browser, palettes, check-out and check-in into the page-layout host.\n"
         "Plug-in version 6.1.16"},
        {"0x186200kCommitCompletedStringKey", "The layout has been written into the EI content."},
        {"0x186200kVyKel4IDCSDisableTagMarksMenuItemKey", "Hide Tag Marks"},
        {"0x186200kVyKel4IDCSEnableTagMarksMenuItemKey", "Show Tag Marks"},
    };
    // Appended in the same way as the actions, leaving texts that are already in the list
    // untouched.
    r.strings.insert(r.strings.end(), std::begin(strings), std::end(strings));
}
