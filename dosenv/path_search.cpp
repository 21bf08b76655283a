#include "dosenv/path_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "dosenv/words.h"

namespace dosenv {
namespace {

bool IsProgram(const std::string& file)
{
    struct stat status {};
    return stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(file.c_str(), X_OK) == 0;
}

std::string FindIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return {};
    }
    std::string found;
    while (const dirent* entry = readdir(directory)) {
        std::string candidate = folder + "/" + entry->d_name;
        if (EqualsIgnoringCase(entry->d_name, name) && IsProgram(candidate)) {
            found = candidate;
            break;
        }
    }
    closedir(directory);
    return found;
}

std::string FindExactly(const std::string& folder, const std::string& name)
{
    std::string exact = folder + "/" + name;
    return IsProgram(exact) ? exact : std::string();
}

// The folders of `path` in order, "" standing for the current one.
std::vector<std::string> Folders(const std::string& path)
{
    std::vector<std::string> folders;
    size_t start = 0;
    for (;;) {
        size_t end = path.find(':', start);
        std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        folders.push_back(folder.empty() ? "." : folder);
        if (end == std::string::npos) {
            return folders;
        }
        start = end + 1;
    }
}

}  // namespace

// The name as written is looked for in every folder first, as a shell does,
// with one look each; only a name found nowhere is looked for in any case,
// which reads each folder through.
std::string FindOnPath(const std::string& name, const std::string& path)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        return {};
    }
    const std::vector<std::string> folders = Folders(path);
    for (auto find : {FindExactly, FindIgnoringCase}) {
        for (const std::string& folder : folders) {
            if (std::string found = find(folder, name); !found.empty()) {
                return found;
            }
        }
    }
    return {};
}

}  // namespace dosenv
