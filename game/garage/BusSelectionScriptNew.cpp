/*
 * Runs the garage screen: it pages through the buses, sells locked ones for cash, pays cash for a
 * video and records which bus was chosen. The store holds cash, ownership and selection, while
 * currentBus holds only the bus on show, so each button handler reads the store afresh before it
 * decides. Paging redraws the buttons and price through BusStatus. A purchase runs from the buy
 * button to one of two dialogs, and the sale itself happens only on the confirming answer. Both
 * ways out pass through leaveGarage, which hands control back to the menu and run scripts.
 */
#include "game/garage/BusSelectionScriptNew.h"

#include <stdexcept>

#include "engine/ads/AdServices.h"
#include "game/frontend/MainMenuScript.h"
#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"

namespace game {

// The strings are the names by which these members are looked up from outside the code, so
// renaming a C++ member must leave its string as it is.
void BusSelectionScriptNew::reflect(Reflect<BusSelectionScriptNew>& r) {
  r.field("cashText", &BusSelectionScriptNew::cashText)
      .field("BuyButton", &BusSelectionScriptNew::BuyButton)
      .field("SelectButton", &BusSelectionScriptNew::SelectButton)
      .field("Locked", &BusSelectionScriptNew::Locked)
      .field("busPrices", &BusSelectionScriptNew::busPrices)
      .field("BusPriceText", &BusSelectionScriptNew::BusPriceText)
      .field("BuyDialog", &BusSelectionScriptNew::BuyDialog)
      .field("NotEnoughCashDialog", &BusSelectionScriptNew::NotEnoughCashDialog)
      .field("CarSelectionMenu", &BusSelectionScriptNew::CarSelectionMenu)
      .field("MainSelectionMenu", &BusSelectionScriptNew::MainSelectionMenu)
      .field("CarSelectionScene", &BusSelectionScriptNew::CarSelectionScene)
      .field("MainSelectionScene", &BusSelectionScriptNew::MainSelectionScene)
      .field("VideoButton", &BusSelectionScriptNew::VideoButton)
      .field("currentBus", &BusSelectionScriptNew::currentBus)
      .field("Cars", &BusSelectionScriptNew::Cars)
      .method("RightButtonClicked", &BusSelectionScriptNew::RightButtonClicked)
      .method("LeftButtonClicked", &BusSelectionScriptNew::LeftButtonClicked)
      .method("BuyButtonClicked", &BusSelectionScriptNew::BuyButtonClicked)
      .method("YesButtonClickedBuyDialog", &BusSelectionScriptNew::YesButtonClickedBuyDialog)
      .method("NoButtonClickedBuyDialog", &BusSelectionScriptNew::NoButtonClickedBuyDialog)
      .method("OkButtonNotEnoughCash", &BusSelectionScriptNew::OkButtonNotEnoughCash)
      .method("SelectButtonClicked", &BusSelectionScriptNew::SelectButtonClicked)
      .method("BackButtonClicked", &BusSelectionScriptNew::BackButtonClicked)
      .method("VideoButtonClicked", &BusSelectionScriptNew::VideoButtonClicked);
}

// ---- opening ---------------------------------------------------------------------------------

void BusSelectionScriptNew::onEnable() {
  // Any bus may still be visible from the last visit, so all are hidden before bus 0 is shown.
  HideAllBuses();
  cashText->text = counterText(store().getInt(kUserCash, kUserCashDefault));
  currentBus = 0;
  Cars.at(0)->setActive(true);
  BusStatus(0);
}

// ---- display of one bus ----------------------------------------------------------------------

bool BusSelectionScriptNew::isOwned(int busNumber) const {
  // Bus 0 is answered before the store is read, so it counts as owned even if nothing was ever
  // stored for it.
  return busNumber == 0 || store().getInt(busStatusKey(busNumber), kBusStatusDefault) == kBusOwned;
}

void BusSelectionScriptNew::showOwned() {
  Locked->setActive(false);
  BuyButton->setActive(false);
  SelectButton->setActive(true);
  BusPriceText->text = "";
}

// Sets the locked marker, both buttons and the price together, so nothing carries over from the
// bus shown before. It does not touch the bus models; callers switch those themselves.
void BusSelectionScriptNew::BusStatus(int busNumber) {
  if (isOwned(busNumber)) {
    showOwned();
    return;
  }
  // Not owned, and so is any stored value the game never writes: select and buy treat such a bus
  // as not owned too, so it shows locked with its own price (never the price of the bus before).
  Locked->setActive(true);
  BuyButton->setActive(true);
  SelectButton->setActive(false);
  BusPriceText->text = "Price " + std::to_string(busPrices.at(static_cast<std::size_t>(busNumber)));
}

void BusSelectionScriptNew::HideAllBuses() {
  for (auto& car : Cars) car->setActive(false);
}

// Clears the buy button and locked marker while a dialog is up; the price text stays.
// ShowLockedButtons is the counterpart for a dialog dismissed without a sale.
void BusSelectionScriptNew::HideLockedButtons() {
  BuyButton->setActive(false);
  Locked->setActive(false);
}

void BusSelectionScriptNew::ShowLockedButtons() {
  BuyButton->setActive(true);
  Locked->setActive(true);
}

// Guards the handlers that use the index for prices, ownership or the stored selection. Throwing
// here stops them before they write anything to the store.
int BusSelectionScriptNew::shownBus() const {
  if (currentBus < 0 || currentBus >= kBusCount)
    throw std::out_of_range("the bus on show is " + std::to_string(currentBus) + ", not a bus from 0 to " +
                            std::to_string(kBusCount - 1));
  return currentBus;
}

// ---- paging ----------------------------------------------------------------------------------

void BusSelectionScriptNew::page(int step) {
  click();
  // Wraps at the fixed bounds 0 and 13; the remainder keeps even a stray value within them.
  currentBus = ((currentBus + step) % kBusCount + kBusCount) % kBusCount;
  BusStatus(currentBus);
  HideAllBuses();
  Cars.at(static_cast<std::size_t>(currentBus))->setActive(true);
}

// From bus 13 the sum is 14, and 14 % 14 gives 0, the first bus.
void BusSelectionScriptNew::RightButtonClicked() { page(+1); }

// From bus 0 the sum is -1. C++ keeps the sign of the remainder, so adding 14 is what turns it
// into 13, the last bus.
void BusSelectionScriptNew::LeftButtonClicked() { page(-1); }

// ---- buying ----------------------------------------------------------------------------------

void BusSelectionScriptNew::BuyButtonClicked() {
  click();
  const int price = busPrices.at(static_cast<std::size_t>(shownBus()));
  // Cash equal to the price is enough: with 500 held, a price of 500 opens the purchase dialog and
  // 501 the refusal.
  if (store().getInt(kUserCash, kUserCashDefault) < price)
    NotEnoughCashDialog->setActive(true);
  else
    BuyDialog->setActive(true);
  HideLockedButtons();
}

void BusSelectionScriptNew::OkButtonNotEnoughCash() {
  click();
  NotEnoughCashDialog->setActive(false);
  ShowLockedButtons();
}

void BusSelectionScriptNew::NoButtonClickedBuyDialog() {
  click();
  BuyDialog->setActive(false);
  ShowLockedButtons();
}

// Closes the dialog before any check, so each early return leaves it closed. Ownership is tested
// before cash, so a bus already owned costs nothing.
void BusSelectionScriptNew::YesButtonClickedBuyDialog() {
  click();
  const int bus = shownBus();
  const int price = busPrices.at(static_cast<std::size_t>(bus));
  BuyDialog->setActive(false);
  // The dialog opens only with the price in hand, but the sale itself checks again: a bus is
  // never sold twice, nor on credit, whatever called this.
  if (isOwned(bus)) return;
  const int held = store().getInt(kUserCash, kUserCashDefault);
  if (held < price) {
    NotEnoughCashDialog->setActive(true);
    return;
  }
  // The buy button and locked marker were already hidden when the dialog opened, so only the
  // select button has to appear.
  SelectButton->setActive(true);
  store().setInt(busStatusKey(bus), kBusOwned);
  // Cannot go negative, since less cash than the price returned above: 800 held and a price of 500
  // leave 300.
  const int cash = held - price;
  store().setInt(kUserCash, cash);
  cashText->text = std::to_string(cash);
}

// ---- choosing and leaving --------------------------------------------------------------------

void BusSelectionScriptNew::SelectButtonClicked() {
  click();
  const int bus = shownBus();
  if (!isOwned(bus)) {
    // Selecting a bus not owned becomes an attempt to buy it; the stored selection stays unchanged
    // and the garage stays open.
    BuyButtonClicked();
    return;
  }
  // Stored before leaving, because leaving enables scripts that refresh at that moment.
  store().setInt(kSelectedBus, bus);
  leaveGarage();
}

void BusSelectionScriptNew::BackButtonClicked() {
  click();
  leaveGarage();
}

void BusSelectionScriptNew::leaveGarage() {
  // Undoes the main menu's garage entry; the run controller and the menu refresh on enabling.
  CarSelectionMenu->setActive(false);
  MainSelectionMenu->setActive(true);
  CarSelectionScene->setActive(false);
  MainSelectionScene->setActive(true);
  findScript<GamePlayHandler>("GamePlayHandler")->setEnabled(true);
  findScript<MainMenuScript>("MainMenuScript")->setEnabled(true);
  // This script goes off last, once the others are on again. The next opening enables it anew,
  // which runs onEnable and returns the display to bus 0.
  findScript<BusSelectionScriptNew>("BusSelectionScriptNew")->setEnabled(false);
}

// ---- video for cash --------------------------------------------------------------------------

void BusSelectionScriptNew::VideoButtonClicked() {
  // When no video is ready the press only clicks, and cash stays as it was.
  RewardedVideoService& video = world().ads().video();
  if (video.isReady()) {
    // Paid when the video starts, whatever the viewer then does.
    const int cash = addToCount(store().getInt(kUserCash, kUserCashDefault), kVideoReward);
    store().setInt(kUserCash, cash);
    cashText->text = std::to_string(cash);
    video.show();
  }
  click();
}

}  // namespace game
