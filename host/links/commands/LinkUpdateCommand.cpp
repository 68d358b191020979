// The link command (0x8C56): updates the links of its item list (new stamps from their files),
// relinks its one link to another file (a new link to that file's resource replaces it) or embeds
// its one link's file. Any failure changes nothing.

#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Faults.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/IEmbeddedContent.h"
#include "host/links/ILink.h"
#include "host/links/ILinkCmdData.h"
#include "host/links/ILinkManager.h"
#include "host/links/detail/ContentFiles.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"

#include <filesystem>

namespace hs {

namespace {

// Checks the whole item list and then hands over to one of three actions chosen by the command
// data. Updating walks the list, while relinking and embedding take its first link. All three find
// the file through the link's resource or the given URI, and use the link model's helpers to reach
// the content. Relinking also writes the new link's UID back into the command data.
class LinkUpdateCommand final : public Command {
public:
  explicit LinkUpdateCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<ILinkCmdData> data(this, IID_ILINKCMDDATA);
    IDataBase* db = items ? items->GetDataBase() : nullptr;
    if (!db || items->IsEmpty() || !data) {
      layout::Refuse("link command: no links");
      return;
    }
    // Each UID is checked before any action starts, since the actions use the ILink pointer
    // without testing it again.
    for (UID link : items->GetUIDs()) {
      if (!InterfacePtr<ILink>(UIDRef(db, link), IID_ILINK)) {
        layout::Refuse("link command: UID " + std::to_string(link) + " is not a link");
        return;
      }
    }
    switch (data->GetAction()) {
      case ILinkCmdData::kUpdate: Update(db, *items); break;
      case ILinkCmdData::kRelink: Relink(db, items->At(0), data); break;
      case ILinkCmdData::kEmbed: Embed(db, items->At(0)); break;
    }
  }

  PMString* CreateName() override { return new PMString("Update Link"); }

private:
  void Update(IDataBase* db, const UIDList& links) {
    for (UID link : links.GetUIDs()) {
      InterfacePtr<ILink> data(UIDRef(db, link), IID_ILINK);
      int64 time = 0, size = 0;
      // The stamp is read into locals first, so a link whose file is missing keeps its old one.
      if (!links::FileStamp(links::LinkPath(db, link), time, size)) {
        layout::Refuse("link update: the file of link " + std::to_string(link) + " is missing");
        return;
      }
      data->SetStamp(time, size);
      links::RefreshImageData(db, data->GetObject());
    }
  }

  void Relink(IDataBase* db, UID link, ILinkCmdData* data) {
    if (Faults::Running()->IsRelinkFailed()) {
      layout::Refuse("relink: faulted");
      return;
    }
    const URI uri = data->GetURI();
    std::error_code code;
    // A URI that is not a file URI gives an empty path and is refused here too; the error code
    // keeps the test from throwing.
    if (!std::filesystem::is_regular_file(links::PathOf(uri), code)) {
      layout::Refuse("relink: no file at " + uri.GetURI());
      return;
    }
    InterfacePtr<ILinkManager> manager(layout::DocumentOf(db), IID_ILINKMANAGER);
    InterfacePtr<ILink> old(UIDRef(db, link), IID_ILINK);
    // The content must be read now, as the old link that names it is deleted below.
    const UID content = old->GetObject();
    const UID resource = manager->GetResourceForURI(uri, 0, kTrue);
    // Embedded bytes take precedence over the linked file in ContentBytes, so they must go or the
    // refresh below would read them again.
    if (InterfacePtr<IEmbeddedContent> embedded{UIDRef(db, content), IID_IEMBEDDEDCONTENT}; embedded && embedded->IsEmbedded())
      embedded->Unembed();
    const UID made = links::NewLink(db, resource, content);
    // Lets go of the interface before its object is deleted.
    old.reset();
    manager->RemoveLink(link);
    db->DeleteUID(link);
    // Must follow the removal of the old link: LinkOf takes the first link of the content, which
    // could otherwise still be the old one.
    links::RefreshImageData(db, content);
    data->SetNewLink(made);
  }

  void Embed(IDataBase* db, UID link) {
    InterfacePtr<ILink> data(UIDRef(db, link), IID_ILINK);
    InterfacePtr<IEmbeddedContent> embedded(UIDRef(db, data->GetObject()), IID_IEMBEDDEDCONTENT);
    std::vector<uchar> bytes;
    std::string error;
    // The error text stays empty when the content has no embedding interface, because the file is
    // then not read; the message below relies on that.
    if (!embedded || !links::ReadContentFile(links::LinkPath(db, link), bytes, error)) {
      layout::Refuse("embed: " + (error.empty() ? std::string("the content cannot be embedded") : error));
      return;
    }
    embedded->Embed(std::move(bytes));
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LinkUpdateCommand, kLinkUpdateCmdImpl);

}  // namespace hs
