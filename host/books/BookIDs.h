#pragma once
// The IDs of the host's books.
//
// Published numbers where the plug-ins observe them; the others from the stand-in's private range
// (classes 0x7F0017xx, implementations 0x7F1017xx, interfaces 0x7F2017xx, from 0x20 on).

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

namespace hs {

// A book and one of its chapters (objects of the session database).
inline constexpr ClassID kBookBoss{0x7F001720};
inline constexpr ClassID kBookChapterBoss{0x7F001721};

// Commands.
inline constexpr ClassID kNewBookCmdBoss{0x10004};
inline constexpr ClassID kSaveBookCmdBoss{0x10006};
inline constexpr ClassID kAddChaptersCmdBoss{0x10009};
inline constexpr ClassID kRemoveChaptersCmdBoss{0x1000A};
inline constexpr ClassID kCreateChaptersCmdBoss{0x1000C};

// Interfaces with published numbers.
inline constexpr PMIID IID_IBOOKMANAGER{0x10001};
inline constexpr PMIID IID_IBOOK{0x10002};
inline constexpr PMIID IID_IBOOKCONTENTMGR{0x10004};
inline constexpr PMIID IID_INEWBOOKCMDDATA{0x10007};
inline constexpr PMIID IID_IBOOKCONTENTCMDDATA{0x10008};
inline constexpr PMIID IID_IBOOKUTILS{0x10016};

// Interfaces the plug-ins reach only through their types.
inline constexpr PMIID IID_IBOOKCHAPTER{0x7F201720};

// Implementations.
inline constexpr ImplementationID kBookManagerImpl{0x7F101720};
inline constexpr ImplementationID kBookImpl{0x7F101721};
inline constexpr ImplementationID kBookContentMgrImpl{0x7F101722};
inline constexpr ImplementationID kBookChapterImpl{0x7F101723};
inline constexpr ImplementationID kBookUtilsImpl{0x7F101724};
inline constexpr ImplementationID kNewBookCmdDataImpl{0x7F101725};
inline constexpr ImplementationID kBookContentCmdDataImpl{0x7F101726};
inline constexpr ImplementationID kNewBookCmdImpl{0x7F101727};
inline constexpr ImplementationID kSaveBookCmdImpl{0x7F101728};
inline constexpr ImplementationID kAddChaptersCmdImpl{0x7F101729};
inline constexpr ImplementationID kRemoveChaptersCmdImpl{0x7F10172A};
inline constexpr ImplementationID kCreateChaptersCmdImpl{0x7F10172B};

}  // namespace hs
