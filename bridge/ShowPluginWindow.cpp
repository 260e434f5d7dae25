/*
 * Fetches the main view window through the guarded call, which carries the result in its context
 * pointer.
 */
#include "bridge/ShowPluginWindow.h"

#include "bridge/tsxTypes.h"

tsxWindow MainViewWindow() {
    tsxWindow window = nullptr;
    tsx::CurrentHostModules().CallGuarded(
        [](void* context) { *static_cast<tsxWindow*>(context) = tsx::tsxGetMainViewHwnd(); }, &window);
    return window;
}
