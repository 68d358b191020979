/*
 * Checks how a nodeid attribute becomes an int: the whole value has to be a number, and anything
 * else reads as 0.
 */
#include "commonclient/Content/GetNodeId.h"

#include "ContentTestDocument.h"
#include "common/XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMElement.hpp>

TEST(GetNodeIdTest, ReadsWholeCLocaleIntegersOnly)
{
    EnsureXercesInitialised();
    const ContentTestDocument content("<r><e nodeid=\"12\"/><e nodeid=\" 12 \"/><e nodeid=\"12x\"/>"
                                      "<e nodeid=\"1,2\"/><e/><e nodeid=\"\"/><e nodeid=\"-3\"/>"
                                      "<e nodeid=\"99999999999\"/></r>");
    // One entry per e element, in source order. Spaces around 12 are tolerated, "12x" and "1,2"
    // are not cut down to a leading number, and 99999999999 does not fit an int, so it gives 0.
    const int expected[] = {12, 12, 0, 0, 0, 0, -3, 0};
    int index = 0;
    for (const xercesc::DOMElement* element = content.Root().getFirstElementChild(); element != nullptr;
         element = element->getNextElementSibling(), ++index) {
        ASSERT_LT(index, static_cast<int>(std::size(expected)));
        EXPECT_EQ(GetNodeId(*element), expected[index]) << "element " << index;
    }
    EXPECT_EQ(index, static_cast<int>(std::size(expected)));
}
