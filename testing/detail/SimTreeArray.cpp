#include "testing/detail/SimTreeArray.h"

SimTreeArray::SimTreeArray(struct soap* context)
{
    soap_default(context);
}

int SimTreeArray::soap_out(struct soap* context, const char* tag, int id, const char* type) const
{
    if ((context->omode & SOAP_XML_TREE) == 0)
        return vys__array::soap_out(context, tag, id, type);
    // As soap_out_vys__array, with each item written as soap_out_PointerToxsd__anyType writes it
    // once gSOAP has found the pointer new (element id 0).
    if (soap_element_begin_out(context, tag, soap_embedded_id(context, id, this, SOAP_TYPE_vys__array),
                               type != nullptr ? type : "vys:array") != SOAP_OK)
        return context->error;
    for (int i = 0; i < __sizeitem && item != nullptr; ++i) {
        const xsd__anyType* value = item[i];
        if (value == nullptr) {
            // A missing item: the generated writer's nil element (no pointer to look up).
            if (soap_out_PointerToxsd__anyType(context, "item", -1, item + i, "xsd:anyType") != SOAP_OK)
                return context->error;
            continue;
        }
        const char* itemType = value->soap_type() == SOAP_TYPE_xsd__anyType ? "xsd:anyType" : nullptr;
        if (value->soap_out(context, "item", 0, itemType) != SOAP_OK)
            return context->error;
    }
    return soap_element_end_out(context, tag);
}
