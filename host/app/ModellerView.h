// vornhost's main window: the window tsxGetMainViewHwnd reports, so that the
// extensions' windows float over it and belong to it. Its client area holds
// the extension shelf along the top, the object list on the right, a status
// line along the bottom, and the scene view in the rest.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/app/ExtensionShelf.h"
#include "host/render/Camera.h"
#include "host/render/DrawnMesh.h"
#include "host/render/SceneRenderer.h"
#include "host/scene/MeshData.h"
#include "host/sceneaccess/ObjFileRecords.h"
#include "host/sceneaccess/SceneAccess.h"

namespace vornhost {

class ModellerView {
public:
    // Creates the window (hidden) and makes it the host's main view, with this
    // view redrawn on every tsxSceneDraw. With quiet, what happens is written
    // to standard error instead of shown in message boxes, so that nothing
    // waits for a person.
    ModellerView(ExtensionShelf& shelf, bool quiet);
    ~ModellerView();
    ModellerView(const ModellerView&) = delete;
    ModellerView& operator=(const ModellerView&) = delete;

    HWND window() const { return window_; }
    // One icon per extension on the shelf; call after loading them.
    void ShowShelf();

    // The File and Tools commands. Each throws std::runtime_error saying what
    // went wrong.
    void OpenObj(const std::string& path);
    void ExportSelection(const std::string& path);
    void QuadDivideSelection();
    // Selects the object at that position of the list, counting from 1.
    void SelectPosition(int position);
    void SelectNext();
    void DeleteSelection();

    // Reads the scene again and repaints at once.
    void Refresh();
    // The time spent reading the scene for the view and painting it, since
    // the view was made: the host's own share of a run that ends in a redraw.
    std::chrono::steady_clock::duration redrawTime() const { return redrawTime_; }
    // Shows the text on the status line and, unless quiet, in a message box.
    void Report(const std::string& text);
    // Shows the text on the status line, and on standard error when quiet.
    void Status(const std::string& text);

    // Keys for the host itself (Tab, Delete) when its own window has the
    // focus; true when the message was handled.
    bool PreTranslate(const MSG& message);

    // Frees the extensions (they see their windows still open), then closes.
    void Close();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id);
    void OnShelfClicked(size_t index, bool right);
    void OnSize();
    void PaintView(HDC dc);
    RECT ViewRect() const;
    void FillList();
    template <class Action>
    void Guarded(Action action);

    ExtensionShelf& shelf_;
    bool quiet_;
    SceneAccess scene_;
    ObjFileRecords objFiles_;  // what the files opened carried, for the export
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    HWND status_ = nullptr;
    HWND tooltip_ = nullptr;
    std::vector<SceneEntry> entries_;
    // Of the polyhedra among entries_, in order; each read again into the
    // memory of the last read, so a big mesh redraws without new allocations.
    std::vector<vornrender::DrawnMesh> meshes_;
    std::vector<bool> meshSelected_;
    vornrender::Camera camera_;
    vornrender::SceneRenderer renderer_;
    std::chrono::steady_clock::duration redrawTime_{};
    bool dragging_ = false;
    POINT dragFrom_{};
};

}  // namespace vornhost
