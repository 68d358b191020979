#pragma once
// The engine's work folders in its local repository, emptied when an engine process starts.

namespace engine_detail {

/**
    Empties the folders of the logged-in user's local repository that engine commands work in
    (fetched documents in "Paginas", "Temp", page PDFs in "PDF", frame previews in "Preview"): an
    engine keeps nothing there between commands, so whatever is there when it starts was left by
    an earlier process that ended in the middle of one. Other files of the repository stay. Never
    throws; what cannot be removed is logged.
*/
void EmptyEngineWorkFolders() noexcept;

}  // namespace engine_detail
