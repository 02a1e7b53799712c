// The plugin as the file manager uses it: loaded with LoadLibrary, its functions found by name,
// asked about real files with and without streams, from several threads at once, with buffers of
// every size. Streams and times are checked through plain Win32 calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Driver.h"
#include "tests/support/FixtureFiles.h"
#include "LoadedPlugin.h"

namespace {

using namespace content;
using fixture::lastWriteTicks;
using fixture::readStream;

// Loaded once, and told the host's defaults once, as the file manager does after loading it.
const LoadedPlugin& plugin()
{
    // The lambda runs once, on the first call, and C++ makes other threads that call meanwhile
    // wait for it. The null check lets a plugin that failed to load get as far as the interface
    // test, which reports it.
    static const LoadedPlugin loaded = [] {
        LoadedPlugin p = loadPlugin(driver::windowsPath(PELLORAN_PLUGIN));
        if (p.setDefaultParams) {
            ContentDefaultParamStruct params{};
            params.size = sizeof params;
            params.PluginInterfaceVersionLow = 12;
            params.PluginInterfaceVersionHi = 2;
            std::strcpy(params.DefaultIniName, "C:\\tc\\contplug.ini");
            p.setDefaultParams(&params);
        }
        return p;
    }();
    return loaded;
}

// The values are the field indexes the plugin enumerates, so they must follow the order of the
// table in the enumeration test.
constexpr int TAGS = 0;
constexpr int TAG_COUNT = 1;
constexpr int TAG_NAMES = 2;

// One field as the host reads it: the result code and the text or number it was given.
struct Answer {
    int result = 0;
    std::wstring text;
    std::int32_t number = 0;
};

// Text and number are filled only for their own result code. After an error or an empty field they
// stay "" and 0, so a caller that compares only the text still notices a failed read where it
// expects some.
Answer ask(const std::wstring& path, int field)
{
    Answer answer;
    wchar_t buffer[1024];
    // The interface takes a mutable pointer to the name, so the call gets a copy and the caller's
    // path stays const. The other helpers do the same.
    std::wstring name = path;
    answer.result = plugin().getValueW(name.data(), field, 0, buffer, sizeof buffer, 0);
    if (answer.result == ft_stringw)
        answer.text = buffer;
    // The buffer is declared as wchar_t, so the number is copied out bytewise instead of being
    // read through a cast pointer.
    if (answer.result == ft_numeric_32)
        std::memcpy(&answer.number, buffer, sizeof answer.number);
    return answer;
}

// The operation is the position of the operator in the plugin's list "has !has": 0 is has, 1 is
// !has. Search always goes to the Tags field.
int search(const std::wstring& path, int operation, const std::wstring& query)
{
    // Each wide character is simply narrowed, so the ANSI twin is right for ASCII queries only.
    // Both strings are locals that outlive the call, as the struct holds bare pointers to them.
    std::string ansi(query.begin(), query.end());
    StringSearchValue value{ansi.c_str(), query.c_str(), FALSE};
    std::wstring name = path;
    return plugin().findValueW(name.data(), TAGS, 0, operation, ft_stringw, 0, &value);
}

// The field can be chosen so that a test can try to write a field that is not editable. data() of
// a wstring is not null even when it is empty, so the null value has to be tested by a direct
// call.
int setTags(const std::wstring& path, const std::wstring& typed, int field = TAGS)
{
    std::wstring name = path;
    std::wstring text = typed;
    return plugin().setValueW(name.data(), field, 0, ft_stringw, text.data(), 3);
}

// A stream opened by another program that shares it with nobody.
class ExclusiveStream {
public:
    // Share mode 0 works both ways: while this handle is open no one else can open the stream for
    // reading or writing, and the open itself fails if another such handle exists. It therefore
    // serves as a lock and as a probe for leaked handles. OPEN_EXISTING keeps it from creating a
    // missing stream.
    explicit ExclusiveStream(const std::wstring& file)
        : handle(CreateFileW(fixture::streamPath(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                             nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~ExclusiveStream()
    {
        if (opened())
            CloseHandle(handle);
    }
    // A copy would close the same handle a second time.
    ExclusiveStream(const ExclusiveStream&) = delete;
    ExclusiveStream& operator=(const ExclusiveStream&) = delete;
    bool opened() const { return handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};

// The last digits are not zeros on purpose of the comparison: a time saved and restored in a
// coarser unit would come back different and fail the equality checks.
constexpr std::uint64_t baseTicks = 133000000001234567;

TEST(PluginInterface, EveryFunctionIsExportedUnderItsPlainName)
{
    // Stops here when loading failed, so that a missing library is not reported as a missing
    // export.
    ASSERT_NE(plugin().module, nullptr);
    EXPECT_TRUE(plugin().complete());
}

struct FieldCase {
    const char* name;
    int type;
    int flags;
};

TEST(PluginInterface, EnumeratesItsFieldsTheirFlagsAndOperators)
{
    const FieldCase expected[] = {
        {"Tags", ft_stringw, contflags_edit | contflags_fieldsearch},
        {"Tag count", ft_numeric_32, 0},
        {"Tag names", ft_stringw, 0},
    };
    // The index advances with the rows, so the table's order is checked as well as its contents.
    // After the loop it is 3, the first index with no field.
    int index = 0;
    for (const FieldCase& c : expected) {
        SCOPED_TRACE(c.name);
        char name[64], units[64];
        // The prefill makes the empty units string something the plugin has to write, not
        // something left over.
        std::memset(units, 'x', sizeof units);
        EXPECT_EQ(plugin().getSupportedField(index, name, units, sizeof name), c.type);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(units, "");
        EXPECT_EQ(plugin().getSupportedFieldFlags(index), c.flags);
        ++index;
    }
    char name[64];
    EXPECT_EQ(plugin().getSupportedField(index, name, name, sizeof name), ft_nomorefields);
    // Index -1 asks for the flags of all fields together. Tags is the only field with flags, so
    // the answer equals its own.
    EXPECT_EQ(plugin().getSupportedFieldFlags(-1), contflags_edit | contflags_fieldsearch);

    char operators[32];
    // The result is the number of operators, here 2, and findValueW later takes an index into this
    // list.
    EXPECT_EQ(plugin().getSupportedOperators(TAGS, operators, sizeof operators), 2);
    EXPECT_STREQ(operators, "has !has");
    EXPECT_EQ(plugin().getSupportedOperators(TAG_NAMES, operators, sizeof operators), 0);
    EXPECT_EQ(plugin().getSupportedOperators(TAGS, operators, 8), 0);  // "has !has" needs 9

    // A short name buffer gets as much of the name as fits with its zero, and nothing beyond.
    char shortName[8];
    std::memset(shortName, '#', sizeof shortName);
    // The name gets bytes 0 to 3, "Tag" and its zero, and the units start at byte 4, where the
    // empty string puts one zero. Byte 5 is thus the first that neither should touch; a name
    // running on as "Tag count" would have written it.
    plugin().getSupportedField(TAG_COUNT, shortName, shortName + 4, 4);
    EXPECT_STREQ(shortName, "Tag");
    EXPECT_EQ(shortName[5], '#');
}

// Files with and without streams, as a panel shows them.
class PluginFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every file gets its own time: streams[i] has baseTicks + i, the file without a stream
        // baseTicks + 8 and the folder baseTicks + 9. Tests use these offsets directly, for
        // example + 1 for plain.txt and + 2 for values.txt, so reordering the streams changes what
        // they must expect.
        std::uint64_t ticks = baseTicks;
        for (const auto& [name, text] : streams)
            paths.push_back(dir.addFile(name, text, ticks++));
        plainFile = dir / L"none.txt";
        fixture::writeBytes(plainFile, "no stream");
        // The time is set after the contents, because writing the file would change it again.
        fixture::setLastWriteTicks(plainFile, ticks);
        folder = dir.addFolder(L"folder", "folder:yes", ticks + 1);
    }
    // The fixture removes the streams of the files it made; this one may have gained one.
    void TearDown() override { DeleteFileW(fixture::streamPath(plainFile).c_str()); }

    // Only joins the names and checks nothing, so tests also use it for files that do not exist.
    std::wstring path(const wchar_t* name) const { return dir / name; }

    // Destroyed with the fixture object, after TearDown has run, so the extra stream is deleted
    // while its file still exists.
    fixture::TempDir dir;
    // Raw stream bytes, not wide text, so that invalid UTF-8 and line ends reach the plugin
    // exactly as written.
    std::vector<std::pair<std::wstring, std::string>> streams = {
        {L"empty.txt", ""},
        {L"plain.txt", "urgent later"},
        {L"values.txt", "project:apollo due=friday"},
        {L"notutf8.txt", "note:caf\xE9 ok"},
        {L"utf8.txt", "caf\xC3\xA9 \xF0\x9F\x98\x80 x"},
        {L"lines.txt", "a b\r\nc d e"},
        {L"junk.txt", "--- ..."},
        {L"urgently.txt", "urgently"},
    };
    // Holds the files made from streams, in the same order; plainFile and folder are kept apart
    // and must be added where a test wants everything.
    std::vector<std::wstring> paths;
    std::wstring plainFile;
    std::wstring folder;
};

// A text field's answer: the text given, or ft_fieldempty when none is.
void expectText(const Answer& answer, const wchar_t* text)
{
    if (text) {
        EXPECT_EQ(answer.result, ft_stringw);
        EXPECT_EQ(answer.text, text);
    } else {
        EXPECT_EQ(answer.result, ft_fieldempty);
    }
}

struct ValueCase {
    const wchar_t* file;
    const wchar_t* tags;  // nullptr: ft_fieldempty
    // The count is a number for every file, 0 when there are no names, while the two text fields
    // are then empty.
    int count;
    const wchar_t* names;  // nullptr: ft_fieldempty
};

TEST_F(PluginFiles, EveryFieldOfEveryKindOfFile)
{
    // The text of junk.txt is not shown although its stream has bytes, since it contains no name.
    // In notutf8.txt the invalid byte becomes U+FFFD and ends the name "caf"-style value, so two
    // names remain: note and ok.
    const ValueCase cases[] = {
        {L"none.txt", nullptr, 0, nullptr},
        {L"empty.txt", nullptr, 0, nullptr},
        {L"junk.txt", nullptr, 0, nullptr},
        {L"plain.txt", L"urgent later", 2, L" urgent later "},
        {L"values.txt", L"project:apollo due=friday", 2, L" project due "},
        {L"notutf8.txt", L"note:caf\uFFFD ok", 2, L" note ok "},
        {L"utf8.txt", L"caf\u00E9 \U0001F600 x", 2, L" caf x "},
        {L"lines.txt", L"a b", 2, L" a b "},  // the first line only, without its CR
        {L"folder", L"folder:yes", 1, L" folder "},
        {L"folder\\", L"folder:yes", 1, L" folder "},  // as some tools name folders
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.file, c.file + wcslen(c.file)));
        expectText(ask(path(c.file), TAGS), c.tags);
        const Answer count = ask(path(c.file), TAG_COUNT);
        EXPECT_EQ(count.result, ft_numeric_32);
        EXPECT_EQ(count.number, c.count);
        expectText(ask(path(c.file), TAG_NAMES), c.names);
    }
    // Index 3 is one past the last field. Here -1 is refused as well, unlike in the flags query,
    // where it stands for all fields.
    EXPECT_EQ(ask(path(L"plain.txt"), 3).result, ft_nosuchfield);
    EXPECT_EQ(ask(path(L"plain.txt"), -1).result, ft_nosuchfield);
}

TEST_F(PluginFiles, AMissingFileOrAnUnreadableStreamIsAFileError)
{
    for (int field : {TAGS, TAG_COUNT, TAG_NAMES})
        EXPECT_EQ(ask(path(L"gone.txt"), field).result, ft_fileerror);
    EXPECT_EQ(search(path(L"gone.txt"), 0, L"urgent"), ft_fileerror);

    // Held until the end of the test, so every call below meets the locked stream. The file itself
    // exists, which separates this case from the missing file above.
    ExclusiveStream locked(path(L"plain.txt"));
    ASSERT_TRUE(locked.opened());
    for (int field : {TAGS, TAG_COUNT, TAG_NAMES})
        EXPECT_EQ(ask(path(L"plain.txt"), field).result, ft_fileerror);
    // Asked with !has, because treating an unreadable stream as one without tags would wrongly
    // report the file as found.
    EXPECT_EQ(search(path(L"plain.txt"), 1, L"urgent"), ft_fileerror);
}

struct SearchCase {
    const wchar_t* file;
    const wchar_t* query;
    bool has;
};

TEST_F(PluginFiles, HasAndNotHasFindExactTagNames)
{
    const SearchCase cases[] = {
        {L"plain.txt", L"urgent", true},          {L"urgently.txt", L"urgent", false},
        {L"plain.txt", L"later urgent", true},    {L"values.txt", L"project", true},
        {L"values.txt", L"project:apollo", true}, {L"values.txt", L"due:monday", false},
        {L"none.txt", L"urgent", false},          {L"folder", L"folder", true},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.file, c.file + wcslen(c.file)) << " "
                                        << std::string(c.query, c.query + wcslen(c.query)));
        // Each query runs under both operators and the answers must be opposite. A file without a
        // stream counts as having no tags, so none.txt is found by !has.
        EXPECT_EQ(search(path(c.file), 0, c.query), c.has ? ft_found : ft_notfound);
        EXPECT_EQ(search(path(c.file), 1, c.query), c.has ? ft_notfound : ft_found);
    }
    // A host that passes only the ANSI text.
    StringSearchValue ansiOnly{"urgent", nullptr, FALSE};
    std::wstring plain = path(L"plain.txt");
    EXPECT_EQ(plugin().findValueW(plain.data(), TAGS, 0, 0, ft_stringw, 0, &ansiOnly), ft_found);
    // Operation 2 is one past the two operators the plugin lists.
    EXPECT_EQ(search(plain, 2, L"urgent"), ft_nosuchfield);
    StringSearchValue value{"urgent", L"urgent", FALSE};
    EXPECT_EQ(plugin().findValueW(plain.data(), TAG_NAMES, 0, 0, ft_stringw, 0, &value),
              ft_nosuchfield);
}

// Reading and searching every field of every file changes no byte and no time, creates no
// stream, and keeps no stream open once a call has returned.
TEST_F(PluginFiles, ReadingAndSearchingChangeNothingAndHoldNothingOpen)
{
    std::vector<std::wstring> all = paths;
    all.push_back(plainFile);
    all.push_back(folder);
    std::vector<std::uint64_t> times;
    // The optional tells a missing stream from an empty one, so a stream created by a mere read
    // would show up as a difference.
    std::vector<std::optional<std::string>> bytes;
    for (const std::wstring& file : all) {
        times.push_back(lastWriteTicks(file));
        bytes.push_back(readStream(file));
    }
    // All calls on all files finish before anything is compared, so a change made to one file
    // while another is handled is noticed too.
    for (const std::wstring& file : all) {
        for (int field : {TAGS, TAG_COUNT, TAG_NAMES})
            ask(file, field);
        search(file, 0, L"urgent");
        search(file, 1, L"urgent");
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(lastWriteTicks(all[i]), times[i]);
        EXPECT_EQ(readStream(all[i]), bytes[i]);
        // Only a file with a stream can be probed, as the exclusive open needs an existing one. It
        // succeeds only if the plugin has closed its handles.
        if (bytes[i]) {
            EXPECT_TRUE(ExclusiveStream(all[i]).opened());
        }
    }
    EXPECT_FALSE(readStream(plainFile).has_value());
}

struct SetCase {
    const wchar_t* typed;
    std::string stored;
};

TEST_F(PluginFiles, SettingTagsReplacesTheTextAndKeepsTheTimeToTheTick)
{
    const SetCase cases[] = {
        {L"new text", "new text"},
        {L"", ""},
        {L"a\r\nb\nc\rd", "a b c d"},  // one line, as the tag store reads only the first
        // Written as the editor's OK writes the same text: what is not a name separates names.
        {L"Z\u00FCrich to-do", "Z rich to do"},
        {L"caf\u00E9 \U0001F600 v:\u00E9", "caf v:\xC3\xA9"},  // values keep any character
        {L"x\xD800y", "x y"},  // an unpaired surrogate becomes U+FFFD, which separates
        {L"a:1 b a:2 b", "a:2 b"},
    };
    const std::wstring recentTags = besideExecutable(L"recent_tags.ini");
    const bool recentTagsExisted =
        GetFileAttributesW(recentTags.c_str()) != INVALID_FILE_ATTRIBUTES;
    const std::wstring file = path(L"values.txt");
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(setTags(file, c.typed), ft_setsuccess);
        EXPECT_EQ(readStream(file), c.stored);
        EXPECT_EQ(lastWriteTicks(file), baseTicks + 2);
    }
    EXPECT_EQ(setTags(file, L"urgent   review"), ft_setsuccess);
    EXPECT_EQ(ask(file, TAGS).text, L"urgent review");
    EXPECT_EQ(search(file, 0, L"review"), ft_found);

    // A file without a stream gets one; a folder keeps its time as well.
    EXPECT_EQ(setTags(plainFile, L"first"), ft_setsuccess);
    EXPECT_EQ(readStream(plainFile), "first");
    EXPECT_EQ(lastWriteTicks(plainFile), baseTicks + streams.size());
    EXPECT_EQ(setTags(folder, L"folder:no"), ft_setsuccess);
    EXPECT_EQ(readStream(folder), "folder:no");
    EXPECT_EQ(lastWriteTicks(folder), baseTicks + streams.size() + 1);

    // The editor's known tags are the editor's: the plugin never writes them.
    EXPECT_EQ(GetFileAttributesW(recentTags.c_str()) != INVALID_FILE_ATTRIBUTES, recentTagsExisted);
}

TEST_F(PluginFiles, SettingRefusesWhatItCannotDoAndCreatesNoFile)
{
    const std::wstring gone = path(L"gone.txt");
    EXPECT_EQ(setTags(gone, L"x"), ft_fileerror);
    // Opening a stream for creation on a missing file would create the file too, so the refusal
    // must leave neither behind.
    EXPECT_EQ(GetFileAttributesW(gone.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(readStream(gone).has_value());

    const std::wstring file = path(L"plain.txt");
    EXPECT_EQ(setTags(file, L"x", TAG_COUNT), ft_nosuchfield);
    std::wstring name = file;
    std::int32_t number = 3;
    // A value of the wrong type and a null value are each refused even though the field itself is
    // editable.
    EXPECT_EQ(plugin().setValueW(name.data(), TAGS, 0, ft_numeric_32, &number, 3), ft_nosuchfield);
    EXPECT_EQ(plugin().setValueW(name.data(), TAGS, 0, ft_stringw, nullptr, 3), ft_nosuchfield);
    EXPECT_EQ(plugin().setValueW(nullptr, -1, 0, 0, nullptr, 0), ft_setsuccess);  // end of batch
    {
        // The block releases the lock before the stream is read back below; otherwise the check
        // would be shut out by the test's own handle.
        ExclusiveStream locked(file);  // another program holds the stream
        ASSERT_TRUE(locked.opened());
        EXPECT_EQ(setTags(file, L"x"), ft_fileerror);
    }
    EXPECT_EQ(readStream(file), "urgent later");
    EXPECT_EQ(lastWriteTicks(file), baseTicks + 1);
}

// The host reads in the background while a user changes tags: every answer is whole and right.
TEST_F(PluginFiles, ManyThreadsReadSearchAndWriteAtOnce)
{
    constexpr int threads = 8;
    constexpr int rounds = 150;
    // Filled completely before the first thread starts and only read afterwards, so the workers
    // need no lock for it.
    std::vector<std::wstring> own;
    for (int t = 0; t < threads; ++t)
        own.push_back(
            dir.addFile(L"thread" + std::to_wstring(t) + L".txt", "", baseTicks + 100 + t));
    // Workers only count mismatches; the single check comes after all have been joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while threads are already running.
        // The rest is captured by reference and outlives the workers, as they are joined in this
        // function.
        workers.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                // Thread 3 in round 7 writes "t3 r7:v", which has two names, t3 and r7. The text
                // differs in each round, so an answer left from an earlier write or another thread
                // is recognised.
                const std::wstring text =
                    L"t" + std::to_wstring(t) + L" r" + std::to_wstring(round) + L":v";
                if (setTags(own[t], text) != ft_setsuccess)
                    ++wrong;
                if (ask(own[t], TAGS).text != text || ask(own[t], TAG_COUNT).number != 2)
                    ++wrong;
                if (search(own[t], 0, L"t" + std::to_wstring(t)) != ft_found)
                    ++wrong;
                // All threads read this one shared file, so readers must not lock each other out.
                if (ask(path(L"plain.txt"), TAG_NAMES).text != L" urgent later ")
                    ++wrong;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(lastWriteTicks(own[t]), baseTicks + 100 + t);
}

struct BufferCase {
    int bytes;
    int result;
    const wchar_t* text;
};

// The host gives its buffer's size in bytes. "ab😀cd" is a b, a surrogate pair, c d: a buffer that
// ends inside the pair gets the text before it.
TEST_F(PluginFiles, ATooSmallBufferIsNeverOverrunAndCutAtACharacter)
{
    const std::wstring file = path(L"values.txt");
    ASSERT_TRUE(fixture::writeStream(file,
                                     "ab\xF0\x9F\x98\x80"
                                     "cd"));
    const BufferCase cases[] = {
        {0, ft_fieldempty, nullptr},
        {1, ft_fieldempty, nullptr},
        {2, ft_stringw, L""},
        {3, ft_stringw, L""},
        {4, ft_stringw, L"a"},
        {6, ft_stringw, L"ab"},
        {8, ft_stringw, L"ab"},
        {9, ft_stringw, L"ab"},
        {10, ft_stringw, L"ab\U0001F600"},
        {13, ft_stringw, L"ab\U0001F600c"},
        {14, ft_stringw, L"ab\U0001F600cd"},
        {200, ft_stringw, L"ab\U0001F600cd"},
    };
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        unsigned char buffer[256];
        std::memset(buffer, 0xCC, sizeof buffer);
        std::wstring name = file;
        EXPECT_EQ(plugin().getValueW(name.data(), TAGS, 0, buffer, c.bytes, 0), c.result);
        for (std::size_t i = static_cast<std::size_t>(c.bytes); i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 0xCC) << "byte " << i << " written";
        if (c.text) {
            std::wstring got(reinterpret_cast<const wchar_t*>(buffer));
            EXPECT_EQ(got, c.text);
        }
    }

    // The ANSI twin for old hosts: the same text in the system's code page, cut the same way.
    std::string ansiName(file.begin(), file.end());
    ASSERT_EQ(setTags(file, L"urgent later"), ft_setsuccess);
    char ansi[64];
    std::memset(ansi, '#', sizeof ansi);
    EXPECT_EQ(plugin().getValue(ansiName.data(), TAGS, 0, ansi, 7, 0), ft_string);
    EXPECT_STREQ(ansi, "urgent");
    EXPECT_EQ(ansi[7], '#');
    std::int32_t count = 0;
    EXPECT_EQ(plugin().getValue(ansiName.data(), TAG_COUNT, 0, &count, sizeof count, 0),
              ft_numeric_32);
    EXPECT_EQ(count, 2);
}

// Two writers of one file, each with a text of its own, one long and one short, so that every
// write grows or shrinks the stream.
std::wstring writerText(wchar_t writer, int tags)
{
    std::wstring text;
    for (int i = 0; i < tags; ++i)
        text += (i ? L" " : L"") + std::wstring(1, writer) + std::to_wstring(i) + L":value";
    return text;
}

// The stream's first line, as every reader takes it.
std::string firstLineOf(const std::wstring& file)
{
    const std::string bytes = readStream(file).value_or("<none>");
    return bytes.substr(0, bytes.find('\n'));
}

// Writes `rounds` times its text to the file and checks after each write that the stream's first
// line is one writer's whole text; the number of rounds where it was not.
int writeRounds(const std::wstring& file, const std::wstring& own, const std::wstring& other,
                int rounds)
{
    const std::string ownBytes(own.begin(), own.end()), otherBytes(other.begin(), other.end());
    int wrong = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string line = firstLineOf(file);
        if (setTags(file, own) != ft_setsuccess || (line != ownBytes && line != otherBytes))
            ++wrong;
    }
    return wrong;
}

constexpr int writerRounds = 300;

// Two threads of the host change one file's tags at once: each write is one whole step, so the
// stream always holds one of the two texts, and both writers succeed.
TEST_F(PluginFiles, TwoThreadsWritingOneFileLeaveOneWholeText)
{
    const std::wstring file = path(L"plain.txt");
    const std::wstring longText = writerText(L'a', 40), shortText = writerText(L'b', 3);
    ASSERT_EQ(setTags(file, shortText), ft_setsuccess);
    int wrong[2] = {0, 0};
    std::thread first([&] { wrong[0] = writeRounds(file, longText, shortText, writerRounds); });
    std::thread second([&] { wrong[1] = writeRounds(file, shortText, longText, writerRounds); });
    first.join();
    second.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
    const std::optional<std::string> last = readStream(file);
    EXPECT_TRUE(last == std::string(longText.begin(), longText.end()) ||
                last == std::string(shortText.begin(), shortText.end()));
    EXPECT_EQ(lastWriteTicks(file), baseTicks + 1);
}

// The writer's half of the test below, run in a process of its own: told the file and which text
// is its own through the environment, and skipped otherwise.
TEST(PluginWriter, WritesItsRounds)
{
    wchar_t file[MAX_PATH] = {}, writer[8] = {};
    if (!GetEnvironmentVariableW(L"PELLORAN_WRITER_FILE", file, MAX_PATH) ||
        !GetEnvironmentVariableW(L"PELLORAN_WRITER", writer, 8))
        GTEST_SKIP() << "started by TwoProcessesWritingOneFileLeaveOneWholeText";
    const std::wstring longText = writerText(L'a', 40), shortText = writerText(L'b', 3);
    const bool isLong = writer[0] == L'a';
    EXPECT_EQ(writeRounds(file, isLong ? longText : shortText, isLong ? shortText : longText,
                          writerRounds),
              0);
}

// Two processes of the host (two file managers, or a file manager and a script) change one
// file's tags at once: the writers' lock holds between processes as well.
TEST_F(PluginFiles, TwoProcessesWritingOneFileLeaveOneWholeText)
{
    const std::wstring file = path(L"plain.txt");
    const std::wstring longText = writerText(L'a', 40), shortText = writerText(L'b', 3);
    ASSERT_EQ(setTags(file, shortText), ft_setsuccess);
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring commandLine =
        L"\"" + std::wstring(self) + L"\" --gtest_filter=PluginWriter.WritesItsRounds";
    SetEnvironmentVariableW(L"PELLORAN_WRITER_FILE", file.c_str());
    std::vector<PROCESS_INFORMATION> writers;
    for (const wchar_t* writer : {L"a", L"b"}) {
        SetEnvironmentVariableW(L"PELLORAN_WRITER", writer);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process));
        writers.push_back(process);
    }
    SetEnvironmentVariableW(L"PELLORAN_WRITER", nullptr);
    SetEnvironmentVariableW(L"PELLORAN_WRITER_FILE", nullptr);
    for (PROCESS_INFORMATION& process : writers) {
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
        DWORD code = 99;
        GetExitCodeProcess(process.hProcess, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    const std::optional<std::string> last = readStream(file);
    EXPECT_TRUE(last == std::string(longText.begin(), longText.end()) ||
                last == std::string(shortText.begin(), shortText.end()));
}

// What Explorer's properties and the file manager show of each binary's version.
std::optional<std::wstring> versionText(const std::wstring& file, const wchar_t* name,
                                        VS_FIXEDFILEINFO& fixed)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data()))
        return std::nullopt;
    // VerQueryValueW returns pointers into data, which dies with this function, so both the fixed
    // block and the string are copied out.
    void* block = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", &block, &length) || length < sizeof fixed)
        return std::nullopt;
    // The caller's struct is filled before the string is looked up, so it is valid even when the
    // named string is missing and nullopt is returned.
    std::memcpy(&fixed, block, sizeof fixed);
    // Strings are looked up in this one language and code page block only; a binary with its
    // strings in another block gives nullopt.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(data.data(), key.c_str(), &block, &length))
        return std::nullopt;
    return std::wstring(static_cast<const wchar_t*>(block));
}

TEST(PluginVersion, TheEditorAndThePluginCarryTheProjectVersion)
{
    const struct {
        std::wstring file;
        const wchar_t* originalName;
    } binaries[] = {
        {driver::windowsPath(PELLORAN_PLUGIN), L"pelloran.wdx64"},
        {driver::windowsPath(PELLORAN_EXE), L"pelloran.exe"},
    };
    const std::wstring version = std::to_wstring(PELLORAN_VERSION_MAJOR) + L"." +
                                 std::to_wstring(PELLORAN_VERSION_MINOR) + L"." +
                                 std::to_wstring(PELLORAN_VERSION_PATCH);
    for (const auto& binary : binaries) {
        SCOPED_TRACE(std::string(binary.file.begin(), binary.file.end()));
        VS_FIXEDFILEINFO fixed{};
        EXPECT_EQ(versionText(binary.file, L"OriginalFilename", fixed), binary.originalName);
        // The first call above has filled fixed. Major and minor share one DWORD, high word and
        // low word, and the patch is the high word of the next: 1.2.3 would give 0x00010002 and
        // 0x00030000, with the fourth part zero.
        EXPECT_EQ(fixed.dwFileVersionMS,
                  DWORD(PELLORAN_VERSION_MAJOR << 16 | PELLORAN_VERSION_MINOR));
        EXPECT_EQ(fixed.dwFileVersionLS, DWORD(PELLORAN_VERSION_PATCH << 16));
        EXPECT_EQ(fixed.dwProductVersionMS, fixed.dwFileVersionMS);
        EXPECT_EQ(versionText(binary.file, L"FileVersion", fixed), version);
        EXPECT_EQ(versionText(binary.file, L"ProductVersion", fixed), version);
        EXPECT_EQ(versionText(binary.file, L"ProductName", fixed), L"Pelloran");
        const auto copyright = versionText(binary.file, L"LegalCopyright", fixed);
        // The optional is tested first, so a missing string fails the check instead of being
        // dereferenced.
        EXPECT_TRUE(copyright && copyright->starts_with(L"Copyright"));
        const auto description = versionText(binary.file, L"FileDescription", fixed);
        EXPECT_TRUE(description && description->starts_with(L"Pelloran "));
    }
}

}  // namespace
