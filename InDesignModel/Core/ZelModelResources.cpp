/*
 * Builds the table that tells the host what the plug-in consists of: its new classes, the
 * interfaces it adds to the host's classes, its services and its scripting properties.
 * ZelModelResources fills the table on its first call, in an order that matters: the lists are
 * assigned first, then AddHidTxtResources and AddScriptAdditions receive the same object. Each
 * class entry joins interface IDs to implementation IDs. Script elements get their numbers from
 * their position, which makes the order of ScriptAdditions part of the result.
 */
#include "InDesignModel/Core/ZelModelResources.h"

#include "InDesignModel/ContentManager/HidTxtResources.h"
#include "InDesignModel/ContentManager/ZelEdtStoryObserver.h"
#include "InDesignModel/Core/KelDatabaseObserver.h"
#include "InDesignModel/Core/KelDocObserver.h"
#include "InDesignModel/Core/KelSLDocObserver.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "InDesignModel/Interfaces/IVyDataPersist.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IVyKelPreferences.h"
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "InDesignModel/Interfaces/IVyPageData.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "InDesignModel/Interfaces/IVyTransPageData.h"
#include "InDesignModel/Interfaces/IVyXMLSnapshotInterface.h"
#include "InDesignModel/Interfaces/IZelCheckinMessage.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/Interfaces/IZelIDCommandsDataManager.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "InDesignModel/Interfaces/IZelKillUserMessage.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "InDesignModel/Scripting/ZelScriptIDs.h"
#include "ZelIDEngine/ZelEngineIdleTask.h"
#include "host/base/HostConstants.h"
#include "host/commands/ICommand.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/conversion/IConversionProvider.h"
#include "host/plugins/PlugInResources.h"
#include "host/scripting/IScriptProvider.h"
#include "host/selection/SelectionIDs.h"
#include "host/text/IAttrReport.h"
#include "host/text/TextHookIDs.h"

namespace {

// A preference command class: its command implementation and the preferences as its data.
hs::BossDefinition PreferenceCommand(hs::ClassID command, hs::ImplementationID impl)
{
    // The data interface is the one the session workspace carries too, with the same
    // implementation, so a command's values have the same form as the stored ones. A further
    // preference command differs just in the two IDs passed in.
    return {command, {{hs::IID_ICOMMAND, impl}, {IVyKelPreferences::kDefaultIID, kCVyKelPreferencesImpl}}};
}

// The scripting additions: one provider class per kind of object and the codes it serves. The
// script elements are numbered from kZelFirstScriptElement in this order.
struct ScriptAddition {
    hs::ClassID boss;
    hs::ImplementationID impl;
    // A provider may serve several kinds: the MathML one lists page items and MathML items, and
    // its codes are registered for both.
    std::vector<hs::ScriptObjectKind> objects;
    // Name and code of each element; the position in this list decides the element's number.
    std::vector<std::pair<const char*, hs::ScriptID>> codes;
};

// New codes belong at the end, because an insertion shifts the numbers of the elements behind it.
// A third application code, for example, would move "system record" from kZelFirstScriptElement +
// 2 to + 3.
std::vector<ScriptAddition> ScriptAdditions()
{
    using Kind = hs::ScriptObjectKind;
    namespace code = ZelScriptCode;
    // The six providers hold 2, 1, 1, 12, 2 and 2 codes, 20 in total, so the numbers run from
    // kZelFirstScriptElement to kZelFirstScriptElement + 19.
    return {
        {kZelAppScriptProviderBoss, kZelAppScriptProviderImpl, {Kind::kApplication},
         {{"system preference text", code::kPrefText24}, {"system math setting", code::kMathSetting2}}},
        {kZelDocScriptProviderBoss, kZelDocScriptProviderImpl, {Kind::kDocument}, {{"system record", code::kDocumentRecord}}},
        {kZelPageScriptProviderBoss, kZelPageScriptProviderImpl, {Kind::kPage}, {{"system page record", code::kPageRecord}}},
        {kVyKelImgTagScriptProviderBoss, kVyKelImgTagScriptProviderImpl, {Kind::kPageItem},
         {{"tag name", code::kTagName}, {"tag index", code::kTagIndex}, {"tag object type", code::kTagObjectType},
          {"tag object id", code::kTagObjectId}, {"binary id", code::kBinaryId}, {"EI id", code::kEiId},
          {"EI type", code::kEiType}, {"template", code::kTemplate}, {"replacement", code::kReplacement},
          {"replace tags", code::kReplaceTags}, {"virtual path id", code::kVirtualPathId},
          {"tag registration", code::kTagRegistration}}},
        {kZelMathmlScriptProviderBoss, kZelMathmlScriptProviderImpl, {Kind::kPageItem, Kind::kMathMLItem},
         {{"is MathML", code::kIsMath}, {"MathML", code::kMathML}}},
        {kVyKelScriptProviderBoss, kVyKelScriptProviderImpl, {Kind::kText},
         {{"insertion point", code::kInsertionPoint}, {"content tag", code::kContentTag}}},
    };
}

void AddScriptAdditions(hs::PlugInResources& r)
{
    // Runs on across the providers and is not reset for each, so that no two elements here share a
    // number: the application takes offsets 0 and 1, the document 2, the page 3 and the page item
    // tags 4 to 15.
    hs::uint32 next = kZelFirstScriptElement;
    for (const ScriptAddition& addition : ScriptAdditions()) {
        // The provider class has to be defined here as well as listed in scriptProviders; it
        // carries no IID_IK2SERVICEPROVIDER and so does not appear in serviceProviders.
        r.bosses.push_back({addition.boss, {{hs::IScriptProvider::kDefaultIID, addition.impl}}});
        hs::ScriptProviderDefinition provider{addition.boss, addition.objects, {}};
        for (const auto& [name, scriptId] : addition.codes) {
            // The element is defined under the current number, and the next line refers to that
            // same number before counting on. Incrementing here instead would leave the provider
            // pointing at the element after its own.
            r.scriptElements.push_back({hs::ScriptElementID(next), name, scriptId});
            provider.elements.push_back(hs::ScriptElementID(next++));
        }
        r.scriptProviders.push_back(std::move(provider));
    }
}

} // namespace

const hs::PlugInResources& ZelModelResources()
{
    // Built once, on the first call, with the thread-safe initialisation of a local static.
    // Callers receive a reference to this one object, which stays valid until static objects are
    // destroyed.
    static const hs::PlugInResources resources = [] {
        hs::PlugInResources r;
        r.id = kZelModelPluginID;
        r.name = "ZelModelPlugin";
        // An assignment, which replaces the list: it has to stay ahead of AddScriptAdditions,
        // which appends six more classes. A class that is to act as a service pairs
        // IID_IK2SERVICEPROVIDER with a provider implementation, and a second interface with the
        // code that does the work.
        r.bosses = {
            {kZelMStartupShutdownBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kStartupShutdownProviderImpl},
              {hs::IID_ISTARTUPSHUTDOWN, kZelMStartupShutdownImpl}}},
            {kVyKelDataTagTextAttrBoss,
             {{IVyKelDataTagTextAttr::kDefaultIID, kCVyKelDataTagTextAttrImpl},
              {hs::IAttrReport::kDefaultIID, kCVyKelTxtAttrReportImpl}}},
            {kZelInsPointAttrBoss,
             {{IZelInsPointDataAttr::kDefaultIID, kZelInsPointDataAttrImpl},
              {hs::IAttrReport::kDefaultIID, kZelInsPointAttrReportImpl}}},
            PreferenceCommand(kVyKelSetTagHilitedCmdBoss, kVyKelSetTagHilitedCmdImpl),
            PreferenceCommand(kVyKelSetContinueTagCmdBoss, kVyKelSetContinueTagCmdImpl),
            PreferenceCommand(kVyKelSetShowUntaggedTextCmdBoss, kVyKelSetShowUntaggedTextCmdImpl),
            PreferenceCommand(kVyKelSetShowRedPageCmdBoss, kVyKelSetShowRedPageCmdImpl),
            PreferenceCommand(kVyKelSetShowAnnotLayerCmdBoss, kVyKelSetShowAnnotLayerCmdImpl),
            PreferenceCommand(kVyKelSetAnnotDefaultValuesCmdBoss, kVyKelSetAnnotDefaultValuesCmdImpl),
            PreferenceCommand(kVyKelSetShowInsertionPointsCmdBoss, kVyKelSetShowInsertionPointsCmdImpl),
            {kCVyKelTextPreProcessBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kTextCommandPreProcessProviderImpl},
              {hs::IID_ITEXTCOMMANDPREPROCESS, kCVyKelTextPreProcessImpl}}},
            {kCVyKelTextPostProcessBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kTextCommandPostProcessProviderImpl},
              {hs::IID_ITEXTCOMMANDPOSTPROCESS, kCVyKelTextPostProcessImpl}}},
            {kNewEiFromLibraryCmdBoss, {{hs::IID_ICOMMAND, kNewEiFromLibraryCmdImpl}}},
            {kVyDataConversionProviderBoss,
             {{hs::IID_IK2SERVICEPROVIDER, hs::kConversionServiceProviderImpl},
              {hs::IConversionProvider::kDefaultIID, kVyDataConversionProviderImpl}}},
            {kModelDocWchResponderBoss,
             {{hs::IID_IK2SERVICEPROVIDER, kModelDocWchServiceProviderImpl},
              {hs::IID_IRESPONDER, kModelDocWchResponderImpl}}},
        };
        // The classes here belong to the host and are extended, not defined. The choice of class
        // sets the scope: what is added to kDocBoss belongs to a document, what is added to
        // kSessionWorkspaceBoss to the session.
        r.addIns = {
            {hs::kSessionWorkspaceBoss,
             {{IZelLoginData::kDefaultIID, kZelLoginDataModelImpl},
              {IZelCheckinMessage::kDefaultIID, kZelCheckinMessageImpl},
              {IZelModelUtils::kDefaultIID, kZelModelUtilsImpl},
              {IZelPrivileges::kDefaultIID, kZelPrivilegesModelImpl},
              {IZelKillUserMessage::kDefaultIID, kZelKillUserMessageImpl},
              {IVyKelPreferences::kDefaultIID, kCVyKelPreferencesImpl},
              {IZelContentManager::kDefaultIID, kZelContentManagerImpl},
              {IZelTagUtils::kDefaultIID, kZelTagUtilsImpl},
              {IZelEIContentManager::kDefaultIID, kZelEIContentManagerImpl}}},
            {hs::kSessionBoss, {{ZelEngineIdleTask::kSessionIID, kZelEngineIdleTaskImpl}}},
            {hs::kDocBoss,
             {{IVyTransDocData::kDefaultIID, kVyTransDocDataImpl},
              {IZelIDCommandsDataManager::kDefaultIID, kZelIDCommandsDataManagerImpl},
              {KelDocObserver::kObserverIID, kKelDocObserverImpl},
              {KelDatabaseObserver::kObserverIID, kKelDatabaseObserverImpl},
              {KelSLDocObserver::kObserverIID, kKelSLDocObserverImpl}}},
            {hs::kSpreadBoss, {{IVyAnnotDataPersist::kDefaultIID, kVyAnnotDataPersistImpl}}},
            {hs::kPageBoss,
             {{IVyPageData::kDefaultIID, kVyPageDataPersistImpl}, {IVyTransPageData::kDefaultIID, kVyTransPageDataImpl}}},
            {hs::kTextStoryBoss,
             {{IVyDataPersist::kDefaultIID, kZelTextModelDataPersistImpl},
              {IVyXMLSnapshotInterface::kDefaultIID, kVyXMLSnapshotInterfaceImpl},
              {ZelEdtStoryObserver::kObserverIID, kZelEdtStoryObserverImpl}}},
            // The selection suites: abstract ones that dispatch, concrete ones per kind of selection.
            {hs::kAbstractSelectionBoss,
             {{IKelItemSuite::kDefaultIID, kKelItemSuiteASBImpl}, {IVyKelTextSuite::kDefaultIID, kCVyKelTextSuiteASBImpl}}},
            {hs::kLayoutSelectionBoss, {{IKelItemSuite::kDefaultIID, kKelItemSuiteLayoutCSBImpl}}},
            {hs::kTextSelectionBoss, {{IVyKelTextSuite::kDefaultIID, kCVyKelTextSuiteCSBImpl}}},
        };
        // Together with the two entries appended below, this names the same five classes that
        // carry IID_IK2SERVICEPROVIDER above; a new service class needs an entry in both lists.
        r.serviceProviders = {{kZelMStartupShutdownBoss}, {kCVyKelTextPreProcessBoss}, {kCVyKelTextPostProcessBoss}};
        r.serviceProviders.push_back({kVyDataConversionProviderBoss});
        r.serviceProviders.push_back({kModelDocWchResponderBoss});
        AddHidTxtResources(r);
        AddScriptAdditions(r);
        return r;
    }();
    return resources;
}
