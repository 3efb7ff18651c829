// The two dialogs that the list handling of the game layer opens. The game
// layer has no GUI: the program installs the functions that show them, and
// the game calls them only through these slots.
#pragma once

#include "core/Interface.h"
#include "foundation/StringList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace diradev {

// Shows the unsaved changes of a list (one per line) and lets the user save
// them, through saveList, or discard them; the form the dialogs module hands out.
using TConfirmSaveDifferencesFn = std::function<void(
    const std::function<void()>& saveList, const std::string& fileName, IStringList* changes)>;

// Shows or updates the progress window; position -1 closes it. Answers true
// once the user has cancelled since the window was last shown.
using TShowProgressFn =
    std::function<bool(int32_t position, int32_t max, const std::string& caption)>;

// An empty function removes the installed one.
void InstallConfirmSaveDifferences(TConfirmSaveDifferencesFn fn);
void InstallShowProgress(TShowProgressFn fn);

// Asks through the installed dialog. Without one there is nobody to ask, so
// the call fails rather than decide for the user.
void ConfirmSaveDifferences(const std::function<void()>& saveList, const std::string& fileName,
                            const RefPtr<IStringList>& changes);

// Through the installed progress window; without one, nothing is shown and
// the work is never cancelled.
bool ShowProgress(int32_t position, int32_t max, const std::string& caption);

} // namespace diradev
