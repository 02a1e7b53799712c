/*
 * Builds the message for a run that ends up with an empty file set. The command line is walked
 * again: an argument starting with '@' whose path is missing is replaced by the paths inside that
 * list file, and the others are named as given. The resulting lines are then joined into one text
 * of limited length.
 */
#include "NothingToTag.h"

#include "CommitReport.h"

namespace pelloran {

namespace {

// A "@FILE" argument that names no existing path stands for a list file, as the load reads it.
bool listFileArgument(TagPlatform& platform, const std::wstring& argument)
{
    FileTime ignored{};
    // Only a missing status makes a list file; an existing "@notes" is named as a plain path.
    return argument.starts_with(L'@') &&
           platform.getLastWriteTime(argument, ignored) == FileStatus::missing;
}

void addArgument(TagPlatform& platform, const std::wstring& argument,
                 std::vector<std::wstring>& paths)
{
    if (!listFileArgument(platform, argument)) {
        paths.push_back(argument);
        return;
    }
    const std::wstring listFile = argument.substr(1);
    std::string bytes;
    if (platform.readFile(listFile, bytes) != FileStatus::ok) {
        paths.push_back(listFile + L" (list file, could not be read)");
        return;
    }
    std::vector<std::wstring> named = listFilePaths(bytes, platform);
    // A list without paths still leaves a line, so the result isn't empty and the argument is
    // accounted for.
    if (named.empty())
        paths.push_back(listFile + L" (list file, names no path)");
    for (std::wstring& path : named)
        paths.push_back(std::move(path));
}

}  // namespace

std::vector<std::wstring> untaggablePaths(const TagStore& store)
{
    if (!store.files.empty())
        return {};
    const std::vector<std::wstring> arguments = store.platform.commandLineArguments();
    std::vector<std::wstring> paths;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        addArgument(store.platform, arguments[i], paths);
    return paths;
}

std::wstring nothingToTagMessage(const std::vector<std::wstring>& paths)
{
    std::wstring text = L"There is nothing to tag: none of these could be found or read.\n";
    for (std::size_t i = 0; i < paths.size() && i < reportedFileLines; ++i)
        text += L"\n" + paths[i];
    // With two paths more than the limit, the text ends in "... and 2 more."
    if (paths.size() > reportedFileLines)
        text += L"\n\n... and " + std::to_wstring(paths.size() - reportedFileLines) + L" more.";
    return text;
}

}  // namespace pelloran
