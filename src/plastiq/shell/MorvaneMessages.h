#pragma once
// The private messages of the main program. Values 1025 to 1031 coincide with trackbar
// messages, so the window that receives one decides what it means.

#include "plastiq/view/QanWinBasic.h"

// To the main window: wParam the tag of the control about to change the face (-1: a step of its
// own), lParam a QanCoeffSet* snapshot taken before the change (valid during the send) or null to
// end a run of same-tag pushes.
constexpr UINT morvaneMsgPushUndo = qanMsgPushUndo;
// To the main window: install menu 109 (without Edit) or 117 (with Edit).
constexpr UINT morvaneMsgMenuWithoutEdit = qanMsgMenuWithoutEdit;
constexpr UINT morvaneMsgMenuWithEdit = qanMsgMenuWithEdit;
// To the Tween page: take the current face as the anchor.
constexpr UINT morvaneMsgTweenAnchor = qanMsgTweenAnchor;
// To the main window: repaint the tab host / the view-options panel at once.
constexpr UINT morvaneMsgRepaintTabHost = WM_USER + 6;
constexpr UINT morvaneMsgRepaintViewOptions = qanMsgRepaintViewOptions;
// To the Likento page, posted by the fitting thread: the fit has finished.
constexpr UINT morvaneMsgFitFinished = qanMsgFitFinished;
