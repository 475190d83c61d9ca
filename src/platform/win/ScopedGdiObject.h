#pragma once
// A GDI object (bitmap, brush, font, pen, region) deleted with DeleteObject when the owner goes out
// of scope. An object still selected into a device context must be deselected first: declare the
// ScopedSelection after the object, so that it is undone before the object is deleted.

#include "platform/win/ScopedHandle.h"

#include <windows.h>

template <class Object>
struct GdiObjectTraits {
    using Handle = Object;
    static Object none() { return nullptr; }
    static bool valid(Object object) { return object != nullptr; }
    static void release(Object object) { DeleteObject(object); }
};

template <class Object>
using ScopedGdiObject = ScopedHandle<GdiObjectTraits<Object>>;

using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedPen = ScopedGdiObject<HPEN>;
using ScopedRegion = ScopedGdiObject<HRGN>;
