// The four controls laid out as on the tool window, over the thermometer
// picture, on teal panels that answer WM_PRINTCLIENT as the form layer's
// panels must. Interactive by default (the LEDs toggle, Melt raises the
// meter); with --save FILE.bmp it writes the client area and exits.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "controls/CaptionButton.h"
#include "controls/LedLabel.h"
#include "controls/SegmentedMeter.h"
#include "controls/VerticalSlider.h"
#include "resources/pictures/PictureIds.h"

namespace {

using namespace controls;

constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr char kPanelClass[] = "VornasheenGalleryPanel";
constexpr char kWindowClass[] = "VornasheenGallery";

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// Fills the whole client area and draws the bevel, for both the screen and a DC that a child
// control supplies. Painting must not depend on BeginPaint, since WM_PRINTCLIENT has no paint
// cycle.
void PaintPanel(HWND panel, HDC dc) {
    RECT client;
    GetClientRect(panel, &client);
    const COLORREF old = SetBkColor(dc, kTeal);
    // With ETO_OPAQUE and no text this fills the rectangle with the background colour, so no brush
    // has to be created.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    // The DC may belong to the sender of WM_PRINTCLIENT, so its background colour is put back.
    SetBkColor(dc, old);
    DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);  // the layout's lowered outer bevel
}

LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Claims the erase as done. PaintPanel covers every pixel anyway, and a separate erase
        // would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint also validates the update region; without it Windows would keep sending
            // WM_PAINT.
            PaintPanel(panel, BeginPaint(panel, &ps));
            EndPaint(panel, &ps);
            return 0;
        }
        // wParam carries the DC to draw into. This is how a control can fetch the panel's picture
        // as its own background.
        case WM_PRINTCLIENT: PaintPanel(panel, reinterpret_cast<HDC>(wParam)); return 0;
    }
    return DefWindowProcA(panel, message, wParam, lParam);
}

// Later children lie above earlier ones, as in the layout table.
HWND OnTop(HWND window) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return window;
}

HWND Panel(HWND parent, int x, int y, int width, int height) {
    // WS_CLIPCHILDREN keeps the panel's opaque fill off the controls standing on it.
    return OnTop(CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height,
                                 parent, nullptr, Module(), nullptr));
}

HWND Thermometer(HWND parent) {
    // WS_CLIPSIBLINGS keeps the Melt caption above it when it repaints.
    HWND image = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_BITMAP, 18, 40, 48, 179,
                                 parent, nullptr, Module(), nullptr);
    SendMessageA(image, STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(LoadImageA(Module(), MAKEINTRESOURCEA(PICTURE_THERMOMETER), IMAGE_BITMAP, 0,
                                                     0, LR_CREATEDIBSECTION)));
    return OnTop(image);
}

// Creates the panels first and then their controls, each passed through OnTop, so the order of the
// calls here is the stacking order from bottom to top. Moving a call changes what covers what: the
// thermometer has to come before the meter and the Melt button that lie over it.
void Build(HWND window) {
    const HINSTANCE module = Module();
    const HWND panel1 = Panel(window, 74, 2, 85, 221);
    const HWND panel2 = Panel(window, 0, 16, 35, 110);
    const HWND panel3 = Panel(window, 36, 16, 36, 110);
    const HWND panel5 = Panel(window, 0, 128, 73, 95);

    Thermometer(panel1);
    const SegmentedMeter meter = SegmentedMeter::Create(
        panel1, {.instance = module, .place = {.x = 36, .y = 66, .width = 13, .height = 93}, .position = 60});
    OnTop(meter.Handle());
    // The handler holds its own copy of meter, as the local is gone by the time of a click.
    // Positions go up in tens and wrap after 100: from 60 to 70, and from 100 to 110 % 110 = 0.
    OnTop(CaptionButton::Create(panel1, {.instance = module,
                                         .place = {.x = 4, .y = 182, .width = 77, .height = 28},
                                         .caption = "Melt",
                                         .font = {.height = 15, .bold = true},
                                         .onClick = [meter] { meter.SetPosition((meter.Position() + 10) % 110); }})
              .Handle());
    // Overlaps the corner of Melt, which reaches x = 81 and y = 210 while this starts at 66, 198.
    // Coming later, it stays on top.
    OnTop(CaptionButton::Create(panel1, {.instance = module,
                                         .place = {.x = 66, .y = 198, .width = 17, .height = 21},
                                         .caption = "?",
                                         .font = {.height = 16, .bold = true},
                                         .frame = FrameMode::Hover})
              .Handle());

    OnTop(VerticalSlider::Create(panel2, {.instance = module,
                                          .place = {.x = 2, .y = 24, .width = 29, .height = 85},
                                          .minimum = 1,
                                          .maximum = 10,
                                          .value = 3})
              .Handle());
    OnTop(VerticalSlider::Create(panel3, {.instance = module,
                                          .place = {.x = 4, .y = 24, .width = 29, .height = 85},
                                          .minimum = 0,
                                          .maximum = 100,
                                          .value = 40})
              .Handle());

    const auto addLed = [&](const char* caption, int y, int width, bool lit) {
        // The click handler needs the label, but Create returns it only after the handler has been
        // handed over. The shared pointer breaks that circle: the handler captures an empty
        // LedLabel, which is filled in two steps below. The captured copy also keeps the label
        // alive once addLed returns.
        auto led = std::make_shared<LedLabel>();
        LedLabel::CreateArgs args{.instance = module, .place = {.x = 4, .y = y, .width = width, .height = 17}};
        args.caption = caption;
        args.lit = lit;
        args.onClick = [led] { led->SetLit(!led->Lit()); };
        *led = LedLabel::Create(panel5, args);
        OnTop(led->Handle());
    };
    addLed("SubDivide", 28, 65, true);
    // Begins at row 44, one row before the first label ends (28 + 17 = 45), so it covers that
    // label's last row.
    addLed("Smooth", 44, 57, false);
    OnTop(CaptionButton::Create(panel5, {.instance = module,
                                         .place = {.x = 10, .y = 68, .width = 53, .height = 20},
                                         .caption = "Cancel",
                                         .font = {.height = 11, .bold = true},
                                         .textColour = RGB(255, 255, 0),
                                         .pictureId = PICTURE_CANCEL_BUTTON})
              .Handle());
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing the window destroys it by default; the quit message then ends the loop in main.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Writes the window's client area, as it is on the screen, as a 24-bit BMP.
bool SaveClient(HWND window, const char* path) {
    RECT client;
    GetClientRect(window, &client);
    // BMP rows are padded to a multiple of 4 bytes. A width of 160 gives 480 bytes, already a
    // multiple; a width of 150 would give 450, rounded up to 452.
    const int width = client.right, height = client.bottom, stride = (width * 3 + 3) & ~3;
    // The positive height makes the rows run bottom-up, the usual order in a BMP file, so the bits
    // can be written out as they are. The same header serves the DIB section and the file.
    BITMAPINFOHEADER header{sizeof header, width, height, 1, 24, BI_RGB, DWORD(stride * height), 2835, 2835, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    // The source is the window's own DC, so the copy holds what has been painted by now; the
    // caller has to let painting finish first.
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // Completes any batched drawing before the bits are read from memory.
    GdiFlush();
    // The type field is "BM" in little-endian order. The pixels start after both headers, at 14 +
    // 40 = 54 bytes, and for 160 x 224 the file size is 54 + 107520 = 107574.
    const BITMAPFILEHEADER file{0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof header + header.biSizeImage), 0, 0,
                                sizeof(BITMAPFILEHEADER) + sizeof header};
    FILE* out = std::fopen(path, "wb");
    // Stops at the first failure, including a file that cannot be opened, and still falls through
    // to the GDI cleanup below.
    const bool written = out && std::fwrite(&file, sizeof file, 1, out) == 1 &&
                         std::fwrite(&header, sizeof header, 1, out) == 1 &&
                         std::fwrite(bits, header.biSizeImage, 1, out) == 1;
    if (out) std::fclose(out);
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    DeleteObject(bitmap);
    return written;
}

// Handles messages for about the given time, so that the controls can paint and run their timers.
// Keyboard messages are not translated, as nobody types during a save.
void Pump(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    // The unsigned difference stays right even when the tick count wraps round to 0 between the
    // two readings.
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        // Yields between rounds so that waiting does not keep a processor busy.
        Sleep(10);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Set only for exactly "--save FILE"; any other arguments lead to the usage text and exit code
    // 2. A failed save gives 1.
    const char* savePath = argc == 3 && std::strcmp(argv[1], "--save") == 0 ? argv[2] : nullptr;
    if (argc > 1 && !savePath) {
        std::fprintf(stderr, "usage: controls_gallery [--save FILE.bmp]\n");
        return 2;
    }
    WNDCLASSA panelClass{};
    panelClass.lpfnWndProc = PanelProc;
    panelClass.hInstance = Module();
    panelClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    panelClass.lpszClassName = kPanelClass;
    RegisterClassA(&panelClass);
    // Copies the panel's class, so the instance and cursor carry over and only the differences are
    // set.
    WNDCLASSA windowClass = panelClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hbrBackground = CreateSolidBrush(kTeal);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);

    // The tool window's client area is 160 x 224.
    RECT frame{0, 0, 160, 224};
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // Grows the client rectangle by the caption and borders. left and top become negative, so the
    // outer size has to be taken as right - left and bottom - top.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOOLWINDOW);
    HWND window =
        CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, "Vornasheen controls", style, 100, 100,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, Module(), nullptr);
    // The children exist before the window is shown, so it first appears complete.
    Build(window);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    if (savePath) {
        // Gives the window and its children half a second to reach the screen, because SaveClient
        // copies what is displayed.
        Pump(500);
        return SaveClient(window, savePath) ? 0 : 1;
    }
    MSG message;
    // GetMessage returns 0 for WM_QUIT and -1 on an error; the comparison ends the loop for both.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
