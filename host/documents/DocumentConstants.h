#pragma once
// The IDs of the host's documents: bosses, interfaces, implementations, services and signals.
//
// Numbers the plug-ins observe are the host's published numbers; the others come from the
// stand-in's private range, in the 0x7Fx00Axx block of the documents (classes 0x7F000Axx,
// implementations 0x7F100Axx, interfaces 0x7F200Axx, services 0x7F300Axx).

#include "host/base/HostConstants.h"

namespace hs {

// Bosses. The document is the root object of its database; spreads, pages and stories are UID
// objects of the document's database. 0x6201 is the class of every frame (graphic, text, empty).
inline constexpr ClassID kDocBoss{0x7F000A00};
inline constexpr ClassID kDocWorkspaceBoss{0x7F000A01};
inline constexpr ClassID kSpreadBoss{0x7F000A02};
inline constexpr ClassID kPageBoss{0x7F000A03};
inline constexpr ClassID kTextStoryBoss{0x7F000A04};
inline constexpr ClassID kFrameItemBoss{0x6201};
inline constexpr ClassID kDocFileHandlerBoss{0x7F000A05};
inline constexpr ClassID kDocumentSignalDataBoss{0x7F000A06};
// Commands: a new untitled document from a setup, save-as, and the generic new-UID and
// delete-UIDs commands.
inline constexpr ClassID kNewDocCmdBoss{0x7F000A07};
inline constexpr ClassID kSaveAsCmdBoss{0x7F000A08};
inline constexpr ClassID kNewUIDCmdBoss{0x1019};
inline constexpr ClassID kDeleteUIDsCmdBoss{0x1021};

// Interfaces with published numbers.
inline constexpr PMIID IID_INEWUIDCMDDATA{0x165};
inline constexpr PMIID IID_IDOCUMENTUTILS{0x15F};
inline constexpr PMIID IID_IDOCUMENTSETUPPREFS{0x515};
inline constexpr PMIID IID_IDOCUMENT{0xE02};
inline constexpr PMIID IID_IDOCUMENTSIGNALDATA{0xE1E};
inline constexpr PMIID IID_IDATABASEPROCESSOR{0x17C9};
inline constexpr PMIID IID_IWORKSPACE{0x2201};
inline constexpr PMIID IID_IUSEDFONTLIST{0x3E02};
inline constexpr PMIID IID_IBACKGROUNDTASKS{0x16149};
inline constexpr PMIID IID_IBACKGROUNDTASKLIST{0x1614E};
inline constexpr PMIID IID_IDOCUMENTCOMMANDS{0x16309};
// The int32 value a document keeps and its save-as command carries.
inline constexpr PMIID IID_IDOCUMENTVALUE{0x16319};
inline constexpr PMIID IID_IDOCUMENTVIEWLIST{0x16436};
inline constexpr PMIID IID_ILAYOUTUIUTILS{0x1D03E};

// Interfaces the plug-ins reach only through their types.
inline constexpr PMIID IID_IDOCUMENTLIST{0x7F200A01};
inline constexpr PMIID IID_IDOCFILEHANDLER{0x7F200A02};
inline constexpr PMIID IID_IPAGESTRUCTURE{0x7F200A03};
inline constexpr PMIID IID_ICONVERSIONPROVIDER{0x7F200A04};

// Implementations.
inline constexpr ImplementationID kDocumentImpl{0x7F100A00};
inline constexpr ImplementationID kWorkspaceImpl{0x7F100A01};
inline constexpr ImplementationID kPageStructureImpl{0x7F100A02};
inline constexpr ImplementationID kDocumentSetupPrefsImpl{0x7F100A03};
inline constexpr ImplementationID kUsedFontListImpl{0x7F100A04};
inline constexpr ImplementationID kDocumentValueImpl{0x7F100A05};
inline constexpr ImplementationID kDocumentViewListImpl{0x7F100A06};
inline constexpr ImplementationID kDocumentListImpl{0x7F100A08};
inline constexpr ImplementationID kDocumentCommandsImpl{0x7F100A09};
inline constexpr ImplementationID kDocumentUtilsImpl{0x7F100A0A};
inline constexpr ImplementationID kDocFileHandlerImpl{0x7F100A0B};
inline constexpr ImplementationID kLayoutUIUtilsImpl{0x7F100A0C};
inline constexpr ImplementationID kBackgroundTasksImpl{0x7F100A0D};
inline constexpr ImplementationID kBackgroundTaskListImpl{0x7F100A0E};
inline constexpr ImplementationID kDatabaseProcessorImpl{0x7F100A0F};
inline constexpr ImplementationID kDocumentSignalDataImpl{0x7F100A10};
inline constexpr ImplementationID kNewDocCmdImpl{0x7F100A11};
inline constexpr ImplementationID kSaveAsCmdImpl{0x7F100A12};
inline constexpr ImplementationID kNewUIDCmdImpl{0x7F100A13};
inline constexpr ImplementationID kDeleteUIDsCmdImpl{0x7F100A14};
inline constexpr ImplementationID kNewUIDCmdDataImpl{0x7F100A15};
inline constexpr ImplementationID kConversionServiceProviderImpl{0x7F100A16};

// Services.
// Conversion providers (IConversionProvider) answer it; the host asks them when a file of an older
// format opens.
inline constexpr ServiceID kConversionService{0x7F300A00};

// Document signals (service IDs of the responders). The signal data (0xE1E) carries the document
// (null before open and after close), its file and, for a write to another file, the target.
inline constexpr ServiceID kAfterNewDocSignal{0xE0C};
inline constexpr ServiceID kBeforeOpenDocSignal{0xE0D};
inline constexpr ServiceID kAfterOpenDocSignal{0xE0F};
inline constexpr ServiceID kBeforeSaveDocSignal{0xE10};
inline constexpr ServiceID kAfterSaveDocSignal{0xE11};
inline constexpr ServiceID kBeforeSaveAsDocSignal{0xE12};
inline constexpr ServiceID kBeforeSaveACopyDocSignal{0xE14};
inline constexpr ServiceID kAfterSaveACopyDocSignal{0xE16};
inline constexpr ServiceID kBeforeCloseDocSignal{0xE19};
inline constexpr ServiceID kAfterCloseDocSignal{0xE1A};

}  // namespace hs
