/*
 * Runs the tag store over real files in a fresh temporary directory and lets a test make chosen
 * calls fail. A test first makes files and attributes with the helpers, then loads a store over
 * some of them, changes tag states, commits, and reads the results back from disk. Loading
 * replaces the platform and the store together, so references from an earlier load no longer hold.
 * The directory and its content are removed after each test.
 */
#pragma once
// A temporary directory of real files with "user.Tags" attributes, and a platform whose executable
// lives in that directory, so that recent_tags.ini is the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

#include "tagstore/TagStore.h"

class TestPlatform : public tagstore::PosixTagPlatform {
public:
    TestPlatform(std::vector<std::wstring> arguments, std::wstring exe)
        : tagstore::PosixTagPlatform(std::move(arguments)), exe(std::move(exe))
    {
    }
    std::wstring executablePath() override { return exe; }
    tagstore::FileOutcome getLastWriteTime(const std::wstring& path,
                                           tagstore::FileTime& time) override
    {
        // Paths match by exact spelling, so a test inserts the same wide form the store is given,
        // for example wide("A"). On a match the real call is skipped and `time` keeps its old
        // content.
        if (failGetTime.count(path))
            return {tagstore::FileStatus::failed, tagstore::errorAccessDenied};
        return tagstore::PosixTagPlatform::getLastWriteTime(path, time);
    }
    tagstore::Outcome setLastWriteTime(const std::wstring& path, tagstore::FileTime time) override
    {
        if (failSetTime.count(path))
            return tagstore::Outcome(tagstore::errorAccessDenied);
        return tagstore::PosixTagPlatform::setLastWriteTime(path, time);
    }

    tagstore::FileOutcome readTagStream(const std::wstring& path, std::string& bytes) override
    {
        if (failReadStream.count(path))
            return {tagstore::FileStatus::failed, tagstore::errorSharingViolation};
        return tagstore::PosixTagPlatform::readTagStream(path, bytes);
    }
    tagstore::FileOutcome readFile(const std::wstring& path, std::string& bytes) override
    {
        if (failReadFile.count(path))
            return {tagstore::FileStatus::failed, tagstore::errorSharingViolation};
        return tagstore::PosixTagPlatform::readFile(path, bytes);
    }

    // Read at each executablePath() call, so a test can still point it elsewhere after
    // platformFor() and before it loads a store of its own.
    std::wstring exe;
    // The four sets start empty with each new platform. A failure meant for the load must go in
    // between platformFor() and load(); added after loaded(), it can only affect later calls.
    std::set<std::wstring> failReadStream;
    std::set<std::wstring> failReadFile;
    std::set<std::wstring> failGetTime;
    std::set<std::wstring> failSetTime;
};

class TempDirFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tagstore-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so `pattern` must be a writable buffer and
        // is copied to `dir` only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string at(const std::string& name) const { return (dir / name).string(); }
    std::wstring wide(const std::string& name) const { return tagstore::posixWidePath(at(name)); }

    // A file with the given content; with a tag stream when `tags` is given.
    void makeFile(const std::string& name, std::optional<std::string> tags = std::nullopt)
    {
        std::ofstream(at(name), std::ios::binary) << "content of " << name;
        if (tags) {
            // Empty `tags` still make an attribute, of length zero, which stream() tells apart
            // from none at all.
            ASSERT_EQ(::setxattr(at(name).c_str(), "user.Tags", tags->data(), tags->size(), 0), 0);
        }
    }
    std::optional<std::string> stream(const std::string& name) const
    {
        char buffer[4096];
        ssize_t n = ::getxattr(at(name).c_str(), "user.Tags", buffer, sizeof buffer);
        // A missing file, a missing attribute and a text longer than the buffer all end here.
        if (n < 0)
            return std::nullopt;
        return std::string(buffer, static_cast<std::size_t>(n));
    }
    std::string readText(const std::string& name) const
    {
        std::ifstream in(at(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeText(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    void setTime(const std::string& name, long long seconds, long nanoseconds) const
    {
        struct timespec times[2]{};
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = seconds;
        times[1].tv_nsec = nanoseconds;
        ASSERT_EQ(::utimensat(AT_FDCWD, at(name).c_str(), times, 0), 0);
    }
    struct timespec time(const std::string& name) const
    {
        struct stat info {};
        ::stat(at(name).c_str(), &info);
        return info.st_mtim;
    }

    // A platform whose arguments are the program and then the given names inside the directory.
    TestPlatform& platformFor(const std::vector<std::string>& names)
    {
        std::vector<std::wstring> arguments{wide("pelloran")};
        for (const std::string& name : names)
            arguments.push_back(wide(name));
        platform.emplace(arguments, wide("pelloran"));
        return *platform;
    }
    tagstore::TagStore& loaded(const std::vector<std::string>& names)
    {
        // The old store goes first, since platformFor() destroys the platform it was built on.
        store.reset();
        store.emplace(platformFor(names));
        store->load();
        return *store;
    }
    int state(const char* name) const
    {
        tagstore::Tag* tag = store->catalogue.find(name);
        // 99 tells an unknown name from a known one with state 0.
        return tag ? tag->state : 99;
    }

    std::filesystem::path dir;
    std::optional<TestPlatform> platform;
    std::optional<tagstore::TagStore> store;
};
