#pragma once
// A page whose editing controls are not there yet: an empty child of the tab host.

#include "plastiq/view/QanWinPage.h"

class MorvaneEmptyPageC : public QanWinViewPageT<QanWinBasicC> {
public:
    MorvaneEmptyPageC() : QanWinViewPageT("MorvaneEmptyPage", false) {}
};
