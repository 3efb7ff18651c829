// The dialogs as the game layer calls them: it holds function slots that the
// program fills at start-up, so that the game itself needs no window system.
#pragma once

#include "foundation/StringList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace diradev {

struct TDialogFunctions {
    // ShowProgress(Position, Max, Caption) -> cancelled
    std::function<bool(int32_t position, int32_t max, const std::string& caption)> ShowProgress;
    // ConfirmSaveDifferences(save the list, its file name, the changes)
    std::function<void(const std::function<void()>& saveList, const std::string& fileName,
                       IStringList* changes)>
        ConfirmSaveDifferences;
};

// The two dialogs of this layer, for the program to install into the slots.
TDialogFunctions DialogFunctions();

// Hands the dialogs to an installer (the game layer's slot setter).
void InstallDialogs(const std::function<void(const TDialogFunctions&)>& install);

} // namespace diradev
