/*
 * Searches for the cheapest stream by dynamic programming, where a state is a column and the
 * current attribute and the cost is in bytes. Rows are planned from top to bottom, each starting
 * from the costs with which the row above ended, since colours carry over the row code. The
 * cheapest final attribute is then traced back from the last row to the first, each row naming the
 * attribute in which the one above has to end. The resulting pieces are joined in screen order
 * behind the two opening codes.
 */
#include "tools/crunch_encoder.h"

#include <algorithm>
#include <array>
#include <limits>

#include "advert/crunched_screen.h"

namespace crunch {
namespace {

constexpr int Attributes = 256;
// The count byte holds the length minus one, so 256 cells are stored as 255.
constexpr int MaxRun = 256;
// Marks a state no path leads to; half the maximum leaves room to add a cost without wrapping to a
// small one.
constexpr uint32_t Unreached = std::numeric_limits<uint32_t>::max() / 2;
constexpr uint8_t OpeningAttribute = 0x0F;  // after the opening codes 15, 16

// What a row needs at one column.
struct Need {
    uint8_t Character;
    uint8_t Attribute;
    bool Gap;  // any blank with a black background and no blink

    // A gap takes any foreground, so attributes 0x00 to 0x0F pass while 0x1E and 0x8E do not; the
    // next text colour can therefore be set before the gap.
    bool AllowsWith(uint8_t attribute) const { return Gap ? (attribute & 0xF0) == 0 : attribute == Attribute; }
};

// Colour codes set the foreground, the background and the blink bit each on its own.
uint32_t FieldChanges(uint8_t from, uint8_t to)
{
    // Each differing field takes one byte, so the sum is a cost: 0x0F to 0x9E changes all three
    // fields and costs 3.
    return ((from & 0x0F) != (to & 0x0F)) + ((from & 0x70) != (to & 0x70)) + ((from & 0x80) != (to & 0x80));
}

enum class Write : uint8_t { Literal, BlankRun, CharacterRun };

// How the cheapest way to a (column, attribute) state got there.
struct Step {
    // The write covers the cells from FromColumn up to, but not including, the column under which
    // the step is stored.
    uint32_t Cost = Unreached;
    uint8_t FromAttribute = 0;  // before the colour codes
    uint8_t FromColumn = 0;
    Write How = Write::Literal;
};

// Has to append exactly as many bytes as FieldChanges counts, or the planned costs no longer match
// the stream. From 0x0F to 0x1E it gives 14, then FirstBackground + 1.
void AppendColourCodes(uint8_t from, uint8_t to, std::vector<uint8_t>& out)
{
    if ((from & 0x0F) != (to & 0x0F)) {
        out.push_back(to & 0x0F);
    }
    if ((from & 0x70) != (to & 0x70)) {
        out.push_back(static_cast<uint8_t>(CrunchCode::FirstBackground + ((to >> 4) & 7)));
    }
    if ((from & 0x80) != (to & 0x80)) {
        // This code flips the bit instead of setting it, so it may only go out when the two
        // attributes differ in blink.
        out.push_back(CrunchCode::ToggleBlink);
    }
}

// One past the row's last written cell.
int RowEnd(const Screen& screen, int row)
{
    int end = ScreenColumns;
    // Cells written at columns 3 and 7 give 8; a row with none gives 0.
    while (end > 0 && !screen.At(row, end - 1).Written) {
        --end;
    }
    return end;
}

// An empty row yields no needs, so its planner hands the starting costs on unchanged.
std::vector<Need> RowNeeds(const Screen& screen, int row)
{
    const int end = RowEnd(screen, row);
    std::vector<Need> needs;
    for (int column = 0; column < end; ++column) {
        const Cell& cell = screen.At(row, column);
        needs.push_back(cell.Written ? Need{cell.Character, cell.Attribute, false} : Need{' ', 0, true});
    }
    return needs;
}

using States = std::array<uint32_t, Attributes>;

// Shortest paths through one row: steps[column][attribute], from the costs
// with which the row starts in each attribute.
class RowPlanner {
public:
    // Steps has one more entry than there are needs: entry 0 is the state before the first cell
    // and the last entry the state after the final one.
    RowPlanner(const std::vector<Need>& needs, const States& start) : Needs(needs), Steps(needs.size() + 1)
    {
        for (int a = 0; a < Attributes; ++a) {
            Steps[0][a].Cost = start[a];
            Steps[0][a].FromAttribute = static_cast<uint8_t>(a);
        }
        // Writes only lead to later columns, so going left to right means a column's costs are
        // final before anything extends from them.
        for (size_t column = 0; column < Needs.size(); ++column) {
            ExtendFrom(column);
        }
    }

    States EndCosts() const
    {
        States costs;
        for (int a = 0; a < Attributes; ++a) {
            costs[a] = Steps.back()[a].Cost;
        }
        return costs;
    }

    // The row's codes that end in `attribute`; returns the attribute it began in.
    uint8_t Emit(uint8_t attribute, std::vector<uint8_t>& out) const
    {
        // The steps link backwards, so the pieces are gathered from the row's end and appended in
        // reverse.
        std::vector<std::vector<uint8_t>> pieces;
        size_t column = Needs.size();
        while (column > 0) {
            const Step& step = Steps[column][attribute];
            std::vector<uint8_t> piece;
            // The colour codes precede the write because the cells take the attribute current at
            // that moment.
            AppendColourCodes(step.FromAttribute, attribute, piece);
            AppendWrite(step, column, piece);
            pieces.push_back(piece);
            attribute = step.FromAttribute;
            column = step.FromColumn;
        }
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
            out.insert(out.end(), piece->begin(), piece->end());
        }
        return attribute;
    }

private:
    void AppendWrite(const Step& step, size_t column, std::vector<uint8_t>& out) const
    {
        // A run from column 10 up to column 15 covers five cells and stores 4. A literal ignores
        // the count.
        const auto count = static_cast<uint8_t>(column - step.FromColumn - 1);
        const Need& first = Needs[step.FromColumn];
        switch (step.How) {
        case Write::Literal:
            out.push_back(first.Character);
            break;
        case Write::BlankRun:
            out.insert(out.end(), {CrunchCode::BlankRun, count});
            break;
        case Write::CharacterRun:
            out.insert(out.end(), {CrunchCode::CharacterRun, count, first.Character});
            break;
        }
    }

    void Offer(size_t column, uint8_t attribute, uint32_t cost, uint8_t from, size_t fromColumn, Write how)
    {
        Step& step = Steps[column][attribute];
        // On equal costs the earlier offer stays.
        if (cost < step.Cost) {
            step = Step{cost, from, static_cast<uint8_t>(fromColumn), how};
        }
    }

    void ExtendFrom(size_t column)
    {
        // Only the states some write reached can be colour sources.
        std::vector<uint8_t> reached;
        for (int a = 0; a < Attributes; ++a) {
            if (Steps[column][a].Cost < Unreached) {
                reached.push_back(static_cast<uint8_t>(a));
            }
        }
        for (int to = 0; to < Attributes; ++to) {
            const auto attribute = static_cast<uint8_t>(to);
            if (!Needs[column].AllowsWith(attribute)) {
                continue;
            }
            uint32_t best = Unreached;
            uint8_t from = 0;
            // An attribute already reached is its own source at no extra cost; otherwise the
            // source whose total with colour changes is lowest wins.
            for (uint8_t source : reached) {
                const uint32_t cost = Steps[column][source].Cost + FieldChanges(source, attribute);
                if (cost < best) {
                    best = cost;
                    from = source;
                }
            }
            if (best < Unreached) {
                OfferWrites(column, attribute, best, from);
            }
        }
    }

    void OfferWrites(size_t column, uint8_t attribute, uint32_t cost, uint8_t from)
    {
        const uint8_t character = Needs[column].Character;
        // A character below FirstCharacter would be read as a code, so it can only go out as a
        // run, even for one cell.
        if (character >= CrunchCode::FirstCharacter) {
            Offer(column + 1, attribute, cost + 1, from, column, Write::Literal);
        }
        // Each length is offered, not just the longest, since stopping early can leave a better
        // follow-up. Gaps count as blanks here, so a written blank, a gap and another blank of the
        // same black-background attribute fit one run.
        for (size_t end = column; end < Needs.size() && end - column < MaxRun; ++end) {
            const Need& need = Needs[end];
            if (need.Character != character || !need.AllowsWith(attribute)) {
                break;
            }
            // A blank run always beats a character run of blanks.
            if (character == ' ') {
                Offer(end + 1, attribute, cost + 2, from, column, Write::BlankRun);
            } else {
                // The added 1, 2 or 3 has to equal the bytes AppendWrite emits. Five equal
                // characters cost 3 as a run against 5 as literals.
                Offer(end + 1, attribute, cost + 3, from, column, Write::CharacterRun);
            }
        }
    }

    const std::vector<Need>& Needs;
    std::vector<std::array<Step, Attributes>> Steps;
};

}  // namespace

std::vector<uint8_t> EncodeScreen(const Screen& screen)
{
    std::vector<std::vector<Need>> needs;
    std::vector<RowPlanner> planners;
    // Each planner keeps a reference to its element of needs and reads it again in Emit, so the
    // vector must not reallocate while rows are added.
    needs.reserve(ScreenRows);
    planners.reserve(ScreenRows);
    States costs;
    costs.fill(Unreached);
    costs[OpeningAttribute] = 0;
    for (int row = 0; row < ScreenRows; ++row) {
        needs.push_back(RowNeeds(screen, row));
        planners.emplace_back(needs.back(), costs);
        costs = planners.back().EndCosts();  // the row code itself changes no colour
    }
    // These costs have accumulated over all rows, so the minimum is for the whole screen. The
    // fixed opening and row codes are the same for every path and are left out.
    uint8_t attribute = static_cast<uint8_t>(std::min_element(costs.begin(), costs.end()) - costs.begin());
    std::vector<std::vector<uint8_t>> rows(ScreenRows);
    for (int row = ScreenRows - 1; row >= 0; --row) {
        attribute = planners[static_cast<size_t>(row)].Emit(attribute, rows[static_cast<size_t>(row)]);
    }
    std::vector<uint8_t> stream{CrunchCode::LastForeground, CrunchCode::FirstBackground};
    for (const auto& codes : rows) {
        stream.insert(stream.end(), codes.begin(), codes.end());
        stream.push_back(CrunchCode::NextRow);
    }
    return stream;
}

bool Shows(const Screen& decoded, const Screen& art)
{
    for (int row = 0; row < ScreenRows; ++row) {
        const int end = RowEnd(art, row);
        for (int column = 0; column < ScreenColumns; ++column) {
            const Cell& got = decoded.At(row, column);
            const Cell& want = art.At(row, column);
            // Gaps are compared loosely because the planner may cross them in any foreground; past
            // the row's end even a blank counts as a difference.
            const bool fits = want.Written   ? got == want
                              : column < end ? got.Written && got.Character == ' ' && (got.Attribute & 0xF0) == 0
                                             : !got.Written;
            if (!fits) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace crunch
