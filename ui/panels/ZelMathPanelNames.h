#pragma once
// The namespace of the formula panel's extension id and event types, shared with the panel.

/** The reverse-domain prefix of the formula panel's extension id and of its event types; the panel
    uses the same one. */
inline constexpr const char* kZelMathPanelPrefix = "com.zel";
