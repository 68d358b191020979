/*
 * Gives access to the host session: its workspace interfaces, user interface language and scale,
 * undo history and paragraph styles. The lookups that need the session's workspace or command
 * processor start at the execution context's session, and a missing link in that chain ends in a
 * neutral answer such as null or 0. The undo functions work as a pair: a count taken before some
 * work is later handed back to roll that work back. The style search walks the tree of style
 * groups and tests each style by name prefix and list level.
 */
#include "commonZi/ZiSessionUtils.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyFileUtils.h"
#include "host/base/HostConstants.h"
#include "host/base/IDFile.h"
#include "host/base/PMString.h"
#include "host/base/Utf16.h"
#include "host/commands/ICommandHistory.h"
#include "host/commands/data/IIntData.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/base/WLocaleSetting.h"
#include "host/session/IInterfaceScalingPrefs.h"
#include "host/session/ISession.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleGroup.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/styles/IStyleInfo.h"

#include <algorithm>
#include <array>

namespace {

// Host language ids 1 to 38 and their locale codes.
constexpr std::array<const char*, 38> kLocaleCodes = {
    "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "es_ES", "pt_BR", "sv_SE", "da_DK", "nl_NL",
    "it_IT", "nb_NO", "fi_FI", "el_GR", "cs_CZ", "pl_PL", "hr_HR", "hu_HU", "ru_RU", "sk_SK",
    "sq_AL", "tr_TR", "ro_RO", "bg_BG", "be_BY", "et_EE", "lv_LV", "lt_LT", "sl_SI", "uk_UA",
    "he_IL", "ar_AE", "zh_CN", "zh_TW", "ko_KR", "ta_IN", "th_TH", "vi_VN"};

// The command history of the session's command processor, or null.
hs::InterfacePtr<hs::ICommandHistory> QueryCommandHistory()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    hs::InterfacePtr<hs::IPMUnknown> processor(session->QueryCommandProcessor());
    return hs::InterfacePtr<hs::ICommandHistory>(processor, hs::IID_ICOMMANDHISTORY);
}

// Case matters in this comparison, and an empty prefix matches every name.
bool StartsWith(const std::wstring& name, const std::wstring& prefix)
{
    return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

bool StyleMatches(const hs::UIDRef& style, const std::wstring& prefix, int value)
{
    hs::InterfacePtr<hs::IStyleInfo> info(style, hs::IID_ISTYLEINFO);
    if (!info || !StartsWith(PMStringToWString(info->GetName()), prefix))
        return false;
    hs::InterfacePtr<hs::IStyleAttributes> attributes(style, hs::IID_ISTYLEATTRIBUTES);
    hs::InterfacePtr<hs::IIntData> level(
        attributes ? static_cast<hs::IIntData*>(attributes->QueryByClassID(hs::kTextAttrListLevelBoss, hs::IID_ITEXTATTRINT))
                   : nullptr);
    // A style that does not carry the list level attribute counts as level 1, so it matches only
    // when level 1 is asked for.
    if (!level)
        return value == 1;
    return level->Get() == value;
}

// Searches depth first in child order: a group's contents are looked through before the siblings
// that follow it, and the first match ends the search. Nodes that are neither group nor style are
// passed over.
hs::UID FindStyleBelow(const hs::IStyleGroupHierarchy& node, const std::wstring& prefix, int value)
{
    for (hs::int32 i = 0; i < node.GetChildCount(); ++i) {
        hs::InterfacePtr<hs::IStyleGroupHierarchy> child(node.QueryChild(i));
        if (!child)
            continue;
        if (child->GetHierarchyType() == hs::IStyleGroupHierarchy::kStyleGroupNode) {
            hs::InterfacePtr<hs::IStyleGroup> group(child, hs::IID_ISTYLEGROUP);
            hs::InterfacePtr<hs::IStyleGroupHierarchy> groupNode(group, hs::IID_ISTYLEGROUPHIERARCHY);
            const hs::UID found = groupNode ? FindStyleBelow(*groupNode, prefix, value) : hs::kInvalidUID;
            if (found != hs::kInvalidUID)
                return found;
        } else if (child->GetHierarchyType() == hs::IStyleGroupHierarchy::kStyleNode) {
            const hs::UIDRef style = hs::GetUIDRef(child);
            if (StyleMatches(style, prefix, value))
                return style.GetUID();
        }
    }
    return hs::kInvalidUID;
}

} // namespace

namespace {

// The interface on the session workspace, with a reference for the caller; null without either.
hs::IPMUnknown* QueryWorkspaceInterface(hs::PMIID iid)
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return nullptr;
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    // The workspace reference is released on return, while the one from QueryInterface goes to the
    // caller, who has to release it.
    return workspace ? workspace->QueryInterface(iid) : nullptr;
}

}  // namespace

IZelModelUtils* QuerySessionModelUtils()
{
    // The cast holds only because the id asked for belongs to the same interface as the type cast
    // to; the two must be changed together.
    return static_cast<IZelModelUtils*>(QueryWorkspaceInterface(IZelModelUtils::kDefaultIID));
}

std::string GetUILanguageCode()
{
    hs::int32 id = hs::WLocaleSetting::GetLocale().GetLanguage();
    // Ids 39 and 40 lie beyond the table and are treated as id 1, which gives en_US.
    if (id == 39 || id == 40)
        id = 1;
    if (id < 1 || id > static_cast<hs::int32>(kLocaleCodes.size()))
        return "en";
    // Ids start at 1 and the array at 0, so id 3 reads index 2, de_DE. The range test above keeps
    // the index inside the table.
    return kLocaleCodes[static_cast<std::size_t>(id - 1)];
}

float GetUIScaleFactor()
{
    hs::InterfacePtr<hs::IInterfaceScalingPrefs> scaling(
        static_cast<hs::IInterfaceScalingPrefs*>(hs::QuerySessionPreferences(hs::IID_IINTERFACESCALINGPREFS)));
    if (!scaling)
        return 1.0f;
    // Each scaling step adds a quarter: 0 gives 1.0 and 2 gives 1.5.
    return 1.0f + 0.25f * static_cast<float>(scaling->GetScaling());
}

int GetUndoStepCount(hs::IDataBase* database)
{
    hs::InterfacePtr<hs::ICommandHistory> history = QueryCommandHistory();
    return history ? history->GetUndoStepCount(database) : 0;
}

// Undoes the steps added since savedCount, a value taken earlier from GetUndoStepCount for the
// same database, and then closes them in the history.
void CommitUndoSteps(hs::IDataBase* database, int savedCount)
{
    hs::InterfacePtr<hs::ICommandHistory> history = QueryCommandHistory();
    if (!history || !history->HasHistory(database))
        return;
    // With 7 steps now and 4 saved, 3 are undone. The lower bound means at least one step is
    // undone even when the count has not grown, so call this only when there is something to undo.
    const int steps = std::max(1, history->GetUndoStepCount(database) - savedCount);
    history->UndoSteps(steps, database);
    history->CloseSteps(database);
}

// Despite the name, a style matches when its name starts with the prefix and its list level equals
// the value; the first such paragraph style in tree order is returned, or 0 when there is none.
hs::UID FindStyleByName(const hs::IPMUnknown* workspace, const std::wstring& prefix, int value)
{
    hs::InterfacePtr<hs::IStyleGroupManager> styles(workspace, hs::IID_IPARASTYLEGROUPMANAGER);
    hs::InterfacePtr<hs::IStyleGroupHierarchy> root(styles ? styles->QueryRootHierarchy() : nullptr);
    return root ? FindStyleBelow(*root, prefix, value) : hs::kInvalidUID;
}

std::wstring PMStringToWString(const hs::PMString& text)
{
    return hs::U16ToWide(text.GetUTF16());
}

std::wstring IDFileToWString(const hs::IDFile& file)
{
    return ToWidePath(file.GetPath());
}

IZelTagUtils* QuerySessionTagUtils()
{
    // As with the model utilities, the result may be null and carries a reference that the caller
    // has to release.
    return static_cast<IZelTagUtils*>(QueryWorkspaceInterface(IZelTagUtils::kDefaultIID));
}
