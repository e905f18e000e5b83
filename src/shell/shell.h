#pragma once
// What the desktop offers the program entry: the core's install call and
// the program's title and database lock (shell/core.h), the main window
// Formmain (shell/mainform.h) and the progress box tsfm (shell/tsfm.h).
#include "shell/core.h"
#include "shell/mainform.h"
#include "shell/tsfm.h"
