// The stand-in viewer of the help launcher test on Windows, where a script
// cannot be started as a program: writes its argument count, each argument,
// its working directory and 0 for the parent (Windows keeps no parent that
// a detached program leaves), one a line, into "record" beside itself, then
// moves the record into place so a reader never sees half of it.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char* argv[])
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return 1;
    const std::filesystem::path out = std::filesystem::path(self).parent_path() / L"record";
    std::filesystem::path part = out;
    part += L".part";
    {
        std::ofstream record(part, std::ios::binary);
        record << argc - 1 << '\n';
        for (int i = 1; i < argc; ++i) record << argv[i] << '\n';
        const std::u8string cwd = std::filesystem::current_path().generic_u8string();
        record << std::string(cwd.begin(), cwd.end()) << '\n' << 0 << '\n';
        if (!record) return 1;
    }
    std::error_code error;
    std::filesystem::rename(part, out, error);
    return error ? 1 : 0;
}
