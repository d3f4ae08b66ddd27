// Base of the application object. Holds what the windowing side fills in; it needs no window
// system itself, so the application object can be used by headless code and tests.
#pragma once
class wxWindow;

class CWinAppEx {
public:
    wxWindow* m_pMainWnd;         // the main window once it exists
    const char* m_pszAppName;     // "Talvex"
    const char* m_pszRegistryKey; // profile name
    unsigned m_dwRestartManagerSupportFlags;
    const char* m_appUserModelId;
};
