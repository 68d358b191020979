#pragma once
// One typed value the user supplies before a server query runs.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

/**
    The base of the query parameter kinds. A parameter edits itself through the editor it creates
    for the parameters dialog, shows a display text and sends a value text to the server; value texts
    are locale-free (full stop as decimal separator, plain decimal integers). SetValue takes a value
    back from such a text; a text that does not parse never throws (each kind keeps what it had, or
    as documented). An editor refers to its parameter and must not outlive it. Kind codes: String 1,
    Integer 2, Choice 3, Date 4, Bool 5, Colour 6, Double 7 (not the type codes of query
    definitions). Message thread only; not copyable.
*/
class ZelQueryParameter
{
public:
    ZelQueryParameter(int kindCode, std::wstring name, int markerFlag);
    virtual ~ZelQueryParameter();

    /** A new editor writing into this parameter; the caller owns it. The base makes none. */
    virtual std::unique_ptr<juce::Component> CreateEditor();
    /** The text shown to the user; empty in the base. */
    virtual const std::wstring& GetDisplayText();
    /** The text sent to the server; empty in the base. */
    virtual const std::wstring& GetValue();
    /** Takes a value from a value text; the base ignores it. */
    virtual void SetValue(const std::wstring& text);
    /** A parameter of the same kind with the same name, codes and own fields, and no editor. */
    virtual std::unique_ptr<ZelQueryParameter> Clone() const = 0;

    const std::wstring& GetName() const;
    int GetKindCode() const;
    /** 1 when the parameter came from a "V?" placeholder, else 0. */
    int GetMarkerFlag() const;

protected:
    const std::wstring& GetEmptyText() const;

private:
    const std::wstring emptyText_;
    const int kindCode_;
    const std::wstring name_;
    const int markerFlag_;

    JUCE_DECLARE_NON_COPYABLE(ZelQueryParameter)
};
