#pragma once
// The IDs of the host's scripting: script objects, requests, providers, the text of a script
// object, the script error utilities and the script error codes.
//
// Published numbers where the plug-ins observe them; the others from the stand-in's private range
// in the 0x7Fx016xx block, from 0x20 on.

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

#include <string>

namespace hs {

// A script's property and element IDs: four characters, the first in the highest byte.
using ScriptID = uint32;

constexpr ScriptID FourCharCode(const char (&code)[5]) {
  return (static_cast<uint32>(static_cast<uchar>(code[0])) << 24) | (static_cast<uint32>(static_cast<uchar>(code[1])) << 16) |
         (static_cast<uint32>(static_cast<uchar>(code[2])) << 8) | static_cast<uint32>(static_cast<uchar>(code[3]));
}

// 'Vyab' for a code of four printable characters, else its hex number.
inline std::string ScriptIDText(ScriptID id) {
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((id >> shift) & 0xFF);
    if (c < 0x20 || c > 0x7E) return ToHex(id);
    text += c;
  }
  return text + "'";
}

// Bosses.
inline constexpr ClassID kScriptObjectBoss{0x7F001620};
inline constexpr ClassID kScriptRequestDataBoss{0x7F001621};

// Interfaces with published numbers.
inline constexpr PMIID IID_ISCRIPTTEXTTARGET{0x277};
inline constexpr PMIID IID_ISCRIPTERRORUTILS{0x770C};

// Interfaces the plug-ins reach through their types.
inline constexpr PMIID IID_ISCRIPTPROVIDER{0x7F201620};
inline constexpr PMIID IID_ISCRIPT{0x7F201621};
inline constexpr PMIID IID_ISCRIPTREQUESTDATA{0x7F201622};

// Implementations.
inline constexpr ImplementationID kScriptObjectImpl{0x7F101620};
inline constexpr ImplementationID kScriptTextTargetImpl{0x7F101621};
inline constexpr ImplementationID kScriptRequestDataImpl{0x7F101622};
inline constexpr ImplementationID kScriptErrorUtilsImpl{0x7F101623};

// Script error codes. The script error utilities answer a wrong parameter with 30477 and a missing
// one with 30478; a value read as the wrong type answers 30480; the text of a script object answers
// 30614 when it has no target (or no attribute) and 30615 when the target rejects the operation.
inline constexpr ErrorCode kScriptWrongParameterError{0x770D};
inline constexpr ErrorCode kScriptMissingParameterError{0x770E};
inline constexpr ErrorCode kScriptDataAccessError{0x7710};
inline constexpr ErrorCode kScriptNoTargetError{0x7796};
inline constexpr ErrorCode kScriptTargetRejectsError{0x7797};

}  // namespace hs
