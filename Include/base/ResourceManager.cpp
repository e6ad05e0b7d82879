/*
 * Keeps a loaded library beside the resource source that was current when it was loaded; Select
 * and LoadString switch between the two, and Unload puts the remembered source back before freeing
 * the module.
 */
#include "Include/base/ResourceManager.h"

#include "Include/win/ResourceSource.h"

ResourceManager::ResourceManager() {}

ResourceManager::~ResourceManager() {}

bool ResourceManager::Load(const std::string& path) {
    // A second Load replaces the first module instead of leaking it.
    if (m_module) Unload();
    // Taken before loading, so Select(0) and Unload return to the source that was current at this
    // Load.
    m_previous = GetResourceHandle();
    m_module.Reset(LoadLibraryA(path.c_str()));
    return m_module.IsValid();
}

bool ResourceManager::Select(int which) {
    if (which == 0) {
        SetResourceHandle(m_previous);
        return true;
    }
    if (which == 1 && m_module) {
        SetResourceHandle(m_module);
        return true;
    }
    return false;
}

std::string ResourceManager::LoadString(UINT number) {
    if (m_module) SetResourceHandle(m_module);
    std::string text = LoadResString(number);
    if (m_module && GetResourceHandle() == m_module) SetResourceHandle(m_previous);
    return text;
}

void ResourceManager::Unload() {
    if (!m_module) return;
    if (GetResourceHandle() == m_module) SetResourceHandle(m_previous);
    m_module.Reset();
}
