#pragma once
// Script properties of text: its content tag and its insertion-point marker.

#include "host/scripting/CScriptProvider.h"
#include "host/objects/InterfacePtr.h"
#include "host/scripting/IScriptTextTarget.h"

#include <array>
#include <string>

/**
    On text (a selection, story range or caret). 'Vyav' (int32): a get answers the id of the
    insertion-point marker the text carries; a set applies a new marker of that id. 'Vytg' (list
    of five strings: tag name, three numbers and "0"): a get answers the content tag the text
    carries; a set takes exactly five texts (name, three decimal numbers and a fifth text that is
    read and not used) and applies a tag made of the first four.

    Results: 30614 when the text has no target or, for a get, no attribute of the kind; 30615 when
    the target rejects the operation; otherwise the result of applying the attribute. Without an
    attribute made by the tag utilities, 'Vyav' answers 1 and 'Vytg' 0, applying nothing. A 'Vyav'
    value that is not an int32 answers 1; a 'Vytg' value that is missing reports a missing
    parameter; one that is not a list of five texts, or whose three values are not whole int32
    numbers in the "C" locale, reports a wrong and then a missing parameter, answering the
    latter's result.

    PreAccessProperty takes the script object's text target for the request, replacing the one
    kept before; a get lets it go after answering. Other properties go to the base provider. Lets
    no exception out (one ERROR line, 1 answered). Main thread only.
*/
class VyKelScriptProvider final : public hs::CScriptProvider
{
public:
    explicit VyKelScriptProvider(hs::IPMUnknown* boss) : CScriptProvider(boss) {}

    hs::ErrorCode PreAccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject) override;
    hs::ErrorCode AccessProperty(hs::IScriptRequestData* request, hs::IScript* scriptObject) override;

private:
    hs::ErrorCode GetInsertionPoint(hs::IScriptRequestData& request);
    hs::ErrorCode GetContentTag(hs::IScriptRequestData& request);
    hs::ErrorCode SetInsertionPoint(hs::IScriptRequestData& request, hs::IScript* scriptObject);
    hs::ErrorCode SetContentTag(hs::IScriptRequestData& request, hs::IScript* scriptObject);
    /** Reads a 'Vytg' list into the tag name and numbers; the script error's result when it does not read. */
    static hs::ErrorCode ReadContentTag(hs::IScriptRequestData& request, std::wstring& tagName,
                                        std::array<hs::int32, 3>& tagValues);

    hs::InterfacePtr<hs::IScriptTextTarget> textTarget_;
};
