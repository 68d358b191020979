/*
 * Appends the book entries to the plug-in resources in two groups: whole bosses for books,
 * chapters and commands, and single interfaces added to the session and utilities bosses.
 */
#include "host/books/BookResources.h"

#include "host/books/BookIDs.h"
#include "host/plugins/PlugInResources.h"

namespace hs {

void AddBookResources(PlugInResources& r) {
  // Each command finds its data by querying its own boss, so both must stand together here; saving
  // works from the item list instead.
  r.bosses.insert(r.bosses.end(), {
      {kBookBoss, {{IID_IBOOK, kBookImpl}, {IID_IBOOKCONTENTMGR, kBookContentMgrImpl}}},
      {kBookChapterBoss, {{IID_IBOOKCHAPTER, kBookChapterImpl}}},
      {kNewBookCmdBoss, {{IID_ICOMMAND, kNewBookCmdImpl}, {IID_INEWBOOKCMDDATA, kNewBookCmdDataImpl}}},
      {kCreateChaptersCmdBoss, {{IID_ICOMMAND, kCreateChaptersCmdImpl}, {IID_IBOOKCONTENTCMDDATA, kBookContentCmdDataImpl}}},
      {kAddChaptersCmdBoss, {{IID_ICOMMAND, kAddChaptersCmdImpl}, {IID_IBOOKCONTENTCMDDATA, kBookContentCmdDataImpl}}},
      {kRemoveChaptersCmdBoss, {{IID_ICOMMAND, kRemoveChaptersCmdImpl}, {IID_IBOOKCONTENTCMDDATA, kBookContentCmdDataImpl}}},
      {kSaveBookCmdBoss, {{IID_ICOMMAND, kSaveBookCmdImpl}}},
  });
  r.addIns.insert(r.addIns.end(), {
      {kSessionBoss, {{IID_IBOOKMANAGER, kBookManagerImpl}}},
      {kUtilsBoss, {{IID_IBOOKUTILS, kBookUtilsImpl}}},
  });
}

}  // namespace hs
