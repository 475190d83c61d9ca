#pragma once
// Bases of the editing pages: child windows of the tab host that are created whenever their tab
// is selected and destroyed when another is, while the page object and its settings live on.
// A page derives either from the plain window base or from the tab-control host, so the shared
// parts come as templates over that base.

#include "plastiq/view/QanWinBasic.h"

#include <string>

class QanWin3dCSamC;

// The creation style every editing page shares: an untitled visible child that takes part in
// the dialog navigation of its parent (Tab and the arrow keys move into its controls).
template <class Base>
class QanWinPageT : public Base {
public:
    using Base::Base;

    void getCreateParams(CREATESTRUCTA& params) override
    {
        params.lpszName = nullptr;
        params.style = WS_CHILD | WS_VISIBLE;
        params.dwExStyle = WS_EX_CONTROLPARENT;
    }

    // The size unit of the page's layout in pixels, handed out by the tab host before creation.
    void setLayoutUnit(int unit) { layoutUnit_ = unit; }
    int layoutUnitPixels() const { return layoutUnit_; }

protected:
    bool registerAndCreatePage(HINSTANCE instance, HWND parent, int x, int y, int width, int height)
    {
        return this->registerClass(instance) && Base::create(instance, parent, x, y, width, height);
    }

    int layoutUnit_ = 16;
};

// A page that works on the 3D view: it cannot be created without one. The tab host, the
// light-source panel and the slider lists create themselves the same way and override
// getCreateParams with a style of their own.
template <class Base>
class QanWinViewPageT : public QanWinPageT<Base> {
public:
    using QanWinPageT<Base>::QanWinPageT;

    bool create(QanWin3dCSamC* pageView, HINSTANCE instance, HWND parent, int x, int y, int width, int height)
    {
        if (pageView == nullptr)
            return false;
        view_ = pageView;
        return this->registerAndCreatePage(instance, parent, x, y, width, height);
    }

    QanWin3dCSamC* attachedView() const { return view_; }

protected:
    QanWin3dCSamC* view_ = nullptr;
};

// A view page that also takes a text at creation; the text is kept even when the view is
// missing and the page is not created.
class QanWinTextPageC : public QanWinViewPageT<QanWinBasicC> {
public:
    using QanWinViewPageT<QanWinBasicC>::QanWinViewPageT;

    bool create(QanWin3dCSamC* pageView, HINSTANCE instance, HWND parent, int x, int y, int width, int height,
                const std::string& text)
    {
        pageText_ = text;
        return QanWinViewPageT::create(pageView, instance, parent, x, y, width, height);
    }

    const std::string& text() const { return pageText_; }

protected:
    std::string pageText_;
};

// A page without the view that is told one fact about its surroundings when it is created.
class QanWinFlagPageC : public QanWinPageT<QanWinBasicC> {
public:
    using QanWinPageT<QanWinBasicC>::QanWinPageT;

    bool create(HINSTANCE instance, HWND parent, int x, int y, int width, int height, bool flag)
    {
        createFlag_ = flag;
        return registerAndCreatePage(instance, parent, x, y, width, height);
    }

    bool flag() const { return createFlag_; }

protected:
    bool createFlag_ = false;
};
