#pragma once
// The painting of every cell kind (the Win32 side of CellKinds.h's registration): a kind that
// draws its own way adds its header here.
#include "listctrl/cells/win/CellPainting.h"
#include "listctrl/cells/win/CheckBoxCellPaint.h"
#include "listctrl/cells/win/CustomCellPaint.h"
#include "listctrl/cells/win/DateTimeCellPaint.h"
#include "listctrl/cells/win/LinkCellPaint.h"
#include "listctrl/cells/win/ProgressCellPaint.h"
#include "listctrl/cells/win/TextCellPaint.h"
