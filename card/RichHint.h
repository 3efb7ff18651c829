// The content of the card's current rich hint: title, text, picture and two
// colours, one store per process. The card's mouse handlers fill it; a hint
// window of the program's choosing may show it.
#pragma once

#include "platform/gui/Forward.h"
#include "platform/gui/Graphics.h"

#include <functional>
#include <string>

namespace diradev {

inline constexpr TColor RichHintDefaultBackground = 0x4F004F;

struct TRichHintStore {
    std::string Title;
    std::string Text;
    // Owned by the application object; exists from the first SetRichHint
    // with a picture until the next ClearRichHint.
    TImage* Picture = nullptr;
    TColor Background = RichHintDefaultBackground;
    TColor Accent = 0;
};

const TRichHintStore& RichHint();

// Stores title, text and colours; a given image is copied (size and picture)
// into the store's own picture control, nil leaves the stored picture alone.
void SetRichHint(const std::string& title, const std::string& text, const TImage* image,
                 TColor accent, TColor background);
// Empties the texts, frees the picture control, restores the colours.
void ClearRichHint();

// Called after every change of the store (one listener; empty removes it).
void SetRichHintListener(std::function<void()> listener);

} // namespace diradev
