#pragma once

#include "platform/Platform.h"

// The program's resources: string 1 the window title, string 2 the window
// class, icon group 101, accelerator table 2 (Ctrl+Q and Ctrl+A) and the
// hi-res flag.
constexpr UINT kTitleString = 1;
constexpr UINT kClassString = 2;
constexpr int kIconId = 101;
constexpr int kAcceleratorTable = 2;
constexpr WORD kCommandCtrlQ = 40000;
constexpr WORD kCommandCtrlA = 40002;

extern const ProgramResources g_programResources;
