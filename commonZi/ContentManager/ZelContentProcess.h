#pragma once
// Completes the image maps and table previews in the cached content of a document's EIs before a check-in.

#include "commonZi/ContentManager/ZelContentMap.h"
#include "commonZi/ZiPageItem.h"
#include "host/base/UIDRef.h"

#include <xercesc/util/XercesDefs.hpp>

#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/**
    One pass over the EIs of a document whose layout the user has checked out: each image map in
    their cached content gets the sizes and offsets of the frames that show its image and areas,
    and each table to be shown as a picture gets its preview written into the folder and queued
    with the EI's content under its plain name (the folder is the Temp folder, whence the uploads
    take the queued names). The content map is built at construction and does not follow later
    changes. The elements are changed in the contents the model's content manager holds.
    Main thread only; not copyable.
*/
class ZelContentProcess
{
public:
    /** Builds the content map of the document and reads its preview settings. */
    ZelContentProcess(const hs::UIDRef& document, const std::wstring& folder);
    virtual ~ZelContentProcess();
    ZelContentProcess(const ZelContentProcess&) = delete;
    ZelContentProcess& operator=(const ZelContentProcess&) = delete;

    /** Every EI with its layout checked out, in ascending id; each element below its content's root
        in document order. */
    void ProcessDocument();
    /** The page item of the element's non-zero "nodeid" in the EI; not valid when there is none. */
    ZiPageItem FindPageItem(int eiId, const XERCES_CPP_NAMESPACE::DOMElement& element) const;
    /** Writes sizes, offsets, "res" and "scale" on the image map's role children; nothing without a
        found main image. */
    void BuildImageMap(int eiId, XERCES_CPP_NAMESPACE::DOMElement& imageMap);
    /** Writes the table frame's preview under the element's "preview" name, queues it and sets the
        element's size; removes "dopreview" after every attempt. */
    void MakeTablePreview(int eiId, XERCES_CPP_NAMESPACE::DOMElement& element, hs::int32 uid);

    double GetScale() const { return scale_; }
    double GetResolution() const { return resolution_; }
    int GetFixedWidth() const { return fixedWidth_; }

private:
    /** Sets "res" and "scale" for an item of the width. */
    void SetResolution(XERCES_CPP_NAMESPACE::DOMElement& element, double width) const;

    ZelContentMap map_;
    hs::UIDRef document_;
    double scale_ = 1.0;
    double resolution_ = 72.0;
    int fixedWidth_ = 0;
    std::wstring folder_;
};
