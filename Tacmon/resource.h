// Resource numbers of the main program.
#pragma once

// Application icon; also the number of the frame's menu and title string.
#define IDR_MAINFRAME 128
