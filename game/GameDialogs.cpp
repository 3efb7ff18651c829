/*
 * Keeps one replaceable callback per dialog and forwards the game layer's calls to it. A question
 * without a dialog throws, whereas progress without a window is silently dropped.
 */
#include "game/GameDialogs.h"

#include "core/Exception.h"

#include <utility>

namespace diradev {

namespace {

// A function-local static is built on first use, so installing works even during static
// initialisation elsewhere.
TConfirmSaveDifferencesFn& ConfirmSlot() {
    static TConfirmSaveDifferencesFn slot;
    return slot;
}

TShowProgressFn& ProgressSlot() {
    static TShowProgressFn slot;
    return slot;
}

} // namespace

void InstallConfirmSaveDifferences(TConfirmSaveDifferencesFn fn) {
    ConfirmSlot() = std::move(fn);
}

void InstallShowProgress(TShowProgressFn fn) {
    ProgressSlot() = std::move(fn);
}

void ConfirmSaveDifferences(const std::function<void()>& saveList, const std::string& fileName,
                            const RefPtr<IStringList>& changes) {
    if (!changes || changes->Count() == 0)
        return;
    // Copied so that a dialog that installs another one while open stays valid.
    TConfirmSaveDifferencesFn fn = ConfirmSlot();
    if (!fn)
        throw Exception(Format("Cannot ask whether to save the changes to %s: no dialog installed",
                               fileName.c_str()));
    fn(saveList, fileName, changes.get());
}

bool ShowProgress(int32_t position, int32_t max, const std::string& caption) {
    // Copied, as in ConfirmSaveDifferences, because the callback may replace itself while it runs.
    TShowProgressFn fn = ProgressSlot();
    return fn ? fn(position, max, caption) : false;
}

} // namespace diradev
