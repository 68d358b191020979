#pragma once
// The server's catalogue of schema-element names.

/**
    Asks the server for the catalogue of the user interface's language (its "xx_YY" code, "en" when
    the language is unknown) and binds a non-empty answer from memory to the domain "xsd"; an empty
    answer leaves the domain as it was. A failed call is reported. Main thread only.
*/
void LoadSchemaTranslations();
