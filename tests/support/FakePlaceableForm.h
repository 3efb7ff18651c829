// A form the configuration store can save and restore the placement of,
// without a window: plain fields behind the placeable-form interface.
#pragma once

#include "foundation/config.h"

#include <cstdint>
#include <string>

namespace diradev::test {

class TFakePlaceableForm final : public TPlaceableForm {
  public:
    std::string name = "formFigureStats";
    int32_t left = 10, top = 20, width = 300, height = 400;
    int32_t state = 0; // normal

    std::string GetName() const override { return name; }
    int32_t GetLeft() const override { return left; }
    int32_t GetTop() const override { return top; }
    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }
    int32_t GetWindowState() const override { return state; }
    void SetLeft(int32_t v) override { left = v; }
    void SetTop(int32_t v) override { top = v; }
    void SetWidth(int32_t v) override { width = v; }
    void SetHeight(int32_t v) override { height = v; }
    void SetWindowState(int32_t v) override { state = v; }
};

} // namespace diradev::test
