// Whole-process times of b-noxp -d on one large file, text-like and random,
// against Info-ZIP on the same file: zip -q -m for the whole run; for the
// check before the delete alone, unzip -t against archive_check_file (the
// same check as a program of its own) on zip's archive, with cmp of two
// copies of the file as the floor. The members of each pair run back to
// back, in alternating order (this build and another as well), round after
// round; the median and range of each pair's ratio are printed, and the peak
// memory of b-noxp -d's processes.
// Another build's b-noxp and archive_check_file (an older build, say) can
// join the rounds.
//   TMPDIR=/dev/shm build/release/bin/bnoxp_large_file_bench [MEGABYTES [ROUNDS [OTHER_B_NOXP OTHER_CHECK]]]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <optional>
#include <string>
#include <vector>

#include "machine/host/dos_services/exec_lists.h"
#include "tests/support/child_process.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using test::TestFolder;

// What TimedRun learns of one child process. A program that could not be started gives zero times
// and exit code 127, as a shell would report it.
struct Timed {
    double Seconds;
    long PeakKilobytes;  // of the largest process of the run
    int ExitCode;
};

// posix_spawn and wait4 rather than RunProcess, for the run's peak memory.
Timed TimedRun(const std::vector<std::string>& arguments, const fs::path& folder,
               const std::map<std::string, std::optional<std::string>>& settings = {})
{
    // A copy, because the argument list for posix_spawn holds non-const pointers and `arguments`
    // is const.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv = host::Pointers(words);
    std::vector<std::string> environment = host::EnvironmentWith(settings);
    std::vector<char*> envp = host::Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child alone. It happens before the program is executed, so a
    // relative program path would be looked up from `folder`.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The actions run in the order they were added: descriptor 1 must already be /dev/null when 2
    // becomes its duplicate.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Taken after the lists and file actions are ready, so the time covers only the spawn, the run
    // and the wait.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno, and does not search PATH for the
    // program.
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return {0, 0, 127};
    }
    int status = 0;
    rusage usage{};
    // The usage covers the child and the descendants it has waited for; ru_maxrss is the largest
    // single peak among them, not their sum.
    wait4(pid, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal gets 128 plus its number, so signal 9 reads as 137 and never
    // passes for success.
    return {seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// Prose-like text: pseudo-words of a few syllables, the shorter ones the more
// frequent, drawn by Zipf's law (a word's frequency 1/rank), in sentences
// with commas, lines of up to 72 characters and paragraphs.
class TextMaker {
public:
    // Makes the vocabulary once, the most frequent word first. cumulative_ holds the running sums
    // of 1/rank (1, 1.5, 1.83, ...) that Word searches, so it must grow in step with words_.
    explicit TextMaker(uint32_t seed) : random_(seed)
    {
        const char* onsets[] = {"",  "b", "c", "d", "f",  "g",  "h",  "l",  "m",  "n",  "p",  "r",
                                "s", "t", "v", "w", "th", "st", "ch", "sh", "tr", "pl", "gr", "wh"};
        // No nucleus is empty, unlike the onsets and codas, so every word has at least one letter;
        // Make relies on that when it capitalises word[0].
        const char* nuclei[] = {"a", "e", "i", "o", "u", "ea", "ou", "ai", "ee", "y"};
        const char* codas[] = {"", "", "", "n", "r", "s", "t", "d", "l", "nd", "st", "ng", "ck", "rs"};
        std::uniform_int_distribution<int> syllables(1, 4);
        double total = 0;
        for (int rank = 0; rank < Words; ++rank) {
            std::string word;
            // The limit 1 + rank / 400 keeps ranks below 400 at one syllable, allows two from 400,
            // three from 800 and four from 1200.
            int count = rank < 40 ? 1 : std::min(syllables(random_), 1 + rank / 400);
            for (int s = 0; s < count; ++s) {
                word += onsets[random_() % std::size(onsets)];
                word += nuclei[random_() % std::size(nuclei)];
                word += codas[random_() % std::size(codas)];
            }
            words_.push_back(word);
            total += 1.0 / (rank + 1);
            cumulative_.push_back(total);
        }
    }

    // About `bytes` bytes of whole paragraphs.
    std::string Make(size_t bytes)
    {
        std::string text;
        std::string line;
        // The size is tested only between paragraphs, so the result can run past `bytes`;
        // WriteTextLike cuts off the excess.
        while (text.size() < bytes) {
            int sentences = 3 + static_cast<int>(random_() % 6);
            for (int s = 0; s < sentences; ++s) {
                int length = 4 + static_cast<int>(random_() % 17);
                for (int w = 0; w < length; ++w) {
                    std::string word = Word();
                    if (w == 0) {
                        word[0] = static_cast<char>(word[0] - 'a' + 'A');
                    }
                    word += w + 1 == length ? (random_() % 8 == 0 ? "?" : ".") : (random_() % 10 == 0 ? "," : "");
                    // The 1 is the space before the word: 66 characters and a word of 5 make
                    // exactly 72 and still fit, while a word of 6 starts a new line.
                    if (line.size() + 1 + word.size() > 72) {
                        text += line + "\r\n";
                        line.clear();
                    }
                    line += (line.empty() ? "" : " ") + word;
                }
            }
            text += line + "\r\n\r\n";
            line.clear();
        }
        return text;
    }

private:
    static constexpr int Words = 8000;

    const std::string& Word()
    {
        // Picks a point on the summed frequencies and takes the first word whose sum lies above
        // it: 1.2 lies between 1 and 1.5, so it gives index 1, the second word.
        double at = std::uniform_real_distribution<double>(0, cumulative_.back())(random_);
        auto rank = std::upper_bound(cumulative_.begin(), cumulative_.end(), at) - cumulative_.begin();
        // Rounding can make the distribution return its upper bound, for which upper_bound finds
        // no entry; the limit then gives the last word.
        return words_[std::min<size_t>(static_cast<size_t>(rank), Words - 1)];
    }

    // Serves the vocabulary and the text alike, so one seed and one standard library settle the
    // whole output.
    std::mt19937 random_;
    std::vector<std::string> words_;
    std::vector<double> cumulative_;
};

void WriteTextLike(const fs::path& file, uint64_t bytes)
{
    // One maker for the whole file with a fixed seed: the text goes on from chunk to chunk instead
    // of starting over, and repeated runs measure the same data.
    TextMaker maker(1);
    std::ofstream out(file, std::ios::binary);
    for (uint64_t written = 0; written < bytes;) {
        std::string chunk = maker.Make(std::min<uint64_t>(bytes - written, 1 << 20));
        // Shortens only the last chunk, so that the file has exactly `bytes` bytes even if that
        // ends it in the middle of a word.
        chunk.resize(std::min<uint64_t>(chunk.size(), bytes - written));
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        written += chunk.size();
    }
}

void WriteRandom(const fs::path& file, uint64_t bytes)
{
    std::mt19937_64 random(2);
    std::ofstream out(file, std::ios::binary);
    // 2^17 words of 8 bytes, which is 1 MiB a write; the last write takes only the part still
    // needed.
    std::vector<uint64_t> chunk(1 << 17);
    for (uint64_t written = 0; written < bytes;) {
        for (uint64_t& word : chunk) {
            word = random();
        }
        uint64_t part = std::min<uint64_t>(bytes - written, chunk.size() * 8);
        out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(part));
        written += part;
    }
}

// One figure per round, used for speeds as well as ratios. Print needs at least one value, which
// the minimum of five rounds in main provides.
struct Ratios {
    std::vector<double> Values;
    void Add(double value) { Values.push_back(value); }
    void Print(const char* what, const char* goal) const
    {
        std::vector<double> sorted = Values;
        std::sort(sorted.begin(), sorted.end());
        // Index size / 2 is the middle of an odd count (2 of 5) and the upper of the two middle
        // values of an even one (3 of 6).
        std::printf("  %-34s median %.2f, range %.2f-%.2f%s\n", what, sorted[sorted.size() / 2], sorted.front(),
                    sorted.back(), goal);
    }
};

struct Programs {
    std::string Bnoxp;
    std::string Check;
};

// Benches one master file. Round adds a figure to each series and Print sums them up after the
// last round. programs_, runs_ and checks_ share their indices: 0 is this build and 1, if given,
// the other.
class KindBench {
public:
    KindBench(const char* kind, const char* name, const fs::path& master, const std::vector<Programs>& programs)
        : kind_(kind), name_(name), archive_(fs::path(name).replace_extension(".ZIP").string()), master_(master),
          programs_(programs), runs_(programs.size()), checks_(programs.size()), thisOverOther_(2)
    {
    }

    // This build and the other take turns going first, as zip and b-noxp do.
    std::vector<size_t> InRoundOrder(int round) const
    {
        // Even rounds give 0, 1 and odd rounds 1, 0, so that neither build always gets the earlier
        // place.
        std::vector<size_t> order;
        for (size_t p = 0; p < programs_.size(); ++p) {
            order.push_back(p);
        }
        if (round % 2 != 0) {
            std::reverse(order.begin(), order.end());
        }
        return order;
    }

    // False when a run failed: its times would mean nothing.
    bool Round(int round)
    {
        // Both halves of the round use this folder: zip leaves its archive here, and unzip and the
        // checks then read that same archive.
        TestFolder zipped;
        fs::copy_file(master_, zipped / name_);
        bool zipFirst = round % 2 == 0;
        std::vector<Timed> runs(programs_.size());
        Timed zip{};
        if (zipFirst) {
            zip = ZipRun(zipped);
        }
        for (size_t p : InRoundOrder(round)) {
            runs[p] = BnoxpRun(programs_[p].Bnoxp);
        }
        if (!zipFirst) {
            zip = ZipRun(zipped);
        }
        // zip -m has deleted its input, so the file is put back for the checks and cmp to read.
        fs::copy_file(master_, zipped / name_);
        Timed unzip{};
        std::vector<Timed> checks(programs_.size());
        if (zipFirst) {
            unzip = TimedRun({"/usr/bin/unzip", "-tq", archive_}, zipped.Path());
        }
        for (size_t p : InRoundOrder(round)) {
            checks[p] = TimedRun({programs_[p].Check, archive_, name_}, zipped.Path());
        }
        if (!zipFirst) {
            unzip = TimedRun({"/usr/bin/unzip", "-tq", archive_}, zipped.Path());
        }
        Timed cmp = TimedRun({"/usr/bin/cmp", master_.string(), name_}, zipped.Path());
        bool ok = zip.ExitCode == 0 && unzip.ExitCode == 0 && cmp.ExitCode == 0;
        std::printf("round %d %s: zip -q -m %.2f s, unzip -t %.2f s, cmp %.2f s", round + 1, kind_, zip.Seconds,
                    unzip.Seconds, cmp.Seconds);
        for (size_t p = 0; p < programs_.size(); ++p) {
            // A failed run still adds its figures and is printed with its exit code; only the
            // result tells main about it.
            ok = ok && runs[p].ExitCode == 0 && checks[p].ExitCode == 0;
            runs_[p].Add(runs[p].Seconds / zip.Seconds);
            checks_[p].Add(checks[p].Seconds / unzip.Seconds);
            // Just this build's peak is kept, over all rounds.
            peakKilobytes_ = std::max(peakKilobytes_, p == 0 ? runs[p].PeakKilobytes : 0);
            std::printf("; %s b-noxp -d %.2f s (exit %d), check %.2f s (exit %d)", p == 0 ? "this" : "other",
                        runs[p].Seconds, runs[p].ExitCode, checks[p].Seconds, checks[p].ExitCode);
        }
        std::printf("\n");
        std::fflush(stdout);
        if (programs_.size() > 1) {
            // Divides times from the same round, so that a slow spell of the machine weighs on
            // both sides of the ratio.
            thisOverOther_[0].Add(runs[0].Seconds / runs[1].Seconds);
            thisOverOther_[1].Add(checks[0].Seconds / checks[1].Seconds);
        }
        unzipSpeeds_.Add(Megabytes() / unzip.Seconds);
        checkSpeeds_.Add(Megabytes() / checks[0].Seconds);
        cmpSpeeds_.Add(Megabytes() / cmp.Seconds);
        return ok;
    }

    void Print() const
    {
        std::printf("%s, %.0f MB, zip's archive %.1f%% of it:\n", kind_, Megabytes(), zippedPercent_);
        runs_[0].Print("b-noxp -d / zip -q -m", " (goal: 1.1 or less)");
        checks_[0].Print("check / unzip -t", " (goal: 1.0 or less)");
        if (programs_.size() > 1) {
            runs_[1].Print("other b-noxp -d / zip -q -m", "");
            checks_[1].Print("other check / unzip -t", "");
            thisOverOther_[0].Print("this b-noxp -d / the other", "");
            thisOverOther_[1].Print("this check / the other", "");
        }
        checkSpeeds_.Print("check, MB/s", "");
        unzipSpeeds_.Print("unzip -t, MB/s", "");
        cmpSpeeds_.Print("cmp of two copies, MB/s", "");
        std::printf("  peak memory of b-noxp -d: %.1f MB (its largest process; goal: under 16)\n",
                    peakKilobytes_ / 1024.0);
    }

private:
    // Decimal megabytes, whereas main takes its size in MiB: 1024 there comes out as about 1074
    // here.
    double Megabytes() const { return static_cast<double>(fs::file_size(master_)) / 1e6; }

    Timed ZipRun(const TestFolder& folder)
    {
        Timed run = TimedRun({"/usr/bin/zip", "-q", "-m", archive_, name_}, folder.Path());
        // Without an archive the percentage keeps its earlier value and the division is skipped.
        if (fs::exists(folder / archive_)) {
            zippedPercent_ = 100.0 * static_cast<double>(fs::file_size(folder / archive_)) /
                             static_cast<double>(fs::file_size(master_));
        }
        return run;
    }

    // Exit code 1 too when the file was not deleted or no archive was made.
    Timed BnoxpRun(const std::string& program) const
    {
        // A folder of its own for each run, so that the program finds just the one file and no
        // archive from zip or another build.
        TestFolder folder;
        fs::copy_file(master_, folder / name_);
        Timed run =
            TimedRun({program, "-d"}, folder.Path(),
                     {{"PC_DISPLAY", "none"}, {"COMSPEC", COMMAND_PATH}, {"PATH", test::PathStartingWith(BIN_FOLDER)}});
        if (fs::exists(folder / name_) || !fs::exists(folder / archive_)) {
            // Only a reported success is turned into 1; a failure keeps its own code for the
            // round's line.
            run.ExitCode = run.ExitCode == 0 ? 1 : run.ExitCode;
        }
        return run;
    }

    // Borrowed, not copied: the caller's string must outlive the bench, as the literals in main
    // do.
    const char* kind_;
    std::string name_;
    std::string archive_;
    fs::path master_;
    std::vector<Programs> programs_;
    std::vector<Ratios> runs_;
    std::vector<Ratios> checks_;
    // Entry 0 holds the ratios of the whole runs, entry 1 those of the checks; both stay empty
    // without another build.
    std::vector<Ratios> thisOverOther_;
    Ratios checkSpeeds_;
    Ratios unzipSpeeds_;
    Ratios cmpSpeeds_;
    long peakKilobytes_ = 0;
    double zippedPercent_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    int rounds = std::max(5, argc > 2 ? std::atoi(argv[2]) : 5);  // at least five, for a median and a range
    std::vector<Programs> programs{{B_NOXP_PATH, CHECK_PATH}};
    // The other build joins only with both of its paths; a third argument alone is ignored.
    if (argc > 4) {
        programs.push_back({argv[3], argv[4]});
    }
    // Declared before the benches, so it outlives them; they keep only paths to the masters and
    // copy from them every round.
    TestFolder masters;
    WriteTextLike(masters / "TEXT.TXT", megabytes << 20);
    WriteRandom(masters / "RANDOM.BIN", megabytes << 20);
    KindBench text("text-like", "TEXT.TXT", masters / "TEXT.TXT", programs);
    KindBench random("random", "RANDOM.BIN", masters / "RANDOM.BIN", programs);
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        // Round stands on the left of &&, so it runs even after an earlier failure and every
        // series gets its figure.
        ok = text.Round(round) && ok;
        ok = random.Round(round) && ok;
    }
    std::printf("%llu MiB a file, %d rounds, folders under %s\n", static_cast<unsigned long long>(megabytes), rounds,
                fs::temp_directory_path().c_str());
    text.Print();
    random.Print();
    return ok ? 0 : 1;
}
