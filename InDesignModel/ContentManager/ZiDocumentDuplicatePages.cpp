// Duplicating pages of another open document into a document with the host's command.

#include "commonZi/ZiDocument.h"

#include "commonZi/ZiPage.h"
#include "host/base/HostConstants.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/layout/ISpread.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/commands/IDuplicatePagesData.h"
#include "host/objects/InterfacePtr.h"

// Returns the pages of the spreads that the command leaves in its item list, in spread order and
// then page order. The result is empty for no input, for a command that cannot be created or for
// one that fails.
std::vector<ZiPage> ZiDocument::DuplicatePages(const std::vector<ZiPage>& pages) const
{
    std::vector<ZiPage> result;
    if (pages.empty())
        return result;
    // The list holds one database and bare UIDs, so all pages must come from the database of the
    // first.
    hs::UIDList items(pages.front().GetUIDRef().GetDataBase());
    for (const ZiPage& page : pages)
        items.Append(page.GetUIDRef().GetUID());

    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDuplicatePagesCmdBoss));
    if (!command)
        return result;
    command->SetItemList(items);
    const hs::InterfacePtr<hs::IDuplicatePagesData> data(command.get(), hs::IID_IDUPLICATEPAGESDATA);
    if (data)
        data->Set(GetUIDRef(), 0);
    // A refusal stays the host's pending error, so that the engine's command sequence ends undone.
    if (hs::CmdUtils::ProcessCommand(command.get()) != hs::kSuccess)
        return result;
    // Read only after processing, because the list held the source pages until then.
    const hs::UIDList* spreads = command->GetItemList();
    if (spreads == nullptr)
        return result;
    for (hs::int32 i = 0; i < spreads->Length(); ++i) {
        const hs::InterfacePtr<hs::ISpread> spread(spreads->GetRef(i), hs::IID_ISPREAD);
        if (!spread)
            continue;
        // Two spreads with 2 and 1 pages add three entries.
        for (hs::int32 page = 0; page < spread->GetNumPages(); ++page)
            result.emplace_back(hs::UIDRef(spreads->GetDataBase(), spread->GetNthPageUID(page)));
    }
    return result;
}
