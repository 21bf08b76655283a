// INT 21h AH=4Eh / AH=4Fh over the current host directory, in directory
// order. The host listing is taken at find first; the search record's
// reserved bytes carry the number of that listing, as DOS keeps its own search
// state there.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "machine/dos.h"
#include "machine/host/dos_services/dos_services.h"
#include "machine/host/pc/one_line_text.h"

namespace {

struct FoundFile {
    std::string Name;
    uint8_t Attribute;
    uint16_t Time;
    uint16_t Date;
    uint32_t Size;
};

struct Listing {
    // The files of one search in directory order, fixed at find first. Next is the index of the
    // file to return next and equals Files.size() once all have been returned.
    std::vector<FoundFile> Files;
    size_t Next = 0;
};

// Keyed by the number kept in each search record, so several searches can be under way, each with
// its own position. An entry stays until its search asks for a file past the last one.
std::map<uint32_t, Listing> Listings;
// Raised before use, so the first search gets 1 and a record whose reserved bytes are zero does
// not match it.
uint32_t LastListing = 0;

// Names are kept rather than counted, so a folder listed twice counts once.
std::set<std::string> NamesDosCannotHold;
std::set<std::string> FilesTooLarge;
// A file of exactly 4294967295 bytes is still listed; one byte more and it is left out.
constexpr off_t LargestDosSize = 0xFFFFFFFF;

// DOS dates count from 1980; seconds are kept in two-second steps.
void SetDosTime(time_t modified, FoundFile& file)
{
    tm local{};
    localtime_r(&modified, &local);
    // tm_year counts from 1900, so 80 is 1980. Earlier files get midnight on 1 January 1980,
    // because month and day start at 1 in a DOS date.
    if (local.tm_year < 80) {
        file.Time = 0;
        file.Date = (1 << 5) | 1;
        return;
    }
    // 13:45:30 gives 26624 + 1440 + 15 = 6DAFh.
    file.Time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    // 15 March 2024 gives year 44, month 3 and day 15: 22528 + 96 + 15 = 586Fh. tm_mon counts from
    // 0, hence the 1 added.
    file.Date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

// Fills `file` and returns true only for an entry this search should return; on false, `file` is
// left as it was. The name is relative, so it must come from the current directory.
bool Describe(const char* name, uint8_t attributes, FoundFile& file)
{
    struct stat status {};
    if (lstat(name, &status) != 0) {
        return false;
    }
    bool regular = S_ISREG(status.st_mode);
    host::DosVisibility visibility = host::VisibilityOf(name, regular);
    bool dotName = name[0] == '.';  // hidden even where DOS could hold it
    // Only regular files without a leading dot are noted for the end of the run; folders, links
    // and dot names are dropped silently.
    if (regular && visibility == host::DosVisibility::NotListed && !dotName) {
        NamesDosCannotHold.insert(name);
        return false;
    }
    // Tested before the hidden check, so an oversized dot file is noted even when the search did
    // not ask for hidden files. Past this point the size fits the 32-bit field.
    if (regular && status.st_size > LargestDosSize && visibility != host::DosVisibility::NotListed) {
        FilesTooLarge.insert(name);
        return false;
    }
    if (visibility == host::DosVisibility::NotListed ||
        (visibility == host::DosVisibility::ListedHidden && (attributes & FileAttribute::Hidden) == 0)) {
        return false;
    }
    file.Name = name;
    file.Attribute = FileAttribute::Archive;
    if (visibility == host::DosVisibility::ListedHidden) {
        file.Attribute |= FileAttribute::Hidden;
    }
    // Looks at the owner's write bit alone, not at whether this process may write the file.
    if ((status.st_mode & S_IWUSR) == 0) {
        file.Attribute |= FileAttribute::ReadOnly;
    }
    file.Size = static_cast<uint32_t>(status.st_size);
    SetDosTime(status.st_mtime, file);
    return true;
}

Listing ListCurrentDirectory(const std::string& pattern, uint8_t attributes)
{
    Listing listing;
    DIR* directory = opendir(".");
    // A directory that cannot be opened gives an empty listing, which the caller reports as no
    // more files.
    if (directory == nullptr) {
        return listing;
    }
    while (const dirent* entry = readdir(directory)) {
        std::string_view name = entry->d_name;
        // With its dot kept, ".profile" would have an empty base and "profile" as its extension;
        // without it, "profile" is matched as the base.
        std::string_view matched = name.starts_with('.') ? name.substr(1) : name;
        FoundFile file;
        // The pattern comes first, so names the search did not ask for cost no lstat and are not
        // noted as left out.
        if (host::MatchesDosPattern(pattern, matched) && Describe(entry->d_name, attributes, file)) {
            listing.Files.push_back(std::move(file));
        }
    }
    closedir(directory);
    return listing;
}

// The first few names, quoted, and how many more there are.
std::string SomeOf(const std::set<std::string>& names)
{
    constexpr size_t Named = 3;
    std::string text;
    size_t count = 0;
    for (const std::string& name : names) {
        // With five names, the fourth pass returns the three quoted so far and "and 2 more".
        if (count++ == Named) {
            return text + " and " + std::to_string(names.size() - Named) + " more";
        }
        text += (text.empty() ? "\"" : ", \"") + host::OneLineText(name) + "\"";
    }
    return text;
}

uint32_t ListingNumberOf(const SearchRecord& record)
{
    uint32_t number = 0;
    std::memcpy(&number, record.Reserved, sizeof number);
    return number;
}

uint8_t ReturnNext(uint32_t number, SearchRecord& record)
{
    auto found = Listings.find(number);
    if (found == Listings.end()) {
        return DosError::NoMoreFiles;
    }
    Listing& listing = found->second;
    // Erasing ends the search; a further find next with the same record fails the lookup above and
    // gets the same error.
    if (listing.Next == listing.Files.size()) {
        Listings.erase(found);
        return DosError::NoMoreFiles;
    }
    const FoundFile& file = listing.Files[listing.Next++];
    std::memset(record.Reserved, 0, sizeof record.Reserved);
    std::memcpy(record.Reserved, &number, sizeof number);
    record.Attribute = file.Attribute;
    record.Time = file.Time;
    record.Date = file.Date;
    record.Size = file.Size;
    // Clearing the field and copying at most one byte less than its size keeps the name
    // zero-terminated.
    std::memset(record.Name, 0, sizeof record.Name);
    std::memcpy(record.Name, file.Name.data(), std::min(file.Name.size(), sizeof record.Name - 1));
    return DosError::None;
}

}  // namespace

namespace host {

std::string LeftOutOfListings()
{
    std::string line;
    auto add = [&line](const std::set<std::string>& names, const char* one, const char* many) {
        if (!names.empty()) {
            line += (line.empty() ? "" : "; ") + std::to_string(names.size()) + (names.size() == 1 ? one : many) +
                    " (" + SomeOf(names) + ")";
        }
    };
    add(NamesDosCannotHold, " name DOS cannot hold was not listed", " names DOS cannot hold were not listed");
    add(FilesTooLarge, " file of 4 GiB or more was not listed", " files of 4 GiB or more were not listed");
    return line;
}

}  // namespace host

uint8_t DosFindFirst(const char* pattern, uint8_t attributes, SearchRecord& record)
{
    std::string wanted = pattern;
    // Only the current directory is searched, so a pattern with a path or drive is refused before
    // a listing is made.
    if (wanted.find_first_of("/\\:") != std::string::npos) {
        return DosError::PathNotFound;
    }
    uint32_t number = ++LastListing;
    Listings[number] = ListCurrentDirectory(wanted, attributes);
    // When nothing matched, this drops the empty listing at once and leaves the record untouched.
    return ReturnNext(number, record);
}

uint8_t DosFindNext(SearchRecord& record)
{
    return ReturnNext(ListingNumberOf(record), record);
}
