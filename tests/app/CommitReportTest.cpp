// The message that names the files an OK left as they were.
#include "CommitReport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace tagstore;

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

TEST(CommitReport, EveryProblemHasWordsOfItsOwn)
{
    std::set<std::wstring> texts;
    for (auto problem : {TagWriteProblem::fileMissing, TagWriteProblem::timeUnreadable,
                         TagWriteProblem::streamUnreadable, TagWriteProblem::changedMeanwhile,
                         TagWriteProblem::writeFailed, TagWriteProblem::timeNotRestored,
                         TagWriteProblem::knownTagsUnreadable, TagWriteProblem::streamInUse,
                         TagWriteProblem::knownTagsReadOnly, TagWriteProblem::listLineWithZero}) {
        EXPECT_GT(std::wstring(pelloran::problemText(problem)).size(), 10u);
        EXPECT_TRUE(texts.insert(pelloran::problemText(problem)).second);
    }
    // The file that could not be read and the tags that could not be read read apart.
    EXPECT_EQ(
        std::wstring(pelloran::problemText(TagWriteProblem::streamUnreadable)).find(L"its tags"),
        0u);
    EXPECT_EQ(std::wstring(pelloran::problemText(TagWriteProblem::timeUnreadable)).find(L"tags"),
              std::wstring::npos);
}

// Each line ends with the system's own words for the reason it gave, where it gave one.
TEST(CommitReport, EachLineGivesTheSystemsReason)
{
    for (SystemError error : {errorDiskFull, errorSharingViolation, errorAccessDenied,
                              errorWriteProtect, errorLockViolation}) {
        const std::wstring reason = systemErrorText(error);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(reason.find(L"system error"), std::wstring::npos) << error;
        EXPECT_NE(reason.back(), L'\n');
        const std::wstring text =
            unwrittenFilesMessage({{L"C:\\a.txt", TagWriteProblem::writeFailed, error}});
        EXPECT_TRUE(text.ends_with(L"\nC:\\a.txt: could not be written; it keeps what it held (" +
                                   reason + L")"))
            << error;
    }
    EXPECT_TRUE(unwrittenFilesMessage({{L"C:\\a.txt", TagWriteProblem::changedMeanwhile}})
                    .ends_with(L"as they are"));
}

}  // namespace
