/*
 * Fills the two lists of a PlugInResources with the text part of the object model, as tables that
 * pair an interface ID with the implementation ID that answers it on a boss. Whole boss
 * definitions go to bosses, while addIns attaches interfaces to the story, document, session
 * workspace and utilities bosses, which the boss list here does not define. The table resources go
 * in first, then the text bosses, then the add-ins. The implementation IDs are the ones classes
 * are registered under with HS_REGISTER_IMPLEMENTATION, so a command finds its data by asking its
 * own boss for an interface bound here.
 */
#include "host/text/TextResources.h"

#include "host/layout/LayoutIDs.h"
#include "host/plugins/PlugInResources.h"
#include "host/styles/StyleIDs.h"
#include "host/tables/TableResources.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/StoryThreadIDs.h"
#include "host/text/TextIDs.h"

namespace hs {

namespace {

// A find/change settings command: its option data (0x841D) and its value data.
std::vector<InterfaceBinding> FindChangeSetting(PMIID valueIID, ImplementationID valueImpl) {
  // The setting commands share one command implementation and differ only in the value binding.
  // With IID_IINTDATA the boss carries kIntDataImpl twice, once for the option and once for the
  // value, and only the interface ID tells the two apart.
  return {{IID_ICOMMAND, kFindChangeSettingCmdImpl}, {IID_IFINDCHANGEOPTIONDATA, kIntDataImpl}, {valueIID, valueImpl}};
}

}  // namespace

// Appends and clears nothing, so a second call on the same resources would enter every text boss
// and add-in again.
void AddTextResources(PlugInResources& r) {
  AddTableResources(r);
  // A command can read only what is bound here: the copy command, for instance, refuses to run if
  // its source, either range or a story model is not found. Its two ranges use separate
  // implementation IDs, though one class is registered under both. An implementation may also
  // answer two interfaces of a boss, as kTextFrameColumnImpl does on kMultiColumnItemBoss.
  r.bosses.insert(r.bosses.end(), {
      {kCharAttrStrandBoss, {{IID_IATTRIBUTESTRAND, kAttributeStrandImpl}}},
      {kParaAttrStrandBoss, {{IID_IATTRIBUTESTRAND, kAttributeStrandImpl}}},
      {kOwnedItemStrandBoss, {{IID_IOWNEDITEMSTRAND, kOwnedItemStrandImpl}}},
      {kTextAttrColorBoss, {{IID_ITEXTATTRINT, kTextAttrIntImpl}}},
      {kTextAttrSizeBoss, {{IID_ITEXTATTRINT, kTextAttrIntImpl}}},
      {kCopyTextCmdBoss,
       {{IID_ICOMMAND, kCopyTextCmdImpl},
        {IID_IUIDDATA, kUIDDataImpl},
        {IID_ISOURCERANGEDATA, kRangeDataImpl},
        {IID_IDESTRANGEDATA, kDestRangeDataImpl}}},
      {kMultiColumnItemBoss,
       {{IID_IHIERARCHY, kHierarchyImpl},
        {IID_ITEXTFRAMECOLUMN, kTextFrameColumnImpl},
        {IID_IHOSTSTATE, kTextFrameColumnImpl},
        {IID_ITEXTFRAMESTORYREF, kTextFrameStoryRefImpl},
        {IID_ITEXTFRAMEOBJECT, kTextFrameStoryRefImpl}}},
      {kInlineBoss, {{IID_IHIERARCHY, kHierarchyImpl}, {IID_IANCHOREDITEM, kAnchoredItemImpl}}},
      {kFootnoteReferenceBoss, {{IID_IANCHOREDITEM, kAnchoredItemImpl}, {IID_IFOOTNOTEREFERENCE, kFootnoteReferenceImpl}}},
      {kLanguageBoss, {{IID_ILANGUAGE, kLanguageImpl}}},
      {kAddLanguageCmdBoss, {{IID_ICOMMAND, kAddLanguageCmdImpl}, {IID_ILANGUAGE, kLanguageImpl}}},
      {kFindChangeModeCmdBoss, FindChangeSetting(IID_IINTDATA, kIntDataImpl)},
      {kFindTextCmdBoss, FindChangeSetting(IID_ISTRINGDATA, kStringDataImpl)},
      {kReplaceTextCmdBoss, FindChangeSetting(IID_ISTRINGDATA, kStringDataImpl)},
      {kFindChangeScopeCmdBoss, FindChangeSetting(IID_IINTDATA, kIntDataImpl)},
      {kFindChangeOption1CmdBoss, FindChangeSetting(IID_IBOOLDATA, kBoolDataImpl)},
      {kFindChangeOption2CmdBoss, FindChangeSetting(IID_IBOOLDATA, kBoolDataImpl)},
      {kChangeAllCmdBoss, {{IID_ICOMMAND, kChangeAllCmdImpl}, {IID_ICHANGEALLCMDDATA, kChangeAllCmdDataImpl}}},
      {kTextWalkerBoss, {{IID_ITEXTWALKER, kTextWalkerImpl}}},
      {kStorySignalDataBoss, {{IID_ISTORYSIGNALUIDDATA, kUIDDataImpl}, {IID_ISTORYSIGNALUIDLISTDATA, kUIDListDataImpl}}},
      {kThreadTextFrameCmdBoss, {{IID_ICOMMAND, kThreadCmdImpl}}},
      {kThreadWithTextCmdBoss, {{IID_ICOMMAND, kThreadCmdImpl}}},
      {kUnthreadTextFrameCmdBoss, {{IID_ICOMMAND, kUnthreadCmdImpl}}},
      {kStoryThreadedCmdBoss, {{IID_ICOMMAND, kNothingCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}}},
      {kFrameListCmdBoss, {{IID_ICOMMAND, kNothingCmdImpl}}},
      {kAnchorCmdBoss, {{IID_ICOMMAND, kAnchorCmdImpl}, {IID_IUIDDATA, kUIDDataImpl}, {IID_ISOURCERANGEDATA, kRangeDataImpl}}},
      {kInlineSetupCmdBoss,
       {{IID_ICOMMAND, kNothingCmdImpl}, {IID_IINLINESETTINGSDATA, kInlineSettingsDataImpl}, {IID_IBOOLDATA2, kIntDataImpl}}},
      {kStoryPerStoryCmdBoss, {{IID_ICOMMAND, kNothingCmdImpl}, {IID_IBOOLDATA, kBoolDataImpl}}},
      {kStoryAllStoriesCmdBoss, {{IID_ICOMMAND, kNothingCmdImpl}, {IID_IBOOLDATA, kBoolDataImpl}}},
      {kTextEditCmdBoss, {{IID_ICOMMAND, kTextEditCmdImpl}, {IID_ITEXTEDITCMDDATA, kTextEditCmdDataImpl}}},
      {kDrawingStyleBoss, {{IID_IDRAWINGSTYLE, kDrawingStyleImpl}}},
      {kComposedLineBoss,
       {{IID_ICOMPOSEDLINE, kComposedLineImpl},
        {IID_ICOMPOSEDLINEOWNER, kComposedLineOwnerImpl},
        {IID_ICOMPOSEDLINEGEOMETRY, kComposedLineGeometryImpl},
        {IID_ILINESEGMENT, kLineSegmentImpl},
        {IID_IFLAGGEDLINE, kFlaggedLineImpl},
        {IID_IGLYPHRUN, kGlyphRunImpl}}},
  });
  // The text edit command asks the story's text model for IID_IFRAMELIST and IID_ISUBJECT, so it
  // depends on the frame list being attached to the same boss as the model. The language list is
  // attached twice, to the document and to the session workspace.
  r.addIns.insert(r.addIns.end(), {
      {kTextStoryBoss,
       {{IID_ITEXTMODEL, kTextModelImpl},
        {IID_IHOSTSTATE, kTextModelImpl},
        {IID_ITEXTMODELCMDS, kTextModelCmdsImpl},
        {IID_IITEMLOCKDATA, kItemLockDataImpl},
        {IID_ISTORYFRAMELIST, kStoryFrameListImpl},
        {IID_IFRAMELIST, kFrameListImpl},
        {IID_IFRAMELISTCOMPOSER, kFrameListComposerImpl},
        {IID_ICOMPOSEDLINESTRAND, kComposedLineStrandImpl}}},
      {kDocBoss, {{IID_ISTORYLIST, kStoryListImpl}, {IID_ILANGUAGELIST, kLanguageListImpl}}},
      {kSessionWorkspaceBoss,
       {{IID_ILANGUAGELIST, kLanguageListImpl},
        {IID_IFINDCHANGEOPTIONS, kFindChangeOptionsImpl},
        {IID_ISEARCHTARGET, kSearchTargetImpl}}},
      {kUtilsBoss, {{IID_ITEXTUTILS, kTextUtilsImpl}, {IID_IINLINEUTILS, kInlineUtilsImpl},
        {IID_IFINDCHANGEUTILS, kFindChangeUtilsImpl}, {IID_ITEXTATTRUTILS, kTextAttrUtilsImpl}}},
  });
  // kTextStoryBoss already has an entry with eight bindings above; this separate entry adds a
  // ninth, so two add-ins name the same boss.
  r.addIns.push_back({kTextStoryBoss, {{IID_ITEXTSTORYTHREADDICTREGISTER, kStoryThreadDictRegisterImpl}}});
}

}  // namespace hs
