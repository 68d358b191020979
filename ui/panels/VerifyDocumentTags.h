#pragma once
// The tag verification of a document: every tag checked against the content node it names.

class ZelDocContentUpdater;

/**
    Checks the tags of the updater's document: first the tagged frames in page-item order (groups
    descended; object id, kind and tag index all set), whose node must be an image or geometry
    node, then the tagged runs of every story, thread by thread in text order, whose node must be a
    text node. Every tag met goes into the updater's tag map. A faulty tag is selected and the user
    asked whether to go on; any answer but Yes ends the check at once. When nothing stopped it, the
    open content palette looks for nodes that no tag shows, and "Verification finalized" is shown
    unless the palette's search was stopped. Main thread only; the selections made stay.
*/
void VerifyDocumentTags(ZelDocContentUpdater& updater);
