// Updating, relinking and embedding links (0x8C57): each runs the link command (0x8C56); update
// and relink then raise the link signal 0x8C1C with the links they changed.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IEmbeddedContent.h"
#include "host/links/ILink.h"
#include "host/links/ILinkCmdData.h"
#include "host/links/ILinkUpdateUtils.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

#include <filesystem>

namespace hs {

namespace {

// Carries out link changes through commands instead of editing the links directly. UpdateLinks,
// RelinkLink and EmbedLink have Make prepare a command with the links as its item list and the
// action and URI in its data, and then process it. Signals go out only after the command has
// succeeded, so responders do not hear of a change that failed. The two Can methods only query.
class LinkUpdateUtils final : public CPMUnknown<ILinkUpdateUtils> {
public:
  explicit LinkUpdateUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 CanUpdateLink(const UIDRef& link) const override {
    InterfacePtr<ILink> data(link, IID_ILINK);
    if (!data) return kFalse;
    InterfacePtr<IEmbeddedContent> embedded(UIDRef(link.GetDataBase(), data->GetObject()), IID_IEMBEDDEDCONTENT);
    std::error_code code;
    // Embedded content is refused even if its file is still there. Otherwise the link needs a
    // regular file on disk, and a path that cannot be examined counts as having none.
    return (!embedded || !embedded->IsEmbedded()) &&
                   std::filesystem::is_regular_file(links::LinkPath(link.GetDataBase(), link.GetUID()), code)
               ? kTrue
               : kFalse;
  }

  ErrorCode UpdateLinks(const UIDList& links, bool16, int32) override {
    // An empty list is a success that runs no command and raises no signal.
    if (links.IsEmpty()) return kSuccess;
    InterfacePtr<ICommand> command = Make(links, ILinkCmdData::kUpdate, URI());
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result == kSuccess) links::SendLinkSignal(kLinksUpdatedSignal, links);
    return result;
  }

  bool16 CanRelinkLink(const UIDRef& link) const override {
    InterfacePtr<ILink> data(link, IID_ILINK);
    // Unlike CanUpdateLink, this does not look for the file, so a link whose file is missing can
    // still be pointed at another one.
    return data && link.GetDataBase()->IsValidUID(data->GetObject()) ? kTrue : kFalse;
  }

  ErrorCode RelinkLink(const UIDRef& link, const URI& uri, UID* newLink) override {
    // Cleared first so that each failure return leaves kInvalidUID behind and not an older value.
    if (newLink) *newLink = kInvalidUID;
    UIDList links(link.GetDataBase());
    links.Append(link.GetUID());
    InterfacePtr<ICommand> command = Make(links, ILinkCmdData::kRelink, uri);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) return result;
    // The new link's UID is read from the command's data, so this has to come after processing.
    // The signal below carries this UID, not the one passed in.
    const UID made = InterfacePtr<ILinkCmdData>(command, IID_ILINKCMDDATA)->GetNewLink();
    if (newLink) *newLink = made;
    UIDList changed(link.GetDataBase());
    changed.Append(made);
    links::SendLinkSignal(kLinksUpdatedSignal, changed);
    return kSuccess;
  }

  ErrorCode EmbedLink(const UIDRef& link) override {
    UIDList links(link.GetDataBase());
    links.Append(link.GetUID());
    InterfacePtr<ICommand> command = Make(links, ILinkCmdData::kEmbed, URI());
    return command ? CmdUtils::ProcessCommand(command) : kFailure;
  }

private:
  // The action and URI must be in place before the command is processed, so they are set here.
  // Only relinking supplies a URI; updating and embedding pass an empty one. A null result means
  // the command could not be created, which the callers turn into kFailure.
  static InterfacePtr<ICommand> Make(const UIDList& links, ILinkCmdData::Action action, const URI& uri) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kLinkUpdateCmdBoss));
    if (!command) return command;
    command->SetItemList(links);
    InterfacePtr<ILinkCmdData>(command, IID_ILINKCMDDATA)->Set(action, uri);
    return command;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LinkUpdateUtils, kLinkUpdateUtilsImpl);

}  // namespace hs
