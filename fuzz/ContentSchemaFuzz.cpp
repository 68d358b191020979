// Content schemas received from the server: compiled into the schema model, then asked what the
// content editor asks of it.

#include "FuzzProcess.h"
#include "commonclient/Content/SchemaModel.h"

#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    static const bool initialised = [] {
        XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)initialised;
    SchemaModel model;
    try {
        model.Load(std::span<const std::uint8_t>(data, size));
    } catch (const XERCES_CPP_NAMESPACE::SAXParseException&) {
        // The one error a schema that cannot be compiled raises.
        return 0;
    }
    static const wchar_t* const kNames[] = {L"article", L"p", L"TEXT", L""};
    for (const wchar_t* name : kNames) {
        SchemaModel::AttributeDefaults defaults;
        model.GetAttributeDefaults(name, defaults);
        std::vector<std::wstring> names;
        model.GetChildElementNames(name, names);
        model.FindChildElementsByAttributeValue(name, L"type", L"title", names);
    }
    return 0;
}
