// The "Save Differences?" dialog: lists the unsaved changes of a figure list
// and saves them or lets them go.
#pragma once

#include "foundation/StringList.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include <functional>
#include <string>

namespace diradev {

class TformDoSaveDiffs : public TForm {
  public:
    explicit TformDoSaveDiffs(TComponent* owner);

    TLabel* lblQuery;
    TListBox* lbMain;
    TButton* btSave;
    TButton* btDiscard;

    // saveList saves the list to its file; the query names the file without
    // folder and extension; the list box shows the changes' text line by line.
    void Setup(std::function<void()> saveList, const std::string& fileName,
               const std::string& changesText);
    void btSaveClick(TComponent& sender);
    void btDiscardClick(TComponent& sender);

  private:
    std::function<void()> m_saveList;
};

// With changes to show: asks in a modal dialog whether to save them, and
// saves through saveList when the user says so. A save that fails shows its
// error and leaves the dialog open, so that nothing is lost unasked. Does
// nothing when changes is null or empty.
void ConfirmSaveDifferences(const std::function<void()>& saveList, const std::string& FileName,
                            IStringList* Changes);

} // namespace diradev
