#pragma once
// Checking the stories of a document file before it opens (host-internal).

#include "host/database/ObjectState.h"

#include <map>
#include <string>

namespace hs::text {

// Reads the text of every story among the objects as opening would; false with error naming the
// first damaged story and what is wrong with it. Nothing is kept.
bool CheckStories(const std::map<UID, ObjectState>& objects, std::string& error);

}  // namespace hs::text
