#pragma once
// Client operations on the active document: check-in, undo of the check-out, styles import, image
// upload, and dropping the EIs that the server deleted.

class KelDocument;

/** The active document's check-in: a page document's held EIs, or a styles document's order. */
void CheckInActiveDocument(bool revision, bool layout, bool content);
/** The undo of the active document's check-out, likewise (a changed page document asks first). */
void UndoCheckOutActiveDocument();
/** The styles import order for the document, its error shown. */
void ImportDocumentStyles(KelDocument& document);
/** The asset store upload of the active document's images, when there is an active document. */
void UploadDocumentImages();

/** Checks the document's held EIs and their pages in; nothing when it holds none. */
void CheckIn(KelDocument& document, bool revision, bool layout, bool content);
/** Releases the document's held EIs and closes it, removing its local folder; nothing when it holds
    none. A document with unsaved changes asks first whether they may be lost (nothing on Cancel). */
void UndoCheckOut(KelDocument& document);
/** Detaches from the document the EIs that the server has deleted. */
void DropDeletedEis(KelDocument& document);
