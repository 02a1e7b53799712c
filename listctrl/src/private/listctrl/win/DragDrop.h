#pragma once
// Dragging a column by its header item with OLE, and the list window as a drop target.
//
// - CDragDrop: the list window's part; registers the header clipboard format and the drop target,
//   owns the source objects and runs the drag of a header item (DoDragDrop).
// - CDropTarget (IDropTarget): matches the dragged data against its accepted formats and hands the
//   datum to its hooks; CListDropTarget answers them with the list's column-drag logic (a
//   ColumnDropSink).
// - CDropSource (IDropSource): ends the drag on a release and cancels it on Esc.
// - CDataObject (IDataObject) and CEnumFormatEtc (IEnumFORMATETC): a small data object of stored
//   or rendered formats; CDataObjectT renders the list's datum.
//
// The datum: 4 bytes of global memory holding the source list's window handle as a 32-bit value.
// A target moves a column only for a datum that names its own window, so columns never move
// between lists; the datum of any other program is checked for its medium and size before it is
// read. Every object lives on the list's thread (DoDragDrop calls the target of the same list
// from its own loop).
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdint>
#include <vector>

#include "listctrl/ListColumnDrag.h"
#include "listctrl/win/ListWindowBase.h"
#include "winlayer/ComObject.h"
#include "winlayer/Handles.h"

namespace listctrl {

static_assert(LDROPEFFECT_NONE == DROPEFFECT_NONE && LDROPEFFECT_COPY == DROPEFFECT_COPY &&
              LDROPEFFECT_MOVE == DROPEFFECT_MOVE && LDROPEFFECT_LINK == DROPEFFECT_LINK);
static_assert(LMK_SHIFT == MK_SHIFT && LMK_CONTROL == MK_CONTROL);

// A FORMATETC that owns its copy of the target device.
class OwnedFormat {
public:
    explicit OwnedFormat(const FORMATETC& format) noexcept;
    OwnedFormat(const OwnedFormat& other) noexcept : OwnedFormat(other.value) {}
    OwnedFormat& operator=(const OwnedFormat& other) noexcept;
    ~OwnedFormat() { CoTaskMemFree(value.ptd); }

    const FORMATETC& get() const noexcept { return value; }
    // A copy for a caller, who frees its target device with CoTaskMemFree.
    FORMATETC copy() const noexcept { return OwnedFormat(value).release(); }

private:
    FORMATETC release() noexcept;
    FORMATETC value{};
};

// A STGMEDIUM that is released (ReleaseStgMedium) when it goes.
class OwnedMedium {
public:
    OwnedMedium() noexcept = default;
    explicit OwnedMedium(const STGMEDIUM& medium) noexcept : value(medium) {}
    OwnedMedium(OwnedMedium&& other) noexcept;
    OwnedMedium& operator=(OwnedMedium&& other) noexcept;
    OwnedMedium(const OwnedMedium&) = delete;
    OwnedMedium& operator=(const OwnedMedium&) = delete;
    ~OwnedMedium() { reset(); }

    const STGMEDIUM& get() const noexcept { return value; }
    STGMEDIUM* put() noexcept
    {
        reset();
        return &value;
    }
    bool empty() const noexcept { return value.tymed == TYMED_NULL; }
    void reset() noexcept;

private:
    STGMEDIUM value{};
};

// Copies a medium as a data object hands it out: handles duplicated, interfaces and the release
// object shared. False, and out empty, when a copy cannot be made.
[[nodiscard]] bool copyMedium(const STGMEDIUM& from, CLIPFORMAT format, STGMEDIUM& out) noexcept;

// Whether a medium of the header format holds the datum naming this list window. Another program
// may offer the same format name with any medium and size, so the medium must be global memory
// of at least the 4 bytes read.
[[nodiscard]] bool namesList(UINT headerFormat, HWND list, const FORMATETC& format,
                             const STGMEDIUM& medium) noexcept;

class CDropSource final : public winlayer::ComObject<IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;
};

class CEnumFormatEtc final : public winlayer::ComObject<IEnumFORMATETC> {
public:
    explicit CEnumFormatEtc(std::vector<OwnedFormat> formats, size_t cursor = 0)
        : formats_(std::move(formats)), cursor_(cursor)
    {
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* out, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override;

private:
    std::vector<OwnedFormat> formats_;
    size_t cursor_;
};

// Formats with a medium each: a stored medium is handed out as a copy, an empty one is rendered
// afresh by renderData at every GetData.
class CDataObject : public winlayer::ComObject<IDataObject> {
public:
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                      DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

protected:
    // Fills the medium for a format stored without one; false when it cannot.
    virtual bool renderData(const FORMATETC& format, STGMEDIUM& medium);

private:
    std::vector<OwnedFormat> formats_;
    std::vector<OwnedMedium> media_;
};

// The list's data object: renders the datum naming the list window.
class CDataObjectT final : public CDataObject {
public:
    CDataObjectT(HWND list, UINT headerFormat) noexcept : list_(list), headerFormat_(headerFormat)
    {
    }

protected:
    bool renderData(const FORMATETC& format, STGMEDIUM& medium) override;

private:
    HWND list_;
    UINT headerFormat_;
};

// The standard target over a list of accepted formats. The first accepted format the data offers
// is fetched when the drag enters and kept until it leaves or drops; the hooks see it with the
// point in the list's client coordinates and answer 0 (nothing) here.
class CDropTarget : public winlayer::ComObject<IDropTarget> {
public:
    explicit CDropTarget(HWND list) noexcept;
    ~CDropTarget() override = default;

    void acceptFormat(const FORMATETC& format) { acceptedFormats_.emplace_back(format); }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point,
                                   DWORD* effect) override;

protected:
    virtual DWORD onDragEnter(const FORMATETC&, const STGMEDIUM&, DWORD, POINT) { return 0; }
    virtual DWORD onDragOver(const FORMATETC&, const STGMEDIUM&, DWORD, POINT) { return 0; }
    virtual void onDragLeave() {}
    virtual bool onDrop(const FORMATETC&, const STGMEDIUM&, DWORD, POINT) { return false; }

    HWND list_;

private:
    POINT clientPoint(POINTL screen) const noexcept;
    bool chooseEffect(DWORD keyState, DWORD& effect) const noexcept;
    void forgetMatch() noexcept;

    winlayer::ComPtr<IDropTargetHelper> helper_;
    std::vector<OwnedFormat> acceptedFormats_;
    bool matched_ = false;
    FORMATETC matchedFormat_{};
    OwnedMedium enterMedium_;
};

// The list's target: a datum naming this list moves its dragged column; any other does nothing.
class CListDropTarget final : public CDropTarget {
public:
    CListDropTarget(ColumnDropSink& list, HWND window, UINT headerFormat) noexcept
        : CDropTarget(window), owner_(list), headerFormat_(headerFormat)
    {
    }

protected:
    DWORD onDragEnter(const FORMATETC& format, const STGMEDIUM& medium, DWORD, POINT point) override
    {
        return moveAt(format, medium, point);
    }
    DWORD onDragOver(const FORMATETC& format, const STGMEDIUM& medium, DWORD, POINT point) override
    {
        return moveAt(format, medium, point);
    }
    void onDragLeave() override { owner_.columnDragLeft(); }
    bool onDrop(const FORMATETC& format, const STGMEDIUM& medium, DWORD, POINT) override
    {
        return namesList(headerFormat_, list_, format, medium) && owner_.columnDropped();
    }

private:
    DWORD moveAt(const FORMATETC& format, const STGMEDIUM& medium, POINT point)
    {
        if (!namesList(headerFormat_, list_, format, medium))
            return DROPEFFECT_NONE;
        return owner_.columnDragMoved(point.x, point.y) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }

    ColumnDropSink& owner_;
    UINT headerFormat_;
};

// The picture of a dragged header item: a bitmap compatible with the list window's screen and a
// memory DC to paint it in.
class DragImage {
public:
    DragImage(HWND list, int width, int height) noexcept;
    DragImage(const DragImage&) = delete;
    DragImage& operator=(const DragImage&) = delete;
    ~DragImage();

    HDC dc() const noexcept { return bitmap_ ? dc_.get() : nullptr; }
    SIZE size() const noexcept { return size_; }
    RECT area() const noexcept { return RECT{0, 0, size_.cx, size_.cy}; }
    // The finished picture, no longer selected into the DC.
    winlayer::Bitmap take() noexcept;

private:
    winlayer::MemoryDC dc_;
    winlayer::Bitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    SIZE size_{};
};

class CDragDrop {
public:
    CDragDrop() = default;
    CDragDrop(const CDragDrop&) = delete;
    CDragDrop& operator=(const CDragDrop&) = delete;
    ~CDragDrop() { revoke(); }

    // The clipboard format a dragged column travels in, 0 until a list registered.
    UINT headerFormat() const noexcept { return headerFormat_; }

    // Makes the list window a drop target of the header format and creates the drop source and
    // the data object. False (and no drag and drop at all) when the format or OLE is refused.
    [[nodiscard]] bool registerList(ColumnDropSink& list, HWND window) noexcept
    {
        revoke();
        if (!registerFormat())
            return false;
        return registerTarget(window, winlayer::makeComObject<CListDropTarget, CDropTarget>(
                                          list, window, headerFormat_));
    }
    // Ends the registration (the window is going) and lets go of the target.
    void revoke() noexcept;

    // Runs the OLE drag of a header item with this picture (returns when the drag ends); false
    // when the list has no drag and drop.
    bool startColumnDrag(DragImage& image, COLORREF transparent) noexcept;

    CDropTarget* dropTarget() const noexcept { return target_.get(); }
    IDropSource* dropSource() const noexcept { return source_.get(); }
    IDataObject* dataObject() const noexcept { return data_.get(); }

private:
    // A format name's number never changes while the system runs: it is asked for once.
    [[nodiscard]] bool registerFormat() noexcept;
    [[nodiscard]] bool registerTarget(HWND window, winlayer::ComPtr<CDropTarget> target) noexcept;

    UINT headerFormat_ = 0;
    HWND window_ = nullptr;
    winlayer::ComPtr<CDropTarget> target_;
    winlayer::ComPtr<IDropSource> source_;
    winlayer::ComPtr<IDataObject> data_;
};

}  // namespace listctrl
