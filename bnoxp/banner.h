#pragma once
// The two banner lines written at the top of the cleared screen.
void ShowBanner();
