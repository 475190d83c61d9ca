#pragma once
// "Change Model Set": chooses another model set and loads it into the face model before the
// dialog closes. Ends with 1 when another set was loaded, 0 when nothing changed, -1 when there
// is nothing to choose from.

#include "plastiq/view/QanWinCommandDlg.h"

#include <string>
#include <vector>

class QanCompSamC;

class MorvaneChangeMainModalDlgC : public QanWinCommandDlgC {
public:
    MorvaneChangeMainModalDlgC(QanCompSamC* model, std::string currentSet);

    INT_PTR onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    bool onCommand(HWND dialog, int id, HWND control, int notification) override;

    // Loads the chosen set in place of the model's parts; false after showing the error.
    bool loadModelSet(HWND owner);
    const std::string& chosenSet() const { return chosen_; }

private:
    bool fillChoices(HWND dialog);

    QanCompSamC* model_;
    std::string current_;
    std::string chosen_;
    std::vector<std::string> setFolders_;
};
