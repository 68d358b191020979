#pragma once
// One configuration for every XML parser that reads text from outside the program.

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class XercesDOMParser;
class SAX2XMLReader;
XERCES_CPP_NAMESPACE_END

/**
    Makes a parser safe for XML that comes from outside (content from the server, archive entries,
    schemas, MathML kept in documents): no external DTD is loaded, default entity resolution is off,
    every entity request (external entities, DTDs) is answered with an empty in-memory source and
    every schema request (xs:import, xs:include, schema location hints) with none, which the parser
    treats as a schema it could not find, so no file or URL is ever opened; entity expansion is
    limited to the XML library's default. Everything else the caller sets as before or after.

    The resolver and limit the parser is given are process-wide, stateless and never destroyed, so
    the parser may outlive any caller; the XML library must be initialised while it parses.
*/
void ConfigureSafeParsing(XERCES_CPP_NAMESPACE::XercesDOMParser& parser);
void ConfigureSafeParsing(XERCES_CPP_NAMESPACE::SAX2XMLReader& reader);

/**
    The safe configuration for a piece of plain XML kept in a document or a story: not validated,
    without namespaces or schemas, and with entity references expanded in place (to nothing, for
    the entities the safe configuration answers with an empty source), so that no reference to an
    undeclared entity reaches the tree.
*/
void ConfigureSafePlainParsing(XERCES_CPP_NAMESPACE::XercesDOMParser& parser);
