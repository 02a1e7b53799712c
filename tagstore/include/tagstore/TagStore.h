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
// - Nothing throws and nothing is reported: unreadable streams read as empty, unwritable ones are
//   skipped, paths whose existence or time cannot be read are left out of the file set.
#include <string>
#include <vector>

#include "tagstore/Tag.h"
#include "tagstore/TagPlatform.h"

struct TaggedFile {
    std::wstring path;         // the argument exactly as split, not normalised
    FileTime lastWriteTime{};  // read at load, read again just before the commit writes the file
    TagRefs tagRefs;           // the entries the file's text named, in text order
    TagValues ownValues;       // the file's own value for each tag it named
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

// The tag text of a file: its stream's first line, as a stream read in text mode gives it (no CR
// before the LF). False, and `text` unchanged, when the stream cannot be read.
bool readTagText(TagPlatform& platform, const std::wstring& path, std::string& text);

class TagStore {
public:
    explicit TagStore(TagPlatform& system);
    TagStore(const TagStore&) = delete;
    TagStore& operator=(const TagStore&) = delete;

    std::wstring exeDir;            // directory of the executable, no trailing separator
    std::vector<TaggedFile> files;  // the file set, in command-line order
    Catalogue catalogue;            // every known tag

    // exeDir, loadFiles, normalizeStates, loadRecentTags. Without an executable path exeDir stays
    // empty and the known-tags file is neither read nor written.
    void load();
    // writeFileTags for every file, then saveRecentTags.
    void commit();

    void loadFiles();
    void normalizeStates();
    void readFileTags(TaggedFile& file);
    // Reads the file's last-write time again (kept from the load when that fails), writes the
    // file's composed text, then sets the time back.
    void writeFileTags(TaggedFile& file);
    void loadRecentTags();
    void saveRecentTags();
    std::wstring recentTagsPath() const;

    TagPlatform& platform;

private:
    void writeFileTags(TaggedFile& file, const std::vector<const Tag*>& setOnAll);
};
