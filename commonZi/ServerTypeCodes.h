#pragma once
// Type codes of the server that documents and frames carry.

#include <cstdint>

/** The server's object type code handed with each content node and kept in content tags. */
using SObjectType = std::int32_t;
inline constexpr SObjectType kSObjectTypeEditorialItem = 6;

/** Document type of the system's page documents (templates and others have other types). */
inline constexpr std::int32_t kPageDocumentType = 1;
/** Document type of the system's styles documents. */
inline constexpr std::int32_t kStylesDocumentType = 9;

/** EI type of a page's own EI, which holds the frames that belong to the page itself. */
inline constexpr std::int32_t kPageEiType = 1;

/**
    The highest EI type of EIs that live only on their page: frames of an EI of a higher type keep
    their group and travel as new EIs, created on the server, when they are copied, pasted or
    registered.
*/
inline constexpr std::int32_t kHighestPageEiType = 100;
