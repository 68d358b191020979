/*
 * Binds the fake layer class to the ID that resource rows name.
 */
#include "AnnotTestHost.h"

#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(annottest::FakeAnnotDataPersist, annottest::kFakeAnnotDataPersistImpl);
