// The main window's game: the block table, the layout, the cut, the gauge,
// the region count and the event handlers that route into them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "forms/colours.h"
#include "forms/controls.h"
#include "forms/host.h"
#include "forms/random.h"
#include "forms/surface.h"
#include "forms/texts.h"

namespace game {

// A rectangle of the board in one of the six colours. The edges are the
// block's black outline; all values are whole numbers held as floats.
struct Block {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  float colour = 0;  // colour index 0..5

  bool operator==(const Block& other) const = default;
};

// Slots 1 to 199; there is no slot 0. An out-of-range slot is a programming
// error and stops the program rather than touch memory it does not own.
class BlockSlots {
 public:
  static constexpr int kSlots = 199;

  Block& operator()(int slot);
  const Block& operator()(int slot) const;
  void clear() { slots_.fill(Block{}); }

 private:
  std::array<Block, kSlots> slots_{};
};

// Mouse buttons as the press handler receives them.
enum MouseButton : std::int16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

class Form1 {
 public:
  // The reference client area, in pixels.
  static constexpr int kClientWidth = 451;
  static constexpr int kClientHeight = 353;

  Form1(forms::Host& host, forms::RandomSource& random,
        const forms::TextTable& texts = forms::TextTable::builtIn());
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // --- Game state ---------------------------------------------------------
  BlockSlots BlockTable;
  std::array<double, 6> ColourArea{};
  float boardLeft = 0;
  float boardTop = 0;
  float boardRight = 0;
  float boardBottom = 0;
  float boardArea = 0;
  std::int16_t blockCount = 0;
  std::int16_t nextColour = 9;
  std::int16_t figuresHidden = 0;
  std::int16_t clickX = 0;
  std::int16_t clickY = 0;
  std::int16_t minimizedFlag = 0;

  // --- The window's make-up ----------------------------------------------
  forms::Surface surface;
  forms::ImageBox Image2;
  std::array<forms::ImageBox, 2> Image1;  // 0 "Under", 1 "Over"
  forms::Label Label2;
  std::array<forms::Label, 6> Label1;
  std::array<forms::Shape, 6> Shape1;
  forms::MenuItem z_start;
  forms::MenuItem z_end;
  forms::MenuItem z_numeric;
  forms::MenuItem z_about;

  // --- Routines -----------------------------------------------------------
  void NewGame();
  void PlaceBlock(float left, float top, float right, float bottom, std::int16_t n);
  void SplitAt();
  void ShowStatus();
  void CountAreas();

  // --- Event handlers -----------------------------------------------------
  void Form_Load();
  // Resized, minimized or restored; the client area in pixels.
  void Form_Resize(int clientWidth, int clientHeight);
  // The main window became active again inside the program.
  void Form_Activate();
  void Form_MouseDown(int button, int shift, double x, double y);
  void Image2_Click();
  void Label2_Click();
  void z_start_Click();
  void z_end_Click();
  void z_numeric_Click();
  void z_about_Click();

 private:
  // The block face of colour index k on a rectangle.
  void DrawFace(int left, int top, int right, int bottom, int k);
  void DrawBar(int k, int height);
  std::string NumberText(long long value) const;

  forms::Host& host_;
  forms::RandomSource& random_;
  const forms::TextTable& texts_;
};

}  // namespace game
