#pragma once
// Translation of the texts the user interface shows, through GNU ".mo" message catalogues.

#include <cstddef>
#include <string>

// Process-wide translation domains. Each domain has a folder holding
// "<locale>/LC_MESSAGES/<domain>.mo" files, or one catalogue bound from memory. A lookup returns the
// first form of the entry stored under the id (or context, the byte 0x04 and the id), or the id
// itself when the domain, file or entry is missing. Plural entries are stored under
// "singular\0plural" and so are not found by their singular alone.
//
// One mutex guards every binding, removal and lookup; catalogue files are read while it is held.
// The const char* results point into the catalogue and stay valid until their domain is bound again
// or forgotten; the string-returning wrappers copy. A lookup that loads a damaged catalogue raises
// its std::runtime_error.

/** Stores the locale (before taking the lock: call it at load, before other threads translate),
    forgets the domain, binds it to the UTF-8 folder and makes it the default domain. */
void SetupTranslations(const char* folder, const char* domain, const char* locale);

/** With a folder: "" clears the domain's folder and catalogues and returns ""; another folder
    replaces it and forgets the domain's catalogues; the same folder changes nothing. With null:
    only reports. Returns the domain's folder ("." when it has none). Creates the domain when new.
    Raises std::invalid_argument "Domain name must not be empty" for a null or empty domain. */
const char* BindTextDomain(const char* domain, const char* folder);

/** Parses the bytes as a catalogue (raising its parse error) and makes it the domain's only
    catalogue, whatever the locale; the domain's folder is cleared. Raises std::invalid_argument
    "Domain name must not be empty" for a null or empty domain. */
void BindDomainToMemory(const char* domain, const void* bytes, std::size_t size);

/** Removes the domain with all its catalogues; null does nothing. */
void ForgetDomain(const char* domain);

/** With a domain, makes it the default ("" makes "messages" the default). Returns the default. */
const char* TextDomain(const char* domain);

/** The translation of a UTF-8 id in the default domain, or the id itself (null gives null). */
const char* GetText(const char* messageId);

/** The translation within the context (null or "" for none) in the domain (null or "" for the
    default), or the id itself. */
const char* GetTextInDomain(const char* domain, const char* context, const char* messageId);

/** GetText copied; "" for null. */
std::string TranslateUtf8(const char* messageId);

/** GetText of the id as UTF-8, converted back (invalid UTF-8 becomes U+FFFD); "" for null. Raises
    the UTF-16 conversion error for an id with a lone surrogate. */
std::wstring Translate(const wchar_t* messageId);

/** GetTextInDomain with context and id converted to UTF-8 (null counts as ""), converted back. */
std::wstring TranslateInDomain(const char* domain, const wchar_t* context, const wchar_t* messageId);
