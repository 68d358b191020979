/*
 * Ties one Host to the lifetime of the test's object.
 */
#include "host/testing/TestHost.h"

#include "host/journal/Journal.h"

namespace hs {

TestHost::TestHost() : host_(std::make_unique<Host>()) {}

TestHost::~TestHost() { host_.reset(); }

Journal& TestHost::GetJournal() { return host_->GetJournal(); }

}  // namespace hs
