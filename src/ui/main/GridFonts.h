#pragma once

// What the year grid's painters share; the pieces live in ui/common.
#include "ui/common/Colors.h"
#include "ui/common/Fonts.h"
#include "ui/common/Twips.h"
#include "ui/main/YearGrid.h"
