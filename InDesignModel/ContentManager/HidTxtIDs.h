#pragma once
// The classes and data interfaces of hidden text (the old storage of insertion points).

#include "host/base/HostIDs.h"

// The hidden-text object; its owned item, thread, dictionary and empty parcel list.
inline constexpr hs::ClassID kHidTxtBoss{0xC1A47};
// The undo and clipboard memento of a hidden text's anchor.
inline constexpr hs::ClassID kHidTxtMementoBoss{0xC1A48};
// The commands: create (position data 0x1015), modify text (text data 0x236), delete, copy.
inline constexpr hs::ClassID kHidTxtModelCreateCmdBoss{0xC1A49};
inline constexpr hs::ClassID kHidTxtModelModifyTextCmdBoss{0xC1A4A};
inline constexpr hs::ClassID kHidTxtModelDeleteCmdBoss{0xC1A4B};
inline constexpr hs::ClassID kHidTxtModelCopyCmdBoss{0xC1A4C};

// The memento's holder of the owned item's UIDRef (an IUIDData).
inline constexpr hs::PMIID IID_IHIDTXTOWNEDITEMREF{0xC1A20};
// The copy command's holder of its destination: database and story UID (an IUIDData). The number
// is also the show-untagged command's class ID (another namespace).
inline constexpr hs::PMIID IID_IHIDTXTCOPYTARGET{0xC1A21};

// The name keys of the commands, translated through the model's string table.
inline constexpr const char* kHidTxtModelCreateCmdName = "0xc1a00kHidTxtModelCreateCmdStringKey";
inline constexpr const char* kHidTxtModelCopyCmdName = "0xc1a00kHidTxtModelCopyCmdStringKey";
inline constexpr const char* kHidTxtModelDeleteCmdName = "0xc1a00kHidTxtModelDeleteCmdStringKey";
inline constexpr const char* kHidTxtModelModifyTextCmdName = "0xc1a00kHidTxtModelModifyTextCmdStringKey";
