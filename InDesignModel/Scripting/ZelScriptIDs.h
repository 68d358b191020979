#pragma once
// The model plug-in's scripting additions: the property codes scripts use, the provider classes
// and the script elements of the resource table.

#include "host/base/HostIDs.h"
#include "host/scripting/ScriptIDs.h"

// Properties, by the object that carries them.
namespace ZelScriptCode {
// The application (read-only texts of the session).
inline constexpr hs::ScriptID kPrefText24 = hs::FourCharCode("Vyap");
inline constexpr hs::ScriptID kMathSetting2 = hs::FourCharCode("Vyaq");
// The system record of a document and of a page (binary streams).
inline constexpr hs::ScriptID kDocumentRecord = hs::FourCharCode("Vyat");
inline constexpr hs::ScriptID kPageRecord = hs::FourCharCode("Vyau");
// A tagged frame.
inline constexpr hs::ScriptID kTagName = hs::FourCharCode("Vyaa");
inline constexpr hs::ScriptID kTagIndex = hs::FourCharCode("Vyab");
inline constexpr hs::ScriptID kTagObjectType = hs::FourCharCode("Vyac");
inline constexpr hs::ScriptID kTagObjectId = hs::FourCharCode("Vyad");
inline constexpr hs::ScriptID kBinaryId = hs::FourCharCode("Vyaf");
inline constexpr hs::ScriptID kEiId = hs::FourCharCode("Vyag");
inline constexpr hs::ScriptID kEiType = hs::FourCharCode("Vyah");
inline constexpr hs::ScriptID kTemplate = hs::FourCharCode("Vyai");
inline constexpr hs::ScriptID kReplacement = hs::FourCharCode("Vyaj");
inline constexpr hs::ScriptID kReplaceTags = hs::FourCharCode("Vyam");
inline constexpr hs::ScriptID kVirtualPathId = hs::FourCharCode("Vyan");
inline constexpr hs::ScriptID kTagRegistration = hs::FourCharCode("Vyao");
// A MathML frame.
inline constexpr hs::ScriptID kIsMath = hs::FourCharCode("Vyar");
inline constexpr hs::ScriptID kMathML = hs::FourCharCode("Vyas");
// Text.
inline constexpr hs::ScriptID kInsertionPoint = hs::FourCharCode("Vyav");
inline constexpr hs::ScriptID kContentTag = hs::FourCharCode("Vytg");
} // namespace ZelScriptCode

// The provider classes and the conversion provider's class.
inline constexpr hs::ClassID kZelAppScriptProviderBoss{0x7F105910};
inline constexpr hs::ClassID kZelDocScriptProviderBoss{0x7F105911};
inline constexpr hs::ClassID kZelPageScriptProviderBoss{0x7F105912};
inline constexpr hs::ClassID kVyKelImgTagScriptProviderBoss{0x7F105913};
inline constexpr hs::ClassID kZelMathmlScriptProviderBoss{0x7F105914};
inline constexpr hs::ClassID kVyKelScriptProviderBoss{0x7F105915};
inline constexpr hs::ClassID kVyDataConversionProviderBoss{0x7F105916};

// The first script element; the resource table numbers the elements from it in the order of the
// codes it lists.
inline constexpr hs::uint32 kZelFirstScriptElement = 0x7F105920;
