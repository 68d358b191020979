#pragma once
// The user-interface plug-in's own host IDs: plug-in, interfaces, classes, implementations, actions.
//
// Every ID is 0x186200 plus an offset; the plug-in's translation keys begin "0x186200k". Host IDs
// are named in host/base; the plug-in calls the host through the stand-in's named methods only.

#include "host/base/HostIDs.h"
// The bridge between host panels and JUCE components registers its views and controllers
// (0x186236, 0x186244, 0x186247, 0x18624D) under the IDs it names itself.
#include "ui/panels/host/ZelPanelHostIDs.h"
// The annotation feature names its registrations (0x186259, 0x18625C) itself.
#include "ui/annotations/ZelAnnotationIDs.h"
// The palettes name theirs (the insertion-point adornment 0x186286 on the class 0x18625D, the object
// property palette's view 0x186282, the content palette's view 0x186246) too.
#include "ui/panels/ZelPanelsIDs.h"
// The asset panel and the asset drop name theirs (0x18624C, 0x18626B, 0x18626C, 0x18626D) too.
#include "ui/dam/ZelDAMIDs.h"
// The asset library's link responder names its registrations (0x186220, 0x186221) itself.
#include "ui/dam/CusDtLnkIDs.h"

inline constexpr hs::PluginID kZelPluginID{0x186200};

// The plug-in's interfaces on host objects: the idle task on the session, the selection observer
// on the application. (The error string service answers the host's error-string interface.)
inline constexpr hs::PMIID IID_IZELIDLETASK{0x186200};
inline constexpr hs::PMIID IID_IZELSELECTIONOBSERVER{0x186208};

// Classes the plug-in defines.
inline constexpr hs::ClassID kZelDocWchResponderBoss{0x186203};
inline constexpr hs::ClassID kZelCommandInterceptorBoss{0x18620D};
inline constexpr hs::ClassID kZelSuppressedUIBoss{0x18620E};
inline constexpr hs::ClassID kZelStartupShutdownBoss{0x186200};
inline constexpr hs::ClassID kKelDrawEvtHandlerBoss{0x7F107E00};
inline constexpr hs::ClassID kZelGlobalTextAdornmentBoss{0x7F107E01};
inline constexpr hs::ClassID kZelErrorStringServiceBoss{0x7F107F00};
// The class that the model's tag attribute report adds to the tagged runs it adorns.
inline constexpr hs::ClassID kZelTagMarkAdornmentBoss{0x18620A};
// The class of the menu action component.
inline constexpr hs::ClassID kKelActionComponentBoss{0x7F108100};

// Implementations, by the class that implements them.
inline constexpr hs::ImplementationID kVyStartupShutdownImpl{0x186200};
inline constexpr hs::ImplementationID kVyIdleTaskImpl{0x186202};
inline constexpr hs::ImplementationID kDocWchResponderImpl{0x186203};
inline constexpr hs::ImplementationID kDocWchServiceProviderImpl{0x186204};
inline constexpr hs::ImplementationID kKelActionComponentImpl{0x18620C};
inline constexpr hs::ImplementationID kKelCommandInterceptorImpl{0x18620D};
inline constexpr hs::ImplementationID kSuppUISuppressedUIImpl{0x18620E};
inline constexpr hs::ImplementationID kKelDrawEHSrvcImpl{0x186210};
inline constexpr hs::ImplementationID kKelDrawEvtHandlerImpl{0x186211};
inline constexpr hs::ImplementationID kVyKelSelectionObserverImpl{0x186217};
inline constexpr hs::ImplementationID kCVyKelTextAdornmentImpl{0x186219};
inline constexpr hs::ImplementationID kVyKelStringServiceImpl{0x18621E};
inline constexpr hs::ImplementationID kZelGTAServiceProviderImpl{0x18623D};
inline constexpr hs::ImplementationID kZelGlobalTextAdornmentImpl{0x18623E};
inline constexpr hs::ImplementationID kAnnotTrackerRegisterImpl{0x18624F};
inline constexpr hs::ImplementationID kAnnotTextToolImpl{0x186250};
inline constexpr hs::ImplementationID kAnnotTextTrackerImpl{0x186251};
inline constexpr hs::ImplementationID kAnnotSpriteImpl{0x186252};
inline constexpr hs::ImplementationID kVyAnnotShapeDataImpl{0x186254};
inline constexpr hs::ImplementationID kAnnotSketchToolImpl{0x186255};
inline constexpr hs::ImplementationID kAnnotSketchTrackerImpl{0x186256};
inline constexpr hs::ImplementationID kAnnotSelectToolImpl{0x186257};
inline constexpr hs::ImplementationID kAnnotSelectTrackerImpl{0x186258};
inline constexpr hs::ImplementationID kVyAnnotSelectEventHandlerImpl{0x18625F};
inline constexpr hs::ImplementationID kZelImportViewImpl{0x186283};
inline constexpr hs::ImplementationID kZelTemplateBoxViewImpl{0x186284};
inline constexpr hs::ImplementationID kZelToolInfoViewImpl{0x186285};

// The error-string table of the plug-in's resources.
inline constexpr hs::int32 kZelErrorStringTableID = 650;

// Menu actions (KelActionComponent).
inline constexpr hs::ActionID kAboutActionID{0x186200};
inline constexpr hs::ActionID kAboutPluginActionID{0x186202};
inline constexpr hs::ActionID kCheckInLayoutActionID{0x18620C};
inline constexpr hs::ActionID kCheckInContentActionID{0x18620D};
inline constexpr hs::ActionID kCheckInLayoutContentActionID{0x18620E};
inline constexpr hs::ActionID kCheckInLayoutRevisionActionID{0x18620F};
inline constexpr hs::ActionID kCheckInContentRevisionActionID{0x186210};
inline constexpr hs::ActionID kCheckInLayoutContentRevisionActionID{0x186211};
inline constexpr hs::ActionID kUndoCheckOutActionID{0x186213};
inline constexpr hs::ActionID kToggleTagMarksActionID{0x186215};
inline constexpr hs::ActionID kCommitActionID{0x186219};
inline constexpr hs::ActionID kResetPreviewSnapshotsActionID{0x18621B};
inline constexpr hs::ActionID kToggleContinueTagActionID{0x186222};
inline constexpr hs::ActionID kToggleShowUntaggedTextActionID{0x186223};
inline constexpr hs::ActionID kProcessDamImagesActionID{0x186231};
inline constexpr hs::ActionID kUpdateDamImagesActionID{0x186239};
inline constexpr hs::ActionID kToggleShowRedPageActionID{0x18623A};
inline constexpr hs::ActionID kToggleShowAnnotLayerActionID{0x18623F};
inline constexpr hs::ActionID kMergeServerVersionActionID{0x186240};
inline constexpr hs::ActionID kPdfPresetsActionID{0x186246};
inline constexpr hs::ActionID kLocalLoginActionID{0x186247};
inline constexpr hs::ActionID kLocalLogoutActionID{0x186248};
inline constexpr hs::ActionID kCreateEiActionID{0x186249};
inline constexpr hs::ActionID kSaveSystemCopyActionID{0x18624A};
inline constexpr hs::ActionID kToggleShowInsertionPointsActionID{0x18625D};
inline constexpr hs::ActionID kCheckOutLayoutContentActionID{0x18625E};
inline constexpr hs::ActionID kCheckOutLayoutActionID{0x18625F};
inline constexpr hs::ActionID kCheckOutContentActionID{0x186260};
inline constexpr hs::ActionID kDetachFromEiActionID{0x186261};
inline constexpr hs::ActionID kUpdateDocumentStylesActionID{0x186267};
inline constexpr hs::ActionID kRemoveDeletedEisActionID{0x186268};
inline constexpr hs::ActionID kDeveloperTestActionID{0x18626C};
inline constexpr hs::ActionID kImportDocumentStylesActionID{0x18626D};
inline constexpr hs::ActionID kPreviewEiActionID{0x18626E};
inline constexpr hs::ActionID kChooseInsertionPointEiActionID{0x18626F};
inline constexpr hs::ActionID kCreateInsertionPointActionID{0x186270};
inline constexpr hs::ActionID kRemoveBoxesFromEiActionID{0x186271};
inline constexpr hs::ActionID kRemoveBoxesAndAnchoredFromEiActionID{0x186272};
inline constexpr hs::ActionID kUnassignSelectionActionID{0x186273};
inline constexpr hs::ActionID kCheckInAllDocumentsActionID{0x186274};
inline constexpr hs::ActionID kUndoCheckOutAllDocumentsActionID{0x186275};
inline constexpr hs::ActionID kVerifyTagsActionID{0x186278};
inline constexpr hs::ActionID kRemoveOrphanInsertionPointsActionID{0x186279};
inline constexpr hs::ActionID kGenerateImageDescriptionsActionID{0x18627A};
