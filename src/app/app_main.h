#pragma once

namespace bivo {

// The game's command line (see `bivo-tents --help`):
//   --scene NAME           the scene to open: by default "SceneMainMenu" when it is registered,
//                          else the development scene "SceneGallery"
//   --board DIFF:N         open that board at once ("EASY:5"): selects it, starts or continues
//                          its match and opens "SceneMatch"
//   --screenshot FILE      draw --frames frames (default 1) on a clock that moves exactly one
//                          frame each time, write the last one as a PNG and exit; works without a
//                          display with SDL_VIDEODRIVER=offscreen
//   --board DIFF:N         open a board straight into its match (EASY:5; the difficulty's
//                          name or number 1-5)
//   --frames N             frames for --screenshot or --headless
//   --click FRAME:X:Y      with --screenshot: press the left button at window point (X, Y) on
//                          frame FRAME and release it one frame later (repeatable)
//   --headless             run --frames frames without a window and exit (a quick check that a
//                          scene builds and runs)
//   --gallery-page N       the page SceneGallery opens on (0 board and widgets, 1 sprites)
//   --width W --height H   window size in window units (540 x 960 by default)
//   --font FILE --font-bold FILE   the two font faces (else $BIVO_FONT, $BIVO_FONT_BOLD, else
//                          DejaVu Sans from fonts-dejavu-core)
// Returns the process exit code: 0, 1 when no window can be opened or the screenshot cannot be
// written, 2 for a bad command line, a scene that is not registered or a board that does not
// exist.
int RunBivoTents(int argc, char** argv);

}  // namespace bivo
