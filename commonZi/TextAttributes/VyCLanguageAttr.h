#pragma once
// The language of a run ("CLANGUAGE"): a locale code of the fixed table for the languages it
// lists, otherwise the language's name; empty for a run without a language after one with a
// language (see VyAttributes::WriteNone).

#include "commonZi/TextAttributes/VyKeyedAttributes.h"

class VyCLanguageAttr : public VyKeyedAttributes
{
public:
    explicit VyCLanguageAttr(VyStyle* owner);
    bool Write(hs::int32 position, XERCES_CPP_NAMESPACE::DOMDocument* document,
               XERCES_CPP_NAMESPACE::DOMElement* parent) override;
    /** A code of the table by its language id, else the value as a language name, in the
        document of the source (of GetDocument without a source); a language the document lacks
        is copied from the application's list. Nothing is added when neither finds it. An empty
        value applies no language (UID 0). */
    bool ApplyToList(std::shared_ptr<hs::AttributeBossList> list) override;
};
