#pragma once
// The garage: pages through the game's 14 buses with wrap-around, buys locked ones with cash
// through the buy and not-enough-cash dialogs, pays cash for a rewarded video, and chooses the bus
// the next runs use. The main menu opens it by enabling this script; select and back close it.

#include <string>
#include <vector>

#include "game/GameScript.h"

namespace game {

class BusSelectionScriptNew : public Behaviour {
 public:
  /// Buses in the game; a bus index runs from 0 to kBusCount - 1, and paging wraps at those bounds.
  static constexpr int kBusCount = 14;
  /// Cash paid when a rewarded video starts.
  static constexpr int kVideoReward = 500;

  // ---- scene references ------------------------------------------------------------------------
  Ref<TextLabel> cashText;              ///< cash: " " + number on opening, the number alone later
  Ref<GameObject> BuyButton;            ///< buy button of a locked bus
  Ref<GameObject> SelectButton;         ///< select button of an owned bus
  Ref<GameObject> Locked;               ///< locked marker of a locked bus
  std::vector<int> busPrices;           ///< price in cash by bus index (entry 0 is never read)
  Ref<TextLabel> BusPriceText;          ///< "Price N" for a locked bus, empty otherwise
  Ref<GameObject> BuyDialog;            ///< purchase confirmation
  Ref<GameObject> NotEnoughCashDialog;
  Ref<GameObject> CarSelectionMenu;     ///< the garage's button group
  Ref<GameObject> MainSelectionMenu;    ///< the main menu's button group
  Ref<GameObject> CarSelectionScene;    ///< root of the garage's scenery
  Ref<GameObject> MainSelectionScene;   ///< root of the main menu's scenery
  Ref<GameObject> VideoButton;          ///< the cash video's button; the garage leaves it as it is
  int currentBus = 0;                   ///< the bus on show, 0 to 13
  std::vector<Ref<GameObject>> Cars;    ///< display object of each bus, by index

  /// Opening: always on bus 0, whatever bus is selected.
  void onEnable() override;

  // ---- buttons ---------------------------------------------------------------------------------
  void RightButtonClicked();
  void LeftButtonClicked();
  void BuyButtonClicked();
  void YesButtonClickedBuyDialog();
  void NoButtonClickedBuyDialog();
  void OkButtonNotEnoughCash();
  void SelectButtonClicked();
  void BackButtonClicked();
  void VideoButtonClicked();

  // ---- display of one bus ----------------------------------------------------------------------
  /// Shows the buttons and price of bus `busNumber`; a stored ownership other than 1 shows it
  /// locked, as select and buy treat it.
  void BusStatus(int busNumber);
  void HideAllBuses();
  void HideLockedButtons();
  void ShowLockedButtons();

  static void reflect(Reflect<BusSelectionScriptNew>& r);

 private:
  /// Moves to the bus `step` places away (wrapping within the 14) and shows it.
  void page(int step);
  /// Bus 0, or a bus whose stored ownership is 1.
  bool isOwned(int busNumber) const;
  /// Shows the select button and clears the price: the display of an owned bus.
  void showOwned();
  /// The bus on show; a value outside 0..13 (set from outside the garage) is refused.
  int shownBus() const;
  void leaveGarage();
};

}  // namespace game
