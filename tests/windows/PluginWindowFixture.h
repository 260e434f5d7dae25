// A plugin started as the host starts it, bound to the replacement host in
// this process, with a window standing in for the host's main view.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "bridge/tSXPluginHelper.h"
#include "host/exports/HostControl.h"
#include "tests/windows/WindowTestSupport.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

class PluginWindowFixture : public testing::Test {
protected:
    void SetUp() override {
        windowtest::StartPlugin();
        vornhostReset();
        vornhostSetMainWindow(MainView());
    }

    void TearDown() override {
        vornhostFaultIn(nullptr);
        if (PluginHost) windowtest::StopPlugin();
        // Unload leaves the references as they were; a fresh start has none.
        ToolWindow = nullptr;
        HelpWindow = nullptr;
        windowtest::PumpFor(0);
    }

    // Made once: Wine without a window manager takes seconds to take a
    // top-level window off the screen.
    static HWND MainView() {
        static const HWND view = CreateWindowExA(0, "STATIC", "main view", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        return view;
    }

    static HWND Named(HWND form, const char* name);
    // A press and release at the control's centre, as posted input arrives.
    static void Click(HWND control);
    static std::string Text(HWND control);
    static bool Shown(HWND control) { return IsWindowVisible(control) != FALSE; }
};
