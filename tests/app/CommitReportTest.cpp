// The message that names the files an OK left as they were.
#include "CommitReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pelloran::unwrittenFilesMessage;

// Names run from f1 upwards, so a test can tell from the name alone how far the message got.
std::vector<UnwrittenFile> filesNamed(int count)
{
    std::vector<UnwrittenFile> files;
    for (int i = 1; i <= count; ++i)
        files.push_back({L"f" + std::to_wstring(i), TagWriteProblem::writeFailed});
    return files;
}

TEST(CommitReport, NothingToSayWhenAllWentWell) { EXPECT_EQ(unwrittenFilesMessage({}), L""); }

// A blank line separates the heading from the first file, and there is no line break after the
// last one.
TEST(CommitReport, EachFileOnItsOwnLineWithItsReason)
{
    EXPECT_EQ(unwrittenFilesMessage({{L"C:\\a.txt", TagWriteProblem::changedMeanwhile},
                                     {L"C:\\gone.txt", TagWriteProblem::fileMissing}}),
              L"Not every file could be updated:\n"
              L"\nC:\\a.txt: its tags were changed by another program meanwhile, so they were "
              L"left as they are"
              L"\nC:\\gone.txt: no longer exists");
}

// Exactly 20 files get no closing count. From 21 on, the last line gives the total less 20, so
// 5000 files leave 4980.
TEST(CommitReport, TwentyFilesAreNamedAndTheRestCounted)
{
    struct Case {
        int files;
        const wchar_t* lastLine;
    };
    for (Case c : {Case{20, L"f20: could not be written; it keeps what it held"},
                   Case{21, L"... and 1 more."}, Case{5000, L"... and 4980 more."}}) {
        const std::wstring text = unwrittenFilesMessage(filesNamed(c.files));
        EXPECT_TRUE(text.ends_with(c.lastLine)) << c.files;
        // The line break before and the colon after make the search match the whole name, so f2 or
        // f200 cannot pass for f20.
        EXPECT_NE(text.find(L"\nf20: "), std::wstring::npos);
        EXPECT_EQ(text.find(L"\nf21: "), std::wstring::npos);
    }
}

// The values are listed by hand, so a new problem is covered only once it is added here. More than
// ten characters rules out an empty or token text.
TEST(CommitReport, EveryProblemHasWords)
{
    for (auto problem : {TagWriteProblem::fileMissing, TagWriteProblem::timeUnreadable,
                         TagWriteProblem::streamUnreadable, TagWriteProblem::changedMeanwhile,
                         TagWriteProblem::writeFailed, TagWriteProblem::timeNotRestored,
                         TagWriteProblem::knownTagsUnreadable})
        EXPECT_GT(std::wstring(pelloran::problemText(problem)).size(), 10u);
}

}  // namespace
