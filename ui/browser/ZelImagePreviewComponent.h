#pragma once
// The preview pane of a server item: a document's pages as spreads, or any other item's picture.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/browser/ZelComponentStatus.h"
#include "ui/browser/ZelItemContainer.h"

class VyPDFPreviewWorker;
class VyPictureLoad;

/**
    Fetches the preview of the item it is given into the local repository's Preview folder (a
    document's again only when its version changed) and shows it: a document as a PDF, two pages to
    a row; any other item as a picture. A bar of four buttons, the + and - keys and a pop-up menu
    zoom; the scroll bars and an Alt-drag pan. The bar's side is the persisted status. Follows the
    server's update groups for its item.

    Loading and clearing run on the message thread and wait for it, so SetItem, LoadPending and
    Reload may be called from another thread (the server calls then run there); calling them from a
    thread the message thread waits for deadlocks. The file itself, which comes from the server, is
    decoded and drawn off the message thread (ImageComponent).
*/
class ZelImagePreviewComponent : public juce::Component, public ZelItemContainer, public ZelComponentStatus
{
public:
    // (document page number, column code) per page of the shown document.
    using PageList = std::vector<std::pair<int, int>>;

    /** Where a page of the spread layout stands. */
    struct PagePlace
    {
        int slot = 0;
        int row = 0;
        int column = 0;
    };

    /**
        The scrolling view that draws the picture or the PDF pages. Both come from the server: a
        picture is decoded by the picture worker (VyPictureLoad), a PDF opened and its pages drawn
        by a worker of the view's own (VyPDFPreviewWorker, bounded by SETTINGS.PreviewSeconds and
        SETTINGS.PreviewMemoryBytes). Until a page is drawn it shows white; a page, a picture or a
        PDF that cannot be had (damaged, too large, running over a bound) shows the no-picture
        placeholder. A page is drawn when it is first painted, and again after a zoom; the view
        keeps the pictures of a few pages.
    */
    class ImageComponent : public juce::Component, public juce::ScrollBar::Listener
    {
    public:
        ImageComponent();
        ~ImageComponent() override;

        // Drops the picture, takes the page list (when given) and starts opening the PDF; false
        // when the path is no existing file. A PDF that cannot be read still gives true (it shows
        // the placeholder when that is known).
        bool LoadPdf(const std::wstring& path, bool deleteOnClose, const PageList* pages);
        // Closes the PDF and starts decoding the picture; false when there is no file. A file that
        // holds no picture that can be decoded still gives true (it shows the placeholder).
        bool LoadPicture(const std::wstring& path);
        // Drops the picture and closes the PDF.
        void Clear();
        void SetZoom(float zoom);
        float GetZoom() const { return zoom_; }
        // Width and height at zoom 1, margins included: a picture's size + 80, else the PDF's.
        juce::Point<int> GetContentSize() const;
        // A valid picture or a PDF with pages is shown.
        bool IsShowingSomething() const;
        const juce::Image& GetPicture() const { return picture_; }
        int GetPageCount() const { return static_cast<int>(pageSizes_.size()); }
        juce::Point<double> GetScrollOffsets() const { return {horizontalOffset_, verticalOffset_}; }
        // Whether the picture or the PDF is still being decoded or opened.
        bool IsLoading() const;
        // Whether pages asked for are still being drawn.
        bool IsDrawingPages() const;
        // Whether what was loaded last could not be had: the placeholder shows.
        bool ShowsPlaceholder() const { return failed_; }
        // Whether page `page` (from 1) could not be drawn at the current zoom: it shows the
        // placeholder.
        bool ShowsPagePlaceholder(int page) const;
        // Called when the content size changes after a load (the picture or the PDF's pages came).
        std::function<void()> onContentChanged;

        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
        void paint(juce::Graphics& g) override;
        void resized() override;
        void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override;

    private:
        struct DrawnPage
        {
            double zoom = 0.0;
            juce::Image picture;
            bool failed = false;
        };

        void PdfOpened(const std::vector<juce::Point<double>>& sizes, bool failed);
        void PageDrawn(int page, double zoom, const juce::Image& picture);
        void PaintPlaceholder(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour) const;
        VyPDFPreviewWorker& Worker();

        juce::Image picture_;
        std::unique_ptr<VyPictureLoad> pictureLoad_;
        std::unique_ptr<VyPDFPreviewWorker> worker_;
        bool pdfOpening_ = false;
        bool failed_ = false;
        std::vector<juce::Point<double>> pageSizes_;
        std::map<int, DrawnPage> drawnPages_;
        // Pages asked of the worker at the current zoom and not drawn yet.
        std::map<int, double> askedPages_;
        // The pages the last paint showed: their pictures are kept.
        std::set<int> paintedPages_;
        int pdfContentWidth_ = 0;
        int pdfContentHeight_ = 0;
        float zoom_ = 1.0f;
        double verticalOffset_ = 0.0;
        double horizontalOffset_ = 0.0;
        juce::ScrollBar horizontalBar_{false};
        juce::ScrollBar verticalBar_{true};
        int scrollBarThickness_ = 0;
        bool panning_ = false;
        int panStartX_ = 0;
        int panStartY_ = 0;
        PageList pages_;
    };

    /** The four zoom buttons. */
    class PreviewBar : public juce::Component, public juce::Button::Listener
    {
    public:
        PreviewBar();
        ~PreviewBar() override;

        // Zoom In while zoom < 5, 1:1 while zoom != 1 or in fit mode, Zoom Out while zoom > 0.1,
        // Fit Size unless in fit mode.
        void UpdateButtons(float zoom, bool fitMode);

        void paint(juce::Graphics& g) override;
        void resized() override;
        void buttonClicked(juce::Button* button) override;

    private:
        juce::TextButton zoomIn_;
        juce::TextButton zoomOut_;
        juce::TextButton zoomFit_;
        juce::TextButton sized_;
    };

    explicit ZelImagePreviewComponent(const juce::String& name);
    ~ZelImagePreviewComponent() override;

    // Selects the item to preview (null empties the pane); a document is loaded at once when
    // loadNow is set, anything else waits for LoadPending. A document whose kind and id are the
    // held ones is ignored.
    void SetItem(ZelItem* item, bool loadNow);
    void LoadPending();
    // Fetches and loads the held item's preview again; nothing without an item.
    void Reload();
    void SetStatusKept(bool kept);
    // The status key starts at this component instead of the parent (null: the parent).
    void SetStatusParent(juce::Component* parent) { statusParent_ = parent; }

    void Zoom(float step);
    void ZoomToFit();
    void ZoomToOriginal();
    void ShowPopupMenu();

    // Bar position: 0 none, 1 left, 2 top, 3 right, 4 bottom.
    int GetBarPosition() const { return barPosition_; }
    float GetZoom() const { return zoom_; }
    bool IsFitMode() const { return fitMode_; }
    bool IsPending() const { return pending_; }
    const std::wstring& GetPreviewPath() const { return previewPath_; }
    ImageComponent& GetImageView() { return *image_; }
    PreviewBar& GetBar() { return *bar_; }

    std::wstring GetStatusKey() const override;
    std::wstring SaveStatus() override;
    void RestoreStatus(const std::wstring& text) override;

    void ItemsChanged(const std::vector<ZelItem*>& items) override;
    void ItemsAdded(const std::vector<ZelItem*>& items) override;
    void ItemsRemoved(const std::vector<ZelItem*>& items) override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;

    // The layout maths, callable without a window.
    // Slot, row and column of pages 1 to pageCount (see the column codes of the page list).
    static std::vector<PagePlace> PlacePages(int pageCount, const PageList& pages);
    // Content size at zoom 1 from the placed pages and their sizes; 40 x 40 without pages.
    static juce::Point<int> ComputeContentSize(const std::vector<PagePlace>& places,
                                               const std::vector<juce::Point<double>>& sizes);
    static juce::Rectangle<int> ComputeBarBounds(int barPosition, int width, int height);
    static juce::Rectangle<int> ComputeImageBounds(int barPosition, int width, int height);
    // min(area width / content width, area height / content height); 0 when a side is not above 0.
    static float ComputeFitZoom(juce::Rectangle<int> area, juce::Point<int> content);

    juce::Rectangle<int> GetBarBounds() const { return ComputeBarBounds(barPosition_, getWidth(), getHeight()); }
    juce::Rectangle<int> GetImageBounds() const { return ComputeImageBounds(barPosition_, getWidth(), getHeight()); }

private:
    void UpdatePreviewFile();
    bool LoadDocumentPreview(const std::wstring& path, bool deleteOnClose, const PageList* pages);
    bool LoadImagePreview(const std::wstring& path);
    void ClearPreview();
    // After a load on the message thread: a success clears pending, keeps the path, enables the bar
    // and lays the pane out; a failure disables the bar.
    bool FinishLoad(bool loaded, const std::wstring& path);
    // Loads the held preview for the held kind.
    bool LoadHeldPreview();
    void SetBarPosition(int position);
    static std::wstring GetPreviewFolder();

    std::unique_ptr<ImageComponent> image_;
    std::unique_ptr<PreviewBar> bar_;
    float zoom_ = 1.0f;
    bool statusKept_ = false;
    bool pending_ = false;
    bool fitMode_ = false;
    std::wstring previewPath_;
    std::wstring fileName_;
    int kind_ = 0;
    int id_ = 0;
    int version_ = 0;
    int barPosition_ = 2;
    PageList pages_;
    juce::Component* statusParent_ = nullptr;
};
