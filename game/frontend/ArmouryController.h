// The armoury: lists every weapon of the weapon table with its picture, damage and price, and
// lets the player BUY a weapon with the stored coins and EQUIP one they own for the duels to
// come. A purchase is one conditional update of the store (it pays only if the coins on disk
// cover the price and the weapon is not owned yet); the screen says why one is refused, and
// that it is saving while another program holds the store. BACK, Escape and the phone's Back
// return to the menu.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/match/ButtonPress.h"
#include "game/projectiles/WeaponTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"
#include "platform/render/Texture.h"

namespace fletch {

class ArmouryController : public Behaviour {
  FLETCH_COMPONENT(ArmouryController)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  TemplateRef rowTemplate;
  Ref<GameObject> rows;  // the first row goes here, the others below it
  float rowSpacing = 1.35f;
  Ref<GameObject> coinLabel;
  Ref<GameObject> statusLabel;
  Ref<GameObject> backButton;
  // The action button's pictures: BUY, and EQUIP for a weapon owned.
  Texture buyPicture;
  Texture equipPicture;
  AudioClipRef tapSfx;
  AudioClipRef boughtSfx;
  AudioClipRef deniedSfx;

  // What the status line says now (tests read it).
  const std::string& status() const { return status_; }

 private:
  struct RowView {
    const WeaponTable::Row* weapon;
    Ref<GameObject> object;
    Ref<GameObject> action;
  };

  void buildRow(const WeaponTable::Row& weapon, int index);
  void refresh();
  void act(const RowView& row);
  void buy(const WeaponTable::Row& weapon);
  void followPurchase();
  void back();
  void say(std::string text);
  void playSfx(const AudioClipRef& clip);

  std::vector<RowView> rows_;
  ButtonPress press_;
  bool canTap_ = true;  // closed while a button pulses
  bool leaving_ = false;
  // The purchase being saved, and the weapon it is for.
  std::optional<uint64_t> purchase_;
  const WeaponTable::Row* buying_ = nullptr;
  std::string status_;
  static constexpr float kPulseSpeed = 12;
};

}  // namespace fletch
