#pragma once
// A parsed content node for the content updater's tests.

#include "commonZi/TextXmlSupport.h"

namespace content_updater_test_support {

/** A parsed XML text; the root is null when it does not parse. */
using ParsedNode = text_xml_test::ParsedXml;

}  // namespace content_updater_test_support
