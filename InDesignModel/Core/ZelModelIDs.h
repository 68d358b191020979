/*
 * Fixes the numbers under which the plug-in's classes and implementations are known to the host.
 * ZelModelResources joins them into tables: a class ID names a bundle of interfaces, and an
 * implementation ID says which code answers for one interface in it. The two kinds are numbered
 * separately, so a number may stand in both lists, as 0xC1A92 does for kCVyKelTextPostProcessBoss
 * and kCVyKelTextPostProcessImpl, but within one list it must be unique.
 */
#pragma once
// The model plug-in's own host IDs: its plug-in ID and the implementation IDs it registers.

#include "host/base/HostIDs.h"

// ZelModelResources registers the plug-in under this ID and ZelModelLoadSteps::FindPlugInFile
// searches the session's list for it; both must use the same constant or the resources folder is
// not found.
inline constexpr hs::PluginID kZelModelPluginID{0xC1A00};

// Classes the model plug-in defines.
inline constexpr hs::ClassID kZelMStartupShutdownBoss{0xC1A02};
// The attribute classes of the content tag and of the insertion-point marker.
inline constexpr hs::ClassID kVyKelDataTagTextAttrBoss{0xC1A09};
inline constexpr hs::ClassID kZelInsPointAttrBoss{0xC1A5B};
// The preference commands; each class is also the change its command announces.
inline constexpr hs::ClassID kVyKelSetTagHilitedCmdBoss{0xC1A0B};
// A command class and its implementation are numbered independently: this one pairs with 0xC1A3B,
// not with a number at a fixed distance. PreferenceCommand in ZelModelResources.cpp makes the
// pairs, so a new command needs both IDs and an entry there.
inline constexpr hs::ClassID kVyKelSetContinueTagCmdBoss{0xC1A1F};
inline constexpr hs::ClassID kVyKelSetShowUntaggedTextCmdBoss{0xC1A21};
inline constexpr hs::ClassID kVyKelSetShowRedPageCmdBoss{0xC1A30};
inline constexpr hs::ClassID kVyKelSetShowAnnotLayerCmdBoss{0xC1A3A};
inline constexpr hs::ClassID kVyKelSetAnnotDefaultValuesCmdBoss{0xC1A44};
inline constexpr hs::ClassID kVyKelSetShowInsertionPointsCmdBoss{0xC1A4D};
// The providers of the text-command hooks.
inline constexpr hs::ClassID kCVyKelTextPostProcessBoss{0xC1A92};
inline constexpr hs::ClassID kCVyKelTextPreProcessBoss{0xC1A93};
// The provider of the document-watch responder.
inline constexpr hs::ClassID kModelDocWchResponderBoss{0x7F105800};
// The new-EI-from-library command; its class is also the change of its lazy broadcast.
inline constexpr hs::ClassID kNewEiFromLibraryCmdBoss{0xC1A56};

// Adornment classes of the user-interface plug-in that the attribute reports ask for.
inline constexpr hs::ClassID kVyKelTagAdornmentBoss{0x18620A};
// Must equal the number the user-interface plug-in gives the class, or the report would ask for an
// adornment by the wrong ID.
inline constexpr hs::ClassID kZelInsPointAdornmentBoss{0x18625D};

// Implementations, by the class that implements them.
inline constexpr hs::ImplementationID kVyPageDataPersistImpl{0xC1A07};
inline constexpr hs::ImplementationID kCVyKelDataTagTextAttrImpl{0xC1A14};
inline constexpr hs::ImplementationID kCVyKelTxtAttrReportImpl{0xC1A18};
// Used in two roles: on the session workspace, and on each of the seven preference command classes
// as the command's data.
inline constexpr hs::ImplementationID kCVyKelPreferencesImpl{0xC1A1A};
inline constexpr hs::ImplementationID kVyKelSetTagHilitedCmdImpl{0xC1A1B};
inline constexpr hs::ImplementationID kVyDataConversionProviderImpl{0xC1A38};
inline constexpr hs::ImplementationID kVyKelSetContinueTagCmdImpl{0xC1A3B};
inline constexpr hs::ImplementationID kVyKelSetShowUntaggedTextCmdImpl{0xC1A3F};
inline constexpr hs::ImplementationID kVyKelSetShowRedPageCmdImpl{0xC1A4E};
inline constexpr hs::ImplementationID kVyKelSetShowAnnotLayerCmdImpl{0xC1A5E};
inline constexpr hs::ImplementationID kVyAnnotDataPersistImpl{0xC1A61};
inline constexpr hs::ImplementationID kVyKelSetAnnotDefaultValuesCmdImpl{0xC1A69};
inline constexpr hs::ImplementationID kHidTxtModelImpl{0xC1A6F};
inline constexpr hs::ImplementationID kHidTxtStoryThreadDictImpl{0xC1A70};
inline constexpr hs::ImplementationID kHidTxtStoryThreadImpl{0xC1A71};
inline constexpr hs::ImplementationID kHidTxtOwnedItemImpl{0xC1A72};
inline constexpr hs::ImplementationID kHidTxtMementoImpl{0xC1A73};
inline constexpr hs::ImplementationID kHidTxtParcelListImpl{0xC1A74};
inline constexpr hs::ImplementationID kHidTxtParcelListDataImpl{0xC1A75};
inline constexpr hs::ImplementationID kHidTxtParcelListComposerImpl{0xC1A76};
inline constexpr hs::ImplementationID kHidTxtModelCreateCmdImpl{0xC1A77};
inline constexpr hs::ImplementationID kHidTxtModelModifyTextCmdImpl{0xC1A78};
inline constexpr hs::ImplementationID kHidTxtModelDeleteCmdImpl{0xC1A79};
inline constexpr hs::ImplementationID kHidTxtModelCopyCmdImpl{0xC1A7A};
inline constexpr hs::ImplementationID kVyKelSetShowInsertionPointsCmdImpl{0xC1A7F};
inline constexpr hs::ImplementationID kZelLoginDataModelImpl{0xC1A84};
inline constexpr hs::ImplementationID kVyTransDocDataImpl{0xC1A85};
// The document-watch class brings its own service provider, where the start-up, text-hook and
// conversion classes use ones supplied by the host.
inline constexpr hs::ImplementationID kModelDocWchServiceProviderImpl{0xC1A86};
inline constexpr hs::ImplementationID kModelDocWchResponderImpl{0xC1A87};
inline constexpr hs::ImplementationID kZelMStartupShutdownImpl{0xC1A88};
inline constexpr hs::ImplementationID kZelCheckinMessageImpl{0xC1A89};
// Added to the host's session class under ZelEngineIdleTask::kSessionIID, so it needs no class ID
// of its own.
inline constexpr hs::ImplementationID kZelEngineIdleTaskImpl{0xC1A8A};
inline constexpr hs::ImplementationID kVyTransPageDataImpl{0xC1A8B};
inline constexpr hs::ImplementationID kKelDatabaseObserverImpl{0xC1A8C};
inline constexpr hs::ImplementationID kKelDocObserverImpl{0xC1A8D};
inline constexpr hs::ImplementationID kVyKelImgTagScriptProviderImpl{0xC1A90};
inline constexpr hs::ImplementationID kVyKelScriptProviderImpl{0xC1A91};
inline constexpr hs::ImplementationID kCVyKelTextPostProcessImpl{0xC1A92};
inline constexpr hs::ImplementationID kCVyKelTextPreProcessImpl{0xC1A93};
inline constexpr hs::ImplementationID kVyXMLSnapshotInterfaceImpl{0xC1A94};
inline constexpr hs::ImplementationID kZelEdtStoryObserverImpl{0xC1A95};
// Sits on the abstract selection class; its partner kCVyKelTextSuiteCSBImpl sits on the text
// selection class under the same interface, IVyKelTextSuite.
inline constexpr hs::ImplementationID kCVyKelTextSuiteASBImpl{0xC1A96};
inline constexpr hs::ImplementationID kCVyKelTextSuiteCSBImpl{0xC1A97};
inline constexpr hs::ImplementationID kZelModelUtilsImpl{0xC1A98};
inline constexpr hs::ImplementationID kZelTagUtilsImpl{0xC1A99};
inline constexpr hs::ImplementationID kZelContentManagerImpl{0xC1A9A};
inline constexpr hs::ImplementationID kZelPrivilegesModelImpl{0xC1A9B};
inline constexpr hs::ImplementationID kKelItemSuiteASBImpl{0xC1A9C};
// The concrete side of IKelItemSuite, added to the layout selection class.
inline constexpr hs::ImplementationID kKelItemSuiteLayoutCSBImpl{0xC1A9D};
inline constexpr hs::ImplementationID kZelEIContentManagerImpl{0xC1A9E};
inline constexpr hs::ImplementationID kNewEiFromLibraryCmdImpl{0xC1AA0};
inline constexpr hs::ImplementationID kZelIDCommandsDataManagerImpl{0xC1AA1};
// Answers for IVyDataPersist on text stories; spreads and pages use interfaces and implementations
// of their own.
inline constexpr hs::ImplementationID kZelTextModelDataPersistImpl{0xC1AA2};
inline constexpr hs::ImplementationID kZelAppScriptProviderImpl{0xC1AA3};
inline constexpr hs::ImplementationID kZelKillUserMessageImpl{0xC1AA4};
// One provider for two kinds of object, page items and MathML items.
inline constexpr hs::ImplementationID kZelMathmlScriptProviderImpl{0xC1AA5};
inline constexpr hs::ImplementationID kZelDocScriptProviderImpl{0xC1AA6};
inline constexpr hs::ImplementationID kZelPageScriptProviderImpl{0xC1AA7};
inline constexpr hs::ImplementationID kZelInsPointDataAttrImpl{0xC1AA8};
// Answers for IAttrReport on kZelInsPointAttrBoss, as kCVyKelTxtAttrReportImpl does on the content
// tag's class.
inline constexpr hs::ImplementationID kZelInsPointAttrReportImpl{0xC1AA9};
inline constexpr hs::ImplementationID kKelSLDocObserverImpl{0xC1AAA};
