#include "game/adverts/Vornakle.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/Operations.h"
#include "platform/services/AddressOpener.h"

namespace fletch {

FLETCH_REGISTER(Vornakle);

void Vornakle::declareOperations(Operations& ops) {
  ops.add("ObjectShowInPlayStore", [this] { ObjectShowInPlayStore(); });
}

void Vornakle::ObjectShowInPlayStore() {
  Engine& e = engine();
  // Checked at load to be a package name, so the address can carry nothing else.
  const std::string& storeId = e.settings().adverts.promotedStoreId;
  if (storeId.empty()) {
    e.log().error("Vornakle: project.json sets no adverts.promotedStoreId; no store page to open");
    return;
  }
  e.addressOpener().open("market://details?id=" + storeId);
  e.log().info("Play Store Open");
  e.log().info(storeId);
}

}  // namespace fletch
