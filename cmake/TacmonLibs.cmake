# System libraries the programs link. Libraries or functions that early
# systems lack (setupapi, data protection, folder queries) are bound at run
# time through win/SystemImport.h instead.
set(TACMON_SYSLIBS user32 gdi32 advapi32 shell32 comctl32 comdlg32 ole32 oleaut32 uuid
    version msimg32 ws2_32 crypt32 shlwapi winmm)
