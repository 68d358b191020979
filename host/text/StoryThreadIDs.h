#pragma once
// The IDs of story threads kept by objects of their own (hidden texts), their dictionaries and
// parcel lists, the register of thread dictionaries and the text-model mementos.
//
// Published numbers where the plug-ins use them; the others from the stand-in's private range
// (implementations 0x7F1022xx, interfaces 0x7F2022xx).

#include "host/base/HostTypes.h"

namespace hs {

inline constexpr PMIID IID_IPARCELLIST{0x191};
// The table model answers this number with its cell threads (ITableCellThreads), a hidden-text
// object with its ITextStoryThreadDict.
inline constexpr PMIID IID_ITEXTSTORYTHREADDICT{0x26C};
inline constexpr PMIID IID_ITEXTSTORYTHREAD{0x271};
inline constexpr PMIID IID_IOWNEDITEM{0x282};
inline constexpr PMIID IID_ITEXTMODELMEMENTO{0x296};
inline constexpr PMIID IID_ITEXTSTORYTHREADDICTREGISTER{0x2FF};
inline constexpr PMIID IID_ITEXTPARCELLISTDATA{0x7F202201};
inline constexpr PMIID IID_ITEXTPARCELLISTCOMPOSER{0x7F202202};

inline constexpr ImplementationID kStoryThreadDictRegisterImpl{0x7F102201};

}  // namespace hs
