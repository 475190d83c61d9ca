#pragma once
// Exit codes of the program.

// The platform is not of the NT family.
constexpr int morvaneExitWrongPlatform = -1;
// Any other failure before the main window runs: the model files, the screen, the window.
constexpr int morvaneExitStartupFailed = 1;
// The message loop could not get a message.
constexpr int morvaneExitMessageLoopFailed = 2;
