// The message when paths were given but none can be tagged: which paths it names, and when.
#include "NothingToTag.h"

#include "tests/tagstore/PosixFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NothingToTag : public TempDirFixture {
protected:
    // Names in the directory; a leading "@" stays in front of the whole path.
    std::vector<std::wstring> untaggable(const std::vector<std::string>& names)
    {
        std::vector<std::wstring> arguments{wide("pelloran")};
        for (const std::string& name : names)
            arguments.push_back(name.starts_with('@') ? L"@" + wide(name.substr(1)) : wide(name));
        platform.emplace(arguments, wide("pelloran"));
        TagStore store(*platform);
        store.load();
        return pelloran::untaggablePaths(store);
    }
};

TEST_F(NothingToTag, NamesWhatWasGivenWhenNothingCanBeTagged)
{
    makeFile("here.txt", "x");
    writeText("list.txt", at("gone1.txt") + "\r\n" + at("gone2.txt") + "\r\n");
    writeText("empty.txt", "");
    EXPECT_EQ(untaggable({"gone.txt"}), (std::vector<std::wstring>{wide("gone.txt")}));
    EXPECT_EQ(untaggable({"gone.txt", "here.txt"}), std::vector<std::wstring>{});
    EXPECT_EQ(untaggable({}), std::vector<std::wstring>{});  // no path: the dialog opens
    // A list file that is gone, one whose paths are all gone, and one that names none.
    EXPECT_EQ(
        untaggable({"@missing.lst"}),
        (std::vector<std::wstring>{wide("missing.lst") + L" (list file, could not be read)"}));
    EXPECT_EQ(untaggable({"@list.txt"}),
              (std::vector<std::wstring>{wide("gone1.txt"), wide("gone2.txt")}));
    EXPECT_EQ(untaggable({"@empty.txt"}),
              (std::vector<std::wstring>{wide("empty.txt") + L" (list file, names no path)"}));

    // A file whose stream cannot be read is named as well.
    platformFor({"here.txt"}).failReadStream.insert(wide("here.txt"));
    TagStore store(*platform);
    store.load();
    EXPECT_EQ(pelloran::untaggablePaths(store), (std::vector<std::wstring>{wide("here.txt")}));
}

TEST(NothingToTagMessage, NamesTwentyThenCountsTheRest)
{
    std::vector<std::wstring> paths;
    for (int i = 1; i <= 23; ++i)
        paths.push_back(L"C:\\p" + std::to_wstring(i));
    const std::wstring message = pelloran::nothingToTagMessage(paths);
    EXPECT_NE(message.find(L"\nC:\\p20\n\n... and 3 more."), std::wstring::npos) << message.size();
    EXPECT_EQ(message.find(L"C:\\p21"), std::wstring::npos);
    EXPECT_EQ(pelloran::nothingToTagMessage({L"C:\\a"}),
              L"There is nothing to tag: none of these could be found or read.\n\nC:\\a");
}

}  // namespace
