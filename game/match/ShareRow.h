// The row of the results that a player sends to a friend: the daily's share line with COPY,
// and after a won duel against the computer CHALLENGE, which makes the link to the same duel
// with the throws to beat, shows it and copies it; COPY copies what the row shows. After a
// challenge it also says whether the challenge was beaten.
#pragma once

#include <string>

#include "game/match/ButtonPress.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace fletch {

class ShareRow : public Behaviour {
  FLETCH_COMPONENT(ShareRow)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;
  void lateUpdate() override;

  static constexpr const char* kCopiedText = "Copied: paste it to a friend";

  Ref<GameObject> panel;   // the results panel: the row is filled when it shows
  Ref<GameObject> tally;   // the MatchTally
  Ref<GameObject> terms;   // the DuelTerms
  Ref<GameObject> line;    // TextLabel: the share line, the verdict or the link
  Ref<GameObject> status;  // TextLabel under it: "Copied ..."
  Ref<GameObject> copyButton;
  Ref<GameObject> challengeButton;
  AudioClipRef tapSfx;

  // The text COPY puts on the clipboard now (empty while there is none).
  const std::string& copyText() const { return copyText_; }
  // The challenge link of this duel (its text only, empty unless won against the computer).
  const std::string& challengeLink() const { return link_; }

 private:
  void fill();
  void challenge();
  void copy();
  void setLine(const std::string& text);
  // The buttons shown side by side, or one alone in the middle.
  void arrangeButtons();

  ButtonPress press_;
  Ray ray_;
  RaycastHit hit_;
  bool filled_ = false;
  std::string copyText_;
  std::string link_;
  float buttonSpacing_ = 0;  // the scene's distance from the middle to each of the two
};

}  // namespace fletch
