# System libraries the programs link; all exist on Windows XP.
set(TACMON_SYSLIBS user32 gdi32 advapi32 shell32 comctl32 comdlg32 ole32 oleaut32 uuid
    setupapi version msimg32 ws2_32 crypt32 shlwapi winmm)
