#include "game/frontend/ArmouryController.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/archers/PlayerArsenal.h"
#include "game/match/ButtonPulse.h"
#include "game/match/GameNames.h"
#include "game/match/SoundSwitch.h"
#include "game/match/TimeDefaults.h"
#include "game/projectiles/MasterWeaponManager.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Texture.h"

namespace fletch {

FLETCH_REGISTER(ArmouryController);

namespace {

// The box a weapon's picture is fitted into, keeping its shape (an arrow is long and thin, a
// bomb round).
constexpr float kPictureWidth = 1.9f;
constexpr float kPictureHeight = 0.85f;

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kDimmed{0.6f, 0.6f, 0.6f, 1};
// The row of the weapon equipped stands out.
const glm::vec4 kPanel{0.1f, 0.12f, 0.2f, 0.55f};
const glm::vec4 kEquippedPanel{0.1f, 0.32f, 0.16f, 0.7f};

// A row template without the named child stops with an error that names it, rather than failing
// later on a null pointer.
TextLabel& labelOf(GameObject& row, const char* child) {
  GameObject* o = row.findChild(child);
  if (!o) throw ScriptError(std::string("armoury row has no \"") + child + "\"");
  return o->need<TextLabel>();
}

}  // namespace

void ArmouryController::declareFields(Fields& f) {
  f.add("rowTemplate", rowTemplate, Fields::Required);
  f.add("rows", rows, Fields::Required);
  f.add("rowSpacing", rowSpacing);
  f.add("coinLabel", coinLabel, Fields::Required);
  f.add("statusLabel", statusLabel, Fields::Required);
  f.add("backButton", backButton, Fields::Required);
  f.add("buyPicture", buyPicture, Fields::Required);
  f.add("equipPicture", equipPicture, Fields::Required);
  f.add("tapSfx", tapSfx);
  f.add("boughtSfx", boughtSfx);
  f.add("deniedSfx", deniedSfx);
}

void ArmouryController::awake() {
  TimeDefaults::apply(engine().time());
  SoundSwitch::applyStored();
  int index = 0;
  // Rows must exist before refresh() below, which fills in prices, buttons and panels by walking
  // rows_.
  for (const auto& weapon : WeaponTable::rows()) buildRow(weapon, index++);
  say("Every duel and bird hunt pays coins");
  refresh();
}

void ArmouryController::buildRow(const WeaponTable::Row& weapon, int index) {
  Engine& e = engine();
  // Rows run downwards from the holder's position: at a spacing of 1.35, index 2 sits 2.7 below
  // the first.
  glm::vec3 at = rows->transform().position() + glm::vec3(0, -rowSpacing * float(index), 0);
  GameObject& row = e.instantiate(rowTemplate, at, glm::vec3(0));
  row.setName(std::string("Row-") + weapon.label);
  row.setParent(rows.get());
  if (GameObject* picture = row.findChild("Picture")) {
    auto& sprite = picture->need<SpriteRenderer>();
    Texture texture = Texture::load(e.assets(), weapon.picture);
    sprite.material().setMainTexture(texture);
    // At least 1 each way, so a texture without a size can't cause a division by zero.
    float w = float(std::max(texture.width(), 1)), h = float(std::max(texture.height(), 1));
    // The tighter side decides: a 400 x 100 picture scales by 1.9 / 400 to 1.9 x 0.475, while a
    // 100 x 100 one scales by 0.85 / 100 to 0.85 x 0.85.
    float scale = std::min(kPictureWidth / w, kPictureHeight / h);
    sprite.setSize({w * scale, h * scale});
  }
  labelOf(row, "Name").setText(weapon.label);
  std::string damage = fmt::format("DAMAGE {}", weapon.damage());
  // A weapon a press sets off also hurts with its blast.
  if (weapon.setOffByPress)
    damage += fmt::format("\nBLAST {}", MasterWeaponManager::bombExplosionDamage);
  labelOf(row, "Damage").setText(damage);
  GameObject* action = row.findChild("Action");
  if (!action) throw ScriptError("armoury row has no \"Action\" button");
  // Keeps what refresh() and update() need later: the table row to compare by address, and the
  // button to match against taps.
  rows_.push_back({&weapon, &row, action});
}

void ArmouryController::refresh() {
  Prefs& prefs = engine().prefs();
  int coins = prefs.getInt(keys::PlayerCoins, 0);
  coinLabel->need<TextLabel>().setText(std::to_string(coins));
  // Equipped is a reference into the table, compared by address below to find its row.
  const WeaponTable::Row& equipped = PlayerArsenal::equipped(prefs);
  for (const RowView& view : rows_) {
    if (!view.object || !view.action) continue;
    const WeaponTable::Row& weapon = *view.weapon;
    bool owned = PlayerArsenal::owns(prefs, weapon);
    TextLabel& price = labelOf(*view.object, "Price");
    if (GameObject* coin = view.object->findChild("Coin")) coin->setActive(!owned);
    price.setText(owned ? (weapon.price == 0 ? "FREE" : "OWNED") : std::to_string(weapon.price));
    TextLabel& action = labelOf(*view.action, "Label");
    auto& button = view.action->need<SpriteRenderer>();
    button.material().setMainTexture(owned ? equipPicture : buyPicture);
    if (GameObject* panel = view.object->findChild("Panel"))
      panel->need<SpriteRenderer>().material().setColor(&weapon == &equipped ? kEquippedPanel
                                                                             : kPanel);
    // Tested ahead of the equipped and owned cases because it overrides them: while the purchase
    // is pending, the price, coin and picture set above from `owned` are put back to those of a
    // weapon for sale.
    if (&weapon == buying_) {
      // Not owned until the store says so.
      price.setText(std::to_string(weapon.price));
      if (GameObject* coin = view.object->findChild("Coin")) coin->setActive(true);
      button.material().setMainTexture(buyPicture);
      action.setText("SAVING");
      button.material().setColor(kDimmed);
    } else if (&weapon == &equipped) {
      action.setText("EQUIPPED");
      button.material().setColor(kDimmed);
    } else if (owned) {
      action.setText("EQUIP");
      button.material().setColor(kWhite);
    } else {
      action.setText("BUY");
      // Still pressable when it is too dear: the status line then says how many are missing.
      button.material().setColor(coins >= weapon.price ? kWhite : kDimmed);
    }
  }
}

void ArmouryController::update() {
  Engine& e = engine();
  Ray ray;
  RaycastHit hit;
  GameObject* released = press_.released(e.input(), ray, hit);
  followPurchase();
  if (leaving_) return;
  // Back leaves the armoury, as Escape does.
  e.input().claimBack();
  if (e.input().getKeyDown(Key::Escape)) {
    back();
    return;
  }
  if (!released || !canTap_) return;
  if (released == backButton.get()) {
    back();
    return;
  }
  for (const RowView& view : rows_)
    if (released == view.action.get()) {
      act(view);
      return;
    }
}

void ArmouryController::act(const RowView& row) {
  playSfx(tapSfx);
  startSequence(ButtonPulse::pulse(row.action, kPulseSpeed, canTap_), "pulse");
  Prefs& prefs = engine().prefs();
  const WeaponTable::Row& weapon = *row.weapon;
  // Comes before the ownership test, so a weapon whose purchase is pending can't be equipped yet.
  if (&weapon == buying_) return;  // still being saved
  if (PlayerArsenal::owns(prefs, weapon)) {
    if (&PlayerArsenal::equipped(prefs) != &weapon) {
      PlayerArsenal::equip(prefs, weapon);
      say(fmt::format("{} equipped: you throw it in every duel", weapon.label));
    } else {
      say(fmt::format("{} is equipped already", weapon.label));
    }
    refresh();
    return;
  }
  buy(weapon);
}

// Starts the purchase and leaves the outcome to followPurchase. A tap on a second weapon meanwhile
// still pulses its button but buys nothing.
void ArmouryController::buy(const WeaponTable::Row& weapon) {
  // One purchase at a time: the first is still being saved.
  if (purchase_) return;
  // Set before followPurchase() is called, since that returns at once unless both the purchase and
  // its weapon are known.
  buying_ = &weapon;
  // Paid only if the coins on disk cover the price and the weapon is not owned there yet, so
  // two games sharing the store can never spend the same coins twice.
  purchase_ = engine().prefs().purchase(keys::PlayerCoins, weapon.price, keys::UnlockedWeapons,
                                        weapon.storedValue());
  // Asked straight away, so an answer that is ready shows in the same frame; otherwise update()
  // keeps asking.
  followPurchase();
}

void ArmouryController::followPurchase() {
  if (!purchase_ || !buying_) return;
  Prefs& prefs = engine().prefs();
  // Refers to the table row itself, so the messages below can still use it after buying_ is
  // cleared.
  const WeaponTable::Row& weapon = *buying_;
  Prefs::Purchase outcome = prefs.purchaseStatus(*purchase_);
  if (outcome == Prefs::Purchase::Pending) {
    // Another game holds the store: the coins already show as spent, and go back if the store
    // refuses the purchase once it can be asked.
    say(fmt::format("Saving... (buying the {})", weapon.label));
    refresh();
    return;
  }
  // Cleared before refresh(), or the row would still read SAVING; this also lets the next purchase
  // begin.
  purchase_.reset();
  buying_ = nullptr;
  switch (outcome) {
    case Prefs::Purchase::Bought:
      playSfx(boughtSfx);
      say(fmt::format("{} bought! EQUIP it to throw it in your duels", weapon.label));
      break;
    case Prefs::Purchase::TooFewCoins:
      playSfx(deniedSfx);
      say(fmt::format("Not enough coins: the {} costs {}, you have {}", weapon.label, weapon.price,
                      prefs.getInt(keys::PlayerCoins, 0)));
      break;
    case Prefs::Purchase::AlreadyOwned:
      say(fmt::format("You own the {} already: EQUIP it to throw it", weapon.label));
      break;
    // Pending has already returned above, so in practice this branch serves Failed and Unknown.
    case Prefs::Purchase::Failed:
    case Prefs::Purchase::Unknown:
    case Prefs::Purchase::Pending:
      playSfx(deniedSfx);
      say("The store could not be saved, so nothing was bought");
      break;
  }
  refresh();
}

void ArmouryController::back() {
  // Set first so that update() ignores further taps and Escape, and the menu is not asked for
  // twice.
  leaving_ = true;
  playSfx(tapSfx);
  if (backButton) startSequence(ButtonPulse::pulse(backButton, kPulseSpeed, canTap_), "pulse");
  engine().loadScene(scenes::Menu);
}

void ArmouryController::say(std::string text) {
  status_ = std::move(text);
  statusLabel->need<TextLabel>().setText(status_);
}

// Clips are optional: an unset one is silent.
void ArmouryController::playSfx(const AudioClipRef& clip) {
  if (clip) playSfxOn(gameObject(), clip);
}

}  // namespace fletch
