/*
 * Fills the plug-in's resource table with what the hidden text needs to exist in the host. Each
 * class row pairs interface IDs with the implementations that answer them, and this pairing is
 * what lets the thread, dictionary and parcel classes find one another by querying their own
 * object. The string rows give the commands their readable names.
 */
#include "InDesignModel/ContentManager/HidTxtResources.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "host/base/HostConstants.h"
#include "host/commands/data/IWideStringData.h"
#include "host/text/StoryThreadIDs.h"
#include "host/text/TextIDs.h"

// Each call appends all rows again without looking for existing ones, so one call per table is
// enough. An interface left out of the kHidTxtBoss row would make the sibling classes fall back to
// their empty answers.
void AddHidTxtResources(hs::PlugInResources& resources)
{
    // The IDs of IHidTxtModel (0xC1A1F) and of the copy target (0xC1A21) are also classes of the
    // preference commands: the tables keep interface and class IDs apart.
    const std::vector<hs::BossDefinition> bosses = {
        {kHidTxtBoss,
         {{IHidTxtModel::kDefaultIID, kHidTxtModelImpl},
          {hs::IID_IOWNEDITEM, kHidTxtOwnedItemImpl},
          {hs::IID_ITEXTSTORYTHREADDICT, kHidTxtStoryThreadDictImpl},
          {hs::IID_ITEXTSTORYTHREAD, kHidTxtStoryThreadImpl},
          {hs::IID_IPARCELLIST, kHidTxtParcelListImpl},
          {hs::IID_ITEXTPARCELLISTDATA, kHidTxtParcelListDataImpl},
          {hs::IID_ITEXTPARCELLISTCOMPOSER, kHidTxtParcelListComposerImpl}}},
        {kHidTxtMementoBoss,
         {{hs::IID_ITEXTMODELMEMENTO, kHidTxtMementoImpl}, {IID_IHIDTXTOWNEDITEMREF, hs::kUIDDataImpl}}},
        {kHidTxtModelCreateCmdBoss,
         {{hs::IID_ICOMMAND, kHidTxtModelCreateCmdImpl}, {hs::IID_ISOURCERANGEDATA, hs::kRangeDataImpl}}},
        {kHidTxtModelModifyTextCmdBoss,
         {{hs::IID_ICOMMAND, kHidTxtModelModifyTextCmdImpl}, {hs::IID_IWIDESTRINGDATA, hs::kWideStringDataImpl}}},
        {kHidTxtModelDeleteCmdBoss, {{hs::IID_ICOMMAND, kHidTxtModelDeleteCmdImpl}}},
        {kHidTxtModelCopyCmdBoss,
         {{hs::IID_ICOMMAND, kHidTxtModelCopyCmdImpl}, {IID_IHIDTXTCOPYTARGET, hs::kUIDDataImpl}}},
    };
    // Inserting at the end keeps the rows that other parts have already added.
    resources.bosses.insert(resources.bosses.end(), bosses.begin(), bosses.end());
    const std::vector<hs::StringTableEntry> names = {
        {kHidTxtModelCreateCmdName, "New Hidden Text"},
        {kHidTxtModelCopyCmdName, "Copy Hidden Text"},
        {kHidTxtModelDeleteCmdName, "Delete Hidden Text"},
        {kHidTxtModelModifyTextCmdName, "Change Hidden Text"},
    };
    // The keys must match those the commands use for their names, since the text is looked up by
    // key.
    resources.strings.insert(resources.strings.end(), names.begin(), names.end());
}
