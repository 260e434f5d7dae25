// The tool window's settings and layout table.
#pragma once

#include <span>

#include "ui/Layout.h"

extern const ui::FormSettings kForm1Settings;
std::span<const ui::LayoutRow> Form1Layout();
