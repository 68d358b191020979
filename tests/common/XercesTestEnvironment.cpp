/*
 * Initialises Xerces on the first call and hands Google Test an environment that terminates it
 * after the tests; the local static makes later calls do nothing.
 */
#include "XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <xercesc/util/PlatformUtils.hpp>

namespace {

class XercesEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { XERCES_CPP_NAMESPACE::XMLPlatformUtils::Terminate(); }
};

} // namespace

void EnsureXercesInitialised()
{
    static const bool initialised = [] {
        XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
        ::testing::AddGlobalTestEnvironment(new XercesEnvironment);
        return true;
    }();
    (void)initialised;
}
