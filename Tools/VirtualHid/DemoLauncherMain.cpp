// VelorixEditorDemo.exe: starts the editor with a virtual unit attached, to
// try it without the hardware (the Windows counterpart of the Debian
// package's velorix-editor-demo). The editor it starts is the copy in the
// folder "virtual-unit" beside this program, where the virtual unit's
// stand-in hidapi.dll takes the real one's place; the editor beside this
// program never loads it. The unit's contents persist in the folder named by
// VELORIX_VIRTUAL_UNIT, by default "Velorix\Virtual Unit" in the user's
// local application-data folder, made with factory contents on first use.

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shlobj.h>

#include <string>

namespace
{
std::wstring folderOfThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()))) >= path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring defaultUnitFolder()
{
    PWSTR localData = nullptr;
    std::wstring folder;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &localData) == S_OK)
        folder = std::wstring(localData) + L"\\Velorix\\Virtual Unit";
    CoTaskMemFree(localData);
    return folder;
}

void showError(const std::wstring& text)
{
    MessageBoxW(nullptr, text.c_str(), L"Velorix Editor (demo)", MB_OK | MB_ICONERROR);
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    if (GetEnvironmentVariableW(L"VELORIX_VIRTUAL_UNIT", nullptr, 0) == 0)
    {
        const std::wstring folder = defaultUnitFolder();
        if (folder.empty())
        {
            showError(L"Cannot find the application-data folder for the virtual unit.");
            return 1;
        }
        SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
        SetEnvironmentVariableW(L"VELORIX_VIRTUAL_UNIT", folder.c_str());
    }
    const std::wstring here = folderOfThisProgram();
    const std::wstring editor = here + L"\\virtual-unit\\VelorixEditor.exe";
    std::wstring commandLine = L"\"" + editor + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(editor.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        (here + L"\\virtual-unit").c_str(), &startup, &process))
    {
        showError(L"Cannot start " + editor);
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
