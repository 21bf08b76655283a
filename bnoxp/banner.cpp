/*
 * Writes a fixed two-line banner to the console, one WriteLine call per array element.
 */
#include "bnoxp/banner.h"

#include "machine/console.h"

namespace {

constexpr const char* BannerLines[2] = {
    "B-NoxP  -  one archive for every file",
    "Made on special request of ZiNK-Ra",
};

}  // namespace

void ShowBanner()
{
    for (const char* line : BannerLines) {
        WriteLine(line);
    }
}
