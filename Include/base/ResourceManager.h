// Loads a language resource module for one task and switches the current
// resource source to it and back.
#pragma once

#include <windows.h>
#include <string>

#include "Include/win/Handles.h"

class ResourceManager {
public:
    ResourceManager();
    virtual ~ResourceManager();  // releases the module; the source is left alone

    // Remembers the current source and loads the library `path`.
    bool Load(const std::string& path);
    // 0: the remembered source becomes current; 1: the loaded module does.
    bool Select(int which);
    // String `number`, looked up in the module when one is loaded, else in
    // the current source. Leaves the remembered source current afterwards.
    std::string LoadString(UINT number);
    // Restores the remembered source if the module is current, then frees it.
    void Unload();

    HINSTANCE Module() const { return m_module.Get(); }
    HINSTANCE Previous() const { return m_previous; }

private:
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    win::AutoModule m_module;
    HINSTANCE m_previous = nullptr;
};
