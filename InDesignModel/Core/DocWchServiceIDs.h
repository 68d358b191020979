#pragma once
// The document and story events the model's document-watch responder answers, in the order its
// service provider lists them.

#include "host/base/HostIDs.h"

namespace doc_wch {

inline constexpr hs::ServiceID kDocumentCreated{3596};
inline constexpr hs::ServiceID kDocumentOpened{3599};
inline constexpr hs::ServiceID kDocumentSaved{3601};
inline constexpr hs::ServiceID kDocumentClosing{3609};
inline constexpr hs::ServiceID kDocumentClosed{3610};
inline constexpr hs::ServiceID kStoryCreated{515};
inline constexpr hs::ServiceID kStoriesDeleted{539};

} // namespace doc_wch
