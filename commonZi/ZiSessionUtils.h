#pragma once
// Host session helpers: interface language and scale, undo steps, style search, host strings.

#include "host/base/HostTypes.h"

#include <string>

class IZelModelUtils;

namespace hs {
class IDataBase;
class IDFile;
class IPMUnknown;
class PMString;
}

/** The model utilities on the session workspace, with a reference for the caller; null without a
    session or without the model plug-in. */
IZelModelUtils* QuerySessionModelUtils();

/** The locale code of the host's user-interface language, e.g. "en_US" or "de_DE"; the language
    ids 39 and 40 count as 1 (US English); "en" for a language the table does not know. */
std::string GetUILanguageCode();

/** 1 + 0.25 times the host's interface-scaling preference; 1.0 when the preference is missing. */
float GetUIScaleFactor();

/** The undo steps the host's command history holds for the database; 0 when there is none. */
int GetUndoStepCount(hs::IDataBase* database);

/** Undoes the steps made since GetUndoStepCount answered savedCount, at least one, and closes
    the database's steps. Nothing happens when the history holds nothing for the database. */
void CommitUndoSteps(hs::IDataBase* database, int savedCount);

/** The first paragraph style of the workspace, depth-first in hierarchy order (a group is
    searched where it stands among its siblings), whose name begins with the prefix (compared
    character by character) and whose list-level attribute equals the value; a style without the
    attribute counts as level 1. kInvalidUID when none matches or the workspace has no styles. */
hs::UID FindStyleByName(const hs::IPMUnknown* workspace, const std::wstring& prefix, int value);

/** The host string's text: surrogate pairs become one character, a lone surrogate U+FFFD. */
std::wstring PMStringToWString(const hs::PMString& text);

/** The host file's full path. */
std::wstring IDFileToWString(const hs::IDFile& file);

class IZelTagUtils;

/** The tag utilities on the session workspace, with a reference for the caller; null without a
    session or without the model plug-in. */
IZelTagUtils* QuerySessionTagUtils();
