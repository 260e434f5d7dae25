// The help window's layout table.
#pragma once

#include <span>

#include "ui/Layout.h"

std::span<const ui::LayoutRow> Form2Layout();
