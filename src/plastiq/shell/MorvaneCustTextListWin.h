#pragma once
// The list of the "Custom Texture" dialog: a header with the columns "Models" and "Custom
// Textures", one 16-pixel row per model part, and per row a button that gives the part its own
// texture again and one that loads an image file as its texture.

#include "plastiq/view/QanWinBasic.h"
#include "platform/win/ScopedGdiObject.h"

#include <functional>
#include <string>
#include <vector>

class QanCompSamC;

class MorvaneCustTextListWinC : public QanWinBasicC {
public:
    MorvaneCustTextListWinC(QanWinBasicC* display, QanCompSamC* model, std::string setFolder);
    ~MorvaneCustTextListWinC() override;

    // Creates the font and the button pictures, then the child window; false when a step fails.
    bool create(HINSTANCE instance, HWND parent, int x, int y, int width, int height);

    bool registerClass(HINSTANCE instance) override;
    void getCreateParams(CREATESTRUCTA& params) override;
    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCreate(HWND window, CREATESTRUCTA* params) override;
    void onDestroy(HWND window) override;

    // Asks the user for an image file; the system's file dialog unless a test puts its own.
    using FileChooser = std::function<std::string(HWND owner)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    // Rows as shown: display names and texture names.
    const std::vector<std::wstring>& displayNames() const { return displayNames_; }
    const std::vector<std::string>& textureNames() const { return textureNames_; }

    static constexpr int rowHeight = 16;
    static constexpr int headerId = 2000;
    static constexpr int firstButtonId = 2001;

private:
    void buildRows();
    void createRowButtons(HWND window);
    void placeRowButtons(HWND window);
    void destroyRows();
    void setUpScrollBar(HWND window);
    void onPaint(HWND window) override;
    // The window's own scroll bar moves the rows; other scroll messages go to the default.
    void onVScroll(HWND window, HWND control, int code, int position) override;
    void scrollRows(HWND window, int code);
    LRESULT onNotify(HWND window, const NMHDR* header);
    void onCommand(HWND window, int id, HWND control, int notification) override;
    void clearTexture(HWND window, size_t row);
    void browseTexture(HWND window, size_t row);
    void setHeaderWidths();
    int headerHeight() const;

    FileChooser chooseFile_;
    QanWinBasicC* display_;
    QanCompSamC* model_;
    std::string setFolder_;
    ScopedFont font_;
    ScopedBitmap clearBitmap_;
    ScopedBitmap browseBitmap_;
    HWND header_ = nullptr;
    int modelsWidth_ = 5;
    int texturesWidth_ = 5;
    int scrollPosition_ = 0;
    std::vector<HWND> clearButtons_;
    std::vector<HWND> browseButtons_;
    std::vector<std::string> partNames_;
    std::vector<std::wstring> displayNames_;
    std::vector<std::string> textureNames_;
};

// The file name of a path: the part after the last backslash or slash.
std::string morvaneFileNameOf(const std::string& path);
