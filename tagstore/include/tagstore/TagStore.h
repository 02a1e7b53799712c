#pragma once
// The file set of one run, its load from the command line and tag streams, and its commit.
//
// Conventions:
// - One TagStore per process, built on the process's TagPlatform and living as long as the
//   program (Windows: `TagStore tagStore(systemPlatform());` at namespace scope), loaded once by
//   the dialog's initialisation, committed at most once, on OK.
// - Between load and commit the dialog edits only the catalogue entries' `state` and `value`
//   (and new entries through `catalogue.parseTagText(text, firstNew, nullptr)`); no file is touched.
// - `state` at commit: 1 = set on every file, 0 = remove from every file, -1 = each file as it was.
// - Values are kept per file: a file keeps its own value for a tag unless the user typed a value for
//   that name during the run (a file that named the tag without a value keeps it without one); a
//   file that gains a tag gets the catalogue's value.
// - Nothing throws, and no tag a file has is ever lost to a fault: a path that does not exist is
//   left out silently; a file whose time or stream cannot be read is left out of the set and never
//   written; at commit a file that is gone, whose stream another program changed, or whose write
//   fails keeps its old bytes. Each of these (but the silent one) is listed in `unwritten`, for the
//   program to tell the user.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tagstore/Tag.h"
#include "tagstore/TagPlatform.h"

struct TaggedFile {
    std::wstring path;         // the argument as split, without a trailing separator
    FileTime lastWriteTime{};  // read at load, read again just before the commit writes the file
    TagRefs tagRefs;           // the entries the file's text named, in text order
    TagValues ownValues;       // the file's own value for each tag it named
    std::optional<std::string> streamBytes;  // the whole stream as read at load; none: no stream
};

// Why a file (or the known-tags file) was left as it was, or only partly handled.
enum class TagWriteProblem {
    none,
    fileMissing,          // the file no longer exists
    timeUnreadable,       // its last-write time cannot be read
    streamUnreadable,     // its tag stream exists but cannot be read
    changedMeanwhile,     // another program changed its tags since they were read
    writeFailed,          // the write failed; the old bytes stay
    timeNotRestored,      // written, but its last-write time could not be set back
    knownTagsUnreadable,  // recent_tags.ini exists but cannot be read, so it is not rewritten
};

struct UnwrittenFile {
    std::wstring path;
    TagWriteProblem problem = TagWriteProblem::none;
};

// The text stored in the file's stream: its mixed (-1) tags in its own order, then every tag with
// state 1 in catalogue order. No line end.
std::string composeFileText(const TaggedFile& file, const Catalogue& catalogue);

// The wide path of a file's "Tags" stream: a purely textual rewrite, see the Windows side for the
// absolute form it is applied to. "C:\d\a" -> "\\?\C:\d\a:Tags", "\\srv\s\a" -> "\\?\UNC\srv\s\a:Tags",
// a path already holding "\\?\" -> path + ":Tags".
std::wstring tagStreamPath(const std::wstring& path);
// The same rewrite without the ":Tags" suffix: the long-path form of the file itself.
std::wstring extendedPath(const std::wstring& path);

// The path without trailing separators, except where they are the root itself. With '\\' as the
// separator, '/' separates as well and the roots are "\", "C:\", "\\server\share\" and their
// "\\?\" and "\\?\UNC\" forms; with '/', the root is "/".
std::wstring withoutTrailingSeparator(std::wstring path, wchar_t separator);

// The names of a known-tags file, in file order: one per line; LF, CR LF and a lone CR end a
// line, a zero byte ends the name, empty names are skipped. Repeated names are kept.
std::vector<std::string_view> knownTagNames(std::string_view bytes);

// The paths of a list file: one per line (LF, CR LF or CR), empty lines skipped. UTF-16 with its
// byte-order mark (either byte order), otherwise UTF-8 with or without the mark, where a line that
// is not valid UTF-8 is read in the system's ANSI code page.
std::vector<std::wstring> listFilePaths(std::string_view bytes, TagPlatform& platform);

// Writes `text` as the whole tag stream of the file or directory at `path`, the way the editor's
// OK writes: the file itself is never created; the bytes beyond the old end are written first (and
// taken back when they fail) and only then those over the old ones, so a full volume or a failed
// write leaves the old stream whole (a cut that fails leaves the new text as the first line); the
// file's last-write time is read just before and set back afterwards to the exact tick. none when
// everything succeeded, otherwise the reason.
TagWriteProblem writeTagText(TagPlatform& platform, const std::wstring& path,
                             std::string_view text);

// As writeTagText, but only while the stream still holds exactly `expected` (none: while it does
// not exist); a stream that already holds exactly `text` is left as it is and counts as written.
// Otherwise nothing is written and the result is changedMeanwhile. `time` receives the last-write
// time that was read and set back.
TagWriteProblem writeTagTextIfUnchanged(TagPlatform& platform, const std::wstring& path,
                                        const std::optional<std::string>& expected,
                                        std::string_view text, FileTime& time);

// The tag text of a file: its stream's first line, as a stream read in text mode gives it (no CR
// before the LF). With ok `text` is that line, with missing (no stream) it is empty; otherwise it
// is unchanged.
FileStatus readTagText(TagPlatform& platform, const std::wstring& path, std::string& text);

class TagStore {
public:
    explicit TagStore(TagPlatform& system);
    TagStore(const TagStore&) = delete;
    TagStore& operator=(const TagStore&) = delete;

    std::wstring exeDir;            // directory of the executable, no trailing separator
    std::vector<TaggedFile> files;  // the file set, in command-line order
    Catalogue catalogue;            // every known tag
    // What load left out and commit left unwritten, in the order met, with the reason.
    std::vector<UnwrittenFile> unwritten;

    // exeDir, loadFiles, normalizeStates, loadRecentTags. Without an executable path exeDir stays
    // empty and the known-tags file is neither read nor written.
    void load();
    // writeFileTags for every file, then saveRecentTags. Returns `unwritten`.
    const std::vector<UnwrittenFile>& commit();

    // Every argument after the program's own is a path; "@FILE" that names no existing path is a
    // list file of paths.
    void loadFiles();
    void normalizeStates();
    // The stream of a file not read before, parsed into the catalogue and the file; false (nothing
    // parsed) when the stream exists but cannot be read.
    bool readFileTags(TaggedFile& file);
    // Writes the file's composed text when its stream still holds what the load read (a stream that
    // already holds that text, as an earlier member for the same file left it, counts as written),
    // then sets its time back.
    TagWriteProblem writeFileTags(TaggedFile& file);
    void loadRecentTags();
    // Rewrites the known-tags file with the catalogue's names, followed by the names another run
    // added to it meanwhile; not when it could not be read at load or now.
    void saveRecentTags();
    std::wstring recentTagsPath() const;

    TagPlatform& platform;

private:
    void addArgument(const std::wstring& argument, bool listAllowed);
    TagWriteProblem writeFileTags(TaggedFile& file, const std::vector<const Tag*>& setOnAll);
    void noteUnwritten(const std::wstring& path, TagWriteProblem problem);

    bool knownTagsUnreadable = false;
};
