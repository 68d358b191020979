/*
 * Builds the table that describes the host as if it were a plug-in, so that Host can register it
 * through the same RegisterModule path. The core bosses and the default tool are written out here,
 * and each feature area then adds its own part to the same table through a function that takes it
 * by reference.
 */
#include "host/runtime/HostResources.h"

#include "host/actions/ActionResources.h"
#include "host/drawing/DrawResources.h"
#include "host/events/EventResources.h"

#include "host/base/HostConstants.h"
#include "host/books/BookResources.h"
#include "host/documents/DocumentResources.h"
#include "host/export/ExportResources.h"
#include "host/hyperlinks/HyperlinkResources.h"
#include "host/layout/LayoutResources.h"
#include "host/libraries/LibraryResources.h"
#include "host/links/LinkResources.h"
#include "host/scrap/ScrapResources.h"
#include "host/scripting/ScriptResources.h"
#include "host/selection/SelectionResources.h"
#include "host/swatches/SwatchResources.h"
#include "host/plugins/PlugInResources.h"
#include "host/styles/StyleResources.h"
#include "host/text/TextResources.h"
#include "host/textattrs/TextAttrResources.h"
#include "host/views/HostUI.h"
#include "host/tracking/TrackingResources.h"

namespace hs {

// The lambda runs on the first call only; later calls, including those for another Host in the
// same process, return the same constant table.
const PlugInResources& HostResources() {
  static const PlugInResources resources = [] {
    PlugInResources r;
    // RegisterModule stores the host's strings under this id, so no plug-in should share it.
    r.id = PluginID(0x7F000000);
    r.name = "host";
    // This assignment replaces the whole list, so it must stay ahead of the Add calls below or it
    // would discard bosses they had added. Host::OpenSession creates the session, workspace,
    // application, utilities and command processor bosses from these definitions.
    r.bosses = {
        {kSessionBoss,
         {{IID_ISESSION, kSessionImpl},
          {IID_IACTIVECONTEXT, kActiveContextImpl},
          {IID_IPLUGINLIST, kPlugInListImpl},
          {IID_ISESSIONDOCUMENTOPTIONS, kSessionDocumentOptionsImpl},
          {IID_IINTERFACECOLORS, kInterfaceColorsImpl},
          {IID_IPROGRESSSTATE, kProgressStateImpl},
          {IID_IK2SERVICEREGISTRY, kServiceRegistryImpl}}},
        {kSessionWorkspaceBoss,
         {{IID_ISUBJECT, kSubjectImpl},
          {IID_IINTERFACESCALINGPREFS, kInterfaceScalingPrefsImpl},
          {IID_IUSERNAMEPREFS, kUserNamePrefsImpl},
          {IID_IWORKSPACEOPTIONS, kWorkspaceOptionsImpl}}},
        {kApplicationBoss, {{IID_IAPPLICATION, kApplicationImpl}}},
        {kUtilsBoss, {{IID_ITOOLBOXUTILS, kToolBoxUtilsImpl}}},
        {kCommandProcessorBoss, {{IID_ICOMMANDHISTORY, kCommandHistoryImpl}}},
        {kDocumentCmdBoss, {{IID_ICOMMAND, kDocumentCmdImpl}}},
        {kDefaultToolBoss, {{IID_ITOOL, kToolImpl}}},
    };
    // Also a replacing assignment, so it too belongs before the Add calls.
    r.tools = {{kDefaultToolBoss, kDefaultToolType, 0}};
    AddDocumentResources(r);
    AddLayoutResources(r);
    AddStyleResources(r);
    AddTextResources(r);
    AddTextAttrResources(r);
    AddLinkResources(r);
    AddSwatchResources(r);
    AddScrapResources(r);
    AddLibraryResources(r);
    AddHyperlinkResources(r);
    AddViewResources(r);
    AddExportResources(r);
    AddSelectionResources(r);
    AddScriptResources(r);
    AddBookResources(r);
    AddActionResources(r);
    AddEventResources(r);
    AddDrawResources(r);
    AddTrackingResources(r);
    return r;
  }();
  return resources;
}

}  // namespace hs
