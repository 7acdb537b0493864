// Which straight paths the software renderer may take. Each copies a rule of SDL's own (the
// 16.16 stepping of its stretch, where its triangles put corners and texels, how its blended
// fill rounds), and SDL's
// versions change such rules: when the renderer starts, a small probe is drawn by SDL and by
// each path, and a path whose pixels differ from SDL's is switched off, with one warning on
// standard error (never a line of the game's log, which the builds compare line for line).
// SDL then draws what that path would have.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace fletch {

class StraightDrawing;

class StraightPaths {
 public:
  // What a probe of one path found: pixels it painted, and those that differ from SDL's.
  struct Probe {
    int64_t painted = 0;
    int64_t differ = 0;
    bool matches = true;
  };

  // Every path on, unchecked (a renderer told so by a test).
  StraightPaths() = default;
  StraightPaths(bool stretch, bool quad, bool fill = true)
      : stretch_(stretch), quad_(quad), fill_(fill) {}

  // Draws the probe with SDL and with `drawing`, and switches off each path that differs;
  // when any is off, says which in one line on `warnings` (null: says nothing).
  static StraightPaths check(StraightDrawing& drawing, std::FILE* warnings = stderr);
  // The check of the SDL this process runs on, with the renderer's own drawing: made once,
  // the first time a software renderer starts.
  static const StraightPaths& ofThisSdl();

  // Unblended stretches drawn by nearest texels straight into the frame.
  bool stretch() const { return stretch_; }
  // Turned pictures drawn straight into the frame.
  bool quad() const { return quad_; }
  // Blended fills drawn straight into the frame.
  bool fill() const { return fill_; }
  const Probe& stretchProbe() const { return stretchProbe_; }
  const Probe& quadProbe() const { return quadProbe_; }
  const Probe& fillProbe() const { return fillProbe_; }
  // The warning said when a path is off ("" when all are on).
  const std::string& warning() const { return warning_; }

 private:
  static Probe probeStretch(StraightDrawing& drawing);
  static Probe probeQuad(StraightDrawing& drawing);
  static Probe probeFill(StraightDrawing& drawing);

  bool stretch_ = true, quad_ = true, fill_ = true;
  Probe stretchProbe_, quadProbe_, fillProbe_;
  std::string warning_;
};

}  // namespace fletch
