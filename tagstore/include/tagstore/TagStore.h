#pragma once
// The file set of one run, its load from the command line and tag streams, and its commit.
//
// Conventions:
// - One TagStore per process, built on the process's TagPlatform and living as long as the
//   program (Windows: `TagStore tagStore(systemPlatform());` at namespace scope), loaded once by
//   the dialog's initialisation, committed at most once, on OK.
// - Between load and commit the dialog edits only the catalogue entries' `state` and `value`
//   (and new entries through `catalogue.parseTagText(text, firstNew, nullptr)`, names to forget
//   through forget); no file is touched.
// - `state` at commit: 1 = set on every file, 0 = remove from every file, -1 = each file as it was.
// - Values are kept per file: a file keeps its own value for a tag unless the user typed a value for
//   that name during the run (a file that named the tag without a value keeps it without one); a
//   file that gains a tag gets the catalogue's value.
// - Nothing throws, and no tag a file has is ever lost to a fault: a path that does not exist is
//   left out silently; a file whose time or stream cannot be read is left out of the set and never
//   written; at commit a file that is gone, whose stream another program changed, whose stream
//   another writer holds too long, or whose write fails keeps its old bytes. Each of these (but the
//   silent one) is listed in `unwritten` with the system's reason, for the program to tell the
//   user.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tagstore/Tag.h"
#include "tagstore/TagPlatform.h"

namespace tagstore {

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
    streamInUse,          // another writer held its stream too long; the old bytes stay
    knownTagsReadOnly,    // recent_tags.ini is read-only, so it is not rewritten
    listLineWithZero,     // a line of this list file holds a zero byte and was skipped
};

struct UnwrittenFile {
    std::wstring path;
    TagWriteProblem problem = TagWriteProblem::none;
    SystemError error = 0;  // the system's reason, where the system gave one
};

// How one write of a file's tags ended; converts to its problem.
struct [[nodiscard]] TagWriteOutcome {
    TagWriteOutcome(TagWriteProblem what = TagWriteProblem::none, SystemError why = 0)
        : problem(what), error(why)
    {
    }
    operator TagWriteProblem() const { return problem; }

    TagWriteProblem problem;
    SystemError error;
};

// How long a write waits for another writer of the same stream before it reports the stream in use.
inline constexpr std::chrono::milliseconds writerPatience{2000};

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
// is not valid UTF-8 is read in the system's ANSI code page. A line holding a zero byte (or unit)
// names no file anybody meant: it is skipped and counted in `zeroLines` when given.
std::vector<std::wstring> listFilePaths(std::string_view bytes, TagPlatform& platform,
                                        std::size_t* zeroLines = nullptr);

// A command line split into arguments the way paths need it: blanks and tabs outside quotes
// separate, a double quote always opens or closes a quoted part, and every other character,
// the backslash included, is taken as it stands ("D:\" is D:\). A path never holds a quote, so
// the standard rule that reads \" as a quote would only swallow the arguments after a folder.
std::vector<std::wstring> splitCommandLine(std::wstring_view line);

// Writes `text` as the whole tag stream of the file or directory at `path`, the way the editor's
// OK writes: the file itself is never created; the stream is held against every other writer of
// this program for the read, the comparison and the write (waiting writerPatience, then
// streamInUse); the changes are ordered so that at every instant, whatever stops the program, the
// stream's first line is the old text or the new one: a stream that grows first gets room behind
// its old text (a line end, then filler; the only step that needs new room, so a full volume fails
// there with nothing changed), then the new text in one write over the start; one that shrinks
// gets the new text and a line end in one write, then the cut. One write is whole against a kill
// up to a page (4 KB on Linux); a longer text can be left with its start new and its end old after
// a kill, though never after a failure. A stream this write created and could not fill is taken
// back. A stream that already holds the text is not written, so nothing is needed of a volume
// that takes no writes; the file's last-write time is read just before and set back afterwards to
// the exact tick, when anything was written. none when everything succeeded, otherwise the reason.
TagWriteOutcome writeTagText(TagPlatform& platform, const std::wstring& path,
                             std::string_view text);

// As writeTagText, but only while the stream still holds exactly `expected` (none: while it does
// not exist); a stream that already holds exactly `text` is left as it is and counts as written.
// Otherwise nothing is written and the result is changedMeanwhile. `time` receives the last-write
// time that was read and set back.
TagWriteOutcome writeTagTextIfUnchanged(TagPlatform& platform, const std::wstring& path,
                                        const std::optional<std::string>& expected,
                                        std::string_view text, FileTime& time);

// The tag text of a file: its stream's first line, as a stream read in text mode gives it (no CR
// before the LF), with every zero byte read as a blank so that the tags after one survive. With ok
// `text` is that line, with missing (no stream) it is empty; otherwise it is unchanged.
FileOutcome readTagText(TagPlatform& platform, const std::wstring& path, std::string& text);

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
    // The stream of a file not read before, parsed into the catalogue and the file; not ok
    // (nothing parsed) when the stream exists but cannot be read.
    FileOutcome readFileTags(TaggedFile& file);
    // Writes the file's composed text when its stream still holds what the load read (a stream that
    // already holds that text, as an earlier member for the same file left it, counts as written),
    // then sets its time back.
    TagWriteOutcome writeFileTags(TaggedFile& file);
    void loadRecentTags();
    // Rewrites the known-tags file with the catalogue's names that are not forgotten, followed by
    // the names another run added to it meanwhile; not when it could not be read at load or now,
    // and not when its bytes would stay the same. The read, merge and replacement hold a lock
    // across processes, so that editors pressing OK at once keep each other's names.
    void saveRecentTags();
    // The name leaves the known-tags file at the commit (and no file gains it): the entry gets
    // state 0 and stays in the catalogue, so that the merge knows it for a name of this run and
    // does not take it back from the file. remember() undoes it.
    static void forget(Tag& tag);
    static void remember(Tag& tag);
    std::wstring recentTagsPath() const;

    // The dialog's remembered layout, pelloran.ini beside the executable, as bytes the program
    // reads itself; empty when there is none, it cannot be read, or exeDir is empty.
    std::string loadLayout();
    // Replaces pelloran.ini with `bytes` as the known-tags file is replaced (under the lock across
    // processes, keeping the old file's attributes); not when it holds them already. Failures are
    // noted in `unwritten`.
    void saveLayout(std::string_view bytes);
    std::wstring layoutPath() const;

    TagPlatform& platform;

private:
    void addArgument(const std::wstring& argument, bool listAllowed);
    TagWriteOutcome writeFileTags(TaggedFile& file, const std::vector<const Tag*>& setOnAll);
    void noteUnwritten(const std::wstring& path, TagWriteProblem problem, SystemError error = 0);
    // The known-tags file as it is now and the bytes it is to hold; false when it need not be
    // written: it would keep its bytes, or it cannot be read (noted).
    [[nodiscard]] bool mergeKnownTags(const std::wstring& path, std::string& now,
                                      std::string& merged);
    // Holds the lock named by `path`, then replaces the file with what `compose` gives, unless it
    // answers false; every failure is noted.
    void replaceLocked(const std::wstring& path, const std::function<bool(std::string&)>& compose);

    bool knownTagsUnreadable = false;
    SystemError knownTagsError = 0;
};

}  // namespace tagstore
