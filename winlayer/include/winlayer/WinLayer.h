#pragma once
// The whole window layer in one include.
#include "winlayer/AppModule.h"
#include "winlayer/ComObject.h"
#include "winlayer/Dialog.h"
#include "winlayer/DialogResize.h"
#include "winlayer/DoubleBuffer.h"
#include "winlayer/Handles.h"
#include "winlayer/MessageTable.h"
#include "winlayer/ToolTip.h"
#include "winlayer/Window.h"
