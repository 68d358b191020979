#pragma once
// The IDs of the host's own bosses, interfaces, implementations, services and protocols.
//
// Numbers that the plug-ins observe are the host's published numbers. Numbers the plug-ins never
// see come from the stand-in's private range (0x7F000000 upwards): classes 0x7F00xxxx,
// implementations 0x7F10xxxx, interfaces 0x7F20xxxx, services 0x7F30xxxx.

#include "host/base/HostIDs.h"

namespace hs {

// Host boss classes.
inline constexpr ClassID kSessionBoss{0x7F000001};
inline constexpr ClassID kSessionWorkspaceBoss{0x7F000002};
inline constexpr ClassID kApplicationBoss{0x7F000003};
inline constexpr ClassID kUtilsBoss{0x7F000004};
inline constexpr ClassID kCommandProcessorBoss{0x7F000005};
// The document command: run with CmdUtils::ExecuteCommand, it refreshes the document and makes it
// the front document; it changes nothing in its model.
inline constexpr ClassID kDocumentCmdBoss{0xE0A};
// The default tool; also the tool type under which the layout tools are switched.
inline constexpr ClassID kDefaultToolBoss{0x1D010};
inline constexpr ClassID kDefaultToolType{0x1D010};

// Host interfaces with published numbers.
inline constexpr PMIID IID_IPROGRESSSTATE{0x10B};
inline constexpr PMIID IID_IPLUGINLIST{0x10E};
inline constexpr PMIID IID_IAPPLICATION{0x112};
inline constexpr PMIID IID_ISUBJECT{0x119};
inline constexpr PMIID IID_IOBSERVER{0x11A};
inline constexpr PMIID IID_IK2SERVICEREGISTRY{0x120};
inline constexpr PMIID IID_ITOOLBOXUTILS{0x19B};
inline constexpr PMIID IID_ISESSIONDOCUMENTOPTIONS{0xE0C};
inline constexpr PMIID IID_ISYSFILEDATA{0xE03};
inline constexpr PMIID IID_IUIFLAGDATA{0xE20};
inline constexpr PMIID IID_IINTDATA{0x530};
inline constexpr PMIID IID_IINTDATA2{0x543};
inline constexpr PMIID IID_IBOOLDATA2{0x1002};
inline constexpr PMIID IID_IBOOLDATA{0x1003};
inline constexpr PMIID IID_IUIDDATA{0x1004};
inline constexpr PMIID IID_ISTRINGDATA{0x1007};
inline constexpr PMIID IID_ICOMMANDHISTORY{0x101A};
inline constexpr PMIID IID_IINTERFACECOLORS{0x2203};
inline constexpr PMIID IID_IWORKSPACEOPTIONS{0xA41C};
inline constexpr PMIID IID_IUSERNAMEPREFS{0xA429};
inline constexpr PMIID IID_IINTERFACESCALINGPREFS{0x16489};
// Keyed byte blocks on every UID object.
inline constexpr PMIID IID_IBLACKBOXDATA{0x1631C};

// Host interfaces the plug-ins reach only through their types.
inline constexpr PMIID IID_IBOSS{0x7F200001};
inline constexpr PMIID IID_ISESSION{0x7F200002};
inline constexpr PMIID IID_IACTIVECONTEXT{0x7F200003};
inline constexpr PMIID IID_ICOMMAND{0x7F200004};
inline constexpr PMIID IID_IIDLETASK{0x7F200005};
inline constexpr PMIID IID_IK2SERVICEPROVIDER{0x7F200006};
inline constexpr PMIID IID_IRESPONDER{0x7F200007};
inline constexpr PMIID IID_ISIGNALMGR{0x7F200008};
inline constexpr PMIID IID_ISTARTUPSHUTDOWN{0x7F200009};
inline constexpr PMIID IID_IERRORSTRINGSERVICE{0x7F20000A};
inline constexpr PMIID IID_ICOMMANDINTERCEPTOR{0x7F20000B};
inline constexpr PMIID IID_IDATABASEOBSERVER{0x7F20000C};
inline constexpr PMIID IID_IUIDLISTDATA{0x7F20000D};
inline constexpr PMIID IID_ITOOL{0x7F20000E};
inline constexpr PMIID IID_ICOMMANDSEQUENCE{0x7F20000F};
inline constexpr PMIID IID_IPMSTREAM{0x7F200010};
// A class binds its host state (the persistent implementation whose bytes are the object's
// host-state chunk in the document file) under this IID.
inline constexpr PMIID IID_IHOSTSTATE{0x7F200A80};

// Host implementations.
inline constexpr ImplementationID kSubjectImpl{0x7F100001};
inline constexpr ImplementationID kSessionImpl{0x7F100002};
inline constexpr ImplementationID kActiveContextImpl{0x7F100003};
inline constexpr ImplementationID kPlugInListImpl{0x7F100004};
inline constexpr ImplementationID kSessionDocumentOptionsImpl{0x7F100005};
inline constexpr ImplementationID kInterfaceColorsImpl{0x7F100006};
inline constexpr ImplementationID kProgressStateImpl{0x7F100007};
inline constexpr ImplementationID kApplicationImpl{0x7F100008};
inline constexpr ImplementationID kInterfaceScalingPrefsImpl{0x7F100009};
inline constexpr ImplementationID kUserNamePrefsImpl{0x7F10000A};
inline constexpr ImplementationID kWorkspaceOptionsImpl{0x7F10000B};
inline constexpr ImplementationID kCommandHistoryImpl{0x7F10000C};
inline constexpr ImplementationID kToolBoxUtilsImpl{0x7F10000D};
inline constexpr ImplementationID kToolImpl{0x7F10000E};
inline constexpr ImplementationID kBoolDataImpl{0x7F10000F};
inline constexpr ImplementationID kIntDataImpl{0x7F100010};
inline constexpr ImplementationID kUIDDataImpl{0x7F100011};
inline constexpr ImplementationID kUIDListDataImpl{0x7F100012};
inline constexpr ImplementationID kStringDataImpl{0x7F100013};
inline constexpr ImplementationID kSysFileDataImpl{0x7F100014};
inline constexpr ImplementationID kStartupShutdownProviderImpl{0x7F100015};
inline constexpr ImplementationID kErrorStringProviderImpl{0x7F100016};
inline constexpr ImplementationID kCommandInterceptorProviderImpl{0x7F100017};
inline constexpr ImplementationID kServiceRegistryImpl{0x7F100018};
inline constexpr ImplementationID kDocumentCmdImpl{0x7F100019};
inline constexpr ImplementationID kBlackBoxDataImpl{0x7F100A80};
// Never registered: the host state of an object whose class binds none (its module is not loaded)
// is kept under this ID, so that it travels unchanged.
inline constexpr ImplementationID kUnboundHostStateImpl{0x7F100A81};

// Services.
inline constexpr ServiceID kStartupShutdownService{0x7F300001};
inline constexpr ServiceID kErrorStringService{0x7F300002};
inline constexpr ServiceID kCommandInterceptorService{0x7F300003};

// Protocols.
// Every processed command is announced on its target's subject under this protocol, once with
// the command in state 0 (before it runs) and once in state 2 (after).
inline constexpr ProtocolID IID_ICOMMANDMGR{0x1012};

}  // namespace hs
