// ADVERT: the board's picture with its scroller on 80x50, then the title
// lines fading in under the raster gradient on 80x25.
#include "advert/advert_picture.h"
#include "advert/crunched_screen.h"
#include "advert/gradient.h"
#include "advert/palette.h"
#include "advert/scroller.h"
#include "advert/screen_setup.h"
#include "machine/console.h"
#include "machine/program.h"
#include "machine/vga.h"

namespace {

constexpr char TitleName[] = "                                 N O r V I k ";
constexpr char TitleLegend[] = "                            Tha LeGenD ConTinues...";
constexpr char TitleCall[] = "                 \xED   CaLL +999 55 501 234  /  055 501 234   \xED ";
constexpr char TitleDays[] = "     \xED  EvEry FriDay & SaTuRdaY and every NonWorkinG Day except SunDay  \xED";
constexpr char TitleCredit[] = "                          \xED  AdVeRT CoDeD bY TorNeX  \xED";
static_assert(sizeof(TitleName) - 1 == 45 && sizeof(TitleLegend) - 1 == 51 && sizeof(TitleCall) - 1 == 62 &&
              sizeof(TitleDays) - 1 == 73 && sizeof(TitleCredit) - 1 == 54);

constexpr uint16_t Title80x25 = 25;  // not 0-3 or 7, so the console picks mode 3
constexpr uint8_t TitleColour = 1;
constexpr uint16_t FadeInFrames = 100;
constexpr uint16_t FirstFadeDelay = 5;

void WriteLineEnds(uint8_t count)
{
    for (uint8_t i = 0; i < count; ++i) {
        WriteLineEnd();
    }
}

void ShowPictureWithScroller()
{
    SetUpScreen();
    GetFontPointer();
    BuildPositionTable();
    UncrunchScreen(AdvertPicture, FarPointer{ColourTextSegment, 0}, AdvertPictureLength);
    RunScroller();
    // Ctrl-Break also leaves a key, which stopped the scroller: end here,
    // before the fade, with the picture still on the screen.
    CheckCtrlBreak();
    FadeOut(FirstFadeDelay);
    ReadKey();
}

void WriteTitle()
{
    SetTextColour(TitleColour);
    WriteLineEnds(2);
    WriteText(TitleName);
    WriteLineEnds(4);
    WriteText(TitleLegend);
    WriteLineEnds(3);
    WriteText(TitleCall);
    WriteLineEnds(2);
    WriteText(TitleDays);
    WriteLineEnds(3);
    WriteText(TitleCredit);
    WriteLineEnds(1);
    MoveCursor(44, 10);  // on the "/" of the telephone line
}

void ShowTitle()
{
    SetTextMode(Title80x25);
    for (uint8_t& entry : GradientState) {
        entry = 0;
    }
    RasterPass();  // colour 1 black, so the lines appear unseen
    WriteTitle();
    do {
        ++FrameCount;
        GradientStep();
        RasterPass();
    } while (FrameCount != FadeInFrames);
    SetDacColour(TitleColour, GradientState[5], GradientState[4], GradientState[4]);
    ReadKey();
    FadeOut(0);
}

}  // namespace

void ProgramMain()
{
    ClearScreen();
    ShowPictureWithScroller();
    ShowTitle();
    SetTextMode(CurrentModeValue());
}
