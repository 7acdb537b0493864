// The versus display: the player's head icon beside the opponent's, chosen by the stored mode.
#pragma once

#include <vector>

#include "game/match/GameNames.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/render/Texture.h"

namespace fletch {

class FightLoadManager : public Behaviour {
  FLETCH_COMPONENT(FightLoadManager)
 public:
  void declareFields(Fields& f) override;
  void start() override;

  Ref<GameObject> playerIcon;
  Ref<GameObject> enemyIcon;
  std::vector<Texture> availableHeadIcons;

 private:
  void showIcon(const Ref<GameObject>& icon, int index);

  int playerIconID = 0;
  int enemyIconID = 0;
  GameMode gameMode = GameMode::none;
};

}  // namespace fletch
