#include "CommitReport.h"

using namespace tagstore;

namespace pelloran {

const wchar_t* problemText(TagWriteProblem problem)
{
    switch (problem) {
        case TagWriteProblem::none:
            break;
        case TagWriteProblem::fileMissing:
            return L"no longer exists";
        case TagWriteProblem::timeUnreadable:
            return L"could not be read, so it was left out";
        case TagWriteProblem::streamUnreadable:
            return L"its tags could not be read, so they were left as they were";
        case TagWriteProblem::changedMeanwhile:
            return L"its tags were changed by another program meanwhile, so they were left as they "
                   L"are";
        case TagWriteProblem::writeFailed:
            return L"could not be written; it keeps what it held";
        case TagWriteProblem::timeNotRestored:
            return L"was written, but its last-write time could not be set back";
        case TagWriteProblem::knownTagsUnreadable:
            return L"could not be read, so it was not rewritten";
        case TagWriteProblem::streamInUse:
            return L"its tags were being written by another writer for too long, so they were left "
                   L"as they are";
        case TagWriteProblem::knownTagsReadOnly:
            return L"is read-only, so it was not rewritten";
        case TagWriteProblem::listLineWithZero:
            return L"a line of this list holds a zero byte, so it names no file and was skipped";
    }
    return L"";
}

std::wstring unwrittenFilesMessage(const std::vector<UnwrittenFile>& unwritten)
{
    if (unwritten.empty())
        return {};
    std::wstring text = L"Not every file could be updated:\n";
    for (std::size_t i = 0; i < unwritten.size() && i < reportedFileLines; ++i) {
        text += L'\n';
        text += unwritten[i].path;
        text += L": ";
        text += problemText(unwritten[i].problem);
        if (unwritten[i].error != 0)
            text += L" (" + systemErrorText(unwritten[i].error) + L")";
    }
    if (unwritten.size() > reportedFileLines)
        text += L"\n\n... and " + std::to_wstring(unwritten.size() - reportedFileLines) + L" more.";
    return text;
}

}  // namespace pelloran
