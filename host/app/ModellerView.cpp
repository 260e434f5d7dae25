/*
 * Runs the main window: a shelf of extension icons, a drawn view of the scene, an object list and
 * a status line. What changes the scene ends in Refresh, which reads the scene into entries_ and
 * meshes_, refills the list and repaints at once; PaintView draws from those copies. meshes_ and
 * meshSelected_ run in step, one element for each polyhedron, while entries_ holds the other kinds
 * too. File, tool and selection commands run inside Guarded, which hands their exceptions to
 * Report.
 */
#include "host/app/ModellerView.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "host/app/ShelfIcon.h"
#include "host/exports/HostControl.h"
#include "host/exports/HostExports.h"
#include "host/render/SceneRenderer.h"
#include "host/sceneaccess/LinkedSceneExports.h"
#include "host/sceneaccess/SceneObjFiles.h"
#include "host/tools/QuadDivide.h"

namespace vornhost {

namespace {

constexpr char kClassName[] = "VornhostMainView";
constexpr char kTitle[] = "vornhost";
// Leaves 4 pixels above the icons, where ShowShelf places them, and 4 below.
constexpr int kShelfHeight = kShelfIconSize + 8;
constexpr int kListWidth = 380;
constexpr int kStatusHeight = 22;
constexpr int kListId = 100;

// WM_COMMAND carries menu choices and list notices alike, so these ids must stay clear of kListId.
enum Command {
    kOpen = 1,
    kExport,
    kQuit,
    kQuadDivide,
};

// The bar owns both popups, and the window owns the bar it is created with, so destroying the
// window frees all three.
HMENU BuildMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kOpen, "&Open OBJ...");
    AppendMenuA(file, MF_STRING, kExport, "&Export selection as OBJ...");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kQuit, "&Quit");
    HMENU tools = CreatePopupMenu();
    AppendMenuA(tools, MF_STRING, kQuadDivide, "&Quad Divide");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&Tools");
    return bar;
}

// The file dialogs of the File menu; empty when the user cancels.
std::string AskForFile(HWND owner, bool save) {
    // The buffer must begin with a null byte, or the dialog would take its content as a file name
    // to propose.
    char path[MAX_PATH] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = "OBJ files (*.obj)\0*.obj\0All files\0*.*\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrDefExt = "obj";
    dialog.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    return chosen ? path : "";
}

// What the object list calls a kind; type codes the host does not model count
// as groups.
const char* KindName(std::optional<ObjectKind> kind) {
    switch (kind.value_or(ObjectKind::Group)) {
        case ObjectKind::Polyhedron: return "Polyhedron";
        case ObjectKind::Camera: return "Camera";
        case ObjectKind::Light: return "Light";
        case ObjectKind::Group: return "Group";
    }
    return "Object";
}

// The polyhedron's faces, materials and transform through the host API, as
// the view draws them.
void ReadForView(tsxHandle polyhedron, vornrender::DrawnMesh& mesh) {
    vornrender::ReadDrawnArrays(tsxPolyhGetNbrVxs(polyhedron), tsxPolyhGetVxArray(polyhedron),
                                tsxPolyhGetNbrFaces(polyhedron), tsxPolyhGetFaceptrArray(polyhedron), mesh);
    // The mesh may still hold the names of the object it was last filled from. The loop then asks
    // for index 0, 1, 2 and so on until vornhostGetMaterial returns 0.
    mesh.materialNames.clear();
    vornhostMaterial material;
    for (int m = 0; vornhostGetMaterial(polyhedron, m, &material) != 0; ++m)
        mesh.materialNames.push_back(material.name);
    tsxPolyhGetVxTxmx(polyhedron, &mesh.transform);
}

// The context is the view that the constructor registered; the destructor takes the callback back
// before anything else, so it does not outlive the view.
void __cdecl RedrawRequested(void* context) { static_cast<ModellerView*>(context)->Refresh(); }

}  // namespace

// CreateWindowExA runs WindowProc before it returns, with this as its last argument: window_,
// list_ and status_ are already set when the call comes back. The redraw callback is registered
// only after that, as Refresh needs these windows.
ModellerView::ModellerView(ExtensionShelf& shelf, bool quiet)
    : shelf_(shelf), quiet_(quiet), scene_(LinkedSceneExports()) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    // WS_CLIPCHILDREN: the view is painted around the children, never over them.
    window_ = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1100, 720, nullptr,
                              BuildMenu(), GetModuleHandleA(nullptr), this);
    if (!window_) throw std::runtime_error("cannot create the main window");
    vornhostSetMainWindow(window_);
    vornhostSetRedrawCallback(RedrawRequested, this);
}

ModellerView::~ModellerView() {
    vornhostSetRedrawCallback(nullptr, nullptr);
    vornhostSetMainWindow(nullptr);
    // After Close, WM_NCDESTROY has already set window_ to null, and nothing is left to destroy.
    if (window_) DestroyWindow(window_);
}

// Makes one icon and one tooltip for each record now on the shelf, so the extensions must be
// loaded before this runs. The icon's index is also the one that later clicks pass to the shelf.
void ModellerView::ShowShelf() {
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, window_,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    const std::vector<Extension>& extensions = shelf_.extensions();
    for (size_t i = 0; i < extensions.size(); ++i) {
        const Extension& extension = extensions[i];
        HWND icon = CreateShelfIcon(window_, 4 + static_cast<int>(i) * (kShelfIconSize + 4), 4, i,
                                    extension.name.c_str(), extension.icon, extension.available);
        std::string tip =
            extension.available ? extension.tooltip : extension.name + ": unavailable, " + extension.problem;
        TOOLINFOA tool{};
        // The size that every version of the common controls accepts: without
        // a manifest the program gets version 5, which refuses larger ones.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        // TTF_IDISHWND makes uId a window handle, and TTF_SUBCLASS lets the tooltip watch that
        // window's mouse messages itself, so the message loop need not relay them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(icon);
        tool.lpszText = tip.data();
        SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        if (!extension.available) Report(tip);
    }
}

// Runs one command and reports a std::exception here, since it must not travel on through the
// window procedure into the system code that called it.
template <class Action>
void ModellerView::Guarded(Action action) {
    try {
        action();
    } catch (const std::exception& e) {
        Report(e.what());
    }
}

void ModellerView::OpenObj(const std::string& path) {
    const OpenedObj opened = OpenObjFile(scene_, objFiles_, path);
    // Refresh paints at once, still with the old camera, so the view is invalidated again after
    // the fit. The camera is fitted to the opened mesh alone, not to the whole scene.
    Refresh();
    vornrender::FitCamera(vornrender::BoundsOf({&opened.mesh}), camera_);
    InvalidateRect(window_, nullptr, FALSE);
}

void ModellerView::ExportSelection(const std::string& path) {
    ExportSelectionAsObj(scene_, objFiles_, path);
    Status("Exported the selection to " + path);
}

void ModellerView::QuadDivideSelection() {
    // A host tool takes over, so the active extension is told first. If that fails, the failure is
    // reported and the division goes on.
    const std::string problem = shelf_.DeactivateActive();
    if (!problem.empty()) Report(problem);
    const tsxHandle source = tsxGetCurrentSelection();
    MeshData mesh;
    if (!scene_.Read(source, mesh)) throw std::runtime_error("Quad Divide needs a selected polyhedron");
    MeshData divided;
    try {
        divided = QuadDivide(mesh);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string("Quad Divide: ") + e.what());
    }
    // The divided object takes the source's place as the selection, as a
    // modelling tool changes the object it works on.
    if (scene_.Add(divided) == 0) throw std::runtime_error("the host cannot hold the divided mesh");
    // Deleted only once the divided mesh is in the scene: if the host refuses it, the throw above
    // leaves the source in place.
    tsxSobjDelete(source);
    Refresh();
}

// Positions count from 1 in the order of the object list, as of the last Refresh. With three
// objects, 1 to 3 are accepted, while 0 and 4 throw.
void ModellerView::SelectPosition(int position) {
    if (position < 1 || static_cast<size_t>(position) > entries_.size()) {
        throw std::runtime_error("there is no object " + std::to_string(position) + "; the scene holds " +
                                 std::to_string(entries_.size()));
    }
    vornhostSelect(entries_[static_cast<size_t>(position - 1)].handle);
    Refresh();
}

void ModellerView::SelectNext() {
    if (entries_.empty()) return;
    // With nothing selected next stays 0, and the first object is chosen. With the last of three
    // selected, (2 + 1) % 3 wraps to 0, which becomes position 1.
    size_t next = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].selected) next = (i + 1) % entries_.size();
    SelectPosition(static_cast<int>(next) + 1);
}

void ModellerView::DeleteSelection() {
    const tsxHandle selection = tsxGetCurrentSelection();
    if (selection != 0) tsxSobjDelete(selection);
    Refresh();
}

// Each call reads the whole scene anew, so handles in entries_ are good only until the scene
// changes; whatever changes it must call this before a position is used again.
void ModellerView::Refresh() {
    const auto started = std::chrono::steady_clock::now();
    entries_ = scene_.List();
    meshSelected_.clear();
    size_t drawn = 0;
    for (const SceneEntry& entry : entries_) {
        if (entry.kind != ObjectKind::Polyhedron) continue;
        // drawn counts polyhedra, not entries: with a camera between two polyhedra, entries 0 and
        // 2 fill meshes 0 and 1. Existing meshes are filled in place, and one is added only when
        // they run out.
        if (drawn == meshes_.size()) meshes_.emplace_back();
        ReadForView(entry.handle, meshes_[drawn++]);
        meshSelected_.push_back(entry.selected);
    }
    // Going from three polyhedra to two leaves a stale third mesh. Cutting it off keeps meshes_ as
    // long as meshSelected_, as PaintView reads both by the same index.
    meshes_.resize(drawn);
    // Stopped before the repaint below, for PaintView adds its own time and would otherwise be
    // counted twice.
    redrawTime_ += std::chrono::steady_clock::now() - started;
    FillList();
    InvalidateRect(window_, nullptr, FALSE);
    // At once: an extension that redraws during a long run shows its progress.
    UpdateWindow(window_);
}

void ModellerView::FillList() {
    // Redrawing is off while the lines are replaced, so the list does not flicker through its
    // half-filled states; it is turned on and invalidated at the end.
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const SceneEntry& e = entries_[i];
        char line[200];
        if (e.kind == ObjectKind::Polyhedron) {
            std::snprintf(line, sizeof line, "%s  %s  %d vertices, %d faces, %d uvs, %d materials", KindName(e.kind),
                          e.name.c_str(), e.vertices, e.faces, e.uvs, e.materials);
        } else {
            std::snprintf(line, sizeof line, "%s  %s", KindName(e.kind), e.name.c_str());
        }
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        if (e.selected) selected = static_cast<int>(i);
    }
    // An index of -1 clears the choice. LB_SETCURSEL sends no LBN_SELCHANGE, so filling the list
    // does not come back as a new selection.
    SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

void ModellerView::Status(const std::string& text) {
    SetWindowTextA(status_, text.c_str());
    if (quiet_) std::fprintf(stderr, "vornhost: %s\n", text.c_str());
}

// In quiet mode the text goes to stderr through Status and no box opens to wait for an answer.
// Otherwise the call returns only when the box is closed, and messages are handled meanwhile.
void ModellerView::Report(const std::string& text) {
    Status(text);
    if (!quiet_) MessageBoxA(window_, text.c_str(), kTitle, MB_OK | MB_ICONINFORMATION);
}

// True means that the key is used up and the caller should not dispatch it. Tab and Delete are
// taken from the main window and its direct children, such as the object list.
bool ModellerView::PreTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN || (message.wParam != VK_TAB && message.wParam != VK_DELETE)) return false;
    // GA_PARENT, not GetParent: the latter names the owner of an extension's
    // floating window, whose keys are the extension's own.
    if (message.hwnd != window_ && GetAncestor(message.hwnd, GA_PARENT) != window_) return false;
    Guarded([&] { message.wParam == VK_TAB ? SelectNext() : DeleteSelection(); });
    return true;
}

// The libraries go first: DestroyWindow also destroys the windows that the main one owns, and
// would take the extensions' windows down before their libraries were freed. It also leads to
// WM_DESTROY, which posts the quit message.
void ModellerView::Close() {
    shelf_.UnloadAll();
    DestroyWindow(window_);
}

RECT ModellerView::ViewRect() const {
    RECT area;
    GetClientRect(window_, &area);
    area.top += kShelfHeight;
    area.right -= kListWidth;
    area.bottom -= kStatusHeight;
    // A client area 300 wide would put the right edge at -80. The clamp gives an empty rectangle
    // instead, which PaintView skips and which no click can hit.
    if (area.right < area.left) area.right = area.left;
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

void ModellerView::OnSize() {
    RECT area;
    GetClientRect(window_, &area);
    MoveWindow(list_, area.right - kListWidth, kShelfHeight, kListWidth, area.bottom - kShelfHeight - kStatusHeight,
               TRUE);
    MoveWindow(status_, 0, area.bottom - kStatusHeight, area.right, kStatusHeight, TRUE);
    InvalidateRect(window_, nullptr, FALSE);
}

void ModellerView::PaintView(HDC dc) {
    const RECT view = ViewRect();
    const int width = view.right - view.left;
    const int height = view.bottom - view.top;
    if (width <= 0 || height <= 0) return;
    const auto started = std::chrono::steady_clock::now();
    std::vector<vornrender::DrawnObject> objects;
    // The objects point into meshes_, so meshes_ must not change before Render is done.
    for (size_t i = 0; i < meshes_.size(); ++i) objects.push_back({&meshes_[i], meshSelected_[i]});
    vornimage::RgbImage image(width, height);
    renderer_.Render(objects, camera_, image);
    // A top-down DIB of 24-bit blue-green-red rows, each padded to 4 bytes.
    const int stride = (width * 3 + 3) & ~3;
    // For a width of 5 a row takes 15 bytes, and (15 + 3) & ~3 gives a stride of 16. The vector
    // starts as zeros, so the padding is 0.
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* from = image.At(x, y);
            uint8_t* to = &bits[static_cast<size_t>(y) * stride + x * 3];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative, because GDI reads a positive height as rows from the bottom up and would show the
    // view upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, view.left, view.top, width, height, 0, 0, 0, height, bits.data(), &info, DIB_RGB_COLORS);
    redrawTime_ += std::chrono::steady_clock::now() - started;
}

void ModellerView::OnCommand(int id) {
    switch (id) {
        case kOpen: {
            const std::string path = AskForFile(window_, false);
            if (!path.empty()) Guarded([&] { OpenObj(path); });
            break;
        }
        case kExport: {
            const std::string path = AskForFile(window_, true);
            if (!path.empty()) Guarded([&] { ExportSelection(path); });
            break;
        }
        case kQuit: Close(); break;
        case kQuadDivide: Guarded([&] { QuadDivideSelection(); }); break;
    }
}

void ModellerView::OnShelfClicked(size_t index, bool right) {
    const std::string problem = right ? shelf_.RightClick(index) : shelf_.LeftClick(index);
    // Done even after a failure, as the entry may have changed the scene before it stopped, and
    // before the report, whose box would otherwise stand over an outdated view.
    Refresh();
    if (!problem.empty()) Report(problem);
}

LRESULT CALLBACK ModellerView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This message brings the this pointer that was given to CreateWindowExA. window_ must be set
    // here already, because Handle uses it as the parent in WM_CREATE.
    if (message == WM_NCCREATE) {
        auto* view = static_cast<ModellerView*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        view->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    }
    auto* view = reinterpret_cast<ModellerView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages arrive before WM_NCCREATE has stored the pointer or after WM_NCDESTROY has
    // cleared it; there is no view to handle them.
    if (view == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        view->window_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return view->Handle(message, wParam, lParam);
}

LRESULT ModellerView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // The children start without a size; OnSize places them at a later WM_SIZE.
            list_ = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
                                    window_, reinterpret_cast<HMENU>(kListId), GetModuleHandleA(nullptr), nullptr);
            status_ = CreateWindowExA(0, "STATIC", "Open an OBJ file from the File menu.",
                                      WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_SUNKEN, 0, 0, 0, 0, window_,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
            return 0;
        case WM_SIZE: OnSize(); return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window_, &paint);
            PaintView(dc);
            EndPaint(window_, &paint);
            return 0;
        }
        // The caller brings its own device context in wParam, so there is no BeginPaint here.
        case WM_PRINTCLIENT: PaintView(reinterpret_cast<HDC>(wParam)); return 0;
        case WM_LBUTTONDOWN: {
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const RECT view = ViewRect();
            if (!PtInRect(&view, at)) break;
            dragging_ = true;
            dragFrom_ = at;
            // With the capture the drag goes on when the pointer leaves the window, and the
            // button's release still arrives here.
            SetCapture(window_);
            SetFocus(window_);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (dragging_) {
                const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                vornrender::Orbit(camera_, at.x - dragFrom_.x, at.y - dragFrom_.y);
                // The start moves along, so each message turns the camera by the step since the
                // last one and not by the whole drag again.
                dragFrom_ = at;
                InvalidateRect(window_, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            // ReleaseCapture sends WM_CAPTURECHANGED straight back here while dragging_ is still
            // true; the test of the message keeps that call from releasing again. Losing the
            // capture to another window ends the drag too.
            if (dragging_ && message == WM_LBUTTONUP) ReleaseCapture();
            dragging_ = false;
            return 0;
        case WM_MOUSEWHEEL:
            // WHEEL_DELTA is 120, one notch of the wheel: a delta of -240 zooms by -2.
            vornrender::Zoom(camera_, GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kListId) {
                if (HIWORD(wParam) == LBN_SELCHANGE) {
                    const auto chosen = static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0));
                    // Rows count from 0 and positions from 1. With no row chosen LB_GETCURSEL
                    // gives -1, which becomes position 0 and is refused by SelectPosition.
                    Guarded([&] { SelectPosition(chosen + 1); });
                }
                return 0;
            }
            OnCommand(LOWORD(wParam));
            return 0;
        case kShelfClicked: OnShelfClicked(static_cast<size_t>(wParam), lParam != 0); return 0;
        case WM_CLOSE: Close(); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace vornhost
