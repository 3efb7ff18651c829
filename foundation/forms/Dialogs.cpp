/*
 * Packs the progress and save-differences dialogs into a table of callables and passes that table
 * to an installer supplied by the caller.
 */
#include "foundation/forms/Dialogs.h"

#include "foundation/forms/formProgressDef.h"
#include "foundation/forms/formSaveDifferences.h"

namespace diradev {

TDialogFunctions DialogFunctions() {
    TDialogFunctions f;
    f.ShowProgress = [](int32_t position, int32_t max, const std::string& caption) {
        return ShowProgress(position, max, caption);
    };
    f.ConfirmSaveDifferences = [](const std::function<void()>& saveList,
                                  const std::string& fileName, IStringList* changes) {
        ConfirmSaveDifferences(saveList, fileName, changes);
    };
    return f;
}

void InstallDialogs(const std::function<void(const TDialogFunctions&)>& install) {
    // Calling an empty std::function would throw, so without an installer nothing happens.
    if (install)
        install(DialogFunctions());
}

} // namespace diradev
