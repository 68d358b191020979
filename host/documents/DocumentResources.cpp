/*
 * Tells the object model which implementation answers each interface of the document tier's
 * bosses. One call appends to three tables of the resource struct it is given: whole bosses,
 * interfaces added to bosses such as the application's, and interfaces for UID objects in general.
 * Entries go at the end, so what the table already holds stays in place.
 */
#include "host/documents/DocumentResources.h"

#include "host/documents/DocumentConstants.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

void AddDocumentResources(PlugInResources& r) {
  // An implementation may appear on several bosses: the document and the new-document command both
  // carry kDocumentSetupPrefsImpl, so the command reads its setup through the same interface the
  // document stores it under. Bosses with an empty list get no interface from this table.
  r.bosses.insert(r.bosses.end(), {
      {kDocBoss,
       {{IID_IDOCUMENT, kDocumentImpl},
        {IID_IHOSTSTATE, kDocumentImpl},
        {IID_ISUBJECT, kSubjectImpl},
        {IID_IPAGESTRUCTURE, kPageStructureImpl},
        {IID_IDOCUMENTSETUPPREFS, kDocumentSetupPrefsImpl},
        {IID_IUSEDFONTLIST, kUsedFontListImpl},
        {IID_IDOCUMENTVALUE, kDocumentValueImpl},
        {IID_IDOCUMENTVIEWLIST, kDocumentViewListImpl}}},
      {kDocWorkspaceBoss, {{IID_IWORKSPACE, kWorkspaceImpl}, {IID_ISUBJECT, kSubjectImpl}}},
      {kSpreadBoss, {}},
      {kPageBoss, {}},
      {kTextStoryBoss, {{IID_ISUBJECT, kSubjectImpl}}},
      {kFrameItemBoss, {}},
      {kDocFileHandlerBoss, {{IID_IDOCFILEHANDLER, kDocFileHandlerImpl}}},
      {kDocumentSignalDataBoss, {{IID_IDOCUMENTSIGNALDATA, kDocumentSignalDataImpl}, {IID_ISYSFILEDATA, kSysFileDataImpl}}},
      {kNewDocCmdBoss, {{IID_ICOMMAND, kNewDocCmdImpl}, {IID_IDOCUMENTSETUPPREFS, kDocumentSetupPrefsImpl}}},
      {kSaveAsCmdBoss,
       {{IID_ICOMMAND, kSaveAsCmdImpl},
        {IID_ISYSFILEDATA, kSysFileDataImpl},
        {IID_IUIFLAGDATA, kIntDataImpl},
        {IID_IDOCUMENTVALUE, kDocumentValueImpl}}},
      {kNewUIDCmdBoss, {{IID_ICOMMAND, kNewUIDCmdImpl}, {IID_INEWUIDCMDDATA, kNewUIDCmdDataImpl}}},
      {kDeleteUIDsCmdBoss, {{IID_ICOMMAND, kDeleteUIDsCmdImpl}}},
  });
  r.addIns.insert(r.addIns.end(), {
      {kApplicationBoss, {{IID_IDOCUMENTLIST, kDocumentListImpl}}},
      {kUtilsBoss,
       {{IID_IDOCUMENTCOMMANDS, kDocumentCommandsImpl},
        {IID_IDOCUMENTUTILS, kDocumentUtilsImpl},
        {IID_ILAYOUTUIUTILS, kLayoutUIUtilsImpl},
        {IID_IBACKGROUNDTASKS, kBackgroundTasksImpl},
        {IID_IBACKGROUNDTASKLIST, kBackgroundTaskListImpl}}},
      {kSessionWorkspaceBoss, {{IID_IDATABASEPROCESSOR, kDatabaseProcessorImpl}}},
  });
  // A single pair without a class, unlike the boss-keyed entries above.
  r.uidObjectInterfaces.push_back({IID_IBLACKBOXDATA, kBlackBoxDataImpl});
}

}  // namespace hs
