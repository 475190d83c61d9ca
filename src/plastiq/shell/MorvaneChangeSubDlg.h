#pragma once
// "Change Model Parts": moves the parts of the current model set between "Show these parts" and
// "Don't show these parts"; OK makes the model's parts the shown ones, keeping the face.

#include "plastiq/view/QanWinCommandDlg.h"

#include <string>
#include <vector>

class QanCompSamC;

class MorvaneChangeSubModalDlgC : public QanWinCommandDlgC {
public:
    MorvaneChangeSubModalDlgC(QanCompSamC* model, std::string currentSet);

    INT_PTR onInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    bool onCommand(HWND dialog, int id, HWND control, int notification) override;

    // Makes the model's parts equal to the shown parts.
    void applyParts();

private:
    std::string setFolder() const;
    // Moves the selected entries (or all) of one list box to the other, names alongside.
    void moveEntries(HWND dialog, int fromId, int toId, bool all);
    std::vector<std::string>& namesOf(int listId);

    QanCompSamC* model_;
    std::string current_;
    std::vector<std::string> shown_;  // parallel to list box 1001
    std::vector<std::string> hidden_; // parallel to list box 1000
};
