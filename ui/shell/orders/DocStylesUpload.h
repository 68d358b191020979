#pragma once
// What the styles check-in and the styles import share: the saved file and the style-name rows.

#include <functional>
#include <memory>
#include <string>

class KelDocument;
class KelOrden;
class SDCharacterStyleInfo;
class VyFile;

/// Saves the document and gives its file path; false with the order's error set: 25 when the save
/// fails, 36 with `where` when the document has no file.
bool PrepareDocStylesUpload(KelOrden& order, KelDocument& document, const wchar_t* where, std::wstring& path);

/// One row per style of the document, in order: field 0 the name with its groups joined by "/",
/// field 1 the same name joined by "#\#".
void AddStyleNameRows(const KelDocument& document, const std::function<void(SDCharacterStyleInfo&)>& add);

/// The file to upload; null with the order's error 2 and the path when it cannot be opened.
std::unique_ptr<VyFile> OpenDocStylesFile(KelOrden& order, const std::wstring& path);
