#pragma once
// A one-pass check that a whole document is well-formed XML of a plain form.

#include <string_view>

/**
    Whether `document` is a whole XML document of a plain form that is certainly well-formed: an
    optional declaration `<?xml version="1.0"` (with, optionally, encoding UTF-8 and standalone) at
    its start, then one root element, with white space around it. Elements and attributes have
    ASCII names (a letter or "_" first; then letters, digits, "_", ".", "-" and ":"), attribute
    values are quoted, no attribute appears twice in an element, every element is closed in order,
    and text and values are printable ASCII, tab, carriage return and line feed, with the five
    predefined entity references only.

    False says nothing about well-formedness: it is also the answer for everything outside that form
    (comments, processing instructions, CDATA sections, a document type declaration, character
    references, "]" in text, bytes above 127, elements nested deeper than 64, more than 32 attributes
    in one element), which an XML parser must then judge.
*/
bool IsPlainWellFormedXml(std::string_view document);
