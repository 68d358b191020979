#pragma once
// Finding a language in a document's language list, copying it from the application's list when
// the document lacks it.

#include "host/base/HostTypes.h"

#include <string>

namespace hs {
class IPMUnknown;
}

// Main thread only. The document is the root object of the given object's database. Both look-ups
// need the application's and the document's language lists and give 0 when either is missing or
// the language is in neither. A language found only in the application's list is copied into the
// document's list with the host's add-language command (one command per copy), and its UID there
// is returned.

/** The UID of the language with the 16-bit id in the document's list. */
hs::UID GetOrAddDocLanguageById(const hs::IPMUnknown* object, hs::int16 languageId);

/** The UID of the language of that name in the document's list: the list's own look-up by name,
    else the first language in list order that the host offers as usable and whose name equals. */
hs::UID GetOrAddDocLanguageByName(const hs::IPMUnknown* object, const std::wstring& name);
