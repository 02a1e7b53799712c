// The COM base: the reference count, QueryInterface over the listed interfaces and IUnknown, and
// the object's end at a count of 0.
#include "winlayer/ComObject.h"

#include <gtest/gtest.h>

#include <oleidl.h>

using winlayer::ComObject;
using winlayer::ComPtr;
using winlayer::makeComObject;

namespace {

// Two small system interfaces; the test only counts and asks for them.
class CTwoFaces final : public ComObject<IDropSource, IOleWindow> {
public:
    explicit CTwoFaces(bool& deleted) : deleted_(deleted) {}
    ~CTwoFaces() override { deleted_ = true; }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        *window = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    bool& deleted_;
};

TEST(ComObject, CountsReferencesAndDeletesAtZero)
{
    bool deleted = false;
    auto* object = new CTwoFaces(deleted);
    IDropSource* source = object;
    EXPECT_EQ(source->AddRef(), 2u);
    EXPECT_EQ(source->Release(), 1u);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(source->Release(), 0u);
    EXPECT_TRUE(deleted);
}

TEST(ComObject, AnswersEachListedInterfaceAndIUnknownAlone)
{
    bool deleted = false;
    {
        ComPtr<IDropSource> source = makeComObject<CTwoFaces, IDropSource>(deleted);
        ASSERT_TRUE(source);

        ComPtr<IOleWindow> window;
        ASSERT_EQ(source->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(window.put())),
                  S_OK);
        HWND handle = reinterpret_cast<HWND>(1);
        EXPECT_EQ(window->GetWindow(&handle), S_OK);  // the call reaches the right vtable
        EXPECT_EQ(handle, nullptr);

        // IUnknown is one identity whichever interface it is asked from.
        ComPtr<IUnknown> fromSource, fromWindow;
        ASSERT_EQ(source->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(fromSource.put())),
                  S_OK);
        ASSERT_EQ(window->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(fromWindow.put())),
                  S_OK);
        EXPECT_EQ(fromSource.get(), fromWindow.get());

        ComPtr<IDropSource> again;
        ASSERT_EQ(window->QueryInterface(IID_IDropSource, reinterpret_cast<void**>(again.put())),
                  S_OK);
        EXPECT_EQ(again.get(), source.get());

        for (const IID& other : {IID_IDropTarget, IID_IDataObject, IID_IClassFactory}) {
            void* out = reinterpret_cast<void*>(1);
            EXPECT_EQ(source->QueryInterface(other, &out), E_NOINTERFACE);
            EXPECT_EQ(out, nullptr);
        }
        EXPECT_EQ(source->QueryInterface(IID_IOleWindow, nullptr), E_POINTER);

        // Four holders now: source, window, fromSource/fromWindow (one object), again.
        EXPECT_EQ(source->AddRef(), 6u);
        source->Release();
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);  // every reference that QueryInterface added was given back
}

TEST(ComHelpers, CopyOutAddsAReferenceOrReportsWhyNot)
{
    bool deleted = false;
    ComPtr<IDropSource> source = makeComObject<CTwoFaces, IDropSource>(deleted);
    IDropSource* out = nullptr;
    EXPECT_EQ(winlayer::copyOut(source.get(), &out), S_OK);
    EXPECT_EQ(out, source.get());
    EXPECT_EQ(out->Release(), 1u);
    EXPECT_EQ(winlayer::copyOut<IDropSource>(nullptr, &out, S_FALSE), S_FALSE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(winlayer::copyOut(source.get(), static_cast<IDropSource**>(nullptr)), E_POINTER);

    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(winlayer::lastErrorResult(), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    SetLastError(0);
    EXPECT_EQ(winlayer::lastErrorResult(), E_FAIL);
    EXPECT_TRUE(winlayer::failed(E_NOINTERFACE));
    EXPECT_TRUE(winlayer::succeeded(S_FALSE));
}

}  // namespace
